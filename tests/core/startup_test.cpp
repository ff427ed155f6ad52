// The command line: which words choose the date-check-only run, and what that
// run leaves out of the start.
#include "core/startup.h"

#include "core/options_file.h"
#include "core/program_state.h"
#include "core/settings.h"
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

}  // namespace
}  // namespace tellara::testing
