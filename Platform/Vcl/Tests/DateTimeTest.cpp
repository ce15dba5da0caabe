#include "SysUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace
{

TEST(DateTimeTest, EncodeAndDecodeDateCountDaysFrom18991230)
{
    struct Case { unsigned short wYear, wMonth, wDay; double dDays; };
    const Case aCases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},     {1900, 1, 1, 2},       {1970, 1, 1, 25569},
        {2000, 2, 29, 36585},  {2024, 3, 7, 45358},   {2100, 3, 1, 73110},   {1, 1, 1, -693593},
        {9999, 12, 31, 2958465},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(EncodeDate(c.wYear, c.wMonth, c.wDay), c.dDays) << c.wYear << "-" << c.wMonth << "-" << c.wDay;
        unsigned short y = 0, m = 0, d = 0;
        // The time of day does not change the date; before day 0 the fraction counts away from zero.
        DecodeDate(c.dDays + (c.dDays < 0 ? -0.75 : 0.75), y, m, d);
        EXPECT_EQ(y, c.wYear) << c.dDays;
        EXPECT_EQ(m, c.wMonth) << c.dDays;
        EXPECT_EQ(d, c.wDay) << c.dDays;
    }
}

TEST(DateTimeTest, EncodeDateRefusesInvalidDates)
{
    struct Case { unsigned short wYear, wMonth, wDay; };
    for (const auto& c : {Case{2023, 2, 29}, {1900, 2, 29}, {2000, 4, 31}, {2000, 13, 1}, {2000, 0, 1}, {2000, 1, 0},
                          {0, 1, 1}, {10000, 1, 1}})
    {
        try
        {
            EncodeDate(c.wYear, c.wMonth, c.wDay);
            ADD_FAILURE() << "no error for " << c.wYear << "-" << c.wMonth << "-" << c.wDay;
        }
        catch (const EConvertError& e)
        {
            EXPECT_EQ(e.Message, "Invalid argument to date encode");
        }
    }
}

TEST(DateTimeTest, FormatDateTimeLetters)
{
    // 2024-03-07 13:05:09.045
    const TDateTime dt = EncodeDate(2024, 3, 7) + ((13 * 60 + 5) * 60 + 9 + 0.045) / 86400.0;
    struct Case { const char* pFormat; const char* pExpected; };
    const Case aCases[] = {
        {"dd.mm.yyyy", "07.03.2024"},
        {"hh:nn:ss", "13:05:09"},
        {"dd.mm.yyyy hh:nn:ss", "07.03.2024 13:05:09"},
        {"yyyymmdd_hhnnss", "20240307_130509"},
        {"d.m.yy", "7.3.24"},
        {"h:n:s.z", "13:5:9.45"},
        {"ss.zzz", "09.045"},
        {"hh:mm", "13:05"},          // m after h is the minute
        {"mm hh mm", "03 13 05"},
        {"DD.MM.YYYY", "07.03.2024"},
        {"'Datum:' dd", "Datum: 07"},
        {"\"yyyy\"yyyy", "yyyy2024"},
        {"'offen", "offen"},
        {"", ""},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(FormatDateTime(c.pFormat, dt), c.pExpected) << c.pFormat;
}

TEST(DateTimeTest, TimeOfDayEdges)
{
    const char* pFormat = "dd.mm.yyyy hh:nn:ss.zzz";
    EXPECT_EQ(FormatDateTime(pFormat, 0.0), "30.12.1899 00:00:00.000");
    EXPECT_EQ(FormatDateTime(pFormat, 0.5), "30.12.1899 12:00:00.000");
    // Rounds to the millisecond and carries into the next day.
    EXPECT_EQ(FormatDateTime(pFormat, 1.0 - 1e-10), "31.12.1899 00:00:00.000");
    // Before the zero day the fraction still counts forward from midnight, as the original reads it.
    EXPECT_EQ(FormatDateTime(pFormat, -1.25), "29.12.1899 06:00:00.000");
    // Out of the calendar's range: no crash, all zeros.
    EXPECT_EQ(FormatDateTime("yyyy", 1e300), "0000");
}

TEST(DateTimeTest, NowIsTheLocalTime)
{
    auto localStamp = [] {
        // The clock that Now() reads; time() may lag it by a tick.
        const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm tm{};
        ::localtime_r(&t, &tm);
        char a[32];
        std::strftime(a, sizeof a, "%Y%m%d_%H%M%S", &tm);
        return std::string(a);
    };
    const std::string sBefore = localStamp();
    const std::string sNow = FormatDateTime("yyyymmdd_hhnnss", Now()).str();
    const std::string sAfter = localStamp();
    EXPECT_LE(sBefore, sNow);
    EXPECT_LE(sNow, sAfter);
}

} // namespace
