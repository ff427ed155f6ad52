// The real console on a pseudo-terminal: what reaches the terminal, what the
// keyboard makes of what the terminal sends, and that the terminal is put back.
#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/keys.h"

namespace tellara::platform {
namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point t) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// A pseudo-terminal whose master side is read all the time.
class Pty {
 public:
  Pty(int rows, int cols, bool reader = true) {
    struct winsize ws = {static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0,
                         0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) {
      ADD_FAILURE() << "openpty failed";
      return;
    }
    if (reader) reader_ = std::thread([this] { ReadLoop(); });
  }
  ~Pty() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    close(slave_);
    close(master_);
  }
  int slave() const { return slave_; }
  int master() const { return master_; }

  std::string Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  std::string Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    out.swap(seen_);
    return out;
  }
  // Waits until the bytes seen so far contain `needle`.
  bool WaitFor(const std::string& needle, int ms = 3000) {
    auto start = Clock::now();
    while (MsSince(start) < ms) {
      if (Seen().find(needle) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Waits until nothing more has come for `quietMs`.
  void WaitQuiet(int quietMs = 80) {
    size_t size = Seen().size();
    auto since = Clock::now();
    while (MsSince(since) < quietMs) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      size_t now = Seen().size();
      if (now != size) {
        size = now;
        since = Clock::now();
      }
    }
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Resize(int rows, int cols) {
    struct winsize ws = {static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0,
                         0};
    ioctl(master_, TIOCSWINSZ, &ws);
    kill(getpid(), SIGWINCH);
  }

 private:
  void ReadLoop() {
    // The console's thread is the one to hear about resizes.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGWINCH);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    char buffer[4096];
    while (!stop_) {
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.append(buffer, static_cast<size_t>(n));
    }
  }

  int master_ = -1, slave_ = -1;
  std::thread reader_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string seen_;
};

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
  void TearDown() override {
    console.Close();
    std::setlocale(LC_CTYPE, "C");
  }
  void Open(Pty& pty, const char* type = "xterm-256color") {
    std::string error;
    ASSERT_TRUE(console.OpenOnFd(pty.slave(), pty.slave(), &error, type)) << error;
    pty.WaitQuiet();
    pty.Take();
  }

  TerminalConsole console;
};

std::string Ext(int scan) {
  return keys::Extended(scan);
}

// The text in terminal output, without its control sequences.
std::string VisibleText(const std::string& bytes) {
  static const std::regex controls("\033(\\[[0-9;?]*[ -/]*[@-~]|[()][0-9A-Z]|[=>78])");
  return std::regex_replace(bytes, controls, "");
}

TEST_F(TerminalTest, DrawsUtf8TextInVgaColoursAndSendsOnlyChanges) {
  Pty pty(25, 80);
  Open(pty);
  EXPECT_TRUE(console.Utf8());
  EXPECT_EQ(console.Depth(), ColourDepth::k256);

  console.Clear(7, 1);
  console.Write(3, 5, "Hello \x10 \xCD\xCD caf\x82 \x9F", 6, 1);
  console.Write(25, 80, "Z", 14, 4);  // the last cell of the screen
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("Hello \u25BA \u2550\u2550 caf\u00E9 \u0192"));
  ASSERT_TRUE(pty.WaitFor("Z"));
  pty.WaitQuiet();
  std::string full = pty.Take();
  EXPECT_NE(full.find("48;5;19"), std::string::npos) << "blue background";
  EXPECT_NE(full.find("38;5;130"), std::string::npos) << "brown foreground";
  for (unsigned char c : full) {
    if (c < 32) {
      EXPECT_TRUE(c == 27 || c == '\r' || c == '\n' || c == '\b') << int(c);
    }
  }

  // Nothing changed: nothing is sent.
  console.Flush();
  pty.WaitQuiet();
  EXPECT_EQ(pty.Take(), "");

  // One cell changed: only that cell is sent (its position, its colours, the
  // character and the attribute reset ncurses ends every update with).
  console.Write(3, 5, "J", 6, 1);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("J"));
  pty.WaitQuiet();
  const std::string update = pty.Take();
  EXPECT_EQ(VisibleText(update), "J");
  EXPECT_LT(update.size(), 64u);

  // The cursor: its place, and its shape on the terminal itself, sent only
  // when it changes.
  console.SetCursor(10, 20);
  console.ShowCursor(true);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("\033[10;20H"));
  ASSERT_TRUE(pty.WaitFor("\033[4 q")) << "underline cursor for typeover";
  pty.WaitQuiet();
  pty.Take();
  console.SetCursor(10, 21);
  console.Flush();
  pty.WaitQuiet();
  EXPECT_EQ(pty.Take().find(" q"), std::string::npos) << "shape sent again";
  console.SetCursorShape(0, 7);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("\033[2 q")) << "block cursor for insert";
  console.SetCursorShape(6, 7);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("\033[4 q"));
  pty.WaitQuiet();
  pty.Take();
  console.Close();
  ASSERT_TRUE(pty.WaitFor("\033[?1049l"));
  EXPECT_NE(pty.Take().find("\033[2 q"), std::string::npos) << "the terminal's own cursor back";
}

// Whatever the terminal type says, the sequences terminals really send arrive
// as the PC keys.
TEST_F(TerminalTest, KeysArriveInPcForm) {
  const struct {
    std::string sent;
    std::string expected;
  } cases[] = {
      {"\033[A", Ext(keys::kUp)},
      {"\033[B", Ext(keys::kDown)},
      {"\033OB", Ext(keys::kDown)},
      {"\033[D", Ext(keys::kLeft)},
      {"\033[C", Ext(keys::kRight)},
      {"\033[H", Ext(keys::kHome)},
      {"\033[1~", Ext(keys::kHome)},
      {"\033OH", Ext(keys::kHome)},
      {"\033[F", Ext(keys::kEnd)},
      {"\033[4~", Ext(keys::kEnd)},
      {"\033[5~", Ext(keys::kPgUp)},
      {"\033[6~", Ext(keys::kPgDn)},
      {"\033[2~", Ext(keys::kIns)},
      {"\033[3~", Ext(keys::kDel)},
      {"\033[1;5H", Ext(keys::kCtrlHome)},
      {"\033[1;5F", Ext(keys::kCtrlEnd)},
      {"\033OP", Ext(keys::kF1)},
      {"\033[[A", Ext(keys::kF1)},
      {"\033[11~", Ext(keys::kF1)},
      {"\033OQ", Ext(keys::kF2)},
      {"\033OR", Ext(keys::kF3)},
      {"\033[20~", Ext(keys::kF9)},
      {"\033[21~", Ext(keys::kF10)},
      {"\033[Z", Ext(keys::kShiftTab)},
      {"\r", "\r"},
      {"\n", "\r"},
      {"\x7f", "\b"},
      {"\b", "\b"},
      {"\t", "\t"},
      {"\x03", "\x03"},
      {"\x04", "\x04"},
      {"\x10", "\x10"},
      {"\x13", "\x13"},
      {"\x11", "\x11"},
      {"\u00E9", "\x82"},
      {"\033", "\033"},
      {"x", "x"},
  };
  for (const char* type : {"xterm-256color", "tmux-256color", "linux"}) {
    Pty pty(25, 80);
    Open(pty, type);
    for (const auto& c : cases) {
      pty.Send(c.sent);
      EXPECT_EQ(console.ReadKey(2000), c.expected)
          << type << ": sent " << (c.sent[0] == '\033' ? "Esc" + c.sent.substr(1) : c.sent);
    }
    // A character outside the code page is skipped.
    pty.Send(
        "\u20AC"
        "a");
    EXPECT_EQ(console.ReadKey(2000), "a") << type;
    console.Close();
  }
}

// How a sequence sent to the terminal is written in a failure message.
std::string Shown(const std::string& sent) {
  std::string out;
  for (unsigned char c : sent) {
    out += c == 27              ? std::string("Esc")
           : c < 32 || c == 127 ? "^" + std::to_string(c)
                                : std::string(1, static_cast<char>(c));
  }
  return out;
}

// Alt with any key reaches the program as Esc and the key in one burst, and
// is one extended key: with a letter or a digit the PC's, with anything else
// the unknown key. An Esc that stands alone for the escape delay, and an Esc
// that another Esc follows, stay Esc.
TEST_F(TerminalTest, AltKeysAreOneKeyAndEscStaysEsc) {
  Pty pty(25, 80);
  Open(pty, "tmux-256color");
  const std::string unknown = Ext(keys::kUnknown);
  const struct {
    std::string sent;
    std::vector<std::string> expected;
  } cases[] = {
      {"\033y", {Ext(21)}},
      {"\033N", {Ext(49)}},
      {"\033q", {Ext(16)}},
      {"\0331", {Ext(120)}},
      {"\033O", {Ext(24)}},
      {"\033y\033n", {Ext(21), Ext(49)}},
      {"\033\033[A", {"\033", Ext(keys::kUp)}},
      {"\033\033y", {"\033", Ext(21)}},
      {"\033\r", {unknown}},
      {"\033 ", {unknown}},
      {"\033\t", {unknown}},
      {"\033\x7f", {unknown}},
      {"\033\b", {unknown}},
      {"\033-", {unknown}},
      {"\033/", {unknown}},
      {"\033\r\033\r", {unknown, unknown}},
      {"\033[", {unknown}},
      {"\033", {"\033"}},
  };
  for (const auto& c : cases) {
    pty.Send(c.sent);
    for (const std::string& key : c.expected) {
      EXPECT_EQ(console.ReadKey(2000), key) << "sent " << Shown(c.sent);
    }
    EXPECT_EQ(console.ReadKey(0), std::nullopt) << "sent " << Shown(c.sent);
  }
  // Esc typed by a person and a letter some time after it: the Esc has come
  // on its own once the escape delay is over, and the letter is a key too.
  pty.Send("\033");
  EXPECT_EQ(console.ReadKey(2000), "\033");
  pty.Send("y");
  EXPECT_EQ(console.ReadKey(2000), "y");
}

// Cursor and function keys with Ctrl, Shift or Alt, as xterm sends them, and
// control sequences no terminal description names: whatever TERM says, each
// is one key, read to its final byte, and never Esc followed by the rest. The
// ones the PC has codes for keep them; the rest are the unknown key.
TEST_F(TerminalTest, ModifiedKeysAreOneKeyOnEveryTerminal) {
  const std::string unknown = Ext(keys::kUnknown);
  const struct {
    std::string sent;
    std::string expected;
  } cases[] = {
      {"\033[1;5A", unknown},   // Ctrl-Up
      {"\033[1;2A", unknown},   // Shift-Up
      {"\033[1;3B", unknown},   // Alt-Down
      {"\033[1;2P", unknown},   // Shift-F1
      {"\033[15;5~", unknown},  // Ctrl-F5
      {"\033[3;5~", unknown},   // Ctrl-Del
      {"\033[1;5D", Ext(keys::kCtrlLeft)},
      {"\033[1;5C", Ext(keys::kCtrlRight)},
      {"\033[5;5~", Ext(keys::kCtrlPgUp)},
      {"\033[6;5~", Ext(keys::kCtrlPgDn)},
      {"\033[1;5H", Ext(keys::kCtrlHome)},
      {"\033[1;5F", Ext(keys::kCtrlEnd)},
      {"\033[Z", Ext(keys::kShiftTab)},
      {"\033[99x", unknown},  // a sequence no terminal has
      {"\033O2P", unknown},   // Shift-F1 in the SS3 form
  };
  for (const char* type :
       {"xterm-256color", "xterm", "screen", "tmux-256color", "linux", "vt100"}) {
    Pty pty(25, 80);
    Open(pty, type);
    for (const auto& c : cases) {
      // A key typed behind it is a key of its own.
      pty.Send(c.sent + "k");
      EXPECT_EQ(console.ReadKey(2000), c.expected) << type << ": sent " << Shown(c.sent);
      EXPECT_EQ(console.ReadKey(2000), "k") << type << ": sent " << Shown(c.sent);
      EXPECT_EQ(console.ReadKey(0), std::nullopt) << type << ": sent " << Shown(c.sent);
    }
    console.Close();
  }
}

// Waiting for a key sleeps in the kernel until the key comes: the thread gives
// up the processor once, instead of waking again and again to look.
TEST_F(TerminalTest, WaitingForAKeyBlocks) {
  Pty pty(25, 80);
  Open(pty);
  EXPECT_EQ(console.ReadKey(0), std::nullopt) << "looking at the keyboard finds nothing";

  struct rusage before, after;
  getrusage(RUSAGE_THREAD, &before);
  EXPECT_EQ(console.ReadKey(300), std::nullopt);
  getrusage(RUSAGE_THREAD, &after);
  EXPECT_LE(after.ru_nvcsw - before.ru_nvcsw, 3) << "a wait for a key must block, not poll";

  // A key that comes during a wait without limit ends it.
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty.Send("k");
  });
  getrusage(RUSAGE_THREAD, &before);
  EXPECT_EQ(console.ReadKey(-1), "k");
  getrusage(RUSAGE_THREAD, &after);
  typist.join();
  EXPECT_LE(after.ru_nvcsw - before.ru_nvcsw, 4);
}

TEST_F(TerminalTest, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  Pty pty(20, 60);
  std::string error;
  ASSERT_TRUE(console.OpenOnFd(pty.slave(), pty.slave(), &error, "xterm-256color")) << error;
  ASSERT_TRUE(pty.WaitFor("at least 80 x 25"));
  EXPECT_TRUE(console.TooSmall());
  console.Write(1, 1, "Main Menu", 15, 1);
  console.Flush();
  pty.WaitQuiet();
  EXPECT_EQ(pty.Seen().find("Main Menu"), std::string::npos);

  pty.Resize(30, 100);
  // The resize is handled inside the read and never returned as a key.
  EXPECT_EQ(console.ReadKey(300), std::nullopt);
  EXPECT_FALSE(console.TooSmall());
  ASSERT_TRUE(pty.WaitFor("Main Menu"));

  pty.Take();
  pty.Resize(24, 80);
  EXPECT_EQ(console.ReadKey(300), std::nullopt);
  ASSERT_TRUE(pty.WaitFor("at least 80 x 25"));
  // Keys typed while the screen is hidden do not act unseen.
  pty.Send("8y");
  EXPECT_EQ(console.ReadKey(300), std::nullopt);

  // A resize while the program waits for a key without limit: the screen
  // comes back at once, before any key.
  pty.Take();
  bool drawnBeforeKey = false;
  std::thread user([&] {
    pty.Resize(25, 80);
    drawnBeforeKey = pty.WaitFor("Main Menu");
    pty.Send("q");
  });
  EXPECT_EQ(console.ReadKey(-1), "q");
  user.join();
  EXPECT_TRUE(drawnBeforeKey);
  EXPECT_FALSE(console.TooSmall());

  // A resize while the program is busy drawing is taken on by the next flush.
  pty.Take();
  pty.Resize(20, 70);
  console.Write(2, 1, "Busy", 7, 0);
  console.Flush();
  EXPECT_TRUE(console.TooSmall());
  ASSERT_TRUE(pty.WaitFor("(it is 70 x 20)"));
}

TEST_F(TerminalTest, WithoutUtf8LinesUseTheAlternateCharacterSet) {
  std::setlocale(LC_CTYPE, "C");
  Pty pty(25, 80);
  Open(pty);
  EXPECT_FALSE(console.Utf8());
  console.Write(2, 2, "\xDA\xC4\xBF caf\x82 \x10", 7, 0);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("caf"));
  pty.WaitQuiet();
  std::string out = pty.Seen();
  // The alternate set switched on, at most the colours set, then the lines.
  EXPECT_TRUE(std::regex_search(out, std::regex("\033\\(0(\033\\[[0-9;]*m)*lqk")))
      << "line drawing in the alternate set";
  EXPECT_NE(out.find("cafe"), std::string::npos) << "letters outside ASCII have stand-ins";
  for (unsigned char c : out) EXPECT_LT(c, 128) << "only ASCII on a terminal without UTF-8";
}

TEST_F(TerminalTest, ColoursOnAnEightColourTerminal) {
  Pty pty(25, 80);
  Open(pty, "linux");
  EXPECT_EQ(console.Depth(), ColourDepth::k8);
  console.Write(1, 1, "Bright", 14, 1);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("Bright"));
  std::string out = pty.Seen();
  // Brown (ANSI 3) on blue (ANSI 4), in bold.
  EXPECT_TRUE(std::regex_search(out, std::regex("\033\\[[0-9;]*1[0-9;]*m|\033\\[1m")));
  EXPECT_NE(out.find("33"), std::string::npos);
  EXPECT_NE(out.find("44"), std::string::npos);
  console.Close();

  // Light blue on blue: bold blue where bold shows bright (the Linux
  // console), bold white where it may not.
  const struct {
    const char* type;
    const char* foreground;
  } cases[] = {{"linux", "\033[34m"}, {"xterm", "\033[37m"}, {"screen", "\033[37m"}};
  for (const auto& c : cases) {
    Pty other(25, 80);
    Open(other, c.type);
    console.Write(2, 1, "Prompt", 9, 1);
    console.Flush();
    ASSERT_TRUE(other.WaitFor("Prompt")) << c.type;
    const std::string sent = other.Seen();
    // The foreground set last before the text.
    const std::string before = sent.substr(0, sent.find("Prompt"));
    const size_t last = before.rfind("\033[3");
    ASSERT_NE(last, std::string::npos) << c.type;
    EXPECT_EQ(before.substr(last, 5), c.foreground) << c.type << ": " << Shown(before.substr(last));
    console.Close();
  }
}

// Blinking, bright and light-background cells on terminals with 256, 8 and
// no colours: each text is preceded by the attributes that show it.
TEST_F(TerminalTest, AttributesOnEachKindOfTerminal) {
  // One SGR sequence with the given parameter among its own (not inside a
  // 38;5;n colour), then any more SGR sequences, then the text. (Some
  // terminals also shift in the normal character set after each one.)
  auto with = [](const std::string& parameter, const std::string& text) {
    return std::regex("\033\\[0(;[0-9]+)*;" + parameter +
                      "(;[0-9]+)*m[\x0e\x0f]?(\033\\[[0-9;]*m[\x0e\x0f]?)*" + text);
  };
  const struct {
    const char* type;
    std::regex expected;
    const char* what;
  } cases[] = {
      {"xterm-256color", with("5", "Blink"), "blink"},
      {"xterm-256color", std::regex("38;5;16m\033\\[48;5;248mBox"), "black on light grey"},
      {"linux", with("5", "Blink"), "blink"},
      {"linux", with("1", "Hi"), "bright as bold"},
      {"linux", std::regex("\033\\[30m\033\\[47mBox"), "black on light grey"},
      {"vt100", with("5", "Blink"), "blink"},
      {"vt100", with("1", "Hi"), "bright as bold"},
      {"vt100", with("7", "Box"), "light background as reverse"},
  };
  for (const auto& c : cases) {
    Pty pty(25, 80);
    console.Clear(7, 0);
    Open(pty, c.type);
    console.Write(1, 1, "Blink", 16 + 15, 1);
    console.Write(1, 10, "Box", 0, 7);
    console.Write(1, 20, "Hi", 15, 1);
    console.Flush();
    ASSERT_TRUE(pty.WaitFor("Hi")) << c.type;
    pty.WaitQuiet();
    const std::string out = pty.Take();
    EXPECT_TRUE(std::regex_search(out, c.expected)) << c.type << ": " << c.what;
    if (std::string(c.type) == "vt100") {
      EXPECT_FALSE(std::regex_search(out, std::regex("\033\\[[34][0-9]m"))) << "no colours";
    }
    console.Close();
  }
}

// Without colours the cells on the paper, the background the screen was
// cleared in, are in normal video and all others reversed; a new paper
// shows every cell again, the unchanged ones too.
TEST_F(TerminalTest, WithoutColoursThePaperIsNormalAndTheRestReversed) {
  Pty pty(25, 80);
  Open(pty, "vt100");
  ASSERT_EQ(console.Depth(), ColourDepth::kNone);
  // Whether `text` is written in normal video: no attribute set since the
  // last reset before it (a cell that needs none may follow a mere move).
  const auto normal = [](const std::string& out, const std::string& text) {
    const size_t at = out.find(text);
    if (at == std::string::npos) return false;
    static const std::regex sgr("\033\\[([0-9;]*)m");
    std::string last;
    for (std::sregex_iterator it(out.begin(), out.begin() + static_cast<long>(at), sgr), end;
         it != end; ++it) {
      last = (*it)[1];
    }
    return last.empty() || last == "0";
  };
  const auto reversed = [](const std::string& text) {
    return std::regex("\033\\[0(;[0-9]+)*;7(;[0-9]+)*m[\x0e\x0f]?" + text);
  };
  console.Clear(15, 1);
  console.Write(2, 1, "Paper", 7, 1);
  console.Write(3, 1, "Field", 7, 3);
  console.Write(4, 1, "Same", 7, 1);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("Same"));
  pty.WaitQuiet();
  std::string out = pty.Take();
  EXPECT_TRUE(normal(out, "Paper")) << out;
  EXPECT_TRUE(std::regex_search(out, reversed("Field"))) << out;
  EXPECT_TRUE(normal(out, "Same")) << out;

  console.Clear(15, 0);
  console.Write(4, 1, "Same", 7, 1);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("Same"));
  pty.WaitQuiet();
  out = pty.Take();
  EXPECT_TRUE(std::regex_search(out, reversed("Same"))) << out;
}

TEST_F(TerminalTest, CloseRestoresTheTerminal) {
  Pty pty(25, 80);
  Open(pty);
  struct termios modes;
  tcgetattr(pty.slave(), &modes);
  EXPECT_EQ(modes.c_lflag & ICANON, 0u) << "raw while open";
  console.Close();
  ASSERT_TRUE(pty.WaitFor("\033[?1049l"));
  tcgetattr(pty.slave(), &modes);
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
  console.Close();
  RestoreTerminal();
  EXPECT_FALSE(console.IsOpen());
  EXPECT_EQ(console.ReadKey(0), std::nullopt);
}

TEST_F(TerminalTest, NoTerminalGivesAMessage) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string error;
  EXPECT_FALSE(console.OpenOnFd(fds[0], fds[1], &error, "xterm-256color"));
  EXPECT_NE(error.find("terminal"), std::string::npos) << error;
  close(fds[0]);
  close(fds[1]);

  // Terminal types that cannot be used, in this process, so that the leak
  // checker of the sanitizer run sees whatever a refusal leaves allocated,
  // and the terminal the same one each time. The console opens afterwards.
  Pty pty(25, 80);
  const struct {
    const char* type;
    const char* says;
  } refused[] = {
      {"no-such-terminal-type", "does not know the terminal type \"no-such-terminal-type\""},
      {"dumb", "\"dumb\" (TERM), which cannot place the cursor"},
  };
  for (const auto& r : refused) {
    std::string message;
    EXPECT_FALSE(console.OpenOnFd(pty.slave(), pty.slave(), &message, r.type)) << r.type;
    EXPECT_NE(message.find(r.says), std::string::npos) << message;
    EXPECT_FALSE(console.IsOpen());
  }
  Open(pty);
  EXPECT_TRUE(console.IsOpen());
  console.Close();

  // Without a controlling terminal, as under cron.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    RealPlatform real;
    std::string message;
    bool opened = real.Open(&message);
    _exit(opened ? 1 : message.find("needs a terminal") != std::string::npos ? 0 : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A terminal that goes away (the window closed) ends the program instead of
// leaving it spinning on a dead terminal.
TEST_F(TerminalTest, HangUpEndsTheProgram) {
  int master = -1, slave = -1;
  struct winsize ws = {25, 80, 0, 0};
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  std::string error;
  ASSERT_TRUE(console.OpenOnFd(slave, slave, &error, "xterm-256color")) << error;
  close(slave);
  close(master);
  int code = -1;
  try {
    console.ReadKey(5000);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 128 + SIGHUP);
  EXPECT_FALSE(console.IsOpen());
}

// A signal that ends the program puts the terminal back first.
TEST_F(TerminalTest, EndingSignalRestoresTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    Pty pty(25, 80, false);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TerminalConsole c;
      std::string error;
      if (!c.OpenOnFd(pty.slave(), pty.slave(), &error, "xterm-256color")) _exit(2);
      c.Write(1, 1, "running", 7, 0);
      c.Flush();
      raise(sig);
      _exit(3);
    }
    // Keep the master drained while the child runs.
    std::string seen;
    int status = 0;
    auto start = Clock::now();
    while (waitpid(child, &status, WNOHANG) == 0 && MsSince(start) < 5000) {
      struct pollfd p = {pty.master(), POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        char buffer[4096];
        ssize_t n = read(pty.master(), buffer, sizeof buffer);
        if (n > 0) seen.append(buffer, static_cast<size_t>(n));
      }
    }
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig;
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    struct termios modes;
    tcgetattr(pty.slave(), &modes);
    EXPECT_NE(modes.c_lflag & ICANON, 0u) << "signal " << sig;
    EXPECT_NE(seen.find("running"), std::string::npos);
  }
}

// The first screen goes out once: opening sends no screen of its own, and
// the first Flush clears the terminal with its own command and writes each
// cell once, also where the terminal cannot clear in a colour (tmux).
TEST_F(TerminalTest, TheFirstScreenIsDrawnOnce) {
  for (const char* type : {"tmux-256color", "xterm-256color"}) {
    Pty pty(25, 80);
    std::string error;
    ASSERT_TRUE(console.OpenOnFd(pty.slave(), pty.slave(), &error, type)) << error;
    pty.WaitQuiet();
    const std::string opening = pty.Take();
    EXPECT_EQ(VisibleText(opening).find_first_not_of("\r\n\x0e\x0f"), std::string::npos)
        << type << ": opening draws nothing";
    console.Clear(15, 1);
    console.Write(12, 30, "First screen", 14, 1);
    console.Flush();
    ASSERT_TRUE(pty.WaitFor("First screen")) << type;
    pty.WaitQuiet();
    const std::string screen = pty.Take();
    const std::string text = VisibleText(screen);
    // A blank for each blank cell, and at most one more for putting in the
    // last cell (row 25, column 80) without scrolling.
    EXPECT_LE(std::count(text.begin(), text.end(), ' '), 2000 - 12 + 2) << type;
    EXPECT_TRUE(screen.find("\033[H\033[J") != std::string::npos ||
                screen.find("\033[H\033[2J") != std::string::npos)
        << type << ": cleared with the terminal's command";
    console.Close();
  }
}

// A long pass asks for its progress to be shown now and then; the terminal
// backend lets a request go by while it flushed only a moment ago.
TEST_F(TerminalTest, FlushSoonWaitsForItsInterval) {
  Pty pty(25, 80);
  Open(pty);
  console.passFlushMs = 3600 * 1000;
  console.Write(5, 5, "progress", 7, 0);
  console.FlushSoon();
  pty.WaitQuiet();
  EXPECT_EQ(pty.Take().find("progress"), std::string::npos) << "flushed too soon";
  console.passFlushMs = 0;
  console.FlushSoon();
  EXPECT_TRUE(pty.WaitFor("progress"));
}

// How many bytes a full redraw costs (reported, for the benchmark notes).
TEST_F(TerminalTest, FullRedrawOfABusyScreen) {
  Pty pty(25, 80);
  Open(pty);
  // A framed screen: border, title, menu lines, a box, the status line.
  console.Clear(7, 1);
  std::string rule(78, '\xCD');
  console.Write(1, 1, "\xC9" + rule + "\xBB", 11, 1);
  for (int r = 2; r < 24; ++r) {
    console.Write(r, 1, "\xBA", 11, 1);
    console.Write(r, 80, "\xBA", 11, 1);
  }
  console.Write(24, 1, "\xC8" + rule + "\xBC", 11, 1);
  console.Write(2, 30, "MAIN MENU", 14, 1);
  for (int i = 0; i < 8; ++i) {
    console.Write(5 + 2 * i, 20, std::to_string(i + 1) + "  Menu entry number " + std::to_string(i),
                  15, 1);
    console.Write(5 + 2 * i, 24, "M", 14, 1);
  }
  console.Write(12, 45, "\xDA" + std::string(25, '\xC4') + "\xBF", 0, 7);
  console.Write(13, 45, "\xB3 Message in a box here  \xB3", 0, 7);
  console.Write(14, 45, "\xC0" + std::string(25, '\xC4') + "\xD9", 0, 7);
  console.Write(25, 1, std::string(80, ' '), 0, 3);
  console.Write(25, 2,
                "\x9F"
                "1=Help  Esc=Exit  Filter: NONE        12-21-2026",
                0, 3);
  console.Flush();
  ASSERT_TRUE(pty.WaitFor("12-21-2026"));
  pty.WaitQuiet();
  size_t framed = pty.Take().size();

  // Worst case: every cell another character and colour.
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      int n = r * 80 + c;
      console.Write(r, c, std::string(1, static_cast<char>(33 + n % 200)), n % 16, (n / 16) % 8);
    }
  }
  console.Flush();
  pty.WaitQuiet(150);
  size_t worst = pty.Take().size();

  // A complete repaint from scratch of the framed screen, as after a resize.
  console.Clear(7, 1);
  console.Flush();
  pty.WaitQuiet();
  pty.Take();
  console.Redraw();
  pty.WaitQuiet();
  size_t blankRepaint = pty.Take().size();

  std::printf("[ bytes ] framed screen %zu, every cell different %zu, blank repaint %zu\n", framed,
              worst, blankRepaint);
  RecordProperty("framed_bytes", static_cast<int>(framed));
  RecordProperty("worst_bytes", static_cast<int>(worst));
  EXPECT_LT(framed, 12000u);
  EXPECT_LT(worst, 60000u);
}

}  // namespace
}  // namespace tellara::platform
