// A running TELLARA with a vdir to keep in step (TELLARA_VDIR): the sync at
// the start comes before the backup, so that the backup holds what the sync
// brought in; the sync at the exit takes the session's changes out; a sync
// that fails, or finds fields changed on both sides, says so and the
// program goes on.
#include "app/vdir_sync.h"

#include <filesystem>
#include <set>

#include "app/program_reset.h"
#include "app/startup.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "data/data_test_support.h"
#include "exchange/sync.h"

namespace tellara::testing {
namespace {

class VdirSyncTest : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    SaveOptions();
    std::filesystem::create_directory(dir.File("vdir"));
  }
  // Runs the program with the vdir to keep in step; -1 when the keys ran out.
  int RunWithVdir(const std::string& vdir) {
    ResetProgramState();
    syncVdir = vdir;
    try {
      return RunProgram({});
    } catch (const platform::KeyScriptExhausted&) {
      return -1;
    }
  }
  std::set<std::string> Cards() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("vdir"))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  bool Shows(const std::string& text) const { return ScreenDump().find(text) != std::string::npos; }
};

TEST_F(VdirSyncTest, AtTheStartBeforeTheBackupAndAtTheExit) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann")}));
  dir.Write("vdir/bob.vcf", "BEGIN:VCARD\nVERSION:3.0\nUID:bob\nN:Stone;Bob;;;\nEND:VCARD\n");
  // The title screen; in the ZEB FILE MENU, Delete Old Record: Bob, then
  // back to the main menu and out.
  Keys({" ", "1", "3", "b", " ", "4", "8", "y"});
  EXPECT_EQ(RunWithVdir(dir.File("vdir")), 0) << ScreenDump();
  EXPECT_EQ(dir.Read("zeb.bak"), FileOf({Contact("Lee", "Ann"), Contact("Stone", "Bob")}))
      << "the backup holds what the sync at the start brought in";
  EXPECT_EQ(dir.Read("zeb.dat"), FileOf({Contact("Lee", "Ann")}));
  const std::set<std::string> cards = Cards();
  EXPECT_EQ(cards.size(), 1u) << "Ann's card is there, Bob's went at the exit";
  EXPECT_FALSE(cards.contains("bob.vcf"));
}

TEST_F(VdirSyncTest, ASyncThatFailsIsAMessageAndTheProgramGoesOn) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann")}));
  dir.Write("not a folder", "");
  Keys({" "});
  EXPECT_EQ(RunWithVdir(dir.File("not a folder")), -1);
  EXPECT_TRUE(Shows("is no folder")) << ScreenDump();
  Keys({" ", " "});
  EXPECT_EQ(RunWithVdir(dir.File("not a folder")), -1);
  EXPECT_TRUE(Shows("M A I N   M E N U")) << ScreenDump();
  EXPECT_EQ(recordCount, 1);

  // At the exit too: the message, a key, and the end.
  Keys({" ", " ", "8", "y", " "});
  EXPECT_EQ(RunWithVdir(dir.File("not a folder")), 0);
  EXPECT_EQ(dir.Read("zeb.dat"), FileOf({Contact("Lee", "Ann")}));
}

TEST_F(VdirSyncTest, FieldsChangedOnBothSidesAreCountedAndTheListNamed) {
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann")}));
  ASSERT_EQ(SyncWithVdir(dir.File("vdir")).status, 0);
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann", "from here")}));
  const std::string card = *Cards().begin();
  std::string text = dir.Read("vdir/" + card);
  text.insert(text.find("END:VCARD"), "X-TELLARA-WHO:from there\r\n");
  dir.Write("vdir/" + card, text);
  Keys({" "});
  EXPECT_EQ(RunWithVdir(dir.File("vdir")), -1);
  EXPECT_TRUE(Shows("1 field was changed both here and in the vdir: TELLARA kept its"))
      << ScreenDump();
  EXPECT_TRUE(Shows("sync-conflicts.txt")) << ScreenDump();
  EXPECT_NE(dir.Read("sync-conflicts.txt").find("\"from there\""), std::string::npos);
}

}  // namespace
}  // namespace tellara::testing
