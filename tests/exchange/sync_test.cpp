// The sync on the files of a TELLARA directory and a vdir: zeb.syn read
// back as written and refused when cut short, what a sync writes and what
// it says, a sync that has nothing to do writing nothing, the conflict
// list, leftovers of a stopped sync, a state of another folder or a
// damaged one, and the refusals and failures that change nothing.
#include "exchange/sync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/data_test_support.h"
#include "exchange/sync_state.h"
#include "platform/faulty_file_system.h"

namespace tellara::testing {
namespace {

// The first state carries one entry with each part filled and one with an empty first string, a
// file name with a space and no last record, so optional parts are checked as well as full ones.
TEST(SyncState, ReadsBackWhatWasWrittenAndNothingOfAFileCutShort) {
  ContactRecord odd = Contact("Lee", "Ann");
  // A newline, quotes and a trailing space are what a reader that splits on lines or trims would
  // lose, so the comparison below fails if the text form does either.
  odd.Set(Field::remarks, "a line\nend, \"quotes\" and 12:34 ");
  const SyncState state{
      "/home/ann/contacts dir/vdir",
      {{"0c8f-uid", "0c8f-uid.vcf", odd, "BEGIN:VCARD\r\nN:Lee;Ann\r\nEND:VCARD\r\n",
        Contact("Lee", "Ann")},
       {"", "hand made.vcf", Contact("Stone", "Bob"), "BEGIN:VCARD\n\nEND:VCARD", std::nullopt}}};
  const std::string text = SyncStateText(state);
  ASSERT_EQ(ParseSyncState(text), state);
  EXPECT_EQ(ParseSyncState(SyncStateText({})), SyncState{});
  // The bound leaves out the whole text, which was checked above, and starts with the empty text.
  // Each proper beginning has to be refused, even one that lacks only the last character.
  for (size_t cut = 0; cut < text.size(); ++cut) {
    ASSERT_EQ(ParseSyncState(text.substr(0, cut)), std::nullopt) << "cut at " << cut;
  }
  std::string wrongCount = text;
  // Searching from the back finds the closing count and not a like text inside an entry. Only the
  // digit differs: two entries are written, three are claimed.
  wrongCount.replace(wrongCount.rfind("end 2"), 5, "end 3");
  EXPECT_EQ(ParseSyncState(wrongCount), std::nullopt);
  EXPECT_EQ(ParseSyncState(text + "x"), std::nullopt);
}

// A TELLARA directory with a vdir in it.
class SyncTest : public ContactsTest {
 protected:
  // The folder has to exist before the first sync, since a path that is no folder is refused. It
  // starts empty, so each card found later came from the test or from a sync.
  SyncTest() { std::filesystem::create_directory(vdir()); }
  std::string vdir() const { return dir.File("vdir"); }
  // Lists each entry of the folder, not just names ending in .vcf, so leftovers and the user's
  // other files count in the sizes the tests expect.
  std::set<std::string> Cards() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(vdir())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  std::string Card(const std::string& name) const { return dir.Read("vdir/" + name); }
  void WriteCard(const std::string& name, const std::string& text) const {
    dir.Write("vdir/" + name, text);
  }
  // A sync whose calls that change files are counted.
  SyncOutcome Sync(int* changes = nullptr) {
    // No call fails with the 0 given here: the object serves only as a counter around the sync.
    FaultyFileSystem counting(0, FaultyFileSystem::Fault::kFail);
    platform::current.fileSystem = &counting;
    const SyncOutcome outcome = SyncWithVdir(vdir());
    // The global points at a local object, so it has to be reset before this method returns, or
    // the next file call would go through a dangling pointer. Keep early returns out of the lines
    // between.
    platform::current.fileSystem = nullptr;
    if (changes != nullptr) *changes = counting.calls;
    return outcome;
  }
};

TEST_F(SyncTest, WritesTheCardsAndTheStateThenHasNothingToDo) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann"), Contact("Stone", "Bob")}));
  SyncOutcome outcome = Sync();
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  // The report gives the folder's canonical path, which can differ from vdir() when the temporary
  // directory is reached through a link. The errors checked in later tests repeat the path as it
  // was passed.
  EXPECT_EQ(outcome.report, std::filesystem::canonical(vdir()).string() +
                                ": 2 contacts in step; in zeb.dat 0 added, 0 changed, 0 "
                                "removed; in the vdir 2 cards added, 0 changed, 0 removed\n");
  EXPECT_EQ(Cards().size(), 2u);
  EXPECT_TRUE(dir.Exists("zeb.syn"));
  EXPECT_FALSE(dir.Exists("sync-conflicts.txt"));

  // Starting at -1 keeps the check for 0 from passing when no count was stored.
  int changes = -1;
  outcome = Sync(&changes);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.summary, "2 contacts in step; nothing to change");
  EXPECT_EQ(changes, 0) << "a sync with nothing to do writes nothing";
}

TEST_F(SyncTest, TheConflictListHoldsTheValuesNotKeptAndStaysUntilTheNextConflict) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann")}));
  // This sync records the common state. Without it the two nicknames set below could not be told
  // to be changes on both sides.
  Sync();
  // Sound only while the vdir holds a single card.
  const std::string name = *Cards().begin();
  ContactRecord here = Contact("Lee", "Ann");
  here.Set(Field::nickname, "Annie");
  dir.Write("zeb.dat", FileOf({here}));
  std::string card = Card(name);
  card.insert(card.find("END:VCARD"), "NICKNAME:Nan\xC3\xA9\r\n");
  WriteCard(name, card);

  const SyncOutcome outcome = Sync();
  // A conflict is settled, not failed, so the status stays 0.
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.conflicts, 1u);
  const std::string line =
      "Lee, Ann: nickname changed on both sides: kept \"Annie\", not \"Nan\xC3\xA9\" (" + name +
      ")\n";
  EXPECT_NE(outcome.report.find(line), std::string::npos) << outcome.report;
  EXPECT_NE(outcome.report.find("1 field was changed on both sides: TELLARA kept its values; "
                                "the list is in " +
                                std::filesystem::canonical(dir.path()).string() +
                                "/sync-conflicts.txt\n"),
            std::string::npos)
      << outcome.report;
  const std::string list = dir.Read("sync-conflicts.txt");
  EXPECT_NE(list.find(line), std::string::npos) << list;
  // The kept value also replaces the other one in the card, so both sides agree afterwards.
  EXPECT_NE(Card(name).find("NICKNAME:Annie\r\n"), std::string::npos) << Card(name);

  // A sync without a conflict leaves the list as it is.
  dir.Write("zeb.dat", FileOf({here, Contact("Moss", "Cy")}));
  // The added contact gives this sync something to write, so the list is shown to survive a
  // working sync and not just an idle one.
  EXPECT_EQ(Sync().conflicts, 0u);
  EXPECT_EQ(dir.Read("sync-conflicts.txt"), list);
}

TEST_F(SyncTest, ACardThatCannotBeReadIsNamedAndTheRestIsSynced) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann")}));
  // Its name holds an escape sequence, which the report shows, never sends.
  WriteCard("broken\x1b[2J.vcf", "BEGIN:VCARD\nVERSION:3.0\nN:Park;Dee;;;\n");
  WriteCard("bob.vcf", "BEGIN:VCARD\nVERSION:3.0\nUID:bob\nN:Stone;Bob;;;\nEND:VCARD\n");
  const SyncOutcome outcome = Sync();
  EXPECT_EQ(outcome.status, 1);
  // The escape byte is shown as the two characters ^[ and the bracket of the name itself follows,
  // hence the double bracket.
  EXPECT_NE(outcome.report.find("broken^[[2J.vcf: line 1: the card that begins here has no "
                                "END:VCARD and is left out; left alone\n"),
            std::string::npos)
      << outcome.report;
  EXPECT_EQ(outcome.error, "zeb.dat and " + vdir() +
                               " are not in step: 1 thing said above kept the sync from "
                               "bringing every card in");
  EXPECT_EQ(Slots(), 2) << "Bob came in";
  // The three are the broken card, bob.vcf and the new card for Ann.
  EXPECT_EQ(Cards().size(), 3u) << "Ann went out";
  EXPECT_EQ(Card("broken\x1b[2J.vcf"), "BEGIN:VCARD\nVERSION:3.0\nN:Park;Dee;;;\n");
}

TEST_F(SyncTest, LeftoversOfAStoppedSyncAreRemoved) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann")}));
  // A half-written card under a temporary name, as a sync stopped in the middle would leave it.
  // The next file merely looks temporary and belongs to the user, so it must stay.
  WriteCard(".3f0a.vcf.tellara-Ab12Cd", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Le");
  WriteCard("notes.txt.new", "the user's");
  Sync();
  EXPECT_FALSE(Cards().contains(".3f0a.vcf.tellara-Ab12Cd"));
  EXPECT_TRUE(Cards().contains("notes.txt.new"));
  EXPECT_EQ(Cards().size(), 2u);
}

TEST_F(SyncTest, AStateThatIsNoneOfThisFolderSyncsAsAFirstSyncThatRemovesNothing) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann"), Contact("Stone", "Bob")}));
  Sync();
  const std::string synced = dir.Read("zeb.syn");
  // Only the folder is changed and the entries stay valid, so the refusal can rest on nothing but
  // the folder's name.
  SyncState elsewhere = *ParseSyncState(synced);
  elsewhere.vdir = "/elsewhere/v/vdir";
  const struct {
    const char* what;
    std::string state;
    std::string told;
  } cases[] = {
      {"another folder's state", SyncStateText(elsewhere),
       "zeb.syn is the state of a sync with /elsewhere/v/vdir: this is a first sync with "},
      {"a damaged state", synced.substr(0, synced.size() / 2),
       "zeb.syn could not be read: this sync compares the two sides without it, as a first "
       "sync does, and removes nothing\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Bob is gone from the vdir and Ann from zeb.dat: with the state, both
    // would be removed on the other side too.
    dir.Write("zeb.dat", FileOf({Contact("Stone", "Bob")}));
    // Cards() returns a finished set, so removing files does not disturb a directory walk. Bob's
    // card is found by its content because the sync chose its name. The second case can rely on
    // both cards being there, since the first one ends with both restored.
    for (const std::string& name : Cards()) {
      if (Card(name).find("N:Stone") != std::string::npos)
        std::filesystem::remove(dir.File("vdir/" + name));
    }
    dir.Write("zeb.syn", c.state);
    const SyncOutcome outcome = Sync();
    EXPECT_EQ(outcome.status, 0);
    // Comparing only the beginning requires the message to open the report and leaves the rest
    // free.
    EXPECT_EQ(outcome.report.substr(0, c.told.size()), c.told);
    EXPECT_EQ(Slots(), 2) << "Ann is back";
    EXPECT_EQ(Cards().size(), 2u) << "Bob is back";
    // The sync before has replaced the unusable state with a good one, so this one is no first
    // sync again.
    EXPECT_EQ(Sync().summary, "2 contacts in step; nothing to change");
  }
}

TEST_F(SyncTest, RefusalsChangeNothing) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann")}));
  Sync();
  const std::string data = dir.Read("zeb.dat");
  const std::string state = dir.Read("zeb.syn");
  // Taken literally, an emptied vdir would mean that each synced contact was deleted there. The
  // refusal keeps a lost or unmounted folder from emptying zeb.dat.
  for (const std::string& name : Cards()) std::filesystem::remove(dir.File("vdir/" + name));
  int changes = -1;
  SyncOutcome outcome = Sync(&changes);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.error.find("the vdir holds no card, but 1 contact was synced"),
            std::string::npos)
      << outcome.error;
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(dir.Read("zeb.dat"), data);
  EXPECT_EQ(dir.Read("zeb.syn"), state);

  std::filesystem::remove_all(vdir());
  dir.Write("vdir", "a file");
  // Called directly, since this part checks the message and the data and needs no count of calls.
  outcome = SyncWithVdir(vdir());
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, vdir() +
                               " is no folder: name the vdir, the folder of card files "
                               "(.vcf) that vdirsyncer keeps");
  EXPECT_EQ(dir.Read("zeb.dat"), data);
}

}  // namespace
}  // namespace tellara::testing
