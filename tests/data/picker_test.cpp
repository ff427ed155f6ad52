// The record picker: the lettered pages, the keys that choose, page and
// leave, and the FILE IS EMPTY message.
#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"
#include "data/data_test_support.h"
#include "data/filters.h"
#include "data/name_index.h"
#include "data/record_picker.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

using keys::kDown;
using keys::kF1;
using keys::kUp;

const std::string kEndOfList = "\x11 \x11 \x11   E N D   O F   L I S T   \x10 \x10 \x10";
const std::string kPrompt = "Type LETTER of Record to Edit";

class PickerTest : public ContactsTest {
 protected:
  // Lists `count` contacts Name001, Name002, ... (stored in reverse order,
  // so that slot and line differ).
  void StartWithNumbered(int count) {
    std::vector<ContactRecord> records = Numbered(count);
    std::reverse(records.begin(), records.end());
    StartWith(records);
  }
  // Runs the picker on the queued keys; false when it was still waiting.
  bool Pick() {
    textLines[1] = kPrompt;
    helpTopic = "EDITING RECORDS";
    try {
      PickRecord();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }
  // The last name of the record the choice names.
  std::string PickedName() {
    const int n = PickedRecordNumber();
    return n == 0 ? "" : Slot(n).Get(Field::lastName);
  }
  bool EndShown() const { return Find(24, kEndOfList) != 0; }
  int Beeps() {
    int beeps = 0;
    for (const auto& t : Tones()) beeps += t == std::make_pair(100, 4);
    return beeps;
  }
};

TEST_F(PickerTest, Layout) {
  StartWith({Contact("Zuse", "Konrad", "engineer"), Contact("babbage", "Charles  ", "")});
  EXPECT_FALSE(Pick());
  const std::string header = " Record                     Name                                 Who";
  EXPECT_EQ(Text(1, 1, static_cast<int>(header.size()) + 1), header + " ");
  EXPECT_EQ(At(1, 2).fg, colTitlePrompt_fg);
  EXPECT_EQ(Text(2, 1, 80), " " + std::string(78, '\xCD') + " ");
  EXPECT_EQ(At(2, 2).fg, colOther_fg);
  EXPECT_EQ(Text(3, 2, 3), "\xCD\xCD\x10");
  EXPECT_TRUE(At(3, 2).blink);
  EXPECT_EQ(Text(3, 7, 1), "A");
  EXPECT_EQ(At(3, 7).fg, colTextHighlight_fg);
  EXPECT_EQ(Text(3, 13, 18), "babbage, Charles  ");
  EXPECT_EQ(At(3, 13).fg, colText_fg);
  EXPECT_EQ(Text(4, 7, 1), "B");
  EXPECT_EQ(Text(4, 13, 13), "Zuse, Konrad ");
  EXPECT_EQ(Text(4, 55, 9), "engineer ");
  EXPECT_EQ(Text(5, 7, 1), " ");
  EXPECT_EQ(
      Text(23, CentreColumn(static_cast<int>(kPrompt.size())), static_cast<int>(kPrompt.size())),
      kPrompt);
  EXPECT_EQ(Text(24, CentreColumn(static_cast<int>(kEndOfList.size())),
                 static_cast<int>(kEndOfList.size())),
            kEndOfList);
  EXPECT_EQ(Text(25, 1, 12), "Filters=NONE");
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{500, 2}}));
  EXPECT_EQ(nameIndexAux[1], 1);
  EXPECT_EQ(nameIndexAux[2], 2);
}

TEST_F(PickerTest, TwentyRecordsEndOnTheFirstPage) {
  StartWithNumbered(20);
  EXPECT_FALSE(Pick());
  EXPECT_TRUE(EndShown());
  EXPECT_EQ(Text(22, 7, 1), "T");
  EXPECT_EQ(Text(22, 13, 7), "Name020");

  Type(" ");
  ASSERT_TRUE(Pick());
  EXPECT_FALSE(formAbandoned);
  EXPECT_EQ(keyPressed, " ") << "Space at the end leaves the list";
  EXPECT_EQ(pickerPage, 1);

  Type("t");
  ASSERT_TRUE(Pick());
  EXPECT_EQ(keyPressed, "t");
  EXPECT_EQ(pickedLine, 20);
  EXPECT_EQ(PickedName(), "Name020");
}

TEST_F(PickerTest, TwentyOneRecordsGoOnToASecondPage) {
  StartWithNumbered(21);
  EXPECT_FALSE(Pick());
  EXPECT_FALSE(EndShown());
  EXPECT_NE(Find(24, "Press SPACEBAR for Next Screen"), 0);
  EXPECT_EQ(Tones().size(), 0u) << "no end tone on a page with more to come";

  Type(" ");
  EXPECT_FALSE(Pick());
  EXPECT_TRUE(EndShown());
  EXPECT_EQ(pickerPage, 2);
  EXPECT_EQ(pickerLine, 1);
  EXPECT_EQ(Text(3, 7, 1), "A");
  EXPECT_EQ(Text(3, 13, 16), "Name021, First  ");
  EXPECT_EQ(Text(4, 7, 73), std::string(73, ' ')) << "the first page is blanked";
  EXPECT_EQ(Text(22, 7, 73), std::string(73, ' '));

  Type(" A");
  ASSERT_TRUE(Pick());
  EXPECT_EQ(pickerPage, 2);
  EXPECT_EQ(pickedLine, 1);
  EXPECT_EQ(nameIndexAux[21], 21);
  int entry = 0;
  EXPECT_EQ(PickedRecordNumber(&entry), 1) << "stored first, listed last";
  EXPECT_EQ(entry, 21);
  EXPECT_EQ(PickedName(), "Name021");

  // A choice on the first page ends the list there.
  Type("b");
  ASSERT_TRUE(Pick());
  EXPECT_EQ(pickerPage, 1);
  EXPECT_EQ(PickedName(), "Name002");
}

TEST_F(PickerTest, LettersChooseWithinTheShownLinesOnly) {
  StartWithNumbered(4);
  const struct {
    std::string keys;
    int line;
    int beeps;
  } cases[] = {
      {"A", 1, 0},  {"a", 1, 0},        {"D", 4, 0}, {"d", 4, 0},
      {"Ed", 4, 1}, {"eZz@`[{c", 3, 7},  // beyond the last line, and the neighbours of the letters
  };
  for (const auto& c : cases) {
    Tones().clear();
    Type(c.keys);
    ASSERT_TRUE(Pick()) << c.keys;
    EXPECT_EQ(pickedLine, c.line) << c.keys;
    EXPECT_EQ(PickedName(), "Name00" + std::to_string(c.line)) << c.keys;
    EXPECT_EQ(Beeps(), c.beeps) << c.keys;
    EXPECT_FALSE(formAbandoned);
  }
}

TEST_F(PickerTest, EnterChoosesTheLineUnderThePointer) {
  StartWithNumbered(3);
  const struct {
    std::vector<int> moves;
    int line;
  } cases[] = {
      {{}, 1},
      {{kDown}, 2},
      {{kDown, kDown}, 3},
      {{kDown, kDown, kDown}, 1},  // the pointer stays on the shown lines
      {{kUp}, 3},
      {{kUp, kUp, kUp, kUp}, 3},
  };
  for (const auto& c : cases) {
    for (int move : c.moves) Ext(move);
    Key(keys::kEnter);
    ASSERT_TRUE(Pick());
    EXPECT_EQ(pickedLine, c.line) << c.moves.size();
    EXPECT_EQ(Text(2 + c.line, 2, 3), "\xCD\xCD\x10");
  }
}

TEST_F(PickerTest, ANewPageStartsWithThePointerOnItsFirstLine) {
  StartWithNumbered(21);
  for (int i = 0; i < 9; ++i) Ext(kDown);
  Type(" ");
  Key(keys::kEnter);
  ASSERT_TRUE(Pick());
  EXPECT_EQ(pickerPage, 2);
  EXPECT_EQ(pickedLine, 1);
  EXPECT_EQ(PickedName(), "Name021");
  EXPECT_EQ(Text(12, 2, 3), "   ") << "the old pointer is gone";
}

TEST_F(PickerTest, EscLeavesWithoutAChoice) {
  StartWithNumbered(25);
  Key(keys::kEsc);
  ASSERT_TRUE(Pick());
  EXPECT_TRUE(formAbandoned);
  Type(" ");
  Key(keys::kEsc);
  ASSERT_TRUE(Pick());
  EXPECT_TRUE(formAbandoned);
  EXPECT_EQ(pickerPage, 2);
}

TEST_F(PickerTest, HelpReturnsWithF1) {
  StartWithNumbered(3);
  lastKeyCode = 59;  // an F1 read before the list was opened
  Type("b");
  ASSERT_TRUE(Pick());
  EXPECT_NE(lastKeyCode, 59) << "only an F1 in the list counts";

  for (int count : {3, 25}) {
    StartWithNumbered(count);
    Ext(kF1);
    Key(keys::kEsc);  // leaves the help page
    ASSERT_TRUE(Pick()) << count;
    EXPECT_EQ(lastKeyCode, 59) << count;
    EXPECT_FALSE(formAbandoned) << count;
    EXPECT_EQ(hp.keyboard.Pending(), 0u);
  }
}

TEST_F(PickerTest, StarChoosesAllOnlyWhileDeleting) {
  StartWithNumbered(3);
  Type("*c");
  ASSERT_TRUE(Pick());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(deleteMode, DeleteMode::Off);
  EXPECT_EQ(pickedLine, 3);

  deleteMode = DeleteMode::Deleting;
  Type("*");
  ASSERT_TRUE(Pick());
  EXPECT_EQ(deleteMode, DeleteMode::All);
  EXPECT_FALSE(formAbandoned);
}

// What every screen gets from the list: one outcome, and for a choice the
// record and its place in the name index; help and a beeped "*" keep the
// list open, and "*" lets the list go only where it is allowed.
TEST_F(PickerTest, ChooseRecordAnswersWithOneOutcome) {
  using tellara::Pick;  // the fixture has a Pick of its own
  const std::string kF1Key = keys::Extended(kF1);
  const struct {
    std::vector<std::string> keys;
    bool allowAll;
    Pick outcome;
    const char* name;  // the chosen record's last name
  } cases[] = {
      {{"c"}, false, Pick::Chosen, "Name003"},
      {{"\x1b"}, false, Pick::Left, ""},
      {{" ", " "}, false, Pick::Left, ""},  // Space after the end of the list
      {{" ", "a"}, false, Pick::Chosen, "Name021"},
      {{kF1Key, "\x1b", "b"}, false, Pick::Chosen, "Name002"},  // help, then the list again
      {{"*", "b"}, false, Pick::Chosen, "Name002"},             // "*" only beeps
      {{"*"}, true, Pick::All, ""},
      {{kF1Key, "\x1b", "*"}, true, Pick::All, ""},
      {{"\x1b"}, true, Pick::Left, ""},
  };
  for (const auto& c : cases) {
    StartWithNumbered(21);
    for (const auto& k : c.keys) hp.keyboard.Push(k);
    const PickResult pick = ChooseRecord(kPrompt, "EDITING RECORDS", c.allowAll);
    const std::string what = c.keys.back() + (c.allowAll ? " deleting" : "");
    EXPECT_EQ(pick.outcome, c.outcome) << what;
    EXPECT_EQ(pick.record == 0 ? "" : Slot(pick.record).Get(Field::lastName), c.name) << what;
    if (pick.outcome == Pick::Chosen) {
      EXPECT_EQ(IndexRecordNumber(nameIndex[pick.entry]), pick.record) << what;
    }
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << what;
    EXPECT_EQ(deleteMode, DeleteMode::Off) << what;
    EXPECT_FALSE(formAbandoned) << what;
  }
  // The prompt under the list is the caller's.
  StartWithNumbered(3);
  EXPECT_THROW(ChooseRecord("Type LETTER of Record to Print", "PRINTING ENVELOPES"),
               platform::KeyScriptExhausted);
  EXPECT_NE(Find(23, "Type LETTER of Record to Print"), 0);
  EXPECT_EQ(helpTopic, "PRINTING ENVELOPES");
}

TEST_F(PickerTest, OtherKeysBeepAndTheListStays) {
  StartWithNumbered(2);
  Type("1;\t");
  Ext(keys::kF10);
  Type("b");
  ASSERT_TRUE(Pick());
  EXPECT_EQ(Beeps(), 4);
  EXPECT_EQ(pickedLine, 2);
}

TEST_F(PickerTest, NothingToListShowsTheNoMatchMessage) {
  StartWith({});
  Key('x');
  ASSERT_TRUE(Pick());
  EXPECT_TRUE(formAbandoned);
  EXPECT_NE(Find(11, " No Records Match the Selected Filters "), 0) << ScreenDump();
  EXPECT_EQ(Tones().front(), std::make_pair(300, 3));
}

TEST_F(PickerTest, OnlyRecordsThatPassTheFiltersAreListed) {
  std::vector<ContactRecord> records = Numbered(25);
  for (int i : {2, 9, 23}) records[i - 1].Set(Field::workCity, "Macon");
  StartWith(records);
  filterCity = "macon";
  filterSummary = BuildFilterSummary();
  Type("c");
  ASSERT_TRUE(Pick());
  EXPECT_EQ(Text(3, 7, 20), "A     Name002, First");
  EXPECT_EQ(Text(4, 7, 20), "B     Name009, First");
  EXPECT_EQ(Text(5, 7, 20), "C     Name023, First");
  EXPECT_EQ(Text(6, 7, 1), " ");
  EXPECT_TRUE(EndShown()) << "three matches fit on one page";
  EXPECT_EQ(Text(25, 1, 14), "Filters=macon ");
  EXPECT_EQ(PickedName(), "Name023");
  EXPECT_EQ(nameIndexAux[1], 0);
  EXPECT_EQ(nameIndexAux[9], 2);
  EXPECT_EQ(nameIndexAux[10], 0);

  // No record matches: the message, and the list is left.
  filterCity = "Savannah";
  filterSummary = BuildFilterSummary();
  Tones().clear();
  Key('x');
  ASSERT_TRUE(Pick());
  EXPECT_TRUE(formAbandoned);
  EXPECT_NE(Find(11, " No Records Match the Selected Filters "), 0) << ScreenDump();
  EXPECT_EQ(Tones().front(), std::make_pair(300, 3));
}

TEST_F(PickerTest, EmptyFileMessage) {
  for (const std::string word : {"EDIT", "CHECK DATES"}) {
    Tones().clear();
    Key('x');
    ShowEmptyFileMessage(word);
    EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{300, 3}, {150, 3}}));
    EXPECT_EQ(Text(9, CentreColumn(29), 29), "   ***  FILE IS EMPTY  ***   ");
    EXPECT_EQ(At(9, CentreColumn(29) + 5).fg, colMsgBoxHigh_fg);
    EXPECT_EQ(Text(11, 26, 29), " You must ADD records before ");
    EXPECT_EQ(At(11, 27).fg, colMsgBoxText_fg);
    EXPECT_EQ(At(11, 36).fg, colMsgBoxHigh_fg);
    EXPECT_EQ(At(11, 39).fg, colMsgBoxText_fg);
    const std::string line = " you can " + word + ". ";
    const int col = CentreColumn(static_cast<int>(line.size()));
    EXPECT_EQ(Text(12, col, static_cast<int>(line.size())), line);
    EXPECT_EQ(At(12, col + 9).fg, colMsgBoxHigh_fg) << word;
    EXPECT_EQ(At(12, col + 8 + static_cast<int>(word.size())).fg, colMsgBoxHigh_fg) << word;
    EXPECT_EQ(At(12, col + 9 + static_cast<int>(word.size())).fg, colMsgBoxText_fg) << word;
    EXPECT_EQ(Text(8, 24, 1), "\xC9") << "inner width 31";
    EXPECT_EQ(Text(13, 24, 1), "\xC8") << "four inner rows";
    EXPECT_EQ(hp.keyboard.Pending(), 0u);
  }
}

}  // namespace
}  // namespace tellara::testing
