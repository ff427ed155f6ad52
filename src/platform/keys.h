// The keys as the program reads them, in the PC form: an ordinary key is one
// byte, an extended key a zero byte followed by its scan code.
#pragma once

#include <string>

namespace tellara::keys {

// Ordinary keys the program acts on: the byte each one sends.
inline constexpr int kCtrlC = 3, kCtrlD = 4, kBackspace = 8, kTab = 9, kEnter = 13, kCtrlP = 16,
                     kEsc = 27;

// Extended keys: the scan code that follows the zero byte.
inline constexpr int kShiftTab = 15, kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64,
                     kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68, kHome = 71, kUp = 72, kPgUp = 73,
                     kLeft = 75, kCentre = 76, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81,
                     kIns = 82, kDel = 83, kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117,
                     kCtrlPgDn = 118, kCtrlHome = 119, kCtrlPgUp = 132, kF11 = 133, kF12 = 134;

// An extended key that no screen acts on, so that every screen refuses it (with
// the beep where it beeps for a key it does not know): a key the PC keyboard
// has no scan code of its own for, such as Ctrl-Up, Shift-F1, Alt-Enter or Alt
// with a punctuation mark, and any control sequence the terminal description
// does not name.
inline constexpr int kUnknown = 255;

// The one-byte form of an ordinary key.
inline std::string Ordinary(int byte) {
  return std::string(1, static_cast<char>(byte));
}

// The two-byte form of an extended key.
inline std::string Extended(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

}  // namespace tellara::keys
