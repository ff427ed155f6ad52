#include "options/colors_menu.h"

#include "core/colour_schemes.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "options/custom_colors.h"
#include "screen/menu_engine.h"

namespace tellara {
namespace {

// Entries 1 to 6 are the schemes, in the order of kColourSchemes. The digit
// of an ordinal is its highlighted character, so only digits choose 1 to 4.
const MenuTable kColorsMenu = {
    .kind = MenuKind::Submenu,
    .title = " C O L O R S   M E N U ",
    .topic = "COLORS MENU",
    .top = 10,
    .bottom = 16,
    .col1 = 12,
    .col2 = 48,
    .entries =
        {
            {"1  1", "st Color Alternate", "1"},
            {"2  2", "nd Color Alternate", "2"},
            {"3  3", "rd Color Alternate", "3"},
            {"4  4", "th Color Alternate", "4"},
            {"5  M", "onochrome (for LCD)", "5Mm"},
            {"6  D", "efault Colors", "6Dd"},
            {"7  C", "ustom Colors", "7Cc"},
            {"8  R", "eturn to Options Menu", "8Rr\x1b"},
        },
};

bool IsSchemeEntry(int entry) {
  return entry >= 1 && entry <= kColourSchemeCount;
}

// Colours saved on the CUSTOM COLORS screen are replaced only after the user
// said yes.
bool MayReplaceColours() {
  return customColorsInUse != "YES" || ConfirmOnMenu("Confirm:  Overwrite Custom Colors");
}

}  // namespace

void ColorsMenu() {
  for (;;) {
    // Drawn again after every choice, in the colours chosen.
    ShowMenu(kColorsMenu);
    int entry = ChooseMenuEntry(kColorsMenu);
    while (IsSchemeEntry(entry) && !MayReplaceColours()) entry = ChooseMenuEntry(kColorsMenu);
    switch (entry) {
      case 0:  // help used the screen
        break;
      case 7:
        CustomColorsScreen();
        break;
      case 8:
        return;
      default:  // a scheme
        ApplyColourScheme(kColourSchemes[entry - 1]);
        SaveOptions();
        break;
    }
  }
}

}  // namespace tellara
