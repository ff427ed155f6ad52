// Writing on the screen in the current colour, the way every screen does it:
// set a colour (usually a colour role), then print at a row and column.
#pragma once

#include <string>

#include "core/settings.h"

namespace tellara {

inline int currentFg;  // colour of the next text written; 16 or more blinks
inline int currentBg;  // background of the next text written

// The twenty colour roles, in the order of kColourRoles (core/settings.h).
enum class Role {
  Border,
  BorderText,
  BorderTitle,
  Help,
  WorkSpace,
  Text,
  Other,
  TextHighlight,
  TitlePrompt,
  DataField,
  InputField,
  MsgBox,
  MsgBoxText,
  MsgBoxHigh,
  ErrBox,
  ErrBoxText,
  ErrBoxHigh,
  PromptBox,
  PromptBoxText,
  PromptBoxHigh,
};

void SetColor(int fg, int bg);
// Sets the colours of `role`; `blink` adds the blinking attribute.
void UseRole(Role role, bool blink = false);
// Writes `text` at (row, col) in the current colour; the cursor ends after it.
void PrintAt(int row, int col, const std::string& text);
// Writes `text` at the cursor.
void Print(const std::string& text);
// Clears the whole screen in the current colour.
void ClearScreen();
// The column where a text of `length` starts when centred: INT(40 - L/2) + 1.
inline int CentreColumn(int length) {
  return (80 - length) / 2 + 1;
}
// Writes `text` centred on `row` in the current colour.
void PrintCentred(int row, const std::string& text);
// A number as the screen writes it: a blank before a positive number (or a
// minus sign before a negative one) and a blank after.
std::string ScreenNumber(long n);

void ResetScreenIoState();

}  // namespace tellara
