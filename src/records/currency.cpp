/*
 * Implements Currency's conversions between its integer count of ten-thousandths and doubles or
 * text. parse reads the sign, whole digits and fraction digits into units, checking the range as
 * digits arrive. toGeneral prints the exact value without trailing zeros. toFixed2 rounds to cents
 * with optional thousands grouping.
 */
#include "records/currency.h"

#include <cmath>
#include <limits>

namespace {

// Largest magnitude accepted from text or a double: keeps sums of a batch far from overflow.
constexpr qint64 kMaxUnits = 100'000'000'000'000'000LL; // 10^13 yuan

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before each digit followed by a multiple of three digits: "1234567" gives
        // 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

} // namespace

Currency Currency::fromDouble(double value)
{
    const double scaled = std::round(value * Scale);
    // NaN, infinities and values beyond kMaxUnits give zero, not a clamped amount.
    if (!std::isfinite(scaled) || std::fabs(scaled) > double(kMaxUnits))
        return Currency();
    return Currency(qint64(scaled));
}

std::optional<Currency> Currency::parse(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype dot = text.indexOf(u'.');
    const QStringView whole = dot < 0 ? text : text.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : text.mid(dot + 1);
    // A lone sign or "." has no digits and is rejected.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    qint64 units = 0;
    for (QChar c : whole) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        units = units * 10 + (c.unicode() - u'0');
        // The check runs at each digit against the whole-yuan limit, so units cannot overflow here
        // or in the multiplication below.
        if (units > kMaxUnits / Scale)
            return std::nullopt;
    }
    units *= Scale;
    qint64 place = Scale / 10;
    bool roundUp = false;
    // The first four fraction digits land at places 1000, 100, 10 and 1. The fifth decides
    // rounding, and later digits are only checked. Example: "1.23456" gives 10000 + 2345 + 1 =
    // 12346 units.
    for (qsizetype i = 0; i < fraction.size(); ++i) {
        const QChar c = fraction[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (place > 0)
            units += digit * place;
        else if (i == 4)
            roundUp = digit >= 5;
        place /= 10;
    }
    if (roundUp)
        ++units;
    // Negating after rounding makes halves go away from zero for negative amounts too.
    return Currency(negative ? -units : units);
}

QString Currency::toGeneral() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    QString text = QString::number(magnitude / Scale);
    qint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        // Padding to four places restores the fraction's leading zeros: 500 units gives 0500,
        // trimmed to .05.
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return m_units < 0 ? u'-' + text : text;
}

QString Currency::toFixed2(bool grouped) const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    // Adding 50 before dividing rounds the magnitude to cents, so halves go away from zero once
    // the sign is put back.
    const qint64 cents = (magnitude + 50) / 100;
    QString whole = QString::number(cents / 100);
    if (grouped)
        whole = groupThousands(whole);
    const QString text = whole + u'.' + QString::number(cents % 100).rightJustified(2, u'0');
    // The sign is dropped when the amount rounds to zero, so -0.004 shows 0.00, not -0.00.
    return (m_units < 0 && cents != 0) ? u'-' + text : text;
}
