#include "data/delete_records.h"

#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/sounds.h"
#include "data/contact_uids.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "data/name_index.h"
#include "data/record.h"
#include "data/record_picker.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr const char* kDeletePrompt =
    "Type LETTER of Record to Delete (* = ALL) or Select with Arrow and Press ENTER";
constexpr const char* kDeletedCountText = "       record(s) have been deleted ";

void ClearWorkSpace() {
  UseRole(Role::WorkSpace);
  ClearScreen();
}

// The message saying what is about to go, then the question; true for yes.
bool ConfirmDeletion(const char* message, const char* question) {
  menuKind = MenuKind::Action;
  DrawStatusLine();
  ShowMessage(message, 10);
  return Confirm(question, 18);
}

// Writes zeb.dat anew from `records` (its slots 1 to recordCount) without
// the slots set in `dropped`, then brings the name index and the counters in
// step: the entries of the dropped records go, the others keep their order
// and take their records' new slot numbers. Nothing in memory changes before
// the new file has replaced the old one. Returns the number deleted.
int RemoveRecords(const std::string& records, const std::vector<bool>& dropped) {
  std::vector<int> newSlot(static_cast<size_t>(recordCount) + 1, 0);
  std::string kept;
  int keptCount = 0;
  for (int n = 1; n <= recordCount; ++n) {
    if (dropped[static_cast<size_t>(n)]) continue;
    newSlot[static_cast<size_t>(n)] = ++keptCount;
    kept.append(records, static_cast<size_t>(n - 1) * kRecordLength, kRecordLength);
  }
  ReplaceDataFile(kept);

  int to = 0;
  for (int p = 1; p <= recordCount; ++p) {
    const int slot = newSlot[static_cast<size_t>(IndexRecordNumber(nameIndex[p]))];
    if (slot != 0) nameIndex[++to] = RenumberIndexEntry(nameIndex[p], slot);
  }
  for (int p = to + 1; p <= recordCount; ++p) nameIndex[p].clear();
  const int deleted = recordCount - keptCount;
  recordCount = keptCount;
  if (recordCount == 0) dataFileEmpty = true;
  NoteRecordsRemoved(dropped);
  return deleted;
}

// "*" with filters on: the records that match them, found in file order
// with the progress box, then removed together.
int DeleteMatchingRecords() {
  ShowProgressBox(" Deleting Records . . . ");
  const int total = recordCount;
  DrawProgress(0, total, 38, 15);
  const std::string records = ReadRecords(kDataFileName, total);
  std::vector<bool> dropped(static_cast<size_t>(total) + 1, false);
  ContactRecord record;
  for (int n = 1; n <= total; ++n) {
    record.bytes.assign(records, static_cast<size_t>(n - 1) * kRecordLength, kRecordLength);
    if (!RecordMatchesFilters(record)) continue;
    dropped[static_cast<size_t>(n)] = true;
    DrawProgress(n, total, 38, 15);
  }
  return RemoveRecords(records, dropped);
}

// Record n, chosen on the list as entry p of the name index.
int DeleteOneRecord(int n, int p) {
  if (p != recordCount) {
    // Not the alphabetically last: the entries after it move up.
    ClearWorkSpace();
    ShowMessage(" Deleting Record Number " + std::to_string(n) + " ", 10);
    platform::Screen().Flush();
  }
  std::vector<bool> dropped(static_cast<size_t>(recordCount) + 1, false);
  dropped[static_cast<size_t>(n)] = true;
  return RemoveRecords(ReadRecords(kDataFileName, recordCount), dropped);
}

void ShowDeletionFinished(int deleted) {
  ClearWorkSpace();
  if (recordCount == 0) {
    ShowMessage(" ***  All Records Have Been Deleted - File Is Empty  *** ", 10);
  } else {
    const std::string text = kDeletedCountText;
    ShowMessage(text, 10);
    UseRole(Role::MsgBoxHigh);
    // Over the text's leading blanks, just before "record(s)".
    PrintAt(11, CentreColumn(static_cast<int>(text.size())) + 1, FormatCount(deleted));
  }
  WaitForAnyKey(18);
  PlayDoneSound();
}

}  // namespace

void DeleteRecords() {
  if (dataFileEmpty) {
    ShowEmptyFileMessage("DELETE");
    return;
  }
  const PickResult pick = ChooseRecord(kDeletePrompt, "DELETING RECORDS", true);
  if (pick.outcome == Pick::Left) return;
  ClearWorkSpace();
  int deleted = 0;
  if (pick.outcome == Pick::All && !FiltersActive()) {
    if (!ConfirmDeletion(" All Records in ZEB Data File Will Be Deleted ",
                         "Continue and Delete All Records in File")) {
      return;
    }
    // Nothing is kept, so no record needs reading.
    deleted = RemoveRecords("", std::vector<bool>(static_cast<size_t>(recordCount) + 1, true));
  } else if (pick.outcome == Pick::All) {
    if (!ConfirmDeletion(" All Records Matching the Indicated Filters will Be Deleted ",
                         "Continue with Group Deletion")) {
      return;
    }
    deleted = DeleteMatchingRecords();
  } else {
    deleted = DeleteOneRecord(pick.record, pick.entry);
  }
  ShowDeletionFinished(deleted);
}

}  // namespace tellara
