// The contacts' UIDs in zeb.uid: a contact keeps its UID through adding,
// editing, deleting, undo and every start; REV moves only when the record
// changes; a zeb.dat changed by something else keeps the UIDs of the
// contacts it still holds; a missing or damaged zeb.uid is rebuilt.
#include "data/contact_uids.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "data/data_file.h"
#include "data/data_test_support.h"
#include "data/delete_records.h"
#include "data/record_form.h"
#include "data/undo.h"

namespace tellara::testing {
namespace {

class ContactUidsTest : public ContactsTest {
 protected:
  // The UIDs of the records by their last names, as the store has them now.
  std::map<std::string, std::string> UidsByName() const {
    std::map<std::string, std::string> uids;
    for (int n = 1; n <= recordCount; ++n) uids[Slot(n).Get(Field::lastName)] = UidOfRecord(n);
    return uids;
  }
  // A start of the program once more: the state from the files alone.
  void Restart() {
    FreshCase();
    ScanDataFile();
  }
};

TEST_F(ContactUidsTest, AContactKeepsItsUidThroughEveryChangeAndEveryStart) {
  StartWith({Contact("Zuse", "Konrad"), Contact("Babbage", "Charles"), Contact("Lovelace", "Ada")});
  const auto start = UidsByName();
  ASSERT_EQ(start.size(), 3u);
  for (const auto& [name, uid] : start) {
    ASSERT_GT(RecordOfUid(uid), 0) << name;
    EXPECT_EQ(Slot(RecordOfUid(uid)).Get(Field::lastName), name);
    EXPECT_EQ(RevOfRecord(RecordOfUid(uid)), "20261221T120000Z");
  }
  EXPECT_TRUE(dir.Exists("zeb.uid")) << "the first start writes the store";
  Restart();
  EXPECT_EQ(UidsByName(), start) << "the next start reads the same UIDs";

  // Add: a new UID; the others stay.
  hp.clock.SetTime(13, 0, 0);
  Keys({"\t", "Grace", "\t", "Hopper", "F10"});
  ASSERT_TRUE(Run(AddRecord));
  auto now = UidsByName();
  ASSERT_EQ(now.size(), 4u);
  EXPECT_EQ(RevOfRecord(4), "20261221T130000Z");
  const std::string hopper = now["Hopper"];
  now.erase("Hopper");
  EXPECT_EQ(now, start);
  EXPECT_EQ(start.count(hopper), 0u);

  // Edit (the name too): the same UID, a new REV. Written again unchanged
  // (F10 on an untouched form): the REV stays.
  hp.clock.SetTime(14, 0, 0);
  Keys({"c", "\t", "\t", "CtrlD", "Byron", "F10"});  // Lovelace, line C
  ASSERT_TRUE(Run(EditRecord));
  const int byron = RecordOfUid(start.at("Lovelace"));
  ASSERT_GT(byron, 0);
  EXPECT_EQ(Slot(byron).Get(Field::lastName), "Byron");
  EXPECT_EQ(RevOfRecord(byron), "20261221T140000Z");
  hp.clock.SetTime(15, 0, 0);
  Keys({"b", "F10"});  // Byron, line B
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_EQ(RevOfRecord(byron), "20261221T140000Z") << "nothing changed";

  // Delete one: the others keep theirs, though their slots move.
  Keys({"a", " "});  // Babbage, line A
  ASSERT_TRUE(Run(DeleteRecords));
  EXPECT_EQ(RecordOfUid(start.at("Babbage")), 0);
  EXPECT_EQ(Slot(RecordOfUid(start.at("Zuse"))).Get(Field::lastName), "Zuse");
  EXPECT_EQ(Slot(RecordOfUid(hopper)).Get(Field::lastName), "Hopper");
  Restart();
  EXPECT_EQ(Slot(RecordOfUid(start.at("Lovelace"))).Get(Field::lastName), "Byron");

  // Undo to the state of that start: Babbage is gone there too. Deleting
  // everything, then undo, gives each record back the UID it had.
  const auto beforeUndo = UidsByName();
  Keys({"*", "y", " "});
  ASSERT_TRUE(Run(DeleteRecords));
  EXPECT_TRUE(ContactUids().empty());
  Keys({"y", " "});
  ASSERT_TRUE(Run(UndoChanges));
  EXPECT_EQ(UidsByName(), beforeUndo);
  Restart();
  EXPECT_EQ(UidsByName(), beforeUndo) << "zeb.uid was written by the undo";
}

TEST_F(ContactUidsTest, ADataFileChangedElsewhereKeepsTheUidsOfItsContacts) {
  ContactRecord ann = Contact("Lee", "Ann");
  const ContactRecord bob = Contact("Stone", "Bob");
  const ContactRecord cy = Contact("Moss", "Cy");
  StartWith({ann, bob, cy});
  const auto start = UidsByName();

  // Another program wrote the file: the records in another order, Ann
  // edited (her name kept), Cy gone, Dee new.
  ann.Set(Field::homePhone, "555-0100");
  hp.clock.SetTime(16, 30, 5);
  dir.Write("zeb.dat", FileOf({Contact("Park", "Dee"), bob, ann}));
  Restart();
  EXPECT_EQ(UidOfRecord(2), start.at("Stone")) << "an unchanged record, found by its bytes";
  EXPECT_EQ(RevOfRecord(2), "20261221T120000Z");
  EXPECT_EQ(UidOfRecord(3), start.at("Lee")) << "an edited record, found by its name";
  EXPECT_EQ(RevOfRecord(3), "20261221T163005Z");
  EXPECT_EQ(RecordOfUid(start.at("Moss")), 0);
  EXPECT_EQ(std::set<std::string>({UidOfRecord(1), start.at("Stone"), start.at("Lee")}).size(), 3u)
      << "Dee has a UID of her own";

  // Two records of the same name: the first takes the entry, the second a new UID.
  dir.Write("zeb.dat", FileOf({bob, Contact("Stone", "Bob", "another Bob")}));
  Restart();
  EXPECT_EQ(UidOfRecord(1), start.at("Stone"));
  EXPECT_NE(UidOfRecord(2), start.at("Stone"));
}

TEST_F(ContactUidsTest, AMissingOrDamagedStoreIsRebuiltAndNeverStopsTheStart) {
  const std::vector<ContactRecord> records = {Contact("Lee", "Ann"), Contact("Stone", "Bob")};
  StartWith(records);
  const std::string good = dir.Read("zeb.uid");
  const std::string firstLine = good.substr(0, good.find("\r\n") + 2);
  const std::string annLine =
      good.substr(firstLine.size(), good.find("\r\n", firstLine.size()) + 2 - firstLine.size());
  const struct {
    const char* what;
    std::string store;  // "" for none
    bool annKept;
  } cases[] = {
      {"missing", "", false},
      {"another file", "name,phone\r\nAnn,555\r\n", false},
      {"cut off in a line", good.substr(0, good.size() - 10), true},
      {"a line of rubbish", firstLine + "rubbish\r\n" + annLine, true},
      {"the same UID twice", firstLine + annLine + annLine, true},
      {"a directory", "DIR", false},
  };
  const std::string annUid = UidOfRecord(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::DeleteFile("zeb.uid");
    std::filesystem::remove_all(dir.File("zeb.uid"));
    if (c.store == "DIR") {
      std::filesystem::create_directory(dir.File("zeb.uid"));
      FreshCase();
      EXPECT_THROW(ScanDataFile(), Failure) << "a name that is no file is refused, as for zeb.dat";
      std::filesystem::remove_all(dir.File("zeb.uid"));
      continue;
    }
    if (!c.store.empty()) dir.Write("zeb.uid", c.store);
    Restart();
    ASSERT_EQ(ContactUids().size(), 2u);
    EXPECT_EQ(UidOfRecord(1) == annUid, c.annKept);
    EXPECT_NE(UidOfRecord(1), UidOfRecord(2));
    for (int n = 1; n <= 2; ++n) EXPECT_TRUE(IsUsableUid(UidOfRecord(n)));
    const auto rebuilt = UidsByName();
    Restart();
    EXPECT_EQ(UidsByName(), rebuilt) << "the rebuilt store is written and read again";
  }
}

// A store in step with zeb.dat is taken as it is: the start writes nothing,
// whatever line ends it has and whatever lines of no entry lie between its
// entries; entries in another order than the records are matched and the
// store is written in the records' order.
TEST_F(ContactUidsTest, AStoreInStepIsTakenAsItIs) {
  StartWith({Contact("Lee", "Ann"), Contact("Stone", "Bob")});
  const auto uids = UidsByName();
  const std::string good = dir.Read("zeb.uid");
  const size_t second = good.find("\r\n") + 2;
  const size_t third = good.find("\r\n", second) + 2;
  const std::string header = good.substr(0, second);
  const std::string ann = good.substr(second, third - second);
  const std::string bob = good.substr(third);
  const auto lf = [](std::string text) {
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
  };
  const struct {
    const char* what;
    std::string store;
    bool inStep;
  } cases[] = {
      {"as written", good, true},
      {"LF line ends, a line of no entry between", lf(header + ann + "no entry\n" + bob), true},
      {"no line end after the last entry", good.substr(0, good.size() - 2), true},
      {"the entries in another order", header + bob + ann, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("zeb.uid", c.store);
    Restart();
    EXPECT_EQ(dir.Read("zeb.uid") == c.store, c.inStep) << "written at the start";
    EXPECT_EQ(UidsByName(), uids);
    EXPECT_EQ(dir.Read("zeb.uid"), c.inStep ? c.store : good);
  }
}

TEST(ContactUids, NewUidsAreVersion4UuidsInLowerCase) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string uid = NewUid();
    ASSERT_EQ(uid.size(), 36u) << uid;
    for (size_t at : {8u, 13u, 18u, 23u}) EXPECT_EQ(uid[at], '-') << uid;
    EXPECT_EQ(uid[14], '4') << uid;
    EXPECT_NE(std::string("89ab").find(uid[19]), std::string::npos) << uid;
    EXPECT_EQ(uid.find_first_not_of("0123456789abcdef-"), std::string::npos) << uid;
    EXPECT_TRUE(seen.insert(uid).second) << uid;
  }
  for (const char* usable : {"abc", "urn:uuid:f81d4fae-7dec-11d0-a765-00a0c91e6bf6"}) {
    EXPECT_TRUE(IsUsableUid(usable)) << usable;
  }
  for (const char* unusable : {"", "a b", "a,b", "a;b", "a\\b", "\xC3\xA9"}) {
    EXPECT_FALSE(IsUsableUid(unusable)) << unusable;
  }
  EXPECT_FALSE(IsUsableUid(std::string(256, 'a')));
}

}  // namespace
}  // namespace tellara::testing
