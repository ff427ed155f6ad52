// The contact data file zeb.dat: its record counters, the record operations
// every subsystem uses, and the start-up scan. Live records always fill slots
// 1 to recordCount.
#pragma once

#include <string>
#include <vector>

#include "core/file_names.h"
#include "data/record.h"
#include "platform/files.h"

namespace tellara {

inline bool dataFileEmpty;             // zeb.dat holds no live record
inline int recordCount;                // live records, in slots 1 to recordCount
inline int recordCountAtStart;         // recordCount after the start-up scan
inline int maxRecords;                 // capacity of the data file and the name index
inline platform::RecordFile dataFile;  // zeb.dat while a screen or a pass holds it open

// Holds zeb.dat open in `dataFile` for its lifetime, so that a pass over many
// records opens the file once. Nested holders share the outer one's opening.
class DataFileOpen {
 public:
  DataFileOpen();
  ~DataFileOpen();
  DataFileOpen(const DataFileOpen&) = delete;
  DataFileOpen& operator=(const DataFileOpen&) = delete;

 private:
  bool opened_ = false;
};

// Reads slot n; slot 0 or a slot past the end of the file is failure 63.
ContactRecord ReadRecord(int n);
// Reads `count` slots from slot `first` on in one read, for a pass over many
// records; a slot past the end of the file is failure 63.
std::vector<ContactRecord> ReadRecords(int first, int count);
// Writes the 572 bytes of slot n in one write; the slot after the last one
// extends the file. A slot further out (which would leave a gap) is failure 63.
void WriteRecord(int n, const ContactRecord& record);
// Marks the record deleted and writes it to slot n.
void MarkRecordDeleted(int n, ContactRecord& record);
// Replaces zeb.dat by a file of `bytes` (whole records): written beside the
// old file, flushed and renamed over it, so that a crash at any instant
// leaves the old file or the new one.
void ReplaceDataFile(const std::string& bytes);
// Replaces zeb.dat by an empty file (written beside and renamed).
void ClearDataFile();
// The first `count` records of the file `name` (zeb.dat or zeb.bak), read in
// one go. A missing file is failure 53; one that holds fewer whole records is
// failure 62.
std::string ReadRecords(const char* name, int count);

// The start-up scan: creates zeb.dat when missing; otherwise counts the live
// records, compacts a file that holds deleted slots (so that the live records
// fill slots 1 to recordCount), writes zeb.bak from the compacted file
// (unless it holds exactly those records already) and builds the name index;
// then sorts it. Both files are replaced by renaming a finished new file over
// them. A file with more than maxRecords live records is refused with a
// Failure before any file is changed.
void ScanDataFile();

// A count as "#,###": right-aligned in five columns, with a thousands comma.
std::string FormatCount(long n);

void ResetDataFileState();

}  // namespace tellara
