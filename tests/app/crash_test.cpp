// Crash tests at every step that changes a file. Each operation that writes
// is run again and again on the same files, stopped at its first, second,
// third ... write, flush, rename or truncation: once by a failure of that
// call (a full or faulty disk), once by the end of the process before it (a
// crash, a power cut), until it runs to its end. After every stop:
// - zeb.dat holds whole 572-byte records;
// - every record it held before, and keeps after the operation, is in it
//   exactly once;
// - the operation's own change is all there or not at all: zeb.dat, zeb.bak,
//   zeb.cfg and zeb.uid are each the file from before the operation or the
//   one from after it, and zeb.cfg has its 91 lines;
// - a file of the user's that the operation writes (a report, an export) is
//   the old file or the new one, and every other stays as it was, those
//   named like the new files of earlier versions among them;
// - after a failure, the program's count of records is that of the file;
// - the next start removes what the stop left half written and finds every
//   record of zeb.dat;
// - for an operation whose next run finishes its work (the sync), that run
//   ends with the same contacts on every side as a run that was never
//   stopped: none lost, none twice.
// An operation is one row of kOperations; a new one that writes files is
// added there.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/program_reset.h"
#include "app/startup.h"
#include "core/file_names.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "data/data_test_support.h"
#include "data/delete_records.h"
#include "data/filters.h"
#include "data/record_form.h"
#include "data/undo.h"
#include "exchange/exchange.h"
#include "exchange/sync.h"
#include "platform/faulty_file_system.h"
#include "reports/complete_report.h"
#include "reports/report_run.h"
#include "screen/frame.h"

namespace tellara::testing {
namespace {

using Fault = FaultyFileSystem::Fault;

class CrashTest;

struct Operation {
  const char* name;
  // The files the run begins with, written into the directory.
  std::function<void(CrashTest&)> files;
  // What the program does first, without faults (the start-up scan, an
  // earlier change to undo).
  std::function<void(CrashTest&)> before;
  // The operation, with the keys it reads.
  std::function<void(CrashTest&)> run;
  // Whether the counts in memory must agree with zeb.dat after a failure
  // (not for the start-up, which a failure ends).
  bool countsInMemory;
  // The files of the user's that the operation writes.
  std::set<std::string> writes = {};
  // For an operation that the next run of it finishes: that run, giving
  // the contacts on every side as a text to compare; nullptr for none.
  std::function<std::string(CrashTest&)> finish = nullptr;
};

// An operation in the test's name and messages.
void PrintTo(const Operation& operation, std::ostream* out) {
  *out << operation.name;
}

// zeb.dat, zeb.bak, zeb.cfg, zeb.uid and the files of the user's (by name)
// as they are at one moment.
struct Files {
  std::string dat, bak, cfg, uid;
  std::map<std::string, std::string> user;
  bool operator==(const Files&) const = default;
};

// Files of the user's that every run begins with, named as earlier versions
// named the new files of a report and of an export.
const char* const kLookalikes[] = {"COMPLETE.TXT.new", "contacts.csv.new"};

// The contacts every run begins with: every third one lives in Paris.
std::vector<ContactRecord> Saved() {
  std::vector<ContactRecord> records = Numbered(9);
  for (size_t i = 0; i < records.size(); i += 3) records[i].Set(Field::homeCity, "Paris");
  return records;
}

std::vector<std::string> Records(const std::string& file) {
  std::vector<std::string> out;
  for (size_t at = 0; at + kRecordLength <= file.size(); at += kRecordLength) {
    out.push_back(file.substr(at, kRecordLength));
  }
  return out;
}

bool Live(const std::string& record) {
  ContactRecord r;
  r.bytes = record;
  return !r.IsDeleted();
}

int LiveCount(const std::string& file) {
  const auto records = Records(file);
  return static_cast<int>(std::count_if(records.begin(), records.end(), Live));
}

int Lines(const std::string& file) {
  return static_cast<int>(std::count(file.begin(), file.end(), '\n'));
}

class CrashTest : public ContactsTest, public ::testing::WithParamInterface<Operation> {
 public:
  using ContactsTest::dir;
  using ContactsTest::Keys;
  // The files every operation but the start-up begins with: the contacts,
  // their backup as the last start made it, and the options.
  void StandardFiles() {
    dir.Write("zeb.dat", FileOf(Saved()));
    dir.Write("zeb.bak", FileOf(Saved()));
    SaveOptions();
  }
  // The start-up as far as the data file: options, then the scan.
  void Start() {
    LoadOptions();
    ScanDataFile();
  }
  std::string vdir() const { return dir.File("vdir"); }
  // The field that a sync may find changed on both sides: "Lee, Ann: job".
  std::string conflictAllowed;
  // Changes a card of the vdir: `from` becomes `to` in the card that holds
  // `holding`.
  void EditCard(const std::string& holding, const std::string& from, const std::string& to) {
    for (const auto& entry : std::filesystem::directory_iterator(vdir())) {
      std::string text = dir.Read("vdir/" + entry.path().filename().string());
      if (text.find(holding) == std::string::npos) continue;
      if (to.empty() && from.empty()) {
        std::filesystem::remove(entry.path());
      } else {
        text.replace(text.find(from), from.size(), to);
        dir.Write("vdir/" + entry.path().filename().string(), text);
      }
      return;
    }
    ADD_FAILURE() << "no card holds " << holding;
  }
  // The next sync, after a stop: each card file is whole, the sync ends in
  // step, and the one after it finds nothing to do. The contacts of zeb.dat
  // and of the vdir's cards, each in order.
  std::string SyncAgain() {
    for (const auto& entry : std::filesystem::directory_iterator(vdir())) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".vcf")) continue;
      EXPECT_EQ(ReadRemoteCard({name, dir.Read("vdir/" + name), ""}).problem, "")
          << name << " is no whole card";
    }
    const SyncOutcome outcome = SyncWithVdir(vdir());
    EXPECT_EQ(outcome.status, 0) << outcome.report << outcome.error;
    // A change the stopped sync wrote to one side is in step now, never a
    // conflict: only a field changed on both sides before it may be one.
    for (size_t at = 0;
         (at = outcome.report.find(" changed on both sides: kept ", at)) != std::string::npos;
         ++at) {
      const size_t line = outcome.report.rfind('\n', at) + 1;
      EXPECT_EQ(outcome.report.compare(line, conflictAllowed.size(), conflictAllowed), 0)
          << outcome.report;
    }
    FaultyFileSystem counting(0, Fault::kFail);
    platform::current.fileSystem = &counting;
    EXPECT_EQ(SyncWithVdir(vdir()).status, 0);
    platform::current.fileSystem = nullptr;
    EXPECT_EQ(counting.calls, 0) << "the sync after it found more to do";
    std::vector<std::string> records, cards;
    for (const ContactRecord& r : LiveRecords(dir.Read("zeb.dat"))) {
      records.push_back(Trim(r.bytes));
    }
    for (const auto& entry : std::filesystem::directory_iterator(vdir())) {
      const std::string name = entry.path().filename().string();
      cards.push_back(
          name.ends_with(".vcf")
              ? Trim(ReadRemoteCard({name, dir.Read("vdir/" + name), ""}).Record().bytes)
              : "not a card: " + name);
    }
    std::sort(records.begin(), records.end());
    std::sort(cards.begin(), cards.end());
    std::string text;
    for (const std::string& r : records) text += "zeb.dat: " + r + "\n";
    for (const std::string& c : cards) text += "card: " + c + "\n";
    return text;
  }
  // Keys typed ahead wait for the screen that reads them, not for the
  // looks at the keyboard of a report run.
  void KeysForScreens(const std::vector<std::string>& keys) {
    hp.keyboard.typeAhead = false;
    Keys(keys);
  }
  void SetCityFilter(const std::string& city) {
    filterCity = city;
    filterSummary = BuildFilterSummary();
  }

 protected:
  Files Now() const {
    Files now{dir.Read("zeb.dat"),
              dir.Read("zeb.bak"),
              dir.Read("zeb.cfg"),
              dir.Exists("zeb.uid") ? dir.Read("zeb.uid") : "",
              {}};
    const std::set<std::string> newFiles = NewFilesLeft(dir);
    for (const auto& name : dir.Names()) {
      if (IsOwnFileName(name) || newFiles.count(name) != 0) continue;
      now.user[name] = dir.Read(name);
    }
    return now;
  }

  // The directory and the program as a run begins.
  void Begin() {
    for (const auto& name : dir.Names()) std::filesystem::remove_all(dir.File(name));
    FreshCase();
    // The same UIDs and REVs in every run (a run that waits for keys moves the clock).
    hp.ids.drawn = 0;
    hp.clock.SetTime(12, 0, 0);
    GetParam().files(*this);
    for (const char* name : kLookalikes) dir.Write(name, "the user's own");
    ResetProgramState();
    hp.keyboard.Clear();
    hp.keyboard.typeAhead = true;
    GetParam().before(*this);
  }
  void RunWith(platform::FileSystem* files) {
    platform::current.fileSystem = files;
    GetParam().run(*this);
    platform::current.fileSystem = nullptr;
  }

  // Checks the files after a stop against those from before and after the
  // operation.
  void ExpectSound(const Files& before, const Files& after, const std::string& stop) {
    const Files now = Now();
    EXPECT_EQ(now.dat.size() % kRecordLength, 0u) << stop << ": zeb.dat is torn";
    const auto beforeRecords = Records(before.dat);
    const auto afterRecords = Records(after.dat);
    const auto nowRecords = Records(now.dat);
    for (const auto& record : beforeRecords) {
      if (!Live(record)) continue;
      if (std::find(afterRecords.begin(), afterRecords.end(), record) == afterRecords.end()) {
        continue;  // the operation's to remove
      }
      EXPECT_EQ(std::count(nowRecords.begin(), nowRecords.end(), record), 1)
          << stop << ": " << record.substr(25, 15) << " not there exactly once";
    }
    EXPECT_TRUE(now.dat == before.dat || now.dat == after.dat)
        << stop << ": zeb.dat is neither the old nor the new file";
    EXPECT_TRUE(now.bak == before.bak || now.bak == after.bak)
        << stop << ": zeb.bak is neither the old nor the new backup";
    EXPECT_TRUE(now.cfg == before.cfg || now.cfg == after.cfg)
        << stop << ": zeb.cfg is neither the old nor the new file";
    EXPECT_TRUE(now.uid == before.uid || now.uid == after.uid)
        << stop << ": zeb.uid is neither the old nor the new file";
    EXPECT_EQ(Lines(now.cfg), 91) << stop;
    std::set<std::string> names;
    for (const Files* files : {&before, &after, &now}) {
      for (const auto& [name, bytes] : files->user) names.insert(name);
    }
    const auto bytesOf = [](const Files& files, const std::string& name) {
      const auto found = files.user.find(name);
      return found == files.user.end() ? std::optional<std::string>() : found->second;
    };
    for (const auto& name : names) {
      const auto was = bytesOf(before, name);
      const auto is = bytesOf(now, name);
      if (GetParam().writes.count(name) != 0) {
        EXPECT_TRUE(is == was || is == bytesOf(after, name))
            << stop << ": " << name << " is neither the old nor the new file";
      } else {
        EXPECT_EQ(is, was) << stop << ": " << name << " is the user's, not the operation's";
      }
    }
  }

  // The next start: what the stop left half written is removed, and every
  // record of zeb.dat is found.
  void ExpectNextStartFindsEverything(const std::string& stop) {
    const int live = LiveCount(dir.Read("zeb.dat"));
    ResetProgramState();
    TakeTellaraDirectory();
    Start();
    EXPECT_EQ(recordCount, live) << stop;
    EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{}) << stop;
    for (const char* name : kLookalikes) EXPECT_TRUE(dir.Exists(name)) << stop << ": " << name;
  }
};

TEST_P(CrashTest, EveryStopLeavesTheFilesSound) {
  // The run without faults: the files before and after, and the calls made.
  Begin();
  const Files before = Now();
  FaultyFileSystem counting(0, Fault::kFail);
  RunWith(&counting);
  const Files after = Now();
  const int points = counting.calls;
  ASSERT_FALSE(after == before) << "the operation changed nothing";
  ASSERT_GT(points, 0);
  const auto& finish = GetParam().finish;
  const std::string finished = finish ? finish(*this) : "";

  for (int n = 1; n <= points; ++n) {
    {
      const std::string stop = "call " + std::to_string(n) + " failing";
      Begin();
      FaultyFileSystem faulty(n, Fault::kFail);
      try {
        RunWith(&faulty);
      } catch (const Failure&) {
      }
      platform::current.fileSystem = nullptr;
      EXPECT_TRUE(faulty.hit) << stop;
      ExpectSound(before, after, stop);
      if (GetParam().countsInMemory) {
        EXPECT_EQ(recordCount, Slots()) << stop << ": the count is not the file's";
        EXPECT_EQ(dataFileEmpty, recordCount == 0) << stop;
      }
      ExpectNextStartFindsEverything(stop);
      if (finish) {
        EXPECT_EQ(finish(*this), finished) << stop;
      }
    }
    {
      const std::string stop = "the process ending at call " + std::to_string(n);
      Begin();
      const int status = RunInChild([&] {
        FaultyFileSystem faulty(n, Fault::kEndProcess);
        RunWith(&faulty);
        return 0;  // the call was never made
      });
      EXPECT_EQ(status, FaultyFileSystem::kEndedStatus) << stop;
      ExpectSound(before, after, stop);
      ExpectNextStartFindsEverything(stop);
      if (finish) {
        EXPECT_EQ(finish(*this), finished) << stop;
      }
    }
  }
  for (const auto& [name, bytes] : before.user) {
    if (GetParam().writes.count(name) == 0) {
      EXPECT_EQ(after.user.count(name), 1u) << name << " is the user's, not the operation's";
    }
  }
  std::printf("[ crash    ] %s: %d fault point%s, each failing and ending the process\n",
              GetParam().name, points, points == 1 ? "" : "s");
  RecordProperty("faultPoints", points);
}

// A sync with changes on both sides: edited, added and deleted on each,
// a field changed on both to different values (the conflict list), and
// two fields of one contact, one on each side.
void ChangeBothSides(CrashTest& t) {
  std::filesystem::create_directory(t.vdir());
  ASSERT_EQ(SyncWithVdir(t.vdir()).status, 0);
  std::vector<ContactRecord> records = Saved();
  records[0].Set(Field::remarks, "edited here");
  records[4].Set(Field::nickname, "Here");
  records[5].Set(Field::job, "Potter");
  records.erase(records.begin() + 1);
  records.push_back(Contact("Lovelace", "Ada"));
  t.dir.Write("zeb.dat", FileOf(records));
  t.EditCard("N:Name003", "N:Name003;", "TEL;TYPE=home:555-0303\r\nN:Name003;");
  t.EditCard("N:Name004", "", "");
  t.EditCard("N:Name005", "N:Name005;", "NICKNAME:There\r\nN:Name005;");
  t.conflictAllowed = "Name005, First: nickname";
  t.EditCard("N:Name006", "N:Name006;", "NOTE:met there\r\nN:Name006;");
  t.dir.Write("vdir/grace.vcf",
              "BEGIN:VCARD\nVERSION:3.0\nUID:grace\nN:Hopper;Grace;;;\n"
              "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo=\nEND:VCARD\n");
}

const Operation kOperations[] = {
    {"Add", [](CrashTest& t) { t.StandardFiles(); }, [](CrashTest& t) { t.Start(); },
     [](CrashTest& t) {
       t.Keys({"\t", "Ada", "\t", "Lovelace", "F10"});
       AddRecord();
     },
     true},
    {"Edit", [](CrashTest& t) { t.StandardFiles(); }, [](CrashTest& t) { t.Start(); },
     [](CrashTest& t) {
       // Fields at both ends of the record, so that half a write is neither
       // the old record nor the new one.
       std::vector<std::string> keys = {"a", "\t", "\t", "\t", "a new description"};
       for (int field = 4; field < 46; ++field) keys.push_back("\t");
       keys.push_back("new remarks");
       keys.push_back("F10");
       t.Keys(keys);
       EditRecord();
     },
     true},
    {"DeleteOne", [](CrashTest& t) { t.StandardFiles(); }, [](CrashTest& t) { t.Start(); },
     [](CrashTest& t) {
       t.Keys({"b", " "});
       DeleteRecords();
     },
     true},
    {"DeleteGroup", [](CrashTest& t) { t.StandardFiles(); },
     [](CrashTest& t) {
       t.Start();
       t.SetCityFilter("Paris");
     },
     [](CrashTest& t) {
       t.Keys({"*", "y", " "});
       DeleteRecords();
     },
     true},
    {"Undo", [](CrashTest& t) { t.StandardFiles(); },
     [](CrashTest& t) {
       t.Start();
       t.Keys({"a", " "});
       DeleteRecords();
       t.Keys({"b", " "});
       DeleteRecords();
     },
     [](CrashTest& t) {
       t.Keys({"y", " "});
       UndoChanges();
     },
     true},
    {"StartUpCompactionAndBackup",
     [](CrashTest& t) {
       // Deleted slots among the live ones, and the backup of an earlier run.
       std::vector<ContactRecord> records = Saved();
       records.insert(records.begin() + 2, Deleted(Contact("Gone", "One")));
       records.insert(records.begin() + 5, Deleted(Contact("Gone", "Two")));
       t.dir.Write("zeb.dat", FileOf(records));
       t.dir.Write("zeb.bak", FileOf(Numbered(3, "Old")));
       SaveOptions();
     },
     [](CrashTest&) {}, [](CrashTest& t) { t.Start(); }, false},
    {"OptionsSave", [](CrashTest& t) { t.StandardFiles(); },
     [](CrashTest& t) {
       t.Start();
       personalName = "Grace Hopper";
       titleAddressList = "Friends, family";
     },
     [](CrashTest&) { SaveOptions(); }, true},
    {"Import",
     [](CrashTest& t) {
       t.StandardFiles();
       t.dir.Write("in.vcf",
                   "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Lovelace;Ada;;;\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Hopper;Grace;;;\r\nEND:VCARD\r\n");
     },
     [](CrashTest&) {},
     [](CrashTest&) {
       const ExchangeOutcome outcome = ImportContacts("in.vcf", false);
       EXPECT_EQ(outcome.status, 0) << outcome.error;
     },
     false},
    {"ReportToTextFile",
     [](CrashTest& t) {
       t.StandardFiles();
       t.dir.Write("COMPLETE.TXT", "an old report");
     },
     [](CrashTest& t) { t.Start(); },
     [](CrashTest& t) {
       reportKind = ReportKind::Complete;
       // The offered name, overwrite it, the closing message.
       t.KeysForScreens({"\r\r", "y", "x"});
       WriteCompleteRecordsToFile();
     },
     true,
     {"COMPLETE.TXT"}},
    {"ExportToFile",
     [](CrashTest& t) {
       t.StandardFiles();
       t.dir.Write("contacts.csv", "an old export");
     },
     [](CrashTest&) {},
     [](CrashTest&) {
       const ExchangeOutcome outcome = ExportContacts(ExportFormat::csv, "contacts.csv");
       EXPECT_EQ(outcome.status, 0) << outcome.error;
     },
     false,
     {"contacts.csv"}},
    {"StartUpRebuildsTheUids",
     [](CrashTest& t) {
       // zeb.dat compact and its backup in step: only zeb.uid is written,
       // from the one of an earlier run that names none of the contacts.
       t.StandardFiles();
       t.dir.Write("zeb.uid", "TELLARA contact UIDs 1\r\nrubbish\r\n");
     },
     [](CrashTest&) {},
     [](CrashTest& t) { t.Start(); },
     false,
     {}},
    {"ExportVcardWithNewUids",
     [](CrashTest& t) { t.StandardFiles(); },
     [](CrashTest&) {},
     [](CrashTest&) {
       const ExchangeOutcome outcome = ExportContacts(ExportFormat::vcard, "out.vcf");
       EXPECT_EQ(outcome.status, 0) << outcome.error;
     },
     false,
     {"out.vcf"}},
    {"Sync",
     [](CrashTest& t) { t.StandardFiles(); },
     ChangeBothSides,
     [](CrashTest& t) { SyncWithVdir(t.vdir()); },
     false,
     {"vdir"},
     [](CrashTest& t) { return t.SyncAgain(); }},
};

INSTANTIATE_TEST_SUITE_P(Operations, CrashTest, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tellara::testing
