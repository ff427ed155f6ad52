/*
 * Edits the user's own name and address as an option form, and refuses to store them without a
 * name. The same screen serves the first-run set-up, where initialSetupActive, set beforehand by
 * the caller, changes what leaving without saving means: the program ends by a ProgramExit
 * exception.
 */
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

namespace tellara {
namespace {

// Looks at the typed value, since the setting changes only after validation. Field 1 is the name
// because personalName comes first in the screen's field list. A name of blanks alone is refused,
// as CleanValue strips them.
bool NameGiven() {
  if (!CleanValue(formValue[1]).empty()) return true;
  PlayBeep();
  // ShowMessage takes its text and position from these globals, so both are set before the call.
  textLines[0] = " ***  You Must Supply Your Name  *** ";
  boxTop = 17;
  ShowMessage();
  return false;
}

}  // namespace

void PersonalDataScreen() {
  // During the first run every end of the editing asks, and "No" ends the
  // program before anything is written.
  const bool firstRun = initialSetupActive;
  const OptionScreen screen = {
      .title = "PERSONAL DATA",
      .titleRow = 3,
      .topic = "UPDATING PERSONAL DATA",
      .promptRow = 17,
      .lines =
          {
              {6, "Your Full Name  (Required):", 12},
              {8, "Company  (Optional):", 12},
              {10, "Address  (Optional):", 12},
              {12, "Street:", 17},
              {13, "Box/Apt.:", 17},
              {14, "City:                   State:      Zip:", 17},
          },
      .fields =
          {
              {&personalName, 6, 44, 25, kFieldText, StoreRule::Typed},
              {&personalCompany, 8, 34, 30, kFieldText, StoreRule::Typed},
              {&personalStreet, 12, 29, 30, kFieldText, StoreRule::Typed},
              {&personalBoxApt, 13, 29, 30, kFieldText, StoreRule::Typed},
              {&personalCity, 14, 24, 15, kFieldText, StoreRule::Typed},
              {&personalState, 14, 49, 2, kFieldState, StoreRule::UpperCase},
              {&personalZip, 14, 59, 10, kFieldZip, StoreRule::UpperCase},
          },
      .validate = NameGiven,
      // The seven values as they stand on the screen, saved or not.
      .print = QuickPrintPersonalData,
      .question = "Save values to Custom Options file",
      .editKeysBox = true,
      .alwaysAsk = firstRun,
  };
  // The screen runs in either case, as its call is the left operand. In the first run a stored
  // form continues normally, and only Left throws.
  if (RunOptionScreen(screen) == FormResult::Left && firstRun) throw ProgramExit{0};
}

// Puts the flag back to the value it has at program start.
void ResetPersonalDataState() {
  initialSetupActive = false;
}

}  // namespace tellara
