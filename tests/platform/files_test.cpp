// Files of the TELLARA directory: case-insensitive names, failure numbers,
// replacing a file whole (through links, and as it was when that fails),
// fixed-length records that are never left torn, only regular files, reads
// of bounded size, the lock on the directory and leftovers of rewritings.
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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
  EXPECT_FALSE(dir.Exists("zeb.cfg.new"));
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
    EXPECT_FALSE(dir.Exists("zeb.bak.new")) << step;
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
  ASSERT_TRUE(first.Take(dir.path()));
  EXPECT_FALSE(second.Take(dir.path()));
  TempDir other;
  EXPECT_TRUE(second.Take(other.path())) << "another directory is free";
  first.Release();
  EXPECT_TRUE(second.Take(dir.path()));
  EXPECT_EQ(RunInChild([&] { return platform::DirectoryLock().Take(dir.path()) ? 1 : 0; }), 0)
      << "another process is refused";
  second.Release();

  // A process that holds the lock and dies lets go of it.
  EXPECT_EQ(RunInChild([&] {
              static platform::DirectoryLock held;
              if (!held.Take(dir.path())) return 1;
              ::_exit(0);
            }),
            0);
  EXPECT_TRUE(first.Take(dir.path()));
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"zeb.err", "zeb.hlp", "zeb.idx"}))
      << "no file is made for the lock";
}

TEST_F(FilesTest, LeftoversOfARewritingAreRemoved) {
  TempDir elsewhere("tellara-elsewhere");
  elsewhere.Write("options.cfg", "options");
  elsewhere.Write("options.cfg.new", "half");
  std::filesystem::create_symlink(elsewhere.File("options.cfg"), dir.File("zeb.cfg"));
  dir.Write("ZEB.DAT", "contacts");
  dir.Write("ZEB.DAT.new", "half");
  dir.Write("zeb.bak.new", "half of a first backup");
  dir.Write("notes.new", "the user's own");
  for (const char* name : {"zeb.dat", "zeb.bak", "zeb.cfg"}) platform::RemoveLeftoverNewFile(name);
  EXPECT_EQ(dir.Names(), (std::set<std::string>{"ZEB.DAT", "notes.new", "zeb.cfg", "zeb.err",
                                                "zeb.hlp", "zeb.idx"}));
  EXPECT_EQ(elsewhere.Names(), std::set<std::string>{"options.cfg"});
}

}  // namespace
}  // namespace tellara::testing
