#define NCURSES_NOMACROS 1
#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <term.h>

#include <cerrno>
#include <chrono>

#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_state.h"

namespace tellara::platform {

namespace {

// Key sequences terminals send that their descriptions do not always list,
// with the terminfo name of the key they stand for; among them Ctrl with the
// keys the PC tells apart, as xterm sends them.
struct ExtraKey {
  const char* sequence;
  const char* name;
};
const ExtraKey kExtraKeys[] = {
    {"\033[1;5H", "kHOM5"}, {"\033[1;5F", "kEND5"}, {"\033[7^", "kHOM5"},   {"\033[8^", "kEND5"},
    {"\033[1~", "khome"},   {"\033[4~", "kend"},    {"\033[7~", "khome"},   {"\033[8~", "kend"},
    {"\033[H", "khome"},    {"\033[F", "kend"},     {"\033OH", "khome"},    {"\033OF", "kend"},
    {"\033[Z", "kcbt"},     {"\033[2~", "kich1"},   {"\033[3~", "kdch1"},   {"\033[5~", "kpp"},
    {"\033[6~", "knp"},     {"\033[A", "kcuu1"},    {"\033[B", "kcud1"},    {"\033[C", "kcuf1"},
    {"\033[D", "kcub1"},    {"\033OA", "kcuu1"},    {"\033OB", "kcud1"},    {"\033OC", "kcuf1"},
    {"\033OD", "kcub1"},    {"\033[[A", "kf1"},     {"\033[[B", "kf2"},     {"\033[[C", "kf3"},
    {"\033[[D", "kf4"},     {"\033[[E", "kf5"},     {"\033OP", "kf1"},      {"\033OQ", "kf2"},
    {"\033OR", "kf3"},      {"\033[11~", "kf1"},    {"\033[12~", "kf2"},    {"\033[13~", "kf3"},
    {"\033[20~", "kf9"},    {"\033[21~", "kf10"},   {"\033[1;5D", "kLFT5"}, {"\033[1;5C", "kRIT5"},
    {"\033[5;5~", "kPRV5"}, {"\033[6;5~", "kNXT5"},
};

long MillisSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

}  // namespace

void TerminalConsole::DefineMissingKeys() {
  definedKeys_.clear();
  // Codes of our own go above every code the terminal description already
  // binds. The library binds the standard keys below KEY_MAX and gives the
  // description's extended keys (kHOM5 and the like) the codes after it, one
  // for each extended string capability at most; only those can be higher.
  int highest = KEY_MAX;
  const int extended = cur_term != nullptr ? cur_term->type.num_Strings - STRCOUNT : 0;
  for (int code = KEY_MAX + 1; code <= KEY_MAX + extended; ++code) {
    char* bound = keybound(code, 0);
    if (bound != nullptr) {
      highest = code;
      std::free(bound);
    }
  }
  int next = highest + 1;
  for (const ExtraKey& k : kExtraKeys) {
    if (key_defined(k.sequence) != 0) continue;  // bound already, or clashes with a binding
    if (define_key(k.sequence, next) == OK) definedKeys_[next++] = k.name;
  }
}

std::string TerminalConsole::KeyName(int code) const {
  auto it = definedKeys_.find(code);
  if (it != definedKeys_.end()) return it->second;
  const char* name = keyname(code);
  return name != nullptr ? name : "";
}

std::optional<TerminalKey> TerminalConsole::NextKey(int waitMs) {
  if (!pendingKeys_.empty()) {
    TerminalKey key = std::move(pendingKeys_.front());
    pendingKeys_.pop_front();
    return key;
  }
  // What ncurses has buffered already, or what the terminal sends in time.
  wtimeout(stdscr, waitMs);
  wint_t ch = 0;
  const int rc = wget_wch(stdscr, &ch);
  if (rc == ERR) return std::nullopt;
  const bool isKeyCode = rc == KEY_CODE_YES;
  return TerminalKey{isKeyCode, static_cast<int>(ch),
                     isKeyCode ? KeyName(static_cast<int>(ch)) : ""};
}

std::optional<std::string> TerminalConsole::ReadKey(int timeoutMs) {
  if (!IsOpen()) return std::nullopt;
  State& s = *state_;
  const auto start = std::chrono::steady_clock::now();
  // Readable input that ncurses keeps turning into nothing: a terminal gone
  // bad, which must not make the program spin.
  int emptyReads = 0;
  for (;;) {
    CheckResize();
    if (std::optional<TerminalKey> key = NextKey()) {
      emptyReads = 0;
      if (key->isKeyCode && key->value == KEY_RESIZE) {
        OnResize();
        continue;
      }
      // While the notice hides the screen, keys would act unseen: they
      // are dropped until the terminal is large enough again.
      if (TooSmall()) continue;
      // ncurses hands over an Esc once the escape delay has passed without
      // the rest of a key's sequence, or once what followed it made no
      // sequence it knows; what came with it within that delay is buffered
      // already. Together they are one key: Esc, an Alt key, or a control
      // sequence the terminal description does not name, which is read to
      // its final byte (the rest of it may be a moment behind).
      if (!key->isKeyCode && key->value == keys::kEsc) {
        std::vector<TerminalKey> after;
        for (int wait = 0;; wait = kEscDelayMs) {
          std::optional<TerminalKey> next = NextKey(wait);
          if (!next) break;
          after.push_back(std::move(*next));
          if (!EscapeSequenceGoesOn(after)) break;
        }
        EscapeBurst burst = DecodeEscapeBurst(after);
        pendingKeys_.insert(pendingKeys_.begin(), after.begin() + static_cast<long>(burst.used),
                            after.end());
        return std::move(burst.key);
      }
      if (auto decoded = DecodeKey(*key)) return decoded;
      continue;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      wait = static_cast<int>(timeoutMs - MillisSince(start));
      if (wait <= 0) return std::nullopt;
    }
    // Sleep until a key, a resize or the end of the time.
    const int wake = terminal_restore::ResizeWakeFd();
    struct pollfd p[2] = {{s.inFd, POLLIN, 0}, {wake, POLLIN, 0}};
    const int ready = poll(p, wake >= 0 ? 2 : 1, wait);
    if (ready < 0 && errno != EINTR) {
      Close();
      throw ProgramExit{128 + SIGHUP};
    }
    if (ready <= 0) continue;
    if ((p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      // The terminal has gone away (hung up): ncurses has just found
      // nothing to read.
      Close();
      throw ProgramExit{128 + SIGHUP};
    }
    if ((p[0].revents & POLLIN) != 0 && ++emptyReads > 1000) {
      Close();
      throw ProgramExit{128 + SIGHUP};
    }
  }
}

}  // namespace tellara::platform
