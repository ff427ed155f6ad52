// Turns what the terminal library reports for one key press into the PC form
// the program reads: one byte, or a zero byte followed by the scan code.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

// The key in PC form, or nothing for what the program has no use for
// (characters outside code page 437, the resize and mouse events). A key code
// the program does not know (Ctrl-Up, Shift-F1 and the like, which terminal
// descriptions name) is the unknown extended key (keys::kUnknown).
std::optional<std::string> DecodeKey(const TerminalKey& key);

// The Alt key that a terminal sends as Esc followed by `next` in the same
// burst (within the escape delay): for a letter of either case or a digit,
// the extended key with the PC's scan code (Alt-Q 16 ... Alt-P 25, Alt-A 30
// ... Alt-L 38, Alt-Z 44 ... Alt-M 50, Alt-1 120 ... Alt-9 128, Alt-0 129).
// Nothing for any other key.
std::optional<std::string> DecodeAltKey(const TerminalKey& next);

// What an Esc makes together with the keys the terminal library handed over
// right after it, within the escape delay (the rest of one burst of bytes).
struct EscapeBurst {
  std::string key;  // in PC form
  size_t used = 0;  // how many of those keys belong to it; the rest are keys of their own
  bool operator==(const EscapeBurst&) const = default;
};

// Whether `after`, the keys that have come after an Esc so far, is a control
// sequence ("Esc [" or "Esc O" and what follows) that has not reached its
// final byte yet, so that the next key is still part of it.
bool EscapeSequenceGoesOn(const std::vector<TerminalKey>& after);

// The key that an Esc and `after` make:
// - Esc alone when nothing came, when another Esc came (it begins a key of its
//   own), or when a key code came, which the library decoded from a sequence
//   of its own that began there;
// - Alt with a letter or a digit (DecodeAltKey);
// - the unknown extended key for Alt with any other key (Enter, Space, Tab,
//   Backspace, a punctuation mark, a control character), and for a control
//   sequence the terminal description does not name, taken to its final byte.
EscapeBurst DecodeEscapeBurst(const std::vector<TerminalKey>& after);

}  // namespace tellara::platform
