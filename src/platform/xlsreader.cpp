#include "platform/spreadsheet_formats.h"

#include <QDir>
#include <QFile>

#include <freexl.h>

#include <memory>

namespace {

struct XlsCloser
{
    void operator()(const void* handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

QString cellText(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return NumberCellText(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    default:
        return QString();
    }
}

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("无法读取电子表格 %1：%2").arg(QDir::toNativeSeparators(path), reason);
}

bool selectSheet(const void* handle, const QString& path, int sheetNumber, QString* error)
{
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetNumber < 1 ||
        unsigned(sheetNumber) > sheetCount) {
        *error = failure(path, QStringLiteral("没有第 %1 个工作表").arg(sheetNumber));
        return false;
    }
    if (freexl_select_active_worksheet(handle, unsigned(sheetNumber - 1)) != FREEXL_OK) {
        *error = failure(path, QStringLiteral("第 %1 个工作表无法读取").arg(sheetNumber));
        return false;
    }
    return true;
}

} // namespace

std::optional<SheetData> ReadXlsSheet(const QString& path, int sheetNumber, QString* error)
{
    const void* raw = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
    const XlsHandle handle(raw);
    if (opened != FREEXL_OK || !raw) {
        *error = failure(path, QStringLiteral("不是有效的 Excel 97-2003 工作簿（错误 %1）").arg(opened));
        return std::nullopt;
    }
    unsigned int password = FREEXL_BIFF_PLAIN;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
        password == FREEXL_BIFF_OBFUSCATED) {
        *error = failure(path, QStringLiteral("文件受密码保护"));
        return std::nullopt;
    }
    if (!selectSheet(raw, path, sheetNumber, error))
        return std::nullopt;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK) {
        *error = failure(path, QStringLiteral("工作表已损坏"));
        return std::nullopt;
    }
    SheetData sheet;
    sheet.rowCount = int(rows);
    sheet.columnCount = columns;
    sheet.rows.reserve(sheet.rowCount);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            cells.append(freexl_get_cell_value(raw, r, c, &value) == FREEXL_OK ? cellText(value) : QString());
        }
        sheet.rows.append(std::move(cells));
    }
    return sheet;
}
