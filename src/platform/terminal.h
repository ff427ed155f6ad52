// The real machine: the console and keyboard on the user's terminal (through
// ncursesw), the tone generator (real_tones.h), the system clock
// (system_clock.h) and the print spooler (lp_printer.h). The console is
// implemented in terminal_console.cpp, its keys in terminal_keys.cpp and the
// restoring of the terminal on signals in terminal_restore.cpp.
//
// `main` opens it, installs it as the current platform and closes it again:
//
//   tellara::platform::RealPlatform real;
//   std::string error;
//   if (!real.Open(&error)) { std::fprintf(stderr, "tellara: %s\n", error.c_str()); return 1; }
//   real.Install(".");
//   ... run the program ...
//   real.Close();
//
// Opening also arranges that the terminal is put back as it was on every way
// out: Close, normal exit (atexit), std::terminate, SIGINT/SIGTERM/SIGHUP
// (which then end the program with 128 + the signal number) and crashes.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/colour_map.h"
#include "platform/key_decoder.h"
#include "platform/keys.h"
#include "platform/lp_printer.h"
#include "platform/platform.h"
#include "platform/real_tones.h"
#include "platform/system_clock.h"

namespace tellara::platform {

// Puts the terminal back into the state it was in before the console was
// opened. Idempotent; may be called from anywhere, also when nothing is open.
void RestoreTerminal();

// The console on a terminal. The grid is copied onto the terminal by Flush,
// cell by cell where it differs from what the terminal already shows.
class TerminalConsole : public Console {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Opens the controlling terminal (/dev/tty), whatever the standard streams
  // are, with the character type of the user's locale and TERM. Returns false
  // with a message for the user when there is no terminal to run on.
  bool Open(std::string* error);
  // Opens the console on terminal file descriptors of the caller's (which
  // keeps them: they are duplicated). `termType` overrides TERM. Uses the
  // locale as it is set; for benchmarks and tests on a pseudo-terminal.
  bool OpenOnFd(int inFd, int outFd, std::string* error, const char* termType = nullptr);
  // Restores the terminal and lets it go. Idempotent.
  void Close();
  bool IsOpen() const;

  void Flush() override;
  // Flushes only when the terminal was last brought up to date (or opened)
  // at least passFlushMs ago: 25 times a second keeps a progress bar moving
  // smoothly, and a pass over before that (the start-up scan of a thousand
  // contacts, with its backup written to disk) shows nothing of its own.
  void FlushSoon() override;
  int passFlushMs = 40;
  // Draws the whole screen again from scratch.
  void Redraw();

  // Waits up to `timeoutMs` ms (-1 without limit, 0 only looks) for a key in
  // PC form. Resizes are handled here and never returned; keys the program
  // has no use for, and keys typed while the terminal is too small, are
  // skipped. Blocks in the kernel (no polling). Throws ProgramExit{129} when
  // the terminal has gone away.
  std::optional<std::string> ReadKey(int timeoutMs);

  // Rings the terminal's bell (or flashes the screen where it has none).
  void Bell();
  // The descriptor the terminal is written on, or -1 while closed.
  int OutFd() const;

  bool Utf8() const { return utf8_; }
  ColourDepth Depth() const { return depth_; }
  // True while the terminal is smaller than 80 x 25 and shows the notice.
  bool TooSmall() const;

 private:
  struct State;
  struct Style;
  Style& StyleFor(int fg, int bg);
  // The colour pair of a terminal foreground and background, made the first
  // time it is asked for; 0 when the terminal has no more.
  int PairFor(int fg, int bg);
  void DefineMissingKeys();
  void DrawNotice();
  void PutCell(int row, int col, const Cell& cell);
  void OnResize();
  // Takes on a new terminal size reported by SIGWINCH and draws afresh.
  void CheckResize();
  std::string KeyName(int code) const;
  // The next key: the first one put back, or the one ncurses has buffered or
  // can read within `waitMs` (0: at once).
  std::optional<TerminalKey> NextKey(int waitMs = 0);

  std::unique_ptr<State> state_;
  Cell shown_[kRows][kCols];
  bool shownValid_ = false;
  bool noticeShown_ = false;
  bool utf8_ = false;
  // Where the locale is not UTF-8: what its character set shows each code as
  // (terminal_glyphs.h), 0 where it lacks it.
  std::array<char32_t, 256> localeGlyphs_{};
  ColourDepth depth_ = ColourDepth::kNone;
  bool boldShowsBright_ = false;  // the terminal type's bold shows the bright colour
  int cursorState_ = -1;          // what curs_set was last given
  int cursorShape_ = -1;          // the DECSCUSR shape last sent
  int shownRow_ = 0, shownCol_ = 0;
  int shownPaper_ = 0;  // the paper the terminal's cells were worked out for
  std::chrono::steady_clock::time_point lastFlush_;  // of Flush, or of opening
  std::map<int, std::string> definedKeys_;  // codes given to sequences by DefineMissingKeys
  std::deque<TerminalKey> pendingKeys_;     // read after an Esc, and keys of their own
};

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(TerminalConsole* console) : console_(console) {}
  std::optional<std::string> Read(int timeoutMs) override { return console_->ReadKey(timeoutMs); }

 private:
  TerminalConsole* console_;
};

// All real pieces together.
struct RealPlatform {
  TerminalConsole console;
  TerminalKeyboard keyboard{&console};
  // ALSA is not loaded where no sound could come out of it.
  RealTones tones{{.terminalFd = [this] { return console.OutFd(); },
                   .ringBell = [this] { console.Bell(); },
                   .alsa = {.outputMayExist = [] { return SoundOutputMayExist(); }}}};
  SystemClock clock;
  // Esc ends a wait on a print spooler that does not answer.
  LpPrinter printer{
      SpoolerWait{.stopped = [this] { return keyboard.Read(0) == keys::Ordinary(keys::kEsc); }}};

  bool Open(std::string* error) { return console.Open(error); }
  bool OpenOnFd(int inFd, int outFd, std::string* error, const char* termType = nullptr) {
    return console.OpenOnFd(inFd, outFd, error, termType);
  }
  // Makes these the current platform, with the TELLARA directory.
  void Install(const std::string& directory);
  // Lets the last sound end (briefly), then restores the terminal.
  void Close() {
    tones.Finish(std::chrono::milliseconds(1000));
    console.Close();
  }
};

}  // namespace tellara::platform
