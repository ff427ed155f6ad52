// The name index: one entry per live record, its four-digit record number
// followed by "Last,First", kept in name order for the picker.
#pragma once

#include <array>
#include <string>

#include "data/record.h"

namespace tellara {

inline constexpr int kNameIndexSize = 1001;  // entries 1 to 1000 and the work element 0

extern std::array<std::string, kNameIndexSize>
    nameIndex;  // entries 1 to recordCount, sorted by key
inline std::array<int, kNameIndexSize>
    nameIndexAux{};  // the picker's (page-1)*20+line of each entry, 0 if passed over

// The entry of record number n: "0007Smith,John Q".
std::string MakeIndexKey(int n, const ContactRecord& record);
// The record number an entry carries (its first four characters).
int IndexRecordNumber(const std::string& entry);
// The entry with its record number changed to n, its name kept.
std::string RenumberIndexEntry(const std::string& entry, int n);
// True when the sort key of entry a (the name, letters upper-cased) comes
// before that of entry b, byte by byte, a prefix first.
bool IndexKeyBelow(const std::string& a, const std::string& b);
// Sorts entries 1 to recordCount by key, showing the sort box and its
// counters on a cleared screen.
void SortNameIndex();

void ResetNameIndexState();

}  // namespace tellara
