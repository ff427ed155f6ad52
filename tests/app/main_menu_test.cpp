// The main menu: its layout, dispatch, its help page and the exit confirmation.
#include "app/main_menu.h"

#include "app/error_handler.h"
#include "core/settings.h"
#include "data/data_test_support.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/help_test_support.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

class MainMenuTest : public ScenarioTest {
 protected:
  // Runs the main menu on the queued keys; true when it ended by exit.
  bool RunMenu() {
    try {
      MainMenu();
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, 0);
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
    return false;
  }
};

TEST_F(MainMenuTest, Layout) {
  personalName = "Grace Hopper";
  RunMenu();
  EXPECT_EQ(Text(6, CentreColumn(19), 19), " M A I N   M E N U ");
  EXPECT_EQ(At(6, CentreColumn(19) + 1).fg, colPromptBoxHigh_fg);
  const struct {
    int row, col;
    const char* number;
    const char* rest;
  } entries[] = {
      {10, 12, "1  W", "ork with ZEB File"}, {12, 12, "2  S", "et Filters"},
      {14, 12, "3  G", "enerate Reports"},   {16, 12, "4  C", "heck Dates"},
      {10, 48, "5  U", "ndo Changes"},       {12, 48, "6  P", "rogram Options"},
      {16, 48, "8  E", "xit Program"},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(Text(e.row, e.col, 4), e.number);
    EXPECT_EQ(At(e.row, e.col + 3).fg, colTextHighlight_fg) << e.number;
    EXPECT_EQ(Text(e.row, e.col + 4, static_cast<int>(std::string(e.rest).size())), e.rest);
    EXPECT_EQ(At(e.row, e.col + 4).fg, colText_fg) << e.number;
  }
  EXPECT_EQ(Text(14, 44, 30), std::string(30, ' ')) << "slot 7 is empty";
  EXPECT_EQ(Text(10, 7, 3), "\xCD\xCD\x10");
  EXPECT_TRUE(At(10, 7).blink);
  EXPECT_EQ(Text(2, 4, 12), "Grace Hopper");
  EXPECT_EQ(Text(2, 61, 17), "December 21, 2026");
  EXPECT_EQ(Text(25, 1, 12), "Filters=NONE");
  EXPECT_EQ(Text(25, 66, 6), "1=Help");
  EXPECT_EQ(Text(25, 73, 8), "ESC=Exit");
  EXPECT_EQ(Text(20, 22, 37), " Enter Letter or Number of Selection ");
}

TEST_F(MainMenuTest, SlotSevenKeysOnlyBeep) {
  Type("7O");
  for (int i = 0; i < 6; ++i) Ext(keys::kDown);
  Key(keys::kEnter);
  RunMenu();
  EXPECT_EQ(menuPointer, 7);
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{100, 4}, {100, 4}, {100, 4}}));
}

TEST_F(MainMenuTest, ExitConfirmation) {
  const struct {
    std::string openKey;
    std::string answer;
    bool exits;
  } cases[] = {
      {"\x1b", "Y", true}, {"\x1b", "y", true}, {"8", "\r", true},
      {"E", "N", false},   {"e", "n", false},   {"\x1b", "\x1b", false},
  };
  for (const auto& c : cases) {
    Ext(keys::kDown);
    Ext(keys::kDown);
    hp.keyboard.Push(c.openKey);
    hp.keyboard.Push(c.answer);
    EXPECT_EQ(RunMenu(), c.exits) << c.openKey << c.answer;
    if (!c.exits) {
      EXPECT_EQ(menuPointer, 3) << "the pointer stays where it was";
      EXPECT_EQ(Text(14, 7, 3), "\xCD\xCD\x10");
      EXPECT_EQ(Text(20, 22, 37), " Enter Letter or Number of Selection ");
    }
  }
}

// Alt with a letter is an extended key of its own, not Esc and the letter:
// the menu beeps and stays, even for the letters of exit and of its entries.
TEST_F(MainMenuTest, AltKeysAreUnknownExtendedKeys) {
  const int altY = 21, altN = 49, altE = 18, altW = 17, alt8 = 127;
  for (int scan : {altY, altN, altE, altW, alt8}) Ext(scan);
  EXPECT_FALSE(RunMenu()) << "the menu still waits for a key";
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>(5, {100, 4})));
  EXPECT_EQ(Text(20, 22, 37), " Enter Letter or Number of Selection ");
  EXPECT_EQ(Text(6, CentreColumn(19), 19), " M A I N   M E N U ");
}

TEST_F(MainMenuTest, ExitPromptReplacesTheSelectionBox) {
  Key(keys::kEsc);
  RunMenu();
  EXPECT_EQ(Text(20, 24, 34), " Confirm:  Exit TELLARA (Yes/No)? ");
  EXPECT_EQ(Text(22, 4, 74), std::string(74, ' '));
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{500, 2}}));
}

TEST_F(MainMenuTest, AnEntryLeftAtOnceDrawsTheMenuAgainWithThePointerOnTheFirst) {
  for (const char* key : {"5", "u", "U"}) {
    Ext(keys::kDown);
    Type(key);
    Type("n");  // no to "Proceed with UNDO"
    EXPECT_FALSE(RunMenu());
    EXPECT_EQ(menuPointer, 1) << key << ": the menu is drawn again";
    EXPECT_EQ(Text(6, CentreColumn(19), 19), " M A I N   M E N U ");
  }
}

TEST_F(MainMenuTest, EntriesTwoAndFourOpenTheFiltersMenuAndTheDateCheck) {
  for (const char* key : {"2", "S", "s"}) {
    Type(key);
    EXPECT_FALSE(RunMenu());
    EXPECT_NE(Find(7, " F I L T E R S   M E N U "), 0) << key;
  }
  // The check refuses an empty file; its message's key leads back.
  for (const char* key : {"4", "C", "c"}) {
    Type(key);
    EXPECT_FALSE(RunMenu());
    EXPECT_NE(Find(9, "FILE IS EMPTY"), 0) << key << "\n" << ScreenDump();
  }
  Type("26cx");  // in and out of the FILTERS MENU, the check and its message
  EXPECT_FALSE(RunMenu());
  EXPECT_NE(Find(6, " M A I N   M E N U "), 0);
}

TEST_F(MainMenuTest, EntryOneOpensTheZebFileMenu) {
  for (const char* key : {"1", "W", "w"}) {
    hp.keyboard.Push(key);
    try {
      MainMenu();
    } catch (const platform::KeyScriptExhausted&) {
    }
    EXPECT_NE(Find(6, " Z E B   F I L E   M E N U "), 0) << key;
  }
  // Return leads back to the main menu.
  Type("1r");
  try {
    MainMenu();
  } catch (const platform::KeyScriptExhausted&) {
  }
  EXPECT_NE(Find(6, " M A I N   M E N U "), 0);
}

// Entry 5 (5, U or u) undoes what the session did, here a deletion made
// through entry 1; with a backup cut short the error handler explains the
// refusal, nothing changes, and Esc brings the main menu back.
TEST_F(MainMenuTest, EntryFiveUndoesTheSessionsChanges) {
  const std::string start = FileOf({Contact("Zuse", "Konrad"), Contact("Babbage", "Charles")});
  for (const char* key : {"5", "U", "u"}) {
    SCOPED_TRACE(key);
    FreshCase();
    dir.Write("zeb.dat", start);
    ScanDataFile();
    Type("13a r");  // deletes Babbage, back to the main menu
    hp.keyboard.Push(key);
    Type("y ");
    EXPECT_FALSE(RunMenu());
    EXPECT_EQ(dir.Read("zeb.dat"), start);
    EXPECT_EQ(recordCount, 2);
    EXPECT_NE(Find(6, " M A I N   M E N U "), 0) << ScreenDump();
  }

  dir.Write("zeb.bak", Contact("Zuse", "Konrad").bytes);
  errorHandlerArmed = true;
  Type("13a r");
  Type("5y");
  EXPECT_FALSE(RunMenu());
  EXPECT_NE(Find(8, "E R R O R"), 0) << ScreenDump();
  EXPECT_NE(Find(11, "Undo: ZEB.BAK was cut short."), 0) << ScreenDump();
  EXPECT_NE(Find(12, "(Report Error  62  at  0 )"), 0) << ScreenDump();
  EXPECT_EQ(dir.Read("zeb.dat"), Contact("Zuse", "Konrad").bytes);
  EXPECT_EQ(recordCount, 1);
  Key(keys::kEsc);
  EXPECT_FALSE(RunMenu());
  EXPECT_NE(Find(6, " M A I N   M E N U "), 0) << ScreenDump();
}

class MainMenuHelpTest : public HelpTest {};

// F1 on the main menu, a cross-reference, Esc: the main menu is drawn again.
TEST_F(MainMenuHelpTest, MainMenuShowsItsPageAndIsDrawnAgainAfterEsc) {
  auto runMenu = [] {
    try {
      MainMenu();
    } catch (const platform::KeyScriptExhausted&) {
    }
  };
  Ext(keys::kDown);
  Ext(keys::kF1);
  runMenu();
  EXPECT_TRUE(ShowsPage("MAIN MENU")) << ScreenDump();
  EXPECT_EQ(Text(25, 1, 11), "P=File F=Fi");

  Ext(keys::kDown);
  Ext(keys::kF1);
  Type("o");
  Key(keys::kEsc);
  runMenu();
  EXPECT_NE(Find(6, " M A I N   M E N U "), 0) << ScreenDump();
  EXPECT_EQ(Text(10, 7, 3), "\xCD\xCD\x10") << "drawn from scratch: the pointer is on entry 1";
  EXPECT_EQ(menuPointer, 1);
  EXPECT_EQ(Text(25, 1, 12), "Filters=NONE");
  EXPECT_TRUE(Tones().empty());
}

}  // namespace
}  // namespace tellara::testing
