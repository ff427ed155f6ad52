// SOUND EFFECTS: the question, the answers, and the silent save when sound
// goes off.
#include "options/sound_effects.h"

#include "core/settings.h"
#include "option_test_support.h"
#include "platform/keys.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

class SoundEffectsTest : public OptionScreenTest {
 protected:
  // Gives the empty list its full type, since a bare {} cannot be an arm of the conditional that
  // picks the expected tones.
  static std::vector<std::pair<int, int>> NoTones() { return {}; }
};

TEST_F(SoundEffectsTest, Layout) {
  const struct {
    const char* setting;
    const char* current;
    const char* question;
    int fieldCol;
  } cases[] = {
      {"ON", "Sound effects are currently ON", "Turn sound effects OFF ( es/ o)?  ", 57},
      {"OFF", "Sound effects are currently OFF", "Turn sound effects ON ( es/ o)?  ", 56},
  };
  for (const auto& c : cases) {
    soundSetting = c.setting;
    // Esc is queued before the call because the screen reads its keys while it runs; it leaves the
    // drawn screen behind to be examined.
    Key(keys::kEsc);
    SoundEffectsScreen();
    EXPECT_EQ(Text(6, 33, 13), "SOUND EFFECTS");
    EXPECT_EQ(At(6, 33).fg, colTitlePrompt_fg);
    const std::string current = c.current;
    // Centres on 80 columns, rounding down: the 31 characters of the OFF text give (80 - 31) / 2 =
    // 24.
    const int currentCol = (80 - static_cast<int>(current.size())) / 2;
    EXPECT_EQ(Text(11, currentCol, static_cast<int>(current.size())), current) << c.setting;
    EXPECT_EQ(At(11, currentCol).fg, colText_fg);
    std::string question = c.question;
    const int questionCol = (80 - static_cast<int>(question.size())) / 2;
    const int open = questionCol + static_cast<int>(question.find('('));
    // The table leaves out Y and N, which are drawn in the highlight colour. Both forms are 8
    // characters long, so the centring and the field column hold: for ON, 23 + 34 = 57.
    question.replace(question.find("( es/ o)"), 8, "(Yes/No)");
    EXPECT_EQ(Text(14, questionCol, static_cast<int>(question.size())), question) << c.setting;
    EXPECT_EQ(At(14, open + 1).fg, colTextHighlight_fg);
    // Offset 5 from the bracket is the N of (Yes/No), as offset 1 is the Y.
    EXPECT_EQ(At(14, open + 5).fg, colTextHighlight_fg);
    EXPECT_EQ(At(14, open + 2).fg, colText_fg);
    // The answer field just after the question, holding N.
    EXPECT_EQ(questionCol + static_cast<int>(question.size()), c.fieldCol);
    EXPECT_EQ(Text(14, c.fieldCol, 1), "N") << c.setting;
    EXPECT_EQ(At(14, c.fieldCol).bg, colDataField_bg) << c.setting;
    EXPECT_EQ(Text(25, 1, 3), "\x11\xC4/") << "the one-line editing-keys hint";
    EXPECT_EQ(soundSetting, c.setting) << "Esc changes nothing";
  }
}

TEST_F(SoundEffectsTest, Answers) {
  const struct {
    const char* before;
    std::vector<std::string> keys;
    const char* after;
    bool done;  // the done sound of the save was heard
  } cases[] = {
      {"ON", {"Y", "Enter"}, "OFF", false},  // switching off saves silently
      {"ON", {"y", "F10"}, "OFF", false},
      {"OFF", {"y", "Enter"}, "ON", true},
      {"OFF", {"Y", "F9"}, "ON", true},
      {"ON", {"Enter"}, "ON", false},
      {"ON", {"n", "Enter"}, "ON", false},
      {"ON", {"Esc"}, "ON", false},
      {"ON", {"Y", "Esc"}, "ON", false},
      {"OFF", {"Y", "Esc"}, "OFF", false},
      {"ON", {"Y", "F1", "Esc", "Enter"}, "OFF", false},  // help keeps the answer
      {"OFF", {"y", "F3", "Esc", "Enter"}, "ON", true},
  };
  for (const auto& c : cases) {
    std::string label = c.before;
    for (const auto& k : c.keys) label += " " + k;
    // Emptied for each row, so that lines saved by an earlier row cannot pass for this one's.
    dir.Write("zeb.cfg", "");
    soundSetting = c.before;
    Tones().clear();
    Keys(c.keys);
    SoundEffectsScreen();
    EXPECT_EQ(soundSetting, c.after) << label;
    const auto lines = OptionsLines();
    // One side is made a std::string so that the texts are compared, not the pointers.
    if (std::string(c.before) != c.after) {
      ASSERT_EQ(lines.size(), 91u) << label << ": the whole file is written";
      EXPECT_EQ(lines[24], "\"" + std::string(c.after) + "\"") << label;
      EXPECT_EQ(lines[50], "1") << label << ": the colours too";
    } else {
      EXPECT_TRUE(lines.empty()) << label << ": nothing written";
    }
    const std::vector<std::pair<int, int>> expected = c.done ? DoneSound() : NoTones();
    EXPECT_EQ(Tones(), expected) << label;
    // Switched off, what is still sounding stops.
    const bool switchedOff = std::string(c.before) == "ON" && std::string(c.after) == "OFF";
    EXPECT_EQ(hp.tones.silences, switchedOff ? 1 : 0) << label;
    // The count carries over between rows: the first row leaves 1, which would fail the next.
    hp.tones.silences = 0;
    // A key left over would mean that the screen ended too early, and the next row would read it.
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << label;
  }
}

TEST_F(SoundEffectsTest, AfterHelpTheAnswerIsShownUpperCased) {
  ScreenAtRead after(hp, 4);  // y, F1, Esc in help, then the redrawn screen
  platform::current.keyboard = &after;
  Keys({"y", "F1", "Esc", "Esc"});
  SoundEffectsScreen();
  // Without the fourth read there is no picture to examine.
  ASSERT_TRUE(after.taken);
  // Column 57 is the answer field when the setting is ON; the key typed was a small y.
  EXPECT_EQ(after.shot.RowText(14, 57, 1), "Y");
  // The last Esc leaves the question, so the Y on show is not applied.
  EXPECT_EQ(soundSetting, "ON");
}

}  // namespace
}  // namespace tellara::testing
