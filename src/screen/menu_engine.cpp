/*
 * Runs one menu at a time from shared values. ShowMenu fills them from a table and draws it;
 * ChooseMenuEntry then reads keys until one picks an entry, handing the others to HandleMenuKey
 * for pointer moves and help. The pointer is kept both as an entry number and as a screen
 * position, and the two must move together.
 */
#include "screen/menu_engine.h"

#include "core/sounds.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/help_viewer.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {

// The program-wide values screen/menu_engine.h declares.
std::string pointerMark;
std::string helpTopic;
std::string keyPressed;

namespace {

int RowCount() {
  return (menuBottom - menuTop) / menuRowStep + 1;
}
bool TwoColumns() {
  return menuCol2 != menuCol1;
}

void ErasePointer() {
  UseRole(Role::WorkSpace);
  PrintAt(pointerRow, pointerCol, std::string(pointerMark.size(), ' '));
}

// The 5 is the three-character mark plus the pointerGap of 2 that DrawMenu sets, so they change
// together. Columns at 10 and 45 give 5 and 40; a one-column menu gives the same place again.
int OtherColumn() {
  return pointerCol < menuCol1 ? menuCol2 - 5 : menuCol1 - 5;
}

}  // namespace

int MenuEntryCount() {
  return TwoColumns() ? 2 * RowCount() : RowCount();
}

void DrawPointer() {
  UseRole(Role::Other, true);
  PrintAt(pointerRow, pointerCol, pointerMark);
}

void DrawMenu() {
  DrawScreenFrame();
  DrawBox({.top = menuTop - 5,
           .innerWidth = static_cast<int>(textLines[0].size()) + 2,
           .frame = Role::PromptBox});
  UseRole(Role::PromptBoxHigh);
  PrintCentred(boxTop + 1, textLines[0]);
  // The title has to be printed before this, because ShowMenuPrompt overwrites textLines[0].
  ShowMenuPrompt();
  DrawStatusLine();

  pointerMark = "\xCD\xCD\x10";
  menuPointer = 1;
  pointerGap = 2;
  pointerRow = menuTop;
  pointerCol = menuCol1 - 3 - pointerGap;
  DrawPointer();

  const int rows = RowCount();
  for (int r = menuTop; r <= menuBottom; r += menuRowStep) {
    const int k = (r - menuTop) / menuRowStep + 1;
    UseRole(Role::TextHighlight);
    // Numbers are in textLines 1 to 10 and names ten places on, first column before second. With
    // five rows, the second row takes 2 and 7, with names 12 and 17.
    PrintAt(r, menuCol1, textLines[k]);
    if (TwoColumns()) PrintAt(r, menuCol2, textLines[k + rows]);
    UseRole(Role::Text);
    PrintAt(r, menuCol1 + 4, textLines[k + 10]);
    if (TwoColumns()) PrintAt(r, menuCol2 + 4, textLines[k + rows + 10]);
  }
}

void ShowMenuPrompt() {
  textLines[0] = " Enter Letter or Number of Selection ";
  DrawBox({.top = menuBottom + 3, .innerWidth = 39, .innerHeight = 2, .frame = Role::PromptBox});
  UseRole(Role::PromptBoxText);
  PrintCentred(boxTop + 1, textLines[0]);
  textLines[0] = " or Position Pointer and Press ENTER ";
  PrintCentred(boxTop + 2, textLines[0]);
  const int len = static_cast<int>(textLines[0].size());
  UseRole(Role::PromptBoxHigh);
  // The 37-character line starts at column 22, so its ENTER begins at 21 + 37 - 5 = 53.
  PrintAt(boxTop + 2, (80 - len) / 2 + len - 5, "ENTER");
}

void ReadKey() {
  platform::Screen().ShowCursor(false);
  for (;;) {
    keyPressed.clear();
    auto key = platform::ReadKeyWithin(-1);
    if (!key || key->empty()) continue;
    // HandleMenuKey stores characters and scan codes alike in lastKeyCode, and 59 is both a
    // semicolon and the PC scan code of F1, so ChooseMenuEntry would take a semicolon for a help
    // request.
    if (*key == ";") {
      PlayBeep();
      continue;
    }
    keyPressed = *key;
    return;
  }
}

void HandleMenuKey() {
  lastKeyCode = keyPressed.empty() ? 0 : static_cast<unsigned char>(keyPressed[0]);
  if (lastKeyCode != 0 || keyPressed.size() < 2) {
    PlayBeep();
    return;
  }
  lastKeyCode = static_cast<unsigned char>(keyPressed[1]);
  switch (lastKeyCode) {
    case keys::kLeft:
    case keys::kRight:
      MovePointerAcross();
      break;
    case keys::kUp:
      MovePointerUp();
      break;
    case keys::kDown:
      MovePointerDown();
      break;
    case keys::kF1:
      ShowHelp();
      break;
    default:
      PlayBeep();
  }
}

// Numbering runs down the columns: with two columns of five rows, down from 5 leads to 6 and from
// 10 to 1. The test for equality needs menuBottom to lie a whole number of steps below menuTop.
void MovePointerDown() {
  ErasePointer();
  if (pointerRow == menuBottom) {
    pointerCol = OtherColumn();
    pointerRow = menuTop;
  } else {
    pointerRow += menuRowStep;
  }
  DrawPointer();
  menuPointer = menuPointer == MenuEntryCount() ? 1 : menuPointer + 1;
}

void MovePointerUp() {
  ErasePointer();
  if (pointerRow == menuTop) {
    pointerCol = OtherColumn();
    pointerRow = menuBottom;
  } else {
    pointerRow -= menuRowStep;
  }
  DrawPointer();
  menuPointer = menuPointer == 1 ? MenuEntryCount() : menuPointer - 1;
}

void MovePointerAcross() {
  ErasePointer();
  pointerCol = OtherColumn();
  DrawPointer();
  if (!TwoColumns()) return;
  const int rows = RowCount();
  menuPointer = menuPointer > rows ? menuPointer - rows : menuPointer + rows;
}

void ResetMenuEngineState() {
  menuKind = MenuKind::Action;
  menuTop = menuBottom = menuCol1 = menuCol2 = 0;
  menuRowStep = 2;
  menuPointer = 1;
  pointerRow = pointerCol = 0;
  pointerMark.clear();
  pointerGap = 2;
  helpTopic.clear();
  keyPressed.clear();
  lastKeyCode = 0;
}

}  // namespace tellara

namespace tellara {

void ShowMenu(const MenuTable& menu) {
  menuKind = menu.kind;
  menuRowStep = 2;
  menuTop = menu.top;
  menuBottom = menu.bottom;
  menuCol1 = menu.col1;
  menuCol2 = menu.col2;
  for (int i = 0; i <= 20; ++i) textLines[i].clear();
  textLines[0] = menu.title;
  for (size_t i = 0; i < menu.entries.size() && i < 10; ++i) {
    textLines[i + 1] = menu.entries[i].number;
    textLines[i + 11] = menu.entries[i].rest;
  }
  DrawMenu();
}

int ChooseMenuEntry(const MenuTable& menu) {
  ReadKey();
  for (;;) {
    for (size_t i = 0; i < menu.entries.size(); ++i) {
      const std::string& keys = menu.entries[i].keys;
      if (keyPressed.size() == 1 && keys.find(keyPressed[0]) != std::string::npos) {
        return static_cast<int>(i) + 1;
      }
    }
    if (keyPressed == keys::Ordinary(keys::kEnter)) {
      // Enter becomes the pointer's number and goes round again without a new key: on entry 3 it
      // turns into "3", which picks the entry whose keys hold a 3.
      keyPressed = std::to_string(menuPointer);
      continue;
    }
    helpTopic = menu.topic;
    HandleMenuKey();
    if (lastKeyCode == keys::kF1) return 0;
    ReadKey();
  }
}

bool ConfirmOnMenu(const std::string& question) {
  // The selection prompt fills four rows and the question box three, so without this the old
  // bottom edge would stay below the question.
  clearFromRow = menuBottom + 3;
  clearToRow = menuBottom + 6;
  ClearRows();
  if (Confirm(question, menuBottom + 3)) return true;
  ShowMenuPrompt();
  return false;
}

}  // namespace tellara
