#include <algorithm>
#include <chrono>

#include "platform/platform.h"

namespace tellara::platform {

namespace {
// How often a long pass that looks at the keyboard updates the terminal.
constexpr int kLookFlushMs = 10;
}  // namespace

void Console::Clear(int fg, int bg) {
  paper_ = bg & 7;
  for (auto& row : grid_) {
    for (auto& cell : row) {
      cell = Cell{' ', static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7),
                  fg >= 16};
    }
  }
}

void Console::Write(int row, int col, const std::string& text, int fg, int bg) {
  if (row < 1 || row > kRows) return;
  const bool blink = fg >= 16;
  int c = col;
  for (unsigned char ch : text) {
    if (c > kCols) break;
    if (c >= 1) {
      grid_[row - 1][c - 1] =
          Cell{ch, static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 7), blink};
    }
    ++c;
  }
  cursorRow_ = row;
  cursorCol_ = std::min(c, kCols);
}

std::string Console::RowText(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= kCols; ++c) out += static_cast<char>(At(row, c).ch);
  return out;
}

void Console::SetCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, kRows);
  cursorCol_ = std::clamp(col, 1, kCols);
}

std::optional<std::string> ReadKeyWithin(int timeoutMs) {
  // A wait for a key shows the screen as it is. A look at the keyboard
  // without waiting, as long passes make once per record, brings the
  // terminal up to date only every few milliseconds, not at every look.
  static std::chrono::steady_clock::time_point lastLookFlush;
  const auto now = std::chrono::steady_clock::now();
  if (timeoutMs != 0 || now - lastLookFlush >= std::chrono::milliseconds(kLookFlushMs)) {
    current.console->Flush();
    lastLookFlush = timeoutMs != 0 ? std::chrono::steady_clock::time_point{} : now;
  }
  return current.keyboard->Read(timeoutMs);
}

}  // namespace tellara::platform
