// CUSTOM COLORS: the chart, the twenty role fields, what the values become,
// and the refusal that names the first role out of range.
#include "options/custom_colors.h"

#include <filesystem>
#include <map>

#include "core/settings.h"
#include "option_test_support.h"
#include "platform/keys.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

// Where role i (1-20) has its field.
int FieldRow(int i) {
  return 11 + (i - 1) % 10 + 1;
}
int FieldCol(int i) {
  return i <= 10 ? 32 : 72;
}

class CustomColorsTest : public OptionScreenTest {
 protected:
  // Types a value into each field named (by role number 1-20), emptying it
  // first; the other fields are passed with Tab.
  void TypeValues(const std::map<int, std::string>& values) {
    const int last = values.empty() ? 0 : values.rbegin()->first;
    for (int i = 1; i <= last; ++i) {
      auto it = values.find(i);
      if (it == values.end()) {
        Key(keys::kTab);
        continue;
      }
      Key(keys::kCtrlD);
      Type(it->second);
      if (it->second.size() < 3) Key(keys::kTab);
    }
  }
  // Runs the screen; false when the keys ran out on it.
  bool RunScreen() {
    try {
      CustomColorsScreen();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }
};

TEST_F(CustomColorsTest, Layout) {
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen());
  EXPECT_EQ(Text(1, 33, 13), "CUSTOM COLORS");
  EXPECT_EQ(At(1, 33).fg, colWorkSpace_fg);
  EXPECT_EQ(At(1, 33).bg, colWorkSpace_bg);
  for (int row : {2, 11}) {
    EXPECT_EQ(Row(row), std::string(80, '\xCD')) << row;
    EXPECT_EQ(At(row, 80).fg, colWorkSpace_fg) << row;
  }
  const char* names[20] = {"Border",
                           "Border Text",
                           "Border Title",
                           "Help",
                           "WorkSpace",
                           "Text",
                           "Other",
                           "Text Highlight",
                           "Title/Prompt",
                           "Data Field",
                           "Input/Edit Field",
                           "Message Box",
                           "Message Box Text",
                           "Message Box Highlight",
                           "Error Box",
                           "Error Box Text",
                           "Error Box Highlight",
                           "Prompt Box",
                           "Prompt Box Text",
                           "Prompt Box Highlight"};
  // Default Colors, as colour values 16 x background + foreground.
  const char* values[20] = {"49 ", "59 ", "79 ", "110", "15 ", "11 ", "10 ", "14 ", "15 ", "31 ",
                            "78 ", "93 ", "90 ", "95 ", "76 ", "78 ", "75 ", "25 ", "27 ", "30 "};
  for (int i = 1; i <= 20; ++i) {
    const int row = FieldRow(i), nameCol = i <= 10 ? 6 : 46;
    const std::string name = names[i - 1];
    EXPECT_EQ(Text(row, nameCol, static_cast<int>(name.size()) + 1), name + " ") << name;
    EXPECT_EQ(At(row, nameCol).fg, colText_fg) << name;
    EXPECT_EQ(Text(row, FieldCol(i) - 1, 5), std::string("[") + values[i - 1] + "]") << name;
    EXPECT_EQ(At(row, FieldCol(i)).bg, colDataField_bg) << name;
  }
  EXPECT_EQ(Text(25, 1, 3), "\x11\xC4/") << "the one-line editing-keys hint";
}

// The options file is read without range checks; a role is shown with the
// colour value the screen draws it in (foreground modulo 16, background
// modulo 8), which saves back to that same colour.
TEST_F(CustomColorsTest, ColoursBeyondTheirRangesShowAsDrawn) {
  colBorder_fg = 20;  // blinking red
  colBorder_bg = 9;   // blue
  Ext(keys::kF10);
  ASSERT_TRUE(RunScreen());
  EXPECT_EQ(Text(12, 31, 5), "[20 ]");
  EXPECT_EQ(colBorder_fg, 4);
  EXPECT_EQ(colBorder_bg, 1);
}

// Every sample shows its number 16b + f, right-aligned between blanks, in
// foreground f on background b: 79 in white on red.
TEST_F(CustomColorsTest, ChartShowsEachNumberInItsOwnColours) {
  Key(keys::kEsc);
  ASSERT_TRUE(RunScreen());
  EXPECT_EQ(Text(7, 76, 5), "  79 ");
  EXPECT_EQ(At(7, 78).fg, 15);
  EXPECT_EQ(At(7, 78).bg, 4);
  for (int b = 0; b < 8; ++b) {
    for (int f = 0; f < 16; ++f) {
      const int col = 5 * f + 1, value = 16 * b + f;
      std::string number = std::to_string(value);
      EXPECT_EQ(Text(b + 3, col, 5), " " + std::string(3 - number.size(), ' ') + number + " ")
          << value;
      for (int c = col; c < col + 5; ++c) {
        ASSERT_EQ(At(b + 3, c).fg, f) << value;
        ASSERT_EQ(At(b + 3, c).bg, b) << value;
        ASSERT_FALSE(At(b + 3, c).blink) << value;
      }
    }
  }
}

// A colour value v stores background INT(v / 16) and foreground v - 16 x
// background; the flag and the options file follow.
TEST_F(CustomColorsTest, ValuesBecomeForegroundAndBackground) {
  const struct {
    const char* typed;
    int fg, bg;
  } cases[] = {
      {"30", 14, 1}, {"127", 15, 7}, {"0", 0, 0},   {"", 0, 0},
      {" 7", 7, 0},  {"+5", 5, 0},   {"007", 7, 0}, {"16", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    std::filesystem::remove(dir.File("zeb.cfg"));
    FreshCase();
    // Into "Border" (field 1) and "Prompt Box Text" (field 19).
    TypeValues({{1, c.typed}, {19, c.typed}});
    Ext(keys::kF10);
    ASSERT_TRUE(RunScreen());
    EXPECT_EQ(colBorder_fg, c.fg);
    EXPECT_EQ(colBorder_bg, c.bg);
    EXPECT_EQ(colPromptBoxText_fg, c.fg);
    EXPECT_EQ(colPromptBoxText_bg, c.bg);
    EXPECT_EQ(colBorderText_fg, 11) << "an untouched role keeps its colours";
    EXPECT_EQ(colBorderText_bg, 3);
    EXPECT_EQ(customColorsInUse, "YES");
    const auto lines = OptionsLines();
    ASSERT_EQ(lines.size(), 91u);
    EXPECT_EQ(lines[50], std::to_string(c.fg));
    EXPECT_EQ(lines[51], std::to_string(c.bg));
    EXPECT_EQ(lines[86], std::to_string(c.fg));
    EXPECT_EQ(lines[87], std::to_string(c.bg));
    EXPECT_EQ(lines[90], "\"YES\"");
  }
}

// A value above 127 is refused in an error box naming the role, the first
// such role in role order; nothing is stored, and F10 again meets the values
// as typed.
TEST_F(CustomColorsTest, ValueAbove127IsRefusedNamingTheFirstRole) {
  const struct {
    std::map<int, std::string> typed;
    std::string role;
  } cases[] = {
      {{{18, "128"}}, "Prompt Box"},
      {{{3, "200"}, {18, "128"}}, "Border Title"},
      {{{11, "999"}, {20, "500"}}, "Input/Edit Field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    std::filesystem::remove(dir.File("zeb.cfg"));
    FreshCase();
    TypeValues(c.typed);
    Ext(keys::kF10);
    Ext(keys::kF10);
    EXPECT_FALSE(RunScreen()) << "editing goes on after the refusal";

    const std::string text = " Invalid Value for ";
    const int width = static_cast<int>(text.size() + c.role.size()) + 3;
    const int textCol = 41 - width / 2, boxCol = (80 - width) / 2 - 1;
    EXPECT_EQ(Text(23, textCol, static_cast<int>(text.size() + c.role.size())), text + c.role)
        << ScreenDump();
    EXPECT_EQ(At(23, textCol).fg, colErrBoxText_fg);
    EXPECT_EQ(At(23, textCol + static_cast<int>(text.size())).fg, colErrBoxHigh_fg);
    EXPECT_EQ(Text(22, boxCol, width + 4), " \xC9" + std::string(width, '\xCD') + "\xBB ");
    EXPECT_EQ(At(22, boxCol + 1).fg, colErrBox_fg);
    EXPECT_EQ(Text(24, boxCol + 1, 1), "\xC8");
    EXPECT_EQ(Tones().size(), 2u) << "a beep for each F10, and no done sound";
    EXPECT_EQ(customColorsInUse, "NO");
    EXPECT_EQ(colPromptBox_fg, 9);
    EXPECT_FALSE(dir.Exists("zeb.cfg"));
  }
}

TEST_F(CustomColorsTest, AfterTheRefusalTheCorrectedValuesAreStored) {
  TypeValues({{1, "30"}, {18, "128"}});
  Ext(keys::kF10);
  TypeValues({{18, "44"}});
  Ext(keys::kF10);
  ASSERT_TRUE(RunScreen());
  EXPECT_EQ(colPromptBox_fg, 12);
  EXPECT_EQ(colPromptBox_bg, 2);
  EXPECT_EQ(colBorder_fg, 14) << "typed before the refusal and kept";
  EXPECT_EQ(colBorder_bg, 1);
  EXPECT_EQ(customColorsInUse, "YES");
  EXPECT_EQ(OptionsLines().at(84), "12");
}

TEST_F(CustomColorsTest, F10WithoutChangesStillSetsTheFlag) {
  Ext(keys::kF10);
  ASSERT_TRUE(RunScreen());
  EXPECT_EQ(customColorsInUse, "YES");
  EXPECT_EQ(colBorder_fg, 1);
  EXPECT_EQ(colBorder_bg, 3);
  const auto lines = OptionsLines();
  ASSERT_EQ(lines.size(), 91u);
  EXPECT_EQ(lines[50], "1");
  EXPECT_EQ(lines[51], "3");
  EXPECT_EQ(lines[90], "\"YES\"");
}

TEST_F(CustomColorsTest, LeavingWithoutSavingStoresNothing) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
  } cases[] = {
      {"Esc, nothing changed", {"Esc"}},
      {"Esc after a change, then No", {"12", "Esc", "n"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(dir.File("zeb.cfg"));
    FreshCase();
    Keys(c.keys);
    ASSERT_TRUE(RunScreen()) << c.name;
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << c.name;
    EXPECT_EQ(colBorder_fg, 1) << c.name;
    EXPECT_EQ(customColorsInUse, "NO") << c.name;
    EXPECT_FALSE(dir.Exists("zeb.cfg")) << c.name;
  }
}

}  // namespace
}  // namespace tellara::testing
