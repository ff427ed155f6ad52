#define NCURSES_NOMACROS 1
#include "platform/key_decoder.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace tellara::platform {

namespace {

struct CodeEntry {
  int code;
  int scan;
};

// Key codes of the terminal library with their scan codes. Enter and
// Backspace, which are ordinary keys on the PC, are handled apart.
const CodeEntry kCodes[] = {
    {KEY_UP, keys::kUp},
    {KEY_DOWN, keys::kDown},
    {KEY_LEFT, keys::kLeft},
    {KEY_RIGHT, keys::kRight},
    {KEY_HOME, keys::kHome},
    {KEY_END, keys::kEnd},
    {KEY_PPAGE, keys::kPgUp},
    {KEY_NPAGE, keys::kPgDn},
    {KEY_IC, keys::kIns},
    {KEY_DC, keys::kDel},
    {KEY_BTAB, keys::kShiftTab},
    {KEY_F(1), keys::kF1},
    {KEY_F(2), keys::kF2},
    {KEY_F(3), keys::kF3},
    {KEY_F(4), keys::kF4},
    {KEY_F(5), keys::kF5},
    {KEY_F(6), keys::kF6},
    {KEY_F(7), keys::kF7},
    {KEY_F(8), keys::kF8},
    {KEY_F(9), keys::kF9},
    {KEY_F(10), keys::kF10},
    {KEY_F(11), keys::kF11},
    {KEY_F(12), keys::kF12},
    // The keypad with Num Lock off.
    {KEY_A1, keys::kHome},
    {KEY_A3, keys::kPgUp},
    {KEY_B2, keys::kCentre},
    {KEY_C1, keys::kEnd},
    {KEY_C3, keys::kPgDn},
    {KEY_BEG, keys::kCentre},
    {KEY_SHOME, keys::kHome},
    {KEY_SEND, keys::kEnd},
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
    {"kHOM5", keys::kCtrlHome},  {"kEND5", keys::kCtrlEnd},  {"kLFT5", keys::kCtrlLeft},
    {"kRIT5", keys::kCtrlRight}, {"kPRV5", keys::kCtrlPgUp}, {"kNXT5", keys::kCtrlPgDn},
    {"khome", keys::kHome},      {"kend", keys::kEnd},       {"kcbt", keys::kShiftTab},
    {"kcbt2", keys::kShiftTab},  {"kcuu1", keys::kUp},       {"kcud1", keys::kDown},
    {"kcub1", keys::kLeft},      {"kcuf1", keys::kRight},    {"kpp", keys::kPgUp},
    {"knp", keys::kPgDn},        {"kich1", keys::kIns},      {"kdch1", keys::kDel},
    {"kf1", keys::kF1},          {"kf2", keys::kF2},         {"kf3", keys::kF3},
    {"kf4", keys::kF4},          {"kf5", keys::kF5},         {"kf6", keys::kF6},
    {"kf7", keys::kF7},          {"kf8", keys::kF8},         {"kf9", keys::kF9},
    {"kf10", keys::kF10},        {"kf11", keys::kF11},       {"kf12", keys::kF12},
};

// The letter keys of the PC keyboard's three rows, each with the scan code of
// its first key; the codes run on along the row.
struct LetterRow {
  const char* letters;
  int firstScan;
};
const LetterRow kLetterRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

// Alt with a digit: Alt-1 to Alt-9, then Alt-0.
constexpr int kAltOne = 120;
constexpr int kAltZero = 129;

bool IsCharacterIn(const TerminalKey& key, int first, int last) {
  return !key.isKeyCode && key.value >= first && key.value <= last;
}

// The bytes of a control sequence after its introducer: parameters and
// intermediates (0x20 to 0x3F; after "Esc O" only parameters, 0x30 to 0x3F),
// then one final byte (0x40 to 0x7E).
constexpr int kFirstFinal = 0x40, kLastFinal = 0x7E;

// How many of `after` (which begins with "[" or "O") the control sequence
// takes, and whether it has reached its final byte.
struct SequenceExtent {
  size_t length;
  bool complete;
};
SequenceExtent ControlSequence(const std::vector<TerminalKey>& after) {
  const bool csi = after[0].value == '[';
  size_t i = 1;
  // The Linux console's F1 to F5: "Esc [ [" and a letter.
  if (csi && i < after.size() && IsCharacterIn(after[i], '[', '[')) ++i;
  if (i == 1) {
    while (i < after.size() && IsCharacterIn(after[i], csi ? 0x20 : 0x30, 0x3F)) ++i;
  }
  if (i < after.size() && IsCharacterIn(after[i], kFirstFinal, kLastFinal)) return {i + 1, true};
  return {i, false};
}

bool BeginsControlSequence(const std::vector<TerminalKey>& after) {
  return !after.empty() && (IsCharacterIn(after[0], '[', '[') || IsCharacterIn(after[0], 'O', 'O'));
}

}  // namespace

std::optional<std::string> DecodeAltKey(const TerminalKey& next) {
  if (next.isKeyCode) return std::nullopt;
  const int ch = next.value;
  if (ch == '0') return keys::Extended(kAltZero);
  if (ch >= '1' && ch <= '9') return keys::Extended(kAltOne + ch - '1');
  const int upper = ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch;
  if (upper < 'A' || upper > 'Z') return std::nullopt;
  for (const LetterRow& row : kLetterRows) {
    for (int i = 0; row.letters[i] != '\0'; ++i) {
      if (row.letters[i] == upper) return keys::Extended(row.firstScan + i);
    }
  }
  return std::nullopt;
}

bool EscapeSequenceGoesOn(const std::vector<TerminalKey>& after) {
  if (!BeginsControlSequence(after)) return false;
  const SequenceExtent extent = ControlSequence(after);
  return !extent.complete && extent.length == after.size();
}

EscapeBurst DecodeEscapeBurst(const std::vector<TerminalKey>& after) {
  const std::string esc = keys::Ordinary(keys::kEsc);
  const std::string unknown = keys::Extended(keys::kUnknown);
  if (after.empty()) return {esc, 0};
  const TerminalKey& next = after[0];
  if (next.isKeyCode) {
    // Backspace is the one key code whose sequence need not begin with Esc
    // (it is ^? or ^H): Esc and Backspace together are Alt-Backspace.
    if (next.value == KEY_BACKSPACE) return {unknown, 1};
    return {esc, 0};
  }
  if (next.value == keys::kEsc) return {esc, 0};
  if (BeginsControlSequence(after)) {
    const SequenceExtent extent = ControlSequence(after);
    // "Esc O" with nothing after it is Alt-O (Alt-Shift-O); "Esc [" is Alt-[
    // or a sequence cut short, and as unknown as a whole one.
    if (!extent.complete && extent.length == 1 && next.value == 'O') {
      return {*DecodeAltKey(next), 1};
    }
    return {unknown, extent.length};
  }
  if (std::optional<std::string> alt = DecodeAltKey(next)) return {*alt, 1};
  return {unknown, 1};
}

std::optional<std::string> DecodeKey(const TerminalKey& key) {
  if (key.isKeyCode) {
    if (key.value == KEY_ENTER) return keys::Ordinary(keys::kEnter);
    if (key.value == KEY_BACKSPACE) return keys::Ordinary(keys::kBackspace);
    for (const CodeEntry& e : kCodes) {
      if (e.code == key.value) return keys::Extended(e.scan);
    }
    for (const NameEntry& e : kNames) {
      if (key.name == e.name) return keys::Extended(e.scan);
    }
    if (key.value == KEY_RESIZE || key.value == KEY_MOUSE) return std::nullopt;
    return keys::Extended(keys::kUnknown);
  }
  const int ch = key.value;
  if (ch == '\n' || ch == '\r') return keys::Ordinary(keys::kEnter);
  if (ch == 127 || ch == '\b') return keys::Ordinary(keys::kBackspace);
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
