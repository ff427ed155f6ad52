// The terminal console's state, shared by the files that implement it.
#pragma once

#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <curses.h>

#include <cstdio>
#include <map>
#include <utility>

#include "platform/terminal.h"

namespace tellara::platform {

// How long ncurses waits after Esc for the rest of a key's sequence.
inline constexpr int kEscDelayMs = 25;

// How one PC colour combination is shown: attributes and colour pair.
struct TerminalConsole::Style {
  bool ready = false;
  attr_t attrs = A_NORMAL;
  int pair = 0;
  bool hidden = false;  // text that cannot show (its colour is its background's): blanks
};

struct TerminalConsole::State {
  SCREEN* screen = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  int outFd = -1;
  int inFd = -1;
  Style styles[16][8];
  std::map<std::pair<int, int>, int> pairs;  // the pair of each foreground and background
  int nextPair = 1;
  bool fewPairs = false;  // fewer pairs than combinations of colours: they are shared
  const char* setCursorStyle = nullptr;  // DECSCUSR, where the terminal has it
};

}  // namespace tellara::platform
