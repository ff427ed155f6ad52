// The ZEB FILE MENU: its layout and its keys (the way in from the main menu is
// a main menu test).
#include "data/file_menu.h"

#include <string>
#include <vector>

#include "core/settings.h"
#include "data/data_test_support.h"
#include "data/name_index.h"
#include "platform/keys.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

// The blanks at both ends count as part of the title, so Layout centres and compares all 27
// characters.
const std::string kTitle = " Z E B   F I L E   M E N U ";

class FileMenuTest : public ContactsTest {
 protected:
  // Runs the menu; true when it returned, false when it still waited for a key.
  bool RunMenu() {
    // The headless keyboard throws once the pushed keys run out. That breaks off whichever screen
    // was reading and leaves its picture in place for the checks that follow.
    try {
      FileMenu();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }
  bool MenuShown() const { return Find(6, kTitle) != 0; }
};

// No key is pushed, so the menu draws itself and stops at its first read.
TEST_F(FileMenuTest, Layout) {
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(6, CentreColumn(static_cast<int>(kTitle.size())), static_cast<int>(kTitle.size())),
            kTitle);
  const struct {
    int row;
    const char* number;
    const char* rest;
  } entries[] = {
      {10, "1  A", "dd New Record"},
      {12, "2  E", "dit Existing Record"},
      {14, "3  D", "elete Old Record"},
      {16, "4  R", "eturn to Main Menu"},
  };
  for (const auto& e : entries) {
    // Each entry is split where its colour changes: "1  A" fills columns 29 to 32 with the
    // highlighted letter last, and the rest starts at column 33 in the plain text colour.
    EXPECT_EQ(Text(e.row, 29, 4), e.number);
    EXPECT_EQ(At(e.row, 32).fg, colTextHighlight_fg) << e.number;
    EXPECT_EQ(Text(e.row, 33, static_cast<int>(std::string(e.rest).size())), e.rest);
    EXPECT_EQ(At(e.row, 33).fg, colText_fg) << e.number;
  }
  EXPECT_EQ(Text(10, 24, 3), "\xCD\xCD\x10");
  EXPECT_EQ(Text(20, 22, 37), " Enter Letter or Number of Selection ");
}

TEST_F(FileMenuTest, ReturnKeys) {
  for (const char* key : {"4", "R", "r", "\x1b"}) {
    hp.keyboard.Push(key);
    EXPECT_TRUE(RunMenu()) << key;
    EXPECT_EQ(hp.keyboard.Pending(), 0u);
  }
  // Enter on the pointer's entry.
  for (int i = 0; i < 3; ++i) Ext(keys::kDown);
  // Three Downs take the pointer from entry 1 to entry 4, so Enter picks the return entry.
  Key(keys::kEnter);
  EXPECT_TRUE(RunMenu());
}

TEST_F(FileMenuTest, AddKeysOpenTheAddForm) {
  StartWith({Contact("Zuse", "Konrad")});
  for (const char* key : {"1", "A", "a"}) {
    hp.keyboard.Push(key);
    // False here means the form opened and waited for a key; the next pass calls the menu afresh.
    // With one record in the file, the new one is number 2.
    EXPECT_FALSE(RunMenu()) << key;
    EXPECT_NE(Find(1, "ADD RECORD"), 0) << key;
    EXPECT_NE(Find(2, "Record Number 2"), 0) << key;
  }
  // Esc on the untouched form comes back to the menu, drawn again.
  Type("a");
  Key(keys::kEsc);
  EXPECT_FALSE(RunMenu());
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(menuPointer, 1);
}

TEST_F(FileMenuTest, EditKeysOpenThePicker) {
  StartWith({Contact("Zuse", "Konrad")});
  for (const char* key : {"2", "E", "e"}) {
    hp.keyboard.Push(key);
    EXPECT_FALSE(RunMenu()) << key;
    EXPECT_NE(Find(23, "Type LETTER of Record to Edit"), 0) << key << "\n" << ScreenDump();
    EXPECT_EQ(Text(3, 13, 12), "Zuse, Konrad");
  }
}

TEST_F(FileMenuTest, EditOnAnEmptyFileShowsTheMessageAndComesBack) {
  StartWith({});
  // The "2" brings up the empty-file message and "x" answers its key wait. StartWith cleared the
  // tones, so the first one left is the message's.
  Type("2x");
  EXPECT_FALSE(RunMenu());
  EXPECT_TRUE(MenuShown());
  EXPECT_EQ(Tones().front(), std::make_pair(300, 3));
}

TEST_F(FileMenuTest, DeleteKeysOpenTheDeleteList) {
  StartWith({Contact("Zuse", "Konrad")});
  for (const char* key : {"3", "D", "d"}) {
    hp.keyboard.Push(key);
    EXPECT_FALSE(RunMenu()) << key;
    EXPECT_NE(Find(23, "Type LETTER of Record to Delete (* = ALL)"), 0) << key << "\n"
                                                                        << ScreenDump();
    EXPECT_EQ(Text(3, 13, 12), "Zuse, Konrad");
  }
  // Esc on the list comes back to the menu, drawn again, with nothing deleted.
  Type("d");
  Key(keys::kEsc);
  EXPECT_FALSE(RunMenu());
  EXPECT_TRUE(MenuShown());
  // Slots counts what is on disk, not the program's own record counter.
  EXPECT_EQ(Slots(), 1);
}

TEST_F(FileMenuTest, OtherKeysBeepAndF1ShowsTheMenuHelp) {
  Type("5x");
  EXPECT_FALSE(RunMenu());
  // Comparing the whole list proves one beep per wrong key and no other sound.
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{100, 4}, {100, 4}}));
  EXPECT_TRUE(MenuShown());

  Ext(keys::kF1);
  EXPECT_FALSE(RunMenu());
  EXPECT_FALSE(MenuShown()) << "the help page";
  // The help page writes the name without spaced letters, so this cannot match kTitle.
  EXPECT_NE(ScreenDump().find("ZEB FILE MENU"), std::string::npos) << ScreenDump();
  Ext(keys::kF1);
  // Esc on the menu itself would make RunMenu return true; false shows that the help page used up
  // the key.
  Key(keys::kEsc);
  EXPECT_FALSE(RunMenu());
  EXPECT_TRUE(MenuShown()) << "drawn again after help";
}

}  // namespace
}  // namespace tellara::testing
