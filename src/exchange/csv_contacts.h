// Contacts as CSV: a header row of the 47 field names in record order, then
// one row a record, every field as its text without trailing blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/record.h"
#include "exchange/csv.h"
#include "exchange/imported_contact.h"

namespace tellara {

// The records as CSV in UTF-8, the header row first.
std::string ContactsToCsv(const std::vector<ContactRecord>& records);
// Its header row, and the row of one record, appended to `out`.
void AppendCsvHeader(std::string& out);
void AppendCsvContact(std::string& out, const ContactRecord& record);

// Whether the first row of `rows` is TELLARA's header row.
bool IsContactsHeader(const std::vector<CsvRow>& rows);

// The record a row after the header gives, with its notes; nothing but a
// damage when the row has not 47 values.
struct CsvContact {
  ImportedContact contact;
  std::optional<FileDamage> damage;
};
CsvContact ContactFromCsv(const CsvRow& row);

}  // namespace tellara
