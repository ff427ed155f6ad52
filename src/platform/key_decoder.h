// Turns what the terminal library reports for one key press into the PC form
// the program reads: one byte, or a zero byte followed by the scan code.
#pragma once

#include <optional>
#include <string>

namespace tellara::platform {

// One key as the terminal library returned it.
struct TerminalKey {
  // True for a key code (wget_wch returned KEY_CODE_YES, or wgetch a value
  // of KEY_MIN or more); false for a character.
  bool isKeyCode = false;
  // The key code, or the character as a Unicode code point.
  int value = 0;
  // For key codes: the name of the key (keyname(), e.g. "kHOM5" for the
  // Ctrl-Home that terminals bind to a code of their own), or the terminfo
  // name given to a sequence defined at start-up.
  std::string name;
};

// The key in PC form, or nothing for a key the program has no use for
// (unknown keys, characters outside code page 437, the resize event).
std::optional<std::string> DecodeKey(const TerminalKey& key);

// The Alt key that a terminal sends as Esc followed by `next` in the same
// burst (within the escape delay): for a letter of either case or a digit,
// the extended key with the PC's scan code (Alt-Q 16 ... Alt-P 25, Alt-A 30
// ... Alt-L 38, Alt-Z 44 ... Alt-M 50, Alt-1 120 ... Alt-9 128, Alt-0 129).
// Nothing for any other key: then Esc and `next` are two keys.
std::optional<std::string> DecodeAltKey(const TerminalKey& next);

}  // namespace tellara::platform
