// Deleting records: one by its letter, the records matching the filters, the
// whole file; the file rewritten with the live records in slots 1 to
// recordCount, the name index renumbered in its order, the messages, and a
// failure that leaves everything as it was.
#include "data/delete_records.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "data/data_test_support.h"
#include "data/file_menu.h"
#include "data/filters.h"
#include "data/name_index.h"
#include "data/record_picker.h"
#include "platform/faulty_file_system.h"
#include "platform/keys.h"
#include "screen/frame.h"
#include "screen/screen_io.h"

namespace fs = std::filesystem;

namespace tellara::testing {
namespace {

const std::vector<std::pair<int, int>> kDoneSound = {
    {1000, 1}, {1250, 1}, {1500, 1}, {1750, 1}, {2000, 1}};

// A console that keeps the whole screen's text at every flush, so that a test
// sees boxes that the screen shows only for a moment.
class ScreenRecordingConsole : public platform::HeadlessConsole {
 public:
  void Flush() override {
    std::string screen;
    for (int r = 1; r <= platform::kRows; ++r) screen += RowText(r) + "\n";
    seen.push_back(screen);
  }
  bool Showed(const std::string& text) const {
    for (const auto& screen : seen) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> seen;
};

class DeleteRecordsTest : public ContactsTest {
 protected:
  void FreshCase() override {
    ContactsTest::FreshCase();
    console = ScreenRecordingConsole();
    platform::current.console = &console;
  }
  std::vector<std::string> Entries() const {
    return {nameIndex.begin() + 1, nameIndex.begin() + 1 + recordCount};
  }
  // Every entry names the slot that holds its record.
  void ExpectEntriesMatchTheirSlots() const {
    for (int p = 1; p <= recordCount; ++p) {
      const int n = IndexRecordNumber(nameIndex[p]);
      ASSERT_GE(n, 1);
      ASSERT_LE(n, Slots());
      EXPECT_EQ(MakeIndexKey(n, Slot(n)), nameIndex[p]);
    }
  }
  void SetCityFilter(const std::string& city) {
    filterCity = city;
    filterSummary = BuildFilterSummary();
  }
  // The count in the finishing box: five columns just before "record(s)".
  std::string CountShown() const { return Text(11, 24, 5); }

  ScreenRecordingConsole console;
};

ContactRecord InCity(ContactRecord record, const std::string& city) {
  record.Set(Field::homeCity, city);
  return record;
}

// Slots 1 to 5; in name order Babbage (2), Hopper (4), Lovelace (3),
// Turing (5), Zuse (1).
const std::vector<ContactRecord> kFive = {Contact("Zuse", "Konrad"), Contact("Babbage", "Charles"),
                                          Contact("Lovelace", "Ada"), Contact("Hopper", "Grace"),
                                          Contact("Turing", "Alan")};

TEST_F(DeleteRecordsTest, DeletingTheOnlyRecordLeavesAnEmptyFile) {
  StartWith({Contact("Zuse", "Konrad")});
  Type("a");
  Type(" ");  // the key wait
  ASSERT_TRUE(Run(DeleteRecords));
  EXPECT_EQ(dir.Read("zeb.dat"), "");
  EXPECT_EQ(recordCount, 0);
  EXPECT_TRUE(dataFileEmpty);
  EXPECT_EQ(nameIndex[1], "");
  EXPECT_EQ(Text(11, CentreColumn(57), 57),
            " ***  All Records Have Been Deleted - File Is Empty  *** ");
  EXPECT_FALSE(console.Showed("Deleting Record Number")) << "the only record is also the last";
  EXPECT_EQ(Tones().back(), kDoneSound.back());
  EXPECT_EQ(deleteMode, DeleteMode::Off);

  // Delete again: the file is empty.
  Tones().clear();
  Type(" ");
  ASSERT_TRUE(Run(DeleteRecords));
  EXPECT_NE(Find(9, "***  FILE IS EMPTY  ***"), 0) << ScreenDump();
  EXPECT_EQ(Text(12, 37, 11), "can DELETE.");
  EXPECT_EQ(Tones().front(), std::make_pair(300, 3));
}

// One record: the file loses its slot and the records after it move up, the
// index keeps its order with the new slot numbers. Any record but the
// alphabetically last shows the "Deleting Record Number" box.
TEST_F(DeleteRecordsTest, OneRecordByItsLetter) {
  const struct {
    const char* how;
    std::vector<std::string> keys;
    std::vector<int> keptSlots;  // of kFive, 1-based, in file order
    std::vector<std::string> index;
    const char* box;  // nullptr: no box
  } cases[] = {
      {"E, the last in name order",
       {"E"},
       {2, 3, 4, 5},
       {"0001Babbage,Charles", "0003Hopper,Grace", "0002Lovelace,Ada", "0004Turing,Alan"},
       nullptr},
      {"b, in the middle",
       {"b"},
       {1, 2, 3, 5},
       {"0002Babbage,Charles", "0003Lovelace,Ada", "0004Turing,Alan", "0001Zuse,Konrad"},
       " Deleting Record Number 4 "},
      {"Enter on line A, the first",
       {"\r"},
       {1, 3, 4, 5},
       {"0003Hopper,Grace", "0002Lovelace,Ada", "0004Turing,Alan", "0001Zuse,Konrad"},
       " Deleting Record Number 2 "},
      {"Down, Down, Enter: line C",
       {keys::Extended(keys::kDown), keys::Extended(keys::kDown), "\r"},
       {1, 2, 4, 5},
       {"0002Babbage,Charles", "0003Hopper,Grace", "0004Turing,Alan", "0001Zuse,Konrad"},
       " Deleting Record Number 3 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FreshCase();
    StartWith(kFive);
    for (const auto& key : c.keys) hp.keyboard.Push(key);
    Type(" ");
    ASSERT_TRUE(Run(DeleteRecords));
    std::vector<ContactRecord> kept;
    for (int n : c.keptSlots) kept.push_back(kFive[static_cast<size_t>(n - 1)]);
    EXPECT_EQ(dir.Read("zeb.dat"), FileOf(kept));
    EXPECT_EQ(dir.Read("zeb.bak"), FileOf(kFive)) << "the backup is never touched";
    EXPECT_EQ(recordCount, 4);
    EXPECT_FALSE(dataFileEmpty);
    EXPECT_EQ(Entries(), c.index);
    EXPECT_EQ(nameIndex[5], "");
    ExpectEntriesMatchTheirSlots();
    if (c.box != nullptr) {
      EXPECT_TRUE(console.Showed(c.box));
    } else {
      EXPECT_FALSE(console.Showed("Deleting Record Number"));
    }
    EXPECT_EQ(CountShown(), "    1");
    EXPECT_EQ(At(11, 28).fg, colMsgBoxHigh_fg);
    EXPECT_EQ(Text(11, 23, 35), "     1 record(s) have been deleted ");
    EXPECT_EQ(Text(19, 22, 36), std::string(36, ' ')) << "the key box is blanked after the key";
    EXPECT_EQ(std::vector(Tones().end() - 5, Tones().end()), kDoneSound);
    EXPECT_EQ(deleteMode, DeleteMode::Off);
    EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});
  }
}

// "*" with a filter on: exactly the matching records go, wherever they stand
// in the name order; the others keep their order and get their new slots.
TEST_F(DeleteRecordsTest, GroupDeletionRemovesExactlyTheMatchingRecords) {
  // In name order: Adams (Paris), Baker, Clark (paris), Davis, Evans, Frost
  // (Paris at work), Grant, Hill (Paris).
  ContactRecord frost = Contact("Frost", "F");
  frost.Set(Field::workCity, "Paris");
  const std::vector<ContactRecord> slots = {Contact("Grant", "G"),
                                            InCity(Contact("Hill", "H"), "Paris"),
                                            Contact("Baker", "B"),
                                            frost,
                                            InCity(Contact("Adams", "A"), "Paris"),
                                            Contact("Evans", "E"),
                                            Contact("Davis", "D"),
                                            InCity(Contact("Clark", "C"), "paris"),
                                            InCity(Contact("Iles", "I"), "Parish")};
  StartWith(slots);
  SetCityFilter("Paris");
  Type("*y ");
  ASSERT_TRUE(Run(DeleteRecords));

  EXPECT_EQ(dir.Read("zeb.dat"), FileOf({slots[0], slots[2], slots[5], slots[6], slots[8]}));
  EXPECT_EQ(recordCount, 5);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"0002Baker,B", "0004Davis,D", "0003Evans,E",
                                                 "0001Grant,G", "0005Iles,I"}));
  ExpectEntriesMatchTheirSlots();
  EXPECT_EQ(CountShown(), "    4");
  EXPECT_TRUE(console.Showed(" All Records Matching the Indicated Filters will Be Deleted "));
  EXPECT_TRUE(console.Showed(" Continue with Group Deletion (Yes/No)? "));
  EXPECT_TRUE(console.Showed(" Deleting Records . . . "));
  EXPECT_TRUE(console.Showed("  0 %"));
  EXPECT_TRUE(console.Showed(" 89 %")) << "the last match is slot 8 of 9";
  EXPECT_TRUE(console.Showed("Filters=Paris")) << "the status line of an action screen";
  EXPECT_EQ(deleteMode, DeleteMode::Off);

  // The picker afterwards lists the remaining records in their name order.
  SetCityFilter("");
  textLines[1] = "Type LETTER of Record to Edit or Select with Arrow and Press ENTER";
  Key(keys::kEsc);
  PickRecord();
  EXPECT_EQ(Text(3, 13, 8), "Baker, B");
  EXPECT_EQ(Text(7, 13, 7), "Iles, I");
}

// A code filter NONE (or a city typed NONE) makes the summary read NONE, yet
// it is a filter: the list shows the matching records only and "*" deletes
// them, not the whole file.
TEST_F(DeleteRecordsTest, AFilterThatReadsNoneIsAFilter) {
  ContactRecord coded = Contact("Baker", "B");
  coded.Set(Field::codes, "ENON");
  const std::vector<ContactRecord> slots = {Contact("Adams", "A"), coded,
                                            InCity(Contact("Clark", "C"), "None")};
  const struct {
    const char* city;
    const char* codes;
    const char* listed;  // the one line of the list
    std::vector<ContactRecord> kept;
  } cases[] = {
      {"", "NONE", "A     Baker, B", {slots[0], slots[2]}},
      {"NONE", "", "A     Clark, C", {slots[0], slots[1]}},
  };
  for (const auto& c : cases) {
    FreshCase();
    StartWith(slots);
    filterCity = c.city;
    filterCodes = c.codes;
    filterSummary = BuildFilterSummary();
    ASSERT_EQ(filterSummary, "NONE");
    Type("*y ");
    ASSERT_TRUE(Run(DeleteRecords));
    EXPECT_TRUE(console.Showed(c.listed)) << c.listed;
    EXPECT_FALSE(console.Showed("Adams, A")) << c.listed << ": only the match is listed";
    EXPECT_TRUE(console.Showed(" All Records Matching the Indicated Filters will Be Deleted "))
        << c.listed;
    EXPECT_FALSE(console.Showed("All Records in ZEB Data File Will Be Deleted")) << c.listed;
    EXPECT_EQ(dir.Read("zeb.dat"), FileOf(c.kept)) << c.listed;
    EXPECT_EQ(recordCount, 2) << c.listed;
  }
}

// A group of 999 of 1000 shows its count with the thousands format; every
// record matching empties the file.
TEST_F(DeleteRecordsTest, LargeGroups) {
  std::vector<ContactRecord> slots;
  for (const auto& record : Numbered(1000)) slots.push_back(InCity(record, "Rome"));
  slots[500].Set(Field::homeCity, "Oslo");
  StartWith(slots);
  SetCityFilter("Rome");
  Type("*y ");
  ASSERT_TRUE(Run(DeleteRecords));
  EXPECT_EQ(CountShown(), "  999");
  EXPECT_EQ(dir.Read("zeb.dat"), slots[500].bytes);
  EXPECT_EQ(Entries(), std::vector<std::string>{"0001Name501,First"});
  EXPECT_TRUE(console.Showed("100 %"));

  // The last one matches too: the file is empty.
  SetCityFilter("Oslo");
  Type("*y ");
  ASSERT_TRUE(Run(DeleteRecords));
  EXPECT_EQ(dir.Read("zeb.dat"), "");
  EXPECT_TRUE(dataFileEmpty);
  EXPECT_NE(Find(11, "All Records Have Been Deleted - File Is Empty"), 0);
}

TEST_F(DeleteRecordsTest, StarWithoutFiltersEmptiesTheWholeFile) {
  StartWith(kFive);
  Type("*\r ");
  ASSERT_TRUE(Run(DeleteRecords));
  EXPECT_TRUE(fs::exists(dir.File("zeb.dat")));
  EXPECT_EQ(fs::file_size(dir.File("zeb.dat")), 0u);
  EXPECT_EQ(recordCount, 0);
  EXPECT_TRUE(dataFileEmpty);
  EXPECT_EQ(nameIndex[1], "");
  EXPECT_TRUE(console.Showed(" All Records in ZEB Data File Will Be Deleted "));
  EXPECT_TRUE(console.Showed(" Continue and Delete All Records in File (Yes/No)? "));
  EXPECT_FALSE(console.Showed("Deleting Records . . ."));
  EXPECT_NE(Find(11, "All Records Have Been Deleted - File Is Empty"), 0);
  EXPECT_EQ(dir.Read("zeb.bak"), FileOf(kFive));
}

// "No" (or Esc) to either question, Esc on the list, Space after its end:
// nothing is deleted and "*" is no longer let through.
TEST_F(DeleteRecordsTest, LeavingWithoutDeletingChangesNothing) {
  const struct {
    const char* how;
    const char* filter;
    const char* keys;
  } cases[] = {
      {"N to delete all", "", "*N"},
      {"Esc to delete all", "", "*\x1b"},
      {"n to the group", "Paris", "*n"},
      {"Esc on the list", "", "\x1b"},
      {"Space after the end of the list", "", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FreshCase();
    StartWith({InCity(Contact("Zuse", "Konrad"), "Paris"), Contact("Babbage", "Charles")});
    const std::vector<std::string> before = Entries();
    SetCityFilter(c.filter);
    Type(c.keys);
    ASSERT_TRUE(Run(DeleteRecords));
    EXPECT_EQ(dir.Read("zeb.dat"),
              FileOf({InCity(Contact("Zuse", "Konrad"), "Paris"), Contact("Babbage", "Charles")}));
    EXPECT_EQ(recordCount, 2);
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(deleteMode, DeleteMode::Off);
    EXPECT_FALSE(formAbandoned);
    EXPECT_NE(Tones().back(), kDoneSound.back());
  }
}

// From the ZEB FILE MENU: the delete list left with Esc, then the edit list
// refuses "*" with a beep.
TEST_F(DeleteRecordsTest, StarIsRefusedInTheEditListAfterTheDeleteList) {
  StartWith(kFive);
  Type("3");
  Key(keys::kEsc);
  Type("2*");
  EXPECT_FALSE(Run(FileMenu));
  EXPECT_NE(Find(23, "Type LETTER of Record to Edit"), 0) << ScreenDump();
  EXPECT_EQ(Tones().back(), std::make_pair(100, 4));
  EXPECT_EQ(deleteMode, DeleteMode::Off);
  EXPECT_EQ(Slots(), 5);
}

TEST_F(DeleteRecordsTest, F1ShowsTheDeletingHelpAndListsAgain) {
  StartWith(kFive);
  Ext(keys::kF1);
  Key(keys::kEsc);  // leaves the help page
  EXPECT_FALSE(Run(DeleteRecords));
  EXPECT_TRUE(console.Showed("The record is deleted AT ONCE"));
  EXPECT_NE(Find(23, "Type LETTER of Record to Delete (* = ALL)"), 0) << ScreenDump();
  EXPECT_EQ(Text(3, 13, 16), "Babbage, Charles");
  EXPECT_EQ(Slots(), 5);
}

// Hands on the keys of the headless keyboard; when `trigger` is handed on,
// runs `action` first (a change behind the program's back).
class TriggerKeyboard : public platform::Keyboard {
 public:
  TriggerKeyboard(platform::Keyboard& inner, std::string trigger, std::function<void()> action)
      : inner_(inner), trigger_(std::move(trigger)), action_(std::move(action)) {}
  std::optional<std::string> Read(int timeoutMs) override {
    auto key = inner_.Read(timeoutMs);
    if (key && *key == trigger_) action_();
    return key;
  }

 private:
  platform::Keyboard& inner_;
  std::string trigger_;
  std::function<void()> action_;
};

// A deletion that cannot be finished (the new file cannot be written, or
// zeb.dat lost a record behind the program's back after the list showed it)
// is a failure for the error handler; the old file, the index and the
// counters stay as they were.
TEST_F(DeleteRecordsTest, AFailedDeletionLeavesEverythingAsItWas) {
  const struct {
    const char* how;
    const char* filter;
    const char* keys;
    bool shortenFile;  // at the last key, instead of taking the room beside
    int failure;
  } cases[] = {
      {"one record, no room beside", "", "b", false, Failure::kDiskFull},
      {"a group, no room beside", "Paris", "*y", false, Failure::kDiskFull},
      // An empty file has nothing to write: its flush is the first to fail.
      {"all, no room beside", "", "*y", false, Failure::kIoError},
      {"one record of a shortened file", "", "b", true, Failure::kPastEndOfFile},
      {"a group of a shortened file", "Paris", "*y", true, Failure::kPastEndOfFile},
  };
  std::vector<ContactRecord> slots = kFive;
  slots[0] = InCity(slots[0], "Paris");
  slots[3] = InCity(slots[3], "Paris");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FreshCase();
    StartWith(slots);
    std::string file = FileOf(slots);
    if (c.shortenFile) file.resize(file.size() - kRecordLength);
    const std::string lastKey(1, c.keys[std::string(c.keys).size() - 1]);
    TriggerKeyboard keyboard(hp.keyboard, lastKey, [&] { dir.Write("zeb.dat", file); });
    platform::current.keyboard = &keyboard;
    // No room beside: the first write (or flush) of the new file fails, as
    // on a full disk.
    FaultyFileSystem full(1, FaultyFileSystem::Fault::kFail);
    if (!c.shortenFile) platform::current.fileSystem = &full;
    const std::vector<std::string> before = Entries();
    SetCityFilter(c.filter);
    Type(c.keys);
    try {
      DeleteRecords();
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number, c.failure);
    }
    platform::current.fileSystem = nullptr;
    EXPECT_EQ(dir.Read("zeb.dat"), file);
    EXPECT_EQ(recordCount, 5);
    EXPECT_FALSE(dataFileEmpty);
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(deleteMode, DeleteMode::Off) << "the edit list must not take \"*\" afterwards";
  }
}

}  // namespace
}  // namespace tellara::testing
