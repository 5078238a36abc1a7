/*
 * Reads and writes single worksheets. ReadSheet opens the file, checks its size, picks a reader by
 * the leading bytes and turns the cells into a SheetData, whose 1-based accessors the text-field
 * checks then query cell by cell. WriteWorkbook picks the format by the path's .xls suffix, checks
 * the rows against that format's limits, then builds an .xls in memory for SaveFileAtomically or
 * streams an .xlsx row by row.
 */
#include "platform/spreadsheet.h"

#include "platform/savefile.h"
#include "platform/spreadsheet_formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

enum class SheetFormat
{
    Xls,
    Xlsx,
    Unknown
};

// Only the leading bytes decide; an empty file, or one shorter than either signature, is Unknown.
SheetFormat formatOfContent(const QByteArray& head)
{
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        return SheetFormat::Xls;
    if (head.startsWith("PK\x03\x04"))
        return SheetFormat::Xlsx;
    return SheetFormat::Unknown;
}

struct SheetLimits
{
    qsizetype rows;
    qsizetype columns;
    qsizetype cellChars;
    const char16_t* formatName;
};

constexpr SheetLimits kXlsLimits{65536, 256, 32767, u"Excel 97-2003 (.xls)"};
constexpr SheetLimits kXlsxLimits{1048576, 16384, 32767, u"Excel (.xlsx)"};

// error must not be null, which both WriteWorkbook overloads ensure. Only non-empty cells extend
// the used range: rows {{"a",""},{""}} use 1 row and 1 column. Cell length counts UTF-16 units.
bool fitsLimits(const QList<QStringList>& rows, const SheetLimits& limits, QString* error)
{
    qsizetype usedRows = 0;
    qsizetype usedColumns = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c].size() > limits.cellChars) {
                *error = QStringLiteral("第 %1 行第 %2 列的内容超过 %3 个字符，%4 格式的单元格放不下")
                             .arg(r + 1)
                             .arg(c + 1)
                             .arg(limits.cellChars)
                             .arg(QString::fromUtf16(limits.formatName));
                return false;
            }
            if (!rows[r][c].isEmpty()) {
                usedRows = r + 1;
                usedColumns = std::max(usedColumns, c + 1);
            }
        }
    }
    if (usedRows <= limits.rows && usedColumns <= limits.columns)
        return true;
    *error = QStringLiteral("数据有 %1 行、%2 列，超出 %3 格式的容量（最多 %4 行、%5 列）")
                 .arg(usedRows)
                 .arg(usedColumns)
                 .arg(QString::fromUtf16(limits.formatName))
                 .arg(limits.rows)
                 .arg(limits.columns);
    return false;
}

// A workbook larger than this is no list a clerk keeps; reading it whole would not fit in memory.
constexpr qint64 kMaxFileBytes = 256 << 20;

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("无法读取电子表格 %1：%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString SheetData::cell(int row, int column) const
{
    // Bounds use each row's own length, since a row may be shorter than columnCount.
    if (row < 1 || row > rows.size() || column < 1 || column > rows[row - 1].size())
        return QString();
    return rows[row - 1][column - 1];
}

bool SheetData::isNumber(int row, int column) const
{
    if (row < 1 || row > rowCount || column < 1 || column > columnCount)
        return false;
    // Row-major flat index: row 2, column 3 with columnCount 5 gives 1 × 5 + 2 = 7; the size check
    // keeps a shorter numberCells from being read past its end.
    const std::size_t index = std::size_t(row - 1) * std::size_t(columnCount) + std::size_t(column - 1);
    return index < numberCells.size() && numberCells[index];
}

NumberCellFault TextFieldFault(const SheetData& sheet, int row, int column)
{
    if (!sheet.isNumber(row, column))
        return NumberCellFault::None;
    const QString text = sheet.cell(row, column);
    // Any '.' in a number cell's text counts as a fraction.
    if (text.contains(u'.'))
        return NumberCellFault::Fraction;
    constexpr qsizetype kKeptDigits = 15;
    // The minus sign is not counted: "-123456789012345" has 15 digits and passes, while
    // "1234567890123456" with 16 is TooManyDigits.
    return text.size() - (text.startsWith(u'-') ? 1 : 0) > kKeptDigits ? NumberCellFault::TooManyDigits
                                                                       : NumberCellFault::None;
}

QString NumberCellReason(NumberCellFault fault)
{
    switch (fault) {
    case NumberCellFault::None:
        break;
    case NumberCellFault::TooManyDigits:
        return QStringLiteral("是数字格式，超过15位的数字已被表格截断，请把该列设为文本后重新输入");
    case NumberCellFault::Fraction:
        return QStringLiteral("是数字格式，含有小数，请把该列设为文本后重新输入");
    }
    return {};
}

QString TextFieldProblem(const SheetData& sheet, int row, int column, const QString& fieldName)
{
    const NumberCellFault fault = TextFieldFault(sheet, row, column);
    if (fault == NumberCellFault::None)
        return {};
    return QStringLiteral("第%1行“%2”").arg(row).arg(fieldName) + NumberCellReason(fault);
}

QString FirstTextFieldProblem(const SheetData& sheet, const QStringList& fieldNames, int firstRow)
{
    // Rows below 1 are skipped; the scan runs row by row, left to right, so the topmost, then
    // leftmost, problem is reported. Columns beyond fieldNames or columnCount are never checked.
    for (int row = std::max(firstRow, 1); row <= sheet.rowCount; ++row) {
        for (int column = 1; column <= std::min(int(fieldNames.size()), sheet.columnCount); ++column) {
            const QString& name = fieldNames[column - 1];
            if (!name.isEmpty()) {
                if (QString problem = TextFieldProblem(sheet, row, column, name); !problem.isEmpty())
                    return problem;
            }
        }
    }
    return {};
}

bool IsSpreadsheetImport(const QString& path)
{
    // Matches ".xls" anywhere in the path in any letter case, so both .xls and .xlsx names
    // qualify.
    return path.contains(u".xls", Qt::CaseInsensitive);
}

std::optional<SheetData> ReadSheet(const QString& path, int sheetNumber, QString* error)
{
    QString ignored;
    QString& message = error ? *error : ignored;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A path that exists but cannot be opened reports the system's reason; a missing one is
        // named as missing.
        message = QFileInfo::exists(path)
                      ? QStringLiteral("无法打开文件 %1：%2")
                            .arg(QDir::toNativeSeparators(path), file.errorString())
                      : QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    // Checked before readAll, so an oversized file is never loaded; the message shows whole
    // megabytes rounded down against the 256 MB limit.
    if (file.size() > kMaxFileBytes) {
        message = failure(path, QStringLiteral("文件有 %1 MB，超过读取上限 %2 MB")
                                    .arg(file.size() >> 20)
                                    .arg(kMaxFileBytes >> 20));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QString reason;
    std::optional<SheetCells> cells;
    switch (formatOfContent(bytes)) {
    case SheetFormat::Xls:
        cells = ReadXlsCells(bytes, sheetNumber, &reason);
        break;
    case SheetFormat::Xlsx:
        cells = ReadXlsxCells(bytes, sheetNumber, &reason);
        break;
    case SheetFormat::Unknown:
        message = QStringLiteral("不是电子表格文件（应为 .xls 或 .xlsx 工作簿）：%1")
                      .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    // The readers and SheetFromCells both leave their reason in reason, so one failure message
    // covers either step.
    std::optional<SheetData> sheet = cells ? SheetFromCells(std::move(*cells), &reason) : std::nullopt;
    if (!sheet)
        message = failure(path, reason);
    return sheet;
}

bool WriteWorkbook(const QString& path, const QList<QStringList>& rows, QString* error)
{
    QString ignored;
    QString& message = error ? *error : ignored;
    // ".xlsx" does not end in ".xls", so only .xls names take the Excel 97-2003 path; every other
    // name is written as .xlsx.
    const bool legacy = path.endsWith(u".xls", Qt::CaseInsensitive);
    // Limits are checked before anything is written, so a sheet that does not fit leaves the
    // existing file untouched.
    if (!fitsLimits(rows, legacy ? kXlsLimits : kXlsxLimits, &message))
        return false;
    if (legacy)
        return SaveFileAtomically(path, BuildXlsWorkbook(rows), &message);
    return WriteXlsxWorkbook(
        path, rows.size(), [&rows](qsizetype r) { return rows[r]; }, &message);
}

bool WriteWorkbook(const QString& path, qsizetype rowCount,
                   const std::function<QStringList(qsizetype)>& rowAt, QString* error)
{
    if (path.endsWith(u".xls", Qt::CaseInsensitive)) {
        QList<QStringList> rows; // the format holds at most 65,536 rows, so they fit in memory
        // rowAt is called once per row in order, and the limits are checked only after every row
        // has been collected.
        for (qsizetype r = 0; r < rowCount; ++r)
            rows.append(rowAt(r));
        return WriteWorkbook(path, rows, error);
    }
    QString ignored;
    // The rows go straight to the streaming writer without being collected here.
    return WriteXlsxWorkbook(path, rowCount, rowAt, error ? error : &ignored);
}
