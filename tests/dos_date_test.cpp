// The date and time record moving on, as the test machine's clock does with each tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/dos_types.h"

namespace {

using platform::DosDateTime;

// Puts all eight fields into one string, so a single comparison covers the whole record and a
// failure shows all of it. The digit after the slash is the day of the week, counted from 0 for
// Sunday.
std::string Text(const DosDateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u/%u %02u:%02u:%02u.%02u", t.year, t.month,
                  t.day, t.dayOfWeek, t.hour, t.minute, t.second, t.hundredths);
    return text;
}

// Each row starts from its own record, so the rows do not depend on each other.
TEST(DosDateTime, AdvanceCarriesIntoTheDateAcrossMonthsLeapYearsAndYears) {
    struct Case {
        const char* what;
        DosDateTime from;
        std::uint32_t hundredths;
        const char* expected;
    };
    // The records list year, month, day, day of week, hour, minute, second and hundredths.
    // 8'640'000 hundredths are one day (24 * 3600 * 100) and 360'000 one hour. In the last row 40
    // days take March 5 to April 14, and the weekday goes from 3 to (3 + 40) % 7 = 1.
    const Case cases[] = {
        {"nothing", {1997, 3, 5, 3, 9, 4, 7, 50}, 0, "1997-03-05/3 09:04:07.50"},
        {"hundredths into seconds", {1997, 3, 5, 3, 9, 4, 59, 99}, 1, "1997-03-05/3 09:05:00.00"},
        {"midnight, Saturday to Sunday",
         {1997, 3, 8, 6, 23, 59, 59, 99},
         1,
         "1997-03-09/0 00:00:00.00"},
        {"end of a 30-day month",
         {1997, 4, 30, 3, 12, 0, 0, 0},
         8'640'000,
         "1997-05-01/4 12:00:00.00"},
        {"February of a common year",
         {1997, 2, 28, 5, 0, 0, 0, 0},
         8'640'000,
         "1997-03-01/6 00:00:00.00"},
        {"February of a leap year",
         {1996, 2, 28, 3, 0, 0, 0, 0},
         8'640'000,
         "1996-02-29/4 00:00:00.00"},
        {"a century is no leap year",
         {2100, 2, 28, 0, 0, 0, 0, 0},
         8'640'000,
         "2100-03-01/1 00:00:00.00"},
        {"but every fourth century is",
         {2000, 2, 28, 1, 0, 0, 0, 0},
         8'640'000,
         "2000-02-29/2 00:00:00.00"},
        {"new year", {1997, 12, 31, 3, 23, 0, 0, 0}, 360'000, "1998-01-01/4 00:00:00.00"},
        {"many days at once",
         {1997, 3, 5, 3, 9, 4, 7, 0},
         40 * 8'640'000u + 5,
         "1997-04-14/1 09:04:07.05"},
    };
    for (const Case& c : cases) {
        // Advance changes the record in place, so it works on a copy of the constant case.
        DosDateTime t = c.from;
        t.Advance(c.hundredths);
        EXPECT_EQ(Text(t), c.expected) << c.what;
    }
}

}  // namespace
