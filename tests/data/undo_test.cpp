// Undo: the warning and its question, zeb.dat, the count and the name list
// back as the start-up scan left them (as often as asked), the countdown,
// the falling tones, and a backup that is missing or short refused with
// nothing changed.
#include "data/undo.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "data/data_test_support.h"
#include "data/delete_records.h"
#include "data/name_index.h"
#include "data/record_form.h"
#include "data/record_picker.h"
#include "platform/faulty_file_system.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/screen_io.h"

namespace fs = std::filesystem;

namespace tellara::testing {
namespace {

const std::vector<std::pair<int, int>> kFallingTones = {
    {2000, 1}, {1750, 1}, {1500, 1}, {1250, 1}, {1000, 1}};

class UndoTest : public ContactsTest {
 protected:
  // Undo, answered yes, and the key that ends its message.
  void Undo() {
    Type("y ");
    ASSERT_TRUE(Run(UndoChanges));
  }
  void AddByForm(const std::string& first, const std::string& last) {
    Key(keys::kTab);
    Type(first);
    Key(keys::kTab);
    Type(last);
    Ext(keys::kF10);
    ASSERT_TRUE(Run(AddRecord));
  }
  std::vector<std::string> Entries() const {
    return {nameIndex.begin() + 1, nameIndex.begin() + 1 + recordCount};
  }
  // What the start-up scan left, to compare with after an undo.
  struct State {
    std::string file;
    int count;
    bool empty;
    std::vector<std::string> entries;
    bool operator==(const State&) const = default;
  };
  State Now() const { return {dir.Read("zeb.dat"), recordCount, dataFileEmpty, Entries()}; }
  bool Played(const std::vector<std::pair<int, int>>& tones) {
    return std::search(Tones().begin(), Tones().end(), tones.begin(), tones.end()) != Tones().end();
  }
};

const std::vector<ContactRecord> kThree = {Contact("Zuse", "Konrad", "engineer"),
                                           Contact("Babbage", "Charles"),
                                           Contact("Lovelace", "Ada")};

// Add three, delete one, edit one, undo: the file, the count and the name
// list found at start-up; a second undo gives the same again.
TEST_F(UndoTest, UndoRestoresTheStartUpStateAsOftenAsItIsRepeated) {
  StartWith(kThree);
  const State atStart = Now();
  AddByForm("Grace", "Hopper");
  AddByForm("Alan", "Turing");
  AddByForm("Edsger", "Dijkstra");
  Type("a ");  // deletes Babbage, the first in name order
  ASSERT_TRUE(Run(DeleteRecords));
  Type("c");  // edits Lovelace, now third in name order: a new last name
  Key(keys::kTab);
  Key(keys::kTab);
  Key(keys::kCtrlD);
  Type("Byron");
  Ext(keys::kF10);
  ASSERT_TRUE(Run(EditRecord));
  ASSERT_EQ(recordCount, 5);
  ASSERT_NE(Now(), atStart);

  Tones().clear();
  Undo();
  EXPECT_EQ(Now(), atStart);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"0002Babbage,Charles", "0003Lovelace,Ada",
                                                 "0001Zuse,Konrad"}));
  EXPECT_EQ(dir.Read("zeb.bak"), FileOf(kThree));
  EXPECT_EQ(Tones().front(), std::make_pair(200, 4)) << "the warning tone";
  EXPECT_TRUE(Played(kFallingTones));
  EXPECT_EQ(Text(11, CentreColumn(29), 29), " Changes Successfully Undone ");
  EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});

  Undo();
  EXPECT_EQ(Now(), atStart);
  EXPECT_EQ(dir.Read("zeb.bak"), FileOf(kThree));

  // The picker lists them as at start-up.
  textLines[1] = "Type LETTER of Record to Edit or Select with Arrow and Press ENTER";
  Key(keys::kEsc);
  PickRecord();
  EXPECT_EQ(Text(3, 13, 16), "Babbage, Charles");
  EXPECT_EQ(Text(4, 13, 13), "Lovelace, Ada");
  EXPECT_EQ(Text(5, 13, 12), "Zuse, Konrad");
  EXPECT_EQ(Text(5, 55, 8), "engineer");
}

TEST_F(UndoTest, TheWarningBoxAndTheQuestion) {
  StartWith(kThree);
  EXPECT_FALSE(Run(UndoChanges));
  // Box: rows 6 to 13, inner width 41 (columns 18 to 62 with the outer blanks).
  EXPECT_EQ(At(6, 19).ch, 0xC9);
  EXPECT_EQ(At(6, 61).ch, 0xBB);
  EXPECT_EQ(At(13, 19).ch, 0xC8);
  EXPECT_EQ(At(6, 19).fg, colMsgBox_fg);
  EXPECT_EQ(Text(7, 26, 29), " * * *  W A R N I N G  * * * ");
  EXPECT_TRUE(At(7, 30).blink);
  EXPECT_EQ(At(7, 30).fg, colMsgBoxHigh_fg);
  EXPECT_EQ(Text(8, 21, 39), std::string(39, ' '));
  EXPECT_EQ(Text(9, 21, 39), "  If you proceed with this operation,  ");
  EXPECT_EQ(Text(10, 21, 39), "   all the work you have done during   ");
  EXPECT_EQ(Text(11, 21, 39), " this session will be UNDONE and lost, ");
  EXPECT_EQ(Text(12, 21, 39), " - including any data that was added.  ");
  EXPECT_EQ(At(9, 23).fg, colMsgBoxText_fg);
  EXPECT_NE(Find(19, " Proceed with UNDO (Yes/No)? "), 0) << ScreenDump();
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, int>>{{200, 4}}));
}

// "No" and Esc change nothing, also after changes were made.
TEST_F(UndoTest, NoLeavesTheChanges) {
  for (const char* answer : {"n", "N", "\x1b"}) {
    SCOPED_TRACE(answer);
    FreshCase();
    StartWith(kThree);
    AddByForm("Grace", "Hopper");
    const State changed = Now();
    Tones().clear();
    Type(answer);
    ASSERT_TRUE(Run(UndoChanges));
    EXPECT_EQ(Now(), changed);
    EXPECT_FALSE(Played(kFallingTones));
  }
}

// A run that started without zeb.dat undoes to an empty file, whatever an
// old backup holds; so does a run that started with an empty file.
TEST_F(UndoTest, ARunStartedWithoutRecordsUndoesToAnEmptyFile) {
  for (bool fileAtStart : {false, true}) {
    SCOPED_TRACE(fileAtStart ? "an empty zeb.dat" : "no zeb.dat");
    FreshCase();
    fs::remove(dir.File("zeb.dat"));
    if (fileAtStart) dir.Write("zeb.dat", "");
    dir.Write("zeb.bak", FileOf(kThree));
    ScanDataFile();
    AddByForm("Grace", "Hopper");
    ASSERT_FALSE(dataFileEmpty);
    Tones().clear();
    Undo();
    EXPECT_TRUE(fs::exists(dir.File("zeb.dat")));
    EXPECT_EQ(dir.Read("zeb.dat"), "");
    EXPECT_EQ(recordCount, 0);
    EXPECT_TRUE(dataFileEmpty);
    EXPECT_EQ(nameIndex[1], "");
    EXPECT_TRUE(Played(kFallingTones));
    EXPECT_EQ(Text(11, CentreColumn(29), 29), " Changes Successfully Undone ");
    EXPECT_EQ(dir.Read("zeb.bak"), fileAtStart ? "" : FileOf(kThree));
  }
}

// With 4 records the countdown shows 75 %, 50 %, 25 % and 0 %, the full
// part of the bar shrinking.
TEST_F(UndoTest, TheProgressCountsDown) {
  StartWith(Numbered(4));
  RowRecordingConsole percent(11);
  platform::current.console = &percent;
  Undo();
  std::vector<std::string> shown;
  for (const auto& row : percent.seen) {
    const std::string value = row.substr(37, 5);
    if (value.find('%') != std::string::npos && (shown.empty() || shown.back() != value)) {
      shown.push_back(value);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{" 75 %", " 50 %", " 25 %", "  0 %"}));

  RowRecordingConsole bar(12);
  platform::current.console = &bar;
  Undo();
  std::vector<std::string> bars;
  for (const auto& row : bar.seen) {
    const std::string cells = row.substr(14, 50);
    if (cells[0] == '\xDB' || cells[0] == '\xB1') bars.push_back(cells);
  }
  ASSERT_GE(bars.size(), 4u);
  EXPECT_EQ(bars[0], std::string(38, '\xDB') + std::string(12, '\xB1'));
  EXPECT_EQ(bars[1], std::string(25, '\xDB') + std::string(25, '\xB1'));
  EXPECT_EQ(bars[2], std::string(13, '\xDB') + std::string(37, '\xB1'));
  EXPECT_EQ(bars.back(), std::string(50, '\xB1'));
}

// The backup is checked before anything changes: missing, or holding fewer
// records than the start found, it stops the undo and zeb.dat stays as it is.
TEST_F(UndoTest, AMissingOrShortBackupIsRefusedWithNothingChanged) {
  const struct {
    const char* how;
    long backupBytes;  // -1: no zeb.bak
    int failure;
  } cases[] = {
      {"no backup", -1, Failure::kFileNotFound},
      {"an empty backup", 0, Failure::kPastEndOfFile},
      {"two records and a part of the third", 2 * kRecordLength + 100, Failure::kPastEndOfFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FreshCase();
    StartWith(kThree);
    AddByForm("Grace", "Hopper");
    if (c.backupBytes < 0) {
      fs::remove(dir.File("zeb.bak"));
    } else {
      dir.Write("zeb.bak", FileOf(kThree).substr(0, static_cast<size_t>(c.backupBytes)));
    }
    const State changed = Now();
    Type("y");
    try {
      UndoChanges();
      ADD_FAILURE() << "the undo went on";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number, c.failure);
    }
    EXPECT_EQ(Now(), changed);
    EXPECT_FALSE(Played(kFallingTones));
  }
}

// The restored file cannot be written beside zeb.dat (the disk is full):
// the old file, the count and the index stay.
TEST_F(UndoTest, AFailedRestoreLeavesTheFileAsItWas) {
  StartWith(kThree);
  AddByForm("Grace", "Hopper");
  const State changed = Now();
  FaultyFileSystem full(1, FaultyFileSystem::Fault::kFail);
  platform::current.fileSystem = &full;
  Type("y");
  EXPECT_THROW(UndoChanges(), Failure);
  platform::current.fileSystem = nullptr;
  EXPECT_EQ(Now(), changed);
}

}  // namespace
}  // namespace tellara::testing
