/*
 * Describes the date check screen as a table and hands it to RunOptionScreen, which fills the
 * fields from the settings and stores into them through the pointers kept in each field. The fixed
 * text is given first; the helpers then append the check boxes and numbers.
 */
#include "options/date_check_options.h"

#include "core/settings.h"
#include "options/option_form.h"
#include "screen/field_editor.h"

namespace tellara {

void DateCheckOptionsScreen() {
  OptionScreen screen = {
      .title = "DATE CHECK OPTIONS",
      .titleRow = 1,
      .topic = "SETTING DATE CHECKS",
      .promptRow = 21,
      .lines =
          {
              {3, "TELLARA automatically checks all the dates you indicate below"},
              {4, "for upcoming birthdays and anniversaries.  This can be done either manually"},
              {5, "from the Check Dates option of the Main Menu or automatically when you begin"},
              {6, "start the program."},
              {8, "Select the dates to be checked for approaching or past due dates by placing"},
              {9, "an X in the corresponding space.  Deselect an item by removing the X with"},
              {10, "the SPACEBAR."},
              {17, Blanks(12) + "Number of Days to Look Ahead for Date Checks (0-99):"},
              {19, Blanks(12) + "Number of Days to Hold Past Due Dates on List (0-99):"},
              {21, Blanks(19) + "Auto Check at Program Startup ( es/ o)?"},
          },
  };
  AddCheckBox(screen, 12, "Listee's Birthday:", &checkBirthday);
  AddCheckBox(screen, 13, "Anniversary:", &checkAnniversary);
  AddCheckBox(screen, 14, "Spouse's Birthday:", &checkSpouseBirthday);
  AddCheckBox(screen, 15, "Others' Birthdays:", &checkOthersBirthdays);
  // Two columns limit the number to the 0 to 99 named in the text. An emptied field is stored as
  // "0", not as an empty setting.
  AddNumber(screen, 17, 68, 2, &checkDaysAhead, StoreRule::CountOrZero);
  AddNumber(screen, 19, 68, 2, &checkDaysPast, StoreRule::CountOrZero);
  // Added directly because the helpers make only check boxes and number fields. One column is
  // enough: "YES" shows as "Y", and whatever is typed other than Y is stored as "NO".
  screen.fields.push_back({&checkAtStartup, 21, 61, 1, kFieldYesNo, StoreRule::YesNo});
  RunOptionScreen(screen);
}

}  // namespace tellara
