#pragma once

#include "books/paymentfiles.h"
#include "fiscal/certpaylist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct SheetData;

// The fiscal payment files: the "|"-separated text file (one line per payment, CR LF, GBK) and
// the spreadsheet with the same 21 items as columns, one row per payment, no header.

QByteArray CertPayTextBytes(const CertPayments& payments);

// The text file's lines travel in GBK: a character it cannot hold would reach the bank as "?".
// The text telling the clerk which payment holds the first such character; empty when none.
QString UnencodableCertPayProblem(const CertPayments& payments);
// A reader that splits the line's bytes, not its characters, would shift the fields after a
// character whose GBK bytes hold "|" (東 is 96 7C). The warning naming the first such payment,
// field and character; empty when there is none.
QString HiddenSeparatorCertPayWarning(const CertPayments& payments);

// Text cells holding the 21 items of each payment's line.
QList<QStringList> CertPaySheetRows(const CertPayments& payments);

// Why an amount text cannot be a payment's amount; empty when it can. A text that is no number
// or not above 0 once rounded to four decimals gives the entry check's "正确的交易金额"; an
// amount that four decimals cannot hold exactly gives its own text.
QString CertPayAmountProblem(const QString& amount);
QString AmountTooPreciseText();

// Why the items of a line or the cells of a row cannot make a payment; empty when they can. A
// "|" or a line break inside a cell would shift or cut the payment's line in the text file.
QString CertPayItemsProblem(const QStringList& items);

// The lines a text import reads, as every payment file's.
using CertPayLine = NumberedLine;
inline std::vector<CertPayLine> CertPayImportLines(QByteArrayView bytes, QString* unreadable = nullptr,
                                                   TextEncoding encoding = TextEncoding::Guess)
{
    return ImportLines(bytes, unreadable, encoding);
}

// A filled row of a spreadsheet import: its 1-based row number and its 21 cells, trimmed.
// Reading stops after 50 empty rows in a row. A number cell that a spreadsheet program has cut or
// that holds a fraction, in an item that is no amount, refuses the row: refusal says which.
struct CertPayRow
{
    int number = 0;
    QStringList cells;
    QString refusal;
};
std::vector<CertPayRow> CertPaySheetImportRows(const SheetData& sheet);

// What an import asks while it runs. The screen asks the clerk; the command line never asks.
struct CertPayImportQuestions
{
    // An item was refused for reason; true goes on with the next one.
    std::function<bool(int number, const QString& reason)> continueAfterRefusal;
    // The list is full and the item numbered number was to come.
    std::function<void(int number)> limitReached;
};

struct CertPayImportResult
{
    int added = 0;
    std::vector<int> refused; // numbers of the lines or rows not taken
    bool stoppedAtLimit = false;
};

// Appends the payments of the lines or rows to the list.
CertPayImportResult ImportCertPayLines(CertPayList& list, const std::vector<CertPayLine>& lines,
                                       const CertPayImportQuestions& questions);
CertPayImportResult ImportCertPayRows(CertPayList& list, const std::vector<CertPayRow>& rows,
                                      const CertPayImportQuestions& questions);

// The reasons of the two kinds of refusal that the line itself defines.
QString TooFewItemsText();
QString AmountNotPositiveText();
