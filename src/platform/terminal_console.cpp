#define NCURSES_NOMACROS 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/cp437.h"
#include "platform/terminal.h"
#include "platform/terminal_glyphs.h"
#include "platform/terminal_restore.h"
#include "platform/terminal_state.h"

namespace tellara::platform {

namespace {

// The console that is open, for RestoreTerminal.
TerminalConsole* gActive = nullptr;

void AppendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(name);
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) out += value;
}

const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
  return value;
}

// Whether the terminal database knows `type` and the terminal can place the
// cursor, which the screen cannot do without. Asked before newterm, which
// keeps memory of its own when it fails; `why` tells the user what to do.
bool UsableTerminalType(const char* type, int fd, std::string* why) {
  int err = 0;
  if (setupterm(type, fd, &err) != OK) {
    *why = std::string("TELLARA does not know the terminal type \"") + type +
           "\" (TERM); try TERM=xterm-256color";
    return false;
  }
  const bool placesCursor = Capability("cup") != nullptr;
  del_curterm(set_curterm(nullptr));
  if (!placesCursor) {
    *why = std::string("TELLARA cannot run on the terminal type \"") + type +
           "\" (TERM), which cannot place the cursor; try TERM=xterm-256color";
    return false;
  }
  return true;
}

// The terminal's alternate character set's glyph for `code`, for terminals
// that cannot show Unicode; nullptr where it has none.
const cchar_t* AlternateGlyph(unsigned char code) {
  const char letter = AlternateLetter(code);
  return letter != 0 ? NCURSES_WACS(letter) : nullptr;
}

}  // namespace

void RestoreTerminal() {
  if (gActive != nullptr) {
    gActive->Close();
  } else {
    terminal_restore::SafeRestore();
  }
}

TerminalConsole::TerminalConsole() : state_(std::make_unique<State>()) {}

TerminalConsole::~TerminalConsole() {
  Close();
}

bool TerminalConsole::IsOpen() const {
  return state_->screen != nullptr;
}

void TerminalConsole::Bell() {
  if (!IsOpen()) return;
  set_term(state_->screen);
  beep();
}

int TerminalConsole::OutFd() const {
  return state_->outFd;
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
  if (std::string why; !UsableTerminalType(type, outFd, &why)) return fail(why);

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
  struct termios savedModes;
  if (tcgetattr(s.outFd, &savedModes) != 0) {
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
  terminal_restore::InstallHandlersOnce();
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
  // A screen goes out in one piece: ncurses would otherwise look for typed
  // keys before each line it sends, and send the screen in as many writes.
  typeahead(-1);

  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  localeGlyphs_ = {};
  if (!utf8_) {
    localeGlyphs_ = LocaleGlyphs(codeset != nullptr ? codeset : "ANSI_X3.4-1968");
    // A character the locale writes two columns wide would push the rest of
    // the row along.
    for (char32_t& glyph : localeGlyphs_) {
      if (glyph != 0 && wcwidth(static_cast<wchar_t>(glyph)) != 1) glyph = 0;
    }
  }
  if (has_colors()) {
    start_color();
    // Pair 0 is the terminal's own colours and is used for nothing the
    // program draws (StyleFor): so the terminal can be cleared with its own
    // command. Where it cannot clear in a colour (tmux), ncurses would
    // otherwise clear it by writing a blank into every cell.
    assume_default_colors(-1, -1);
  }
  depth_ = DepthFor(has_colors(), COLORS);
  boldShowsBright_ = BoldShowsBright(type);
  // A pair for every combination a screen can show: 8 x 8 on 8 colours,
  // 16 x 8 otherwise.
  s.fewPairs = COLOR_PAIRS - 1 < (depth_ == ColourDepth::k8 ? 64 : 128);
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
  terminal_restore::Arm(s.outFd, savedModes, undo);

  // The part of a larger terminal outside the 80 x 25 screen is black too
  // (in normal video, whatever the paper of the screen).
  int blankPair = StyleFor(7, 0).pair;
  wchar_t blankText[2] = {L' ', 0};
  cchar_t blank;
  setcchar(&blank, blankText, A_NORMAL, static_cast<short>(blankPair), &blankPair);
  wbkgrndset(stdscr, &blank);

  shownValid_ = false;
  noticeShown_ = false;
  cursorShape_ = -1;
  shownRow_ = shownCol_ = 0;
  curs_set(0);
  cursorState_ = 0;
  // The first Flush clears the terminal and draws every cell; a terminal
  // too small for them gets its notice at once.
  werase(stdscr);
  if (TooSmall()) DrawNotice();
  lastFlush_ = std::chrono::steady_clock::now();
  return true;
}

void TerminalConsole::Close() {
  State& s = *state_;
  if (s.screen == nullptr) return;
  terminal_restore::Disarm();
  set_term(s.screen);
  if (cursorShape_ >= 0) {
    if (const char* reset = Capability("Se"))
      terminal_restore::WriteAll(s.outFd, reset, std::strlen(reset));
  }
  endwin();
  delscreen(s.screen);
  fclose(s.out);
  fclose(s.in);
  s = State{};
  pendingKeys_.clear();
  if (gActive == this) gActive = nullptr;
}
TerminalConsole::Style& TerminalConsole::StyleFor(int fg, int bg) {
  State& s = *state_;
  Style& style = s.styles[fg & 15][bg & 7];
  if (style.ready) return style;
  TerminalColour tc = MapColour(fg, bg, depth_, paper_, boldShowsBright_);
  style.attrs = (tc.bold ? A_BOLD : A_NORMAL) | (tc.reverse ? A_REVERSE : A_NORMAL);
  style.pair = 0;
  style.hidden = false;
  if (depth_ != ColourDepth::kNone) {
    int pairFg = tc.fg, pairBg = tc.bg;
    // A terminal of 8 colours often has 63 pairs to give (pair 0 is its
    // own colours), and the colour chart shows all 64 combinations: each
    // pair is shared wherever the same thing shows.
    if (s.fewPairs) {
      if (pairFg == pairBg && !tc.bold) {
        // Text in its own background colour does not show: a blank on that
        // background, in a pair the screen has anyway, shows the same.
        style.hidden = true;
        const TerminalColour grey = MapColour(7, 0, depth_, paper_);
        pairFg = pairBg != grey.fg ? grey.fg : grey.bg;
      } else if (boldShowsBright_ && pairFg > pairBg) {
        // The Linux console reverses a cell's colours before bold brightens
        // its text: the pair of the colours the other way round, reversed,
        // shows the same, the bright text too.
        std::swap(pairFg, pairBg);
        style.attrs |= A_REVERSE;
      }
    }
    style.pair = PairFor(pairFg, pairBg);
  }
  style.ready = true;
  return style;
}

int TerminalConsole::PairFor(int fg, int bg) {
  State& s = *state_;
  const auto key = std::make_pair(fg, bg);
  if (auto it = s.pairs.find(key); it != s.pairs.end()) return it->second;
  // Pair 0 stays unused: the cells the terminal shows after it was cleared
  // are in pair 0, so a cell in any other pair is always drawn.
  if (s.nextPair >= COLOR_PAIRS || init_extended_pair(s.nextPair, fg, bg) != OK) return 0;
  s.pairs[key] = s.nextPair;
  return s.nextPair++;
}

void TerminalConsole::PutCell(int row, int col, const Cell& cell) {
  const Style& style = StyleFor(cell.fg, cell.bg);
  attr_t attrs = style.attrs | (cell.blink ? A_BLINK : A_NORMAL);
  // Bold shows only in a glyph: a blank is drawn without it, as the terminal
  // has it after it erased the cell, so that what the terminal holds does not
  // depend on how the cell came to be blank, and runs of blanks can be erased.
  if (cell.ch == ' ' || cell.ch == 0 || cell.ch == 255 || style.hidden) attrs &= ~A_BOLD;
  int pair = style.pair;
  wchar_t text[2] = {0, 0};
  if (style.hidden) {
    text[0] = L' ';
  } else if (utf8_) {
    text[0] = static_cast<wchar_t>(kCp437Unicode[cell.ch]);
  } else if (localeGlyphs_[cell.ch] != 0) {
    // The locale's own character set has it (ncurses writes it in that set).
    text[0] = static_cast<wchar_t>(localeGlyphs_[cell.ch]);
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
  if (!terminal_restore::TakeResize()) return;
  struct winsize ws;
  if (ioctl(state_->outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      is_term_resized(ws.ws_row, ws.ws_col)) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  // Whatever the size now, the terminal may have lost what it showed.
  Redraw();
}

void TerminalConsole::FlushSoon() {
  if (std::chrono::steady_clock::now() - lastFlush_ >= std::chrono::milliseconds(passFlushMs)) {
    Flush();
  }
}

void TerminalConsole::Flush() {
  if (!IsOpen()) return;
  lastFlush_ = std::chrono::steady_clock::now();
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
  if (depth_ == ColourDepth::kNone && paper_ != shownPaper_) {
    // Without colours the paper decides which cells are reversed: every
    // style and every cell is worked out again.
    for (auto& row : state_->styles) {
      for (Style& style : row) style.ready = false;
    }
    shownPaper_ = paper_;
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
      if (sequence != nullptr)
        terminal_restore::WriteAll(state_->outFd, sequence, std::strlen(sequence));
      cursorShape_ = shape;
    }
  }
}

void RealPlatform::Install(const std::string& directory) {
  InstallBackends(*this, directory);
}

}  // namespace tellara::platform
