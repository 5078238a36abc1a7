#include "platform/spreadsheet_formats.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <cmath>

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

} // namespace

QString NumberCellText(double value)
{
    // A spreadsheet program keeps 15 significant digits and shows the shortest text of them: a
    // formula's 0.1 + 0.2 is 0.3 there, not 0.30000000000000004.
    const double shown = QString::number(value, 'g', 15).toDouble();
    // Fixed notation: amounts and account numbers never turn into "1.2E+19"; +0.0 folds -0 into 0.
    return QString::number(shown + 0.0, 'f', QLocale::FloatingPointShortest);
}

QString DateCellText(double serial, int originYear, int originMonth, int originDay, DateCellKind kind)
{
    constexpr qint64 secondsPerDay = 24 * 60 * 60;
    if (!std::isfinite(serial) || std::abs(serial) > 3e6) // beyond year 9999: no date to show
        return NumberCellText(serial);
    const qint64 seconds = std::llround(serial * secondsPerDay);
    const qint64 days =
        seconds >= 0 ? seconds / secondsPerDay : -((-seconds + secondsPerDay - 1) / secondsPerDay);
    const QDate date = QDate(originYear, originMonth, originDay).addDays(days);
    const QTime time = QTime(0, 0).addSecs(int(seconds - days * secondsPerDay));
    switch (kind) {
    case DateCellKind::Date:
        return date.toString(u"yyyy-MM-dd");
    case DateCellKind::DateTime:
        return date.toString(u"yyyy-MM-dd") + u' ' + time.toString(u"HH:mm:ss");
    case DateCellKind::Time:
        break;
    }
    return time.toString(u"HH:mm:ss");
}

// Whether a number format shows a date, a time or both. Quoted text, escaped characters,
// [colour] sections and AM/PM markers do not count; "m" is a minute right after hours or right
// before seconds, a month otherwise. The first section decides.
std::optional<DateCellKind> DateKindOfCode(std::string_view code)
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

std::optional<DateCellKind> DateKindOfBuiltin(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return DateCellKind::Date;
    if (id == 22)
        return DateCellKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 33) || (id >= 45 && id <= 47))
        return DateCellKind::Time;
    return std::nullopt;
}

QString CellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

namespace {

// Above this a sheet is no list a clerk keeps but a stray value far out; its used range would not
// fit in memory as texts.
constexpr qint64 kMaxUsedCells = 10'000'000;

} // namespace

std::optional<SheetData> SheetFromCells(SheetCells cells, QString* reason)
{
    int rows = 0;
    int columns = 0;
    for (const SheetCell& cell : cells) {
        if (cell.text.isEmpty())
            continue;
        rows = std::max(rows, cell.row + 1);
        columns = std::max(columns, cell.column + 1);
    }
    if (qint64(rows) * columns > kMaxUsedCells) {
        *reason = QStringLiteral("工作表的已用区域过大（%1 行 × %2 列）").arg(rows).arg(columns);
        return std::nullopt;
    }
    SheetData sheet;
    sheet.rowCount = rows;
    sheet.columnCount = columns;
    sheet.rows.fill(QStringList(), rows);
    for (QStringList& row : sheet.rows)
        row.fill(QString(), columns);
    sheet.numberCells.assign(std::size_t(rows) * std::size_t(columns), false);
    for (SheetCell& cell : cells) {
        if (cell.text.isEmpty())
            continue;
        sheet.rows[cell.row][cell.column] = std::move(cell.text);
        sheet.numberCells[std::size_t(cell.row) * std::size_t(columns) + std::size_t(cell.column)] =
            cell.number;
    }
    return sheet;
}
