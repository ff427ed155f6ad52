/*
 * Shows boxed messages, prompts and progress. The forms without arguments work from shared values
 * such as textLines[0] and boxTop; the forms with arguments set those values and then call them.
 * Several operations overwrite textLines[0], so a text must be on the screen before the next box
 * is prepared. AskYesNo takes its question from yesNoPrompt and leaves the answer there.
 */
#include "screen/messages.h"

#include <cstdio>

#include "core/sounds.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara {

// The program-wide values screen/messages.h declares.
std::string yesNoPrompt;

namespace {

// Covers one line of text and the two frame rows around it, so boxTop must still be the row the
// box was drawn at.
void BlankOwnRows() {
  clearFromRow = boxTop;
  clearToRow = boxTop + 2;
  ClearRows();
}

}  // namespace

void ShowMessage() {
  DrawBox({.top = boxTop,
           .innerWidth = static_cast<int>(textLines[0].size()) + 2,
           .frame = Role::MsgBox});
  UseRole(Role::MsgBoxText);
  PrintCentred(boxTop + 1, textLines[0]);
}

std::string WaitForAnyKey() {
  textLines[0] = " Strike any key to continue . . . ";
  DrawBox({.top = boxTop, .innerWidth = 36, .frame = Role::PromptBox});
  UseRole(Role::PromptBoxText);
  PrintCentred(boxTop + 1, textLines[0]);
  platform::Screen().ShowCursor(false);
  std::optional<std::string> key;
  // A wait that ends without a key starts again, so key holds a value below. keyPressed is left as
  // it was.
  while (!(key = platform::ReadKeyWithin(-1))) {
  }
  BlankOwnRows();
  return *key;
}

void ShowAbortHint() {
  DrawBox({.top = boxTop, .innerWidth = 22, .frame = Role::PromptBox});
  UseRole(Role::PromptBoxText);
  PrintCentred(boxTop + 1, " Press ESC to Abort ");
  UseRole(Role::PromptBoxHigh);
  PrintAt(boxTop + 1, 38, "ESC");
}

void ShowProgressBox() {
  clearFromRow = 8;
  clearToRow = 16;
  ClearRows();
  DrawBox({.top = 8, .innerWidth = 56, .innerHeight = 6, .frame = Role::MsgBox});
  UseRole(Role::MsgBoxText);
  for (int row = 9; row <= 14; ++row) PrintAt(row, 14, std::string(54, ' '));
  PrintCentred(9, textLines[0]);
  PrintAt(13, 16, "\xC3" + std::string(48, '\xC4') + "\xB4");
  textLines[0] = "0" + std::string(47, ' ') + "100";
  PrintAt(14, 16, textLines[0]);
  // DrawProgress sets no colour of its own, so this one has to stay current while the bar is being
  // updated.
  UseRole(Role::MsgBoxHigh);
}

void DrawProgress(long done, long total, int percentCol, int barCol) {
  // done / total of `steps`, to the nearest whole step (a half rounds up).
  auto share = [done, total](long steps) {
    // Adding total before dividing by twice total rounds to the nearest step: 1 of 8 gives (200 +
    // 8) / 16 = 13 percent and (100 + 8) / 16 = 6 bar cells. A total of 0 counts as finished.
    return total > 0 ? static_cast<int>((2 * done * steps + total) / (2 * total))
                     : static_cast<int>(steps);
  };
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d %%", share(100));
  // done must lie between 0 and total, or one of the two lengths below turns negative before its
  // cast.
  const int full = share(50);
  const std::string bar = std::string(static_cast<size_t>(full), cp::kFullBlock) +
                          std::string(static_cast<size_t>(50 - full), cp::kMediumShade);
  platform::Console& screen = platform::Screen();
  // The terminal is brought up to date only when what the box shows changes,
  // not at every record of a pass.
  const bool changed = screen.RowText(boxTop + 3, percentCol, 5) != percent ||
                       screen.RowText(boxTop + 4, barCol, 50) != bar;
  // Written only after the comparison, which reads the old text back from the screen.
  PrintAt(boxTop + 3, percentCol, percent);
  PrintAt(boxTop + 4, barCol, bar);
  if (changed) screen.Flush();
}

void AskYesNo() {
  if (warningTone) {
    PlayWarningTone();
  } else {
    PlayPromptTone();
  }
  // One request for the warning tone serves one question.
  warningTone = false;
  yesNoPrompt = " " + yesNoPrompt + " ( es/ o)? ";
  const int len = static_cast<int>(yesNoPrompt.size());
  DrawBox({.top = boxTop, .innerWidth = len + 2, .frame = Role::PromptBox});
  UseRole(Role::PromptBoxText);
  PrintCentred(boxTop + 1, yesNoPrompt);
  UseRole(Role::PromptBoxHigh);
  // The last column of the prompt. "Quit" becomes 16 characters from column 33 to 48, which puts Y
  // at 40 and N at 44, in the blanks left before "es" and "o".
  const int right = static_cast<int>(40 + len / 2.0);
  PrintAt(boxTop + 1, right - 8, "Y");
  PrintAt(boxTop + 1, right - 4, "N");
  for (;;) {
    ReadKey();
    if (keyPressed == "Y" || keyPressed == "y" || keyPressed == keys::Ordinary(keys::kEnter)) {
      yesNoPrompt = "YES";
      break;
    }
    if (keyPressed == "N" || keyPressed == "n" || keyPressed == keys::Ordinary(keys::kEsc)) {
      yesNoPrompt = "NO";
      break;
    }
    PlayBeep();
  }
  BlankOwnRows();
}

namespace {

// The message of textLines on a cleared screen, then the "Strike any key" wait.
void ShowMessageOnClearScreen() {
  UseRole(Role::WorkSpace);
  ClearScreen();
  boxTop = 10;
  ShowMessage();
  // Replaces textLines[0] and moves boxTop, so the message has to be drawn first.
  WaitForAnyKey(18);
}

}  // namespace

void ShowFullScreenMessage() {
  PlayProblemSound();
  ShowMessageOnClearScreen();
}

void ShowNoMatchMessage() {
  PlayNothingSound();
  ShowMessageOnClearScreen();
}

void ShowMessage(std::string_view message, int top) {
  textLines[0] = message;
  boxTop = top;
  ShowMessage();
}

std::string WaitForAnyKey(int top) {
  boxTop = top;
  return WaitForAnyKey();
}

void ShowAbortHint(int top) {
  boxTop = top;
  ShowAbortHint();
}

void ShowProgressBox(std::string_view title) {
  textLines[0] = title;
  ShowProgressBox();
}

void ShowFullScreenMessage(std::string_view message) {
  textLines[0] = message;
  ShowFullScreenMessage();
}

void ShowNoMatchMessage(std::string_view message) {
  textLines[0] = message;
  ShowNoMatchMessage();
}

bool Confirm(std::string_view question, int row) {
  boxTop = row;
  yesNoPrompt = question;
  AskYesNo();
  return yesNoPrompt == "YES";
}

void ResetMessagesState() {
  yesNoPrompt.clear();
  warningTone = false;
}

}  // namespace tellara
