/*
 * Shows the menu in a loop and runs the screen of the chosen entry, with menu rows and screen
 * functions matched by position alone.
 */
#include "options/print_options.h"

#include "screen/menu_engine.h"

namespace tellara {
namespace {

// The order here must agree with kScreens and with the exit number 8 in PrintOptionsMenu; a new or
// moved entry means changing those too.
const MenuTable kPrintOptionsMenu = {
    .kind = MenuKind::Submenu,
    .title = " P R I N T   O P T I O N S   M E N U ",
    .topic = "PRINT OPTIONS MENU",
    .top = 10,
    .bottom = 16,
    .col1 = 12,
    .col2 = 48,
    .entries =
        {
            {"1  C", "omplete Records", "1Cc"},
            {"2  A", "ddress List", "2Aa"},
            {"3  P", "hone List", "3Pp"},
            {"4  I", "mportant Dates List", "4Ii"},
            {"5  M", "ailing Label Format", "5Mm"},
            {"6  N", "ote/Rolodex Format", "6Nn"},
            {"7  E", "nvelope Format", "7Ee"},
            {"8  R", "eturn to Options Menu", "8Rr\x1b"},
        },
};

// The screens of entries 1 to 7.
void (*const kScreens[])() = {
    CompleteRecordListOptions, AddressListOptions, PhoneListOptions,      ImportantDateOptions,
    MailingLabelOptions,       RolodexOptions,     EnvelopeFormatOptions,
};

}  // namespace

void PrintOptionsMenu() {
  for (;;) {
    // Drawn again after every screen and after help.
    ShowMenu(kPrintOptionsMenu);
    const int entry = ChooseMenuEntry(kPrintOptionsMenu);
    if (entry == 8) return;
    // Entry 3 runs kScreens[2], PhoneListOptions. A result below 1 must not index the array, so it
    // only draws the menu again.
    if (entry >= 1) kScreens[entry - 1]();
  }
}

}  // namespace tellara
