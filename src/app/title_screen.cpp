// The title screen shown at every normal start: the product name in large
// letters, the version, and a key wait of at most ten seconds.
#include "app/title_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// TELLARA in double-line strokes (code page 437: 201 top left, 205
// horizontal, 187 top right, 186 vertical, 200 bottom left, 188 bottom
// right, 203 down tee, 204 left tee, 185 right tee).
const std::array<std::string, 5> kBigName = {
    "\xCD\xCD\xCD\xCB\xCD\xCD\xCD  \xC9\xCD\xCD\xCD\xCD\xCD  \xBA       \xBA       "
    "\xC9\xCD\xCD\xCD\xCD\xBB  \xC9\xCD\xCD\xCD\xCD\xBB  \xC9\xCD\xCD\xCD\xCD\xBB",
    "   \xBA     \xBA       \xBA       \xBA       \xBA    \xBA  \xBA    \xBA  \xBA    \xBA",
    "   \xBA     \xCC\xCD\xCD\xCD\xCD   \xBA       \xBA       "
    "\xCC\xCD\xCD\xCD\xCD\xB9  \xCC\xCD\xCD\xCD\xCB\xBC  \xCC\xCD\xCD\xCD\xCD\xB9",
    "   \xBA     \xBA       \xBA       \xBA       \xBA    \xBA  \xBA   \xC8\xBB  \xBA    \xBA",
    "   \xBA     \xC8\xCD\xCD\xCD\xCD\xCD  \xC8\xCD\xCD\xCD\xCD\xCD  "
    "\xC8\xCD\xCD\xCD\xCD\xCD  \xBA    \xBA  \xBA    \xBA  \xBA    \xBA",
};
constexpr const char* kVersionLine = "Version 1.0";
constexpr const char* kKeyHint = " Strike any key to continue . . . ";

constexpr int kWaitSeconds = 10;
// How long each look at the keyboard waits while the title is shown.
constexpr int kPollMs = 200;

constexpr int kFrameFg = 11, kFrameBg = 3;    // light cyan on cyan
constexpr int kInsideFg = 14, kInsideBg = 0;  // yellow on black

// Draws a box at `top` around `lines` (each centred), frame and inside in
// the title screen's fixed colours.
void DrawTitleBox(int top, int innerWidth, const std::vector<std::string>& lines) {
  SetColor(kFrameFg, kFrameBg);
  DrawBox({.top = top, .innerWidth = innerWidth, .innerHeight = static_cast<int>(lines.size())});
  SetColor(kInsideFg, kInsideBg);
  const int inside = (80 - innerWidth) / 2 + 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int row = top + 1 + static_cast<int>(i);
    PrintAt(row, inside, std::string(static_cast<size_t>(innerWidth), ' '));
    if (!lines[i].empty()) PrintCentred(row, lines[i]);
  }
}

// True once ten seconds have passed since `startOfDay` (seconds since
// midnight) with the second `s0` of the minute. The normal rule looks at the
// seconds of the minute only: the wait ends when they differ from s0 by 10,
// or by 50 when the ten seconds run over into the next minute. Should the
// program miss that exact second (a slow or suspended terminal), the elapsed
// time of day ends the wait as well.
bool TenSecondsPassed(int startOfDay, int s0) {
  const int now = platform::current.clock->SecondsOfDay();
  const int s = now % 60;
  const int d = s0 + kWaitSeconds >= 60 ? 60 - kWaitSeconds : kWaitSeconds;
  if (s - s0 == d || s0 - s == d) return true;
  const int elapsed = ((now - startOfDay) % 86400 + 86400) % 86400;
  return elapsed >= kWaitSeconds;
}

}  // namespace

void ShowTitleScreen() {
  menuTop = 2;
  SetColor(0, 1);
  ClearScreen();

  std::vector<std::string> lines = {""};
  size_t widest = 0;
  for (const auto& line : kBigName) {
    lines.push_back(line);
    widest = std::max(widest, line.size());
  }
  lines.push_back("");
  lines.push_back(kVersionLine);
  lines.push_back("");
  // One blank inside the frame on each side of the widest line.
  DrawTitleBox(menuTop, static_cast<int>(widest) + 2, lines);
  DrawTitleBox(22, static_cast<int>(std::string(kKeyHint).size()) + 2, {kKeyHint});
  platform::Screen().ShowCursor(false);

  const int startOfDay = platform::current.clock->SecondsOfDay();
  const int s0 = startOfDay % 60;
  while (!TenSecondsPassed(startOfDay, s0)) {
    if (platform::ReadKeyWithin(kPollMs)) break;  // the key is consumed here
  }

  SetColor(15, 0);
  ClearScreen();
}

}  // namespace tellara
