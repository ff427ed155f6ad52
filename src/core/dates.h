// Dates: the month names, the long date, today's date from the clock, the
// calendar check and the day number used for date arithmetic. Dates travel
// as mm-dd-yyyy texts (the clock's form) or as three numbers.
#pragma once

#include <array>
#include <compare>
#include <optional>
#include <string>

namespace tellara {

// Month names for 1 to 12; entry 0 stays empty.
extern const std::array<std::string, 13> monthNames;

// A date as year, month and day; compares in calendar order.
struct CalendarDate {
  long year = 0;
  long month = 0;
  long day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

// A mm-dd-yyyy text as three numbers (the numeric value of each part; a
// part the text is too short for reads 0).
CalendarDate ParseDate(const std::string& mmddyyyy);
// Today's date from the platform's clock.
CalendarDate Today();
// A mm-dd-yyyy date written out: "December 21, 2026" (the day without a
// leading zero; an unknown month leaves the name empty).
std::string LongDate(const std::string& mmddyyyy);

// Leap years of the Gregorian calendar.
bool IsLeapYear(long year);
// True when the month is 1 to 12 and the day one that the month has in that
// year (February 29 only in leap years).
bool IsCalendarDate(long year, long month, long day);
// Day number for a date, of which only differences are used; a day past the
// end of a month runs on into the next month.
long DayNumber(int year, int month, int day);
// Days from `from` to `to`: positive when `to` comes later.
long DaysBetween(const CalendarDate& from, const CalendarDate& to);

// A date that comes round every year (a birthday, an anniversary) as it
// falls in `year`: 29 February is 28 February in common years.
CalendarDate YearlyDateIn(long year, long month, long day);

// The occurrence of a yearly date that a reminder shows, and how far it is.
struct Reminder {
  CalendarDate date;  // the occurrence shown
  long days = 0;      // from today to it: 0 today, 1 tomorrow, -1 yesterday
};
// Whether a reminder on `today` shows the yearly date `month`/`day`: its
// next occurrence on or after today when that is at most `daysAhead` away,
// otherwise its last occurrence before today when that is at most `daysPast`
// back. Across the turn of the year as on any other day.
std::optional<Reminder> RemindOf(const CalendarDate& today, long month, long day, long daysAhead,
                                 long daysPast);

}  // namespace tellara
