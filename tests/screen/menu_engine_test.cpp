// The menu engine: drawing, pointer moves in both geometries, reading keys.
#include "screen/menu_engine.h"

#include "core/settings.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

using keys::kDown;
using keys::kLeft;
using keys::kRight;
using keys::kUp;

// Builds the two-column sample: entry rows run from 10 to 16 in steps of two, so entries 1 to 4
// stand at column 12 and 5 to 8 at column 48. Tests rely on each entry's key being its own number.
MenuTable EightEntries() {
  MenuTable menu{MenuKind::Submenu, " T E S T ", "MAIN MENU", 10, 16, 12, 48, {}};
  for (int i = 1; i <= 8; ++i) {
    menu.entries.push_back(
        {std::to_string(i) + "  " + static_cast<char>('A' + i - 1), "rest", std::to_string(i)});
  }
  return menu;
}

// With both column fields at 29 the table has a single column, and its four entries fill rows 10,
// 12, 14 and 16.
MenuTable FourEntries() {
  MenuTable menu{MenuKind::Submenu, " O N E ", "MAIN MENU", 10, 16, 29, 29, {}};
  for (int i = 1; i <= 4; ++i) menu.entries.push_back({std::to_string(i) + "  X", "y", ""});
  return menu;
}

class MenuEngineTest : public ScenarioTest {
 protected:
  // Where the pointer of entry k is drawn.
  static std::pair<int, int> PointerPlace(const MenuTable& menu, int k) {
    // Entries stand two rows apart, so rows 10 to 16 hold (16 - 10) / 2 + 1 = 4 of them. In the
    // eight-entry menu, entry 7 is then third in the second column: row 14, column 48 - 5 = 43.
    const int rows = (menu.bottom - menu.top) / 2 + 1;
    const bool second = menu.col2 != menu.col1 && k > rows;
    const int index = second ? k - rows : k;
    return {menu.top + (index - 1) * 2, (second ? menu.col2 : menu.col1) - 5};
  }
  // Checks the engine's recorded pointer position as well as the screen, because one could change
  // without the other.
  void ExpectPointerAt(const MenuTable& menu, int k) {
    auto [row, col] = PointerPlace(menu, k);
    EXPECT_EQ(menuPointer, k);
    EXPECT_EQ(pointerRow, row);
    EXPECT_EQ(pointerCol, col);
    EXPECT_EQ(Text(row, col, 3), "\xCD\xCD\x10");
    EXPECT_TRUE(At(row, col).blink);
    EXPECT_EQ(At(row, col).fg, colOther_fg);
  }
};

TEST_F(MenuEngineTest, EveryMoveInTheTwoColumnGeometry) {
  const MenuTable menu = EightEntries();
  const struct {
    int from, key, to;
  } cases[] = {
      {1, kDown, 2}, {3, kDown, 4}, {4, kDown, 5},  {7, kDown, 8},  {8, kDown, 1},
      {1, kUp, 8},   {5, kUp, 4},   {6, kUp, 5},    {2, kUp, 1},    {3, kRight, 7},
      {7, kLeft, 3}, {1, kLeft, 5}, {5, kRight, 1}, {4, kRight, 8}, {8, kLeft, 4},
  };
  // ShowMenu puts the pointer back on entry 1, so a case starts afresh and from - 1 downward moves
  // reach its entry. The key goes straight into keyPressed, bypassing the keyboard queue. Left and
  // right both swap columns within a row: from entry 1, left gives 5, and from 5, right gives 1.
  for (const auto& c : cases) {
    ShowMenu(menu);
    for (int i = 1; i < c.from; ++i) MovePointerDown();
    ASSERT_EQ(menuPointer, c.from);
    auto [oldRow, oldCol] = PointerPlace(menu, c.from);
    keyPressed = keys::Extended(c.key);
    HandleMenuKey();
    EXPECT_EQ(lastKeyCode, c.key);
    ExpectPointerAt(menu, c.to);
    if (c.from != c.to) {
      EXPECT_EQ(Text(oldRow, oldCol, 3), "   ") << "the old pointer is erased";
    }
  }
}

TEST_F(MenuEngineTest, EveryMoveInTheOneColumnGeometry) {
  const MenuTable menu = FourEntries();
  const struct {
    int from, key, to;
  } cases[] = {
      {1, kDown, 2}, {4, kDown, 1},  {1, kUp, 4},   {3, kUp, 2},
      {2, kLeft, 2}, {2, kRight, 2}, {4, kLeft, 4}, {1, kRight, 1},
  };
  for (const auto& c : cases) {
    ShowMenu(menu);
    for (int i = 1; i < c.from; ++i) MovePointerDown();
    keyPressed = keys::Extended(c.key);
    HandleMenuKey();
    ExpectPointerAt(menu, c.to);
  }
}

TEST_F(MenuEngineTest, DrawsTitleEntriesPromptAndStatusLine) {
  const MenuTable menu = EightEntries();
  ShowMenu(menu);
  EXPECT_EQ(Text(6, CentreColumn(9), 9), " T E S T ");
  EXPECT_EQ(At(6, CentreColumn(9)).fg, colPromptBoxHigh_fg);
  EXPECT_EQ(At(5, CentreColumn(9) - 2).ch, 0xC9);
  EXPECT_EQ(Text(10, 12, 4), "1  A");
  // The highlighted part "1  A" covers columns 12 to 15, so columns 15 and 16 are the two sides of
  // the colour change.
  EXPECT_EQ(At(10, 15).fg, colTextHighlight_fg);
  EXPECT_EQ(Text(10, 16, 4), "rest");
  EXPECT_EQ(At(10, 16).fg, colText_fg);
  EXPECT_EQ(Text(16, 48, 4), "8  H");
  EXPECT_EQ(Text(20, 22, 37), " Enter Letter or Number of Selection ");
  EXPECT_EQ(Text(21, 22, 37), " or Position Pointer and Press ENTER ");
  // The text starts at column 22 and ENTER is 31 characters in, hence column 53; column 52 is the
  // blank before it.
  EXPECT_EQ(At(21, 53).ch, 'E');
  EXPECT_EQ(At(21, 53).fg, colPromptBoxHigh_fg);
  EXPECT_EQ(At(21, 52).fg, colPromptBoxText_fg);
  EXPECT_EQ(Text(25, 73, 8), "ESC=Back");
  ExpectPointerAt(menu, 1);
}

TEST_F(MenuEngineTest, ChooseByDigitEnterAndPointer) {
  MenuTable menu = EightEntries();
  ShowMenu(menu);
  Type("3");
  EXPECT_EQ(ChooseMenuEntry(menu), 3);
  // Two moves down reach entry 3 only if the pointer is still on entry 1, so this also shows that
  // typing 3 did not move it.
  Ext(kDown);
  Ext(kDown);
  Key(keys::kEnter);
  EXPECT_EQ(ChooseMenuEntry(menu), 3) << "Enter on entry 3 acts like typing 3";
}

TEST_F(MenuEngineTest, RefusedKeysBeepAndSemicolonIsNeverReturned) {
  MenuTable menu = EightEntries();
  ShowMenu(menu);
  Type(";x");
  Ext(keys::kF9);
  Type("2");
  // One call reads past the three refused keys, with a beep for each, before it returns the digit.
  EXPECT_EQ(ChooseMenuEntry(menu), 2);
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{100, 4}, {100, 4}, {100, 4}}));
  soundSetting = "OFF";
  Tones().clear();
  Type(";x2");
  EXPECT_EQ(ChooseMenuEntry(menu), 2);
  EXPECT_TRUE(Tones().empty());
}

TEST_F(MenuEngineTest, F1ReturnsZeroSoTheMenuIsDrawnAgain) {
  MenuTable menu = EightEntries();
  ShowMenu(menu);
  Ext(kDown);
  Ext(keys::kF1);
  // The viewer reads from the same queue, so without this Esc the script would run out inside the
  // help page.
  Key(keys::kEsc);  // leaves the help viewer
  EXPECT_EQ(ChooseMenuEntry(menu), 0);
  // The code of F1 remains here although Esc was read after it.
  EXPECT_EQ(lastKeyCode, 59);
  EXPECT_EQ(helpTopic, "MAIN MENU");
  ShowMenu(menu);
  EXPECT_EQ(menuPointer, 1);
}

}  // namespace
}  // namespace tellara::testing
