#include "data/undo.h"

#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/sounds.h"
#include "data/contact_uids.h"
#include "data/data_file.h"
#include "data/name_index.h"
#include "data/record.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

void ClearWorkSpace() {
  UseRole(Role::WorkSpace);
  ClearScreen();
}

void DrawUndoWarning() {
  DrawBox({.top = 6, .innerWidth = 41, .innerHeight = 6, .frame = Role::MsgBox});
  UseRole(Role::MsgBoxText);
  const char* const lines[] = {
      "                                       ", "                                       ",
      "  If you proceed with this operation,  ", "   all the work you have done during   ",
      " this session will be UNDONE and lost, ", " - including any data that was added.  ",
  };
  int row = 7;
  for (const char* line : lines) PrintCentred(row++, line);
  UseRole(Role::MsgBoxHigh, true);
  PrintCentred(7, " * * *  W A R N I N G  * * * ");
}

// The name-index entries of the backup's records, with the progress box
// counting down from 100 % as they are taken.
std::vector<std::string> IndexEntriesOf(const std::string& backup, int count) {
  ClearWorkSpace();
  ShowProgressBox(" Reversing Changes to ZEB Data File . . . ");
  std::vector<std::string> entries;
  entries.reserve(static_cast<size_t>(count));
  ContactRecord record;
  for (int i = 1; i <= count; ++i) {
    record.bytes.assign(backup, static_cast<size_t>(i - 1) * kRecordLength, kRecordLength);
    entries.push_back(MakeIndexKey(i, record));
    DrawProgress(count - i, count, 38, 15);
  }
  return entries;
}

}  // namespace

void UndoChanges() {
  warningTone = true;
  ClearWorkSpace();
  DrawUndoWarning();
  if (!Confirm("Proceed with UNDO", 18)) return;

  const int count = recordCountAtStart;
  // A run that started without records undoes to an empty file, whatever an
  // old zeb.bak holds; otherwise the backup must hold the records first.
  const std::string backup = count > 0 ? ReadRecords(kBackupFileName, count) : "";
  const std::vector<std::string> entries =
      count > 0 ? IndexEntriesOf(backup, count) : std::vector<std::string>{};
  ReplaceDataFile(backup);

  // The file is back: the counters and the index follow it.
  const int oldCount = recordCount;
  recordCount = count;
  dataFileEmpty = count == 0;
  for (int p = 1; p <= count; ++p) nameIndex[p] = entries[static_cast<size_t>(p - 1)];
  for (int p = count + 1; p <= oldCount; ++p) nameIndex[p].clear();
  if (count > 0) SortNameIndex();
  NoteRecordsRestored(backup, count);

  PlayUndoneSound();
  ClearWorkSpace();
  ShowMessage(" Changes Successfully Undone ", 10);
  WaitForAnyKey(18);
}

}  // namespace tellara
