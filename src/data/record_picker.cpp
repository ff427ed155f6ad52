/*
 * Lists the name index in pages of 20 lettered lines and turns the user's key into a record
 * number. ChooseRecord sets the prompt, help topic and delete mode, runs PickRecord, and reads the
 * outcome from shared state: formAbandoned, keyPressed, lastKeyCode and deleteMode. While listing,
 * PickRecord numbers the entries in nameIndexAux; PickedRecordNumber then searches those numbers
 * for the chosen page and line, so it has to run before another listing changes them.
 */
#include "data/record_picker.h"

#include "core/settings.h"
#include "core/sounds.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "data/name_index.h"
#include "data/record.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr int kLinesPerPage = 20;
constexpr int kFirstListRow = 3;

void DrawPickerScreen() {
  UseRole(Role::WorkSpace);
  ClearScreen();
  UseRole(Role::TitlePrompt);
  PrintAt(1, 1, " Record                     Name                                 Who");
  PrintCentred(23, textLines[1]);
  PrintCentred(24, "Press SPACEBAR for Next Screen");
  UseRole(Role::Other);
  PrintAt(2, 2, std::string(78, cp::kHorizontal));

  menuRowStep = 1;
  menuTop = kFirstListRow;
  menuBottom = kFirstListRow + kLinesPerPage - 1;
  menuCol1 = menuCol2 = 7;
  pointerMark = "\xCD\xCD\x10";
  pointerGap = 2;
  menuPointer = 1;
  pointerRow = kFirstListRow;
  // Column 7 - 3 - 2 = 2: the three-character mark fills columns 2 to 4, and two blank columns
  // separate it from the letter.
  pointerCol = menuCol1 - 3 - pointerGap;
  DrawPointer();

  menuKind = MenuKind::Action;
  DrawStatusLine();
}

void ShowPickerLine(const ContactRecord& record) {
  const int row = pickerLine + 2;
  UseRole(Role::TextHighlight);
  PrintAt(row, 7, std::string(1, static_cast<char>(64 + pickerLine)));
  UseRole(Role::Text);
  PrintAt(row, 13, record.Get(Field::lastName) + ", " + record.Get(Field::firstMiddle));
  PrintAt(row, 55, record.Get(Field::who));
}

// A new page starts with the pointer on its first line, so that it never
// stands beside a line the page does not have.
void StartNextPage() {
  UseRole(Role::WorkSpace);
  for (int row = kFirstListRow; row < kFirstListRow + kLinesPerPage; ++row) {
    PrintAt(row, 7, std::string(73, ' '));
  }
  // The old pointer is wiped before pointerRow changes, or its mark would stay on the screen.
  PrintAt(pointerRow, pointerCol, std::string(pointerMark.size(), ' '));
  pointerRow = kFirstListRow;
  menuPointer = 1;
  DrawPointer();
  pickerLine = 0;
}

// Reads keys on a page until one ends the page; `atEnd` tells whether the
// list has no more entries.
void PickerKey(bool atEnd) {
  for (;;) {
    ReadKey();
    if (keyPressed == keys::Ordinary(keys::kEnter)) {
      keyPressed = std::string(1, static_cast<char>(64 + menuPointer));
    }
    if (keyPressed.size() == 1) {
      const int code = static_cast<unsigned char>(keyPressed[0]);
      // Only letters of lines on the page count: with 5 lines, A to E.
      if (code >= 'A' && code < 'A' + pickerLine) {
        pickedLine = code - 64;
        return;
      }
      if (code >= 'a' && code < 'a' + pickerLine) {
        pickedLine = code - 96;
        return;
      }
      if (code == '*') {
        if (deleteMode == DeleteMode::Off) {
          PlayBeep();
          continue;
        }
        deleteMode = DeleteMode::All;
        return;
      }
      if (code == keys::kEsc) {
        formAbandoned = true;
        return;
      }
      if (code == ' ') {
        // At the end of the list the page stays as it is, and ChooseRecord takes the space as
        // leaving.
        if (!atEnd) ++pickerPage;
        return;
      }
    }
    // A short page ends the pointer's range at its last line: 5 lines give row 7.
    menuBottom = kFirstListRow + pickerLine - 1;
    HandleMenuKey();
    if (lastKeyCode == keys::kF1) return;
  }
}

void EndOfList() {
  UseRole(Role::TitlePrompt);
  PrintCentred(24, "\x11 \x11 \x11   E N D   O F   L I S T   \x10 \x10 \x10");
  // The page is tested too, because a later page can be empty when the filters pass over all
  // remaining entries.
  if (pickerPage == 1 && pickerLine == 0) {
    UseRole(Role::WorkSpace);
    PrintAt(kFirstListRow, 1, std::string(4, ' '));
    PrintAt(23, 1, std::string(80, ' '));
    PrintAt(24, 1, std::string(80, ' '));
    formAbandoned = true;
    ShowNoMatchMessage(" No Records Match the Selected Filters ");
    return;
  }
  PlayPromptTone();
  PickerKey(true);
}

}  // namespace

void PickRecord() {
  formAbandoned = false;
  // Clears an F1 left from the previous round, which would otherwise be taken for a new request
  // for help.
  lastKeyCode = 0;
  DrawPickerScreen();
  pickerPage = 1;
  pickerLine = 0;
  DataFileOpen open;
  for (int p = 1; p <= recordCount; ++p) {
    const int n = IndexRecordNumber(nameIndex[p]);
    if (FiltersActive() && !recordPassesFilters(n)) {
      nameIndexAux[p] = 0;
      continue;
    }
    recordBuffer = ReadRecord(n);
    ++pickerLine;
    nameIndexAux[p] = (pickerPage - 1) * kLinesPerPage + pickerLine;
    ShowPickerLine(recordBuffer);
    if (pickerLine == kLinesPerPage) {
      // A full page that ends with the last entry goes to EndOfList instead of offering another
      // page.
      if (p == recordCount) break;
      PickerKey(false);
      // After a space PickerKey has already advanced pickerPage, so only the screen and line count
      // need resetting. Other keys that end the page leave their result to ChooseRecord.
      if (lastKeyCode == keys::kF1 || keyPressed != " ") return;
      StartNextPage();
    }
  }
  EndOfList();
}

int PickedRecordNumber(int* entry) {
  const int wanted = (pickerPage - 1) * kLinesPerPage + pickedLine;
  // Entries beyond the last page shown may hold numbers from an earlier listing. The first match
  // is still the right one, since the entries up to it were renumbered this time.
  for (int p = 1; p <= recordCount; ++p) {
    if (nameIndexAux[p] == wanted) {
      if (entry != nullptr) *entry = p;
      return IndexRecordNumber(nameIndex[p]);
    }
  }
  return 0;
}

PickResult ChooseRecord(std::string_view prompt, std::string_view topic, bool allowAll) {
  // Off at every way out, a failure's too: only the delete list lets "*" through.
  struct DeleteModeOff {
    ~DeleteModeOff() { deleteMode = DeleteMode::Off; }
  } off;
  for (;;) {
    helpTopic = topic;
    textLines[1] = prompt;
    deleteMode = allowAll ? DeleteMode::Deleting : DeleteMode::Off;
    PickRecord();
    if (formAbandoned || keyPressed == " ") break;
    if (lastKeyCode == keys::kF1) continue;  // help was shown: the list again
    if (deleteMode == DeleteMode::All) return {Pick::All};
    PickResult chosen{Pick::Chosen};
    chosen.record = PickedRecordNumber(&chosen.entry);
    if (chosen.record != 0) return chosen;
    break;
  }
  // Pick::Left already reports the exit, so the flag is cleared and does not reach the caller as
  // an abandoned form.
  formAbandoned = false;
  return {Pick::Left};
}

void ShowEmptyFileMessage(const std::string& word) {
  PlayNothingSound();
  UseRole(Role::WorkSpace);
  ClearScreen();
  DrawBox({.top = 8, .innerWidth = 31, .innerHeight = 4, .frame = Role::MsgBox});
  UseRole(Role::MsgBoxText);
  PrintCentred(10, std::string(31, ' '));
  const std::string line11 = " You must ADD records before ";
  const std::string line12 = " you can " + word + ". ";
  PrintCentred(11, line11);
  PrintCentred(12, line12);
  UseRole(Role::MsgBoxHigh);
  PrintCentred(9, "   ***  FILE IS EMPTY  ***   ");
  PrintAt(11, 36, "ADD");
  // Overprints the word in the highlight colour; the 9 is the length of " you can " before it.
  PrintAt(12, CentreColumn(static_cast<int>(line12.size())) + 9, word);
  WaitForAnyKey(18);
}

void ResetRecordPickerState() {
  formAbandoned = false;
  pickerPage = 1;
  pickerLine = 0;
  pickedLine = 0;
  deleteMode = DeleteMode::Off;
}

}  // namespace tellara
