// Dates: the calendar check, the day number's differences and the reading
// of mm-dd-yyyy texts.
#include "core/dates.h"

#include <gtest/gtest.h>

namespace tellara {
namespace {

// Years divisible by 100 are leap years only when divisible by 400 too: 2000 has a February 29,
// 1900 and 2100 have none.
TEST(Dates, CalendarCheckKnowsMonthLengthsAndLeapYears) {
  const struct {
    long year, month, day;
    bool valid;
  } cases[] = {
      {2026, 1, 31, true},  {2026, 4, 30, true},  {2026, 4, 31, false}, {2026, 2, 28, true},
      {2026, 2, 29, false}, {2024, 2, 29, true},  {2000, 2, 29, true},  {1900, 2, 29, false},
      {2100, 2, 29, false}, {2026, 12, 31, true}, {2026, 13, 1, false}, {2026, 0, 1, false},
      {2026, 6, 0, false},  {2026, 6, -1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.valid)
        << c.month << "/" << c.day << "/" << c.year;
  }
}

// Only differences are compared, so the test does not fix which day has number 0.
TEST(Dates, DayNumbersCountTheDaysBetween) {
  EXPECT_EQ(DayNumber(2026, 12, 22) - DayNumber(2026, 12, 21), 1);
  EXPECT_EQ(DayNumber(2027, 1, 1) - DayNumber(2026, 12, 31), 1);
  EXPECT_EQ(DayNumber(2024, 3, 1) - DayNumber(2024, 2, 28), 2) << "over a leap day";
  EXPECT_EQ(DayNumber(1900, 3, 1) - DayNumber(1900, 2, 28), 1) << "1900 was no leap year";
  EXPECT_EQ(DayNumber(2025, 1, 1) - DayNumber(2024, 1, 1), 366);
  EXPECT_EQ(DayNumber(2026, 1, 1) - DayNumber(2025, 1, 1), 365);
  // A day past the end of a month runs on into the next one.
  EXPECT_EQ(DayNumber(2026, 1, 32), DayNumber(2026, 2, 1));
  // Day 32 of December has to carry into the year as well as the month.
  EXPECT_EQ(DayNumber(2026, 12, 32), DayNumber(2027, 1, 1));
}

TEST(Dates, TextsAreReadPartByPart) {
  EXPECT_EQ(ParseDate("12-21-2026"), (CalendarDate{2026, 12, 21}));
  EXPECT_EQ(ParseDate("05-07"), (CalendarDate{0, 5, 7})) << "no year";
  EXPECT_EQ(ParseDate(""), (CalendarDate{0, 0, 0}));
  // The year counts first, then the month. Compared as plain texts, 12-31-2025 would come after
  // 01-01-2026.
  EXPECT_LT(ParseDate("12-31-2025"), ParseDate("01-01-2026"));
  EXPECT_LT(ParseDate("01-31-2026"), ParseDate("02-01-2026"));
  EXPECT_EQ(LongDate("13-01-2026"), " 1, 2026") << "no name for an unknown month";
  // Without a year the comma and blank stay at the end, and the day loses its leading zero: 04
  // becomes 4.
  EXPECT_EQ(LongDate("07-04"), "July 4, ");
}

}  // namespace
}  // namespace tellara
