#pragma once

#include "queries/dealquery.h"

#include <QMap>

// The account-detail query apart from its widgets: the direction values of each family, the
// check of the criteria, and the receipt panel of a row.

enum class TDirection
{
    All, // 全部
    In,  // 转入
    Out  // 转出
};
QString DirectionValue(QueryFamily family, TDirection direction);

struct TDetailInputs
{
    QString AccountText; // the account box's text
    const TACCItem* Account = nullptr;
    QString BeginDate;
    QString EndDate;
    QString StartMoney;
    QString EndMoney;
    TDirection Direction = TDirection::All;
    QString RevName;
    QString RevAcc;
    QString Remark;
};

// The criteria to store, keys and flags empty and page 1 of 1, or the first failed check.
std::variant<TDetailSelItem, QueryInputProblem> MakeDetailSelItem(QueryFamily family,
                                                                  const TDetailInputs& inputs);

// The messages of the download's own checks, in the order they are made; nullopt when it may go.
std::optional<QString> CheckDetailDownload(bool online, const QString& currentDate,
                                           const TDetailSelItem& sel);

QStringList DetailFieldNames();
void DefineDetailFields(TRecordSet& dataSet);
QList<TGridColumn> DetailGridColumns();

// The receipt panel of a detail row: label object name -> text. A credit shows the counterparty
// as payer and the own account as payee; anything else the other way round.
QMap<QString, QString> DetailPanelFor(const TRecordSet& dataSet, int row);
