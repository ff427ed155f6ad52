// A contact read from another program's file, stored as the record form
// stores what is typed, with a note on everything that did not fit.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"
#include "platform/cp437.h"

namespace tellara {

struct ImportedContact {
  ContactRecord record;
  std::vector<std::string> notes;  // in UTF-8, one line of the import report each
  std::string uid;                 // the card's UID, kept as the contact's; "" for none
  // Why the card is no contact to store ("a group (KIND:group)"), or "" to store it.
  std::string leftOut;
  int line = 0;  // the line of the file where it begins
};

// A date as another program gives it; a year of 0 is a date without one.
struct ExchangeDate {
  int month = 0;
  int day = 0;
  int year = 0;
};
// The six dates of kRecordDates as the notes name them.
inline constexpr std::array<const char*, 6> kDateNames = {
    "birthday",           "anniversary",        "spouse's birthday",
    "Other 1's birthday", "Other 2's birthday", "Other 3's birthday"};

// `n` in `digits` digits with leading zeros (0 to 9999 as dates have them).
std::string Digits(int n, int digits);

// Whether the month and day make a date (29 February with any year or none).
bool IsDate(const ExchangeDate& date);
// Whether the record form would take the date: a date without a year whose
// month and day are a date, or one with a year from 1901 to 2075 that is a
// day of the calendar and not later than today. When not, `why` (when
// given) says why: "is later than today", "is not a date", ...
bool IsStorable(const ExchangeDate& date, std::string* why = nullptr);

// While one lives, IsStorable takes today's date once, for the whole file
// being read, instead of asking the clock for every date.
class ImportDay {
 public:
  ImportDay();
  ~ImportDay();
  ImportDay(const ImportDay&) = delete;
  ImportDay& operator=(const ImportDay&) = delete;
};

// Builds one ImportedContact.
class ContactBuilder {
 public:
  // Stores the UTF-8 `text` in field `f` as the record form stores a typed
  // value: in code page 437, leading blanks removed, upper-cased in the
  // fields the form upper-cases (state, zip, phone, fax); a value longer
  // than the field is cut, with a note.
  void Store(Field f, std::string_view text);
  // Whether field `f` holds something already.
  bool Holds(Field f) const { return !contact_.record.View(f).empty(); }
  // Stores a date that IsDate accepts: month and day in two digits, the year
  // in four, or blank when there is none.
  void StoreDate(const DateFields& fields, const ExchangeDate& date);
  // Stores the date when the record form would take it; otherwise notes
  // why not, naming it `what` ("birthday") as `text` gave it.
  bool StoreCheckedDate(const DateFields& fields, const ExchangeDate& date, std::string_view what,
                        std::string_view text);
  // Whether the record holds anything at all.
  bool HoldsAnything() const {
    // Anything but the blank record, without making one to compare.
    const std::string& bytes = contact_.record.bytes;
    return bytes.size() != static_cast<size_t>(kRecordLength) ||
           bytes.find_first_not_of(' ') != std::string::npos;
  }
  // A note for the report.
  void Note(std::string text) { contact_.notes.push_back(std::move(text)); }

  // The contact: the placeholders "{Spouse}" and "{Other 1}" to "{Other 3}"
  // where a date names a person without a name (as the record form stores
  // them), and one note on the characters code page 437 lacks.
  ImportedContact Finish();

 private:
  ImportedContact contact_;
  std::vector<platform::Cp437Substitution> substitutions_;
};

// The name of a field as the report, the CSV header and the README call it.
inline const char* FieldName(Field f) {
  return kRecordLayout[FieldNumber(f)].name;
}

// A value shown in a note: in quotes, cut after 40 characters.
std::string Quoted(std::string_view utf8);

}  // namespace tellara
