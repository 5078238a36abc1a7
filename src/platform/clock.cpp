/*
 * Serves the current time from a replaceable source held in one function-local static. An empty
 * source means the system clock.
 */
#include "platform/clock.h"

namespace {

std::function<QDateTime()>& ClockSource()
{
    static std::function<QDateTime()> source;
    return source;
}

} // namespace

QDateTime Now()
{
    const auto& source = ClockSource();
    return source ? source() : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void SetClockForTests(std::function<QDateTime()> now)
{
    ClockSource() = std::move(now);
}

FixedClock::FixedClock(const QDateTime& moment)
{
    SetClockForTests([moment] { return moment; });
}

// Clears the source rather than restoring any earlier one.
FixedClock::~FixedClock()
{
    SetClockForTests({});
}
