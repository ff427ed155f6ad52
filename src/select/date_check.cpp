#include "select/date_check.h"

#include <cstdio>
#include <iterator>

#include "core/file_names.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "core/sounds.h"
#include "core/text.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "data/record_picker.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 22;

// The six dates of a record (kRecordDates, in the same order): the setting
// that ticks each, its kind, and whose name it carries.
struct DateKind {
  const std::string* setting;
  const char* kind;
  Field name;
  bool withSpouse;  // the anniversary: name " & " spouse
};
const DateKind kDateKinds[] = {
    {&checkBirthday, "B'day", Field::firstMiddle, false},
    {&checkAnniversary, "Anniv", Field::firstMiddle, true},
    {&checkSpouseBirthday, "B'day", Field::spouseName, false},
    {&checkOthersBirthdays, "B'day", Field::other1Name, false},
    {&checkOthersBirthdays, "B'day", Field::other2Name, false},
    {&checkOthersBirthdays, "B'day", Field::other3Name, false},
};
static_assert(std::size(kDateKinds) == kRecordDates.size());

std::string NameOf(const ContactRecord& record, const DateKind& kind) {
  std::string name = record.Get(kind.name);
  if (kind.withSpouse) name += " & " + record.Get(Field::spouseName);
  return name + " " + record.Get(Field::lastName);
}

// Reads the year of a stored date into `year`: nothing for a blank one.
// False when it is not a number.
bool ReadYear(const std::string& text, std::optional<long>* year) {
  const std::string digits = Trim(text);
  if (digits.empty()) {
    year->reset();
    return true;
  }
  if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
  *year = NumericValue(digits);
  return true;
}

// Which birthday or anniversary falls in `listedYear`: none for a blank
// year, and none for a year the record form cannot have stored (one after
// the date listed, or so long ago that the number would not fit its three
// columns).
std::optional<long> WhichOne(long listedYear, const std::optional<long>& year) {
  if (!year) return std::nullopt;
  const long number = listedYear - *year;
  if (number < 0 || number > 999) return std::nullopt;
  return number;
}

bool AnyKindTicked() {
  for (const DateKind& kind : kDateKinds) {
    if (Ticked(*kind.setting)) return true;
  }
  return false;
}

void DrawScanScreen() {
  UseRole(Role::WorkSpace);
  ClearScreen();
  DrawStatusLine();
  UseRole(Role::TitlePrompt);
  PrintCentred(1, "Scanning for Important Upcoming Dates . . .");
  PrintCentred(24, "Press SPACEBAR to continue . . .");
  UseRole(Role::Other);
  PrintAt(2, 1, std::string(80, cp::kHorizontal));
  PrintAt(23, 1, std::string(80, cp::kHorizontal));
}

// The number right-aligned in three columns; blanks when the year is not
// known.
std::string NumberColumn(const ListedDate& date) {
  if (!date.number) return "   ";
  char text[16];
  std::snprintf(text, sizeof text, "%3ld", *date.number);
  return text;
}

void ShowDateLine(int row, const ListedDate& date) {
  std::string leader;
  for (int i = 0; i < 28; ++i) leader += " .";
  UseRole(Role::Other);
  PrintAt(row, 1, leader);
  UseRole(Role::Text);
  PrintAt(row, 1, PossessiveName(date.name));
  UseRole(Role::TextHighlight);
  PrintAt(row, 58, NumberColumn(date));
  UseRole(Role::Other);
  Print(date.number ? OrdinalSuffix(*date.number) : "  ");
  UseRole(Role::Text);
  Print(" " + date.kind + " = ");
  UseRole(Role::TextHighlight);
  PrintAt(row, 72, DistanceText(date.days));
}

// What a key at a page pause or at the end of the list asks for.
enum class ListKey { NextPage, Leave, Help };

// Reads keys until one means something: Space (only when `nextPage` is
// allowed), Esc, or F1, which shows the help page. Other keys beep.
ListKey ReadListKey(bool nextPage) {
  for (;;) {
    ReadKey();
    if (nextPage && keyPressed == " ") return ListKey::NextPage;
    if (keyPressed == keys::Ordinary(keys::kEsc)) return ListKey::Leave;
    if (keyPressed == keys::Extended(keys::kF1)) {
      helpTopic = "CHECKING DATES";
      ShowHelp();
      return ListKey::Help;
    }
    PlayBeep();
  }
}

// Where the listing stands.
struct ListPosition {
  int row = kFirstListRow;
  int page = 1;
};

// Lists the dates of the records that pass the filters, in record order,
// pausing after every full page. Returns the key that ended a pause other
// than with Space, or NextPage when the records ran out.
ListKey ListAllDates(ListPosition& at) {
  const CalendarDate today = Today();
  DataFileOpen open;
  for (int n = 1; n <= recordCount; ++n) {
    if (FiltersActive() && !recordPassesFilters(n)) continue;
    for (const ListedDate& date : ListedDatesOf(ReadRecord(n), today)) {
      ShowDateLine(at.row++, date);
      if (at.row <= kLastListRow) continue;
      const ListKey key = ReadListKey(true);
      if (key != ListKey::NextPage) return key;
      UseRole(Role::WorkSpace);
      for (int row = kFirstListRow; row <= kLastListRow; ++row)
        PrintAt(row, 1, std::string(80, ' '));
      at.row = kFirstListRow;
      ++at.page;
    }
  }
  return ListKey::NextPage;
}

// One run of the list from the first record. True when help was shown and
// the list is to start again.
bool ListOnce() {
  DrawScanScreen();
  ListPosition at;
  const ListKey stopped = ListAllDates(at);
  if (stopped != ListKey::NextPage) return stopped == ListKey::Help;
  UseRole(Role::TitlePrompt);
  PrintCentred(24, "\x11 \x11 \x11   E N D   O F   L I S T   \x10 \x10 \x10");
  if (at.page == 1 && at.row == kFirstListRow) {
    ShowNoMatchMessage(" No Dates Found for Specified Limits or Filters ");
    return false;
  }
  PlayPromptTone();
  return ReadListKey(false) == ListKey::Help;
}

}  // namespace

std::vector<ListedDate> ListedDatesOf(const ContactRecord& record, const CalendarDate& today) {
  const long ahead = NumericValue(checkDaysAhead);
  const long past = NumericValue(checkDaysPast);
  std::vector<ListedDate> listed;
  for (size_t i = 0; i < kRecordDates.size(); ++i) {
    const DateKind& kind = kDateKinds[i];
    if (!Ticked(*kind.setting)) continue;
    const DateFields& fields = kRecordDates[i];
    const long month = NumericValue(record.Raw(fields.month));
    if (month <= 0) continue;
    // Any leap year: 29 February is a date whatever the year stored.
    const long day = NumericValue(record.Raw(fields.day));
    if (!IsCalendarDate(2000, month, day)) continue;
    std::optional<long> year;
    if (!ReadYear(record.Raw(fields.year), &year)) continue;
    // 29 February of a common year can only have been meant as the 28th.
    const long yearlyDay = month == 2 && day == 29 && year && !IsLeapYear(*year) ? 28 : day;
    const std::optional<Reminder> reminder = RemindOf(today, month, yearlyDay, ahead, past);
    if (!reminder) continue;
    listed.push_back(
        {NameOf(record, kind), kind.kind, WhichOne(reminder->date.year, year), reminder->days});
  }
  return listed;
}

std::string PossessiveName(const std::string& name) {
  const bool endsInS = !name.empty() && (name.back() == 's' || name.back() == 'S');
  return name + (endsInS ? "'" : "'s");
}

std::string DistanceText(long days) {
  if (days == 0) return "    Today";
  if (days == 1) return " Tomorrow";
  if (days == -1) return "Yesterday";
  char text[24];
  std::snprintf(text, sizeof text, " %3ld days", days);
  return text;
}

std::string DateLineText(const ListedDate& date) {
  std::string line = DistanceText(date.days) + "  " + PossessiveName(date.name) + " ";
  if (date.number) line += std::to_string(*date.number) + OrdinalSuffix(*date.number) + " ";
  return line + date.kind;
}

void RunDateCheck() {
  if (dataFileEmpty) {
    ShowEmptyFileMessage("CHECK DATES");
    return;
  }
  if (!AnyKindTicked()) {
    ShowNoMatchMessage(" No Dates Have Been Selected for Checks ");
    return;
  }
  menuKind = MenuKind::Action;
  while (ListOnce()) {
  }
}

std::string DateListText() {
  for (const char* name : {kOptionsFileName, kDataFileName}) {
    if (!platform::FileExists(name)) {
      throw Failure{Failure::kFileNotFound, 0, NoFileInDirectory(name)};
    }
  }
  LoadOptions();
  const std::string bytes = platform::ReadWholeFile(kDataFileName, kDataFileLimit);
  const CalendarDate today = Today();
  std::string text;
  for (const ContactRecord& record : LiveRecords(bytes)) {
    for (const ListedDate& date : ListedDatesOf(record, today)) {
      // A name holding a line end or an escape must not break the list
      // or act on the terminal it is shown on.
      text += PrintableRecordText(DateLineText(date)) + "\n";
    }
  }
  return text;
}

}  // namespace tellara
