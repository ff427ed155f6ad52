// The real program on a pseudo-terminal under each terminal type, in a UTF-8
// locale, in the C locale and in a Latin-1 locale, read by a terminal emulator
// (libvterm): after every key the emulator shows, cell by cell (character,
// colours, bold, reverse video, blinking), the screen the program means to
// show. That screen is the headless console's grid after the same keys,
// through the program's colour mapping for the kind of terminal, and each
// character as the terminal can show it: itself where the terminal's
// character set has it, else the line drawing of the alternate character set
// or an ASCII stand-in. The bells are the beeps of the keys refused (there is
// no sound device). Also measured: the bytes of the first screen.
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/program_reset.h"
#include "app/startup.h"
#include "data/record.h"
#include "platform/colour_map.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/terminal_glyphs.h"
#include "tmux_session.h"

namespace tellara::e2e {
namespace {

using platform::Cell;
using platform::ColourDepth;
using platform::kCols;
using platform::kRows;

constexpr const char* kFakeTime = "@2026-12-21 10:00:00";
constexpr const char* kHeadlessDate = "12-21-2026";

// ---------------------------------------------------------------------------
// The terminals and locales.

struct TerminalType {
  const char* name;
  ColourDepth depth;  // as its description gives it (colors#)
};
const TerminalType kTerminals[] = {
    {"xterm", ColourDepth::k8},           {"xterm-256color", ColourDepth::k256},
    {"screen", ColourDepth::k8},          {"screen-256color", ColourDepth::k256},
    {"tmux-256color", ColourDepth::k256}, {"linux", ColourDepth::k8},
    {"vt100", ColourDepth::kNone},
};

struct Locale {
  const char* label;    // for the test's name and the figures
  const char* name;     // LC_ALL
  const char* charset;  // what the terminal speaks (iconv's name)
  bool generated;       // made with localedef for the test (LOCPATH)
};
const Locale kLocales[] = {
    {"UTF8", "C.UTF-8", "UTF-8", false},
    {"C", "C", "ANSI_X3.4-1968", false},
    {"Latin1", "en_US.ISO-8859-1", "ISO-8859-1", true},
};

void PrintTo(const TerminalType& term, std::ostream* os) {
  *os << "TERM=" << term.name;
}
void PrintTo(const Locale& locale, std::ostream* os) {
  *os << "LC_ALL=" << locale.name;
}

// The folder of the Latin-1 locale, made once; empty when localedef or the
// locale sources are missing.
const std::string& GeneratedLocales() {
  static testing::TempDir dir("tellara-locales");
  static const std::string path = [] {
    const std::string out = dir.File("en_US.ISO-8859-1");
    const std::string command = "localedef -i en_US -f ISO-8859-1 " + Quote(out) + " 2>&1";
    Shell(command);
    return std::filesystem::exists(out) ? dir.path() : std::string();
  }();
  return path;
}

// A terminfo string of the terminal type (tput prints it as it is).
std::string Capability(const std::string& term, const std::string& name) {
  return Shell("tput -T " + Quote(term) + " " + name + " 2>/dev/null");
}

// ---------------------------------------------------------------------------
// The key script: each key in the PC form the headless run gets, and the bytes
// the terminal sends for it.

struct ScriptKey {
  std::string pc;
  std::string bytes;  // empty: the terminal's own sequence for `capability`
  const char* capability = nullptr;
};

ScriptKey Typed(const std::string& text) {
  return {text, text};
}
ScriptKey Unknown(const std::string& bytes) {
  return {keys::Extended(keys::kUnknown), bytes};
}
const ScriptKey kEsc = Typed("\033");
const ScriptKey kDown = {keys::Extended(keys::kDown), "", "kcud1"};

std::string BytesFor(const ScriptKey& key, const std::string& term) {
  return key.capability != nullptr ? Capability(term, key.capability) : key.bytes;
}

// Title, main menu, a record in its form, the report menu, the options and
// colours menus with the colour chart, and out; with keys the screens refuse
// (Ctrl-Up, Alt-Enter, Shift-Up, Alt-comma) where Esc would act.
const std::vector<ScriptKey>& NormalRun() {
  static const std::vector<ScriptKey> script = {
      Typed(" "),            // the title screen
      kDown,                 // the pointer to entry 2
      Unknown("\033[1;5A"),  // Ctrl-Up: a beep, not the exit question
      Unknown("\033\r"),     // Alt-Enter: a beep, not exit
      Typed("1"),            // ZEB FILE MENU
      Typed("2"),            // the picker
      Typed("A"),            // the record in its form
      Typed("D"),            // the title field changed
      Unknown("\033[1;2A"),  // Shift-Up: a beep, not the save question
      Unknown("\033\r"),     // Alt-Enter: a beep, not a save
      Unknown("\033,"),      // Alt-comma: a beep
      kEsc,                  // the save question
      Typed("n"),            // not saved
      kEsc,                  // the main menu
      Typed("3"),            // REPORT FORMAT MENU
      kEsc,                  //
      Typed("6"),            // OPTIONS MENU
      Typed("5"),            // COLORS MENU
      Typed("7"),            // CUSTOM COLORS: the chart of every colour
      kEsc,                  //
      kEsc,                  // OPTIONS MENU
      kEsc,                  // the main menu
      kEsc,                  // the exit question
      Typed("y"),
  };
  return script;
}

// The date-check-only run: the check, then Esc ends it.
const std::vector<ScriptKey>& CheckRun() {
  static const std::vector<ScriptKey> script = {kEsc};
  return script;
}

// ---------------------------------------------------------------------------
// The TELLARA directory both runs start from.

std::string OptionsWithCheckAtStartup(std::string options) {
  // The 24th value, checkAtStartup.
  size_t at = 0;
  for (int line = 0; line < 23; ++line) at = options.find("\r\n", at) + 2;
  const size_t end = options.find("\r\n", at);
  return options.replace(at, end - at, "\"YES\"");
}

void FillDirectory(const TellaraDir& dir, bool checkAtStartup) {
  std::string options = OptionsFile("Jos\x82 Lee");  // José
  if (checkAtStartup) options = OptionsWithCheckAtStartup(options);
  dir.Write("zeb.cfg", options);
  ContactRecord record;
  record.Set(Field::lastName, "Mart\xA1nez");  // Martínez
  record.Set(Field::firstMiddle, "Ana");
  record.Set(Field::homeStreet1, "3\xAB Elm Street");  // 3½
  record.Set(Field::homeCity, "Bogot\xA0");            // Bogotá
  record.Set(Field::birthMonth, "12");
  record.Set(Field::birthDay, "23");
  record.Set(Field::birthYear, "1990");
  dir.Write("zeb.dat", record.bytes);
  // No sound device: a beep rings the terminal's bell.
  dir.Write(kAlsaConfigName, "pcm.!default { type hw card 7 }\n");
}

// ---------------------------------------------------------------------------
// The headless run: the screen the program means to show at each key.

struct Checkpoint {
  std::array<std::array<Cell, kCols>, kRows> grid{};
  int paper = 0;
  int bells = 0;  // sounds that ring the bell where no tone is heard, so far
};

class GridConsole : public platform::Console {
 public:
  int Paper() const { return paper_; }
};

// The keyboard of the headless run: at each wait for a key it notes the
// screen, then hands over the next key of the script. A look without waiting
// finds nothing, as on the terminal, where each key is sent only once the
// screen before it is there.
class ScriptKeyboard : public platform::Keyboard {
 public:
  ScriptKeyboard(const std::vector<ScriptKey>& script, const GridConsole& console,
                 const platform::HeadlessTones& tones, std::vector<Checkpoint>& checkpoints)
      : script_(script), console_(console), tones_(tones), checkpoints_(checkpoints) {}
  std::optional<std::string> Read(int timeoutMs) override {
    if (timeoutMs == 0) return std::nullopt;
    if (next_ == script_.size()) throw platform::KeyScriptExhausted();
    checkpoints_.push_back(Snapshot(console_, tones_));
    return script_[next_++].pc;
  }
  static Checkpoint Snapshot(const GridConsole& console, const platform::HeadlessTones& tones) {
    Checkpoint c;
    for (int r = 0; r < kRows; ++r) {
      for (int col = 0; col < kCols; ++col) c.grid[r][col] = console.At(r + 1, col + 1);
    }
    c.paper = console.Paper();
    c.bells = tones.alerts;
    return c;
  }

 private:
  const std::vector<ScriptKey>& script_;
  const GridConsole& console_;
  const platform::HeadlessTones& tones_;
  std::vector<Checkpoint>& checkpoints_;
  size_t next_ = 0;
};

struct ExpectedRun {
  std::vector<Checkpoint> checkpoints;  // one before each key
  Checkpoint end;                       // when the program has ended
  int status = -1;
};

ExpectedRun RunHeadless(const std::vector<ScriptKey>& script, bool checkAtStartup,
                        const std::vector<std::string>& args) {
  TellaraDir dir;
  FillDirectory(dir, checkAtStartup);
  ExpectedRun run;
  struct Backends {
    GridConsole console;
    platform::HeadlessClock clock;
    platform::HeadlessTones tones;
    platform::HeadlessPrinter printer;
  } b;
  b.clock.today = kHeadlessDate;
  b.clock.SetTime(10, 0, 0);
  ScriptKeyboard keyboard(script, b.console, b.tones, run.checkpoints);
  ResetProgramState();
  platform::current =
      platform::Platform{&b.console, &keyboard, &b.tones, &b.clock, &b.printer, dir.path()};
  try {
    run.status = RunProgram(args);
  } catch (const platform::KeyScriptExhausted&) {
    ADD_FAILURE() << "the headless run wanted more keys than the script has";
  }
  run.end = ScriptKeyboard::Snapshot(b.console, b.tones);
  platform::current = platform::Platform{};
  return run;
}

// ---------------------------------------------------------------------------
// What the terminal shows for a cell of the grid.

struct Shown {
  char32_t glyph = U' ';
  int fg = -1, bg = -1;  // colour numbers of the terminal; -1 its default
  bool bold = false, reverse = false, blink = false;
};

// The VT100 line-drawing set as the emulator draws it (the letters ncurses
// names the alternate glyphs by); letters outside it show as themselves.
char32_t LineDrawing(char letter) {
  static const struct {
    char letter;
    char32_t glyph;
  } kSet[] = {
      {'`', U'\u25C6'}, {'a', U'\u2592'}, {'f', U'\u00B0'}, {'g', U'\u00B1'}, {'j', U'\u2518'},
      {'k', U'\u2510'}, {'l', U'\u250C'}, {'m', U'\u2514'}, {'n', U'\u253C'}, {'q', U'\u2500'},
      {'t', U'\u251C'}, {'u', U'\u2524'}, {'v', U'\u2534'}, {'w', U'\u252C'}, {'x', U'\u2502'},
      {'y', U'\u2A7D'}, {'z', U'\u2A7E'}, {'{', U'\u03C0'}, {'}', U'\u00A3'}, {'~', U'\u00B7'},
  };
  for (const auto& e : kSet) {
    if (e.letter == letter) return e.glyph;
  }
  return static_cast<unsigned char>(letter);
}

// What ncurses draws for an alternate glyph the terminal description lacks
// (its documented defaults).
char FallbackFor(char letter) {
  static const struct {
    char letter;
    char fallback;
  } kFallbacks[] = {
      {'0', '#'}, {'a', ':'}, {'f', '\''}, {'g', '#'}, {'j', '+'}, {'k', '+'}, {'l', '+'},
      {'m', '+'}, {'n', '+'}, {'q', '-'},  {'x', '|'}, {'t', '+'}, {'u', '+'}, {'v', '+'},
      {'w', '+'}, {'+', '>'}, {',', '<'},  {'-', '^'}, {'.', 'v'}, {'`', '+'}, {'y', '<'},
      {'z', '>'}, {'{', '*'}, {'}', 'f'},  {'~', 'o'},
  };
  for (const auto& f : kFallbacks) {
    if (f.letter == letter) return f.fallback;
  }
  return '?';
}

// Whether `charset` writes `ch` (as the terminal that speaks it shows it).
bool CharsetHas(const char* charset, char32_t ch) {
  if (ch < 0x80) return true;
  iconv_t cd = iconv_open(charset, "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char in[4] = {static_cast<char>(ch & 0xFF), static_cast<char>((ch >> 8) & 0xFF),
                static_cast<char>((ch >> 16) & 0xFF), 0};
  char out[16];
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 4, outLeft = sizeof out;
  const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  return ok;
}

class Expectation {
 public:
  Expectation(const TerminalType& term, const Locale& locale)
      : term_(term), locale_(locale), acsc_(Capability(term.name, "acsc")) {
    utf8_ = std::string(locale.charset) == "UTF-8";
    for (int code = 0; code < 256; ++code)
      glyphs_[code] = GlyphFor(static_cast<unsigned char>(code));
  }

  // What the user is meant to see in the cell.
  Shown For(const Cell& cell, int paper) const {
    const platform::TerminalColour tc = platform::MapColour(cell.fg, cell.bg, term_.depth, paper,
                                                            platform::BoldShowsBright(term_.name));
    return Seen({glyphs_[cell.ch], tc.fg, tc.bg, tc.bold, tc.reverse, cell.blink});
  }
  // What the user sees in a cell: with colours, reverse video is the colours
  // the other way round, and text in the colour of its background a blank.
  Shown Seen(Shown s) const {
    if (term_.depth == ColourDepth::kNone) return s;
    if (s.reverse) {
      std::swap(s.fg, s.bg);
      s.reverse = false;
    }
    if (s.fg == s.bg && !s.bold) s.glyph = U' ';
    return s;
  }

 private:
  char32_t GlyphFor(unsigned char code) const {
    const char32_t ch = code == 0 ? U' ' : platform::Cp437ToUnicode(code);
    if (utf8_ || CharsetHas(locale_.charset, ch)) return ch;
    if (const char letter = platform::AlternateLetter(code)) {
      // acsc holds pairs: the letter, and what the terminal is sent for it.
      for (size_t i = 0; i + 1 < acsc_.size(); i += 2) {
        if (acsc_[i] == letter) return LineDrawing(acsc_[i + 1]);
      }
      return static_cast<unsigned char>(FallbackFor(letter));
    }
    return static_cast<unsigned char>(platform::Cp437ToAscii(code));
  }

  TerminalType term_;
  Locale locale_;
  std::string acsc_;
  bool utf8_ = false;
  std::array<char32_t, 256> glyphs_{};
};

// ---------------------------------------------------------------------------
// The real program on a pseudo-terminal, its output read by the emulator.

bool Visible(char32_t glyph) {
  return glyph != U' ' && glyph != U'\u00A0';
}

std::string Utf8(char32_t ch) {
  std::string out;
  platform::AppendUtf8(out, ch);
  return out;
}

std::string Describe(const Shown& s) {
  std::ostringstream out;
  out << '"' << Utf8(s.glyph) << "\" " << s.fg << "/" << s.bg << (s.bold ? " bold" : "")
      << (s.reverse ? " reverse" : "") << (s.blink ? " blink" : "");
  return out.str();
}

// libvterm (0.1.4) puts the character that follows a repeat (REP, "Esc [ n
// b") ending in the next-to-last column onto the next line, where a terminal
// puts it into the last column; ncurses repeats characters wherever it can.
// So the repeats are spelled out, in UTF-8, before the emulator reads them.
class RepeatSpeller {
 public:
  std::string SpellOut(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
      const unsigned char c = static_cast<unsigned char>(ch);
      switch (state_) {
        case State::kGround:
          if (c == 0x1B) {
            state_ = State::kEscape;
            sequence_ = ch;
            continue;
          }
          if (c >= 0x80 && c < 0xC0) {
            last_ += ch;  // the rest of a character
          } else if (c >= 0x20 && c != 0x7F) {
            last_ = ch;
          }
          out += ch;
          break;
        case State::kEscape:
          sequence_ += ch;
          if (c == '[') {
            state_ = State::kControl;
          } else if (c < 0x20 || c > 0x2F) {  // the end, unless an intermediate byte
            out += sequence_;
            state_ = State::kGround;
          }
          break;
        case State::kControl:
          sequence_ += ch;
          if (c >= 0x40 && c <= 0x7E) {
            if (c == 'b') {
              const std::string count = sequence_.substr(2, sequence_.size() - 3);
              const int n = count.empty() ? 1 : std::atoi(count.c_str());
              for (int i = 0; i < n; ++i) out += last_;
            } else {
              out += sequence_;
            }
            state_ = State::kGround;
          }
          break;
      }
    }
    return out;
  }

 private:
  enum class State { kGround, kEscape, kControl };
  State state_ = State::kGround;
  std::string sequence_;
  std::string last_;  // the last character written, in UTF-8
};

class TerminalRun {
 public:
  TerminalRun(const TellaraDir& dir, const TerminalType& term, const Locale& locale,
              const std::vector<std::string>& args)
      : dir_(dir), locale_(locale) {
    vt_ = vterm_new(kRows, kCols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    static const VTermScreenCallbacks callbacks = {
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = nullptr,
        .bell =
            [](void* self) {
              ++static_cast<TerminalRun*>(self)->bells_;
              return 1;
            },
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
    // Bold keeps the colour it is given: what it shows is compared apart.
    vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 0);

    struct winsize ws = {kRows, kCols, 0, 0};
    const std::string asan =
        std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
        ":log_path=" + dir.File(".sanitizer");
    const std::string ubsan =
        std::string(std::getenv("UBSAN_OPTIONS") ? std::getenv("UBSAN_OPTIONS") : "") +
        ":log_path=" + dir.File(".sanitizer");
    const std::string locpath = locale.generated ? GeneratedLocales() : "";
    const std::string fakeTime = FakeTimeLibrary();
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      // The program works in this directory, never in the user's own.
      setenv("TELLARA_DIR", ".", 1);
      setenv("TERM", term.name, 1);
      setenv("LC_ALL", locale.name, 1);
      if (!locpath.empty()) setenv("LOCPATH", locpath.c_str(), 1);
      unsetenv("LINES");
      unsetenv("COLUMNS");
      setenv("ALSA_CONFIG_PATH", dir.File(kAlsaConfigName).c_str(), 1);
      setenv("ASAN_OPTIONS", asan.c_str(), 1);
      setenv("UBSAN_OPTIONS", ubsan.c_str(), 1);
      // The date, running on from there; the monotonic clock left alone.
      setenv("LD_PRELOAD", fakeTime.c_str(), 1);
      setenv("FAKETIME", kFakeTime, 1);
      setenv("DONT_FAKE_MONOTONIC", "1", 1);
      std::vector<std::string> words = {TELLARA_BINARY};
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (pid_ < 0) ADD_FAILURE() << "forkpty failed";
  }
  ~TerminalRun() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vt_);
    for (const std::string& name : dir_.Names()) {
      if (name.rfind(".sanitizer", 0) == 0) {
        ADD_FAILURE() << "the sanitizers reported on the program:\n" << dir_.Read(name);
      }
    }
  }

  // Reads what the program wrote within `ms` and hands it to the emulator.
  void Pump(int ms) {
    if (master_ < 0) {
      // Nothing more to read: the program has ended, or is about to.
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return;
    }
    struct pollfd p = {master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return;
    char buffer[8192];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      close(master_);  // the program has gone, and the terminal with it
      master_ = -1;
      return;
    }
    bytes_ += static_cast<size_t>(n);
    const std::string text = repeats_.SpellOut(Decode(std::string(buffer, static_cast<size_t>(n))));
    vterm_input_write(vt_, text.data(), text.size());
  }

  // Reads what the program has written already, without waiting.
  void Drain() {
    for (size_t before = bytes_ + 1; master_ >= 0 && before != bytes_;) {
      before = bytes_;
      Pump(0);
    }
  }

  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  Shown At(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    Shown s;
    s.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    s.fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.fg)
               ? -1
               : cell.fg.indexed.idx;
    s.bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || !VTERM_COLOR_IS_INDEXED(&cell.bg)
               ? -1
               : cell.bg.indexed.idx;
    s.bold = cell.attrs.bold;
    s.reverse = cell.attrs.reverse;
    s.blink = cell.attrs.blink;
    return s;
  }

  // The cells that differ from what `checkpoint` means, described (at most
  // a few), and a count of them all.
  std::vector<std::string> Differences(const Checkpoint& checkpoint, const Expectation& expectation,
                                       int* count) const {
    std::vector<std::string> out;
    *count = 0;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const Shown want = expectation.For(checkpoint.grid[r][c], checkpoint.paper);
        const Shown got = expectation.Seen(At(r, c));
        const bool glyph = Visible(want.glyph);
        const bool same = want.glyph == got.glyph && want.bg == got.bg &&
                          want.reverse == got.reverse &&
                          (!(glyph || want.reverse) || want.fg == got.fg) &&
                          (!glyph || (want.bold == got.bold && want.blink == got.blink));
        if (same) continue;
        if (++*count <= 8) {
          out.push_back("row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) +
                        ": meant " + Describe(want) + ", shown " + Describe(got));
        }
      }
    }
    return out;
  }

  std::string Text() const {
    std::string out;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) out += Utf8(At(r, c).glyph);
      out += '\n';
    }
    return out;
  }

  // Waits (reading) until the emulator shows `checkpoint` with its bells.
  bool WaitForScreen(const Checkpoint& checkpoint, const Expectation& expectation,
                     const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    int count = 0;
    std::vector<std::string> differences;
    for (;;) {
      differences = Differences(checkpoint, expectation, &count);
      if (count == 0 && bells_ == checkpoint.bells) return true;
      if (std::chrono::steady_clock::now() >= deadline || (master_ < 0 && status_ >= 0)) break;
      Pump(20);
      Reap();
    }
    std::string report;
    for (const std::string& d : differences) report += "  " + d + "\n";
    ADD_FAILURE() << what << ": " << count << " cells differ from the screen meant, bells "
                  << bells_ << " (meant " << checkpoint.bells << ")\n"
                  << report << "the terminal shows:\n"
                  << Text();
    return false;
  }

  // The program's exit status once it has ended, or -1 at the deadline.
  int WaitForExit() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (status_ < 0 && std::chrono::steady_clock::now() < deadline) {
      Pump(20);
      Reap();
    }
    // What it wrote before it ended.
    while (status_ >= 0 && master_ >= 0) Pump(20);
    return status_;
  }

  size_t Bytes() const { return bytes_; }

 private:
  void Reap() {
    int status = 0;
    if (status_ < 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }

  // The bytes as a terminal that speaks the locale's character set reads
  // them, in UTF-8 for the emulator: Latin-1 bytes as their characters, and
  // in ASCII every byte beyond it as garbage. A UTF-8 character that a read
  // cut in two waits for its rest (the emulator would take each part for a
  // broken character).
  std::string Decode(const std::string& bytes) {
    const std::string charset = locale_.charset;
    if (charset == "UTF-8") {
      std::string text = partial_ + bytes;
      size_t start = text.size();
      while (start > 0 && text.size() - start < 4 &&
             (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
      }
      partial_.clear();
      if (start > 0) {
        const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > text.size() - (start - 1)) {
          partial_ = text.substr(start - 1);
          text.resize(start - 1);
        }
      }
      return text;
    }
    std::string out;
    for (unsigned char b : bytes) {
      if (b < 0x80) {
        out += static_cast<char>(b);
      } else if (charset == "ISO-8859-1" && b >= 0xA0) {
        platform::AppendUtf8(out, b);
      } else {
        platform::AppendUtf8(out, U'\uFFFD');
      }
    }
    return out;
  }

  const TellaraDir& dir_;
  Locale locale_;
  RepeatSpeller repeats_;
  std::string partial_;  // the first bytes of a UTF-8 character, read so far
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  int bells_ = 0;
  size_t bytes_ = 0;
};

// ---------------------------------------------------------------------------

class TerminalMatrix : public ::testing::TestWithParam<std::tuple<TerminalType, Locale>> {
 protected:
  void SetUp() override {
    std::tie(term, locale) = GetParam();
    if (locale.generated && GeneratedLocales().empty()) {
      GTEST_SKIP() << "no Latin-1 locale: localedef and the locale sources (Debian's locales)";
    }
  }
  TerminalType term{};
  Locale locale{};
};

std::string Label(const TerminalType& term, const Locale& locale) {
  return std::string(term.name) + " " + locale.name;
}

TEST_P(TerminalMatrix, EveryScreenShowsAsMeant) {
  const std::vector<ScriptKey>& script = NormalRun();
  const ExpectedRun expected = RunHeadless(script, false, {});
  ASSERT_EQ(expected.checkpoints.size(), script.size());
  for (size_t i = 1; i < expected.checkpoints.size(); ++i) {
    const Checkpoint& before = expected.checkpoints[i - 1];
    const Checkpoint& after = expected.checkpoints[i];
    // Each key shows: the next key goes out only once its screen is there.
    ASSERT_TRUE(before.grid != after.grid || before.bells != after.bells)
        << "key " << i - 1 << " of the script changes nothing";
  }

  TellaraDir dir;
  FillDirectory(dir, false);
  const Expectation expectation(term, locale);
  TerminalRun run(dir, term, locale, {});
  size_t firstScreen = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    ASSERT_TRUE(run.WaitForScreen(expected.checkpoints[i], expectation,
                                  Label(term, locale) + ", before key " + std::to_string(i)));
    if (i == 0) {
      run.Drain();  // the rest of the same flush, if any
      firstScreen = run.Bytes();
    }
    run.Send(BytesFor(script[i], term.name));
  }
  EXPECT_EQ(run.WaitForExit(), expected.status);
  std::printf("[ bytes ] %-16s %-17s first screen %6zu, whole run %6zu\n", term.name, locale.name,
              firstScreen, run.Bytes());
  RecordProperty("first_screen_bytes", static_cast<int>(firstScreen));
  RecordProperty("run_bytes", static_cast<int>(run.Bytes()));
}

// The date-check-only run ends with the screen cleared to light grey on
// black: where the terminal has no alternate screen (the Linux console, a
// VT100) that is what it is left showing; elsewhere the screen from before
// the program comes back, and nothing of the check stays either.
TEST_P(TerminalMatrix, TheCheckRunEndsOnAClearedScreen) {
  const std::vector<ScriptKey>& script = CheckRun();
  const std::vector<std::string> args = {"CHECK"};
  const ExpectedRun expected = RunHeadless(script, true, args);
  ASSERT_EQ(expected.checkpoints.size(), script.size());

  TellaraDir dir;
  FillDirectory(dir, true);
  const Expectation expectation(term, locale);
  TerminalRun run(dir, term, locale, args);
  ASSERT_TRUE(run.WaitForScreen(expected.checkpoints[0], expectation,
                                Label(term, locale) + ", the date check"));
  run.Send(BytesFor(script[0], term.name));
  EXPECT_EQ(run.WaitForExit(), expected.status);
  ASSERT_EQ(expected.status, 0);
  if (Capability(term.name, "smcup").empty()) {
    EXPECT_TRUE(
        run.WaitForScreen(expected.end, expectation, Label(term, locale) + ", after the end"));
  } else {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        ASSERT_FALSE(Visible(run.At(r, c).glyph)) << "row " << r + 1 << "\n" << run.Text();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllTerminals, TerminalMatrix,
                         ::testing::Combine(::testing::ValuesIn(kTerminals),
                                            ::testing::ValuesIn(kLocales)),
                         [](const ::testing::TestParamInfo<TerminalMatrix::ParamType>& info) {
                           std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                              std::get<1>(info.param).label;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace tellara::e2e
