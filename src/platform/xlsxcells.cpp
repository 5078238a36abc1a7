#include "platform/xlsxcells.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace XlsxCells {

// A formula cell reads as the value the file saved with it.
class SheetCells::Formula : public iface::import_formula
{
public:
    explicit Formula(SheetCells& sheet) : m_sheet(sheet) {}

    void set_position(row_t row, col_t col) override
    {
        m_row = row;
        m_col = col;
        m_result = Cell();
    }
    void set_formula(orcus::spreadsheet::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(std::size_t) override {}
    void set_result_string(std::string_view value) override
    {
        m_result.kind = Cell::Text;
        m_result.text = m_sheet.addText(QString::fromUtf8(value.data(), qsizetype(value.size())));
    }
    void set_result_value(double value) override
    {
        m_result.kind = Cell::Number;
        m_result.number = value;
    }
    void set_result_bool(bool value) override
    {
        m_result.kind = Cell::Bool;
        m_result.flag = value;
    }
    void set_result_empty() override { m_result = Cell(); }
    void commit() override
    {
        Cell& cell = m_sheet.at(m_row, m_col);
        m_result.xf = cell.xf;
        cell = m_result;
    }

private:
    SheetCells& m_sheet;
    row_t m_row = 0;
    col_t m_col = 0;
    Cell m_result;
};

SheetCells::SheetCells(QList<QString>* texts, bool keep) : m_texts(texts), m_keep(keep) {}

SheetCells::~SheetCells() = default;

iface::import_formula* SheetCells::get_formula()
{
    if (!m_formula)
        m_formula = std::make_unique<Formula>(*this);
    return m_formula.get();
}

Cell& SheetCells::at(row_t row, col_t col)
{
    if (!m_keep) {
        m_scratch = Cell();
        return m_scratch;
    }
    if (std::size_t(row) >= rows.size())
        rows.resize(std::size_t(row) + 1);
    std::vector<Cell>& cells = rows[std::size_t(row)];
    if (std::size_t(col) >= cells.size()) {
        if (cells.empty())
            cells.reserve(m_widest); // rows are mostly as wide as the ones before
        cells.resize(std::size_t(col) + 1);
        m_widest = std::max(m_widest, cells.size());
    }
    return cells[std::size_t(col)];
}

void SheetCells::set_auto(row_t row, col_t col, std::string_view s)
{
    Cell& cell = at(row, col);
    cell.kind = Cell::Text;
    cell.text = addText(QString::fromUtf8(s.data(), qsizetype(s.size())));
}

void SheetCells::set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t sindex)
{
    Cell& cell = at(row, col);
    cell.kind = Cell::Text;
    cell.text = quint32(sindex);
}

void SheetCells::set_value(row_t row, col_t col, double value)
{
    Cell& cell = at(row, col);
    cell.kind = Cell::Number;
    cell.number = value;
}

void SheetCells::set_bool(row_t row, col_t col, bool value)
{
    Cell& cell = at(row, col);
    cell.kind = Cell::Bool;
    cell.flag = value;
}

// An ISO date cell (t="d"): shown like a date-formatted number.
void SheetCells::set_date_time(row_t row, col_t col, int year, int month, int day, int hour, int minute,
                               double second)
{
    Cell& cell = at(row, col);
    QString text = QDate(year, month, day).toString(u"yyyy-MM-dd");
    if (hour || minute || second > 0)
        text += u' ' + QTime(hour, minute, int(std::lround(second)) % 60).toString(u"HH:mm:ss");
    cell.kind = Cell::Text;
    cell.text = addText(std::move(text));
}

void SheetCells::set_format(row_t row, col_t col, std::size_t xf_index)
{
    at(row, col).xf = quint32(xf_index);
}

quint32 SheetCells::addText(QString text)
{
    m_texts->append(std::move(text));
    return quint32(m_texts->size() - 1);
}

std::size_t SharedStrings::append(std::string_view s)
{
    strings.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
    return std::size_t(strings.size() - 1);
}

std::size_t SharedStrings::commit_segments()
{
    strings.append(QString::fromUtf8(m_segments));
    m_segments.clear();
    return std::size_t(strings.size() - 1);
}

orcus::spreadsheet::src_address_t A1References::resolve_address(std::string_view address)
{
    std::size_t i = 0;
    const auto skipDollar = [&] {
        if (i < address.size() && address[i] == '$')
            ++i;
    };
    skipDollar();
    long column = 0;
    for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])) && column <= 16384; ++i)
        column = column * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
    skipDollar();
    long row = 0;
    for (; i < address.size() && std::isdigit(static_cast<unsigned char>(address[i])) && row <= 1048576; ++i)
        row = row * 10 + (address[i] - '0');
    if (i != address.size() || column < 1 || column > 16384 || row < 1 || row > 1048576)
        throw std::invalid_argument("bad cell reference");
    return {0, row_t(row - 1), col_t(column - 1)};
}

orcus::spreadsheet::src_range_t A1References::resolve_range(std::string_view range)
{
    const std::size_t colon = range.find(':');
    if (colon == std::string_view::npos) {
        const orcus::spreadsheet::src_address_t cell = resolve_address(range);
        return {cell, cell};
    }
    return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
}

Factory::Factory(int wantedSheetIndex)
    : m_wanted(wantedSheetIndex), m_styleImport(m_styles, m_pool),
      m_cells(std::make_unique<SheetCells>(&m_strings.strings, true)),
      m_sink(std::make_unique<SheetCells>(&m_strings.strings, false))
{}

Factory::~Factory() = default;

iface::import_sheet* Factory::append_sheet(orcus::spreadsheet::sheet_t sheet_index, std::string_view name)
{
    if (std::size_t(sheet_index) >= m_sheetNames.size())
        m_sheetNames.resize(std::size_t(sheet_index) + 1);
    m_sheetNames[std::size_t(sheet_index)] = name;
    return get_sheet(sheet_index);
}

iface::import_sheet* Factory::get_sheet(std::string_view name)
{
    const auto found = std::find(m_sheetNames.begin(), m_sheetNames.end(), name);
    if (found == m_sheetNames.end())
        return nullptr;
    return get_sheet(orcus::spreadsheet::sheet_t(found - m_sheetNames.begin()));
}

iface::import_sheet* Factory::get_sheet(orcus::spreadsheet::sheet_t sheet_index)
{
    return sheet_index == m_wanted ? m_cells.get() : m_sink.get();
}

} // namespace XlsxCells
