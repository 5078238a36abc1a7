#include "platform/spreadsheet_formats.h"
#include "platform/xlsxcells.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <orcus/orcus_xlsx.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <string_view>

namespace ss = orcus::spreadsheet;

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// Whether a number format shows a date, a time or both. Quoted text, escaped characters,
// [colour] sections and AM/PM markers do not count; "m" is a minute right after hours or right
// before seconds, a month otherwise. The first section decides.
std::optional<DateCellKind> dateKindOfCode(std::string_view code)
{
    if (startsWithNoCase(code, "general"))
        return std::nullopt;
    bool date = false;
    bool time = false;
    bool afterHour = false;
    for (std::size_t i = 0; i < code.size() && code[i] != ';'; ++i) {
        const char ch = char(std::tolower(static_cast<unsigned char>(code[i])));
        const std::string_view rest = code.substr(i);
        if (ch == '"' || ch == '[') {
            i = code.find(ch == '"' ? '"' : ']', i + 1);
            if (i == std::string_view::npos)
                break;
        } else if (ch == '\\' || ch == '_' || ch == '*') {
            ++i;
        } else if (startsWithNoCase(rest, "am/pm") || startsWithNoCase(rest, "a/p")) {
            i += rest[1] == '/' ? 2 : 4;
        } else if (ch == 'y' || ch == 'd') {
            date = true;
            afterHour = false;
        } else if (ch == 'h' || ch == 's') {
            time = true;
            afterHour = ch == 'h';
        } else if (ch == 'm') {
            const std::size_t next = std::min(code.find_first_not_of("mM", i), code.size());
            const std::size_t seconds = code.find_first_of("sS", next);
            const bool beforeSeconds = seconds != std::string_view::npos && seconds - next <= 1;
            (afterHour || beforeSeconds ? time : date) = true;
            i = next - 1;
        }
    }
    if (date && time)
        return DateCellKind::DateTime;
    if (date)
        return DateCellKind::Date;
    if (time)
        return DateCellKind::Time;
    return std::nullopt;
}

std::optional<DateCellKind> dateKindOfBuiltin(std::size_t id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return DateCellKind::Date;
    if (id == 22)
        return DateCellKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return DateCellKind::Time;
    return std::nullopt;
}

// Date kind of every cell format (XF) of the workbook that shows a date or time.
QHash<std::size_t, DateCellKind> dateFormats(const ss::styles& styles)
{
    QHash<std::size_t, std::string_view> codes;
    for (std::size_t i = 0; i < styles.get_number_format_count(); ++i) {
        if (const ss::number_format_t* format = styles.get_number_format(i))
            codes.insert(format->identifier, format->format_string);
    }
    QHash<std::size_t, DateCellKind> kinds;
    for (std::size_t xf = 0; xf < styles.get_cell_formats_count(); ++xf) {
        const ss::cell_format_t* format = styles.get_cell_format(xf);
        if (!format)
            continue;
        const auto code = codes.constFind(format->number_format);
        const auto kind =
            code != codes.constEnd() ? dateKindOfCode(*code) : dateKindOfBuiltin(format->number_format);
        if (kind)
            kinds.insert(xf, *kind);
    }
    return kinds;
}

QString cellText(const XlsxCells::Cell& cell, const XlsxCells::Factory& book,
                 const QHash<std::size_t, DateCellKind>& dates)
{
    switch (cell.kind) {
    case XlsxCells::Cell::Text:
        return book.texts().value(cell.text);
    case XlsxCells::Cell::Bool:
        return cell.flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case XlsxCells::Cell::Number: {
        const auto kind = dates.constFind(cell.xf);
        if (kind == dates.constEnd())
            return NumberCellText(cell.number);
        const XlsxCells::Origin origin = book.origin();
        return DateCellText(cell.number, origin.year, origin.month, origin.day, *kind);
    }
    case XlsxCells::Cell::Empty:
        break;
    }
    return QString();
}

// Every cell orcus reported; ReadSheet cuts the rows down to the used range.
SheetData cellTexts(const XlsxCells::Factory& book, const XlsxCells::SheetCells& sheet)
{
    const QHash<std::size_t, DateCellKind> dates = dateFormats(book.styles());
    SheetData data;
    data.rows.reserve(qsizetype(sheet.rows.size()));
    for (const std::vector<XlsxCells::Cell>& cells : sheet.rows) {
        QStringList row;
        row.reserve(qsizetype(cells.size()));
        for (const XlsxCells::Cell& cell : cells)
            row.append(cellText(cell, book, dates));
        data.rows.append(std::move(row));
    }
    return data;
}

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("无法读取电子表格 %1：%2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

std::optional<SheetData> ReadXlsxSheet(const QString& path, int sheetNumber, QString* error)
{
    // orcus reports a damaged or foreign zip by throwing, sometimes with an empty message.
    try {
        XlsxCells::Factory book(sheetNumber - 1);
        orcus::orcus_xlsx reader(&book);
        reader.read_file(QFile::encodeName(path).toStdString());
        const XlsxCells::SheetCells* sheet = book.sheet();
        if (sheetNumber < 1 || !sheet) {
            *error = failure(path, QStringLiteral("没有第 %1 个工作表").arg(sheetNumber));
            return std::nullopt;
        }
        return cellTexts(book, *sheet);
    } catch (const std::exception& e) {
        const QString reason = QString::fromUtf8(e.what()).trimmed();
        *error =
            failure(path, reason.isEmpty() ? QStringLiteral("不是有效的 .xlsx 工作簿")
                                           : QStringLiteral("不是有效的 .xlsx 工作簿（%1）").arg(reason));
    } catch (...) {
        *error = failure(path, QStringLiteral("不是有效的 .xlsx 工作簿"));
    }
    return std::nullopt;
}
