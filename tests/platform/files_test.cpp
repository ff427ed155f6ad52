// Files of the TELLARA directory: case-insensitive names, failure numbers,
// replacing a file whole, fixed-length records.
#include "platform/files.h"

#include <cerrno>

#include "test_support.h"

namespace tellara::testing {
namespace {

class FilesTest : public ScenarioTest {};

TEST_F(FilesTest, NamesAreFoundWhateverTheirCase) {
  dir.Write("Zeb.Dat", "x");
  EXPECT_EQ(platform::FindFile("ZEB.DAT"), "Zeb.Dat");
  EXPECT_EQ(platform::FindFile("zeb.dat"), "Zeb.Dat");
  EXPECT_TRUE(platform::FileExists("zeb.dat"));
  EXPECT_FALSE(platform::FileExists("zeb.bak"));
  EXPECT_EQ(platform::PathFor("zeb.bak"), dir.File("zeb.bak")) << "created under the given name";
  EXPECT_EQ(platform::ReadWholeFile("ZEB.DAT"), "x");
}

TEST_F(FilesTest, AnExactlySpeltNameWinsOverOtherSpellings) {
  // Whatever order the directory lists them in.
  for (const char* other : {"ZEB.CFG", "Zeb.Cfg", "zeB.cfG"}) {
    dir.Write(other, other);
  }
  dir.Write("zeb.cfg", "exact");
  EXPECT_EQ(platform::FindFile("zeb.cfg"), "zeb.cfg");
  EXPECT_EQ(platform::ReadWholeFile("zeb.cfg"), "exact");
  EXPECT_EQ(platform::FindFile("ZEB.CFG"), "ZEB.CFG");
}

TEST_F(FilesTest, SystemErrorsBecomeFailureNumbers) {
  const struct {
    int err, number;
  } cases[] = {{ENOENT, 53},  {ENOSPC, 61}, {EACCES, 70}, {EPERM, 70},       {EROFS, 70},
               {ENOTDIR, 76}, {EIO, 57},    {EMFILE, 67}, {ENAMETOOLONG, 64}};
  for (const auto& c : cases) EXPECT_EQ(platform::FailureNumberForErrno(c.err), c.number) << c.err;
  try {
    platform::ReadWholeFile("missing.txt");
    ADD_FAILURE();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number, 53);
  }
}

TEST_F(FilesTest, ReplaceFileLeavesNoTemporaryBehind) {
  dir.Write("zeb.cfg", "old");
  platform::ReplaceFile("zeb.cfg", "new contents");
  EXPECT_EQ(dir.Read("zeb.cfg"), "new contents");
  EXPECT_FALSE(dir.Exists("zeb.cfg.new"));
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

}  // namespace
}  // namespace tellara::testing
