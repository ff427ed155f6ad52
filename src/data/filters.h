// The filter set: the four filter values the FILTERS MENU sets, the summary
// the status line shows (filterSummary, screen/frame.h), and the record test
// that the picker, the reports, the deletion and the date check ask. Filters
// live only in memory: every run starts with none.
#pragma once

#include <string>

#include "data/record.h"

namespace tellara {

extern std::string filterCity;   // "" = off; as typed, trailing blanks removed, at most 15
extern std::string filterState;  // "" = off; two letters, upper case
extern std::string filterZip;    // "" = off; 1 to 5 characters, the start of a zip code
extern std::string filterCodes;  // "" = off; 1 to 4 characters a record's codes must all hold

// All four filters off and filterSummary "NONE".
void ResetFilterState();
// The filters that are on, city, state, zip and codes in that order, joined
// by "+"; "NONE" when all are off. At most 29 characters.
std::string BuildFilterSummary();
// Whether `record` satisfies every filter that is on. The city, state and zip
// filters are each satisfied by the home or by the work address.
bool RecordMatchesFilters(const ContactRecord& record);
// Reads record n from zeb.dat (held open by the caller) into a buffer of its
// own, so that the caller's record is not disturbed, and tests it.
bool recordPassesFilters(int recordNumber);
// True when some filter is on (its value is not empty); only then need a pass
// over the records ask recordPassesFilters.
bool FiltersActive();

}  // namespace tellara
