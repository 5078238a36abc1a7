#include "platform/spreadsheet_formats.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <ixion/address.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/types.hpp>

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

class XlsxCells
{
public:
    XlsxCells(const ss::document& doc, const ss::sheet& sheet)
        : m_model(doc.get_model_context()), m_sheet(sheet), m_dates(dateFormats(doc.get_styles())),
          m_origin(doc.get_origin_date())
    {}

    QString text(int row, int column) const
    {
        const ixion::abs_address_t address(m_sheet.get_index(), row, column);
        switch (m_model.get_celltype(address)) {
        case ixion::celltype_t::string:
            return fromView(m_model.get_string_value(address));
        case ixion::celltype_t::numeric:
            return numberText(row, column, m_model.get_numeric_value(address));
        case ixion::celltype_t::boolean:
            return m_model.get_boolean_value(address) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case ixion::celltype_t::formula:
            return formulaText(row, column, address);
        default:
            return QString();
        }
    }

private:
    static QString fromView(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    QString numberText(int row, int column, double value) const
    {
        const auto kind = m_dates.constFind(m_sheet.get_cell_format(row, column));
        if (kind == m_dates.constEnd())
            return NumberCellText(value);
        return DateCellText(value, m_origin.year, m_origin.month, m_origin.day, *kind);
    }

    // The value the file saved with the formula; a formula without one reads as empty.
    QString formulaText(int row, int column, const ixion::abs_address_t& address) const
    {
        try {
            const ixion::formula_result result = m_model.get_formula_result(address);
            switch (result.get_type()) {
            case ixion::formula_result::result_type::value:
                return numberText(row, column, result.get_value());
            case ixion::formula_result::result_type::string:
                return QString::fromStdString(result.get_string());
            default:
                return QString();
            }
        } catch (const std::exception&) {
            return QString();
        }
    }

    const ixion::model_context& m_model;
    const ss::sheet& m_sheet;
    QHash<std::size_t, DateCellKind> m_dates;
    orcus::date_time_t m_origin;
};

SheetData readUsedRange(const ss::document& doc, const ss::sheet& sheet)
{
    SheetData data;
    const ixion::abs_range_t range = sheet.get_data_range();
    if (!range.valid() || range.last.row < 0 || range.last.column < 0)
        return data;
    data.rowCount = range.last.row + 1;
    data.columnCount = range.last.column + 1;
    const XlsxCells cells(doc, sheet);
    data.rows.reserve(data.rowCount);
    for (int r = 0; r < data.rowCount; ++r) {
        QStringList row;
        row.reserve(data.columnCount);
        for (int c = 0; c < data.columnCount; ++c)
            row.append(cells.text(r, c));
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
        ss::document doc(ss::range_size_t{1048576, 16384});
        ss::import_factory factory(doc);
        orcus::orcus_xlsx reader(&factory);
        reader.read_file(QFile::encodeName(path).toStdString());
        const ss::sheet* sheet = sheetNumber >= 1 ? doc.get_sheet(ss::sheet_t(sheetNumber - 1)) : nullptr;
        if (!sheet) {
            *error = failure(path, QStringLiteral("没有第 %1 个工作表").arg(sheetNumber));
            return std::nullopt;
        }
        return readUsedRange(doc, *sheet);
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
