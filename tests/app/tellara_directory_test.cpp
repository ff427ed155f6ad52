// Which TELLARA directory the environment chooses, making it and going
// into it, the user's FILE words, and the support files brought in from an
// installation: copied where missing or of another version, left alone
// where the same, and never written through a link planted in the directory.
#include "app/tellara_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/faulty_file_system.h"
#include "platform/headless.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts back what was there.
class Environment {
 public:
  // Each name in saved_ goes back to its state from before the test. nullopt means the variable
  // was not set, so it is unset, which differs from being set to an empty text.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  // Sets `name` to `value`, or unsets it for nothing.
  void Set(const std::string& name, const std::optional<std::string>& value) {
    // Only the first Set of a name stores the old value. A second one would store the test's own
    // value, and the destructor would then put that back.
    if (!saved_.count(name)) {
      const char* old = getenv(name.c_str());
      // Copied into a string at once, since the pointer from getenv may no longer hold after the
      // setenv below.
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// Goes back to the working directory of the test's start when it ends.
class BackToStart {
 public:
  // Locals are destroyed in reverse order, so one declared after a TempDir leaves that directory
  // before the TempDir itself goes.
  BackToStart() : start_(fs::current_path()) {}
  ~BackToStart() { fs::current_path(start_); }

 private:
  fs::path start_;
};

// The mask 07777 drops the file type that st_mode also holds, so a folder with mode 040700
// compares equal to 0700. stat follows a link to its target.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(TellaraDirectoryTest, TheEnvironmentChoosesIt) {
  TempDir start;
  BackToStart back;
  fs::current_path(start.path());
  // Read back from the system rather than taken from start.path(), which may lead through a
  // symbolic link that current_path resolves. The rows for . and book are built on it.
  const std::string cwd = fs::current_path().string();
  const std::optional<std::string> unset;
  const struct {
    std::optional<std::string> tellaraDir, dataHome, home;
    std::string chosen;
  } cases[] = {
      {"/srv/contacts", "/xdg", "/home/ann", "/srv/contacts"},
      {".", "/xdg", "/home/ann", cwd},
      {"book", unset, "/home/ann", cwd + "/book"},
      // Set to nothing counts as not set.
      {"", "/xdg", "/home/ann", "/xdg/tellara"},
      {unset, "/xdg", "/home/ann", "/xdg/tellara"},
      {unset, "", "/home/ann", "/home/ann/.local/share/tellara"},
      // A relative XDG_DATA_HOME is not valid, and is ignored.
      {unset, "data", "/home/ann", "/home/ann/.local/share/tellara"},
      {unset, unset, "/home/ann", "/home/ann/.local/share/tellara"},
  };
  for (const auto& c : cases) {
    Environment env;
    env.Set("TELLARA_DIR", c.tellaraDir);
    env.Set("XDG_DATA_HOME", c.dataHome);
    env.Set("HOME", c.home);
    EXPECT_EQ(ChosenTellaraDirectory(), c.chosen)
        << c.tellaraDir.value_or("-") << " " << c.dataHome.value_or("-");
  }
}

TEST(TellaraDirectoryTest, AMissingDirectoryIsMadeForTheUserAloneAndEntered) {
  TempDir home;
  BackToStart back;
  Environment env;
  env.Set("TELLARA_DIR", std::nullopt);
  env.Set("XDG_DATA_HOME", std::nullopt);
  env.Set("HOME", home.path());
  // A mode unlike the 0700 expected of the folders made below it, so that the later check can tell
  // whether home was touched.
  chmod(home.path().c_str(), 0755);

  EnterTellaraDirectory();
  const std::string made = home.File(".local/share/tellara");
  EXPECT_EQ(fs::current_path(), fs::canonical(made));
  for (const char* folder : {".local", ".local/share", ".local/share/tellara"}) {
    EXPECT_EQ(ModeOf(home.File(folder)), 0700u) << folder;
  }
  EXPECT_EQ(ModeOf(home.path()), 0755u) << "a folder there already keeps its mode";

  // Entered again, the directory is as it was.
  chmod(made.c_str(), 0750);
  // Leaves the directory so that the second call has to enter it again. With the mode now 0750, a
  // call that set 0700 again would show.
  fs::current_path("/");
  EnterTellaraDirectory();
  EXPECT_EQ(fs::current_path(), fs::canonical(made));
  EXPECT_EQ(ModeOf(made), 0750u);
}

TEST(TellaraDirectoryTest, AFileInTheWayIsRefusedByName) {
  TempDir home;
  BackToStart back;
  home.Write("book", "not a directory");
  Environment env;
  env.Set("TELLARA_DIR", home.File("book"));
  const Failure failure = FailureOf([] { EnterTellaraDirectory(); });
  EXPECT_NE(failure.detail.find(home.File("book")), std::string::npos) << failure.detail;
  EXPECT_EQ(home.Read("book"), "not a directory");
}

// A relative name is joined to the working directory, folders in it included; an absolute one
// comes back as given; an empty one stays empty instead of turning into the directory's own path.
TEST(TellaraDirectoryTest, AFileTheUserNamesIsWhereTheUserIs) {
  TempDir start;
  BackToStart back;
  fs::current_path(start.path());
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(UserPath("contacts.vcf"), cwd + "/contacts.vcf");
  EXPECT_EQ(UserPath("out/contacts.csv"), cwd + "/out/contacts.csv");
  EXPECT_EQ(UserPath("/tmp/x.vcf"), "/tmp/x.vcf");
  EXPECT_EQ(UserPath(""), "") << "no FILE: standard output";
}

// A TELLARA directory on the headless platform, and an installation's
// support files beside it.
class SupportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hp.Install(dir.path());
    for (const char* name : {"zeb.err", "zeb.hlp", "zeb.idx"}) {
      installed.Write(name, std::string("this version's ") + name);
    }
  }
  // platform::current outlives the fixture, so it is reset here, before hp and the directories are
  // destroyed.
  void TearDown() override { platform::current = platform::Platform{}; }
  std::string Installed(const std::string& name) const { return installed.Read(name); }
  // A new file renamed over the old one has another inode number even when the bytes are equal,
  // which reading it cannot show. lstat looks at the entry itself, not at what a link points to.
  ino_t InodeOf(const std::string& name) const {
    struct stat st {};
    lstat(dir.File(name).c_str(), &st);
    return st.st_ino;
  }

  TempDir dir;
  TempDir installed;
  platform::HeadlessPlatform hp;
};

TEST_F(SupportFilesTest, MissingOnesAreCopiedAndTheUsersFilesAreLeftAlone) {
  dir.Write("zeb.dat", "contacts");
  dir.Write("zeb.cfg", "options");
  dir.Write("zeb.bak", "backup");
  InstallSupportFiles(installed.path());
  for (const char* name : {"zeb.err", "zeb.hlp", "zeb.idx"}) {
    EXPECT_EQ(dir.Read(name), Installed(name)) << name;
  }
  EXPECT_EQ(dir.Read("zeb.dat"), "contacts");
  EXPECT_EQ(dir.Read("zeb.cfg"), "options");
  EXPECT_EQ(dir.Read("zeb.bak"), "backup");
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"zeb.bak", "zeb.cfg", "zeb.dat", "zeb.err",
                                                "zeb.hlp", "zeb.idx"}))
      << "no new file is left beside them";
}

TEST_F(SupportFilesTest, AnotherVersionIsReplacedInItsOwnSpellingAndTheSameIsNotWritten) {
  dir.Write("zeb.err", Installed("zeb.err"));
  dir.Write("zeb.hlp", "an older version's help");
  // Both texts have 22 characters and differ in the last one, so a comparison of sizes alone would
  // leave the old file in place.
  dir.Write("ZEB.IDX", "this version's zeb.id_");  // as long as the new one
  const ino_t same = InodeOf("zeb.err");
  InstallSupportFiles(installed.path());
  EXPECT_EQ(InodeOf("zeb.err"), same) << "a file of the same bytes is not written again";
  EXPECT_EQ(dir.Read("zeb.hlp"), Installed("zeb.hlp"));
  EXPECT_EQ(dir.Read("ZEB.IDX"), Installed("zeb.idx"));
  EXPECT_FALSE(dir.Names().count("zeb.idx")) << "the file found is the one replaced";
}

TEST_F(SupportFilesTest, ALinkPlantedInTheDirectoryIsReplacedNotWrittenThrough) {
  TempDir elsewhere;
  elsewhere.Write("victim", "someone else's file");
  dir.Write("zeb.dat", "contacts");
  ASSERT_EQ(symlink(elsewhere.File("victim").c_str(), dir.File("zeb.hlp").c_str()), 0);
  // A relative link to the user's contacts in the same directory: writing through it would
  // overwrite zeb.dat.
  ASSERT_EQ(symlink("zeb.dat", dir.File("zeb.err").c_str()), 0);
  InstallSupportFiles(installed.path());
  EXPECT_EQ(elsewhere.Read("victim"), "someone else's file");
  EXPECT_EQ(dir.Read("zeb.dat"), "contacts");
  for (const char* name : {"zeb.err", "zeb.hlp", "zeb.idx"}) {
    // Needed beside the comparison of bytes, since reading follows a link and would find the right
    // text behind one too.
    EXPECT_FALSE(fs::is_symlink(dir.File(name))) << name;
    EXPECT_EQ(dir.Read(name), Installed(name)) << name;
  }
}

TEST_F(SupportFilesTest, WhatIsNoFileOrHasNoCopyIsLeftToTheRequiredFilesCheck) {
  // Opening a FIFO for reading blocks while it has no writer, so a call that tried to read this
  // one would hang the test.
  ASSERT_EQ(mkfifo(dir.File("zeb.err").c_str(), 0600), 0);
  fs::remove(installed.File("zeb.idx"));
  InstallSupportFiles(installed.path());
  EXPECT_TRUE(fs::is_fifo(dir.File("zeb.err"))) << "not opened, not replaced";
  EXPECT_EQ(dir.Read("zeb.hlp"), Installed("zeb.hlp"));
  EXPECT_FALSE(dir.Exists("zeb.idx")) << "the installation has none to copy";

  TempDir empty;
  hp.Install(empty.path());
  InstallSupportFiles("");  // the program could not tell where it is installed
  EXPECT_TRUE(empty.Names().empty());
}

// zeb.err and zeb.idx already match the installation, so zeb.hlp is the only file to write and the
// one that the failure has to name.
TEST_F(SupportFilesTest, ACopyThatCannotBeWrittenIsAFailureNamingTheFile) {
  dir.Write("zeb.err", Installed("zeb.err"));
  dir.Write("zeb.hlp", "an older version's help");
  dir.Write("zeb.idx", Installed("zeb.idx"));
  FaultyFileSystem full(1, FaultyFileSystem::Fault::kFail);  // the disk is full
  platform::current.fileSystem = &full;
  const Failure failure = FailureOf([&] { InstallSupportFiles(installed.path()); });
  // platform::current holds only a pointer to the local full, so it is cleared before full is
  // destroyed.
  platform::current.fileSystem = nullptr;
  EXPECT_TRUE(full.hit);
  // rfind from position 0 can match only at the start, so the detail has to begin with the file
  // name.
  EXPECT_EQ(failure.detail.rfind("zeb.hlp", 0), 0u) << failure.detail;
  EXPECT_EQ(dir.Read("zeb.hlp"), "an older version's help") << "the old file is kept whole";
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"zeb.err", "zeb.hlp", "zeb.idx"}))
      << "nothing is left beside it";
}

}  // namespace
}  // namespace tellara::testing
