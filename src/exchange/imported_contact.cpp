/*
 * Turns values read from a card or row into the fields of one record and gathers notes on what was
 * lost on the way. Text goes through Store and dates through StoreCheckedDate, which asks
 * IsStorable before StoreDate writes the three fields. Characters replaced on the way to code page
 * 437 are collected across the Store calls and told in one note by Finish, which comes last. The
 * day that dates are checked against is shared by the whole process while an ImportDay lives.
 */
#include "exchange/imported_contact.h"

#include <algorithm>
#include <optional>

#include "core/dates.h"
#include "data/record_form.h"

namespace tellara {
namespace {

constexpr size_t kShownCharacters = 40;  // the longest value a note shows whole

// A number in `digits` digits with leading zeros.
}  // namespace

// Fills from the right, so 7 in two digits gives "07"; a number too long loses its leading digits
// (12345 in four gives "2345").
std::string Digits(int n, int digits) {
  std::string text(static_cast<size_t>(digits), '0');
  for (size_t i = text.size(); i-- > 0 && n > 0; n /= 10) text[i] = static_cast<char>('0' + n % 10);
  return text;
}

bool IsDate(const ExchangeDate& date) {
  // Without a year, 29 February is a date: the year is taken to be a leap year.
  return date.year >= 0 && date.year <= 9999 &&
         IsCalendarDate(date.year == 0 ? 2000 : date.year, date.month, date.day);
}

namespace {
std::optional<CalendarDate> importDay;  // today, while an ImportDay lives
}  // namespace

ImportDay::ImportDay() {
  importDay = Today();
}

ImportDay::~ImportDay() {
  // Lifetimes must not overlap: the first to end clears the day for the others, and IsStorable
  // then asks the clock again.
  importDay.reset();
}

bool IsStorable(const ExchangeDate& date, std::string* why) {
  const auto no = [&](const char* reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  if (!IsDate(date)) return no("is not a date with a month and a day");
  // Must come before the range check, which would turn down year 0.
  if (date.year == 0) return true;
  if (date.year < 1901 || date.year > 2075) return no("lies outside the years 1901 to 2075");
  if (!IsStorableDate({date.year, date.month, date.day}, importDay ? *importDay : Today())) {
    return no("is later than today");
  }
  return true;
}

bool ContactBuilder::StoreCheckedDate(const DateFields& fields, const ExchangeDate& date,
                                      std::string_view what, std::string_view text) {
  std::string why;
  if (!IsStorable(date, &why)) {
    Note("the " + std::string(what) + " " + Quoted(text) + " " + why + ": not stored");
    return false;
  }
  StoreDate(fields, date);
  return true;
}

void ContactBuilder::Store(Field f, std::string_view text) {
  // Printable ASCII, as most values are, is stored as it is.
  std::string cp437;
  // May come to view `cp437`, which is therefore declared outside the branch.
  std::string_view value = text;
  if (!platform::IsPrintableAscii(text)) {
    cp437 = platform::Utf8ToCp437(text, &substitutions_);
    value = cp437;
  }
  // For a value all blanks the search gives npos; min turns that into the full length, leaving an
  // empty value.
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  value = value.substr(0, value.find_last_not_of(' ') + 1);
  // Measured after the conversion, where a character is one byte: "é" counts once, not as its two
  // UTF-8 bytes.
  const size_t width = static_cast<size_t>(kRecordLayout[FieldNumber(f)].width);
  if (value.size() > width) {
    Note(std::string(FieldName(f)) + " cut to " + std::to_string(width) +
         " characters, leaving out " + Quoted(platform::Cp437ToUtf8AllGlyphs(value.substr(width))));
  }
  StoreTypedText(contact_.record, f, value);
}

void ContactBuilder::StoreDate(const DateFields& fields, const ExchangeDate& date) {
  contact_.record.Set(fields.month, Digits(date.month, 2));
  contact_.record.Set(fields.day, Digits(date.day, 2));
  contact_.record.Set(fields.year, date.year == 0 ? "" : Digits(date.year, 4));
}

ImportedContact ContactBuilder::Finish() {
  FillPlaceholders(contact_.record);
  if (!substitutions_.empty()) {
    std::string note = "not in code page 437:";
    for (size_t i = 0; i < substitutions_.size(); ++i) {
      note += i == 0 ? " " : ", ";
      note += Quoted(substitutions_[i].original) + " stored as " +
              Quoted(platform::Cp437ToUtf8AllGlyphs(substitutions_[i].stored));
    }
    Note(std::move(note));
  }
  // Moves the contact out, so the builder is not to be used again.
  return std::move(contact_);
}

std::string Quoted(std::string_view utf8) {
  size_t characters = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Continuation bytes are not counted, so the cut falls just before the 41st character's first
    // byte and never splits a character.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (++characters > kShownCharacters) return "\"" + std::string(utf8.substr(0, i)) + "...\"";
  }
  return "\"" + std::string(utf8) + "\"";
}

}  // namespace tellara
