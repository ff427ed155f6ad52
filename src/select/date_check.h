// The important-date check: the birthdays and anniversaries that come within
// checkDaysAhead days or passed at most checkDaysPast days ago, listed with
// whose they are, which one it is and how far away, twenty to a page. Run
// from the main menu, at start-up, and as plain text by `tellara --dates`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/dates.h"
#include "data/record.h"

namespace tellara {

// One date of the list.
struct ListedDate {
  std::string name;  // whose it is: "John Smith", "John & Mary Smith"
  std::string kind;  // "B'day" or "Anniv"
  // Which birthday or anniversary, 0 to 999; none when the year is blank, or
  // after the date listed.
  std::optional<long> number;
  long days = 0;  // from today: 0 today, 1 tomorrow, below 0 past
};

// The dates of `record` the check lists on `today`, under the date-check
// settings: its birthday, anniversary, spouse's and the three others'
// birthdays, in that order, each when its kind is ticked and its month is
// above 0. A stored date no calendar has (month 13, 31 April) or a year that
// is not a number is passed over; 29 February of a common year counts as the
// 28th.
std::vector<ListedDate> ListedDatesOf(const ContactRecord& record, const CalendarDate& today);

// The name with its possessive ending: "Smith's", and "Jones'" for a name
// ending in s or S.
std::string PossessiveName(const std::string& name);
// The distance as the list shows it, nine columns: "    Today", " Tomorrow",
// "Yesterday", "  12 days", "  -3 days".
std::string DistanceText(long days);
// The date as a line of plain text: "  12 days  John Smith's 42nd B'day".
std::string DateLineText(const ListedDate& date);

// The whole check on the screen: the scanning screen, the pages, the end of
// the list, help; or the messages of an empty file, of no kind ticked and of
// nothing found. Opens zeb.dat itself and closes it on every way out.
void RunDateCheck();

// The list as plain text, one line a date, for a login script: zeb.cfg and
// zeb.dat of the current directory, read only; no filters. A missing or
// damaged file throws a Failure whose detail says which and why.
std::string DateListText();

}  // namespace tellara
