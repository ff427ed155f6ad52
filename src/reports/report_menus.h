// The report menus: the REPORT FORMAT MENU of main-menu entry 3, and the
// destination menus it leads to (COMPLETE REPORT MENU, SPECIAL REPORT MENU).
#pragma once

namespace tellara {

// Runs the REPORT FORMAT MENU until the user returns to the main menu; the
// empty-file notice instead when there are no records.
void ShowReportFormatMenu();
// The destinations of the complete report: printer, text file, screen.
void ShowCompleteReportMenu();
// The destinations of the lists of reportKind: printer or text file.
void ShowSpecialReportMenu();

}  // namespace tellara
