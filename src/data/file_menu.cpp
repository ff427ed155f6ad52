/*
 * Runs the record menu as a loop that draws the table, waits for a choice and hands control to the
 * chosen action.
 */
#include "data/file_menu.h"

#include "data/delete_records.h"
#include "data/record_form.h"
#include "screen/menu_engine.h"

namespace tellara {
namespace {

// The switch in FileMenu relies on the order of these entries, so moving one means renumbering its
// case.
const MenuTable kZebFileMenu = {
    .kind = MenuKind::Submenu,
    .title = " Z E B   F I L E   M E N U ",
    .topic = "ZEB FILE MENU",
    .top = 10,
    .bottom = 16,
    .col1 = 29,
    .col2 = 29,
    .entries =
        {
            {"1  A", "dd New Record", "1Aa"},
            {"2  E", "dit Existing Record", "2Ee"},
            {"3  D", "elete Old Record", "3Dd"},
            {"4  R", "eturn to Main Menu", "4Rr\x1b"},
        },
};

}  // namespace

// Nothing is caught here, so a Failure thrown by an action also ends the menu.
void FileMenu() {
  for (;;) {
    // Drawn again after every action and after help.
    ShowMenu(kZebFileMenu);
    switch (ChooseMenuEntry(kZebFileMenu)) {
      case 1:
        AddRecord();
        break;
      case 2:
        EditRecord();
        break;
      case 3:
        DeleteRecords();
        break;
      case 4:
        // A break would leave only the switch and draw the menu again.
        return;
      default:  // help used the screen
        break;
    }
  }
}

}  // namespace tellara
