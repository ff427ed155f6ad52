#include "data/data_file.h"

#include <cstdio>

#include "data/name_index.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// The scan reads the file this many records at a time.
constexpr int kScanChunkRecords = 64;

ContactRecord ReadSlot(const platform::RecordFile& file, int n) {
  ContactRecord record;
  record.bytes = file.Read(n);
  if (static_cast<int>(record.bytes.size()) != kRecordLength) {
    throw Failure{62, 0,
                  std::string(kDataFileName) + ": record " + std::to_string(n) +
                      " lies past the end of the file"};
  }
  return record;
}

}  // namespace

DataFileOpen::DataFileOpen() {
  if (dataFile.IsOpen()) return;
  dataFile.Open(kDataFileName, kRecordLength, true);
  opened_ = true;
}

DataFileOpen::~DataFileOpen() {
  if (opened_) dataFile.Close();
}

ContactRecord ReadRecord(int n) {
  DataFileOpen open;
  return ReadSlot(dataFile, n);
}

void WriteRecord(int n, const ContactRecord& record) {
  DataFileOpen open;
  dataFile.Write(n, record.bytes);
}

void MarkRecordDeleted(int n, ContactRecord& record) {
  record.Set(Field::lastName, std::string(1, deletedMark));
  WriteRecord(n, record);
}

void ClearDataFile() {
  dataFile.Close();
  platform::ReplaceFile(kDataFileName, "");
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
  if (!platform::FileExists(kDataFileName)) {
    platform::RecordFile created;
    created.Open(kDataFileName, kRecordLength, true);
    created.Close();
  } else {
    // The live records, in file order: the compacted data file and the backup.
    std::string live;
    int liveCount = 0;
    int markedSlots = 0;
    if (platform::FileLength(kDataFileName) > 0) {
      dataFileEmpty = false;
      textLines[0] = " Scanning ZEB Data File . . .       ";
      boxTop = 10;
      ShowMessage();
      const int countCol = static_cast<int>(textLines[0].size()) / 2 + 40 - 5;
      platform::Screen().Flush();

      platform::RecordFile file;
      file.Open(kDataFileName, kRecordLength * kScanChunkRecords, false);
      for (long chunk = 1;; ++chunk) {
        const std::string bytes = file.Read(chunk);
        const size_t slots = bytes.size() / kRecordLength;  // a trailing fragment is no record
        for (size_t s = 0; s < slots; ++s) {
          ContactRecord record;
          record.bytes = bytes.substr(s * kRecordLength, kRecordLength);
          if (record.IsDeleted()) {
            ++markedSlots;
            continue;
          }
          ++liveCount;
          live += record.bytes;
          // Each record's slot after compaction is its place among the live ones.
          if (liveCount <= maxRecords) nameIndex[liveCount] = MakeIndexKey(liveCount, record);
          PrintAt(11, countCol, FormatCount(liveCount));
        }
        platform::Screen().Flush();
        if (bytes.size() < static_cast<size_t>(kRecordLength) * kScanChunkRecords) break;
      }
      file.Close();
    }
    if (liveCount > maxRecords) {
      for (int p = 1; p <= maxRecords; ++p) nameIndex[p].clear();
      dataFileEmpty = true;
      throw Failure{0, 0,
                    std::string(kDataFileName) + " holds " + std::to_string(liveCount) +
                        " contacts; TELLARA keeps at most " + std::to_string(maxRecords)};
    }
    // Deleted slots are squeezed out, so that the live records are slots 1
    // to recordCount; the backup is then a copy of the compacted file.
    if (markedSlots > 0) platform::ReplaceFile(kDataFileName, live);
    platform::ReplaceFile(kBackupFileName, live);
    recordCount = liveCount;
    if (recordCount == 0) dataFileEmpty = true;
    PlayDoneSound();
  }
  recordCountAtStart = recordCount;
  SortNameIndex();
}

void ResetDataFileState() {
  dataFile.Close();
  dataFileEmpty = true;
  recordCount = recordCountAtStart = 0;
  maxRecords = 1000;
}

}  // namespace tellara
