// Files of the TELLARA directory: case-insensitive names, failure numbers,
// replacing a file whole (through links, and as it was when that fails),
// fixed-length records that are never left torn, only regular files, reads
// of bounded size, the lock on the directory and leftovers of rewritings.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/faulty_file_system.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

constexpr std::uint64_t kNoLimit = 1 << 20;

class FilesTest : public ScenarioTest {
 protected:
  std::string LinkTarget(const std::string& name) const {
    return std::filesystem::read_symlink(dir.File(name)).string();
  }
  bool IsLink(const std::string& name) const { return std::filesystem::is_symlink(dir.File(name)); }
};

TEST_F(FilesTest, NamesAreFoundWhateverTheirCase) {
  dir.Write("Zeb.Dat", "x");
  EXPECT_EQ(platform::FindFile("ZEB.DAT"), "Zeb.Dat");
  EXPECT_EQ(platform::FindFile("zeb.dat"), "Zeb.Dat");
  EXPECT_TRUE(platform::FileExists("zeb.dat"));
  EXPECT_FALSE(platform::FileExists("zeb.bak"));
  EXPECT_EQ(platform::PathFor("zeb.bak"), dir.File("zeb.bak")) << "created under the given name";
  EXPECT_EQ(platform::ReadWholeFile("ZEB.DAT", kNoLimit), "x");
}

TEST_F(FilesTest, APathIsUsedAsItIsOutsideTheDirectory) {
  TempDir elsewhere;
  elsewhere.Write("Contacts.vcf", "cards");
  dir.Write("contacts.vcf", "not these");
  const std::string path = elsewhere.File("Contacts.vcf");
  EXPECT_EQ(platform::FindFile(path), path);
  EXPECT_FALSE(platform::FileExists(elsewhere.File("contacts.vcf"))) << "no other spelling";
  EXPECT_EQ(platform::ReadWholeFile(path, kNoLimit), "cards");
  platform::NewFile out(elsewhere.File("out.csv"));
  out.Append("rows");
  out.Commit();
  EXPECT_EQ(elsewhere.Read("out.csv"), "rows");
  EXPECT_FALSE(dir.Exists("out.csv"));
  EXPECT_TRUE(platform::SameFile(path, path));
  EXPECT_FALSE(platform::SameFile(path, "contacts.vcf"));
}

TEST_F(FilesTest, AnExactlySpeltNameWinsOverOtherSpellings) {
  // Whatever order the directory lists them in.
  for (const char* other : {"ZEB.CFG", "Zeb.Cfg", "zeB.cfG"}) {
    dir.Write(other, other);
  }
  dir.Write("zeb.cfg", "exact");
  EXPECT_EQ(platform::FindFile("zeb.cfg"), "zeb.cfg");
  EXPECT_EQ(platform::ReadWholeFile("zeb.cfg", kNoLimit), "exact");
  EXPECT_EQ(platform::FindFile("ZEB.CFG"), "ZEB.CFG");
}

TEST_F(FilesTest, SystemErrorsBecomeFailureNumbers) {
  const struct {
    int err, number;
  } cases[] = {{ENOENT, 53},  {ENOSPC, 61}, {EACCES, 70}, {EPERM, 70},       {EROFS, 70},
               {ENOTDIR, 76}, {EIO, 57},    {EMFILE, 67}, {ENAMETOOLONG, 64}};
  for (const auto& c : cases) EXPECT_EQ(platform::FailureNumberForErrno(c.err), c.number) << c.err;
  EXPECT_EQ(FailureOf([] { platform::ReadWholeFile("missing.txt", kNoLimit); }).number, 53);
}

TEST_F(FilesTest, ReplaceFileLeavesNoTemporaryBehind) {
  dir.Write("zeb.cfg", "old");
  platform::ReplaceFile("zeb.cfg", "new contents");
  EXPECT_EQ(dir.Read("zeb.cfg"), "new contents");
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"zeb.cfg", "zeb.err", "zeb.hlp", "zeb.idx"}));
}

// A new file is written beside its file under a name no file of the user's
// has: a file of the user's named like the new files of earlier versions
// stays, what a writer killed halfway left is removed by the next writing
// of the same file, and the new files of other names are left to theirs.
TEST_F(FilesTest, ANewFileIsWrittenBesideUnderANameOfItsOwn) {
  TempDir elsewhere("tellara-elsewhere");
  const std::string out = elsewhere.File("out.csv");
  elsewhere.Write("out.csv.new", "the user's own");
  elsewhere.Write(".notes.txt.tellara-Ab12Cd", "the new file of another name");
  // A writer killed with its file half written.
  ASSERT_EQ(RunInChild([&] {
              platform::NewFile file(out);
              file.Append("half");
              ::_exit(0);
              return 1;
            }),
            0);
  const auto newFiles = [&] {
    std::set<std::string> names;
    for (const auto& name : elsewhere.Names()) {
      if (name.rfind(".out.csv.tellara-", 0) == 0 && name.size() == 23) names.insert(name);
    }
    return names;
  };
  const auto killed = newFiles();
  ASSERT_EQ(killed.size(), 1u) << "the killed writer's file is left";

  platform::NewFile file(out);
  file.Append("rows");
  const auto writing = newFiles();
  ASSERT_EQ(writing.size(), 1u);
  EXPECT_NE(*writing.begin(), *killed.begin()) << "a name of its own, not the leftover's";
  file.Commit();
  EXPECT_EQ(elsewhere.Read("out.csv"), "rows");
  EXPECT_EQ(elsewhere.Read("out.csv.new"), "the user's own");
  EXPECT_EQ(elsewhere.Names(),
            (std::set<std::string>{"out.csv", "out.csv.new", ".notes.txt.tellara-Ab12Cd"}));
}

// Every file the program makes takes the data file's permissions, or is
// its owner's alone while there is no data file, whatever the umask.
TEST_F(FilesTest, AFileTheProgramMakesTakesTheDataFilesPermissions) {
  const mode_t umaskBefore = ::umask(022);
  const struct {
    int dataMode;  // -1: no data file
    mode_t made;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0644, 0644}, {-1, 0600}};
  const auto modeOf = [&](const std::string& name) {
    struct stat st {};
    ::stat(dir.File(name).c_str(), &st);
    return st.st_mode & 07777;
  };
  for (const auto& c : cases) {
    FreshCase();
    for (const char* name : {"zeb.dat", "zeb.bak", "zeb.cfg", "REPORT.TXT"}) {
      std::filesystem::remove(dir.File(name));
    }
    if (c.dataMode >= 0) {
      dir.Write("zeb.dat", "contacts");
      ::chmod(dir.File("zeb.dat").c_str(), static_cast<mode_t>(c.dataMode));
    } else {
      platform::RecordFile().Open("zeb.dat", 572, true);
      EXPECT_EQ(modeOf("zeb.dat"), c.made) << "the data file made at a first start";
    }
    platform::ReplaceFile("zeb.bak", "backup");
    platform::ReplaceFile("zeb.cfg", "options");
    platform::NewFile report("REPORT.TXT");
    report.Commit();
    for (const char* name : {"zeb.bak", "zeb.cfg", "REPORT.TXT"}) {
      EXPECT_EQ(modeOf(name), c.made) << name << " beside a data file of " << c.dataMode;
    }
  }
  ::umask(umaskBefore);
}

// A file that may not replace some others is refused when it is one of them
// on the disk, whatever the names and links in between: when it is begun,
// and again when it is put in place, should the file in its place have
// become one of them meanwhile. The others stay as they were and nothing is
// left beside them.
TEST_F(FilesTest, AFileNotToReplaceIsRefusedWhenBegunAndWhenPutInPlace) {
  namespace fs = std::filesystem;
  const char* const own[] = {"zeb.dat", "zeb.bak"};
  const struct {
    const char* what;
    bool meanwhile;  // made between the beginning and the putting in place
    std::function<void(const TempDir&)> make;
    const char* is;
  } cases[] = {
      {"a link to zeb.dat", false,
       [](const TempDir& d) { fs::create_symlink("zeb.dat", d.File("ADDRESS.TXT")); }, "zeb.dat"},
      {"a link to a link to zeb.bak", false,
       [](const TempDir& d) {
         fs::create_symlink("zeb.bak", d.File("link"));
         fs::create_symlink(d.File("link"), d.File("ADDRESS.TXT"));
       },
       "zeb.bak"},
      {"another name of zeb.dat", false,
       [](const TempDir& d) { fs::create_hard_link(d.File("zeb.dat"), d.File("ADDRESS.TXT")); },
       "zeb.dat"},
      {"the file zeb.dat leads to", false,
       [](const TempDir& d) {
         fs::rename(d.File("zeb.dat"), d.File("ADDRESS.TXT"));
         fs::create_symlink("ADDRESS.TXT", d.File("zeb.dat"));
       },
       "zeb.dat"},
      {"the file zeb.dat leads to, made so meanwhile", true,
       [](const TempDir& d) {
         fs::rename(d.File("zeb.dat"), d.File("ADDRESS.TXT"));
         fs::create_symlink("ADDRESS.TXT", d.File("zeb.dat"));
       },
       "zeb.dat"},
      {"another name of zeb.bak, made so meanwhile", true,
       [](const TempDir& d) { fs::create_hard_link(d.File("zeb.bak"), d.File("ADDRESS.TXT")); },
       "zeb.bak"},
  };
  for (const auto& c : cases) {
    FreshCase();
    for (const auto& name : dir.Names()) fs::remove(dir.File(name));
    dir.Write("zeb.dat", "contacts");
    dir.Write("zeb.bak", "backup");
    if (!c.meanwhile) c.make(dir);
    const Failure failure = FailureOf([&] {
      platform::NewFile file("ADDRESS.TXT", own);
      file.Append("the report");
      if (c.meanwhile) c.make(dir);
      file.Commit(true);
    });
    EXPECT_EQ(failure.number, Failure::kFileExists) << c.what;
    EXPECT_EQ(failure.detail, std::string("ADDRESS.TXT is ") + c.is +
                                  ", a file of TELLARA's own (a link to it, or another name of "
                                  "it); TELLARA left it alone: choose another name")
        << c.what;
    EXPECT_EQ(platform::ReadWholeFile("zeb.dat", kNoLimit), "contacts") << c.what;
    EXPECT_EQ(platform::ReadWholeFile("zeb.bak", kNoLimit), "backup") << c.what;
    for (const auto& name : dir.Names()) {
      EXPECT_EQ(name.find(".tellara-"), std::string::npos) << c.what << ": " << name << " is left";
    }
  }
}

TEST_F(FilesTest, RewritingALinkedFileWritesThroughTheLink) {
  // zeb.cfg links to a file in another folder, zeb.dat to one through a
  // second link; both keep their links and the files they lead to change.
  TempDir elsewhere("tellara-elsewhere");
  elsewhere.Write("options.cfg", "old options");
  elsewhere.Write("contacts.dat", "old contacts");
  ::chmod(elsewhere.File("contacts.dat").c_str(), 0600);
  std::filesystem::create_symlink(elsewhere.File("options.cfg"), dir.File("zeb.cfg"));
  std::filesystem::create_symlink(elsewhere.File("contacts.dat"), elsewhere.File("link.dat"));
  std::filesystem::create_symlink(elsewhere.File("link.dat"), dir.File("zeb.dat"));

  platform::ReplaceFile("zeb.cfg", "new options");
  platform::ReplaceFile("zeb.dat", "new contacts");

  ASSERT_TRUE(IsLink("zeb.cfg"));
  ASSERT_TRUE(IsLink("zeb.dat"));
  EXPECT_EQ(LinkTarget("zeb.cfg"), elsewhere.File("options.cfg"));
  EXPECT_EQ(elsewhere.Read("options.cfg"), "new options");
  EXPECT_EQ(elsewhere.Read("contacts.dat"), "new contacts");
  EXPECT_TRUE(std::filesystem::is_symlink(elsewhere.File("link.dat")));
  struct stat st {};
  ASSERT_EQ(::stat(elsewhere.File("contacts.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the new file keeps the old one's permissions";
  EXPECT_EQ(dir.Names(),
            (std::set<std::string>{"zeb.cfg", "zeb.dat", "zeb.err", "zeb.hlp", "zeb.idx"}));
  EXPECT_EQ(elsewhere.Names(), (std::set<std::string>{"options.cfg", "contacts.dat", "link.dat"}));
}

// Every way of reading or writing a file refuses a name that is no regular
// file once links are followed, at once and without changing it: a FIFO (no
// writer: opening it to read would wait for one), a device, a directory and
// a link to nothing (an unmounted share).
TEST_F(FilesTest, OnlyRegularFilesAreReadOrWritten) {
  const struct {
    const char* what;
    std::function<void(const TempDir&)> make;
    const char* says;
  } kinds[] = {
      {"a FIFO", [](const TempDir& d) { ::mkfifo(d.File("zeb.dat").c_str(), 0644); }, "a FIFO"},
      {"a link to /dev/zero",
       [](const TempDir& d) { std::filesystem::create_symlink("/dev/zero", d.File("zeb.dat")); },
       "a device"},
      {"a directory",
       [](const TempDir& d) { std::filesystem::create_directory(d.File("zeb.dat")); },
       "a directory"},
      {"a dangling link",
       [](const TempDir& d) {
         std::filesystem::create_symlink("/nonexistent/share/zeb.dat", d.File("zeb.dat"));
       },
       "a link to a file that is not there"},
  };
  const struct {
    const char* how;
    std::function<void()> use;
  } uses[] = {
      {"ReadWholeFile", [] { platform::ReadWholeFile("zeb.dat", kNoLimit); }},
      {"RecordFile::Open", [] { platform::RecordFile().Open("zeb.dat", 572, true); }},
      {"ReplaceFile", [] { platform::ReplaceFile("zeb.dat", "new"); }},
      {"FileLength", [] { platform::FileLength("zeb.dat"); }},
  };
  for (const auto& kind : kinds) {
    for (const auto& use : uses) {
      TempDir d;
      platform::current.directory = d.path();
      kind.make(d);
      const auto before = std::filesystem::symlink_status(d.File("zeb.dat")).type();
      // In a child, so that an open that waits fails the test instead of hanging it.
      const int status = RunInChild(
          [&] {
            try {
              use.use();
            } catch (const Failure& failure) {
              const bool named = failure.detail.rfind("zeb.dat is ", 0) == 0;
              const bool told = failure.detail.find(kind.says) != std::string::npos;
              return named && told ? 0 : 2;
            }
            return 1;
          },
          5);
      EXPECT_EQ(status, 0) << kind.what << ", " << use.how
                           << (status == -1 ? ": it waited" : ": not refused as it should be");
      EXPECT_EQ(std::filesystem::symlink_status(d.File("zeb.dat")).type(), before)
          << kind.what << ", " << use.how;
      EXPECT_EQ(d.Names(), std::set<std::string>{"zeb.dat"}) << kind.what << ", " << use.how;
    }
  }
}

TEST_F(FilesTest, ReadsStopAtTheLimitOfTheFile) {
  dir.Write("zeb.idx", std::string(100, 'x'));
  EXPECT_EQ(platform::ReadWholeFile("zeb.idx", 100).size(), 100u);
  const Failure failure = FailureOf([] { platform::ReadWholeFile("zeb.idx", 99); });
  EXPECT_EQ(failure.number, Failure::kPathFileAccess);
  EXPECT_EQ(failure.detail,
            "zeb.idx is larger than such a file can be (at most 99 bytes); TELLARA left it alone");
}

// A write that fails partway (a full disk) leaves the record file as it was
// before: no part of a new record at the end, no half-written record inside.
TEST_F(FilesTest, AFailedRecordWriteLeavesTheFileAsItWas) {
  const std::string before = std::string(572, 'a') + std::string(572, 'b');
  for (long slot : {3L, 2L}) {
    dir.Write("zeb.dat", before);
    FaultyFileSystem faulty(1, FaultyFileSystem::Fault::kFail);
    platform::current.fileSystem = &faulty;
    platform::RecordFile file;
    file.Open("zeb.dat", 572, false);
    const Failure failure = FailureOf([&] { file.Write(slot, std::string(572, 'n')); });
    file.Close();
    platform::current.fileSystem = nullptr;
    EXPECT_EQ(failure.number, Failure::kDiskFull) << "slot " << slot;
    EXPECT_EQ(failure.detail, "zeb.dat: No space left on device") << "slot " << slot;
    EXPECT_EQ(dir.Read("zeb.dat"), before) << "slot " << slot;
  }
}

// Each step of a rewriting that fails (the write, the flush, the rename)
// leaves the old file and no new one beside it, and the failure names the
// user's file.
TEST_F(FilesTest, AFailedRewritingLeavesTheOldFile) {
  for (int step = 1; step <= 3; ++step) {
    dir.Write("zeb.bak", "old backup");
    FaultyFileSystem faulty(step, FaultyFileSystem::Fault::kFail);
    platform::current.fileSystem = &faulty;
    const Failure failure = FailureOf([] { platform::ReplaceFile("zeb.bak", "new backup"); });
    platform::current.fileSystem = nullptr;
    EXPECT_EQ(failure.detail.rfind("zeb.bak: ", 0), 0u) << step << ": " << failure.detail;
    EXPECT_EQ(failure.detail.find(".new"), std::string::npos) << step << ": " << failure.detail;
    EXPECT_EQ(dir.Read("zeb.bak"), "old backup") << step;
    EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{}) << step;
  }
}

TEST_F(FilesTest, RecordFileReadsAndWritesByNumber) {
  platform::RecordFile file;
  file.Open("zeb.dat", 4, true);
  file.Write(2, "bbbb");
  file.Write(1, "aaaa");
  EXPECT_EQ(file.Read(2), "bbbb");
  EXPECT_EQ(file.Read(3), "") << "past the end reads nothing";
  EXPECT_EQ(file.RecordCount(), 2);
  file.Close();
  dir.Write("zeb.dat", "aaaabbbbcc");
  file.Open("ZEB.DAT", 4, false);
  EXPECT_EQ(file.RecordCount(), 2) << "a trailing fragment is no record";
  EXPECT_EQ(file.Read(3), "cc");
}

TEST_F(FilesTest, OneLockOnADirectoryAtATime) {
  platform::DirectoryLock first;
  platform::DirectoryLock second;
  ASSERT_TRUE(first.Take(dir.path(), "zeb.lck"));
  EXPECT_FALSE(second.Take(dir.path(), "zeb.lck"));
  TempDir other;
  EXPECT_TRUE(second.Take(other.path(), "zeb.lck")) << "another directory is free";
  first.Release();
  EXPECT_TRUE(second.Take(dir.path(), "zeb.lck"));
  EXPECT_EQ(
      RunInChild([&] { return platform::DirectoryLock().Take(dir.path(), "zeb.lck") ? 1 : 0; }), 0)
      << "another process is refused";
  second.Release();

  // A process that holds the lock and dies lets go of it.
  EXPECT_EQ(RunInChild([&] {
              static platform::DirectoryLock held;
              if (!held.Take(dir.path(), "zeb.lck")) return 1;
              ::_exit(0);
            }),
            0);
  EXPECT_TRUE(first.Take(dir.path(), "zeb.lck"));
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"zeb.err", "zeb.hlp", "zeb.idx", "zeb.lck"}));
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("zeb.lck").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "the lock file is its owner's alone";
  EXPECT_EQ(st.st_size, 0);
}

// A user who may read the directory but not write in it cannot hold its
// lock, whichever way that user tries (a lock of the directory itself, a
// shared lock of the lock file, the program's own way), whether the lock
// file is there yet or not: the owner's copy starts all the same.
TEST_F(FilesTest, OnlyTheOwnerCanHoldTheLock) {
  if (!CanRunAsOtherUser()) GTEST_SKIP() << "needs root, to run as another user";
  ::chmod(dir.path().c_str(), 0755);
  for (bool lockFileMade : {false, true}) {
    std::filesystem::remove(dir.File("zeb.lck"));
    if (lockFileMade) {
      ASSERT_TRUE(platform::DirectoryLock().Take(dir.path(), "zeb.lck"));
    }
    // Holds what it can for as long as the owner's copy tries.
    ChildProcess other([&] {
      if (!BecomeOtherUser()) return 98;
      int held = 0;
      const int dirFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
      if (dirFd >= 0 && ::flock(dirFd, LOCK_EX | LOCK_NB) == 0) held |= 1;
      const int fileFd = ::open(dir.File("zeb.lck").c_str(), O_RDONLY);
      struct flock shared {};
      shared.l_type = F_RDLCK;
      if (fileFd >= 0 && ::fcntl(fileFd, F_OFD_SETLK, &shared) == 0) held |= 2;
      static platform::DirectoryLock lock;
      try {
        if (lock.Take(dir.path(), "zeb.lck")) held |= 4;
      } catch (const Failure&) {
      }
      return held;
    });
    EXPECT_EQ(other.result() & 6, 0)
        << "lock file there: " << lockFileMade << ", held by way " << other.result();
    platform::DirectoryLock owner;
    EXPECT_TRUE(owner.Take(dir.path(), "zeb.lck")) << "lock file there: " << lockFileMade;
  }
}

// A lock file that is no file of the program's own is refused, not taken
// over or followed, and left as it is.
TEST_F(FilesTest, ALockFileThatIsNoneOfTheProgramsIsRefused) {
  namespace fs = std::filesystem;
  TempDir elsewhere("tellara-elsewhere");
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* says;
    bool asRoot;
  } cases[] = {
      {"a link", [&](const std::string& p) { fs::create_symlink(elsewhere.File("lock"), p); },
       "is a link", false},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "is not a regular file",
       false},
      {"a directory", [](const std::string& p) { fs::create_directory(p); },
       "is not a regular file", false},
      {"another user's file",
       [](const std::string& p) {
         std::ofstream(p).put('x');
         if (::chown(p.c_str(), kOtherUser, kOtherUser) != 0) ADD_FAILURE() << "chown";
       },
       "belongs to another user", true},
  };
  for (const auto& c : cases) {
    if (c.asRoot && !CanRunAsOtherUser()) continue;
    const std::string lock = dir.File("zeb.lck");
    fs::remove_all(lock);
    c.make(lock);
    const auto kind = fs::symlink_status(lock).type();
    const Failure failure =
        FailureOf([&] { platform::DirectoryLock().Take(dir.path(), "zeb.lck"); });
    EXPECT_EQ(failure.detail,
              "TELLARA's lock file " + lock + " " + c.says + "; TELLARA left it alone: remove it")
        << c.what;
    EXPECT_EQ(fs::symlink_status(lock).type(), kind) << c.what;
    EXPECT_FALSE(elsewhere.Exists("lock")) << c.what << ": the link was followed";
  }
}

// Only a directory of the user's that no one else may write in is one the
// program works in; the refusal says why and how to mend it.
TEST_F(FilesTest, ADirectoryMustBeTheUsersAlone) {
  const std::string path = platform::DirectoryPath();
  const struct {
    mode_t mode;
    const char* who;  // nullptr: no refusal
  } cases[] = {{0700, nullptr},
               {0755, nullptr},
               {0500, nullptr},
               {0770, "its group"},
               {0703, "others"},
               {0777, "its group and others"},
               {01777, "its group and others"}};
  for (const auto& c : cases) {
    ::chmod(dir.path().c_str(), c.mode);
    const auto refusal = platform::DirectoryRefusal(dir.path(), ::geteuid());
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(c.mode));
    if (c.who == nullptr) {
      EXPECT_EQ(refusal, std::nullopt) << mode;
    } else {
      EXPECT_EQ(refusal, "the TELLARA directory " + path + " may be written by " + c.who +
                             " (permissions " + mode +
                             "), who could put links to your files in it or hold its lock; make "
                             "it yours alone with: chmod 700 '" +
                             path + "'");
    }
  }
  ::chmod(dir.path().c_str(), 0700);
  // The owner is compared with the user given, so that it is seen without
  // being another user.
  EXPECT_EQ(platform::DirectoryRefusal(dir.path(), ::geteuid() + 1),
            "the TELLARA directory " + path + " belongs to another user (uid " +
                std::to_string(::geteuid()) +
                "), who could put links to your files in it; TELLARA works only in a directory "
                "of your own: choose one with TELLARA_DIR");
}

// What rewritings stopped halfway left is removed: the new files of the
// program's own files wherever their links lead, as this version names
// them and as earlier ones did (".new"), and every new file of this
// version in the TELLARA directory (a report's, an export's). Files of the
// user's that only look alike stay: another name with ".new", a name that
// is not quite that of a new file, and a link of such a name.
TEST_F(FilesTest, LeftoversOfARewritingAreRemoved) {
  TempDir elsewhere("tellara-elsewhere");
  elsewhere.Write("options.cfg", "options");
  elsewhere.Write("options.cfg.new", "half");
  elsewhere.Write(".options.cfg.tellara-q1W2e3", "half");
  elsewhere.Write(".other.cfg.tellara-q1W2e3", "another file's, left to its next writing");
  std::filesystem::create_symlink(elsewhere.File("options.cfg"), dir.File("zeb.cfg"));
  dir.Write("ZEB.DAT", "contacts");
  dir.Write("ZEB.DAT.new", "half");
  dir.Write(".ZEB.DAT.tellara-AbCdEf", "half");
  dir.Write("zeb.bak.new", "half of a first backup");
  dir.Write(".ADDRESS.TXT.tellara-x9Y8z7", "half of a report");
  dir.Write("notes.new", "the user's own");
  dir.Write(".notes.tellara-abc", "the user's own");
  dir.Write(".notes.tellara-abc-12", "the user's own");
  std::filesystem::create_symlink(dir.File("notes.new"), dir.File(".link.tellara-AAAAAA"));
  const char* const names[] = {"zeb.dat", "zeb.bak", "zeb.cfg"};
  platform::RemoveLeftoversAndTemporaryFiles(names);
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"ZEB.DAT", "notes.new", ".notes.tellara-abc",
                                                ".notes.tellara-abc-12", ".link.tellara-AAAAAA",
                                                "zeb.cfg", "zeb.err", "zeb.hlp", "zeb.idx"}));
  EXPECT_EQ(elsewhere.Names(), (std::set<std::string>{"options.cfg", ".other.cfg.tellara-q1W2e3"}));
}

}  // namespace
}  // namespace tellara::testing

namespace tellara::testing {
namespace {

// Many files in a folder of the user's, as a sync writes and reads the
// cards of a vdir.
class FolderFilesTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    std::filesystem::create_directory(folder());
  }
  std::string folder() const { return dir.File("cards"); }
  std::string Path(const std::string& name) const { return folder() + "/" + name; }
};

TEST_F(FolderFilesTest, ReadingNeverWaitsAndSaysWhatItCouldNotRead) {
  dir.Write("cards/a.vcf", "card a");
  ::mkfifo(Path("b.vcf").c_str(), 0644);
  std::filesystem::create_symlink(Path("gone"), Path("c.vcf"));
  dir.Write("cards/d.vcf", std::string(100, 'x'));
  dir.Write("cards/e.txt", "not wanted");
  std::vector<platform::FolderFile> files;
  EXPECT_EQ(RunInChild([&] {
              files = platform::ReadFolderFiles(
                  folder(), [](std::string_view name) { return name.ends_with(".vcf"); }, 99);
              return 0;
            }),
            0)
      << "a FIFO held the reading";
  files = platform::ReadFolderFiles(
      folder(), [](std::string_view name) { return name.ends_with(".vcf"); }, 99);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].bytes, "card a");
  EXPECT_EQ(files[0].problem, "");
  EXPECT_NE(files[1].problem.find("is not a regular file"), std::string::npos) << files[1].problem;
  EXPECT_NE(files[2].problem.find("No such file"), std::string::npos) << files[2].problem;
  EXPECT_NE(files[3].problem.find("is larger than"), std::string::npos) << files[3].problem;
  for (const auto& file : files) {
    if (!file.problem.empty()) {
      EXPECT_EQ(file.bytes, "") << file.name;
    }
  }
}

// Every write, flush and rename of a writing of three files failing in
// turn: each file the old one or the new one, the later ones never put in
// place before the earlier ones are all flushed, and nothing left beside.
TEST_F(FolderFilesTest, AWritingOfManyFilesStoppedAnywhereLeavesEachOldOrNew) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {Path("a.vcf"), "new a"}, {Path("b.vcf"), "new b"}, {Path("c.vcf"), "new c"}};
  for (int step = 1;; ++step) {
    dir.Write("cards/a.vcf", "old a");
    dir.Write("cards/b.vcf", "old b");
    std::filesystem::remove(Path("c.vcf"));
    FaultyFileSystem faulty(step, FaultyFileSystem::Fault::kFail);
    platform::current.fileSystem = &faulty;
    bool failed = false;
    try {
      platform::ReplaceFiles(files);
    } catch (const Failure&) {
      failed = true;
    }
    platform::current.fileSystem = nullptr;
    if (!faulty.hit) break;
    const std::string a = dir.Read("cards/a.vcf");
    const std::string b = dir.Read("cards/b.vcf");
    // Only the flush of the folder at the end fails without a failure:
    // every file is in place by then.
    EXPECT_TRUE(failed || (a == "new a" && b == "new b")) << step;
    EXPECT_TRUE(a == "old a" || a == "new a") << step;
    EXPECT_TRUE(b == "old b" || b == "new b") << step;
    if (a == "old a") {
      EXPECT_EQ(b, "old b") << step << ": renamed out of order";
    }
    EXPECT_TRUE(!std::filesystem::exists(Path("c.vcf")) || dir.Read("cards/c.vcf") == "new c")
        << step;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()),
                            std::filesystem::directory_iterator()),
              std::filesystem::exists(Path("c.vcf")) ? 3 : 2)
        << step << ": something left beside";
  }
  EXPECT_EQ(dir.Read("cards/c.vcf"), "new c");
}

}  // namespace
}  // namespace tellara::testing
