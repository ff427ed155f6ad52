/*
 * Paints the framed screen, centred boxes and status line as text at 1-based rows and columns of
 * an 80 by 25 screen. Positions and sizes pass through shared variables: a caller sets the box
 * values or the row range, then draws, and the values stay for the next draw. Colour works the
 * same way, since a role set by one call applies to what is printed after it. Some of the texts
 * drawn are also left in boxLines, textLines and longDate.
 */
#include "screen/frame.h"

#include <algorithm>

#include "core/dates.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara {

// The program-wide values screen/frame.h declares.
std::array<std::string, 4> boxLines;
std::array<std::string, 26> textLines;
std::string longDate;
std::string filterSummary;

namespace {

// Two blanks and two frame characters make the result four columns wider than `inner`: 76 fills a
// whole 80-column row.
std::string Line(char left, char fill, char right, int inner) {
  return std::string(1, ' ') + left + std::string(static_cast<size_t>(inner), fill) + right + ' ';
}

}  // namespace

void DrawScreenFrame() {
  platform::Screen().SetCursor(1, 1);
  UseRole(Role::WorkSpace);
  ClearScreen();
  UseRole(Role::Border);
  PrintAt(1, 1, Line(cp::kTopLeft, cp::kHorizontal, cp::kTopRight, 76));
  const std::string side = std::string(" ") + cp::kVertical + ' ';
  for (int row = 2; row <= 23; ++row) {
    if (row == 3) {
      PrintAt(row, 1, Line(cp::kLeftTee, cp::kHorizontal, cp::kRightTee, 76));
      continue;
    }
    PrintAt(row, 1, side);
    PrintAt(row, 78, side);
  }
  PrintAt(24, 1, Line(cp::kBottomLeft, cp::kHorizontal, cp::kBottomRight, 76));

  UseRole(Role::BorderText);
  PrintAt(2, 4, std::string(74, ' '));
  // Must come before dateCol, which is measured from longDate: "December 21, 2026" has 17
  // characters, so it starts in column 61 and the name gets at most 56 columns, 4 to 59.
  FormatLongDate(platform::current.clock->Today());
  const int dateCol = 78 - static_cast<int>(longDate.size());
  // The name ends a blank before the date, however long it was made by hand.
  PrintAt(2, 4, personalName.substr(0, static_cast<size_t>(std::max(dateCol - 5, 0))));
  PrintAt(2, dateCol, longDate);

  textLines[24] = " TELLARA ";
  UseRole(Role::BorderTitle);
  PrintCentred(1, textLines[24]);

  UseRole(Role::Help);
  PrintAt(25, 1, std::string(80, ' '));
}

void DrawBox() {
  boxLines[1] = Line(cp::kTopLeft, cp::kHorizontal, cp::kTopRight, boxInnerWidth);
  boxLines[2] = Line(cp::kVertical, ' ', cp::kVertical, boxInnerWidth);
  boxLines[3] = Line(cp::kBottomLeft, cp::kHorizontal, cp::kBottomRight, boxInnerWidth);
  // Line adds four columns, so a width of 40 runs from column 19 to 62 with 18 columns free on
  // either side. A width above 76 would start left of column 1.
  const int left = (80 - boxInnerWidth) / 2 - 1;
  PrintAt(boxTop, left, boxLines[1]);
  for (int row = boxTop + 1; row <= boxTop + boxInnerHeight; ++row) PrintAt(row, left, boxLines[2]);
  PrintAt(boxTop + boxInnerHeight + 1, left, boxLines[3]);
}

void DrawBox(const Box& box) {
  boxTop = box.top;
  boxInnerWidth = box.innerWidth;
  boxInnerHeight = box.innerHeight;
  if (box.frame) UseRole(*box.frame);
  DrawBox();
}

void ClearRows() {
  // The WorkSpace role stays set afterwards. Nothing is blanked when clearToRow is less than
  // clearFromRow.
  UseRole(Role::WorkSpace);
  for (int row = clearFromRow; row <= clearToRow; ++row) PrintAt(row, 4, std::string(74, ' '));
}

void FormatLongDate(const std::string& date) {
  longDate = LongDate(date);
}

void DrawStatusLine() {
  std::string line(80, ' ');
  auto put = [&line](int col, const std::string& text) {
    // Columns count from 1, and a text replaces as many characters as it has, so the line stays 80
    // long.
    line.replace(col - 1, text.size(), text);
  };
  put(1, "Filters=");
  line[37] = cp::kVertical;
  put(39, "Past=");
  put(47, "Days");
  line[50] = cp::kSingleVertical;
  put(52, "Warn=");
  put(60, "Days");
  line[63] = cp::kVertical;
  line[64] = cp::kFlorin;
  put(66, menuKind == MenuKind::View ? "9=Prnt" : "1=Help");
  line[71] = cp::kSingleVertical;
  put(73, menuKind == MenuKind::Mainmenu  ? "ESC=Exit"
          : menuKind == MenuKind::Submenu ? "ESC=Back"
                                          : "ESC=Quit");
  textLines[25] = line;
  UseRole(Role::Help);
  PrintAt(25, 1, line);
  // Each value is cut to its place between the labels and the bars.
  UseRole(Role::DataField);
  // 29 characters fill columns 9 to 37, up to the bar in column 38.
  PrintAt(25, 9, filterSummary.substr(0, 29));
  PrintAt(25, 44, checkDaysPast.substr(0, 2));
  PrintAt(25, 57, checkDaysAhead.substr(0, 2));
}

void ResetFrameState() {
  boxTop = boxInnerWidth = boxInnerHeight = clearFromRow = clearToRow = 0;
  for (auto& line : boxLines) line.clear();
  for (auto& line : textLines) line.clear();
  longDate.clear();
  filterSummary = "NONE";
}

}  // namespace tellara
