/*
 * Runs the report menus as nested loops: the format menu stores the chosen kind in reportKind and
 * opens a destination menu, which starts the printing, saving or viewing and comes back here on
 * its return entry. The special report menu serves five kinds and takes no argument, so reportKind
 * must be set before it is called. Each loop draws its menu anew on every pass.
 */
#include "reports/report_menus.h"

#include "data/data_file.h"
#include "data/record_picker.h"
#include "reports/complete_report.h"
#include "reports/envelope.h"
#include "reports/labels_cards.h"
#include "reports/list_reports.h"
#include "reports/record_viewer.h"
#include "reports/report_run.h"
#include "screen/menu_engine.h"

namespace tellara {
namespace {

// The case numbers in ShowReportFormatMenu follow the order of these entries, so moving one means
// changing the switch and kListKinds with it. The \x1b in the last entry is Esc.
const MenuTable kReportFormatMenu = {
    .kind = MenuKind::Submenu,
    .title = " R E P O R T   F O R M A T   M E N U ",
    .topic = "REPORT FORMAT MENU",
    .top = 10,
    .bottom = 16,
    .col1 = 12,
    .col2 = 48,
    .entries =
        {
            {"1  C", "omplete Record", "1Cc"},
            {"2  A", "ddress List", "2Aa"},
            {"3  P", "hone List", "3Pp"},
            {"4  I", "mportant Dates", "4Ii"},
            {"5  M", "ailing Labels", "5Mm"},
            {"6  N", "ote/Rolodex Cards", "6Nn"},
            {"7  E", "nvelopes", "7Ee"},
            {"8  R", "eturn to Main Menu", "8Rr\x1b"},
        },
};

const MenuTable kCompleteReportMenu = {
    .kind = MenuKind::Submenu,
    .title = " C O M P L E T E   R E P O R T   M E N U ",
    .topic = "COMPLETE REPORT MENU",
    .top = 10,
    .bottom = 16,
    .col1 = 29,
    .col2 = 29,
    .entries =
        {
            {"1  D", "irect to Printer", "1Dd"},
            {"2  S", "ave as Text File", "2Ss"},
            {"3  V", "iew on Screen", "3Vv"},
            {"4  R", "eturn to Report Format Menu", "4Rr\x1b"},
        },
};

// Without a viewing entry the return is number 3 here, not 4 as in the complete report's menu.
const MenuTable kSpecialReportMenu = {
    .kind = MenuKind::Submenu,
    .title = " S P E C I A L   R E P O R T   M E N U ",
    .topic = "SPECIAL REPORT MENU",
    .top = 11,
    .bottom = 15,
    .col1 = 29,
    .col2 = 29,
    .entries =
        {
            {"1  D", "irect to Printer", "1Dd"},
            {"2  S", "ave as Text File", "2Ss"},
            {"3  R", "eturn to Report Format Menu", "3Rr\x1b"},
        },
};

}  // namespace

void ShowReportFormatMenu() {
  // Tested once, before the loop, so with an empty data file none of the menus below is reached.
  if (dataFileEmpty) {
    ShowEmptyFileMessage("PRINT");
    return;
  }
  // The report kinds of entries 2 to 6, which lead to the list destinations.
  static constexpr ReportKind kListKinds[] = {ReportKind::Address, ReportKind::Phone,
                                              ReportKind::Dates, ReportKind::Labels,
                                              ReportKind::Rolodex};
  for (;;) {
    // Drawn again after every action and after help.
    ShowMenu(kReportFormatMenu);
    switch (const int entry = ChooseMenuEntry(kReportFormatMenu)) {
      case 1:
        reportKind = ReportKind::Complete;
        ShowCompleteReportMenu();
        break;
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
        // Entry 2 gives index 0, Address; entry 5 gives index 3, Labels.
        reportKind = kListKinds[entry - 2];
        ShowSpecialReportMenu();
        break;
      case 7:
        // Leaves reportKind as the last choice set it, as no destination menu follows.
        PrintEnvelope();
        break;
      case 8:
        return;
      default:  // help used the screen
        break;
    }
  }
}

void ShowCompleteReportMenu() {
  for (;;) {
    ShowMenu(kCompleteReportMenu);
    switch (ChooseMenuEntry(kCompleteReportMenu)) {
      case 1:
        PrintCompleteRecords();
        break;
      case 2:
        WriteCompleteRecordsToFile();
        break;
      case 3:
        ViewCompleteRecords();
        break;
      case 4:
        // Goes back into the loop of ShowReportFormatMenu, which then draws its own menu again.
        return;
      default:  // help used the screen
        break;
    }
  }
}

void ShowSpecialReportMenu() {
  for (;;) {
    ShowMenu(kSpecialReportMenu);
    switch (ChooseMenuEntry(kSpecialReportMenu)) {
      case 1:
        // PrintListReport knows only the three lists and would print nothing for labels or cards,
        // so they are sent elsewhere here.
        if (LabelsOrCards(reportKind)) {
          PrintLabelsOrCards();
        } else {
          PrintListReport();
        }
        break;
      case 2:
        // Needs no such test, because WriteListReportToFile hands labels and cards on itself.
        WriteListReportToFile();
        break;
      case 3:
        return;
      default:  // help used the screen
        break;
    }
  }
}

}  // namespace tellara
