#pragma once

#include "records/payinfo.h"

#include <QStringList>

// The seven columns every account list shows (the books and the not-updated report). Column 0
// is the 1-based row number.

QStringList PayerColumnTitles();
QStringList PayeeColumnTitles();

// Empty outside the list.
QString AccountCellText(const PayerList& payers, int column, int index);
QString AccountCellText(const PayeeList& payees, int column, int index);
