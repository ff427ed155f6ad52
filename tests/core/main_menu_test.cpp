/*
 * Checks that Esc and then y at the main menu throw ProgramExit.
 */
#include "core/main_menu.h"

#include "test_support.h"

namespace tellara::testing {
namespace {

class MainMenuTest : public ScenarioTest {};

TEST_F(MainMenuTest, Placeholder) {
  Key(27);
  Type("y");
  EXPECT_THROW(MainMenu(), ProgramExit);
}

}  // namespace
}  // namespace tellara::testing
