#pragma once

#include <QList>
#include <QString>

#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/string_pool.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What orcus's .xlsx importer reports, kept only as far as cell texts need it: the shared
// strings, the cell styles, the date origin and the values and style indexes of one worksheet.
// orcus's own document model would also build a formula engine and string pools for every
// sheet, which costs more than the parsing.
namespace XlsxCells {

namespace iface = orcus::spreadsheet::iface;
using orcus::spreadsheet::col_t;
using orcus::spreadsheet::row_t;

struct Cell
{
    enum Kind : quint8
    {
        Empty,
        Text,
        Number,
        Bool
    };
    Kind kind = Empty;
    bool flag = false; // the value of a Bool cell
    quint32 xf = 0;    // cell style: decides whether a number shows a date
    quint32 text = 0;  // index into the workbook's texts
    double number = 0;
};

struct Origin
{
    int year = 1899;
    int month = 12;
    int day = 30;
};

// The cells of the wanted worksheet; the factory hands every other sheet a sink that drops them.
class SheetCells : public iface::import_sheet
{
public:
    SheetCells(QList<QString>* texts, bool keep);

    ~SheetCells() override;

    std::vector<std::vector<Cell>> rows;

    iface::import_formula* get_formula() override;
    void set_auto(row_t row, col_t col, std::string_view s) override;
    void set_string(row_t row, col_t col, orcus::spreadsheet::string_id_t sindex) override;
    void set_value(row_t row, col_t col, double value) override;
    void set_bool(row_t row, col_t col, bool value) override;
    void set_date_time(row_t row, col_t col, int year, int month, int day, int hour, int minute,
                       double second) override;
    void set_format(row_t row, col_t col, std::size_t xf_index) override;
    void set_format(row_t, col_t, row_t, col_t, std::size_t) override {}
    void fill_down_cells(row_t, col_t, row_t) override {}
    orcus::spreadsheet::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    Cell& at(row_t row, col_t col);

private:
    class Formula;
    quint32 addText(QString text);

    QList<QString>* m_texts; // the shared strings, then the texts of formula results and inline strings
    bool m_keep;
    std::size_t m_widest = 0;
    Cell m_scratch;
    std::unique_ptr<Formula> m_formula;
};

class SharedStrings : public iface::import_shared_strings
{
public:
    QList<QString> strings;

    std::size_t append(std::string_view s) override;
    std::size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t,
                                orcus::spreadsheet::color_elem_t, orcus::spreadsheet::color_elem_t) override
    {}
    void append_segment(std::string_view s) override { m_segments.append(s); }
    std::size_t commit_segments() override;

private:
    QByteArray m_segments;
};

class GlobalSettings : public iface::import_global_settings
{
public:
    Origin origin;

    void set_origin_date(int year, int month, int day) override { origin = {year, month, day}; }
    void set_default_formula_grammar(orcus::spreadsheet::formula_grammar_t grammar) override
    {
        m_grammar = grammar;
    }
    orcus::spreadsheet::formula_grammar_t get_default_formula_grammar() const override { return m_grammar; }
    void set_character_set(orcus::character_set_t) override {}

private:
    orcus::spreadsheet::formula_grammar_t m_grammar = orcus::spreadsheet::formula_grammar_t::xlsx;
};

// Cell references as the sheets write them ("B7", "$B$7", "A1:R20000"), without a sheet name.
class A1References : public iface::import_reference_resolver
{
public:
    orcus::spreadsheet::src_address_t resolve_address(std::string_view address) override;
    orcus::spreadsheet::src_range_t resolve_range(std::string_view range) override;
};

class Factory : public iface::import_factory
{
public:
    explicit Factory(int wantedSheetIndex);
    ~Factory() override;

    iface::import_global_settings* get_global_settings() override { return &m_settings; }
    iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    iface::import_styles* get_styles() override { return &m_styleImport; }
    iface::import_reference_resolver*
    get_reference_resolver(orcus::spreadsheet::formula_ref_context_t) override
    {
        return &m_references;
    }
    iface::import_sheet* append_sheet(orcus::spreadsheet::sheet_t sheet_index,
                                      std::string_view name) override;
    iface::import_sheet* get_sheet(std::string_view name) override;
    iface::import_sheet* get_sheet(orcus::spreadsheet::sheet_t sheet_index) override;
    void finalize() override {}

    // nullptr when the workbook has no sheet of the wanted index.
    const SheetCells* sheet() const { return int(m_sheetNames.size()) > m_wanted ? m_cells.get() : nullptr; }
    const QList<QString>& texts() const { return m_strings.strings; }
    const orcus::spreadsheet::styles& styles() const { return m_styles; }
    Origin origin() const { return m_settings.origin; }

private:
    int m_wanted;
    std::vector<std::string> m_sheetNames;
    GlobalSettings m_settings;
    A1References m_references;
    SharedStrings m_strings;
    orcus::string_pool m_pool;
    orcus::spreadsheet::styles m_styles;
    orcus::spreadsheet::import_styles m_styleImport;
    std::unique_ptr<SheetCells> m_cells;
    std::unique_ptr<SheetCells> m_sink;
};

} // namespace XlsxCells
