#define NCURSES_NOMACROS 1
#include "platform/key_decoder.h"

#include <curses.h>

#include "platform/cp437.h"

namespace tellara::platform {

namespace {

std::string Extended(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

struct CodeEntry {
  int code;
  int scan;
};

// Key codes of the terminal library with their scan codes. Enter and
// Backspace, which are ordinary keys on the PC, are handled apart.
const CodeEntry kCodes[] = {
    {KEY_UP, 72},
    {KEY_DOWN, 80},
    {KEY_LEFT, 75},
    {KEY_RIGHT, 77},
    {KEY_HOME, 71},
    {KEY_END, 79},
    {KEY_PPAGE, 73},
    {KEY_NPAGE, 81},
    {KEY_IC, 82},
    {KEY_DC, 83},
    {KEY_BTAB, 15},
    {KEY_F(1), 59},
    {KEY_F(2), 60},
    {KEY_F(3), 61},
    {KEY_F(4), 62},
    {KEY_F(5), 63},
    {KEY_F(6), 64},
    {KEY_F(7), 65},
    {KEY_F(8), 66},
    {KEY_F(9), 67},
    {KEY_F(10), 68},
    {KEY_F(11), 133},
    {KEY_F(12), 134},
    // The keypad with Num Lock off.
    {KEY_A1, 71},
    {KEY_A3, 73},
    {KEY_B2, 76},
    {KEY_C1, 79},
    {KEY_C3, 81},
    {KEY_BEG, 76},
    {KEY_SHOME, 71},
    {KEY_SEND, 79},
};

struct NameEntry {
  const char* name;
  int scan;
};

// Keys known by their terminfo names: the extended keys whose codes the
// library hands out afresh each run (Ctrl-Home is kHOM5), and the names given
// to the sequences defined at start-up where the terminal description lacks
// them.
const NameEntry kNames[] = {
    {"kHOM5", 119}, {"kEND5", 117}, {"kLFT5", 115}, {"kRIT5", 116}, {"kPRV5", 132}, {"kNXT5", 118},
    {"khome", 71},  {"kend", 79},   {"kcbt", 15},   {"kcbt2", 15},  {"kcuu1", 72},  {"kcud1", 80},
    {"kcub1", 75},  {"kcuf1", 77},  {"kpp", 73},    {"knp", 81},    {"kich1", 82},  {"kdch1", 83},
    {"kf1", 59},    {"kf2", 60},    {"kf3", 61},    {"kf4", 62},    {"kf5", 63},    {"kf6", 64},
    {"kf7", 65},    {"kf8", 66},    {"kf9", 67},    {"kf10", 68},   {"kf11", 133},  {"kf12", 134},
};

}  // namespace

std::optional<std::string> DecodeKey(const TerminalKey& key) {
  if (key.isKeyCode) {
    if (key.value == KEY_ENTER) return std::string(1, '\r');
    if (key.value == KEY_BACKSPACE) return std::string(1, '\b');
    for (const CodeEntry& e : kCodes) {
      if (e.code == key.value) return Extended(e.scan);
    }
    for (const NameEntry& e : kNames) {
      if (key.name == e.name) return Extended(e.scan);
    }
    return std::nullopt;
  }
  const int ch = key.value;
  if (ch == '\n' || ch == '\r') return std::string(1, '\r');
  if (ch == 127 || ch == '\b') return std::string(1, '\b');
  // Zero would read as the start of an extended key.
  if (ch == 0) return std::nullopt;
  if (ch > 0 && ch < 127) return std::string(1, static_cast<char>(ch));
  if (ch < 0) return std::nullopt;
  if (auto code = UnicodeToCp437(static_cast<char32_t>(ch))) {
    return std::string(1, static_cast<char>(*code));
  }
  return std::nullopt;
}

}  // namespace tellara::platform
