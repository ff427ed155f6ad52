#include "data/filters.h"

#include <string_view>

#include "data/data_file.h"
#include "screen/frame.h"

namespace tellara {

// The program-wide values data/filters.h declares.
std::string filterCity;
std::string filterState;
std::string filterZip;
std::string filterCodes;

namespace {

// A field of the record without its trailing blanks, read in place.
std::string_view FieldText(const ContactRecord& record, Field f) {
  const FieldLayout& at = kRecordLayout[FieldNumber(f)];
  std::string_view text(record.bytes.data() + at.offset, static_cast<size_t>(at.width));
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Equal once the letters a to z of both are upper-cased.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool CityMatches(const ContactRecord& record) {
  return SameIgnoringCase(FieldText(record, Field::homeCity), filterCity) ||
         SameIgnoringCase(FieldText(record, Field::workCity), filterCity);
}

bool StateMatches(const ContactRecord& record) {
  return FieldText(record, Field::homeState) == filterState ||
         FieldText(record, Field::workState) == filterState;
}

// The zip code begins with the filter, letters in either case; a zip code
// shorter than the filter does not.
bool ZipMatches(const ContactRecord& record) {
  const size_t n = filterZip.size();
  return SameIgnoringCase(FieldText(record, Field::homeZip).substr(0, n), filterZip) ||
         SameIgnoringCase(FieldText(record, Field::workZip).substr(0, n), filterZip);
}

// Every character of the filter stands somewhere among the four code
// positions (blank-filled, so a blank in the filter finds an unused one).
bool CodesMatch(const ContactRecord& record) {
  const FieldLayout& at = kRecordLayout[FieldNumber(Field::codes)];
  const std::string_view codes(record.bytes.data() + at.offset, static_cast<size_t>(at.width));
  for (char c : filterCodes) {
    if (codes.find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

void ResetFilterState() {
  filterCity.clear();
  filterState.clear();
  filterZip.clear();
  filterCodes.clear();
  filterSummary = BuildFilterSummary();
}

std::string BuildFilterSummary() {
  std::string summary;
  for (const std::string* filter : {&filterCity, &filterState, &filterZip, &filterCodes}) {
    if (filter->empty()) continue;
    if (!summary.empty()) summary += '+';
    summary += *filter;
  }
  return summary.empty() ? "NONE" : summary;
}

bool RecordMatchesFilters(const ContactRecord& record) {
  if (!filterCity.empty() && !CityMatches(record)) return false;
  if (!filterState.empty() && !StateMatches(record)) return false;
  if (!filterZip.empty() && !ZipMatches(record)) return false;
  if (!filterCodes.empty() && !CodesMatch(record)) return false;
  return true;
}

bool recordPassesFilters(int recordNumber) {
  const ContactRecord own = ReadRecord(recordNumber);
  return RecordMatchesFilters(own);
}

bool FiltersActive() {
  // The summary says "NONE" also for a filter whose value reads NONE.
  return !filterCity.empty() || !filterState.empty() || !filterZip.empty() || !filterCodes.empty();
}

}  // namespace tellara
