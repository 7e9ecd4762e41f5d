/*
 * Converts between broken-down local dates and rTime's seconds count, and stores that count as one
 * 32-bit value.
 */
#include "rtime.h"

#include "rplatform.h"
#include "rstream.h"

namespace {
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

int rTime::daysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    // Every fourth year from 1904 counts as a leap year; within 1901 to 2036 this is exact, 2000
    // included.
    if (month == 2 && (year - 1900) % 4 == 0)
        return 29;
    return kMonthDays[month - 1];
}

bool rTime::set(int year, int month, int day, int hour, int minute, int second)
{
    stale_ = true;
    value_ = kInvalid;
    yearOffset_ = year - 1901;
    month_ = month;
    day_ = day;
    hour_ = hour;
    minute_ = minute;
    second_ = second;
    if (yearOffset_ < 0 || yearOffset_ > 135 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)
        || hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        return false;
    uint32_t monthsBefore = 0;
    for (int m = 1; m < month; ++m)
        monthsBefore += uint32_t(daysInMonth(year, m));
    // yearOffset_/4 counts the leap days of earlier years. Example: 1902-03-01 12:00:00 has offset
    // 1, 59 days in earlier months and days 365, so the value is 424*86400+43200 = 36676800. The
    // last valid second, 2036-12-31 23:59:59, gives 4291833599, which is below kInvalid.
    const uint32_t days = uint32_t(day + yearOffset_ * 365 + yearOffset_ / 4 - 1);
    value_ = monthsBefore * 86400u + days * 86400u + uint32_t(hour) * 3600u + uint32_t(minute) * 60u + uint32_t(second);
    stale_ = false;
    return true;
}

bool rTime::setFromTimeT(time_t t)
{
    struct tm local {};
    if (!platform::localTime(t, local)) {
        value_ = kInvalid;
        return false;
    }
    return set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

bool rTime::store(rStream& stream)
{
    return stream.writeU32(value_);
}

bool rTime::load(rStream& stream)
{
    const bool ok = stream.readU32(value_);
    // Only the count is read and the date fields are not derived from it, so they are marked
    // stale.
    stale_ = true;
    return ok;
}
