#include "app/main_menu.h"

#include <new>
#include <string>

#include "app/error_handler.h"
#include "data/file_menu.h"
#include "options/options_menu.h"
#include "platform/platform.h"
#include "reports/report_menus.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"

namespace tellara {
namespace {

const MenuTable kMainMenu = {
    .kind = "Mainmenu",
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

// Asks "Confirm:  Exit TELLARA"; true when the user said yes.
bool ConfirmExit() {
  clearFromRow = menuBottom + 3;
  clearToRow = menuBottom + 6;
  ClearRows();
  boxTop = 19;
  yesNoPrompt = "Confirm:  Exit TELLARA";
  AskYesNo();
  if (yesNoPrompt == "YES") return true;
  ShowMenuPrompt();
  return false;
}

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
      case 3:
        ShowReportFormatMenu();
        return;
      case 6:
        OptionsMenu();
        return;
      case 8:
        if (ConfirmExit()) throw ProgramExit{0};
        break;
      default:  // entries whose screens are not built yet
        return;
    }
  }
}

}  // namespace

void MainMenu() {
  for (;;) {
    Failure failure;
    try {
      RunMainMenuOnce();
      continue;
    } catch (const Failure& caught) {
      if (!errorHandlerArmed) throw;
      failure = caught;
    } catch (const std::bad_alloc&) {
      if (!errorHandlerArmed) throw;
      failure = Failure{Failure::kOutOfMemory, 0, "out of memory"};
    }
    try {
      HandleFailure(failure);
    } catch (Failure& during) {
      errorHandlerArmed = false;
      during.detail = "while reporting failure " + std::to_string(failure.number) + " (" +
                      failure.detail + "): " + during.detail;
      throw;
    }
  }
}

}  // namespace tellara
