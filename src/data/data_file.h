// The contact data file zeb.dat and its record counters.
#pragma once

#include <string>

namespace tellara {

inline bool dataFileEmpty = true;   // zeb.dat holds no live record
inline int recordCount = 0;         // live records, in slots 1 to recordCount
inline int recordCountAtStart = 0;  // recordCount after the start-up scan
inline int maxRecords = 1000;       // capacity of the data file and the name index

// The start-up scan: creates or reads zeb.dat, writes zeb.bak, counts the
// records and builds the sorted name index.
void ScanDataFile();

void ResetDataFileState();

}  // namespace tellara
