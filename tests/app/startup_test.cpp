// The command line: which words choose the date-check-only run, and what that
// run leaves out of the start; and a start refused before the main menu.
#include "app/startup.h"

#include "app/error_handler.h"
#include "app/program_reset.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "data/data_test_support.h"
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

class CommandLineTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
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
};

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
