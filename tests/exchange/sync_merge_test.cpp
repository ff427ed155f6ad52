// The three-way merge of zeb.dat's records and a vdir's cards against the
// state of the last sync, on a vdir kept in memory: what each kind of
// change on one side or both does, the first sync with a vdir that holds
// the same contacts, the limit of zeb.dat, cards without a UID or that
// cannot be read, and the refusals. After every sync the next one must find
// the two sides in step with nothing to do.
#include "exchange/sync_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/data_test_support.h"
#include "exchange/card_patch.h"
#include "platform/cp437.h"
#include "platform/headless.h"

namespace tellara::testing {
namespace {

constexpr const char* kRev = "20260102T030405Z";

ContactRecord Person(const std::string& last, const std::string& first,
                     const std::string& phone = "") {
  ContactRecord r = Contact(last, first);
  r.Set(Field::homePhone, phone);
  return r;
}

// A card as a server hands it back: LF line ends, the properties sorted.
std::string ServerCard(const std::string& uid, const std::vector<std::string>& lines) {
  std::vector<std::string> sorted = lines;
  sorted.push_back("UID:" + uid);
  std::sort(sorted.begin(), sorted.end());
  std::string text = "BEGIN:VCARD\nVERSION:3.0\n";
  for (const std::string& line : sorted) text += line + "\n";
  return text + "END:VCARD\n";
}

class SyncMergeTest : public ::testing::Test {
 public:
  // The day the cards' dates are checked against.
  void SetUp() override { platform::current.clock = &clock; }
  void TearDown() override { platform::current = platform::Platform{}; }
  SyncPlan Plan() {
    std::vector<RemoteCard> remote;
    for (const auto& [name, text] : files) remote.push_back(ReadRemoteCard({name, text, ""}));
    return PlanSync(local, state, remote, {"/home/ann/vdir", capacity, kRev, [this] {
                                             return "uid-" + std::to_string(++uids);
                                           }});
  }
  void Apply(const SyncPlan& plan) {
    ASSERT_EQ(plan.refusal, "");
    local = plan.local;
    for (const CardFile& card : plan.writes) files[card.name] = card.text;
    for (const std::string& name : plan.deletes) files.erase(name);
    state = plan.state;
  }
  // Syncs, and checks that the next sync finds nothing to do.
  SyncPlan Sync() {
    const SyncPlan plan = Plan();
    Apply(plan);
    const SyncPlan again = Plan();
    EXPECT_TRUE(again.writes.empty() && again.deletes.empty() && !again.localChanged &&
                !again.stateChanged && again.conflicts.empty())
        << "the sync after it found more to do: " << again.writes.size() << " cards to write, "
        << again.deletes.size() << " to remove, zeb.dat " << (again.localChanged ? "" : "un")
        << "changed";
    return plan;
  }
  void Reset() {
    local.clear();
    state = {};
    files.clear();
    uids = 0;
  }
  // Three contacts synced with an empty vdir.
  void SyncedThree() {
    local = {{Person("Lee", "Ann", "555-0100"), ""},
             {Person("Stone", "Bob", "555-0200"), ""},
             {Person("Moss", "Cy", "555-0300"), ""}};
    Sync();
    ASSERT_EQ(files.size(), 3u);
  }

  ContactRecord* Record(const std::string& last) {
    for (LocalContact& c : local) {
      if (c.record.Get(Field::lastName) == last) return &c.record;
    }
    return nullptr;
  }
  // The file of the card that reads `last` as its last name; "" when none does.
  std::string File(const std::string& last) const {
    for (const auto& [name, text] : files) {
      const RemoteCard card = ReadRemoteCard({name, text, ""});
      if (card.Record().Get(Field::lastName) == last) return name;
    }
    return "";
  }
  ContactRecord Card(const std::string& last) const {
    const std::string name = File(last);
    return name.empty() ? ContactRecord() : ReadRemoteCard({name, files.at(name), ""}).Record();
  }
  // Replaces the card's line that begins with `head` (or adds it).
  void EditCard(const std::string& last, const std::string& head, const std::string& line) {
    std::string& text = files[File(last)];
    const size_t at = text.find("\n" + head);
    if (at == std::string::npos) {
      text.insert(text.find("END:VCARD"), line + "\r\n");
    } else {
      const size_t end = text.find('\n', at + 1);
      text.replace(at + 1, end - at - 1, line + (text[end - 1] == '\r' ? "\r" : ""));
    }
  }

  std::vector<LocalContact> local;
  SyncState state;
  std::map<std::string, std::string> files;  // the vdir: file name and text
  int uids = 0;
  int capacity = 1000;
  platform::HeadlessClock clock;
};

TEST_F(SyncMergeTest, AChangeOnOneSideGoesToTheOther) {
  struct Case {
    const char* what;
    std::function<void(SyncMergeTest&)> change;
    std::function<void(SyncMergeTest&, const SyncPlan&)> expect;
  };
  const Case cases[] = {
      {"edited here", [](SyncMergeTest& t) { t.Record("Lee")->Set(Field::homePhone, "555-0199"); },
       [](SyncMergeTest& t, const SyncPlan& plan) {
         EXPECT_EQ(t.Card("Lee").Get(Field::homePhone), "555-0199");
         EXPECT_EQ(plan.cardsChanged, 1);
       }},
      {"edited there", [](SyncMergeTest& t) { t.EditCard("Lee", "TEL", "TEL;TYPE=HOME:555-0111"); },
       [](SyncMergeTest& t, const SyncPlan& plan) {
         EXPECT_EQ(t.Record("Lee")->Get(Field::homePhone), "555-0111");
         EXPECT_EQ(plan.changedHere, 1);
         EXPECT_TRUE(plan.writes.empty());
       }},
      {"new here",
       [](SyncMergeTest& t) {
         t.local.push_back({Person("Park", "Dee"), ""});
       },
       [](SyncMergeTest& t, const SyncPlan&) {
         EXPECT_EQ(t.File("Park"), "uid-4.vcf") << "named by its UID";
         EXPECT_EQ(t.Card("Park"), *t.Record("Park"));
       }},
      {"new there, with a photo",
       [](SyncMergeTest& t) {
         t.files["dee.vcf"] = ServerCard(
             "dee", {"N:Park;Dee;;;", "FN:Dee Park", "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo="});
       },
       [](SyncMergeTest& t, const SyncPlan& plan) {
         ASSERT_NE(t.Record("Park"), nullptr);
         EXPECT_EQ(plan.addedHere, 1);
         EXPECT_EQ(t.local.back().uid, "dee") << "the card's UID is the contact's";
         EXPECT_TRUE(plan.writes.empty()) << "the card is left as it is";
       }},
      {"deleted here", [](SyncMergeTest& t) { t.local.erase(t.local.begin() + 1); },
       [](SyncMergeTest& t, const SyncPlan& plan) {
         EXPECT_EQ(t.File("Stone"), "");
         EXPECT_EQ(plan.cardsRemoved, 1);
         EXPECT_EQ(t.files.size(), 2u);
       }},
      {"deleted there", [](SyncMergeTest& t) { t.files.erase(t.File("Stone")); },
       [](SyncMergeTest& t, const SyncPlan& plan) {
         EXPECT_EQ(t.Record("Stone"), nullptr);
         EXPECT_EQ(plan.removedHere, 1);
         EXPECT_EQ(t.local.size(), 2u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    SyncedThree();
    c.change(*this);
    const SyncPlan plan = Sync();
    EXPECT_TRUE(plan.conflicts.empty());
    c.expect(*this, plan);
  }
}

TEST_F(SyncMergeTest, DeletedOnOneSideAndChangedOnTheOtherTheChangeWins) {
  SyncedThree();
  // Deleted here, edited there: the contact comes back with the edit.
  local.erase(local.begin());
  EditCard("Lee", "TEL", "TEL;TYPE=HOME:555-0111");
  Sync();
  ASSERT_NE(Record("Lee"), nullptr);
  EXPECT_EQ(Record("Lee")->Get(Field::homePhone), "555-0111");
  EXPECT_EQ(local.size(), 3u);

  // Deleted there, edited here: the card comes back with the edit and with
  // what else it held.
  EditCard("Stone", "URL", "URL:http://example.com/bob");
  Sync();
  const std::string file = File("Stone");
  files.erase(file);
  Record("Stone")->Set(Field::homePhone, "555-0222");
  Sync();
  ASSERT_EQ(File("Stone"), file) << "under its own name";
  EXPECT_EQ(Card("Stone").Get(Field::homePhone), "555-0222");
  EXPECT_NE(files[file].find("URL:http://example.com/bob"), std::string::npos) << files[file];
}

TEST_F(SyncMergeTest, ChangedOnBothSidesFieldByField) {
  SyncedThree();
  // Different fields: both changes on both sides.
  Record("Lee")->Set(Field::homeCity, "Springfield");
  EditCard("Lee", "TEL", "TEL;TYPE=HOME:555-0111");
  SyncPlan plan = Sync();
  EXPECT_TRUE(plan.conflicts.empty());
  for (const ContactRecord& r : {*Record("Lee"), Card("Lee")}) {
    EXPECT_EQ(r.Get(Field::homeCity), "Springfield");
    EXPECT_EQ(r.Get(Field::homePhone), "555-0111");
  }

  // The same field to the same value, in another program's way of writing
  // it: in step, nothing written, nothing reported.
  Record("Stone")->Set(Field::workEmailOther, "bob@work.example");
  EditCard("Stone", "EMAIL", "email;type=WORK:bob@work.example ");
  plan = Sync();
  EXPECT_TRUE(plan.conflicts.empty());
  EXPECT_TRUE(plan.writes.empty());

  // The same field to different values: TELLARA's on both sides, the
  // other one reported; the date as a whole.
  Record("Moss")->Set(Field::homePhone, "555-0333");
  Record("Moss")->Set(Field::birthMonth, "01");
  Record("Moss")->Set(Field::birthDay, "02");
  Record("Moss")->Set(Field::birthYear, "1980");
  EditCard("Moss", "TEL", "TEL;TYPE=HOME:555-0999");
  EditCard("Moss", "BDAY", "BDAY:1980-01-03");
  plan = Sync();
  ASSERT_EQ(plan.conflicts.size(), 2u);
  EXPECT_EQ(plan.conflicts[0].contact, "Moss, Cy");
  EXPECT_EQ(plan.conflicts[0].field, "homePhone");
  EXPECT_EQ(plan.conflicts[0].kept, "\"555-0333\"");
  EXPECT_EQ(plan.conflicts[0].other, "\"555-0999\"");
  EXPECT_EQ(plan.conflicts[1].field, "birthday");
  EXPECT_EQ(plan.conflicts[1].kept, "\"01-02-1980\"");
  EXPECT_EQ(plan.conflicts[1].other, "\"01-03-1980\"");
  EXPECT_EQ(Card("Moss").Get(Field::homePhone), "555-0333");
  EXPECT_EQ(Card("Moss").Get(Field::birthDay), "02");

  // A name on one side, and on the other a date that names the spouse only
  // by a placeholder: the name, without a conflict.
  Record("Lee")->Set(Field::spouseName, "Al");
  EditCard("Lee", "ANNIVERSARY", "ANNIVERSARY:20000101");
  plan = Sync();
  EXPECT_TRUE(plan.conflicts.empty());
  for (const ContactRecord& r : {*Record("Lee"), Card("Lee")}) {
    EXPECT_EQ(r.Get(Field::spouseName), "Al");
    EXPECT_EQ(r.Get(Field::annivYear), "2000");
  }
}

// vdirsyncer's "b wins": a card TELLARA wrote, and had not been sent when
// the server's card changed, is put back as the server has it.
TEST_F(SyncMergeTest, ACardPutBackAsTheOtherSideHasItKeepsTellarasChange) {
  SyncedThree();
  const std::string file = File("Lee");
  const std::string unsent = files[file];
  Record("Lee")->Set(Field::homeCity, "Springfield");
  Record("Lee")->Set(Field::job, "Chemist");
  Sync();
  // The server's card: the card as before TELLARA's write, with a phone of
  // its own and another job.
  files[file] = unsent;
  EditCard("Lee", "TEL", "TEL;TYPE=HOME:555-0111");
  EditCard("Lee", "TITLE", "TITLE:Potter");
  const SyncPlan plan = Sync();
  for (const ContactRecord& r : {*Record("Lee"), Card("Lee")}) {
    EXPECT_EQ(r.Get(Field::homeCity), "Springfield") << "TELLARA's, not yet seen there";
    EXPECT_EQ(r.Get(Field::homePhone), "555-0111") << "the server's";
    EXPECT_EQ(r.Get(Field::job), "Chemist") << "changed on both sides: TELLARA's";
  }
  ASSERT_EQ(plan.conflicts.size(), 1u);
  EXPECT_EQ(plan.conflicts[0].field, "job");
  EXPECT_EQ(plan.conflicts[0].other, "\"Potter\"");

  // Edited there on top of TELLARA's card: a change of the other side's
  // like any other, though TELLARA wrote that field last.
  EditCard("Lee", "TITLE", "TITLE:Head chemist");
  EXPECT_TRUE(Sync().conflicts.empty());
  EXPECT_EQ(Record("Lee")->Get(Field::job), "Head chemist");
  EXPECT_EQ(Record("Lee")->Get(Field::homeCity), "Springfield");
}

TEST_F(SyncMergeTest, AFirstSyncPairsTheSameContactsByTheirValues) {
  // The vdir holds the contacts as a server wrote them; one differs.
  local = {{Person("Lee", "Ann", "555-0100"), ""}, {Person("Stone", "Bob"), ""}};
  files["a.vcf"] = ServerCard("a", {"FN:Ann Lee", "N:Lee;Ann;;;", "TEL;TYPE=HOME:555-0100"});
  files["b.vcf"] = ServerCard("b", {"FN:Bob Stone", "N:Stone;Bob;;;", "NOTE:other"});
  const SyncPlan plan = Sync();
  EXPECT_EQ(plan.addedHere, 1) << "Bob of the card, who differs";
  EXPECT_EQ(plan.cardsAdded, 1) << "Bob of zeb.dat";
  EXPECT_EQ(local.size(), 3u);
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(local[0].uid, "a") << "Ann is one contact, with the card's UID";
}

TEST_F(SyncMergeTest, RecordsAreFoundByContentAndNameWhateverTheirSlot) {
  SyncedThree();
  // zeb.dat from elsewhere, in another order: nothing to do.
  std::swap(local[0], local[2]);
  for (LocalContact& c : local) c.uid.clear();
  SyncPlan plan = Plan();
  EXPECT_TRUE(plan.writes.empty() && plan.deletes.empty() && !plan.localChanged);

  // Edited and moved: found by its name, and its card is patched.
  Record("Lee")->Set(Field::remarks, "moved");
  std::swap(local[0], local[1]);
  plan = Sync();
  EXPECT_EQ(plan.cardsChanged, 1);
  EXPECT_EQ(plan.cardsAdded, 0);
  EXPECT_EQ(files.size(), 3u);
  EXPECT_EQ(Card("Lee").Get(Field::remarks), "moved");
}

TEST_F(SyncMergeTest, ValuesTellaraCannotHoldExactlyAreNoChange) {
  // A note of letters code page 437 lacks (é it has; the dash, ł and ź not).
  const std::string kNote =
      "NOTE:caf\xC3\xA9 \xE2\x80\x94 \xC5\x82\xC3\xB3"
      "d\xC5\xBA";
  local = {};
  files["a.vcf"] = ServerCard(
      "a",
      {"N:Lee;Ann;;;", "ADR;TYPE=HOME:;;1234 Long Boulevard of Forty Characters;Salem;;;", kNote});
  Sync();
  EXPECT_EQ(Record("Lee")->Get(Field::homeStreet1), "1234 Long Boulevard of Forty C");
  // An edit of another field leaves the street and the note as they are.
  Record("Lee")->Set(Field::homeCity, "Boston");
  Sync();
  EXPECT_NE(files["a.vcf"].find("1234 Long Boulevard of Forty Characters;Boston"),
            std::string::npos)
      << files["a.vcf"];
  EXPECT_NE(files["a.vcf"].find(kNote), std::string::npos);
}

TEST_F(SyncMergeTest, CardsBeyondTheLimitStayUntouchedAndComeInWhenThereIsRoom) {
  capacity = 3;
  local = {{Person("Lee", "Ann"), ""}, {Person("Stone", "Bob"), ""}};
  for (const char* name : {"c", "d", "e"}) {
    files[std::string(name) + ".vcf"] = ServerCard(name, {"N:" + std::string(name) + ";X;;;"});
  }
  SyncPlan plan = Plan();
  Apply(plan);
  EXPECT_EQ(local.size(), 3u);
  ASSERT_EQ(plan.problems.size(), 1u);
  EXPECT_EQ(plan.problems[0],
            "2 cards do not fit in zeb.dat (it holds 3 contacts at most) and stay in the vdir "
            "untouched: d.vcf, e.vcf");
  EXPECT_EQ(files.size(), 5u) << "nothing removed";
  EXPECT_EQ(Plan().problems, plan.problems) << "reported at every sync";

  local.erase(local.begin());
  plan = Sync();
  EXPECT_EQ(Card("Lee"), ContactRecord()) << "deleted here";
  EXPECT_EQ(plan.addedHere, 1) << "d.vcf, now that there is room";
  EXPECT_EQ(plan.problems.size(), 1u) << "e.vcf";
}

TEST_F(SyncMergeTest, ACardWithoutAUidIsAContactAndGetsOneWhenItIsWritten) {
  SyncedThree();
  files["hand.vcf"] = "BEGIN:VCARD\nVERSION:3.0\nN:Hand;Made;;;\nEND:VCARD\n";
  SyncPlan plan = Sync();
  ASSERT_NE(Record("Hand"), nullptr);
  ASSERT_EQ(plan.notes.size(), 1u);
  EXPECT_EQ(plan.notes[0],
            "1 card has no UID, which a CardDAV server refuses; TELLARA gives a card one when "
            "it writes it: hand.vcf");
  EXPECT_EQ(files["hand.vcf"], "BEGIN:VCARD\nVERSION:3.0\nN:Hand;Made;;;\nEND:VCARD\n");

  Record("Hand")->Set(Field::job, "Potter");
  plan = Sync();
  EXPECT_NE(files["hand.vcf"].find("\nUID:uid-4\n"), std::string::npos) << files["hand.vcf"];
  EXPECT_TRUE(plan.notes.empty());
  EXPECT_EQ(Card("Hand").Get(Field::job), "Potter");
}

TEST_F(SyncMergeTest, CardsThatCannotBeReadStayAsTheyAreWithTheirContacts) {
  SyncedThree();
  const std::string file = File("Lee");
  const std::string good = files[file];
  files[file] = "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\n";  // cut short
  files["group.vcf"] = "BEGIN:VCARD\nVERSION:4.0\nUID:g\nKIND:group\nFN:Friends\nEND:VCARD\n";
  Record("Lee")->Set(Field::remarks, "edited meanwhile");
  SyncPlan plan = Plan();
  Apply(plan);
  ASSERT_EQ(plan.problems.size(), 1u);
  EXPECT_EQ(plan.problems[0].substr(0, file.size() + 8), file + ": line 1");
  ASSERT_EQ(plan.notes.size(), 1u);
  EXPECT_EQ(plan.notes[0].substr(0, 44), "1 card holds no contact TELLARA keeps (a gro");
  EXPECT_TRUE(plan.writes.empty());
  EXPECT_EQ(Record("Lee")->Get(Field::remarks), "edited meanwhile");
  EXPECT_EQ(local.size(), 3u);

  files[file] = good;  // mended: the edit goes out now
  Sync();
  EXPECT_EQ(Card("Lee").Get(Field::remarks), "edited meanwhile");
}

TEST_F(SyncMergeTest, AnEmptySideAfterASyncIsRefused) {
  SyncedThree();
  const std::map<std::string, std::string> vdir = files;
  files.clear();
  EXPECT_NE(Plan().refusal.find("the vdir holds no card, but 3 contacts were synced"),
            std::string::npos);
  files = vdir;
  local.clear();
  EXPECT_NE(Plan().refusal.find("zeb.dat holds no contact, but 3 were synced"), std::string::npos);
}

}  // namespace
}  // namespace tellara::testing
