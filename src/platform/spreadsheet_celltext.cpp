#include "platform/spreadsheet_formats.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

QString NumberCellText(double value)
{
    // Fixed notation: amounts and account numbers never turn into "1.2E+19"; +0.0 folds -0 into 0.
    return QString::number(value + 0.0, 'f', QLocale::FloatingPointShortest);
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
