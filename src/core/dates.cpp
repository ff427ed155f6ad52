/*
 * Turns mm-dd-yyyy texts into numbers and does the calendar arithmetic on them. RemindOf gets the
 * occurrences of a yearly date from YearlyDateIn and measures them with DaysBetween, the
 * difference of two DayNumber values. Parsing does not check the calendar; IsCalendarDate is a
 * separate step.
 */
#include "core/dates.h"

#include <cstdlib>

#include "core/text.h"
#include "platform/platform.h"

namespace tellara {

// The program-wide values core/dates.h declares.
const std::array<std::string, 13> monthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

CalendarDate ParseDate(const std::string& mmddyyyy) {
  // Parts are taken by position and the separators are not looked at. The length tests matter
  // because substr throws when its start lies past the end.
  const std::string& d = mmddyyyy;
  return {NumericValue(d.size() >= 10 ? d.substr(6, 4) : ""), NumericValue(d.substr(0, 2)),
          NumericValue(d.size() >= 5 ? d.substr(3, 2) : "")};
}

CalendarDate Today() {
  return ParseDate(platform::current.clock->Today());
}

std::string LongDate(const std::string& mmddyyyy) {
  const std::string& date = mmddyyyy;
  const int month = std::atoi(date.substr(0, 2).c_str());
  const int day = std::atoi(date.size() >= 5 ? date.substr(3, 2).c_str() : "0");
  const std::string year = date.size() >= 10 ? date.substr(6, 4) : "";
  // Month 13 gives no name, so the result begins with a blank: " 5, 2026".
  const std::string name = month >= 1 && month <= 12 ? monthNames[month] : "";
  return name + " " + std::to_string(day) + ", " + year;
}

bool IsLeapYear(long year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool IsCalendarDate(long year, long month, long day) {
  static const int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be tested before it indexes kDays.
  if (month < 1 || month > 12 || day < 1) return false;
  const long last = month == 2 && IsLeapYear(year) ? 29 : kDays[month];
  return day <= last;
}

long DayNumber(int year, int month, int day) {
  // Days from a fixed origin; a day past the end of a month simply runs on.
  static const int kBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  long y = year;
  // Counts the leap days of earlier years only; this year's is added below for months after
  // February. So 28 February 2024 gives 739309 and 1 March 739311, two days apart.
  long n = y * 365 + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400;
  if (month >= 1 && month <= 12) n += kBefore[month];
  if (IsLeapYear(y) && month > 2) n += 1;
  return n + day;
}

long DaysBetween(const CalendarDate& from, const CalendarDate& to) {
  return DayNumber(static_cast<int>(to.year), static_cast<int>(to.month),
                   static_cast<int>(to.day)) -
         DayNumber(static_cast<int>(from.year), static_cast<int>(from.month),
                   static_cast<int>(from.day));
}

CalendarDate YearlyDateIn(long year, long month, long day) {
  if (month == 2 && day == 29 && !IsLeapYear(year)) day = 28;
  return {year, month, day};
}

std::optional<Reminder> RemindOf(const CalendarDate& today, long month, long day, long daysAhead,
                                 long daysPast) {
  const CalendarDate thisYear = YearlyDateIn(today.year, month, day);
  // On 30 December 2026, 2 January has passed for this year, so next is 2 January 2027, with ahead
  // 3.
  const CalendarDate next = thisYear >= today ? thisYear : YearlyDateIn(today.year + 1, month, day);
  const long ahead = DaysBetween(today, next);
  if (ahead <= daysAhead) return Reminder{next, ahead};
  // On 3 January 2027, 31 December was last in 2026: past is -3, shown when daysPast is at least
  // 3.
  const CalendarDate last = thisYear < today ? thisYear : YearlyDateIn(today.year - 1, month, day);
  const long past = DaysBetween(today, last);
  if (-past <= daysPast) return Reminder{last, past};
  return std::nullopt;
}

}  // namespace tellara
