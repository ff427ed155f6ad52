/*
 * Shows the main menu and runs what the user picks, again and again. Each pass draws the menu
 * afresh, since a target or help has used the screen, and runs inside RunReportingFailures: once
 * the error handler is armed, a failure in a target ends that pass and the menu comes back. A
 * confirmed exit throws ProgramExit, which passes through the handler and ends the loop.
 */
#include "app/main_menu.h"

#include "app/error_handler.h"
#include "app/vdir_sync.h"
#include "data/file_menu.h"
#include "data/undo.h"
#include "options/options_menu.h"
#include "platform/platform.h"
#include "reports/report_menus.h"
#include "screen/menu_engine.h"
#include "select/date_check.h"
#include "select/filters_menu.h"

namespace tellara {
namespace {

// The switch in RunMainMenuOnce goes by the entry numbers shown here, so the two change together;
// the blank seventh entry keeps Exit at 8.
const MenuTable kMainMenu = {
    .kind = MenuKind::Mainmenu,
    .title = " M A I N   M E N U ",
    .topic = "MAIN MENU",
    .top = 10,
    .bottom = 16,
    .col1 = 12,
    .col2 = 48,
    .entries =
        {
            {"1  W", "ork with ZEB File", "1Ww"},
            {"2  S", "et Filters", "2Ss"},
            {"3  G", "enerate Reports", "3Gg"},
            {"4  C", "heck Dates", "4Cc"},
            {"5  U", "ndo Changes", "5Uu"},
            {"6  P", "rogram Options", "6Pp"},
            {"", "", ""},
            {"8  E", "xit Program", "8Ee\x1b"},
        },
};

}  // namespace

const MenuTable& MainMenuTable() {
  return kMainMenu;
}

namespace {

// One pass of the menu: drawn from scratch, then keys until a target has run
// or help was shown.
void RunMainMenuOnce() {
  ShowMenu(kMainMenu);
  for (;;) {
    switch (ChooseMenuEntry(kMainMenu)) {
      case 0:  // help used the screen
        return;
      case 1:
        FileMenu();
        return;
      case 2:
        ShowFiltersMenu();
        return;
      case 3:
        ShowReportFormatMenu();
        return;
      case 4:
        RunDateCheck();
        return;
      case 5:
        UndoChanges();
        return;
      case 6:
        OptionsMenu();
        return;
      case 8:
        if (ConfirmOnMenu("Confirm:  Exit TELLARA")) {
          // The sync has to come before the throw, which leaves the menu at once.
          SyncWithVdirOnScreen();
          throw ProgramExit{0};
        }
        // Exit was declined: this leaves only the switch, so the next choice is read without a new
        // ShowMenu.
        break;
      default:  // no other entry leads anywhere
        return;
    }
  }
}

}  // namespace

void MainMenu() {
  for (;;) RunReportingFailures(RunMainMenuOnce);
}

}  // namespace tellara
