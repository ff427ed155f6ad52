// The contact data file zeb.dat: its record counters, the record operations
// every subsystem uses, and the start-up scan. Live records always fill slots
// 1 to recordCount.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "data/record.h"
#include "platform/files.h"

namespace tellara {

// Record numbers have four digits, so no data file has more slots, and a
// larger file is refused unread.
inline constexpr int kMaxSlots = 9999;
inline constexpr std::uint64_t kDataFileLimit = std::uint64_t{kMaxSlots} * kRecordLength;

// The failure of a zeb.dat that is gone while it holds records (removed from
// outside while the program ran); zeb.err explains it.
inline constexpr int kDataFileRemoved = 80;

inline bool dataFileEmpty;             // zeb.dat holds no live record
inline int recordCount;                // live records, in slots 1 to recordCount
inline int recordCountAtStart;         // recordCount after the start-up scan
inline int maxRecords;                 // capacity of the data file and the name index
inline platform::RecordFile dataFile;  // zeb.dat while a screen or a pass holds it open

// Holds zeb.dat open in `dataFile` for its lifetime, so that a pass over many
// records opens the file once. Nested holders share the outer one's opening.
// A missing zeb.dat is made anew while recordCount is 0; with records
// counted it is failure kDataFileRemoved.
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

// The live records of a data file's bytes in file order: every whole slot
// that is not marked deleted (a part of a record at the end is no record,
// as at start-up).
std::vector<ContactRecord> LiveRecords(const std::string& bytes);

// The start-up scan: creates zeb.dat when missing; otherwise counts the live
// records, compacts a file that holds deleted slots (so that the live records
// fill slots 1 to recordCount), writes zeb.bak from the compacted file
// (unless it holds exactly those records already) and builds the name index;
// then sorts it. Both files are replaced by renaming a finished new file over
// them. A file with more than maxRecords live records, one larger than
// kDataFileLimit, and a zeb.dat or zeb.bak that is no regular file are
// refused with a Failure before any file is changed.
void ScanDataFile();

// A count as "#,###": right-aligned in five columns, with a thousands comma.
std::string FormatCount(long n);

void ResetDataFileState();

}  // namespace tellara
