// The start-up scan of zeb.dat: counting, compacting marked slots away, the
// backup, the name index, the refusal of an over-full file, and its screen.
#include "data/data_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/data_test_support.h"
#include "data/name_index.h"
#include "platform/files.h"
#include "screen/frame.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace tellara::testing {
namespace {

class DataFileScanTest : public ScenarioTest {
 protected:
  // The index entries 1 to recordCount.
  std::vector<std::string> Entries() const {
    return {nameIndex.begin() + 1, nameIndex.begin() + 1 + recordCount};
  }
  const std::vector<std::pair<int, int>> kDoneSound = {
      {1000, 1}, {1250, 1}, {1500, 1}, {1750, 1}, {2000, 1}};
};

TEST_F(DataFileScanTest, AMissingDataFileIsCreatedEmptyAndTheOldBackupKept) {
  dir.Write("zeb.bak", Contact("Old", "Backup").bytes);
  ScanDataFile();
  ASSERT_TRUE(dir.Exists("zeb.dat"));
  EXPECT_EQ(dir.Read("zeb.dat"), "");
  EXPECT_EQ(dir.Read("zeb.bak"), Contact("Old", "Backup").bytes);
  EXPECT_TRUE(dataFileEmpty);
  EXPECT_EQ(recordCount, 0);
  EXPECT_EQ(recordCountAtStart, 0);
  EXPECT_TRUE(Tones().empty()) << "no done sound when the file was just created";
}

TEST_F(DataFileScanTest, AnEmptyDataFileRecreatesAnEmptyBackupWithoutTheScanBox) {
  dir.Write("zeb.dat", "");
  dir.Write("zeb.bak", FileOf(Numbered(3)));
  RowRecordingConsole console(11);
  platform::current.console = &console;
  ScanDataFile();
  EXPECT_EQ(dir.Read("zeb.bak"), "");
  EXPECT_TRUE(dataFileEmpty);
  EXPECT_EQ(recordCount, 0);
  EXPECT_EQ(Tones(), kDoneSound);
  for (const auto& row : console.seen) EXPECT_EQ(row.find("Scanning"), std::string::npos) << row;
}

// What the scan makes of a file: the live records end up in slots 1 to
// recordCount in their order, the backup equals the data file, and every
// index entry names the slot its record now has.
TEST_F(DataFileScanTest, LiveRecordsEndUpInSlotsOneToRecordCountAndTheBackupAgrees) {
  const ContactRecord a = Contact("Adams", "Al", "one"), b = Contact("baker", "Bo", "two"),
                      c = Contact("Clark", "Cy", "three"), d = Contact("Adams", "Al", "twin");
  // A deleted record may hold anything in its other fields.
  ContactRecord junk = Deleted(Contact("Zed", "Zoe", "gone"));
  junk.bytes.replace(100, 50, std::string(50, '\xDB'));
  const std::string fragment(100, 'F');
  const struct {
    const char* name;
    std::string file;
    std::vector<ContactRecord> live;
    bool keptAsIs;  // no marked slot: the data file is not rewritten
  } cases[] = {
      {"all live", FileOf({a, b, c}), {a, b, c}, true},
      {"every slot marked", FileOf({junk, Deleted(a)}), {}, false},
      {"marked slots between live ones",
       FileOf({a, junk, b, junk, Deleted(c), c, d}),
       {a, b, c, d},
       false},
      {"marked slots first and last", FileOf({junk, a, b, junk}), {a, b}, false},
      {"a trailing fragment", FileOf({a, b}) + fragment, {a, b}, true},
      {"a fragment after marked slots", FileOf({junk, c}) + fragment, {c}, false},
  };
  std::set<std::string> listing = dir.Names();
  listing.insert({"zeb.dat", "zeb.bak", "zeb.uid"});
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    ResetNameIndexState();
    Tones().clear();
    dir.Write("zeb.dat", tc.file);
    dir.Write("zeb.bak", "stale backup");
    ScanDataFile();

    const std::string compacted = FileOf(tc.live);
    const int count = static_cast<int>(tc.live.size());
    EXPECT_EQ(dir.Read("zeb.dat"), tc.keptAsIs ? tc.file : compacted);
    EXPECT_EQ(dir.Read("zeb.bak"), compacted) << "the backup holds the live records in order";
    EXPECT_EQ(recordCount, count);
    EXPECT_EQ(recordCountAtStart, count);
    EXPECT_EQ(dataFileEmpty, count == 0);
    EXPECT_EQ(Tones(), kDoneSound);

    // The index: one entry per slot 1 to recordCount, each carrying its
    // record's new slot, sorted by name.
    std::vector<std::string> expected;
    for (int n = 1; n <= count; ++n) expected.push_back(MakeIndexKey(n, tc.live[n - 1]));
    std::vector<std::string> entries = Entries();
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), IndexKeyBelow));
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
    for (int p = 1; p <= recordCount; ++p) {
      const ContactRecord record = ReadRecord(IndexRecordNumber(nameIndex[p]));
      EXPECT_EQ(MakeIndexKey(IndexRecordNumber(nameIndex[p]), record), nameIndex[p]);
    }

    // The next record goes to the free slot recordCount + 1; the backup stays.
    const ContactRecord added = Contact("New", "Nina");
    WriteRecord(recordCount + 1, added);
    EXPECT_EQ(dir.Read("zeb.dat").substr(0, static_cast<size_t>(count + 1) * kRecordLength),
              compacted + added.bytes);
    EXPECT_EQ(dir.Read("zeb.bak"), compacted);
    EXPECT_EQ(dir.Names(), listing) << "nothing left beside the files";
  }
}

TEST_F(DataFileScanTest, UpperCaseFileNamesAreCompactedInPlace) {
  const std::vector<ContactRecord> live = Numbered(3);
  dir.Write("ZEB.DAT", FileOf({live[0], Deleted(live[1]), live[1], live[2]}));
  dir.Write("ZEB.BAK", "old");
  ScanDataFile();
  EXPECT_EQ(dir.Read("ZEB.DAT"), FileOf(live));
  EXPECT_EQ(dir.Read("ZEB.BAK"), FileOf(live));
  EXPECT_FALSE(dir.Exists("zeb.dat"));
  EXPECT_FALSE(dir.Exists("zeb.bak"));
  EXPECT_EQ(recordCount, 3);
}

TEST_F(DataFileScanTest, MoreThanAThousandLiveRecordsAreRefusedWithTheFilesUntouched) {
  std::vector<ContactRecord> slots = Numbered(1001);
  slots.insert(slots.begin() + 10, Deleted(Contact("Gone", "X")));  // compaction would be due
  const std::string file = FileOf(slots);
  dir.Write("zeb.dat", file);
  dir.Write("zeb.bak", "last run's backup");
  const auto before = dir.Names();
  try {
    ScanDataFile();
    FAIL() << "an over-full file was accepted";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.detail, "zeb.dat holds 1001 contacts; TELLARA keeps at most 1000");
  }
  EXPECT_EQ(dir.Read("zeb.dat"), file);
  EXPECT_EQ(dir.Read("zeb.bak"), "last run's backup");
  EXPECT_EQ(dir.Names(), before);
  EXPECT_EQ(recordCount, 0);
  EXPECT_TRUE(std::all_of(nameIndex.begin(), nameIndex.end(),
                          [](const std::string& e) { return e.empty(); }));
}

TEST_F(DataFileScanTest, AThousandLiveRecordsAmongMarkedSlotsAreAccepted) {
  std::vector<ContactRecord> live = Numbered(1000);
  std::vector<ContactRecord> slots = live;
  for (int at : {999, 500, 0}) slots.insert(slots.begin() + at, Deleted(Contact("Gone", "X")));
  dir.Write("zeb.dat", FileOf(slots));
  ScanDataFile();
  EXPECT_EQ(recordCount, 1000);
  EXPECT_EQ(dir.Read("zeb.dat"), FileOf(live));
  EXPECT_EQ(dir.Read("zeb.bak"), FileOf(live));
  EXPECT_NE(std::find(nameIndex.begin() + 1, nameIndex.end(), MakeIndexKey(1000, live[999])),
            nameIndex.end());
}

// Fails the renaming of a finished file over `name`, as a faulty disk would.
class FailedRenameOver : public platform::FileSystem {
 public:
  explicit FailedRenameOver(const std::string& name) : end_("/" + name) {}
  int Rename(const std::string& from, const std::string& to) override {
    if (to.size() >= end_.size() && to.compare(to.size() - end_.size(), end_.size(), end_) == 0) {
      errno = EIO;
      return -1;
    }
    return FileSystem::Rename(from, to);
  }

 private:
  std::string end_;
};

// Both files are replaced by renaming a finished file over them: a link to
// the old file keeps its old contents (it was never written in place), and
// when the new file cannot be written the old one stays whole.
TEST_F(DataFileScanTest, TheDataFileAndBackupAreReplacedWholeOrNotAtAll) {
  const std::vector<ContactRecord> live = Numbered(4);
  const std::string marked = FileOf({live[0], Deleted(live[1]), live[1], live[2], live[3]});
  dir.Write("zeb.dat", marked);
  dir.Write("zeb.bak", "old backup");
  ASSERT_EQ(::link(dir.File("zeb.dat").c_str(), dir.File("old.dat").c_str()), 0);
  ASSERT_EQ(::link(dir.File("zeb.bak").c_str(), dir.File("old.bak").c_str()), 0);
  ScanDataFile();
  EXPECT_EQ(dir.Read("zeb.dat"), FileOf(live));
  EXPECT_EQ(dir.Read("zeb.bak"), FileOf(live));
  EXPECT_EQ(dir.Read("old.dat"), marked);
  EXPECT_EQ(dir.Read("old.bak"), "old backup");

  // The new backup cannot be put in place: the data file is compacted
  // (every record still there), the old backup stays as it was.
  dir.Write("zeb.dat", marked);
  dir.Write("zeb.bak", "old backup");
  FailedRenameOver backupFails("zeb.bak");
  platform::current.fileSystem = &backupFails;
  EXPECT_THROW(ScanDataFile(), Failure);
  EXPECT_EQ(dir.Read("zeb.dat"), FileOf(live));
  EXPECT_EQ(dir.Read("zeb.bak"), "old backup");

  // The compacted data file cannot be put in place: both files stay as they were.
  dir.Write("zeb.dat", marked);
  dir.Write("zeb.bak", "old backup");
  FailedRenameOver dataFails("zeb.dat");
  platform::current.fileSystem = &dataFails;
  EXPECT_THROW(ScanDataFile(), Failure);
  platform::current.fileSystem = nullptr;
  EXPECT_EQ(dir.Read("zeb.dat"), marked);
  EXPECT_EQ(dir.Read("zeb.bak"), "old backup");
}

// A backup that is a copy of the live records already is not rewritten; one
// that differs in a single byte is.
TEST_F(DataFileScanTest, AnUpToDateBackupIsKeptAndAnyOtherReplaced) {
  const std::string records = FileOf(Numbered(5));
  dir.Write("zeb.dat", records);
  dir.Write("zeb.bak", records);
  ASSERT_EQ(::link(dir.File("zeb.bak").c_str(), dir.File("link.bak").c_str()), 0);
  ScanDataFile();
  EXPECT_TRUE(fs::equivalent(dir.File("zeb.bak"), dir.File("link.bak")));

  std::string changed = records;
  changed[3 * kRecordLength + 30] = 'x';
  dir.Write("zeb.bak", changed);  // through the link too: the same file
  ScanDataFile();
  EXPECT_FALSE(fs::equivalent(dir.File("zeb.bak"), dir.File("link.bak")));
  EXPECT_EQ(dir.Read("zeb.bak"), records);

  dir.Write("zeb.bak", records + records.substr(0, kRecordLength));
  ScanDataFile();
  EXPECT_EQ(dir.Read("zeb.bak"), records);
}

TEST_F(DataFileScanTest, TheScanBoxCountsTheLiveRecordsAsTheyAreRead) {
  std::vector<ContactRecord> slots = Numbered(1000);
  slots.insert(slots.begin() + 5, Deleted(Contact("Gone", "X")));
  dir.Write("zeb.dat", FileOf(slots));
  RowRecordingConsole console(11);
  console.Clear(7, 0);
  platform::current.console = &console;
  ScanDataFile();

  const std::string box = " Scanning ZEB Data File . . .       ";
  // The box text starts at column 23; the count stands in its trailing
  // blanks at columns 53 to 57.
  std::vector<std::string> counts;
  for (const auto& row : console.seen) {
    if (row.substr(22, box.size()).rfind(" Scanning ZEB Data File . . .", 0) != 0) continue;
    EXPECT_EQ(row.substr(22, 30), box.substr(0, 30));
    EXPECT_EQ(row.substr(57, 1), " ");
    counts.push_back(row.substr(52, 5));
  }
  ASSERT_GE(counts.size(), 3u);
  EXPECT_EQ(counts.front(), "     ") << "the box first shows no count";
  EXPECT_EQ(counts[1], "   63") << "64 slots read, one of them marked";
  EXPECT_EQ(counts.back(), "1,000");
  EXPECT_LT(console.flushes, 100) << "the scan does not flush the terminal per record";
}

class RemovedDataFileTest : public ContactsTest {};

// A zeb.dat removed while the program runs with records counted in it is
// reported as such by every way into it, and no empty file takes its place
// (where writes would land past its end). With no record counted, a missing
// file is made again, as the start-up scan makes it.
TEST_F(RemovedDataFileTest, IsReportedAsSuchAndNotMadeAgain) {
  const ContactRecord hopper = Contact("Hopper", "Grace");
  StartWith({Contact("Zuse", "Konrad"), Contact("Babbage", "Charles")});
  fs::remove(dir.File("zeb.dat"));
  const struct {
    const char* what;
    std::function<void()> work;
  } ways[] = {
      {"reading a record", [] { ReadRecord(1); }},
      {"a pass over the records", [] { ReadRecords(1, 2); }},
      {"adding a record", [&hopper] { WriteRecord(3, hopper); }},
      {"holding the file open", [] { DataFileOpen open; }},
  };
  for (const auto& way : ways) {
    const Failure failure = FailureOf(way.work);
    EXPECT_EQ(failure.number, kDataFileRemoved) << way.what;
    EXPECT_EQ(failure.detail, "zeb.dat was removed while TELLARA was running") << way.what;
    EXPECT_FALSE(dir.Exists("zeb.dat")) << way.what;
    EXPECT_FALSE(dataFile.IsOpen()) << way.what;
  }

  recordCount = 0;
  WriteRecord(1, hopper);
  EXPECT_EQ(dir.Read("zeb.dat"), hopper.bytes);
}

TEST(FormatCount, RightAlignsInFiveColumnsWithAThousandsComma) {
  const struct {
    long n;
    const char* text;
  } cases[] = {{0, "    0"}, {7, "    7"}, {999, "  999"}, {1000, "1,000"}, {9999, "9,999"}};
  for (const auto& c : cases) EXPECT_EQ(FormatCount(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace tellara::testing
