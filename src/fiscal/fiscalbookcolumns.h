#pragma once

#include "records/fiscal.h"

#include <QString>
#include <QStringList>

// The grids of the fiscal books and their choosers: column 0 is 序号 (the 1-based row number),
// the record's fields follow.

QStringList CertPayerColumnTitles();
QStringList CertPayeeColumnTitles();
QStringList CertAddInfoColumnTitles();

QString CertPayerCellText(const TCertPayer& payer, int position, int column);
QString CertAddInfoCellText(const TCertAddInfo& info, int position, int column);

// The book screen writes a corporate account as "对公账户", the chooser as "对公账号".
enum class CorporateWording
{
    BookScreen,
    Chooser
};
QString CertPayeeCellText(const TCertPayee& payee, int position, int column, CorporateWording wording);
