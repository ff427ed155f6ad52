#define NCURSES_NOMACROS 1
#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <utility>

#include "platform/cp437.h"
#include "platform/key_decoder.h"

extern char** environ;

namespace tellara::platform {

namespace {

// How long ncurses waits after Esc for the rest of a key's sequence.
constexpr int kEscDelayMs = 25;

// ---------------------------------------------------------------------------
// Restoring the terminal from anywhere, also from a signal handler: the
// terminal modes from before the console was opened and the control sequences
// that undo what the console switched on, prepared while opening.

std::atomic<bool> gSafeArmed{false};
int gSafeFd = -1;
struct termios gSavedModes;
char gRestoreBytes[512];
size_t gRestoreLength = 0;

TerminalConsole* gActive = nullptr;

// A change of the terminal's size: set by the SIGWINCH handler, which also
// writes a byte into the wake-up pipe so that a wait for a key ends at once.
std::atomic<bool> gResized{false};
int gWakeRead = -1;
int gWakeWrite = -1;

extern "C" void OnResizeSignal(int) {
  const int saved = errno;
  gResized = true;
  if (gWakeWrite >= 0) {
    const char byte = 'w';
    [[maybe_unused]] ssize_t n = write(gWakeWrite, &byte, 1);
  }
  errno = saved;
}

// Writes control bytes straight to the terminal (not through stdout, which
// may be redirected). Only used while ncurses has nothing buffered.
void WriteAll(int fd, const char* bytes, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = write(fd, bytes + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

void SafeRestore() {
  if (!gSafeArmed.exchange(false)) return;
  WriteAll(gSafeFd, gRestoreBytes, gRestoreLength);
  tcsetattr(gSafeFd, TCSANOW, &gSavedModes);
}

extern "C" void OnEndingSignal(int sig) {
  SafeRestore();
  _exit(128 + sig);
}

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gCrashOld[sizeof(kCrashSignals) / sizeof(kCrashSignals[0])];

extern "C" void OnCrashSignal(int sig, siginfo_t* info, void*) {
  SafeRestore();
  // Hand the signal on to whoever had it before (the default, or a
  // sanitizer): a fault happens again when the handler returns, a signal sent
  // by kill or raise is sent again.
  for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i) {
    if (kCrashSignals[i] == sig) sigaction(sig, &gCrashOld[i], nullptr);
  }
  if (info == nullptr || info->si_code <= 0) raise(sig);
}

std::terminate_handler gOldTerminate = nullptr;

void OnTerminate() {
  SafeRestore();
  if (gOldTerminate != nullptr) gOldTerminate();
  std::abort();
}

void AtExit() {
  RestoreTerminal();
}

void InstallHandlersOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnEndingSignal;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  // Resizes are ours too (ncurses only notices them inside an interrupted
  // read, which would leave a resize during drawing unseen until a key).
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
    gWakeRead = wake[0];
    gWakeWrite = wake[1];
  }
  sa.sa_handler = OnResizeSignal;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_flags = 0;
  sa.sa_handler = nullptr;
  sa.sa_sigaction = OnCrashSignal;
  sa.sa_flags = SA_SIGINFO;
  for (size_t i = 0; i < sizeof(kCrashSignals) / sizeof(kCrashSignals[0]); ++i) {
    sigaction(kCrashSignals[i], &sa, &gCrashOld[i]);
  }
  // A print spooler that stops reading must not end the program.
  signal(SIGPIPE, SIG_IGN);
  gOldTerminate = std::set_terminate(OnTerminate);
  std::atexit(AtExit);
}

void AppendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(name);
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) out += value;
}

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

// ---------------------------------------------------------------------------
// Key sequences terminals send that their descriptions do not always list,
// with the terminfo name of the key they stand for.
struct ExtraKey {
  const char* sequence;
  const char* name;
};
const ExtraKey kExtraKeys[] = {
    {"\033[1;5H", "kHOM5"}, {"\033[1;5F", "kEND5"}, {"\033[7^", "kHOM5"}, {"\033[8^", "kEND5"},
    {"\033[1~", "khome"},   {"\033[4~", "kend"},    {"\033[7~", "khome"}, {"\033[8~", "kend"},
    {"\033[H", "khome"},    {"\033[F", "kend"},     {"\033OH", "khome"},  {"\033OF", "kend"},
    {"\033[Z", "kcbt"},     {"\033[2~", "kich1"},   {"\033[3~", "kdch1"}, {"\033[5~", "kpp"},
    {"\033[6~", "knp"},     {"\033[A", "kcuu1"},    {"\033[B", "kcud1"},  {"\033[C", "kcuf1"},
    {"\033[D", "kcub1"},    {"\033OA", "kcuu1"},    {"\033OB", "kcud1"},  {"\033OC", "kcuf1"},
    {"\033OD", "kcub1"},    {"\033[[A", "kf1"},     {"\033[[B", "kf2"},   {"\033[[C", "kf3"},
    {"\033[[D", "kf4"},     {"\033[[E", "kf5"},     {"\033OP", "kf1"},    {"\033OQ", "kf2"},
    {"\033OR", "kf3"},      {"\033[11~", "kf1"},    {"\033[12~", "kf2"},  {"\033[13~", "kf3"},
    {"\033[20~", "kf9"},    {"\033[21~", "kf10"},
};

// Line-drawing characters and a few symbols that the terminal's alternate
// character set has, for terminals that cannot show Unicode: each code with
// the letter ncurses names the alternate glyph by. Double and mixed lines use
// the single forms.
struct AlternateEntry {
  const char* codes;
  char letter;
};
const AlternateEntry kAlternates[] = {
    {"\xB3\xBA", 'x'},          // vertical line
    {"\xC4\xCD", 'q'},          // horizontal line
    {"\xDA\xC9\xD5\xD6", 'l'},  // upper left corner
    {"\xBF\xBB\xB7\xB8", 'k'},  // upper right corner
    {"\xC0\xC8\xD3\xD4", 'm'},  // lower left corner
    {"\xD9\xBC\xBD\xBE", 'j'},  // lower right corner
    {"\xC3\xCC\xC6\xC7", 't'},  // tee pointing right
    {"\xB4\xB9\xB5\xB6", 'u'},  // tee pointing left
    {"\xC2\xCB\xD1\xD2", 'w'},  // tee pointing down
    {"\xC1\xCA\xCF\xD0", 'v'},  // tee pointing up
    {"\xC5\xCE\xD7\xD8", 'n'},  // crossing
    {"\xDB", '0'},              // solid block
    {"\xB0\xB1\xB2", 'a'},      // shaded blocks
    {"\x18\x1E", '-'},          // up arrows
    {"\x19\x1F", '.'},          // down arrows
    {"\x10\x1A", '+'},          // right arrows
    {"\x11\x1B", ','},          // left arrows
    {"\x04", '`'},              // diamond
    {"\xF8", 'f'},              // degree
    {"\xF1", 'g'},              // plus-minus
    {"\xF3", 'y'},              // less or equal
    {"\xF2", 'z'},              // greater or equal
    {"\xE3", '{'},              // pi
    {"\x9C", '}'},              // pound sterling
    {"\x07\xF9\xFA", '~'},      // bullets
};

const cchar_t* AlternateGlyph(unsigned char code) {
  for (const AlternateEntry& e : kAlternates) {
    if (std::strchr(e.codes, static_cast<char>(code)) != nullptr && code != 0) {
      return NCURSES_WACS(e.letter);
    }
  }
  return nullptr;
}

long MillisSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

}  // namespace

// ---------------------------------------------------------------------------

// How one PC colour combination is shown: attributes and colour pair.
struct TerminalConsole::Style {
  bool ready = false;
  attr_t attrs = A_NORMAL;
  int pair = 0;
};

struct TerminalConsole::State {
  SCREEN* screen = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  int outFd = -1;
  int inFd = -1;
  Style styles[16][8];
  int nextPair = 1;
  const char* setCursorStyle = nullptr;  // DECSCUSR, where the terminal has it
};

void RestoreTerminal() {
  if (gActive != nullptr) {
    gActive->Close();
  } else {
    SafeRestore();
  }
}

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {}

TerminalConsole::~TerminalConsole() {
  Close();
}

bool TerminalConsole::IsOpen() const {
  return state_->screen != nullptr;
}

bool TerminalConsole::TooSmall() const {
  return IsOpen() && (LINES < kRows || COLS < kCols);
}

bool TerminalConsole::Open(std::string* error) {
  // Only the character type follows the user's locale; numbers and the like
  // keep the C conventions the program's files are written in.
  std::setlocale(LC_CTYPE, "");
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) {
      *error = std::string("TELLARA needs a terminal to run in, and none is open (/dev/tty: ") +
               std::strerror(errno) + ")";
    }
    return false;
  }
  bool ok = OpenOnFd(fd, fd, error);
  close(fd);
  return ok;
}

bool TerminalConsole::OpenOnFd(int inFd, int outFd, std::string* error, const char* termType) {
  Close();
  if (gActive != nullptr) gActive->Close();
  auto fail = [&](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
  };
  if (!isatty(outFd) || !isatty(inFd)) {
    return fail("TELLARA needs a terminal to run in, and its input or output is not one");
  }
  const char* type = termType != nullptr ? termType : std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return fail("TELLARA needs to know the terminal type, and TERM is not set");
  }

  State& s = *state_;
  s = State{};
  s.outFd = fcntl(outFd, F_DUPFD_CLOEXEC, 3);
  s.inFd = fcntl(inFd, F_DUPFD_CLOEXEC, 3);
  if (s.outFd < 0 || s.inFd < 0) {
    int e = errno;
    if (s.outFd >= 0) close(s.outFd);
    if (s.inFd >= 0) close(s.inFd);
    s = State{};
    return fail(std::string("TELLARA cannot use the terminal: ") + std::strerror(e));
  }
  s.out = fdopen(s.outFd, "w");
  s.in = fdopen(s.inFd, "r");
  if (tcgetattr(s.outFd, &gSavedModes) != 0) {
    int e = errno;
    if (s.out)
      fclose(s.out);
    else
      close(s.outFd);
    if (s.in)
      fclose(s.in);
    else
      close(s.inFd);
    s = State{};
    return fail(std::string("TELLARA cannot use the terminal: ") + std::strerror(e));
  }

  // Our handlers go in first, so that ncurses leaves SIGINT and SIGTERM alone.
  InstallHandlersOnce();
  use_tioctl(TRUE);
  s.screen = newterm(type, s.out, s.in);
  if (s.screen == nullptr) {
    fclose(s.out);
    fclose(s.in);
    s = State{};
    return fail(std::string("TELLARA does not know the terminal type \"") + type +
                "\" (TERM); try TERM=xterm-256color");
  }
  set_term(s.screen);
  gActive = this;

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  set_escdelay(kEscDelayMs);

  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  if (has_colors()) {
    start_color();
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  }
  depth_ = DepthFor(has_colors(), COLORS);
  s.setCursorStyle = Capability("Ss");
  DefineMissingKeys();

  // What undoes all this, for a signal handler that cannot call endwin.
  std::string undo;
  AppendCapability(undo, "sgr0");
  AppendCapability(undo, "cnorm");
  AppendCapability(undo, "Se");
  AppendCapability(undo, "rmkx");
  AppendCapability(undo, "rmcup");
  undo += "\r\n";
  gRestoreLength = std::min(undo.size(), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, undo.data(), gRestoreLength);
  gSafeFd = s.outFd;
  gSafeArmed = true;

  // The part of a larger terminal outside the 80 x 25 screen is black too.
  const Style& blankStyle = StyleFor(7, 0);
  int blankPair = blankStyle.pair;
  wchar_t blankText[2] = {L' ', 0};
  cchar_t blank;
  setcchar(&blank, blankText, blankStyle.attrs, static_cast<short>(blankPair), &blankPair);
  wbkgrndset(stdscr, &blank);

  shownValid_ = false;
  noticeShown_ = false;
  cursorShape_ = -1;
  shownRow_ = shownCol_ = 0;
  curs_set(0);
  cursorState_ = 0;
  Redraw();
  return true;
}

void TerminalConsole::Close() {
  State& s = *state_;
  if (s.screen == nullptr) return;
  gSafeArmed = false;
  set_term(s.screen);
  if (cursorShape_ >= 0) {
    if (const char* reset = Capability("Se")) WriteAll(s.outFd, reset, std::strlen(reset));
  }
  endwin();
  delscreen(s.screen);
  fclose(s.out);
  fclose(s.in);
  s = State{};
  if (gActive == this) gActive = nullptr;
}

void TerminalConsole::DefineMissingKeys() {
  definedKeys_.clear();
  // Codes of our own go above every code the terminal description already
  // binds, its extended keys included.
  int highest = KEY_MAX;
  for (int code = KEY_MIN; code < KEY_MAX + 4096; ++code) {
    char* bound = keybound(code, 0);
    if (bound != nullptr) {
      highest = std::max(highest, code);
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

TerminalConsole::Style& TerminalConsole::StyleFor(int fg, int bg) {
  State& s = *state_;
  Style& style = s.styles[fg & 15][bg & 7];
  if (style.ready) return style;
  TerminalColour tc = MapColour(fg, bg, depth_);
  style.attrs = (tc.bold ? A_BOLD : A_NORMAL) | (tc.reverse ? A_REVERSE : A_NORMAL);
  style.pair = 0;
  if (depth_ != ColourDepth::kNone) {
    // Pair 0 is light grey on black already where the colours are ANSI ones.
    bool isPairZero = depth_ != ColourDepth::k256 && tc.fg == COLOR_WHITE && tc.bg == COLOR_BLACK;
    if (!isPairZero && s.nextPair < COLOR_PAIRS) {
      if (init_extended_pair(s.nextPair, tc.fg, tc.bg) == OK) style.pair = s.nextPair++;
    }
  }
  style.ready = true;
  return style;
}

void TerminalConsole::PutCell(int row, int col, const Cell& cell) {
  const Style& style = StyleFor(cell.fg, cell.bg);
  attr_t attrs = style.attrs | (cell.blink ? A_BLINK : A_NORMAL);
  int pair = style.pair;
  wchar_t text[2] = {0, 0};
  if (utf8_) {
    text[0] = static_cast<wchar_t>(kCp437Unicode[cell.ch]);
  } else if (const cchar_t* alt = AlternateGlyph(cell.ch)) {
    attr_t altAttrs = 0;
    short altPair = 0;
    wchar_t altText[CCHARW_MAX + 1] = {};
    getcchar(alt, altText, &altAttrs, &altPair, nullptr);
    text[0] = altText[0];
    attrs |= altAttrs & A_ALTCHARSET;
  } else {
    text[0] = static_cast<wchar_t>(static_cast<unsigned char>(kCp437Ascii[cell.ch]));
  }
  cchar_t cc;
  setcchar(&cc, text, attrs, static_cast<short>(std::min(pair, 32767)), &pair);
  // At row 25, column 80 of a terminal of exactly that size ncurses reports
  // ERR (the cursor cannot move on) after drawing the cell; that is ignored.
  mvwadd_wch(stdscr, row, col, &cc);
}

void TerminalConsole::DrawNotice() {
  werase(stdscr);
  std::string text = "Please make this terminal at least 80 x 25 characters (it is " +
                     std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
  // Word-wrapped onto however many columns there are.
  int row = 0;
  size_t pos = 0;
  const size_t width = static_cast<size_t>(std::max(COLS, 1));
  while (pos < text.size() && row < LINES) {
    size_t len = std::min(width, text.size() - pos);
    if (pos + len < text.size()) {
      size_t space = text.rfind(' ', pos + len);
      if (space != std::string::npos && space > pos) len = space - pos;
    }
    mvwaddnstr(stdscr, row++, 0, text.c_str() + pos, static_cast<int>(len));
    pos += len;
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  curs_set(0);
  cursorState_ = 0;
  wnoutrefresh(stdscr);
  doupdate();
  noticeShown_ = true;
  shownValid_ = false;
}

void TerminalConsole::Redraw() {
  if (!IsOpen()) return;
  shownValid_ = false;
  noticeShown_ = false;
  werase(stdscr);
  clearok(curscr, TRUE);
  Flush();
}

void TerminalConsole::OnResize() {
  // ncurses has taken on the new size already; draw everything afresh.
  Redraw();
}

void TerminalConsole::CheckResize() {
  if (!gResized.exchange(false)) return;
  char drain[64];
  while (gWakeRead >= 0 && read(gWakeRead, drain, sizeof drain) > 0) {
  }
  struct winsize ws;
  if (ioctl(state_->outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      is_term_resized(ws.ws_row, ws.ws_col)) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  // Whatever the size now, the terminal may have lost what it showed.
  Redraw();
}

void TerminalConsole::Flush() {
  if (!IsOpen()) return;
  CheckResize();
  if (TooSmall()) {
    if (!noticeShown_) DrawNotice();
    return;
  }
  if (noticeShown_) {
    werase(stdscr);
    noticeShown_ = false;
    shownValid_ = false;
  }
  bool changed = false;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = grid_[r][c];
      if (shownValid_ && shown_[r][c] == cell) continue;
      PutCell(r, c, cell);
      shown_[r][c] = cell;
      changed = true;
    }
  }
  shownValid_ = true;

  const int wantCursor = cursorVisible_ ? (cursorStart_ == 0 ? 2 : 1) : 0;
  if (wantCursor != cursorState_) {
    curs_set(wantCursor);
    cursorState_ = wantCursor;
  }
  if (changed || cursorRow_ != shownRow_ || cursorCol_ != shownCol_) {
    wmove(stdscr, cursorRow_ - 1, cursorCol_ - 1);
    wnoutrefresh(stdscr);
    doupdate();
    shownRow_ = cursorRow_;
    shownCol_ = cursorCol_;
  }
  if (state_->setCursorStyle != nullptr && wantCursor != 0) {
    // A steady block for the insert mode, a steady underline otherwise;
    // sent only when it changes, after doupdate has emptied its buffer.
    const int shape = cursorStart_ == 0 ? 2 : 4;
    if (shape != cursorShape_) {
      const char* sequence = tiparm(state_->setCursorStyle, shape);
      if (sequence != nullptr) WriteAll(state_->outFd, sequence, std::strlen(sequence));
      cursorShape_ = shape;
    }
  }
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
    // What ncurses has buffered already, or what the terminal has sent.
    wtimeout(stdscr, 0);
    wint_t ch = 0;
    const int rc = wget_wch(stdscr, &ch);
    if (rc != ERR) {
      emptyReads = 0;
      const bool isKeyCode = rc == KEY_CODE_YES;
      if (isKeyCode && ch == KEY_RESIZE) {
        OnResize();
        continue;
      }
      // While the notice hides the screen, keys would act unseen: they
      // are dropped until the terminal is large enough again.
      if (TooSmall()) continue;
      TerminalKey key{isKeyCode, static_cast<int>(ch),
                      isKeyCode ? KeyName(static_cast<int>(ch)) : ""};
      if (auto decoded = DecodeKey(key)) return decoded;
      continue;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      wait = static_cast<int>(timeoutMs - MillisSince(start));
      if (wait <= 0) return std::nullopt;
    }
    // Sleep until a key, a resize or the end of the time.
    struct pollfd p[2] = {{s.inFd, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
    const int ready = poll(p, gWakeRead >= 0 ? 2 : 1, wait);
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

// ---------------------------------------------------------------------------

std::string SystemClock::Today() {
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

int SystemClock::SecondsOfDay() {
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// ---------------------------------------------------------------------------

namespace {

constexpr int kNoPrinter = 68;
constexpr int kPrinterFault = 25;
constexpr int kIoError = 57;

// What the spooler said, on one line and not too long.
std::string Tidy(const std::string& said) {
  std::string out;
  for (char c : said) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += "; ";
    } else {
      out += c;
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
  if (out.size() > 300) out.resize(300);
  return out;
}

void IgnoreSigpipe() {
  struct sigaction old;
  if (sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL &&
      (old.sa_flags & SA_SIGINFO) == 0) {
    signal(SIGPIPE, SIG_IGN);
  }
}

}  // namespace

LpPrinter::LpPrinter() : LpPrinter({"lp", "-s", "-o", "document-format=text/plain"}) {}

LpPrinter::LpPrinter(std::vector<std::string> command) : command_(std::move(command)) {}

LpPrinter::~LpPrinter() {
  if (pid_ > 0) {
    std::string said;
    Finish(&said);
  }
}

void LpPrinter::StartJob() {
  IgnoreSigpipe();
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    throw Failure{kIoError, 0, std::string("cannot start a print job: ") + std::strerror(errno)};
  }
  char errName[] = "/tmp/tellara-lp-XXXXXX";
  errFd_ = mkostemp(errName, O_CLOEXEC);
  if (errFd_ >= 0) unlink(errName);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errFd_ >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errFd_, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  for (std::string& arg : command_) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(pipeFds[0]);
  if (rc != 0) {
    close(pipeFds[1]);
    if (errFd_ >= 0) close(errFd_);
    errFd_ = -1;
    throw Failure{kNoPrinter, 0,
                  "the print spooler " + command_[0] + " cannot be started: " + std::strerror(rc)};
  }
  pid_ = pid;
  jobFd_ = pipeFds[1];
}

int LpPrinter::Finish(std::string* said) {
  if (jobFd_ >= 0) close(jobFd_);
  jobFd_ = -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  said->clear();
  if (errFd_ >= 0) {
    char buffer[1024];
    ssize_t n;
    off_t at = 0;
    while ((n = pread(errFd_, buffer, sizeof buffer, at)) > 0 && said->size() < 4096) {
      said->append(buffer, static_cast<size_t>(n));
      at += n;
    }
    close(errFd_);
    errFd_ = -1;
  }
  return status;
}

void LpPrinter::Write(const std::string& bytes) {
  if (bytes.empty()) return;
  if (pid_ <= 0) StartJob();
  const std::string data = Cp437ToUtf8(bytes);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(jobFd_, data.data() + done, data.size() - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    const int e = errno;
    if (e != EPIPE) kill(pid_, SIGTERM);  // the job is spoiled: do not let it print
    std::string said;
    const int status = Finish(&said);
    if (e == EPIPE) {
      std::string detail = Tidy(said);
      if (detail.empty()) {
        detail = command_[0] + " stopped taking the print job";
        if (WIFEXITED(status))
          detail += " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
      }
      throw Failure{kPrinterFault, 0, detail};
    }
    throw Failure{kIoError, 0, std::string("writing the print job: ") + std::strerror(e)};
  }
}

void LpPrinter::EndJob() {
  if (pid_ <= 0) return;
  std::string said;
  const int status = Finish(&said);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::string detail = Tidy(said);
  if (detail.empty()) {
    detail = WIFEXITED(status) ? command_[0] + " refused the print job (exit status " +
                                     std::to_string(WEXITSTATUS(status)) + ")"
                               : command_[0] + " ended abnormally";
  }
  throw Failure{kPrinterFault, 0, detail};
}

// ---------------------------------------------------------------------------

void RealPlatform::Install(const std::string& directory) {
  InstallBackends(*this, directory);
}

}  // namespace tellara::platform
