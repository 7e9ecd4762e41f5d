/*
 * rTime keeps the seconds count together with the date fields passed to set. stale_ is true while
 * those fields do not describe value_, which is the case after an invalid set or after load.
 * Comparison and storage use the count alone, so any two invalid times compare equal.
 */
#pragma once
// rTime: a local date and time as unsigned seconds since 1901-01-01 00:00:00.
// Dates from 1901-01-01 to 2036-12-31 are valid; others give 0xFFFFFFFF.
#include "robject.h"

#include <cstdint>
#include <ctime>

class rTime : public rObject {
public:
    static constexpr uint32_t kInvalid = 0xFFFFFFFF;

    // The default time is value 0.
    rTime() { set(1901, 1, 1, 0, 0, 0); }
    rTime(int year, int month, int day, int hour, int minute, int second)
    {
        set(year, month, day, hour, minute, second);
    }

    bool set(int year, int month, int day, int hour, int minute, int second);
    // Local time of a POSIX time stamp.
    bool setFromTimeT(time_t t);

    bool load(rStream& stream) override;
    bool store(rStream& stream) override;

    uint32_t value() const { return value_; }
    bool isValid() const { return value_ != kInvalid; }
    bool isStale() const { return stale_; }
    int year() const { return yearOffset_ + 1901; }
    int month() const { return month_; }
    int day() const { return day_; }
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    int second() const { return second_; }

    static int daysInMonth(int year, int month);

    bool operator<(const rTime& other) const { return value_ < other.value_; }
    bool operator==(const rTime& other) const { return value_ == other.value_; }

private:
    uint32_t value_ = kInvalid;
    int32_t yearOffset_ = 0;
    int32_t month_ = 1;
    int32_t day_ = 1;
    int32_t hour_ = 0;
    int32_t minute_ = 0;
    int32_t second_ = 0;
    bool stale_ = true;
};
