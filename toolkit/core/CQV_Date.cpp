/*
 * Turns clock readings, C time values and text into local calendar fields and back. Absolute times
 * pass through BreakDown and fill both the Gregorian record and the six working fields, while the
 * other setters change working fields alone. GetTimeT and the month names therefore follow the
 * latest setter, but the week number follows the last absolute time. Setters do not check ranges,
 * so a field can hold a value no calendar has.
 */
#include "toolkit/core/CQV_Date.h"

#include "toolkit/core/CQV_String.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Both tables are indexed by month minus one, so callers must first check that the month is 1 to
// 12.
const char* const kMonthNames[12] = {"January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};
const char* const kMonthAbbreviations[12] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// strtol over exactly `count` characters starting at `text`.
long ReadFixed(const char* text, size_t count)
{
    // The zeroed buffer ends the copied digits for strtol, so count must stay below 8; callers
    // here pass 2 or 4. Without digits the result is 0, and "7x" gives 7.
    char buffer[8] = {};
    std::memcpy(buffer, text, count);
    return std::strtol(buffer, nullptr, 10);
}

// Returns false without setting fraction when the time has no local calendar form, so callers must
// test the result before using either output.
bool BreakDown(double absoluteTime, struct tm& out, double& fraction)
{
    const double unixTime = absoluteTime + QV_ABSOLUTE_TIME_OFFSET;
    // Rounding down rather than toward zero keeps the fraction in 0 to 1 for times before 1970:
    // -0.25 gives whole -1 and fraction 0.75.
    const double whole = std::floor(unixTime);
    // Written as a negated range test so that NaN fails too; the bounds keep the cast to a 64-bit
    // time_t defined.
    if (!(whole > -9.0e15 && whole < 9.0e15))
        return false;
    const time_t t = static_cast<time_t>(whole);
    if (localtime_r(&t, &out) == nullptr)
        return false;
    fraction = unixTime - whole;
    return true;
}

} // namespace

double QV_AbsoluteTimeGetCurrent()
{
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1.0e9 - QV_ABSOLUTE_TIME_OFFSET;
}

CQV_Date::CQV_Date()
{
    // The C library reads the zone from TZ or /etc/localtime; load it once here.
    tzset();
    SetNow();
}

void CQV_Date::SetNow()
{
    const double now = QV_AbsoluteTimeGetCurrent();
    SetAbsoluteTime(now);
}

void CQV_Date::SetAbsoluteTime(const double& time)
{
    // Stored before the breakdown, so a time that cannot be broken down is still returned by
    // GetAbsoluteTime while both sets of fields keep their earlier values.
    m_dAbsoluteTime = time;
    struct tm parts {};
    double fraction = 0.0;
    if (!BreakDown(time, parts, fraction))
        return;
    m_Gregorian.year = parts.tm_year + 1900;
    m_Gregorian.month = static_cast<int8_t>(parts.tm_mon + 1);
    m_Gregorian.day = static_cast<int8_t>(parts.tm_mday);
    m_Gregorian.hour = static_cast<int8_t>(parts.tm_hour);
    m_Gregorian.minute = static_cast<int8_t>(parts.tm_min);
    // The record keeps the fraction, as in 30.75, while m_nSecond below is cut to 30.
    m_Gregorian.second = parts.tm_sec + fraction;
    m_nMonth = m_Gregorian.month;
    m_nDay = m_Gregorian.day;
    m_nYear = m_Gregorian.year;
    m_nHour = m_Gregorian.hour;
    m_nMinute = m_Gregorian.minute;
    m_nSecond = static_cast<int64_t>(m_Gregorian.second);
}

void CQV_Date::SetDate(long month, long day, long year)
{
    m_nMonth = month;
    m_nDay = day;
    m_nYear = year;
}

void CQV_Date::SetTime(long hour, long minute, long second)
{
    m_nHour = hour;
    m_nMinute = minute;
    m_nSecond = second;
}

void CQV_Date::Set(long month, long day, long year, long hour, long minute, long second)
{
    m_nMonth = month;
    m_nDay = day;
    m_nYear = year;
    m_nHour = hour;
    m_nMinute = minute;
    m_nSecond = static_cast<uint8_t>(second);
}

void CQV_Date::CopyFields(const CQV_Date& other)
{
    m_nMonth = static_cast<uint8_t>(other.m_nMonth);
    m_nDay = static_cast<uint8_t>(other.m_nDay);
    m_nYear = static_cast<uint16_t>(other.m_nYear);
    m_nHour = static_cast<uint8_t>(other.m_nHour);
    m_nMinute = static_cast<uint8_t>(other.m_nMinute);
    m_nSecond = static_cast<uint8_t>(other.m_nSecond);
}

// Reads the fields as local time, with months from 0 and years from 1900 as struct tm wants.
// mktime normalises excess values, so month 13 of 2023 becomes January 2024.
time_t CQV_Date::GetTimeT() const
{
    struct tm parts;
    std::memset(&parts, 0, sizeof parts);
    parts.tm_sec = static_cast<int>(m_nSecond);
    parts.tm_min = static_cast<int>(m_nMinute);
    parts.tm_hour = static_cast<int>(m_nHour);
    parts.tm_mday = static_cast<int>(m_nDay);
    parts.tm_mon = static_cast<int>(m_nMonth - 1);
    parts.tm_year = static_cast<int>(m_nYear - 1900);
    return mktime(&parts);
}

bool CQV_Date::SetFromTimeT(time_t time)
{
    struct tm parts {};
    // The fields are assigned only after the conversion succeeds, so a false result leaves the
    // date unchanged.
    if (localtime_r(&time, &parts) == nullptr)
        return false;
    m_nYear = parts.tm_year + 1900;
    m_nMonth = parts.tm_mon + 1;
    m_nDay = parts.tm_mday;
    m_nHour = parts.tm_hour;
    m_nMinute = parts.tm_min;
    m_nSecond = parts.tm_sec;
    return true;
}

bool CQV_Date::ParseDateTime(const CQV_String& text)
{
    return ParseDateTime(text.GetString());
}

bool CQV_Date::ParseDateTime(const char* text)
{
    if (text == nullptr)
        return false;
    // Form YYYY-MM-DD HH:MM:SS; each field is kept as soon as it is read.
    const size_t n = std::strlen(text);
    // Four year digits and one following character are needed, so a bare "2024" fails before
    // anything is stored.
    if (n < 5)
        return false;
    m_nYear = ReadFixed(text, 4);
    if (n < 8 || text[4] != '-')
        return false;
    m_nMonth = ReadFixed(text + 5, 2);
    // The day needs no character after it: a text ending there still gives
    // year, month and day before failing for want of a time.
    if (n < 10 || text[7] != '-')
        return false;
    m_nDay = ReadFixed(text + 8, 2);
    size_t k = 0;
    // k counts the blanks after the day, and none is accepted. In "2024-03-07 09:05:30" k is 1, so
    // hour, minute and second start at offsets 11, 14 and 17.
    while (10 + k < n && std::isspace(static_cast<unsigned char>(text[10 + k])))
        ++k;
    if (10 + k >= n)
        return false;
    if (n - k < 13)
        return false;
    m_nHour = ReadFixed(text + 10 + k, 2);
    if (n - k < 16 || text[12 + k] != ':')
        return false;
    m_nMinute = ReadFixed(text + 13 + k, 2);
    if (n - k < 18 || text[15 + k] != ':')
        return false;
    m_nSecond = ReadFixed(text + 16 + k, 2);
    return true;
}

void CQV_Date::SetFromColonText(const char* text)
{
    // Parts absent from the text stay 0, so null text sets all six fields to 0, month and day
    // included.
    unsigned long fields[6] = {};
    if (text != nullptr) {
        const std::string head(text, strnlen(text, 64));
        size_t index = 0;
        size_t pos = 0;
        // pos equals the size after a trailing colon and exceeds it once the last part is read,
        // which ends the loop.
        while (index < 6 && pos <= head.size()) {
            size_t end = head.find(':', pos);
            if (end == std::string::npos)
                end = head.size();
            // Empty parts take no slot: "2024::5" gives year 2024 and month 5.
            if (end > pos)
                fields[index++] = std::strtoul(head.substr(pos, end - pos).c_str(), nullptr, 10);
            pos = end + 1;
        }
    }
    m_nYear = static_cast<uint16_t>(fields[0]);
    m_nMonth = static_cast<uint8_t>(fields[1]);
    m_nDay = static_cast<uint8_t>(fields[2]);
    m_nHour = static_cast<uint8_t>(fields[3]);
    m_nMinute = static_cast<uint8_t>(fields[4]);
    m_nSecond = static_cast<uint8_t>(fields[5]);
}

void CQV_Date::GetMonthName(char* buffer, size_t size) const
{
    // Any other month leaves the buffer as the caller passed it.
    if (buffer != nullptr && m_nMonth >= 1 && m_nMonth <= 12)
        std::strncpy(buffer, kMonthNames[m_nMonth - 1], size);
}

void CQV_Date::GetMonthAbbreviation(char* buffer, size_t size) const
{
    if (buffer != nullptr && m_nMonth >= 1 && m_nMonth <= 12)
        std::strncpy(buffer, kMonthAbbreviations[m_nMonth - 1], size);
}

int CQV_Date::GetWeekOfYear() const
{
    // ISO 8601 weeks: Monday first, week 1 holds the year's first Thursday.
    struct tm parts {};
    double fraction = 0.0;
    if (!BreakDown(m_dAbsoluteTime, parts, fraction))
        return 0;
    char text[8] = {};
    // ISO weeks run from 1 to 53, so 0 is free to mean failure.
    if (strftime(text, sizeof text, "%V", &parts) == 0)
        return 0;
    return std::atoi(text);
}
