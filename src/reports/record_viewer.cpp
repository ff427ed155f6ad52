#include "reports/record_viewer.h"

#include <string>

#include "core/sounds.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "data/record_form.h"
#include "platform/keys.h"
#include "reports/complete_report.h"
#include "reports/report_run.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr int kTop = 2;  // the record form's frame, one row lower than on the form

void DrawViewer() {
  UseRole(Role::WorkSpace);
  ClearScreen();
  menuTop = kTop;
  PrintAt(2, 30, "VIEW COMPLETE RECORD");
  PrintAt(23, 24, " Press SPACEBAR for Next Record ");
  DrawRecordForm(kTop);
  menuKind = MenuKind::View;
  DrawStatusLine();
}

// "Record Number r of n" centred on row 3, the numbers highlighted, and the
// 47 fields at their places on the form.
void ShowRecord(int r, const ContactRecord& record) {
  const std::string number = std::to_string(r);
  const std::string count = std::to_string(recordCount);
  const std::string line = "Record Number " + number + " of " + count;
  const int length = static_cast<int>(line.size());
  const int col = static_cast<int>(40 - length / 2.0);
  UseRole(Role::Other);
  PrintAt(3, col, line);
  UseRole(Role::TextHighlight);
  PrintAt(3, col + 14, number);
  PrintAt(3, static_cast<int>(length / 2.0 + 40) - static_cast<int>(count.size()), count);
  for (int i = 1; i <= kFieldCount; ++i) {
    const FormPlace place = FieldPlace(i, kTop);
    PrintAt(place.row, place.col, record.Raw(FieldAt(i)));
  }
}

// The end of the list over the Space prompt: three left triangles, the
// words and three right triangles.
void ShowEndOfList(bool anyShown) {
  UseRole(Role::TitlePrompt);
  if (anyShown) PlayPromptTone();
  PrintAt(23, 21, "\x11 \x11 \x11   E N D   O F   L I S T   \x10 \x10 \x10");
}

// Waits on the record shown: Space goes on (true), Esc leaves (false), F9
// prints it, other keys beep. At the end of the list Space beeps too.
bool WaitOnRecord(const ContactRecord& record, bool spaceGoesOn) {
  for (;;) {
    ReadKey();
    if (keyPressed == keys::Ordinary(keys::kEsc)) return false;
    if (keyPressed == " " && spaceGoesOn) return true;
    if (keyPressed == keys::Extended(keys::kF9)) {
      QuickPrintRecord(record);
      continue;
    }
    PlayBeep();
  }
}

}  // namespace

void ViewCompleteRecords() {
  abortFlag = false;
  DrawViewer();
  int shown = 0;
  ContactRecord record;
  {
    DataFileOpen open;
    for (int r = 1; r <= recordCount; ++r) {
      const ContactRecord candidate = ReadRecord(r);
      if (!FiltersActive() || RecordMatchesFilters(candidate)) {
        record = candidate;
        ++shown;
        ShowRecord(r, record);
        if (!WaitOnRecord(record, true)) {
          abortFlag = true;
          return;
        }
      }
      if (r == recordCount) ShowEndOfList(shown > 0);
    }
  }
  if (shown == 0) {
    clearFromRow = 5;
    clearToRow = 22;
    ClearRows();
    ShowNoMatchMessage(" No Records Match the Selected Filters ");
    return;
  }
  WaitOnRecord(record, false);
}

}  // namespace tellara
