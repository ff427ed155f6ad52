// The real binary's --sync with a private CardDAV server (Radicale, started
// by private_radicale.sh), vdirsyncer and khard: two TELLARA directories as
// two devices, each with its own vdir and vdirsyncer, keep one address
// book; a card made on the server keeps its photo through an edit in
// TELLARA; a card khard makes reaches zeb.dat; khard reads the cards
// TELLARA writes.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/data_file.h"
#include "data/record.h"
#include "platform/cp437.h"
#include "tmux_session.h"

namespace tellara::e2e {
namespace {

const std::string kServerScript = std::string(TELLARA_E2E_DIR) + "/private_radicale.sh";

// What a shell command printed and its exit status: "...status=0\n".
std::string Run(const std::string& command) {
  return Shell("(" + command + ") 2>&1; echo status=$?");
}

// The programs the test runs beside TELLARA; nothing when all are there.
std::string MissingPrograms() {
  std::string missing;
  for (const char* program : {"radicale", "vdirsyncer", "khard", "htpasswd", "curl"}) {
    if (Shell(std::string("command -v ") + program + " >/dev/null || echo no") != "") {
      missing += std::string(" ") + program;
    }
  }
  return missing;
}

// One Radicale for the whole suite; each test makes its own address book.
class SyncE2e : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    missing_ = MissingPrograms();
    if (!missing_.empty()) return;
    home_ = new testing::TempDir("tellara-radicale");
    const std::string started = Shell(Quote(kServerScript) + " start " + Quote(home_->path()));
    const size_t at = started.find("PASSWORD=");
    if (at != std::string::npos)
      password_ = started.substr(at + 9, started.find('\n', at) - at - 9);
  }
  static void TearDownTestSuite() {
    if (home_ == nullptr) return;
    Shell(Quote(kServerScript) + " stop " + Quote(home_->path()));
    delete home_;
    home_ = nullptr;
  }
  void SetUp() override {
    if (!missing_.empty()) GTEST_SKIP() << "not installed:" << missing_;
    ASSERT_FALSE(password_.empty()) << "the private Radicale did not start";
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    book_ = Shell(Quote(kServerScript) + " book " + Quote(home_->path()) + " " + name);
    ASSERT_EQ(book_.substr(0, 17), "http://127.0.0.1:") << book_;
    book_.pop_back();  // the line end
  }

  // curl against the server as its user.
  std::string Curl(const std::string& args) const {
    return Shell("curl -s --max-time 10 -u alice:" + password_ + " " + args);
  }

  static inline std::string missing_;
  static inline testing::TempDir* home_ = nullptr;
  static inline std::string password_;
  std::string book_;  // the address book's URL
};

// A device: a TELLARA directory with its vdir, its vdirsyncer and khard,
// whose configs and state live in the directory (HOME too, so that no
// program, TELLARA neither, reads or writes the user's own).
class Device {
 public:
  Device(const std::string& book, const std::string& password) {
    for (const char* sub : {"vdir", ".home", ".status"}) {
      std::filesystem::create_directory(dir_.File(sub));
    }
    dir_.Write(".vdirsyncer",
               "[general]\nstatus_path = \"" + dir_.File(".status") +
                   "/\"\n"
                   "[pair contacts]\na = \"local\"\nb = \"remote\"\ncollections = null\n"
                   "conflict_resolution = \"b wins\"\n"
                   "[storage local]\ntype = \"filesystem\"\npath = \"" +
                   dir_.File("vdir") +
                   "/\"\nfileext = \".vcf\"\n"
                   "[storage remote]\ntype = \"carddav\"\nurl = \"" +
                   book + "\"\nusername = \"alice\"\npassword = \"" + password + "\"\n");
    ::chmod(dir_.File(".vdirsyncer").c_str(), 0600);
    dir_.Write(".khard", "[addressbooks]\n[[synced]]\npath = " + dir_.File("vdir") +
                             "\n[general]\ndefault_action = list\neditor = /bin/false\n"
                             "merge_editor = /bin/false\n[contact table]\ndisplay = first_name\n"
                             "[vcard]\nprivate_objects = ,\npreferred_version = 3.0\n");
    EXPECT_EQ(Vdirsyncer("discover"), "status=0\n");
  }

  // tellara --sync vdir, without a terminal: what it printed and its status.
  std::string Sync() const {
    return Run("cd " + Quote(dir_.path()) + " && " + Env() + "TELLARA_DIR=. setsid " +
               Quote(TELLARA_BINARY) + " --sync vdir");
  }
  // vdirsyncer with this device's config: its status only, unless it failed.
  std::string Vdirsyncer(const std::string& command) const {
    const std::string out = Run(Env() + "vdirsyncer -c " + Quote(dir_.File(".vdirsyncer")) + " " +
                                command + " </dev/null");
    return out.ends_with("status=0\n") ? "status=0\n" : out;
  }
  std::string Khard(const std::string& args) const {
    return Run(Env() + "khard -c " + Quote(dir_.File(".khard")) + " " + args);
  }
  // The routine of the README: the server's changes in, TELLARA's
  // three-way merge, the result out.
  void Routine() const {
    ASSERT_EQ(Vdirsyncer("sync"), "status=0\n");
    SyncInStep();
    ASSERT_EQ(Vdirsyncer("sync"), "status=0\n");
  }
  // The routine that begins with TELLARA: its changes out, the server's in.
  void TellaraFirst() const {
    SyncInStep();
    ASSERT_EQ(Vdirsyncer("sync"), "status=0\n");
    SyncInStep();
  }
  void SyncInStep() const {
    const std::string synced = Sync();
    ASSERT_TRUE(synced.ends_with("status=0\n")) << synced;
  }

  std::vector<ContactRecord> Records() const { return LiveRecords(dir_.Read("zeb.dat")); }
  // The records, each as its text without trailing blanks, in order: the
  // contacts, whatever their slots.
  std::vector<std::string> Contacts() const {
    std::vector<std::string> texts;
    for (const ContactRecord& r : Records()) texts.push_back(TrimRight(r.bytes));
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  void SetRecords(const std::vector<ContactRecord>& records) const {
    std::string bytes;
    for (const ContactRecord& r : records) bytes += r.bytes;
    dir_.Write("zeb.dat", bytes);
  }
  // The record of the contact `last`; a blank one when there is none.
  ContactRecord Record(const std::string& last) const {
    for (const ContactRecord& r : Records()) {
      if (r.Get(Field::lastName) == last) return r;
    }
    return {};
  }
  void Edit(const std::string& last, Field f, const std::string& value) const {
    std::vector<ContactRecord> records = Records();
    for (ContactRecord& r : records) {
      if (r.Get(Field::lastName) == last) r.Set(f, value);
    }
    SetRecords(records);
  }
  void Remove(const std::string& last) const {
    std::vector<ContactRecord> records = Records();
    std::erase_if(records, [&](const ContactRecord& r) { return r.Get(Field::lastName) == last; });
    SetRecords(records);
  }

 private:
  std::string Env() const {
    return "HOME=" + Quote(dir_.File(".home")) + " XDG_CONFIG_HOME=" + Quote(dir_.File(".home")) +
           " XDG_DATA_HOME=" + Quote(dir_.File(".home")) + " ";
  }
  TellaraDir dir_;
};

ContactRecord Person(int i) {
  ContactRecord r;
  r.Set(Field::lastName, "Name" + std::to_string(100 + i));
  r.Set(Field::firstMiddle, "First");
  r.Set(Field::homeCity, i % 2 == 0 ? "Springfield" : "K\x94ln");
  r.Set(Field::homePhone, "555-01" + std::to_string(10 + i));
  return r;
}

// The phone edited on B and the city edited on A of one contact, on both.
void ExpectBothEdits(const Device& a, const Device& b) {
  for (const Device* device : {&a, &b}) {
    EXPECT_EQ(device->Record("Name101").Get(Field::homePhone), "555-0999");
    EXPECT_EQ(device->Record("Name101").Get(Field::homeCity), "Shelbyville");
  }
}

TEST_F(SyncE2e, TwoDevicesKeepOneAddressBook) {
  const Device a(book_, password_);
  const Device b(book_, password_);
  std::vector<ContactRecord> contacts;
  for (int i = 0; i < 24; ++i) contacts.push_back(Person(i));
  a.SetRecords(contacts);
  a.Routine();
  b.Routine();
  ASSERT_EQ(b.Records().size(), 24u);
  EXPECT_EQ(b.Record("Name105"), contacts[5]);

  // Added on A.
  ContactRecord ada;
  ada.Set(Field::lastName, "Lovelace");
  ada.Set(Field::firstMiddle, "Ada");
  std::vector<ContactRecord> more = a.Records();
  more.push_back(ada);
  a.SetRecords(more);
  a.Routine();
  b.Routine();
  EXPECT_EQ(b.Record("Lovelace"), ada);

  // One field on B and another of the same contact on A.
  b.Edit("Name101", Field::homePhone, "555-0999");
  a.Edit("Name101", Field::homeCity, "Shelbyville");
  b.Routine();
  a.Routine();
  b.Routine();
  ExpectBothEdits(a, b);

  // Deleted on A.
  a.Remove("Name102");
  a.Routine();
  b.Routine();
  EXPECT_EQ(b.Record("Name102"), ContactRecord());
  EXPECT_EQ(b.Records().size(), 24u);
  EXPECT_EQ(a.Contacts(), b.Contacts());

  // khard reads every card TELLARA wrote, and their values.
  const std::string listed = b.Khard("list --parsable");
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 25) << listed;
  EXPECT_NE(listed.find("First Name101"), std::string::npos) << listed;
  EXPECT_NE(b.Khard("phone Name101").find("555-0999"), std::string::npos);
}

// Begun with TELLARA, the routine hands vdirsyncer a card changed on both
// sides; "b wins" puts the server's card back over TELLARA's, whose next
// sync merges the two and sends the result at the next run.
TEST_F(SyncE2e, TheRoutineBegunWithTellaraLosesNoChangeOfAContactChangedOnBothDevices) {
  const Device a(book_, password_);
  const Device b(book_, password_);
  a.SetRecords({Person(1), Person(2)});
  a.TellaraFirst();
  b.TellaraFirst();
  ASSERT_EQ(b.Records().size(), 2u);
  b.Edit("Name101", Field::homePhone, "555-0999");
  a.Edit("Name101", Field::homeCity, "Shelbyville");
  b.TellaraFirst();
  a.TellaraFirst();
  a.TellaraFirst();
  b.TellaraFirst();
  ExpectBothEdits(a, b);
  EXPECT_EQ(a.Contacts(), b.Contacts());
}

TEST_F(SyncE2e, ACardMadeOnTheServerKeepsItsPhotoWhenEditedInTellara) {
  const Device a(book_, password_);
  const std::string photo =
      "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhf"
      "DwAChwGA60e6kgAAAABJRU5ErkJggg==";
  const std::string card =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:dee-park\r\nN:Park;Dee;;;\r\n"
      "FN:Dee Park\r\nTEL;TYPE=HOME:555-0100\r\n" +
      photo + "\r\nURL:http://example.com/dee\r\nEND:VCARD\r\n";
  EXPECT_EQ(Curl("-o /dev/null -w '%{http_code}' -X PUT -H 'Content-Type: text/vcard' "
                 "--data-binary " +
                 Quote(card) + " " + book_ + "dee-park.vcf"),
            "201");
  a.Routine();
  ASSERT_EQ(a.Record("Park").Get(Field::homePhone), "555-0100");

  a.Edit("Park", Field::homePhone, "555-0199");
  a.Routine();
  const std::string server = Curl(book_ + "dee-park.vcf");
  EXPECT_NE(server.find("555-0199"), std::string::npos) << server;
  EXPECT_EQ(server.find("555-0100"), std::string::npos) << server;
  EXPECT_NE(server.find(photo), std::string::npos) << server;
  EXPECT_NE(server.find("URL:http://example.com/dee"), std::string::npos) << server;
}

TEST_F(SyncE2e, ACardMadeWithKhardReachesZebDat) {
  const Device b(book_, password_);
  const std::string made = b.Khard(
      "new -a synced <<'EOF'\nFirst name : Kim\nLast name : Khard\n"
      "Birthday : 1985-06-07\nPhone :\n    home : 555-0777\nEOF\n");
  EXPECT_NE(made.find("Creation successful"), std::string::npos) << made;
  const std::string synced = b.Sync();
  EXPECT_EQ(synced.substr(synced.size() - 9), "status=0\n") << synced;
  const ContactRecord kim = b.Record("Khard");
  EXPECT_EQ(kim.Get(Field::firstMiddle), "Kim");
  EXPECT_EQ(kim.Get(Field::homePhone), "555-0777");
  EXPECT_EQ(kim.Get(Field::birthMonth) + kim.Get(Field::birthDay) + kim.Get(Field::birthYear),
            "06071985");
  b.Routine();  // and on to the server
  EXPECT_NE(Curl("-X PROPFIND -H 'Depth: 1' " + book_).find(".vcf"), std::string::npos);
}

}  // namespace
}  // namespace tellara::e2e

namespace tellara::e2e {
namespace {

// A running TELLARA with TELLARA_VDIR keeps that vdir in step at its start
// and its exit, without a server or vdirsyncer; --sync is refused beside it.
TEST(VdirSyncE2e, ARunningTellaraSyncsTheVdirOfTellaraVdirAtItsStartAndExit) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  dir.Write("zeb.dat", ContactBytes("Lee", "Ann"));
  std::filesystem::create_directory(dir.File("vdir"));
  dir.Write("vdir/bob.vcf", "BEGIN:VCARD\nVERSION:3.0\nUID:bob\nN:Stone;Bob;;;\nEND:VCARD\n");
  {
    TmuxSession session(dir, "", 80, 25, "env TELLARA_VDIR=vdir");
    ASSERT_TRUE(session.PassTitleScreen());
    EXPECT_EQ(LiveRecords(dir.Read("zeb.bak")).size(), 2u) << "Bob came in before the backup";
    // --sync waits for no other copy: it is refused while this one runs.
    EXPECT_EQ(Shell("cd " + Quote(dir.path()) + " && TELLARA_DIR=. setsid " +
                    Quote(TELLARA_BINARY) + " --sync vdir 2>&1; echo status=$?"),
              "tellara: TELLARA is running in this directory already; use that one, or end it "
              "first\nstatus=1\n");
    // A card that comes while TELLARA runs.
    dir.Write("vdir/dee.vcf", "BEGIN:VCARD\nVERSION:3.0\nUID:dee\nN:Park;Dee;;;\nEND:VCARD\n");
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  const std::vector<ContactRecord> records = LiveRecords(dir.Read("zeb.dat"));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records.back().Get(Field::lastName), "Park") << "at the exit";
  size_t cards = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("vdir"))) {
    cards += entry.path().extension() == ".vcf" ? 1 : 0;
  }
  EXPECT_EQ(cards, 3u) << "Ann's card went out at the start";
}

}  // namespace
}  // namespace tellara::e2e
