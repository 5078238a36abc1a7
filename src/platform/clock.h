#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// "Today" and "now" for every screen and file name come from here, never from QDate directly,
// so that a test can fix the date (a month end, a leap day) and get the same result every run.
QDate Today();
QDateTime Now();

// Replaces the clock; an empty function restores the system clock. For tests.
void SetClockForTests(std::function<QDateTime()> now);

// Fixes the clock at one moment while it lives, and restores the system clock after.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime& moment);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};
