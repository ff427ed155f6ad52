// The COLORS MENU: the six ready-made schemes as they are saved and read
// back, the question before hand-set colours are replaced, and the menu drawn
// again in the colours chosen.
#include "options/colors_menu.h"

#include <filesystem>

#include "core/options_file.h"
#include "core/settings.h"
#include "option_test_support.h"
#include "platform/keys.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

// The schemes by role (rows) and scheme (columns: 1st to 4th Color
// Alternate, Monochrome (for LCD), Default Colors), foreground/background.
struct Pair {
  int fg, bg;
};
const Pair kSchemes[kColourRoleCount][6] = {
    {{1, 3}, {13, 5}, {1, 2}, {10, 6}, {0, 7}, {1, 3}},      // Border
    {{11, 3}, {11, 5}, {10, 2}, {0, 6}, {0, 7}, {11, 3}},    // Border Text
    {{11, 1}, {7, 1}, {4, 7}, {11, 1}, {15, 0}, {15, 4}},    // Border Title
    {{7, 5}, {0, 7}, {15, 1}, {15, 3}, {15, 0}, {14, 6}},    // Help
    {{15, 1}, {15, 3}, {15, 4}, {15, 2}, {15, 0}, {15, 0}},  // WorkSpace
    {{7, 1}, {1, 3}, {14, 4}, {1, 2}, {7, 0}, {11, 0}},      // Text
    {{14, 1}, {11, 3}, {11, 4}, {10, 2}, {15, 0}, {10, 0}},  // Other
    {{15, 1}, {14, 3}, {10, 4}, {4, 2}, {15, 0}, {14, 0}},   // Text Highlight
    {{11, 1}, {15, 3}, {15, 4}, {0, 2}, {15, 7}, {15, 0}},   // Title/Prompt
    {{1, 3}, {14, 2}, {11, 5}, {14, 6}, {0, 7}, {15, 1}},    // Data Field
    {{15, 2}, {15, 7}, {15, 2}, {10, 1}, {15, 7}, {14, 4}},  // Input/Edit Field
    {{4, 6}, {8, 0}, {13, 5}, {0, 7}, {8, 7}, {13, 5}},      // Message Box
    {{0, 6}, {15, 0}, {11, 5}, {11, 7}, {0, 7}, {10, 5}},    // Message Box Text
    {{3, 6}, {10, 0}, {14, 5}, {14, 7}, {15, 7}, {15, 5}},   // Message Box Highlight
    {{12, 4}, {12, 4}, {12, 0}, {12, 4}, {8, 0}, {12, 4}},   // Error Box
    {{14, 4}, {14, 4}, {14, 0}, {14, 4}, {7, 0}, {14, 4}},   // Error Box Text
    {{11, 4}, {11, 4}, {11, 0}, {11, 4}, {15, 0}, {11, 4}},  // Error Box Highlight
    {{0, 7}, {15, 1}, {9, 1}, {13, 5}, {15, 7}, {9, 1}},     // Prompt Box
    {{1, 7}, {11, 1}, {11, 1}, {3, 5}, {0, 7}, {11, 1}},     // Prompt Box Text
    {{11, 7}, {14, 1}, {14, 1}, {11, 5}, {15, 7}, {14, 1}},  // Prompt Box Highlight
};

// Colours no scheme has, for the hand-set colours of a test.
void SetHandColours() {
  for (const ColourRole& role : kColourRoles) {
    *role.fg = 6;
    *role.bg = 6;
  }
  colWorkSpace_fg = 15;
  customColorsInUse = "YES";
}

class ColorsMenuTest : public OptionScreenTest {
 protected:
  // Runs the menu; true when it returned, false when the keys ran out.
  bool RunMenu() {
    try {
      ColorsMenu();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }
  // True when every role has the colours of scheme `s` (0-5).
  static bool HasScheme(int s) {
    for (int r = 0; r < kColourRoleCount; ++r) {
      if (*kColourRoles[r].fg != kSchemes[r][s].fg || *kColourRoles[r].bg != kSchemes[r][s].bg)
        return false;
    }
    return true;
  }
};

TEST_F(ColorsMenuTest, Layout) {
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(6, CentreColumn(23), 23), " C O L O R S   M E N U ");
  const struct {
    int row, col;
    const char* number;
    const char* rest;
  } entries[] = {
      {10, 12, "1  1", "st Color Alternate"},  {12, 12, "2  2", "nd Color Alternate"},
      {14, 12, "3  3", "rd Color Alternate"},  {16, 12, "4  4", "th Color Alternate"},
      {10, 48, "5  M", "onochrome (for LCD)"}, {12, 48, "6  D", "efault Colors"},
      {14, 48, "7  C", "ustom Colors"},        {16, 48, "8  R", "eturn to Options Menu"},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(Text(e.row, e.col, 4), e.number);
    EXPECT_EQ(Text(e.row, e.col + 4, static_cast<int>(std::string(e.rest).size())), e.rest);
  }
  EXPECT_NE(Find(20, " Enter Letter or Number of Selection "), 0);
  EXPECT_EQ(Text(25, 73, 8), "ESC=Back");
}

// Each scheme, chosen on the menu, is written to zeb.cfg (lines 51 to 90 and
// "NO" on line 91), reads back to the same colours, and the menu is drawn
// again in it at once.
TEST_F(ColorsMenuTest, EachSchemeIsSavedReadBackAndShown) {
  const char* keys[6] = {"1", "2", "3", "4", "5", "6"};
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(std::string("entry ") + keys[s]);
    std::filesystem::remove(dir.File("zeb.cfg"));
    FreshCase();
    SetHandColours();
    customColorsInUse = "NO";
    Type(keys[s]);
    Key(keys::kEsc);
    ASSERT_TRUE(RunMenu());
    EXPECT_TRUE(HasScheme(s));
    EXPECT_EQ(Tones(), DoneSound());

    const auto lines = OptionsLines();
    ASSERT_EQ(lines.size(), 91u);
    for (int r = 0; r < kColourRoleCount; ++r) {
      EXPECT_EQ(lines[50 + 2 * r], std::to_string(kSchemes[r][s].fg)) << kColourRoles[r].name;
      EXPECT_EQ(lines[51 + 2 * r], std::to_string(kSchemes[r][s].bg)) << kColourRoles[r].name;
    }
    EXPECT_EQ(lines[90], "\"NO\"");

    SetHandColours();
    LoadOptions();
    EXPECT_TRUE(HasScheme(s)) << "read back from zeb.cfg";
    EXPECT_EQ(customColorsInUse, "NO");

    // The frame, the title box and the entries in the scheme's colours.
    const Pair border = kSchemes[0][s], text = kSchemes[5][s], promptBox = kSchemes[17][s];
    EXPECT_EQ(At(1, 2).fg, border.fg);
    EXPECT_EQ(At(1, 2).bg, border.bg);
    EXPECT_EQ(At(10, 16).fg, text.fg);
    EXPECT_EQ(At(5, CentreColumn(23) - 1).fg, promptBox.fg);
  }
}

TEST_F(ColorsMenuTest, LettersChooseOnlyTheLaterEntries) {
  const struct {
    const char* key;
    int scheme;  // -1: refused
  } cases[] = {{"m", 4}, {"M", 4}, {"d", 5}, {"D", 5}, {"s", -1}, {"n", -1}, {"t", -1}};
  for (const auto& c : cases) {
    std::filesystem::remove(dir.File("zeb.cfg"));
    FreshCase();
    SetHandColours();
    customColorsInUse = "NO";
    Type(c.key);
    Key(keys::kEsc);
    ASSERT_TRUE(RunMenu()) << c.key;
    if (c.scheme < 0) {
      EXPECT_FALSE(dir.Exists("zeb.cfg")) << c.key;
      EXPECT_EQ(colBorder_bg, 6) << c.key;
      EXPECT_FALSE(Tones().empty()) << c.key << ": the refusal beep";
    } else {
      EXPECT_TRUE(HasScheme(c.scheme)) << c.key;
    }
  }
}

// With hand-set colours a scheme first asks; "No" leaves colours, flag and
// file as they were and the menu goes on reading keys.
TEST_F(ColorsMenuTest, DecliningTheQuestionChangesNothing) {
  SetHandColours();
  SaveOptions();
  const std::string before = dir.Read("zeb.cfg");
  Tones().clear();

  ScreenAtRead question(hp, 2);  // the menu's key, then the answer
  platform::current.keyboard = &question;
  Type("2");
  Type("n");
  Key(keys::kEsc);
  ASSERT_TRUE(RunMenu());
  EXPECT_EQ(hp.keyboard.Pending(), 0u);

  ASSERT_TRUE(question.taken);
  const std::string text = " Confirm:  Overwrite Custom Colors (Yes/No)? ";
  EXPECT_EQ(question.shot.RowText(20, CentreColumn(static_cast<int>(text.size())),
                                  static_cast<int>(text.size())),
            text);
  EXPECT_EQ(dir.Read("zeb.cfg"), before);
  EXPECT_EQ(colBorder_fg, 6);
  EXPECT_EQ(colBorder_bg, 6);
  EXPECT_EQ(customColorsInUse, "YES");
  EXPECT_NE(Find(20, " Enter Letter or Number of Selection "), 0) << "the selection prompt again\n"
                                                                  << ScreenDump();
}

// "Yes" applies the scheme; from then on the colours are a scheme's, and the
// next scheme is applied without a question.
TEST_F(ColorsMenuTest, QuestionOnlyWhileHandSetColoursAreInUse) {
  SetHandColours();
  Type("2");
  Type("y");
  Type("3");  // no question: the Esc after it leaves the menu
  Key(keys::kEsc);
  ASSERT_TRUE(RunMenu());
  EXPECT_TRUE(HasScheme(2));
  EXPECT_EQ(customColorsInUse, "NO");
  EXPECT_EQ(OptionsLines().at(90), "\"NO\"");
}

TEST_F(ColorsMenuTest, ReturnKeys) {
  for (const char* key : {"8", "R", "r", "\x1b"}) {
    Type(key);
    EXPECT_TRUE(RunMenu()) << key;
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << key;
    EXPECT_FALSE(dir.Exists("zeb.cfg")) << key;
  }
}

}  // namespace
}  // namespace tellara::testing
