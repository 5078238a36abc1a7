#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// A money amount held exactly, as a whole number of ten-thousandths (four decimals inside, two in
// files and on screen). No amount ever passes through floating point on its way to a file.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 units) { return Currency(units); }
    static constexpr Currency fromYuan(qint64 yuan) { return Currency(yuan * Scale); }
    // Rounded to the nearest ten-thousandth, halves away from zero.
    static Currency fromDouble(double value);

    // A plain decimal number: optional blanks, optional sign, digits with an optional "." and
    // fraction (".5" and "5." too). More than four decimals round half away from zero. No
    // grouping separators, no exponent. nullopt for anything else or a value out of range.
    static std::optional<Currency> parse(QStringView text);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / Scale; }
    constexpr bool isZero() const { return m_units == 0; }

    // The shortest exact form with "." as decimal point and no trailing zeros: 1234.5, 100, 0.05.
    QString toGeneral() const;
    // Rounded to two decimals, halves away from zero: 1234.50. With grouping: 1,234.50.
    QString toFixed2(bool grouped = false) const;

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr Currency operator+(Currency a, Currency b) { return Currency(a.m_units + b.m_units); }
    friend constexpr Currency operator-(Currency a, Currency b) { return Currency(a.m_units - b.m_units); }
    Currency& operator+=(Currency other)
    {
        m_units += other.m_units;
        return *this;
    }

private:
    constexpr explicit Currency(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};
