#include "options/personal_data.h"

#include "core/settings.h"
#include "core/sounds.h"
#include "core/text.h"
#include "options/option_form.h"
#include "platform/platform.h"
#include "reports/complete_report.h"
#include "screen/field_editor.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr const char* kTitle = "PERSONAL DATA";

void Draw() {
  UseRole(Role::TitlePrompt);
  PrintAt(3, OptionColumn(static_cast<int>(std::string(kTitle).size())), kTitle);
  UseRole(Role::Text);
  PrintAt(6, 12, "Your Full Name  (Required):");
  PrintAt(8, 12, "Company  (Optional):");
  PrintAt(10, 12, "Address  (Optional):");
  PrintAt(12, 17, "Street:");
  PrintAt(13, 17, "Box/Apt.:");
  PrintAt(14, 17, "City:                   State:      Zip:");
}

void Fill() {
  formFieldCount = 7;
  SetFormField(1, personalName, 6, 44, 25, kFieldText);
  SetFormField(2, personalCompany, 8, 34, 30, kFieldText);
  SetFormField(3, personalStreet, 12, 29, 30, kFieldText);
  SetFormField(4, personalBoxApt, 13, 29, 30, kFieldText);
  SetFormField(5, personalCity, 14, 24, 15, kFieldText);
  SetFormField(6, personalState, 14, 49, 2, kFieldState);
  SetFormField(7, personalZip, 14, 59, 10, kFieldZip);
}

bool Validate() {
  if (!CleanValue(formValue[1]).empty()) return true;
  PlayBeep();
  textLines[0] = " ***  You Must Supply Your Name  *** ";
  boxTop = 17;
  ShowMessage();
  return false;
}

void Store() {
  personalName = CleanValue(formValue[1]);
  personalCompany = CleanValue(formValue[2]);
  personalStreet = CleanValue(formValue[3]);
  personalBoxApt = CleanValue(formValue[4]);
  personalCity = CleanValue(formValue[5]);
  personalState = UpperCase(CleanValue(formValue[6]));
  personalZip = UpperCase(CleanValue(formValue[7]));
}

}  // namespace

void PersonalDataScreen() {
  // During the first run every end of the editing asks, and "No" ends the
  // program before anything is written.
  const bool firstRun = initialSetupActive == "YES";
  const FormResult result = RunOptionForm({
      .draw = Draw,
      .fill = Fill,
      .validate = Validate,
      .store = Store,
      // The seven values as they stand on the screen, saved or not.
      .print = QuickPrintPersonalData,
      .topic = "UPDATING PERSONAL DATA",
      .promptRow = 17,
      .question = "Save values to Custom Options file",
      .editKeysBox = true,
      .alwaysAsk = firstRun,
  });
  if (firstRun && result == FormResult::Left) throw ProgramExit{0};
}

void ResetPersonalDataState() {
  initialSetupActive = "NO";
}

}  // namespace tellara
