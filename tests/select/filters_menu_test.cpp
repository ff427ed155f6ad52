// The FILTERS MENU and its four filter screens: layout, what each ending of
// a screen does to its filter, the state refusal, help keeping typed text,
// and removing all filters.
#include "select/filters_menu.h"

#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "data/filters.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

class FiltersMenuTest : public ScenarioTest {
 protected:
  // Runs the menu on the queued keys; true when it returned to its caller.
  bool RunMenu() {
    // The menu runs until it wants a key that is not queued, and the exception leaves the screen
    // as it stood then. False thus means "still in the menu or one of its screens". Filters are
    // globals and outlast the run, but each call begins at the menu again.
    try {
      ShowFiltersMenu();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }
};

// The test sets two filters but does not rebuild `filterSummary`, so the "Macon+CX" on the status
// line shows that the menu does this itself.
TEST_F(FiltersMenuTest, LayoutAndTheSummaryOnTheStatusLine) {
  filterCity = "Macon";
  filterCodes = "CX";
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(7, CentreColumn(25), 25), " F I L T E R S   M E N U ");
  const struct {
    int row, col;
    const char* number;
    const char* rest;
  } entries[] = {
      {11, 12, "1  C", "ity"},
      {13, 12, "2  S", "tate"},
      {15, 12, "3  Z", "ip Code"},
      {11, 48, "4  U", "ser Codes"},
      {13, 48, "5  N", "one (Process All)"},
      {15, 48, "6  R", "eturn to Main Menu"},
  };
  for (const auto& e : entries) {
    // The four characters are the digit, two blanks and the entry's letter. The letter, three
    // columns on, is highlighted because it works as a key too.
    EXPECT_EQ(Text(e.row, e.col, 4), e.number);
    EXPECT_EQ(At(e.row, e.col + 3).fg, colTextHighlight_fg) << e.number;
    EXPECT_EQ(Text(e.row, e.col + 4, static_cast<int>(std::string(e.rest).size())), e.rest);
  }
  EXPECT_EQ(Text(25, 1, 17), "Filters=Macon+CX ");
  EXPECT_EQ(Text(25, 73, 8), "ESC=Back");

  // The digit, the letter in both cases and Esc each leave the menu. The empty queue afterwards
  // shows the key was taken.
  for (const char* key : {"6", "R", "r", "\x1b"}) {
    Type(key);
    EXPECT_TRUE(RunMenu()) << key;
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << key;
  }
}

// The rows reach the screens by lower-case letter, capital letter and digit, so the ways of
// choosing an entry are covered along with the layout.
TEST_F(FiltersMenuTest, FilterScreens) {
  const struct {
    const char* key;
    const char* title;
    int titleRow;
    int firstRow;
    const char* firstLine;
    const char* label;
    int fieldCol;
    int width;
  } screens[] = {
      {"c", "SET CITY FILTER", 5, 8,
       "Enter the name of the city to be used in selecting records.  The search",
       "Enter City Filter:", 46, 15},
      {"S", "SET STATE FILTER", 6, 9,
       "Enter the standard 2-digit state abbreviation for the state to be used ",
       "Enter State Filter:", 47, 2},
      {"3", "SET ZIP CODE FILTER", 6, 9,
       "Enter the zip code be used in selecting records.  Up to 5 digits may be",
       "Enter Zip Code Filter:", 50, 5},
      {"u", "SET CODE FILTER", 4, 7,
       "Enter special codes that are to be used to select records.  Remember",
       "Enter User Code Filter:", 51, 4},
  };
  for (const auto& s : screens) {
    FreshCase();
    Type(s.key);
    EXPECT_FALSE(RunMenu()) << s.title;
    const int titleLength = static_cast<int>(std::string(s.title).size());
    // Titles are centred on 80 columns: "SET CITY FILTER" has 15 characters, so it starts at (80 -
    // 15) / 2 = 32.
    EXPECT_EQ(Text(s.titleRow, (80 - titleLength) / 2, titleLength), s.title);
    EXPECT_EQ(At(s.titleRow, (80 - titleLength) / 2).fg, colTitlePrompt_fg) << s.title;
    const int lineLength = static_cast<int>(std::string(s.firstLine).size());
    EXPECT_EQ(Text(s.firstRow, 6, lineLength), s.firstLine);
    EXPECT_EQ(At(s.firstRow, 6).fg, colText_fg) << s.title;
    EXPECT_EQ(Text(s.firstRow - 1, 1, 80), std::string(80, ' ')) << s.title;
    const int labelLength = static_cast<int>(std::string(s.label).size());
    EXPECT_EQ(Text(16, 26, labelLength), s.label);
    // The field stands out from the blank work space around it.
    auto colour = [this](int col) { return std::make_pair(At(16, col).fg, At(16, col).bg); };
    // Checks both edges of the field by colour. The 15-wide city field starting at 46 must cover
    // columns 46 to 60, while 45 and 61 have the colours of the work space.
    EXPECT_NE(colour(s.fieldCol), colour(s.fieldCol - 1)) << s.title;
    EXPECT_EQ(colour(s.fieldCol + s.width - 1), colour(s.fieldCol)) << s.title;
    EXPECT_EQ(colour(s.fieldCol + s.width), colour(s.fieldCol - 1)) << s.title;
    EXPECT_NE(Row(25).find("ESC/"), std::string::npos) << "the editing-keys hint";
  }
}

// Each row starts with `before` in the filter, opens its screen, plays the keys and compares what
// is stored. Enter, F9 and F10 store; Esc does not. Blanks alone switch a filter off, but a
// leading blank before text is kept. State is upper-cased, while codes keep their case.
TEST_F(FiltersMenuTest, WhatEachEndingStores) {
  const struct {
    const char* what;
    const char* menuKey;
    std::string* filter;
    const char* before;
    std::vector<std::string> keys;
    const char* after;
    bool done;  // the done sound
  } cases[] = {
      {"Enter", "1", &filterCity, "", {"Macon", "Enter"}, "Macon", true},
      {"F10 as Enter", "1", &filterCity, "", {"Macon", "F10"}, "Macon", true},
      {"F9 as Enter", "1", &filterCity, "", {"Macon", "F9"}, "Macon", true},
      {"a leading blank stays", "1", &filterCity, "", {" Macon", "Enter"}, " Macon", true},
      {"Esc keeps the filter", "1", &filterCity, "Atlanta", {"Macon", "Esc"}, "Atlanta", false},
      {"emptied: off", "1", &filterCity, "Atlanta", {"CtrlD", "Enter"}, "", true},
      {"blanks only: off", "4", &filterCodes, "CX", {"   ", "F10"}, "", true},
      {"kept as it was", "4", &filterCodes, "CX", {"Enter"}, "CX", true},
      {"codes as typed", "4", &filterCodes, "", {"cX F", "Enter"}, "cX F", true},
      {"state upper-cased", "2", &filterState, "", {"ga", "Enter"}, "GA", true},
      {"state emptied", "2", &filterState, "GA", {"CtrlD", "F10"}, "", true},
      {"zip", "3", &filterZip, "", {"k1a-0", "Enter"}, "k1a-0", true},
  };
  for (const auto& c : cases) {
    FreshCase();
    *c.filter = c.before;
    Type(c.menuKey);
    Keys(c.keys);
    // False is expected even when the filter was stored: the screen has closed and the menu is
    // waiting for its next choice.
    EXPECT_FALSE(RunMenu()) << c.what;
    EXPECT_EQ(*c.filter, c.after) << c.what;
    // Compares two truths, so the row for Esc also proves that the done sound was not played.
    EXPECT_EQ(Tones() == DoneSound(), c.done) << c.what;
    EXPECT_EQ(filterSummary, BuildFilterSummary()) << c.what << ": the menu shows the new value";
    EXPECT_NE(Find(7, "F I L T E R S"), 0) << c.what << ": back at the menu\n" << ScreenDump();
  }
}

TEST_F(FiltersMenuTest, OneLetterStateIsRefusedAndEditingGoesOn) {
  // The first key typed replaces the text in the field: "g" over "FL" leaves one letter, which is
  // refused. The stored filter must still be "FL" then.
  filterState = "FL";
  Keys({"2", "g", "Enter"});
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(19, CentreColumn(33), 33), " ***  Must Enter TWO Digits  *** ") << ScreenDump();
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{100, 4}}));
  EXPECT_EQ(filterState, "FL");
  EXPECT_NE(Find(6, "SET STATE FILTER"), 0) << "the same screen";

  // A new run repeats the refusal and types on. The result is "TX", so the refused "g" was
  // replaced and not added to.
  Keys({"2", "g", "Enter", "tx", "Enter"});
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(filterState, "TX");
}

TEST_F(FiltersMenuTest, HelpKeepsTheTypedText) {
  filterCity = "Atlanta";
  Keys({"1", "Mac", "F1"});
  EXPECT_FALSE(RunMenu());
  EXPECT_TRUE(ShowsPage("USING CITY FILTERS")) << ScreenDump();

  // The comparison spans the full 15 columns, so it would also catch letters of "Atlanta" left
  // behind "Mac" when the screen is drawn again after help.
  Keys({"1", "Mac", "F1", "Esc"});
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(16, 46, 15), "Mac            ") << ScreenDump();
  EXPECT_NE(Find(5, "SET CITY FILTER"), 0);

  // End puts the cursor behind the kept text, so that "on" is added to "Mac". The two help pages
  // are opened in turn to show that the text survives both.
  Keys({"1", "Mac", "F2", "Esc", "F1", "Esc", "End", "on", "Enter"});
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(filterCity, "Macon") << "typed on after two help pages";

  Keys({"4", "F2"});
  EXPECT_FALSE(RunMenu());
  EXPECT_TRUE(ShowsPage("EDITING KEYS")) << ScreenDump();
}

// All four filters are set so that one left uncleared would show. The first run stops at the
// message, which waits for a key before the menu returns.
TEST_F(FiltersMenuTest, RemoveAllFilters) {
  filterCity = "Macon";
  filterState = "GA";
  filterZip = "312";
  filterCodes = "X";
  Type("n");
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(11, CentreColumn(31), 31), " ***  All Filters Removed  *** ") << ScreenDump();
  EXPECT_NE(Find(19, "Strike any key"), 0);
  EXPECT_EQ(Tones(), DoneSound());
  EXPECT_TRUE(filterCity.empty() && filterState.empty() && filterZip.empty() &&
              filterCodes.empty());
  // With no filter set the summary is the word "NONE", not an empty string; the status line prints
  // it as it is.
  EXPECT_EQ(filterSummary, "NONE");

  // The x answers "Strike any key" and is used up by it, so the run ends waiting at the menu with
  // the new status line.
  Keys({"n", "x"});
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(25, 1, 13), "Filters=NONE ") << "the menu again";
}

}  // namespace
}  // namespace tellara::testing
