#pragma once
// Calendar date and time of day in the local time zone: log-file names, library
// dates and save stamps read its six fields. Times count from 1 January 2001 GMT.

#include <cstddef>
#include <cstdint>
#include <ctime>

class CQV_String;

// Seconds from the Unix epoch to 1 January 2001, 00:00 GMT.
inline constexpr double QV_ABSOLUTE_TIME_OFFSET = 978307200.0;

// Seconds since 1 January 2001, 00:00 GMT, now.
double QV_AbsoluteTimeGetCurrent();

class CQV_Date
{
public:
    // The absolute time broken down in the local zone, as last computed.
    struct GregorianDate
    {
        int32_t year = 2001;
        int8_t month = 1;
        int8_t day = 1;
        int8_t hour = 0;
        int8_t minute = 0;
        double second = 0.0;
    };

    CQV_Date();
    ~CQV_Date() = default;

    void SetNow();
    void SetAbsoluteTime(const double& time);

    long GetMonth() const { return static_cast<long>(m_nMonth); }
    long GetDay() const { return static_cast<long>(m_nDay); }
    long GetYear() const { return static_cast<long>(m_nYear); }
    long GetHour() const { return static_cast<long>(m_nHour); }
    long GetMinute() const { return static_cast<long>(m_nMinute); }
    long GetSecond() const { return static_cast<long>(m_nSecond); }
    long GetShortYear() const { return static_cast<long>(m_nYear % 100); }

    void SetDate(long month, long day, long year);
    void SetTime(long hour, long minute, long second);
    void Set(long month, long day, long year, long hour, long minute, long second);
    void CopyFields(const CQV_Date& other);

    time_t GetTimeT() const;
    bool SetFromTimeT(time_t time);
    bool ParseDateTime(const CQV_String& text);
    // Same as above for callers holding a plain C string.
    bool ParseDateTime(const char* text);
    void SetFromColonText(const char* text);

    void GetMonthName(char* buffer, size_t size) const;
    void GetMonthAbbreviation(char* buffer, size_t size) const;
    int GetWeekOfYear() const;

    double GetAbsoluteTime() const { return m_dAbsoluteTime; }
    const GregorianDate& GetGregorianDate() const { return m_Gregorian; }

private:
    CQV_Date(const CQV_Date&) = delete;
    CQV_Date& operator=(const CQV_Date&) = delete;

    double m_dAbsoluteTime = 0.0;
    GregorianDate m_Gregorian;
    int64_t m_nMonth = 1;
    int64_t m_nDay = 1;
    int64_t m_nYear = 2001;
    int64_t m_nHour = 0;
    int64_t m_nMinute = 0;
    int64_t m_nSecond = 0;
};
