/*
 * Runs the menu in which the user sets or clears the filters that choose records. The constant
 * tables describe the menu and four one-field screens; ShowFiltersMenu turns the chosen entry into
 * a call, and RunFilterScreen hands one table to the shared form engine as callbacks. Each screen
 * writes its result straight into a filter string shared with the rest of the program. The status
 * line's summary is derived from those strings, so the menu loop rebuilds it before each drawing.
 */
#include "select/filters_menu.h"

#include <string>
#include <vector>

#include "core/sounds.h"
#include "core/text.h"
#include "data/filters.h"
#include "screen/field_editor.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// The order of the entries matters: ShowFiltersMenu switches on their positions, counted from 1.
// The third string of each entry holds its keys; the last one also lists Esc (\x1b).
const MenuTable kFiltersMenu = {
    .kind = MenuKind::Submenu,
    .title = " F I L T E R S   M E N U ",
    .topic = "FILTERS MENU",
    .top = 11,
    .bottom = 15,
    .col1 = 12,
    .col2 = 48,
    .entries =
        {
            {"1  C", "ity", "1Cc"},
            {"2  S", "tate", "2Ss"},
            {"3  Z", "ip Code", "3Zz"},
            {"4  U", "ser Codes", "4Uu"},
            {"5  N", "one (Process All)", "5Nn"},
            {"6  R", "eturn to Main Menu", "6Rr\x1b"},
        },
};

// One set-filter screen. Its text lines end with the field's label on row 16.
struct FilterScreen {
  const char* title;
  int titleRow;
  std::vector<std::string> lines;  // from the first text row; "" prints nothing
  const char* label;
  int width;
  FieldKind kind;
  const char* topic;
  // Points at the shared filter string itself, so the screen can be constant while its filter
  // changes.
  std::string* filter;
  bool twoLetters;  // the state: upper-cased, one letter refused
};

constexpr int kFieldRow = 16;

// Eight lines, blanks included, put the first text on row 16 - 8 = 8, three rows below the title.
// Adding or removing a line moves the text, so titleRow has to move with it.
const FilterScreen kCityScreen = {
    "SET CITY FILTER",
    5,
    {"Enter the name of the city to be used in selecting records.  The search",
     "CASE-INSENSITIVE so that CHICAGO, chicago or Chicago will all give the",
     "same results.  However, Fort Wayne, Ft. Wayne, and Ft Wayne will NOT be",
     "treated in the same manner.", "", "To remove the city filter, delete all characters.", "",
     ""},
    "Enter City Filter:",
    15,
    kFieldText,
    "USING CITY FILTERS",
    &filterCity,
    false,
};

const FilterScreen kStateScreen = {
    "SET STATE FILTER",
    6,
    {"Enter the standard 2-digit state abbreviation for the state to be used ",
     "in selecting records.  The search is CASE-INSENSITIVE which means that",
     "GA, Ga, and ga will all match Georgia.", "",
     "To remove the state filter, delete all characters.", "", ""},
    "Enter State Filter:",
    2,
    kFieldState,
    "USING STATE FILTERS",
    &filterState,
    true,
};

const FilterScreen kZipScreen = {
    "SET ZIP CODE FILTER",
    6,
    {"Enter the zip code be used in selecting records.  Up to 5 digits may be",
     "used for the search.  Except for the case of letters in Canadian codes,",
     "the match MUST BE EXACT.", "", "To remove the zip code filter, delete all characters.", "",
     ""},
    "Enter Zip Code Filter:",
    5,
    kFieldZip,
    "USING ZIP CODE FILTERS",
    &filterZip,
    false,
};

const FilterScreen kCodesScreen = {
    "SET CODE FILTER",
    4,
    {"Enter special codes that are to be used to select records.  Remember",
     "that the code search is CHARACTER-LEVEL meaning that each character is",
     "checked individually.  For example, codes of CXF, FXC, and XCF will all",
     "produce the same results.  The search is CASE-SENSITIVE so that CFX is",
     "not the same as Cfx or cfx.  Up to 4 characters may be entered.", "",
     "To remove the code filter, delete all characters.", "", ""},
    "Enter User Code Filter:",
    4,
    kFieldText,
    "USING CODE FILTERS",
    &filterCodes,
    false,
};

// Shared by the drawing and the field's placement, so that the input column follows the length of
// the label.
std::string LabelLine(const FilterScreen& screen) {
  return std::string(20, ' ') + screen.label;
}

void DrawFilterScreen(const FilterScreen& screen) {
  const std::string title = screen.title;
  UseRole(Role::TitlePrompt);
  PrintAt(screen.titleRow, OptionColumn(static_cast<int>(title.size())), title);
  UseRole(Role::Text);
  // Counts back from the label's row, so the last line lands on row 15: the nine lines of the code
  // screen start on row 7.
  int row = kFieldRow - static_cast<int>(screen.lines.size());
  for (const std::string& line : screen.lines) {
    if (!line.empty()) PrintAt(row, 6, line);
    ++row;
  }
  PrintAt(kFieldRow, 6, LabelLine(screen));
}

// The state must have two letters: one alone is refused and editing goes on.
bool TwoLettersOrNone() {
  // Blanks do not count, so "G " is refused like "G". An empty field passes, because that is how
  // the filter is removed.
  if (Trim(formValue[1]).size() != 1) return true;
  PlayBeep();
  ShowMessage(" ***  Must Enter TWO Digits  *** ", 18);
  return false;
}

// Esc leaves the filter as it was; any other end stores the text (without
// its trailing blanks), or switches the filter off when nothing is left.
void RunFilterScreen(const FilterScreen& screen) {
  // The callbacks hold the screen by reference, so it must outlive this call; the constant tables
  // do.
  RunFormScreen({
      .draw = [&screen] { DrawFilterScreen(screen); },
      .fill =
          [&screen] {
            formFieldCount = 1;
            // The label line starts in column 6, so its length + 8 leaves two blank columns before
            // the field. For the city, 20 + 18 = 38 characters end in column 43 and the field
            // starts in 46.
            SetFormField(1, *screen.filter, kFieldRow,
                         static_cast<int>(LabelLine(screen).size()) + 8, screen.width, screen.kind);
          },
      .validate = screen.twoLetters ? std::function<bool()>(TwoLettersOrNone) : nullptr,
      .store =
          [&screen] {
            // Only trailing blanks are dropped from a text that is kept: "  Paris " is stored as "
            // Paris".
            const std::string text = Trim(formValue[1]).empty() ? "" : TrimRight(formValue[1]);
            *screen.filter = screen.twoLetters ? UpperCase(text) : text;
            PlayDoneSound();
          },
      .topic = screen.topic,
  });
}

void RemoveAllFilters() {
  ResetFilterState();
  UseRole(Role::WorkSpace);
  ClearScreen();
  ShowMessage(" ***  All Filters Removed  *** ", 10);
  PlayDoneSound();
  WaitForAnyKey(18);
}

}  // namespace

void ShowFiltersMenu() {
  for (;;) {
    // The status line shows the filters as they now stand.
    filterSummary = BuildFilterSummary();
    ShowMenu(kFiltersMenu);
    switch (ChooseMenuEntry(kFiltersMenu)) {
      case 1:
        RunFilterScreen(kCityScreen);
        break;
      case 2:
        RunFilterScreen(kStateScreen);
        break;
      case 3:
        RunFilterScreen(kZipScreen);
        break;
      case 4:
        RunFilterScreen(kCodesScreen);
        break;
      case 5:
        RemoveAllFilters();
        break;
      case 6:
        return;
      default:  // help used the screen
        break;
    }
  }
}

}  // namespace tellara
