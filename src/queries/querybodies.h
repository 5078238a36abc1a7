#pragma once

#include "server/request.h"

#include <QString>

#include <optional>

// The request bodies of the online flow and detail queries. Each transaction exists in two
// families chosen by the customer's trade type; the bodies below give each family's fields in the
// order the bank expects them.

enum class QueryFamily
{
    V6, // trade type 1: the newer codes, on the V6 path
    V5  // any other trade type: the older codes, on the V5 path
};

QueryFamily FamilyFor(int tradeType);
QString PathFor(QueryFamily family);

// The stored criteria of the last flow query: paging and the download reuse them, even when the
// inputs were edited since. Every text is a trimmed copy of its input, already in the value the
// family sends (status and date kind).
struct TDealSelItem
{
    QString Status;
    QString BeginDate;
    QString EndDate;
    QString StartMoney;
    QString EndMoney;
    QString CreditNo;
    QString DateType;
    QString RevName;
    QString RevAcc;
    QString PayAccNo; // empty for every account
    int Page = 1;
    int Pages = 1;
};

// The stored criteria of the last detail query, with the keys the latest reply handed back.
struct TDetailSelItem
{
    QString AccNo;
    QString BeginDate;
    QString EndDate;
    QString StartMoney;
    QString EndMoney;
    QString Direction;
    QString AccountStatus;
    QString RevName;
    QString RevAcc;
    QString Remark;
    QString PostStr;      // continuation key
    QString BatchOid;     // batch key
    QString DetailOid;    // detail key
    QString DownloadFlag; // "0" when the bank will deliver the whole selection as a file
    int Page = 1;
    int Pages = 1;
    QString AccName;
    QString AccBank;
};

// What a flow row gives the receipt request.
struct TDealRowKey
{
    QString CreditNo;
    QString PayName;
    QString PayBank;
    QString WfBizId; // newer family only
};

// Transaction-flow query.
FormBody DealAccountsBody(QueryFamily family);
FormBody DealPageBody(QueryFamily family, const TDealSelItem& sel);
FormBody DealDownloadBody(QueryFamily family, const TDealSelItem& sel);
FormBody DealReceiptBody(QueryFamily family, const TDealRowKey& row);
FormBody DealPrintCountBody(QueryFamily family, const QString& creditNo, const QString& wfBizId);

// Account-detail query.
FormBody DetailAccountsBody(QueryFamily family);
FormBody DetailPageBody(QueryFamily family, const TDetailSelItem& sel);
FormBody DetailDownloadBody(QueryFamily family, const TDetailSelItem& sel);

// The detail receipt's print count (610732, always on the V5 path). Printing sends the amount
// and date as well; previewing does not.
struct TDetailPrintFacts
{
    QString Amount;
    QString Date;
};
FormBody DetailPrintCountBody(const QString& accNo, const QString& accSeqNo,
                              const std::optional<TDetailPrintFacts>& printing);
