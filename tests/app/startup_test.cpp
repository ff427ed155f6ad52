// The command line: which words choose the date-check-only run, and what that
// run leaves out of the start; and a start refused before the main menu.
#include "app/startup.h"

#include <filesystem>

#include "app/error_handler.h"
#include "app/program_reset.h"
#include "core/extra_options.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "data/data_test_support.h"
#include "platform/keys.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

TEST(DateCheckCommandTest, OnlyCheckOrCInAnyCase) {
  const struct {
    const char* commandLine;
    bool dateCheckOnly;
  } cases[] = {
      {"CHECK", true}, {"check", true},   {"   Check", true}, {"c", true},
      {"C", true},     {"  c", true},     {"", false},        {"CHECK X", false},
      {"CHK", false},  {"checks", false}, {"CC", false},      {"X CHECK", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDateCheckCommand(c.commandLine), c.dateCheckOnly) << '"' << c.commandLine << '"';
  }
}

// The headless console that keeps the screen as it stood at its last flush:
// what the terminal was left showing.
class FlushedConsole : public platform::HeadlessConsole {
 public:
  void Flush() override {
    HeadlessConsole::Flush();
    for (int row = 1; row <= platform::kRows; ++row) {
      for (int col = 1; col <= platform::kCols; ++col) flushed[row - 1][col - 1] = At(row, col);
    }
  }
  platform::Cell flushed[platform::kRows][platform::kCols];
};

class CommandLineTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    platform::current.console = &console;
    personalName = "Grace Hopper";
    SetDefaultOptions();
    SaveOptions();
    ResetProgramState();
  }
  // Runs the program; -1 when the keys ran out.
  int Run(const std::vector<std::string>& args) {
    try {
      return RunProgram(args);
    } catch (const platform::KeyScriptExhausted&) {
      return -1;
    }
  }
  bool AtMainMenu() const { return Find(6, " M A I N   M E N U ") > 0; }
  // Options with the date check at start-up on, and a contact whose
  // birthday is today.
  void CheckAtStartup() {
    ResetProgramState();
    SetDefaultOptions();
    checkAtStartup = "YES";
    SaveOptions();
    ResetProgramState();
    ContactRecord record = Contact("Lee", "Ann");
    record.Set(Field::birthMonth, "12");
    record.Set(Field::birthDay, "21");
    record.Set(Field::birthYear, "1990");
    dir.Write("zeb.dat", FileOf({record}));
  }
  bool CheckShown() const { return Find(3, "Ann Lee's") == 1; }
  // The screen cleared to light grey on black, and the terminal brought up
  // to date with it before the program let it go.
  bool ClearedLightGreyOnBlack() const {
    const platform::Cell cleared{' ', 7, 0, false};
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        if (At(row, col) != cleared || console.flushed[row - 1][col - 1] != cleared) return false;
      }
    }
    return true;
  }
  FlushedConsole console;
};

TEST_F(CommandLineTest, TheStartUpCheckComesBeforeTheMainMenu) {
  CheckAtStartup();
  Key(' ');  // the title screen
  EXPECT_EQ(Run({}), -1);
  EXPECT_TRUE(CheckShown()) << ScreenDump();

  ResetProgramState();
  Key(' ');
  Key(keys::kEsc);  // leaves the check
  EXPECT_EQ(Run({}), -1);
  EXPECT_TRUE(AtMainMenu()) << ScreenDump();
}

TEST_F(CommandLineTest, TheCheckRunEndsAfterTheCheck) {
  CheckAtStartup();
  EXPECT_EQ(Run({"CHECK"}), -1);
  EXPECT_TRUE(CheckShown()) << "no title screen first\n" << ScreenDump();

  ResetProgramState();
  Key(keys::kEsc);
  EXPECT_EQ(Run({" check"}), 0);
  EXPECT_TRUE(ClearedLightGreyOnBlack()) << ScreenDump();
  EXPECT_EQ(hp.keyboard.Pending(), 0u);

  // With the setting off the check run goes on into the main menu.
  SetDefaultOptions();
  SaveOptions();
  ResetProgramState();
  EXPECT_EQ(Run({"c"}), -1);
  EXPECT_TRUE(AtMainMenu()) << ScreenDump();
}

TEST_F(CommandLineTest, AFailureInTheStartUpCheckIsReportedAndTheProgramGoesOn) {
  CheckAtStartup();
  dir.Write("zeb.idx", "");  // help then fails: no page for CHECKING DATES
  Ext(keys::kF1);
  EXPECT_EQ(Run({"CHECK"}), -1);
  EXPECT_NE(Find(8, "E R R O R"), 0) << ScreenDump();
  EXPECT_NE(Find(12, "Report Error  62 "), 0) << ScreenDump();

  ResetProgramState();
  Ext(keys::kF1);
  Key(keys::kEsc);  // leaves the error box
  EXPECT_EQ(Run({"CHECK"}), 1) << "the check run ends, telling that it failed";
  EXPECT_TRUE(ClearedLightGreyOnBlack()) << ScreenDump();

  ResetProgramState();
  Key(' ');
  Ext(keys::kF1);
  Key(keys::kEsc);
  EXPECT_EQ(Run({}), -1);
  EXPECT_TRUE(AtMainMenu()) << "an ordinary start goes on to the main menu\n" << ScreenDump();
  EXPECT_TRUE(errorHandlerArmed);
}

TEST_F(CommandLineTest, TheArgumentsAreReadAsOneLine) {
  // "CHECK X" is two arguments that together are not the date-check word:
  // the title screen takes the first key, the main menu the next.
  Key(' ');
  EXPECT_EQ(Run({"CHECK", "X"}), -1);
  EXPECT_TRUE(AtMainMenu()) << ScreenDump();
  EXPECT_EQ(hp.keyboard.reads, 2) << "title screen, then the main menu";
  EXPECT_FALSE(dateCheckOnly);

  ResetProgramState();
  hp.keyboard.reads = 0;
  EXPECT_EQ(Run({"  c"}), -1);
  EXPECT_TRUE(AtMainMenu()) << ScreenDump();
  EXPECT_EQ(hp.keyboard.reads, 1) << "no title screen";
  EXPECT_TRUE(dateCheckOnly);
}

// zeb.opt is read at the start; one that is damaged, or no file at all, gives
// the defaults and the program starts as ever.
TEST_F(CommandLineTest, TheExtraOptionsFileIsReadAndNeverStopsTheStart) {
  const struct {
    const char* what;
    const char* bytes;  // nullptr: a directory of that name
    const char* label;
  } cases[] = {
      {"a good file", "labelStartAt=6\r\n", "6"},
      {"a damaged file", "\x01\x02labelStartAt\r\n=\r\n", "1"},
      {"no file but a directory", nullptr, "1"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir.File("zeb.opt"));
    if (c.bytes != nullptr) {
      dir.Write("zeb.opt", c.bytes);
    } else {
      std::filesystem::create_directory(dir.File("zeb.opt"));
    }
    ResetProgramState();
    hp.keyboard.Clear();
    EXPECT_EQ(Run({"CHECK"}), -1) << c.what;
    EXPECT_TRUE(AtMainMenu()) << c.what << "\n" << ScreenDump();
    EXPECT_EQ(labelStartAt, c.label) << c.what;
  }
}

// The start-up refuses a data file that holds more contacts than it keeps,
// before any file is changed.
class StartupRefusalTest : public ScenarioTest {};

TEST_F(StartupRefusalTest, AnOverFullDataFileStopsTheProgramBeforeTheMainMenu) {
  SaveOptions();
  const std::string file = FileOf(Numbered(1200));
  dir.Write("zeb.dat", file);
  dir.Write("zeb.bak", "last run's backup");
  const auto before = dir.Names();
  try {
    RunProgram({"CHECK"});
    FAIL() << "the program ran on";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.detail, "zeb.dat holds 1200 contacts; TELLARA keeps at most 1000");
  }
  EXPECT_FALSE(errorHandlerArmed);
  EXPECT_EQ(Find(6, "M A I N"), 0) << ScreenDump();
  EXPECT_EQ(dir.Read("zeb.dat"), file);
  EXPECT_EQ(dir.Read("zeb.bak"), "last run's backup");
  EXPECT_EQ(dir.Names(), before);
}

}  // namespace
}  // namespace tellara::testing
