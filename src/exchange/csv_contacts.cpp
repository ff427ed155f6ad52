/*
 * Writes contact records as CSV rows and turns such rows back into records, the position of a
 * value in its row standing for the field number in both directions. Export appends a header row
 * and then one row a record, its values converted from code page 437 to UTF-8. Import relies on
 * the caller to test the first row with IsContactsHeader and then pass the later rows one by one
 * to ContactFromCsv, which stores the plain fields first and the dates after them.
 */
#include "exchange/csv_contacts.h"

#include <algorithm>
#include <cctype>

#include "core/text.h"
#include "platform/cp437.h"

namespace tellara {
namespace {

// The three parts of a date as numbers: a year of four digits or none,
// month and day of one or two. False when they are not all numbers.
bool ReadDateParts(const std::string& month, const std::string& day, const std::string& year,
                   ExchangeDate* date) {
  const auto number = [](const std::string& text, size_t most, int* out) {
    const std::string digits = Trim(text);
    // The length limit, four digits at most in the calls below, also keeps std::stoi within the
    // range of int.
    if (digits.empty() || digits.size() > most ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
      return false;
    }
    *out = std::stoi(digits);
    return true;
  };
  // A blank year is accepted and leaves date->year as the caller had it.
  const std::string yearDigits = Trim(year);
  return number(month, 2, &date->month) && number(day, 2, &date->day) &&
         (yearDigits.empty() || (yearDigits.size() == 4 && number(year, 4, &date->year)));
}

}  // namespace

void AppendCsvHeader(std::string& out) {
  std::vector<std::string> values;
  for (int i = 1; i <= kFieldCount; ++i) values.push_back(FieldName(FieldAt(i)));
  AppendCsvRow(out, values);
}

void AppendCsvContact(std::string& out, const ContactRecord& r) {
  // The values of the row, kept from record to record for their room.
  static std::vector<std::string> values(kFieldCount);
  for (int i = 1; i <= kFieldCount; ++i) {
    values[i - 1].clear();
    platform::AppendCp437AsUtf8(values[i - 1], r.View(FieldAt(i)));
  }
  AppendCsvRow(out, values);
}

std::string ContactsToCsv(const std::vector<ContactRecord>& records) {
  std::string out;
  out.reserve((records.size() + 1) * 400);
  AppendCsvHeader(out);
  for (const ContactRecord& r : records) AppendCsvContact(out, r);
  return out;
}

bool IsContactsHeader(const std::vector<CsvRow>& rows) {
  if (rows.empty() || rows.front().values.size() != static_cast<size_t>(kFieldCount)) return false;
  for (int i = 1; i <= kFieldCount; ++i) {
    // Case and outer blanks may differ, but not the order of the columns: position alone decides
    // later which field a value goes to.
    if (UpperCase(Trim(rows.front().values[i - 1])) != UpperCase(FieldName(FieldAt(i)))) {
      return false;
    }
  }
  return true;
}

CsvContact ContactFromCsv(const CsvRow& row) {
  if (row.values.size() != static_cast<size_t>(kFieldCount)) {
    return {{},
            FileDamage{row.line, std::to_string(row.values.size()) +
                                     " values where the header row names " +
                                     std::to_string(kFieldCount)}};
  }
  ContactBuilder b;
  // Field numbers begin at 1 and values at 0; the count checked above keeps the index inside the
  // row.
  const auto value = [&](Field f) -> const std::string& { return row.values[FieldNumber(f) - 1]; };
  for (int i = 1; i <= kFieldCount; ++i) {
    // Date parts wait for the loop below, which can judge month, day and year only together.
    if (!IsDatePart(i)) b.Store(FieldAt(i), value(FieldAt(i)));
  }
  for (size_t d = 0; d < kRecordDates.size(); ++d) {
    const DateFields& fields = kRecordDates[d];
    const std::string& month = value(fields.month);
    const std::string& day = value(fields.day);
    const std::string& year = value(fields.year);
    // Only a wholly blank date is passed over in silence: "4//1996" goes on and ends in a note.
    if (Trim(month).empty() && Trim(day).empty() && Trim(year).empty()) continue;
    ExchangeDate date;
    const std::string text = Trim(month) + "/" + Trim(day) + "/" + Trim(year);
    const size_t yearDigits = Trim(year).size();
    // A year of five digits passes this test, fails in ReadDateParts and gets the last note.
    if (yearDigits > 0 && yearDigits < 4) {
      // 4/15/96: which century is meant the file does not say.
      b.Note(std::string("the ") + kDateNames[d] + " " + Quoted(text) +
             " has no year of four digits: not stored");
    } else if (ReadDateParts(month, day, year, &date) && IsDate(date)) {
      b.StoreCheckedDate(fields, date, kDateNames[d], text);
    } else {
      b.Note(std::string("the ") + kDateNames[d] + " " + Quoted(text) +
             " is not a date with a month and a day");
    }
  }
  return {b.Finish(), std::nullopt};
}

}  // namespace tellara
