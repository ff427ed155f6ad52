// The building blocks every screen uses: frame, boxes, status line, long
// dates, message boxes, the yes/no prompt, the progress box and the sounds.
#include "core/settings.h"
#include "core/sounds.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

// Adds nothing to the scenario fixture. The tests hand most input to the screen routines through
// shared named values such as boxTop, textLines and yesNoPrompt, and set them just before the call
// because some routines overwrite them.
class ToolkitTest : public ScenarioTest {};

TEST_F(ToolkitTest, FormatLongDateDropsTheLeadingZeroOfTheDay) {
  const struct {
    const char* date;
    const char* expected;
  } cases[] = {
      {"12-21-2026", "December 21, 2026"}, {"01-01-1996", "January 1, 1996"},
      {"03-05-1996", "March 5, 1996"},     {"10-10-2000", "October 10, 2000"},
      {"02-29-2024", "February 29, 2024"},
  };
  for (const auto& c : cases) {
    // The result arrives in the shared longDate. The case for day 10 guards against dropping a
    // zero that is not a leading one.
    FormatLongDate(c.date);
    EXPECT_EQ(longDate, c.expected) << c.date;
  }
}

TEST_F(ToolkitTest, ScreenFrameHeaderTitleAndColours) {
  personalName = "Ada Lovelace";
  hp.clock.today = "01-01-1996";
  DrawScreenFrame();
  // Row gives a string counted from 0 while At and Text count columns from 1, so substr(78, 2) is
  // columns 79 and 80. The frame thus occupies columns 2 to 79, with a blank at either side.
  EXPECT_EQ(Row(1).substr(0, 2), " \xC9");
  EXPECT_EQ(Row(1).substr(78, 2), "\xBB ");
  EXPECT_EQ(Row(3).substr(1, 1), "\xCC");
  EXPECT_EQ(Row(3).substr(78, 1), "\xB9");
  EXPECT_EQ(Row(24).substr(0, 2), " \xC8");
  EXPECT_EQ(Row(24).substr(78, 2), "\xBC ");
  for (int row : {2, 4, 23}) {
    EXPECT_EQ(At(row, 2).ch, 0xBA) << row;
    EXPECT_EQ(At(row, 79).ch, 0xBA) << row;
  }
  EXPECT_EQ(Text(2, 4, 12), "Ada Lovelace");
  // The long date ends in column 77.
  const std::string date = "January 1, 1996";
  // The start depends on the length: 15 characters begin at column 78 - 15 = 63.
  EXPECT_EQ(Text(2, 78 - static_cast<int>(date.size()), static_cast<int>(date.size())), date);
  EXPECT_EQ(Text(1, 36, 9), " TELLARA ");
  EXPECT_EQ(At(1, 36).fg, colBorderTitle_fg);
  EXPECT_EQ(At(1, 36).bg, colBorderTitle_bg);
  EXPECT_EQ(At(1, 2).fg, colBorder_fg);
  EXPECT_EQ(At(2, 4).fg, colBorderText_fg);
  EXPECT_EQ(At(2, 4).bg, colBorderText_bg);
  EXPECT_EQ(At(10, 40).bg, colWorkSpace_bg);
  // Drawing the frame leaves row 25 blank in the Help colour; its text comes from DrawStatusLine,
  // which has to be called separately.
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(At(25, 1).bg, colHelp_bg);
}

TEST_F(ToolkitTest, EmptyNameLeavesTheHeaderBlankUpToTheDate) {
  personalName.clear();
  DrawScreenFrame();
  EXPECT_EQ(Text(2, 4, 40), std::string(40, ' '));
}

// Values that a hand-edited options file made longer than their places, and
// a filter summary longer than its place, are cut to it: the frame, the date
// and the labels stay, and the values themselves are kept as they are.
TEST_F(ToolkitTest, ValuesAreCutToTheirPlaces) {
  // These lengths are far beyond what the header and status line can hold, so a missing cut would
  // overwrite the neighbouring fields.
  personalName = std::string(1000, 'N');
  checkDaysPast = std::string(300, '7');
  checkDaysAhead = std::string(300, '8');
  filterSummary = "Springfield Heights+IL+62704-1234+ABCD";
  hp.clock.today = "12-21-2026";
  DrawScreenFrame();
  menuKind = MenuKind::Mainmenu;
  DrawStatusLine();
  const std::string date = "December 21, 2026";
  EXPECT_EQ(Text(2, 1, 3), " \xBA ");
  EXPECT_EQ(Text(2, 4, 57), std::string(56, 'N') + " ") << "a blank before the date";
  // The 17-character date begins at column 78 - 17 = 61. That leaves the name columns 4 to 59,
  // which is 56 characters, and the blank at column 60.
  EXPECT_EQ(Text(2, 61, 20), date + " \xBA ");
  // The filter summary has columns 9 to 37, so 29 characters survive and the divider keeps column
  // 38.
  EXPECT_EQ(Text(25, 9, 30), "Springfield Heights+IL+62704-\xBA");
  EXPECT_EQ(Text(25, 39, 25), "Past=77 Days\xB3Warn=88 Days");
  // The literal is split because a hex escape takes in any hex digits that follow it: the 1 after
  // 9F and the E after B3 would become part of the character codes.
  EXPECT_EQ(Text(25, 64, 17),
            "\xBA\x9F"
            "1=Help\xB3"
            "ESC=Exit");
  EXPECT_EQ(personalName.size(), 1000u);
  EXPECT_EQ(checkDaysPast.size(), 300u);
}

TEST_F(ToolkitTest, OddBoxWidthIsPlacedByTheCentringRule) {
  const struct {
    int width, top, height, firstCol, lastCol;
  } cases[] = {
      {21, 5, 1, 28, 52},
      {36, 19, 1, 21, 60},
      {56, 8, 6, 11, 70},
      {1, 10, 1, 38, 42},
  };
  for (const auto& c : cases) {
    // Clearing first removes the previous case's box, which could otherwise satisfy or spoil the
    // checks.
    UseRole(Role::WorkSpace);
    ClearScreen();
    boxInnerWidth = c.width;
    boxTop = c.top;
    boxInnerHeight = c.height;
    // This DrawBox call names no role, so the box takes whatever colour is current; the role has
    // to be set before it.
    UseRole(Role::PromptBox);
    DrawBox();
    EXPECT_EQ(At(c.top, c.firstCol).ch, ' ') << c.width;
    EXPECT_EQ(At(c.top, c.firstCol + 1).ch, 0xC9) << c.width;
    EXPECT_EQ(At(c.top, c.lastCol - 1).ch, 0xBB) << c.width;
    EXPECT_EQ(At(c.top + c.height + 1, c.firstCol + 1).ch, 0xC8) << c.width;
    EXPECT_EQ(At(c.top + c.height + 1, c.lastCol - 1).ch, 0xBC) << c.width;
    EXPECT_EQ(At(c.top + 1, c.firstCol + 1).ch, 0xBA) << c.width;
    EXPECT_EQ(At(c.top, c.lastCol).bg, colPromptBox_bg) << c.width;
    EXPECT_EQ(At(c.top + c.height + 2, c.firstCol + 1).ch, ' ') << c.width;
  }
  // The 19-character text of the 21-wide box starts at column 31.
  EXPECT_EQ(CentreColumn(19), 31);
}

// A box described in one value draws as the same box from the named values,
// leaves them set for whatever reads them afterwards, and is framed in its
// role, or in the colour already set when it names none.
TEST_F(ToolkitTest, DescribedBoxSetsTheNamedValuesAndItsFrameColour) {
  UseRole(Role::WorkSpace);
  ClearScreen();
  // Designated initializers must follow the order in which the fields are declared. Top 5 with an
  // inner height of 2 puts the bottom line on row 8.
  DrawBox({.top = 5, .innerWidth = 21, .innerHeight = 2, .frame = Role::ErrBox});
  EXPECT_EQ(boxTop, 5);
  EXPECT_EQ(boxInnerWidth, 21);
  EXPECT_EQ(boxInnerHeight, 2);
  EXPECT_EQ(At(5, 29).ch, 0xC9);
  EXPECT_EQ(At(8, 51).ch, 0xBC);
  EXPECT_EQ(At(5, 29).fg, colErrBox_fg);
  EXPECT_EQ(At(5, 29).bg, colErrBox_bg);

  SetColor(11, 3);
  // The height is left out while boxInnerHeight still holds 2 from the first box, so the 1 checked
  // below proves that the default is written rather than the old value kept.
  DrawBox({.top = 12, .innerWidth = 21});
  EXPECT_EQ(boxInnerHeight, 1);
  EXPECT_EQ(At(14, 29).ch, 0xC8);
  EXPECT_EQ(At(12, 29).fg, 11);
  EXPECT_EQ(At(12, 29).bg, 3);
}

TEST_F(ToolkitTest, ClearRowsBlanksOnlyTheInsideOfTheFrame) {
  DrawScreenFrame();
  UseRole(Role::Text);
  // 74 characters from column 4 reach column 77, the full width that ClearRows blanks between the
  // side lines.
  PrintAt(10, 4, std::string(74, 'x'));
  PrintAt(11, 4, std::string(74, 'y'));
  // Both ends of the range are included, so equal values clear exactly one row and row 11 must
  // survive.
  clearFromRow = 10;
  clearToRow = 10;
  ClearRows();
  EXPECT_EQ(Text(10, 4, 74), std::string(74, ' '));
  EXPECT_EQ(At(10, 2).ch, 0xBA);
  EXPECT_EQ(At(10, 79).ch, 0xBA);
  EXPECT_EQ(Text(11, 4, 3), "yyy");
  clearFromRow = 12;
  clearToRow = 11;  // nothing happens
  ClearRows();
  EXPECT_EQ(Text(11, 4, 3), "yyy");
}

TEST_F(ToolkitTest, StatusLineLayoutForEachKind) {
  checkDaysPast = "14";
  checkDaysAhead = "30";
  const struct {
    MenuKind kind;
    const char* key;
    const char* right;
  } cases[] = {
      {MenuKind::Mainmenu, "1=Help", "ESC=Exit"},
      {MenuKind::Submenu, "1=Help", "ESC=Back"},
      {MenuKind::Action, "1=Help", "ESC=Quit"},
      {MenuKind::View, "9=Prnt", "ESC=Quit"},
  };
  // The kind alters only the right-hand end of the line: View offers key 9 in place of key 1, and
  // the word after ESC varies. The columns stay fixed for all kinds.
  for (const auto& c : cases) {
    menuKind = c.kind;
    DrawStatusLine();
    EXPECT_EQ(Text(25, 1, 8), "Filters=");
    EXPECT_EQ(Text(25, 9, 4), "NONE");
    // NONE ends at column 12, and blanks fill the rest of the field up to the divider at column
    // 38, which would also wipe a longer summary drawn before.
    EXPECT_EQ(Text(25, 13, 25), std::string(25, ' '));
    EXPECT_EQ(At(25, 38).ch, 0xBA);
    EXPECT_EQ(Text(25, 39, 5), "Past=");
    EXPECT_EQ(Text(25, 44, 3), "14 ");
    EXPECT_EQ(Text(25, 47, 4), "Days");
    EXPECT_EQ(At(25, 51).ch, 0xB3);
    EXPECT_EQ(Text(25, 52, 5), "Warn=");
    EXPECT_EQ(Text(25, 57, 3), "30 ");
    EXPECT_EQ(Text(25, 60, 4), "Days");
    EXPECT_EQ(At(25, 64).ch, 0xBA);
    EXPECT_EQ(At(25, 65).ch, 0x9F);
    EXPECT_EQ(Text(25, 66, 6), c.key) << static_cast<int>(c.kind);
    EXPECT_EQ(At(25, 72).ch, 0xB3);
    EXPECT_EQ(Text(25, 73, 8), c.right) << static_cast<int>(c.kind);
    // Values in the Data Field colour, labels in the Help colour.
    EXPECT_EQ(At(25, 9).bg, colDataField_bg);
    EXPECT_EQ(At(25, 44).bg, colDataField_bg);
    EXPECT_EQ(At(25, 1).bg, colHelp_bg);
    // Column 13 is the first blank after NONE, so the value colour covers the value itself and not
    // the padding of its field.
    EXPECT_EQ(At(25, 13).bg, colHelp_bg);
  }
}

TEST_F(ToolkitTest, ShowMessageAtTheBottomStaysOffTheStatusLine) {
  DrawScreenFrame();
  DrawStatusLine();
  textLines[0] = " ***  You Must Supply Your Name  *** ";
  // The box takes three rows, 22 to 24, which is the lowest it can stand without covering the
  // status line on row 25.
  boxTop = 22;
  ShowMessage();
  EXPECT_NE(Find(23, textLines[0]), 0);
  // The message has 37 characters and the box is two wider inside, hence 39; its corner is one
  // column left of that inside.
  EXPECT_EQ(At(24, CentreColumn(39) - 1).ch, 0xC8);
  EXPECT_EQ(Text(25, 1, 8), "Filters=");
  EXPECT_EQ(At(23, Find(23, "***")).bg, colMsgBoxText_bg);
}

TEST_F(ToolkitTest, AskYesNoGeometryAndAnswers) {
  const struct {
    std::string key;
    const char* answer;
  } cases[] = {{"Y", "YES"}, {"y", "YES"}, {"\r", "YES"}, {"N", "NO"}, {"n", "NO"}, {"\x1b", "NO"}};
  for (const auto& c : cases) {
    DrawScreenFrame();
    Tones().clear();
    // The refused key makes the prompt keep waiting, which accounts for the second tone, 100,
    // after the opening 500.
    hp.keyboard.Push("5");  // refused with a beep first
    hp.keyboard.Push(c.key);
    boxTop = 19;
    // The question goes in and the answer comes back through this same variable, so it must be set
    // again before another prompt.
    yesNoPrompt = "Confirm:  Exit TELLARA";
    // Look at the box before the answer blanks it: run the prompt with the
    // refused key only, then check.
    AskYesNo();
    EXPECT_EQ(yesNoPrompt, c.answer);
    EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{500, 2}, {100, 4}}));
    // The 34-character question gives an inner width of 36 and a box over columns 21 to 60, on
    // rows 19 to 21.
    EXPECT_EQ(Text(19, 21, 40), std::string(40, ' ')) << "the prompt blanks its rows";
    EXPECT_EQ(Text(21, 4, 74), std::string(74, ' '));
  }
}

// Confirm asks in a box at its row and answers true for yes only.
TEST_F(ToolkitTest, ConfirmAsksAtItsRowAndAnswersWithABool) {
  const struct {
    const char* key;
    bool yes;
  } cases[] = {{"y", true}, {"Y", true}, {"\r", true}, {"n", false}, {"\x1b", false}};
  for (const auto& c : cases) {
    Type(c.key);
    EXPECT_EQ(Confirm("Proceed with UNDO", 14), c.yes) << c.key;
    EXPECT_EQ(boxTop, 14) << c.key;
    EXPECT_EQ(yesNoPrompt, c.yes ? "YES" : "NO") << c.key;
  }
  // The question stands on the row after the box's top line.
  EXPECT_THROW(Confirm("Proceed with UNDO", 14), platform::KeyScriptExhausted);
  EXPECT_NE(Find(15, " Proceed with UNDO (Yes/No)? "), 0);
}

TEST_F(ToolkitTest, AskYesNoIsSilentWithSoundOff) {
  soundSetting = "OFF";
  // Running with the flag set as well shows that AskYesNo resets warningTone even when no tone is
  // played.
  for (bool tone : {false, true}) {
    warningTone = tone;
    Type("5;x");  // refused keys, the semicolon among them
    Type("n");
    boxTop = 19;
    yesNoPrompt = "Confirm:  Exit TELLARA";
    AskYesNo();
    EXPECT_EQ(yesNoPrompt, "NO");
    EXPECT_TRUE(Tones().empty()) << tone;
    EXPECT_FALSE(warningTone);
  }
}

TEST_F(ToolkitTest, AskYesNoDrawsYesAndNoHighlighted) {
  DrawScreenFrame();
  boxTop = 19;
  yesNoPrompt = "Confirm:  Exit TELLARA";
  // The screen is captured when the script runs out while the prompt waits.
  EXPECT_THROW(AskYesNo(), platform::KeyScriptExhausted);
  // This is the blank margin; the corner follows at column 22.
  EXPECT_EQ(At(19, 21).ch, ' ');
  EXPECT_EQ(At(19, 22).ch, 0xC9);
  EXPECT_EQ(At(19, 59).ch, 0xBB);
  EXPECT_EQ(Text(20, 24, 34), " Confirm:  Exit TELLARA (Yes/No)? ");
  // The question starts at column 24 and its Y is 25 characters in, at column 49; the N is four
  // further on. Only these initials are highlighted, so column 50 is back in the text colour.
  EXPECT_EQ(At(20, 49).ch, 'Y');
  EXPECT_EQ(At(20, 53).ch, 'N');
  EXPECT_EQ(At(20, 49).fg, colPromptBoxHigh_fg);
  EXPECT_EQ(At(20, 53).fg, colPromptBoxHigh_fg);
  EXPECT_EQ(At(20, 50).fg, colPromptBoxText_fg);
}

TEST_F(ToolkitTest, WarningToneIsUsedOnceThenTheNormalTone) {
  warningTone = true;
  Type("yy");
  boxTop = 10;
  yesNoPrompt = "Restore";
  AskYesNo();
  // After the first prompt this holds YES, so the question has to be supplied again.
  yesNoPrompt = "Restore";
  AskYesNo();
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{200, 4}, {500, 2}}));
  EXPECT_FALSE(warningTone);
}

TEST_F(ToolkitTest, ProgressBoxLayout) {
  DrawScreenFrame();
  UseRole(Role::Text);
  // Fills the row just under the box, so that the blanking checked below is seen to happen.
  PrintAt(16, 4, std::string(74, 'z'));
  textLines[0] = "Sorting Names";
  ShowProgressBox();
  EXPECT_EQ(At(8, 12).ch, 0xC9);
  EXPECT_EQ(At(8, 69).ch, 0xBB);
  EXPECT_EQ(At(15, 12).ch, 0xC8);
  EXPECT_EQ(Text(16, 4, 74), std::string(74, ' ')) << "row 16 is blanked below the box";
  EXPECT_EQ(Text(9, CentreColumn(13), 13), "Sorting Names");
  EXPECT_EQ(At(13, 16).ch, 0xC3);
  EXPECT_EQ(At(13, 17).ch, 0xC4);
  EXPECT_EQ(At(13, 65).ch, 0xB4);
  // The scale runs from column 16 to 65, 50 columns. The 0 stands under its first column, and 100
  // takes columns 64 to 66, centred under its last.
  EXPECT_EQ(Text(14, 16, 51), "0" + std::string(47, ' ') + "100");
  // The heading passed in textLines[0] is gone after the call, replaced by the scale text; a
  // caller that needs it again must keep a copy.
  EXPECT_EQ(textLines[0], "0" + std::string(47, ' ') + "100");
  // The highlight colour stays current on return, and DrawProgress below is given no colour of its
  // own.
  EXPECT_EQ(currentFg, colMsgBoxHigh_fg);
  EXPECT_EQ(currentBg, colMsgBoxHigh_bg);
  // One of four is 25 percent, written at column 40, with the bar from column 16. A quarter of 50
  // columns is 12.5 and comes out as 13 filled cells, leaving 37 shaded.
  DrawProgress(1, 4, 40, 16);
  EXPECT_EQ(Text(11, 40, 5), " 25 %");
  EXPECT_EQ(Text(12, 16, 13), std::string(13, '\xDB'));
  EXPECT_EQ(Text(12, 29, 37), std::string(37, '\xB1'));
}

// Each sound's tones, and whether it asks for the bell where no tone can be
// heard (the sounds that warn); with sound off, neither.
TEST_F(ToolkitTest, SoundsPlayTheirTonesOnlyWhenSoundIsOn) {
  using Tones_ = std::vector<std::pair<int, int>>;
  const struct {
    void (*play)();
    Tones_ tones;
    bool warns = false;
  } cases[] = {
      {PlayDoneSound, {{1000, 1}, {1250, 1}, {1500, 1}, {1750, 1}, {2000, 1}}},
      {PlayNothingSound, {{300, 3}, {150, 3}}},
      {PlayProblemSound,
       {{200, 1},
        {190, 1},
        {180, 1},
        {170, 1},
        {160, 1},
        {150, 1},
        {140, 1},
        {130, 1},
        {120, 1},
        {110, 1},
        {100, 1}},
       true},
      {PlayErrorSound, {{100, 4}, {75, 4}, {50, 4}}},
      {PlayBeep, {{100, 4}}, true},
      {PlayPromptTone, {{500, 2}}},
      {PlayWarningTone, {{200, 4}}, true},
  };
  for (const auto& c : cases) {
    soundSetting = "ON";
    Tones().clear();
    // Alerts are counted, so the count is cleared before each play. A sound that warns adds one
    // however many tones it has: the problem sound plays eleven and still counts once.
    hp.tones.alerts = 0;
    c.play();
    EXPECT_EQ(Tones(), c.tones);
    // The first frequency serves as the label of a failing case, but it is not unique: 200 and 100
    // each begin two of the sounds.
    EXPECT_EQ(hp.tones.alerts, c.warns ? 1 : 0) << c.tones.front().first << " Hz";
    soundSetting = "OFF";
    Tones().clear();
    hp.tones.alerts = 0;
    c.play();
    EXPECT_TRUE(Tones().empty());
    EXPECT_EQ(hp.tones.alerts, 0);
  }
}

TEST_F(ToolkitTest, AbortHintHighlightsEsc) {
  boxTop = 18;
  ShowAbortHint();
  EXPECT_EQ(Text(19, 31, 20), " Press ESC to Abort ");
  // ESC is seven characters into the text that starts at column 31, so its E is at column 38;
  // column 32 holds the P of Press in the plain colour.
  EXPECT_EQ(At(19, 38).fg, colPromptBoxHigh_fg);
  EXPECT_EQ(At(19, 32).fg, colPromptBoxText_fg);
}

TEST_F(ToolkitTest, FullScreenMessageWaitsForAKeyAndSoundsTheProblem) {
  soundSetting = "ON";
  textLines[0] = " ***  Nothing To Do  *** ";
  Type(";");  // any key, the semicolon included
  ShowFullScreenMessage();
  EXPECT_NE(Find(11, "***  Nothing To Do  ***"), 0);
  // Eleven is the number of tones in the problem sound, so the count also shows that the
  // semicolon, refused with a beep elsewhere, adds none here.
  EXPECT_EQ(Tones().size(), 11u);
  EXPECT_EQ(Text(19, 4, 74), std::string(74, ' ')) << "the key box is blanked";
}

}  // namespace
}  // namespace tellara::testing
