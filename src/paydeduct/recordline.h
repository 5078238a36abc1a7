#pragma once

#include "records/currency.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Pay-and-deduct record lines: fields joined by the template's separator. The rules here are the
// same for conversion, hand editing, export and upload.

// An amount text that converts to a number (blanks around it allowed, no grouping, no exponent).
std::optional<Currency> AmountValue(QStringView text);

// Splits a record line into grid cells. Two separators in a row, or one at the start, give a single
// blank, as a saved record writes an empty cell; the text after the last separator is the last cell.
QStringList RecordFields(QStringView line, QStringView separator);
// The one field at index (0-based) as RecordFields cuts it, viewing the line (or a single blank);
// empty when the line has fewer.
QStringView RecordField(QStringView line, QStringView separator, qsizetype index);

// Where a check of cells failed: the message, and the 0-based data row and column to select.
struct TCellProblem
{
    QString message;
    int row = -1;
    int column = -1;
};

// What makes a cell unfit for a record line: the separator, an end that runs into a separator of
// several characters, or a line break would split it, and a character GBK cannot hold cannot be
// written. Empty when it is fit. `where` names the cell for
// the message, as "第3行“姓名”列"; it is asked only when there is something to say.
QString CellTextProblem(QStringView cell, QStringView separator, const std::function<QString()>& where);

// The amount checks of a record in the order the clerk meets them; empty when the amount is fit.
QString AmountCellProblem(QStringView cell, const QString& columnTitle);

// Grid rows → record lines, as Save does: blank cells after the first become a single blank.
// Stops at the first unfit cell; *problem (when given) says where, and the result then holds the
// rows before it.
QStringList RowsToRecords(const QList<QStringList>& rows, const QStringList& titles, int moneyColumn,
                          QStringView separator, TCellProblem* problem = nullptr);

// Record lines → grid rows.
QList<QStringList> RecordsToRows(const QStringList& records, QStringView separator);

// The totals line over the grid's data rows: the sum of the amount column (blank and non-numeric
// cells count 0) and the record count, which leaves out a last row still empty in its first cell.
struct TPayTotals
{
    Currency sum;
    int count = 0;
    QString sumText() const; // "1,234.50"
};
TPayTotals RowTotals(const QList<QStringList>& rows, int moneyColumn);

// A reader that splits a record's bytes, not its characters, on the separator would shift the
// cells after a character whose GBK bytes hold it (東 is 96 7C for "|"). The warning naming the
// first such record, column and character; empty when there is none.
QString HiddenSeparatorRecordsWarning(const QStringList& records, const QStringList& titles,
                                      QStringView separator);

// The exported text file: one record per line with CR LF between lines and none after the last;
// blank records are left out; with the end sign each line gets one more separator. nullopt with
// *problem set when a record holds a character GBK cannot hold.
std::optional<QByteArray> ExportTextBytes(const QStringList& records, QStringView separator, bool endSign,
                                          TCellProblem* problem = nullptr);
// The same file built a record at a time: each record is encoded on its own into the bytes, with
// no copy of the whole text as characters.
class TRecordFileBytes
{
public:
    TRecordFileBytes(QStringView separator, bool endSign);
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }
    // Adds the next record (a blank one counts but is left out); false, with *problem set, when it
    // holds a character GBK cannot hold.
    bool add(QStringView record, TCellProblem* problem);
    // The bytes added since the last writeTo.
    const QByteArray& bytes() const { return m_bytes; }
    // Writes those bytes to the device and keeps no more of them: for a file written as its
    // records come. False when the device refuses them.
    bool writeTo(QIODevice& device);

private:
    QByteArray m_endSign; // the separator after each record, when the template adds one
    QByteArray m_bytes;
    QByteArray m_encoded;
    int m_records = 0;
    bool m_anyWritten = false; // records after the first begin with a line break
};

// The spreadsheet export: the title row, then one row per record split into cells.
QList<QStringList> ExportSheetRows(const QStringList& records, const QStringList& titles,
                                   QStringView separator);

// The XML copy of an export kept in the dfdk directory: Templates with one Record per record whose
// children are named after the column titles.
QByteArray RecordsXmlBytes(const QStringList& records, const QStringList& titles, QStringView separator);
// Its file name: the exported file's name without directory and extension, plus ".xml".
QString RecordsXmlName(const QString& exportedPath);

// The first row from index `from` on whose cell in column matches, or -1.
struct TZurevGridSearchData;
int FindRow(const QList<QStringList>& rows, const TZurevGridSearchData& search, int from);
