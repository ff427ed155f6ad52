// Dates: the month names, the long date, today's date from the clock, the
// calendar check and the day number used for date arithmetic. Dates travel
// as mm-dd-yyyy texts (the clock's form) or as three numbers.
#pragma once

#include <array>
#include <compare>
#include <string>

namespace tellara {

// Month names for 1 to 12; entry 0 stays empty.
inline const std::array<std::string, 13> monthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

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

}  // namespace tellara
