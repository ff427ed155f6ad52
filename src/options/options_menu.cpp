/*
 * Shows the OPTIONS MENU and runs the screen chosen, over and over, until the user returns to the
 * Main Menu. The table supplies the texts and keys, and the switch in OptionsMenu maps each entry
 * number to its screen.
 */
#include "options/options_menu.h"

#include "options/colors_menu.h"
#include "options/date_check_options.h"
#include "options/personal_data.h"
#include "options/print_options.h"
#include "options/sound_effects.h"
#include "screen/menu_engine.h"

namespace tellara {
namespace {

// Entries are numbered from 1 by their place in this list, and the cases in OptionsMenu depend on
// that order. The third string holds the keys that choose the entry; \x1b, the Escape key,
// therefore returns like 6 or R.
const MenuTable kOptionsMenu = {
    .kind = MenuKind::Submenu,
    .title = " O P T I O N S   M E N U ",
    .topic = "OPTIONS MENU",
    .top = 11,
    .bottom = 15,
    .col1 = 12,
    .col2 = 48,
    .entries =
        {
            {"1  U", "pdate Personal Data", "1Uu"},
            {"2  S", "et Date Check", "2Ss"},
            {"3  T", "oggle Sound Effects", "3Tt"},
            {"4  A", "djust Print Options", "4Aa"},
            {"5  C", "hange Screen Colors", "5Cc"},
            {"6  R", "eturn to Main Menu", "6Rr\x1b"},
        },
};

}  // namespace

void OptionsMenu() {
  for (;;) {
    // Drawn again after every action, so new colours and status values show.
    ShowMenu(kOptionsMenu);
    switch (ChooseMenuEntry(kOptionsMenu)) {
      case 1:
        PersonalDataScreen();
        break;
      case 2:
        DateCheckOptionsScreen();
        break;
      case 3:
        SoundEffectsScreen();
        break;
      case 4:
        PrintOptionsMenu();
        break;
      case 5:
        ColorsMenu();
        break;
      case 6:
        return;
      default:  // help used the screen
        break;
    }
  }
}

}  // namespace tellara
