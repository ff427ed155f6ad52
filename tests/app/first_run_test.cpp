// The start-up screens: the title screen, the first-run set-up, the check for
// the support files, and whole starts of the program from an empty directory.
#include "app/first_run.h"

#include <algorithm>
#include <filesystem>

#include "app/error_handler.h"
#include "app/program_reset.h"
#include "app/startup.h"
#include "app/title_screen.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "options/personal_data.h"
#include "platform/keys.h"
#include "screen/field_editor.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2) {
    lines.push_back(bytes.substr(start, at - start));
  }
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return lines;
}

// A keyboard whose every look at the keys lets `stepMs` pass on the clock, so
// that the title screen can see the clock jump over the second it waits for.
// It gives up after `maxReads` looks, so that a wait that never ends fails
// instead of hanging.
class JumpingKeyboard : public platform::Keyboard {
 public:
  JumpingKeyboard(platform::HeadlessClock& clock, long stepMs, int maxReads)
      : clock_(clock), stepMs_(stepMs), maxReads_(maxReads) {}
  std::optional<std::string> Read(int) override {
    if (++reads > maxReads_) throw platform::KeyScriptExhausted();
    clock_.Advance(stepMs_);
    return std::nullopt;
  }
  int reads = 0;

 private:
  platform::HeadlessClock& clock_;
  long stepMs_;
  int maxReads_;
};

// Delegates to the key script and keeps a copy of the screen as it stood at
// the first look at the keyboard.
class ScreenAtFirstRead : public platform::Keyboard {
 public:
  explicit ScreenAtFirstRead(platform::HeadlessKeyboard& keys) : keys_(keys) {}
  std::optional<std::string> Read(int timeoutMs) override {
    if (!taken) {
      shot = *static_cast<platform::HeadlessConsole*>(platform::current.console);
      taken = true;
    }
    return keys_.Read(timeoutMs);
  }
  bool taken = false;
  platform::HeadlessConsole shot;

 private:
  platform::HeadlessKeyboard& keys_;
};

class TitleScreenTest : public ScenarioTest {};

TEST_F(TitleScreenTest, LayoutInFixedColours) {
  // Colours chosen by the user do not reach the title screen.
  colWorkSpace_fg = 4;
  colWorkSpace_bg = 2;
  Type("k");
  ShowTitleScreen();
  // What was on the screen when the key came is gone: white on black, blank.
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_EQ(At(12, 1).fg, 15);
  EXPECT_EQ(At(12, 1).bg, 0);
  EXPECT_EQ(menuTop, 2);

  // Draw it again to look at it as it waits.
  ScreenAtFirstRead snapshot(hp.keyboard);
  platform::current.keyboard = &snapshot;
  Type("x");
  ShowTitleScreen();
  ASSERT_TRUE(snapshot.taken);
  auto text = [&](int row, int col, int len) { return snapshot.shot.RowText(row, col, len); };
  auto g = [&](int row, int col) { return snapshot.shot.At(row, col); };
  // Background blue with black text outside the boxes.
  EXPECT_EQ(g(1, 1).bg, 1);
  EXPECT_EQ(g(1, 1).fg, 0);
  EXPECT_EQ(g(15, 40).bg, 1);
  // The big box: top on row 2, nine inner rows, bottom on row 12.
  const int left = static_cast<int>(text(2, 1, 80).find('\xC9')) + 1;
  ASSERT_GT(left, 1);
  const int right = static_cast<int>(text(2, 1, 80).find('\xBB')) + 1;
  const int inner = right - left - 1;
  EXPECT_EQ(left, (80 - inner) / 2) << "centred like every box";
  EXPECT_EQ(g(12, left).ch, 0xC8);
  EXPECT_EQ(g(12, right).ch, 0xBC);
  for (int row = 3; row <= 11; ++row) {
    EXPECT_EQ(g(row, left).ch, 0xBA) << row;
    EXPECT_EQ(g(row, right).ch, 0xBA) << row;
  }
  EXPECT_EQ(g(2, left).fg, 11);
  EXPECT_EQ(g(2, left).bg, 3);
  EXPECT_EQ(g(7, left + 1).fg, 14);
  EXPECT_EQ(g(7, left + 1).bg, 0);
  // The inside is as wide as its widest line with a blank on either side.
  EXPECT_EQ(g(3, left + 1).ch, ' ');
  EXPECT_EQ(text(3, left + 1, inner), std::string(static_cast<size_t>(inner), ' '));
  bool nameLineFillsTheBox = false;
  for (int row = 4; row <= 8; ++row) {
    EXPECT_EQ(g(row, left + 1).ch, ' ') << row;
    EXPECT_EQ(g(row, right - 1).ch, ' ') << row;
    if (g(row, left + 2).ch != ' ' && g(row, right - 2).ch != ' ') nameLineFillsTheBox = true;
  }
  EXPECT_TRUE(nameLineFillsTheBox);
  const int version = static_cast<int>(text(10, 1, 80).find("Version 1.0")) + 1;
  EXPECT_EQ(version, CentreColumn(11));
  EXPECT_EQ(g(10, version).fg, 14);
  EXPECT_EQ(text(11, left + 1, inner), std::string(static_cast<size_t>(inner), ' '));
  // The key box on rows 22 to 24.
  EXPECT_EQ(text(23, CentreColumn(34), 34), " Strike any key to continue . . . ");
  EXPECT_EQ(g(23, CentreColumn(34)).fg, 14);
  EXPECT_EQ(g(23, CentreColumn(34)).bg, 0);
  EXPECT_EQ(g(22, CentreColumn(34) - 2).ch, 0xC9);
  EXPECT_EQ(g(22, CentreColumn(34) - 2).fg, 11);
  EXPECT_EQ(g(22, CentreColumn(34) - 2).bg, 3);
  EXPECT_EQ(g(24, CentreColumn(34) + 35).ch, 0xBC);
  EXPECT_EQ(text(25, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(Tones().empty());
}

TEST_F(TitleScreenTest, KeyEndsItAndIsConsumed) {
  Type("ab");
  ShowTitleScreen();
  EXPECT_EQ(hp.keyboard.Pending(), 1u) << "only the first key was taken";
  ReadKey();
  EXPECT_EQ(keyPressed, "b");
}

TEST_F(TitleScreenTest, EndsByItselfAfterTenSeconds) {
  const struct {
    int second;
    int endSecond;
  } cases[] = {{0, 10}, {30, 40}, {49, 59}, {50, 0}, {55, 5}, {59, 9}};
  for (const auto& c : cases) {
    hp.clock.SetTime(10, 20, c.second);
    ShowTitleScreen();
    EXPECT_EQ(hp.clock.SecondsOfDay() % 60, c.endSecond) << "started at " << c.second;
    EXPECT_EQ(hp.clock.SecondsOfDay(), (10 * 60 + 20) * 60 + c.second + 10);
  }
}

TEST_F(TitleScreenTest, EndsWhenTheClockJumpsOverTheAwaitedSecond) {
  // Each look at the keyboard costs three seconds: the seconds go 0, 3, ...,
  // 9, 12 and never read 10.
  hp.clock.SetTime(8, 0, 0);
  JumpingKeyboard keyboard(hp.clock, 3000, 100);
  platform::current.keyboard = &keyboard;
  ShowTitleScreen();
  EXPECT_EQ(keyboard.reads, 4);
}

TEST_F(TitleScreenTest, EndsAcrossMidnight) {
  hp.clock.SetTime(23, 59, 55);
  JumpingKeyboard keyboard(hp.clock, 4000, 100);
  platform::current.keyboard = &keyboard;
  ShowTitleScreen();
  EXPECT_EQ(keyboard.reads, 3);
}

class InitialSetupTest : public ScenarioTest {
 protected:
  // A first run: no options, default colours and sound on.
  void FreshCase() override {
    ScenarioTest::FreshCase();
    ResetProgramState();
    soundSetting = "ON";
  }
};

TEST_F(InitialSetupTest, SetupScreenThenSavedPersonalData) {
  ScreenAtFirstRead watch(hp.keyboard);
  platform::current.keyboard = &watch;

  Key(' ');  // the key wait of the set-up screen
  Type("Grace Hopper");
  Ext(keys::kF10);
  InitialSetup();

  // The set-up screen as it waited for its key.
  ASSERT_TRUE(watch.taken);
  auto rowText = [&](int row, int col, int len) { return watch.shot.RowText(row, col, len); };
  auto cell = [&](int row, int col) { return watch.shot.At(row, col); };
  const std::string title = "                   I N I T I A L   S E T U P";
  EXPECT_EQ(rowText(6, 6, static_cast<int>(title.size())), title);
  EXPECT_EQ(cell(6, 25).fg, colTitlePrompt_fg);
  const char* lines[] = {
      "Before using TELLARA, you must enter certain in-",
      "formation to assist in processing your data.",
      "",
      "Please complete the requested data on the next screen.  You may",
      "edit as you type, but do not be concerned if you later discover",
      "that you have made an error.  You may change any of the values",
      "from Program Options on the MAIN MENU.",
  };
  for (int i = 0; i < 7; ++i) {
    const std::string line = lines[i];
    EXPECT_EQ(rowText(10 + i, 1, 80), "     " + line + std::string(75 - line.size(), ' '))
        << "row " << 10 + i;
  }
  EXPECT_EQ(cell(10, 6).fg, colText_fg);
  for (int col : {19, 25}) EXPECT_EQ(cell(10, col).fg, colTextHighlight_fg) << col;
  EXPECT_EQ(cell(10, 26).fg, colText_fg);
  for (int col : {11, 25, 34, 42}) EXPECT_EQ(cell(16, col).fg, colTextHighlight_fg) << col;
  EXPECT_EQ(cell(16, 26).fg, colText_fg);
  EXPECT_EQ(cell(16, 43).fg, colText_fg);
  EXPECT_EQ(rowText(22, CentreColumn(34), 34), " Strike any key to continue . . . ");

  // Then PERSONAL DATA saved the defaults and the name.
  EXPECT_FALSE(initialSetupActive);
  EXPECT_EQ(personalName, "Grace Hopper");
  const auto file = CrLfLines(dir.Read("zeb.cfg"));
  ASSERT_EQ(file.size(), 91u);
  EXPECT_EQ(file[0], "\"Grace Hopper\"");
  EXPECT_EQ(file[7], "\"Complete TELLARA List\"");
  EXPECT_EQ(file[24], "\"ON\"");
  EXPECT_EQ(file[50], "1");
  EXPECT_EQ(file[51], "3");
}

TEST_F(InitialSetupTest, EveryEndOfEditingAsksEvenWithoutChanges) {
  // Nothing typed: the first-run screen still asks, and yes without a name
  // is refused until one is given.
  const struct {
    const char* name;
    std::vector<std::string> endKeys;
  } cases[] = {
      {"Esc", {"\x1b"}},
      {"Enter through all fields", {"\r", "\r", "\r", "\r", "\r", "\r", "\r"}},
  };
  for (const auto& c : cases) {
    FreshCase();
    fs::remove(dir.File("zeb.cfg"));
    Key(' ');
    for (const auto& k : c.endKeys) hp.keyboard.Push(k);
    Type("Y");  // save: refused, no name
    Type("Ada");
    Ext(keys::kF10);
    InitialSetup();
    EXPECT_EQ(personalName, "Ada") << c.name;
    EXPECT_TRUE(dir.Exists("zeb.cfg")) << c.name;
  }
}

TEST_F(InitialSetupTest, DecliningToSaveEndsTheProgramWithoutWriting) {
  Key(' ');
  Type("Grace Hopper");
  Key(keys::kEsc);
  Type("N");
  EXPECT_THROW(InitialSetup(), ProgramExit);
  EXPECT_FALSE(dir.Exists("zeb.cfg"));
  EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});
}

// Alt-N and Alt-Y are keys the form does not know: they beep, and neither
// ends the first run nor loses what was typed.
TEST_F(InitialSetupTest, AltKeysOnPersonalDataLoseNothing) {
  const int altN = 49, altY = 21;
  Key(' ');
  Type("Grace Hopper");
  Ext(altN);
  Ext(altY);
  Ext(keys::kF10);
  InitialSetup();
  EXPECT_EQ(personalName, "Grace Hopper");
  EXPECT_EQ(CrLfLines(dir.Read("zeb.cfg")).at(0), "\"Grace Hopper\"");
  const std::pair<int, int> beep{100, 4};
  EXPECT_EQ(std::count(Tones().begin(), Tones().end(), beep), 2);
}

class RequiredFilesTest : public ScenarioTest {};

TEST_F(RequiredFilesTest, AllPresentReturnsSilently) {
  CheckRequiredFiles();
  EXPECT_TRUE(Tones().empty());
  EXPECT_EQ(hp.keyboard.reads, 0);
}

TEST_F(RequiredFilesTest, NamesAreFoundInAnyCase) {
  fs::rename(dir.File("zeb.hlp"), dir.File("ZEB.HLP"));
  fs::rename(dir.File("zeb.idx"), dir.File("Zeb.Idx"));
  CheckRequiredFiles();
  EXPECT_TRUE(Tones().empty());
}

TEST_F(RequiredFilesTest, ProblemScreenListsAllThreeFiles) {
  for (const char* missing : {"zeb.err", "zeb.hlp", "zeb.idx"}) {
    fs::remove(dir.File(missing));
    Tones().clear();
    Key('q');
    Type("z");  // left for whatever would come next
    try {
      CheckRequiredFiles();
      ADD_FAILURE() << missing << ": the program should end";
    } catch (const ProgramExit& exit) {
      EXPECT_NE(exit.code, 0);
    }
    EXPECT_EQ(hp.keyboard.Pending(), 1u) << "one key ends the screen";
    hp.keyboard.Read(0);

    EXPECT_EQ(Text(3, CentreColumn(23), 23), "***  P R O B L E M  ***") << missing;
    EXPECT_EQ(At(3, CentreColumn(23)).fg, colTitlePrompt_fg);
    EXPECT_TRUE(At(3, CentreColumn(23)).blink);
    const std::string lines[] = {
        "TELLARA cannot find all required files.  Check to",
        "be sure the following files are in the current subdirectory:",
        "",
        std::string(18, ' ') + "ZEB.ERR",
        std::string(18, ' ') + "ZEB.IDX",
        std::string(18, ' ') + "ZEB.HLP",
        "",
        "",
        "To resolve the problem, try re-installing TELLARA",
        "from your original distribution diskette.  THIS WILL NOT AFFECT",
        "YOUR CUSTOM OPTIONS FILE.  If the problem persists after this,",
        "contact QUILLORY for assistance.",
    };
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(Row(6 + i), "     " + lines[i] + std::string(75 - lines[i].size(), ' '))
          << missing << " row " << 6 + i;
    }
    EXPECT_EQ(At(7, 6).fg, colText_fg);
    EXPECT_EQ(At(14, 6).fg, colText_fg);
    for (int row = 9; row <= 11; ++row) EXPECT_EQ(At(row, 24).fg, colTextHighlight_fg) << row;
    const struct { int row, col, len; } highlighted[] = {{6, 6, 7}, {14, 48, 7}, {17, 14, 8}};
    for (const auto& h : highlighted) {
      EXPECT_EQ(At(h.row, h.col).fg, colTextHighlight_fg) << h.row;
      EXPECT_EQ(At(h.row, h.col + h.len - 1).fg, colTextHighlight_fg) << h.row;
      EXPECT_NE(At(h.row, h.col + h.len).fg, colTextHighlight_fg) << h.row;
      EXPECT_NE(At(h.row, h.col - 1).fg, colTextHighlight_fg) << h.row;
    }
    // The key box was at row 20 and blanked its rows after the key.
    EXPECT_EQ(Row(21), std::string(80, ' '));
    std::vector<std::pair<int, int>> problem;
    for (int hz = 200; hz >= 100; hz -= 10) problem.emplace_back(hz, 1);
    EXPECT_EQ(Tones(), problem);
    CopySupportFiles(dir);
  }
}

// Whole starts of the program, as main runs it.
class StartupTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    ResetProgramState();
  }
  // Runs the program on the queued keys; the exit code, or -1 when the keys
  // ran out (in the main menu, for these tests).
  int Run(const std::vector<std::string>& args = {}) {
    try {
      return RunProgram(args);
    } catch (const platform::KeyScriptExhausted&) {
      return -1;
    }
  }
  bool AtMainMenu() const { return Find(6, " M A I N   M E N U ") > 0; }
};

TEST_F(StartupTest, FirstRunSavedThenLaterStart) {
  Key(' ');  // title screen
  Key(' ');  // INITIAL SETUP
  Type("   Grace Hopper  ");
  Key(keys::kEnter);
  Type("Navy");
  for (int i = 0; i < 4; ++i) Key(keys::kEnter);  // to the state
  Type("va");                                     // two letters fill it: on to the zip
  Type("12345");
  Key(keys::kEnter);
  Type("y");
  EXPECT_EQ(Run(), -1);
  ASSERT_TRUE(AtMainMenu()) << ScreenDump();
  EXPECT_EQ(Text(2, 4, 13), "Grace Hopper ");

  const auto lines = CrLfLines(dir.Read("zeb.cfg"));
  ASSERT_EQ(lines.size(), 91u);
  EXPECT_EQ(lines[0], "\"Grace Hopper\"");
  EXPECT_EQ(lines[1], "\"Navy\"");
  EXPECT_EQ(lines[5], "\"VA\"");
  EXPECT_EQ(lines[6], "\"12345\"");
  EXPECT_EQ(lines[7], "\"Complete TELLARA List\"");
  EXPECT_EQ(lines[50], "1");
  EXPECT_EQ(lines[51], "3");
  EXPECT_TRUE(dir.Exists("zeb.dat")) << "the scan ran after the set-up";
  EXPECT_TRUE(errorHandlerArmed);

  // The next start: title screen, no set-up, the name on the header line.
  ResetProgramState();
  const std::string saved = dir.Read("zeb.cfg");
  hp.keyboard.reads = 0;
  Key(' ');
  EXPECT_EQ(Run(), -1);
  ASSERT_TRUE(AtMainMenu()) << ScreenDump();
  EXPECT_EQ(Text(2, 4, 13), "Grace Hopper ");
  EXPECT_EQ(dir.Read("zeb.cfg"), saved);
  EXPECT_EQ(hp.keyboard.reads, 2) << "one key for the title, then the main menu";
}

TEST_F(StartupTest, FirstRunDeclinedWritesNothingAndRunsAgain) {
  const auto before = dir.Names();
  Key(' ');
  Key(' ');
  Type("Grace Hopper");
  Key(keys::kEsc);
  Type("n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(dir.Names(), before) << "no zeb.cfg, no zeb.dat";

  // The next start runs the set-up again.
  ResetProgramState();
  Key(' ');
  Key(' ');
  EXPECT_EQ(Run(), -1);
  EXPECT_GT(Find(3, "PERSONAL DATA"), 0) << ScreenDump();
}

TEST_F(StartupTest, MissingSupportFileEndsTheProgramWritingNothing) {
  personalName = "Grace Hopper";
  SetDefaultOptions();
  SaveOptions();
  ResetProgramState();
  fs::remove(dir.File("zeb.idx"));
  const auto before = dir.Names();
  const std::string options = dir.Read("zeb.cfg");
  Key(' ');  // title
  Key(' ');  // problem screen
  EXPECT_NE(Run(), 0);
  EXPECT_EQ(Text(3, CentreColumn(23), 23), "***  P R O B L E M  ***");
  EXPECT_EQ(dir.Names(), before);
  EXPECT_EQ(dir.Read("zeb.cfg"), options);
  EXPECT_FALSE(errorHandlerArmed);
}

TEST_F(StartupTest, DateCheckCommandSkipsTheTitleScreen) {
  personalName = "Grace Hopper";
  SetDefaultOptions();
  SaveOptions();
  ResetProgramState();
  EXPECT_EQ(Run({"check"}), -1);
  EXPECT_TRUE(AtMainMenu()) << ScreenDump();
  EXPECT_EQ(hp.keyboard.reads, 1) << "straight to the main menu";
}

}  // namespace
}  // namespace tellara::testing
