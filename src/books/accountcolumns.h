#pragma once

#include "records/payinfo.h"

#include <QStringList>

#include <initializer_list>

// The seven columns every account list shows (the books and the not-updated report). Column 0
// is the 1-based row number.

QStringList PayerColumnTitles();
QStringList PayeeColumnTitles();

// Empty outside the list.
QString AccountCellText(const PayerList& payers, int column, int index);
QString AccountCellText(const PayeeList& payees, int column, int index);

// The sorted distinct non-empty values of a field over one or more books.
template <class Record>
QStringList DistinctValues(std::initializer_list<const std::vector<Record>*> books, QString Record::*field)
{
    QStringList values;
    for (const std::vector<Record>* book : books) {
        for (const Record& record : *book) {
            if (!(record.*field).isEmpty())
                values.append(record.*field);
        }
    }
    values.sort();
    values.removeDuplicates();
    return values;
}
