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

// Excel holds 32,767 characters in a cell, but freexl garbles a .xls string longer than two
// records (about 8,200 characters), so .xls cells stop at 8,000 to stay readable by our reader.
constexpr SheetLimits kXlsLimits{65536, 256, 8000, u"Excel 97-2003 (.xls)"};
constexpr SheetLimits kXlsxLimits{1048576, 16384, 32767, u"Excel (.xlsx)"};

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

// Above this a sheet is no list a clerk keeps but a stray value far out; its used range would not
// fit in memory as texts.
constexpr qint64 kMaxUsedCells = 10'000'000;

// The used range starts at A1 and ends at the last row and column holding a value, in both
// formats: cells that carry only a format do not count.
std::optional<SheetData> usedRangeOnly(std::optional<SheetData> sheet, const QString& path, QString* error)
{
    if (!sheet)
        return sheet;
    int rows = 0;
    int columns = 0;
    for (int r = 0; r < sheet->rows.size(); ++r) {
        const QStringList& row = sheet->rows[r];
        for (int c = int(row.size()) - 1; c >= 0; --c) {
            if (!row[c].isEmpty()) {
                rows = r + 1;
                columns = std::max(columns, c + 1);
                break;
            }
        }
    }
    if (qint64(rows) * columns > kMaxUsedCells) {
        *error = QStringLiteral("工作表的已用区域过大（%1 行 × %2 列）：%3")
                     .arg(rows)
                     .arg(columns)
                     .arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    sheet->rows.resize(rows);
    for (QStringList& row : sheet->rows)
        row.resize(columns);
    sheet->rowCount = rows;
    sheet->columnCount = columns;
    return sheet;
}

} // namespace

QString SheetData::cell(int row, int column) const
{
    if (row < 1 || row > rows.size() || column < 1 || column > rows[row - 1].size())
        return QString();
    return rows[row - 1][column - 1];
}

std::optional<SheetData> ReadSheet(const QString& path, int sheetNumber, QString* error)
{
    QString ignored;
    QString& message = error ? *error : ignored;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        message = QFileInfo::exists(path)
                      ? QStringLiteral("无法打开文件 %1：%2")
                            .arg(QDir::toNativeSeparators(path), file.errorString())
                      : QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    const SheetFormat format = formatOfContent(file.read(8));
    file.close();
    switch (format) {
    case SheetFormat::Xls:
        return usedRangeOnly(ReadXlsSheet(path, sheetNumber, &message), path, &message);
    case SheetFormat::Xlsx:
        return usedRangeOnly(ReadXlsxSheet(path, sheetNumber, &message), path, &message);
    case SheetFormat::Unknown:
        break;
    }
    message = QStringLiteral("不是电子表格文件（应为 .xls 或 .xlsx 工作簿）：%1")
                  .arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

bool WriteWorkbook(const QString& path, const QList<QStringList>& rows, QString* error)
{
    QString ignored;
    QString& message = error ? *error : ignored;
    const bool legacy = path.endsWith(u".xls", Qt::CaseInsensitive);
    if (!fitsLimits(rows, legacy ? kXlsLimits : kXlsxLimits, &message))
        return false;
    std::optional<QByteArray> bytes = legacy ? BuildXlsWorkbook(rows) : BuildXlsxWorkbook(rows, &message);
    return bytes && SaveFileAtomically(path, *bytes, &message);
}
