#include "data/data_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <span>
#include <utility>

#include "core/sounds.h"
#include "data/contact_uids.h"
#include "data/name_index.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// The scan reads the file this many records at a time.
constexpr int kScanChunkRecords = 64;

// A slot outside the file: a fault of the caller, reported by the handler.
[[noreturn]] void ThrowBadSlot(int n, const char* what) {
  throw Failure{Failure::kBadRecordNumber, 0,
                std::string(kDataFileName) + ": record " + std::to_string(n) + " " + what};
}

ContactRecord ReadSlot(const platform::RecordFile& file, int n) {
  if (n < 1) ThrowBadSlot(n, "does not exist");
  ContactRecord record;
  record.bytes = file.Read(n);
  if (static_cast<int>(record.bytes.size()) != kRecordLength) {
    ThrowBadSlot(n, "lies past the end of the file");
  }
  return record;
}

constexpr size_t kScanChunk = static_cast<size_t>(kRecordLength) * kScanChunkRecords;

// Hands `use` the whole records of the file `name` a chunk at a time, in
// file order (a trailing fragment is no record), until it answers false.
// The start-up goes through zeb.dat so, never holding it whole in memory.
template <typename Use>
void ForEachChunkOfRecords(const char* name, Use use) {
  platform::RecordFile file;
  file.Open(name, static_cast<int>(kScanChunk), false);
  for (long chunk = 1;; ++chunk) {
    std::string bytes = file.Read(chunk);
    const bool last = bytes.size() < kScanChunk;
    bytes.resize(bytes.size() / kRecordLength * kRecordLength);
    if (!bytes.empty() && !use(bytes)) return;
    if (last) return;
  }
}

// The live records of zeb.dat in file order: the file compacted.
std::string LiveRecordsOfDataFile() {
  std::string live;
  ForEachChunkOfRecords(kDataFileName, [&](const std::string& bytes) {
    for (size_t at = 0; at < bytes.size(); at += kRecordLength) {
      if (bytes[at + kRecordLayout[FieldNumber(Field::lastName)].offset] != deletedMark) {
        live.append(bytes, at, kRecordLength);
      }
    }
    return true;
  });
  return live;
}

// Whether zeb.bak holds exactly the records of zeb.dat, `length` bytes of
// them, already (the data file has not changed since the backup was made):
// then there is nothing to rewrite.
bool BackupHoldsDataFile(std::uint64_t length) {
  if (!platform::FileExists(kBackupFileName)) return false;
  if (platform::FileLength(kBackupFileName) != length) return false;
  platform::RecordFile backup;
  backup.Open(kBackupFileName, static_cast<int>(kScanChunk), false);
  long chunk = 0;
  bool same = true;
  ForEachChunkOfRecords(kDataFileName, [&](const std::string& bytes) {
    same = backup.Read(++chunk) == bytes;
    return same;
  });
  return same;
}

// Writes zeb.bak afresh as a copy of the records of zeb.dat, beside the old
// backup, flushed and renamed over it.
void WriteBackupOfDataFile() {
  platform::NewFile backup(kBackupFileName);
  ForEachChunkOfRecords(kDataFileName, [&](const std::string& bytes) {
    backup.Append(bytes);
    return true;
  });
  backup.Commit(true);
}

// Two of the program's own files that are one file on the disk (one a link
// to the other, or two names of one file) would overwrite each other, and a
// backup that is the data file is no backup: refused before anything is
// written.
void RefuseOwnFilesThatAreOne() {
  const std::span<const char* const> own(kOwnFileNames);
  for (size_t i = 0; i + 1 < own.size(); ++i) {
    const auto other = platform::SameFileAsOneOf(own[i], own.subspan(i + 1));
    if (!other) continue;
    const std::string pair = std::string(own[i]) + " and " + *other +
                             " are one file (a link from one to the other, or two names of it)";
    const bool backup = own[i] == std::string(kBackupFileName) || *other == kBackupFileName;
    throw Failure{Failure::kOwnReport, 0,
                  backup ? pair + ": a backup that is " +
                               (*other == kBackupFileName ? own[i] : *other) +
                               " is no backup; TELLARA left both alone: remove " + kBackupFileName +
                               ", and the next start makes a new backup"
                         : pair +
                               ", so that writing one would overwrite the other; TELLARA left "
                               "both alone: make each a file of its own"};
  }
}

}  // namespace

DataFileOpen::DataFileOpen() {
  if (dataFile.IsOpen()) return;
  // The start-up scan made the file. Missing while it holds records, it was
  // removed while the program ran: a new empty one would only turn that into
  // reads past its end.
  const bool holdsRecords = recordCount > 0;
  if (holdsRecords && !platform::FileExists(kDataFileName)) {
    throw Failure{kDataFileRemoved, 0,
                  std::string(kDataFileName) + " was removed while TELLARA was running"};
  }
  dataFile.Open(kDataFileName, kRecordLength, !holdsRecords);
  opened_ = true;
}

DataFileOpen::~DataFileOpen() {
  if (opened_) dataFile.Close();
}

ContactRecord ReadRecord(int n) {
  DataFileOpen open;
  return ReadSlot(dataFile, n);
}

std::vector<ContactRecord> ReadRecords(int first, int count) {
  if (first < 1) ThrowBadSlot(first, "does not exist");
  DataFileOpen open;
  const std::string bytes = dataFile.ReadRange(first, count);
  if (static_cast<int>(bytes.size()) != count * kRecordLength) {
    ThrowBadSlot(first + static_cast<int>(bytes.size()) / kRecordLength,
                 "lies past the end of the file");
  }
  std::vector<ContactRecord> records(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    records[static_cast<size_t>(i)].bytes.assign(bytes, static_cast<size_t>(i) * kRecordLength,
                                                 kRecordLength);
  }
  return records;
}

void WriteRecord(int n, const ContactRecord& record) {
  if (static_cast<int>(record.bytes.size()) != kRecordLength) {
    throw Failure{Failure::kBadRecordNumber, 0,
                  std::string(kDataFileName) + ": a record must be 572 bytes"};
  }
  DataFileOpen open;
  // Writing further out would leave a gap of zero bytes that later reads
  // would take for records.
  if (n < 1 || n > dataFile.RecordCount() + 1) ThrowBadSlot(n, "is not next to the file");
  dataFile.Write(n, record.bytes);
}

void MarkRecordDeleted(int n, ContactRecord& record) {
  record.Set(Field::lastName, std::string(1, deletedMark));
  WriteRecord(n, record);
}

void ReplaceDataFile(const std::string& bytes) {
  // An opening held now would go on reading the old file.
  dataFile.Close();
  platform::ReplaceFile(kDataFileName, bytes);
}

void ClearDataFile() {
  ReplaceDataFile("");
}

std::string ReadRecords(const char* name, int count) {
  // Only the records asked for are read, whatever else the file holds.
  const size_t wanted = static_cast<size_t>(std::max(count, 0)) * kRecordLength;
  std::string bytes = platform::ReadFileStart(name, wanted);
  if (bytes.size() < wanted) {
    throw Failure{Failure::kPastEndOfFile, 0,
                  std::string(name) + " holds " + std::to_string(bytes.size() / kRecordLength) +
                      " whole records, not " + std::to_string(count)};
  }
  return bytes;
}

std::vector<ContactRecord> LiveRecords(const std::string& bytes) {
  std::vector<ContactRecord> records;
  records.reserve(bytes.size() / kRecordLength);
  for (size_t at = 0; at + kRecordLength <= bytes.size(); at += kRecordLength) {
    ContactRecord record;
    record.bytes.assign(bytes, at, kRecordLength);
    if (!record.IsDeleted()) records.push_back(std::move(record));
  }
  return records;
}

std::string FormatCount(long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  if (n < 0) out = "-" + out;
  if (out.size() < 5) out = std::string(5 - out.size(), ' ') + out;
  return out;
}

void ScanDataFile() {
  dataFileEmpty = true;
  recordCount = 0;
  RefuseOwnFilesThatAreOne();
  if (!platform::FileExists(kDataFileName)) {
    // A first start: an empty data file, and an old backup is left alone.
    platform::RecordFile created;
    created.Open(kDataFileName, kRecordLength, true);
    created.Close();
    recordCountAtStart = 0;
    ClearContactUids();
    SortNameIndex();
    return;
  }

  // The live records are counted and indexed here; more than maxRecords of
  // them means the file is refused. The data file as it is to be (compacted
  // when it holds marked slots) and its backup are written from the file
  // afterwards, so that it is never held in memory whole.
  int liveCount = 0;
  int markedSlots = 0;
  std::vector<RecordKey> liveKeys;  // what finds each live record's UID again
  const std::uint64_t length = platform::FileLength(kDataFileName);
  if (length > kDataFileLimit) {
    throw Failure{Failure::kPathFileAccess, 0,
                  std::string(kDataFileName) + " is larger than a data file can be (" +
                      FormatCount(kMaxSlots) + " records); TELLARA left it alone"};
  }
  // Opened for writing even when it is empty, so that a data file TELLARA
  // may not write is refused here, at the start, as every mode that writes
  // it refuses it.
  platform::RecordFile file;
  file.Open(kDataFileName, kRecordLength * kScanChunkRecords, false);
  if (length > 0) {
    dataFileEmpty = false;
    const std::string message = " Scanning ZEB Data File . . .       ";
    ShowMessage(message, 10);
    const int countCol = static_cast<int>(message.size()) / 2 + 40 - 5;
    platform::Screen().FlushSoon();

    ContactRecord record;  // each live record in turn
    for (long chunk = 1;; ++chunk) {
      const std::string bytes = file.Read(chunk);
      const size_t slots = bytes.size() / kRecordLength;  // a trailing fragment is no record
      for (size_t s = 0; s < slots; ++s) {
        const size_t at = s * kRecordLength;
        if (bytes[at + kRecordLayout[FieldNumber(Field::lastName)].offset] == deletedMark) {
          ++markedSlots;
          continue;
        }
        ++liveCount;
        if (liveCount <= maxRecords && liveCount < kNameIndexSize) {
          record.bytes.assign(bytes, at, kRecordLength);
          // The record's slot once the file is compacted: its place among the live ones.
          nameIndex[liveCount] = MakeIndexKey(liveCount, record);
          liveKeys.push_back(KeyOf(record));
        }
      }
      // The count as it stands when the terminal is brought up to date.
      PrintAt(11, countCol, FormatCount(liveCount));
      platform::Screen().FlushSoon();
      if (bytes.size() < static_cast<size_t>(kRecordLength) * kScanChunkRecords) break;
    }
  }
  file.Close();
  if (liveCount > maxRecords || liveCount >= kNameIndexSize) {
    // Refused before any file is touched: the user keeps zeb.dat and zeb.bak as they were.
    for (auto& entry : nameIndex) entry.clear();
    dataFileEmpty = true;
    throw Failure{Failure::kOwnReport, 0,
                  std::string(kDataFileName) + " holds " + std::to_string(liveCount) +
                      " contacts; TELLARA keeps at most " + std::to_string(maxRecords)};
  }
  // Marked slots are squeezed out, so that the live records are slots 1 to
  // recordCount and a new record always goes to the free slot recordCount + 1.
  // The backup is then a copy of the compacted file, which undo restores
  // slot for slot. Both are written beside the old file and renamed over it;
  // a backup that is a copy already is left as it is.
  if (markedSlots > 0) ReplaceDataFile(LiveRecordsOfDataFile());
  const std::uint64_t recordBytes = static_cast<std::uint64_t>(liveCount) * kRecordLength;
  if (!BackupHoldsDataFile(recordBytes)) WriteBackupOfDataFile();
  // The UIDs follow the data file: written after it, so that a stop between
  // the two is mended by the next start's matching.
  StartContactUids(std::move(liveKeys));
  recordCount = liveCount;
  // A file of marked slots only is empty once compacted, as after deleting
  // every record.
  if (recordCount == 0) dataFileEmpty = true;
  PlayDoneSound();
  recordCountAtStart = recordCount;
  SortNameIndex();
}

void ResetDataFileState() {
  dataFile.Close();
  // Every file the program makes takes the data file's permissions.
  platform::permissionsModel = kDataFileName;
  dataFileEmpty = true;
  recordCount = recordCountAtStart = 0;
  maxRecords = 1000;
}

}  // namespace tellara
