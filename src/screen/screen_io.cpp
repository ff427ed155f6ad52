/*
 * Writes text in one shared current colour: SetColor or UseRole chooses it, and later writes and
 * clears use it until the next change, so the colour has to be set before printing.
 */
#include "screen/screen_io.h"

#include "core/settings.h"
#include "platform/platform.h"

namespace tellara {

void SetColor(int fg, int bg) {
  currentFg = fg;
  currentBg = bg;
}

void UseRole(Role role, bool blink) {
  const ColourRole& r = kColourRoles[static_cast<int>(role)];
  // Colour 14 blinking becomes 14 + 16 = 30; the masks keep the text colour to 0-15 and the
  // background to 0-7.
  SetColor((*r.fg & 15) + (blink ? 16 : 0), *r.bg & 7);
}

void PrintAt(int row, int col, const std::string& text) {
  platform::Screen().Write(row, col, text, currentFg, currentBg);
}

void Print(const std::string& text) {
  auto& screen = platform::Screen();
  screen.Write(screen.CursorRow(), screen.CursorCol(), text, currentFg, currentBg);
}

void ClearScreen() {
  platform::Screen().Clear(currentFg, currentBg);
  platform::Screen().SetCursor(1, 1);
}

void PrintCentred(int row, const std::string& text) {
  PrintAt(row, CentreColumn(static_cast<int>(text.size())), text);
}

std::string ScreenNumber(long n) {
  return (n < 0 ? "" : " ") + std::to_string(n) + " ";
}

void ResetScreenIoState() {
  currentFg = 7;
  currentBg = 0;
}

}  // namespace tellara
