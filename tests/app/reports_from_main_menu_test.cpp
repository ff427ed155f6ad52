// The reports reached from the main menu: the REPORT FORMAT MENU and its
// destination menus, and a failure during a printed report, which the error
// handler reports before the program goes on.
#include <algorithm>

#include "app/error_handler.h"
#include "app/main_menu.h"
#include "data/data_file.h"
#include "reports/complete_report.h"
#include "reports/report_menus.h"
#include "reports/report_run.h"
#include "reports/report_test_support.h"

namespace tellara::testing {
namespace {

class ReportsFromMainMenuTest : public ReportTest {
 protected:
  void RunMainMenu() {
    try {
      MainMenu();
    } catch (const platform::KeyScriptExhausted&) {
    }
  }
};

TEST_F(ReportsFromMainMenuTest, ReportFormatMenu) {
  // An empty file shows the notice instead.
  Type("x");
  ShowReportFormatMenu();
  EXPECT_NE(Find(12, " you can PRINT. "), 0) << ScreenDump();

  StartWith({Ada()});
  Type("3");  // from the main menu
  // Labels and cards lead to the special report menu, envelopes to the
  // picker; Esc comes back from each.
  for (const char* entry : {"5", "n", "E", "c"}) {
    Type(entry);
    Key(keys::kEsc);
  }
  Type("a");  // the address list: the special report menu
  RunMainMenu();
  EXPECT_NE(Find(7, " S P E C I A L   R E P O R T   M E N U "), 0) << ScreenDump();
  EXPECT_EQ(reportKind, ReportKind::Address);
  EXPECT_TRUE(Printed().empty());
}

// A failure during a run reaches the error handler, which ends the print
// job once; the next report is a job of its own.
// A failure during a run reaches the error handler, which ends the print
// job: the pages sent before the failure print, once; the next report is a
// job of its own.
TEST_F(ReportsFromMainMenuTest, FailureDuringARunEndsThePrintJob) {
  // A slot past the end of the file (failure 63) after 16 full pages.
  StartWith(std::vector<ContactRecord>(70, Ada()));
  recordCount = 71;
  errorHandlerArmed = true;
  Type("311y");     // the complete report to the printer
  Key(keys::kEsc);  // leaves the error box
  RunMainMenu();
  ASSERT_EQ(hp.printer.jobs.size(), 1u);
  EXPECT_TRUE(hp.printer.jobs[0].ended);
  EXPECT_EQ(hp.printer.jobsEnded, 1) << "by the error handler";
  const std::string& job = hp.printer.jobs[0].bytes;
  EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 16) << "the pages sent before the failure";
  EXPECT_EQ(job.back(), '\f') << "whole pages only";
  EXPECT_FALSE(dataFile.IsOpen());
  EXPECT_NE(Find(6, " M A I N   M E N U "), 0) << "the program goes on\n" << ScreenDump();

  recordCount = 70;
  QuickPrintRecord(Ada());
  ASSERT_EQ(hp.printer.jobs.size(), 2u);
  EXPECT_EQ(LinesOf(hp.printer.jobs[1].bytes).size(), 16u) << "nothing of the first job again";
}

}  // namespace
}  // namespace tellara::testing
