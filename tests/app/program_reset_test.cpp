// The whole-program reset: every owner of program-wide values is reset, and
// each value gets its start value back. A value left out of its owner's reset,
// or an owner left out of ResetProgramState, shows here.
#include "app/program_reset.h"

#include <functional>

#include "app/error_handler.h"
#include "app/startup.h"
#include "core/settings.h"
#include "data/data_file.h"
#include "data/filters.h"
#include "data/name_index.h"
#include "data/record.h"
#include "data/record_form.h"
#include "data/record_picker.h"
#include "options/personal_data.h"
#include "reports/complete_report.h"
#include "reports/envelope.h"
#include "reports/labels_cards.h"
#include "reports/page_layout.h"
#include "reports/report_run.h"
#include "screen/field_editor.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

// Adds nothing to ScenarioTest; the empty class gives these tests a fixture name of their own.
class ProgramResetTest : public ScenarioTest {};

// Works through a table with one row per owner: a row's values are moved off their start values,
// the whole program is reset, and the row then checks them. A new program-wide value needs both
// halves, a changed value in `change` and its start value in `atStart`.
TEST_F(ProgramResetTest, EveryValueGetsItsStartValueBack) {
  const struct {
    // Only a label: it is printed when the row's check fails.
    const char* owner;
    // Must set something other than the start value, or the row would pass even if the reset did
    // nothing. The lambdas capture nothing because they write program-wide variables directly.
    std::function<void()> change;
    // Joins its comparisons with &&, so a single value that was not restored makes the row fail.
    std::function<bool()> atStart;
  } cases[] = {
      {"settings",
       [] {
         personalName = "Ada";
         colBorder_fg = 9;
         customColorsInUse = "YES";
       },
       [] { return personalName.empty() && colBorder_fg == 1 && customColorsInUse == "NO"; }},
      {"screen colour", [] { currentFg = 3; }, [] { return currentFg == 7 && currentBg == 0; }},
      {"frame",
       [] {
         boxTop = 5;
         filterSummary = "Atlanta";
       },
       [] { return boxTop == 0 && filterSummary == "NONE"; }},
      {"menu engine",
       [] {
         // The start values here are 2, 1 and 2, so 0 counts as a change for the gap.
         menuRowStep = 1;
         menuPointer = 4;
         pointerGap = 0;
       },
       [] { return menuRowStep == 2 && menuPointer == 1 && pointerGap == 2; }},
      {"messages", [] { warningTone = true; }, [] { return !warningTone; }},
      {"field editor",
       [] {
         clipBuffer = "cut";
         formChanged = true;
         insertMode = EditMode::Insert;
       },
       [] { return clipBuffer.empty() && !formChanged && insertMode == EditMode::Typeover; }},
      {"form screen", [] { formFieldsReady = true; }, [] { return !formFieldsReady; }},
      {"help viewer", [] { helpSeeAlso = "M=Main"; }, [] { return helpSeeAlso.empty(); }},
      {"data file",
       [] {
         // An empty file is the start state, so the flag is changed to false here and must come
         // back as true.
         maxRecords = 5;
         recordCount = 3;
         dataFileEmpty = false;
       },
       [] { return maxRecords == 1000 && recordCount == 0 && dataFileEmpty; }},
      {"name index", [] { nameIndex[1] = "0001Zuse,Konrad"; }, [] { return nameIndex[1].empty(); }},
      {"record buffer", [] { recordBuffer.Set(Field::lastName, "Zuse"); },
       [] { return recordBuffer == ContactRecord{}; }},
      {"picker",
       [] {
         deleteMode = DeleteMode::All;
         formAbandoned = true;
         pickerPage = 3;
       },
       [] { return deleteMode == DeleteMode::Off && !formAbandoned && pickerPage == 1; }},
      {"filters",
       [] {
         filterCity = "Atlanta";
         filterCodes = "CX";
       },
       [] { return filterCity.empty() && filterCodes.empty() && !FiltersActive(); }},
      {"record form",
       [] {
         // The print hook starts out pointing at QuickPrintRecord, not at null, so nullptr serves
         // as the changed value.
         formRecordNumber = 4;
         recordFormPrint = nullptr;
       },
       [] { return formRecordNumber == 0 && recordFormPrint == QuickPrintRecord; }},
      {"page layout",
       [] {
         // Zero is the changed value here; the margins start at 3 and 4.
         printTopMargin = 0;
         printLeftMargin = 0;
       },
       [] { return printTopMargin == 3 && printLeftMargin == 4; }},
      {"report run",
       [] {
         reportKind = ReportKind::Phone;
         textFileName = "PHONE.TXT";
         // One chained assignment gives all five counters 7; each must return to 0.
         entryCount = pageNumber = pageLinesUsed = linesPerEntry = reportRecord = 7;
         abortFlag = true;
       },
       [] {
         return reportKind == ReportKind::None && textFileName.empty() && entryCount == 0 &&
                pageNumber == 0 && pageLinesUsed == 0 && linesPerEntry == 0 && reportRecord == 0 &&
                !abortFlag;
       }},
      {"labels and cards", [] { piecesSincePause = 4; }, [] { return piecesSincePause == 0; }},
      {"envelope", [] { envChoice = Address::Work; }, [] { return envChoice == Address::Home; }},
      {"first run", [] { initialSetupActive = true; }, [] { return !initialSetupActive; }},
      {"start-up", [] { dateCheckOnly = true; }, [] { return !dateCheckOnly; }},
      {"error handler", [] { errorHandlerArmed = true; }, [] { return !errorHandlerArmed; }},
  };
  // The rows share one process and run in table order, so each reset also clears what the row
  // before it changed.
  for (const auto& c : cases) {
    c.change();
    ResetProgramState();
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names every owner
    // whose values did not come back.
    EXPECT_TRUE(c.atStart()) << c.owner;
  }
}

}  // namespace
}  // namespace tellara::testing
