// The real binary in a real terminal: the main menu, the pointer, exit, and
// the terminal put back on every way out.
#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <vector>

#include "platform/tone_player.h"
#include "tmux_session.h"

namespace tellara::e2e {
namespace {

// The terminal after the program: line editing and echo on again, the
// alternate screen left.
// The voluntary context switches of a process so far (-1 when unknown).
long ContextSwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

TEST(MainMenuE2e, MenuPointerAndExit) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  std::string screen = session.Screen();
  EXPECT_NE(screen.find("Test User"), std::string::npos);
  EXPECT_NE(screen.find("1  Work with ZEB File"), std::string::npos);
  EXPECT_NE(screen.find("8  Exit Program"), std::string::npos);
  EXPECT_NE(screen.find("Filters=NONE"), std::string::npos);
  EXPECT_NE(screen.find("\u2550\u2550\u25BA  1  Work with ZEB File"), std::string::npos)
      << "the pointer, in UTF-8";

  // Idle at the menu the program sleeps in its wait for a key: it is not
  // woken while the screen is read over and over.
  const pid_t pid = session.Pid();
  ASSERT_GT(pid, 0);
  const long before = ContextSwitches(pid);
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  const long after = ContextSwitches(pid);
  if (before >= 0) {
    EXPECT_LE(after - before, 2) << "woken without a key: a polling loop?";
  }

  session.Send("Down");
  ASSERT_TRUE(session.WaitFor("\u25BA  2  Set Filters"));
  session.Send("Down");
  ASSERT_TRUE(session.WaitFor("\u25BA  3  Generate Reports"));
  session.Send("Up");
  ASSERT_TRUE(session.WaitFor("\u25BA  2  Set Filters"));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
  ExpectTerminalRestored(session, "after exit");
}

TEST(MainMenuE2e, NoAnswerKeepsTheMenu) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  session.Send("Escape");
  ASSERT_TRUE(session.WaitFor("(Yes/No)?"));
  session.Type("n");
  ASSERT_TRUE(session.WaitFor("Enter Letter or Number of Selection"));
  session.Type("8");
  ASSERT_TRUE(session.WaitFor("(Yes/No)?"));
  session.Send("Enter");
  EXPECT_EQ(session.WaitForExit(), 0);
}

// The terminal sends Alt-Y as Esc and y in one burst: one key the menu does
// not know, not Esc and then "y" to the exit question.
TEST(MainMenuE2e, AltYIsNotEscAndY) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  session.Send("M-y");
  session.Send("Down");
  ASSERT_TRUE(session.WaitFor("\u25BA  2  Set Filters"));
  EXPECT_EQ(session.Screen().find("Confirm:"), std::string::npos);
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

// A zeb.dat of one contact (its last name at byte 26 of the 572), so that the
// start-up scan has something to scan and sounds its done sound.
const std::string kOneContact = std::string(25, ' ') + "Lovelace" + std::string(572 - 33, ' ');

// The real tone generator through ALSA (the session's file device): the done
// sound of the start-up scan, the beep of a refused key and the tone of the
// exit question are played, each tone for its ticks (48000 / 18.2 frames a
// tick) at its pitch, while the program goes on; no bell rings.
TEST(MainMenuE2e, SoundsArePlayedThroughAlsa) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));  // sound on
  dir.Write("zeb.dat", kOneContact);
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  session.Type("7");  // slot 7 is empty: the beep
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
  EXPECT_FALSE(session.BellRang());

  const std::string raw = session.Recording();
  const size_t done = 5 * 2637, beep = 10549, prompt = 5275;  // 5 x 1, 4 and 2 ticks
  EXPECT_EQ(raw.size(), 2 * (done + beep + prompt));
  // A square wave changes sign twice a period: 2 x (1000 + 1250 + 1500 +
  // 1750 + 2000) / 18.2 times for the done sound, 2 x 100 x 4 / 18.2 for the
  // beep (100 Hz) and 2 x 500 x 2 / 18.2 for the question (500 Hz).
  auto sample = [&](size_t k) {
    return static_cast<int16_t>((raw[2 * k] & 0xFF) | (raw[2 * k + 1] << 8));
  };
  int changes = 0;
  for (size_t k = 1; k < raw.size() / 2; ++k) changes += (sample(k) > 0) != (sample(k - 1) > 0);
  EXPECT_NEAR(changes, (2 * 7500 + 2 * 400 + 2 * 1000) / platform::kTicksPerSecond, 20);
}

// Where no tone can be played (no such sound card), a refused key rings the
// terminal bell instead; the done sound does not.
TEST(MainMenuE2e, WithoutASoundDeviceTheBeepRingsTheBell) {
  TellaraDir dir;
  dir.Write(kAlsaConfigName, "pcm.!default { type hw card 7 }\n");
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  dir.Write("zeb.dat", kOneContact);
  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  EXPECT_FALSE(session.BellRang());
  session.Type("7");
  EXPECT_TRUE(session.WaitUntil([&] { return session.BellRang(); }, 10, "the bell"));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

TEST(MainMenuE2e, SmallTerminalGetsANoticeUntilItGrows) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir, "", 60, 20);
  ASSERT_TRUE(session.WaitFor("Please make this terminal at least 80 x 25", 15));
  ASSERT_TRUE(session.WaitFor("60 x 20)."));
  EXPECT_EQ(session.Screen().find("Strike any key"), std::string::npos);

  session.Resize(100, 30);
  ASSERT_TRUE(session.PassTitleScreen());
  EXPECT_EQ(session.Screen().find("Please make"), std::string::npos);

  // One column too few, then exactly enough again.
  session.Resize(79, 25);
  ASSERT_TRUE(session.WaitFor("(it is 79 x 25)."));
  EXPECT_EQ(session.Screen().find("M A I N"), std::string::npos);
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
  ASSERT_TRUE(session.WaitFor("Filters=NONE"));
  session.Send("Down");
  ASSERT_TRUE(session.WaitFor("\u25BA  2  Set Filters"));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
  ExpectTerminalRestored(session, "after exit");
}

// The program talks to the terminal itself, whatever its standard streams
// are, and writes nothing into them.
TEST(MainMenuE2e, RedirectedStreamsDoNotMatter) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir, "</dev/null >stdout.txt 2>stderr.txt");
  ASSERT_TRUE(session.PassTitleScreen());
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
  EXPECT_EQ(dir.Read("stdout.txt"), "");
  EXPECT_EQ(dir.Read("stderr.txt"), "");
  ExpectTerminalRestored(session, "after exit");
}

TEST(MainMenuE2e, EndingSignalsRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    TellaraDir dir;
    dir.Write("zeb.cfg", OptionsFile("Test User"));
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen()) << "signal " << sig;
    const pid_t pid = session.Pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, sig), 0);
    EXPECT_EQ(session.WaitForExit(), 128 + sig) << "signal " << sig;
    ExpectTerminalRestored(session, "signal " + std::to_string(sig));
  }
}

TEST(MainMenuE2e, WithoutATerminalItSaysSoAndFails) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  // setsid: no controlling terminal, as under cron; timeout: it must not hang.
  const std::string out =
      Shell("cd " + Quote(dir.path()) + " && TELLARA_DIR=. timeout 10 setsid " +
            Quote(TELLARA_BINARY) + " </dev/null >stdout.txt 2>stderr.txt; echo status=$?");
  EXPECT_NE(out.find("status=1"), std::string::npos) << out;
  EXPECT_NE(dir.Read("stderr.txt").find("tellara: TELLARA needs a terminal"), std::string::npos)
      << dir.Read("stderr.txt");
  EXPECT_EQ(dir.Read("stdout.txt"), "");
  EXPECT_FALSE(dir.Exists("zeb.dat")) << "nothing is started without a terminal";
}

// The options need no terminal. An argument that starts with "-" and is not
// one of them, or an option with more arguments, gets the usage on standard
// error and status 2, and starts nothing.
TEST(MainMenuE2e, CommandLineOptions) {
  TellaraDir dir;
  const std::string where = std::filesystem::canonical(dir.path()).string();
  const struct {
    const char* args;
    int status;
    std::vector<std::string> out;  // texts on standard output
    std::vector<std::string> err;  // texts on standard error
  } cases[] = {
      {"--help",
       0,
       {"Usage: tellara", "-h, --help", "TELLARA directory", where, "TELLARA_DIR"},
       {}},
      {"-h", 0, {"Usage: tellara", where}, {}},
      {"--version", 0, {"tellara 1.0"}, {}},
      {"-x", 2, {}, {"tellara: unknown option -x", "Usage: tellara", "TELLARA_DIR"}},
      {"--colour", 2, {}, {"unknown option --colour", "Usage: tellara"}},
      {"CHECK -", 2, {}, {"unknown option -", "Usage: tellara"}},
      {"--help CHECK", 2, {}, {"--help takes no other arguments", "Usage: tellara"}},
      // An argument that would clear the terminal is shown, not sent.
      {"\"$(printf '%b' '-\\033[2J')\"", 2, {}, {"unknown option -^[[2J", "Usage: tellara"}},
  };
  for (const auto& c : cases) {
    const std::string status =
        Shell("cd " + Quote(dir.path()) + " && TELLARA_DIR=. setsid " + Quote(TELLARA_BINARY) +
              " " + c.args + " >stdout.txt 2>stderr.txt </dev/null; echo $?");
    EXPECT_EQ(std::stoi(status), c.status) << c.args;
    const std::string out = dir.Read("stdout.txt");
    const std::string err = dir.Read("stderr.txt");
    for (const auto& text : c.out) {
      EXPECT_NE(out.find(text), std::string::npos) << c.args << ": " << text;
    }
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << c.args;
    for (const auto& text : c.err) {
      EXPECT_NE(err.find(text), std::string::npos) << c.args << ": " << text;
    }
    if (c.out.empty()) {
      EXPECT_EQ(out, "") << c.args;
    }
    if (c.err.empty()) {
      EXPECT_EQ(err, "") << c.args;
    }
  }
  EXPECT_FALSE(dir.Exists("zeb.dat")) << "no option starts the program";
}

}  // namespace
}  // namespace tellara::e2e
