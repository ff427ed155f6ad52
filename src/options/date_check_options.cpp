#include "options/date_check_options.h"

#include <string>

#include "core/settings.h"
#include "core/text.h"
#include "options/option_form.h"
#include "screen/field_editor.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr const char* kTitle = "DATE CHECK OPTIONS";
const std::string kAutoCheck = std::string(19, ' ') + "Auto Check at Program Startup ( es/ o)?";

void Draw() {
  UseRole(Role::TitlePrompt);
  PrintAt(1, OptionColumn(static_cast<int>(std::string(kTitle).size())), kTitle);
  UseRole(Role::Text);
  const struct {
    int row;
    std::string text;
  } lines[] = {
      {3, "TELLARA automatically checks all the dates you indicate below"},
      {4, "for upcoming birthdays and anniversaries.  This can be done either manually"},
      {5, "from the Check Dates option of the Main Menu or automatically when you begin"},
      {6, "start the program."},
      {8, "Select the dates to be checked for approaching or past due dates by placing"},
      {9, "an X in the corresponding space.  Deselect an item by removing the X with"},
      {10, "the SPACEBAR."},
      {12, std::string(20, ' ') + "Listee's Birthday:                  [ ]"},
      {13, std::string(20, ' ') + "Anniversary:                        [ ]"},
      {14, std::string(20, ' ') + "Spouse's Birthday:                  [ ]"},
      {15, std::string(20, ' ') + "Others' Birthdays:                  [ ]"},
      {17, std::string(12, ' ') + "Number of Days to Look Ahead for Date Checks (0-99):"},
      {19, std::string(12, ' ') + "Number of Days to Hold Past Due Dates on List (0-99):"},
      {21, kAutoCheck},
  };
  for (const auto& line : lines) PrintAt(line.row, 1, line.text);
  HighlightYesNo(21, 1, kAutoCheck);
}

void Fill() {
  formFieldCount = 7;
  SetFormField(1, checkBirthday, 12, 58, 1, kFieldCheck);
  SetFormField(2, checkAnniversary, 13, 58, 1, kFieldCheck);
  SetFormField(3, checkSpouseBirthday, 14, 58, 1, kFieldCheck);
  SetFormField(4, checkOthersBirthdays, 15, 58, 1, kFieldCheck);
  SetFormField(5, checkDaysAhead, 17, 68, 2, kFieldDigits);
  SetFormField(6, checkDaysPast, 19, 68, 2, kFieldDigits);
  SetFormField(7, checkAtStartup.substr(0, 1), 21, 61, 1, kFieldYesNo);
}

void Store() {
  checkBirthday = CheckMark(formValue[1]);
  checkAnniversary = CheckMark(formValue[2]);
  checkSpouseBirthday = CheckMark(formValue[3]);
  checkOthersBirthdays = CheckMark(formValue[4]);
  checkDaysAhead = CountOrZero(formValue[5]);
  checkDaysPast = CountOrZero(formValue[6]);
  checkAtStartup = UpperCase(CleanValue(formValue[7])) == "Y" ? "YES" : "NO";
}

}  // namespace

void DateCheckOptionsScreen() {
  RunOptionForm({
      .draw = Draw,
      .fill = Fill,
      .store = Store,
      .topic = "SETTING DATE CHECKS",
      .promptRow = 21,
      .question = "Save changes to Custom Options file",
  });
}

}  // namespace tellara
