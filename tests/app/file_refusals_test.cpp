// Files the program refuses to use: a name that is no regular file, a file
// larger than such a file can be, and a damaged one. Each is refused where
// the program reads it, at once, with a one-line message that names the
// user's file and shows what it found as printable text, and every file of
// the directory is left as it was. And what the start refuses before it
// touches a file: two of the program's own files that are one, a data file
// it may not write, a directory that is not the user's alone, and a data
// file another copy works on.
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "app/error_handler.h"
#include "app/program_reset.h"
#include "app/startup.h"
#include "core/options_file.h"
#include "core/settings.h"
#include "data/data_test_support.h"
#include "exchange/exchange.h"
#include "platform/keys.h"
#include "screen/help_viewer.h"
#include "screen/menu_engine.h"
#include "select/date_check.h"

namespace tellara::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class FileRefusalTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    WriteFiles();
  }
  // The options, two contacts and the backup of an earlier start, and the
  // program as it starts.
  void WriteFiles() {
    personalName = "Grace Hopper";
    SaveOptions();
    dir.Write("zeb.dat", FileOf({Contact("Hopper", "Grace"), Contact("Lovelace", "Ada")}));
    dir.Write("zeb.bak", FileOf({Contact("Hopper", "Grace")}));
    FreshCase();
  }

  // Uses `name` as the program does: the start reads zeb.cfg, zeb.dat and
  // zeb.bak (the date-check run, so that no title screen waits for a key);
  // the error handler reads zeb.err; the help viewer zeb.idx and zeb.hlp.
  // Returns the failure the use threw, or one numbered -1 when it threw none.
  Failure Use(const std::string& name) {
    try {
      if (name == "zeb.err") {
        Key(keys::kEsc);
        HandleFailure(Failure{61, 0, "disk full"});
      } else if (name == "zeb.idx" || name == "zeb.hlp") {
        helpTopic = "MAIN MENU";
        Key(keys::kEsc);
        ShowHelp();
      } else {
        RunProgram({"CHECK"});
      }
    } catch (const Failure& failure) {
      return failure;
    } catch (const platform::KeyScriptExhausted&) {
      // The start went on to the main menu.
    }
    return Failure{-1, 0, ""};
  }

  // Every entry of the directory: what a regular file holds, what a link
  // points to, the kind of anything else.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& name : dir.Names()) {
      const fs::path path = dir.File(name);
      const auto type = fs::symlink_status(path).type();
      if (type == fs::file_type::symlink) {
        entries[name] = "link to " + fs::read_symlink(path).string();
      } else if (type == fs::file_type::regular) {
        entries[name] = dir.Read(name);
      } else {
        entries[name] = "kind " + std::to_string(static_cast<int>(type));
      }
    }
    return entries;
  }

  // A message the user may be shown: one line of printable text.
  static bool Printable(const std::string& message) {
    for (unsigned char c : message) {
      if (c < 32 || c > 126) return false;
    }
    return true;
  }
};

// A FIFO (opening it to read would wait for a writer), a device, a
// directory and a link to nothing (an unmounted share) in the place of each
// of the program's files.
TEST_F(FileRefusalTest, ANameThatIsNoRegularFileIsRefusedAtOnce) {
  const struct {
    const char* kind;
    std::function<void(const std::string&)> make;
    const char* says;
  } kinds[] = {
      {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "is not a regular file"},
      {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "is not a regular file"},
      {"directory", [](const std::string& p) { fs::create_directory(p); }, "is not a regular file"},
      {"dangling link", [](const std::string& p) { fs::create_symlink("/nonexistent/share", p); },
       "is a link to a file that is not there"},
  };
  const auto start = Snapshot();
  for (const char* name : {"zeb.dat", "zeb.bak", "zeb.cfg", "zeb.err", "zeb.idx", "zeb.hlp"}) {
    for (const auto& kind : kinds) {
      const std::string what = std::string(name) + " as a " + kind.kind;
      FreshCase();
      const std::string kept = dir.Read(name);
      fs::remove(dir.File(name));
      kind.make(dir.File(name));
      const auto before = Snapshot();
      // In a child, so that a start that waits fails instead of hanging the test.
      const int status = RunInChild(
          [&] {
            const Failure failure = Use(name);
            return failure.detail.rfind(std::string(name) + " " + kind.says, 0) == 0 &&
                           Printable(failure.detail)
                       ? 0
                       : 2;
          },
          5);
      EXPECT_EQ(status, 0) << what << (status == -1 ? ": it waited" : ": not refused so");
      EXPECT_EQ(Snapshot(), before) << what;
      fs::remove(dir.File(name));
      dir.Write(name, kept);
    }
  }
  EXPECT_EQ(Snapshot(), start);
}

// Each reader reads no more than its file can hold: a larger file (here a
// sparse one, as quick to make as one linked to a huge file) is refused
// unread.
TEST_F(FileRefusalTest, AFileLargerThanItCanBeIsRefusedUnread) {
  const struct {
    const char* name;
    std::uintmax_t size;
    std::function<void()> read;  // nullptr: Use(name)
    const char* detail;
  } cases[] = {
      {"zeb.cfg", 16 * 1024 + 1, nullptr,
       "zeb.cfg is larger than an options file can be (16 KB); remove zeb.cfg to run the "
       "first-run setup again (the contacts are not touched)"},
      {"zeb.dat", 9999 * 572 + 1, nullptr,
       "zeb.dat is larger than a data file can be (9,999 records); TELLARA left it alone"},
      {"zeb.dat", 9999 * 572 + 1, [] { DateListText(); },
       "zeb.dat is larger than such a file can be (at most 5,719,428 bytes); TELLARA left it "
       "alone"},
      {"zeb.err", 64 * 1024 + 1, nullptr,
       "zeb.err is larger than such a file can be (at most 65,536 bytes); TELLARA left it "
       "alone"},
      {"zeb.idx", 64 * 1024 + 1, nullptr,
       "zeb.idx is larger than such a file can be (at most 65,536 bytes); TELLARA left it "
       "alone"},
      {"zeb.hlp", 1024 * 1024 + 1, nullptr,
       "zeb.hlp is larger than such a file can be (at most 1,048,576 bytes); TELLARA left it "
       "alone"},
  };
  for (const auto& c : cases) {
    WriteFiles();
    fs::resize_file(dir.File(c.name), c.size);
    const auto before = Snapshot();
    const Failure failure = c.read ? FailureOf(c.read) : Use(c.name);
    EXPECT_EQ(failure.detail, c.detail) << c.name;
    EXPECT_EQ(Snapshot(), before) << c.name;
    fs::remove(dir.File(c.name));  // the next case gets the file anew
  }
}

// What a damaged file holds is shown as a short piece of printable text:
// zero bytes, bytes above 127 and line ends as "?", a long value cut. A
// damaged zeb.cfg tells the way out that keeps the contacts. (A damaged
// zeb.err is no failure of its own: the error box explains the failure it
// reports with a text of the program's own.)
TEST_F(FileRefusalTest, ADamagedFileIsToldInOneShortLineOfPrintableText) {
  const std::string options = dir.Read("zeb.cfg");
  // The options file with the value of line 52 (a colour) replaced.
  auto withColour = [&](const std::string& value) {
    std::string out = options;
    size_t at = 0;
    for (int line = 1; line < 52; ++line) at = out.find("\r\n", at) + 2;
    return out.replace(at, out.find("\r\n", at) - at, value);
  };
  std::mt19937 random(14);
  std::string noise(2000, '\0');
  for (auto& c : noise) c = static_cast<char>(random());
  const struct {
    const char* what;
    const char* name;
    std::string bytes;
    const char* shown;  // nullptr: no value to show
  } cases[] = {
      {"a zero byte", "zeb.cfg", withColour("1\0002"s), "\"1?2\""},
      {"bytes above 127", "zeb.cfg", withColour("\xE9\xFF"), "\"??\""},
      {"5000 digits", "zeb.cfg", withColour(std::string(5000, '9')),
       "\"999999999999999999999999...\""},
      {"a quoted value over two lines", "zeb.cfg", withColour("\"1\r\n2\""), "\"1??2\""},
      {"random bytes", "zeb.cfg", noise, nullptr},
      {"a zero byte", "zeb.idx", "\0001,\"MAIN MENU\",\"\"\r\n"s, "\"?1\""},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.name) + " with " + c.what;
    WriteFiles();
    dir.Write(c.name, c.bytes);
    const std::string detail = Use(c.name).detail;
    EXPECT_EQ(detail.rfind(std::string(c.name) + " ", 0), 0u) << what << ": " << detail;
    EXPECT_TRUE(Printable(detail)) << what << ": " << detail;
    EXPECT_LE(detail.size(), 200u) << what << ": " << detail;
    if (c.shown != nullptr) {
      EXPECT_NE(detail.find(c.shown), std::string::npos) << what << ": " << detail;
    }
    const bool options = std::string(c.name) == "zeb.cfg";
    EXPECT_EQ(detail.find("remove zeb.cfg to run the first-run setup again (the contacts are not "
                          "touched)") != std::string::npos,
              options)
        << what << ": " << detail;
    fs::remove(dir.File(c.name));
  }
}

// Two of the program's own files that are one file on the disk would
// overwrite each other: a backup that is the data file is no backup (undo
// would change nothing and say it undid), and a data file that is the
// options file would take records into the options. Refused at the start,
// before anything is written.
TEST_F(FileRefusalTest, TwoOwnFilesThatAreOneAreRefusedAtTheStart) {
  const std::string noBackup =
      "zeb.dat and zeb.bak are one file (a link from one to the other, or two names of it): a "
      "backup that is zeb.dat is no backup; TELLARA left both alone: remove zeb.bak, and the "
      "next start makes a new backup";
  const struct {
    const char* what;
    std::function<void(const TempDir&)> make;
    std::string detail;
  } cases[] = {
      {"zeb.bak a link to zeb.dat",
       [](const TempDir& d) { fs::create_symlink("zeb.dat", d.File("zeb.bak")); }, noBackup},
      {"zeb.bak another name of zeb.dat",
       [](const TempDir& d) { fs::create_hard_link(d.File("zeb.dat"), d.File("zeb.bak")); },
       noBackup},
      {"zeb.dat a link to zeb.cfg",
       [](const TempDir& d) {
         fs::remove(d.File("zeb.dat"));
         fs::create_symlink(d.File("zeb.cfg"), d.File("zeb.dat"));
       },
       "zeb.dat and zeb.cfg are one file (a link from one to the other, or two names of it), so "
       "that writing one would overwrite the other; TELLARA left both alone: make each a file of "
       "its own"},
  };
  for (const auto& c : cases) {
    WriteFiles();
    fs::remove(dir.File("zeb.bak"));
    c.make(dir);
    const auto before = Snapshot();
    const Failure failure = Use("zeb.dat");
    EXPECT_EQ(failure.number, Failure::kOwnReport) << c.what;
    EXPECT_EQ(failure.detail, c.detail) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
    fs::remove(dir.File("zeb.bak"));
    fs::remove(dir.File("zeb.dat"));
  }
}

// A data file TELLARA may not write (here 0444) is refused alike by the
// start of the screen and CHECK and by --import, though the directory would
// let the import rename a new file over it; empty or not. Run as another
// user, since root may write any file.
TEST_F(FileRefusalTest, AReadOnlyDataFileIsRefusedByEveryModeThatWritesIt) {
  dir.Write("in.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Byron;Ada;;;\r\nEND:VCARD\r\n");
  const struct {
    const char* how;
    std::function<void()> write;
  } ways[] = {
      {"the start",
       [this] {
         const Failure failure = Use("zeb.dat");
         if (failure.number != -1) throw failure;
       }},
      {"--import", [] { ImportContacts("in.vcf", false); }},
  };
  const std::string refusal =
      "zeb.dat is read-only (Permission denied); TELLARA left it alone: make it writable to work "
      "on it";
  for (const bool empty : {false, true}) {
    for (const auto& way : ways) {
      const std::string what = std::string(way.how) + (empty ? ", an empty zeb.dat" : "");
      WriteFiles();
      if (empty) dir.Write("zeb.dat", "");
      ::chmod(dir.File("zeb.dat").c_str(), 0444);
      if (CanRunAsOtherUser()) {
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
          ASSERT_EQ(::lchown(entry.path().c_str(), kOtherUser, kOtherUser), 0);
        }
        ASSERT_EQ(::chown(dir.path().c_str(), kOtherUser, kOtherUser), 0);
      }
      const auto before = Snapshot();
      const auto refused = [&] {
        try {
          way.write();
        } catch (const Failure& failure) {
          return failure.detail == refusal ? 0 : 2;
        }
        return 1;
      };
      const int status = CanRunAsOtherUser() ? RunAsOtherUser(refused) : RunInChild(refused);
      EXPECT_EQ(status, 0) << what << (status == 1 ? ": not refused" : ": refused otherwise");
      EXPECT_EQ(Snapshot(), before) << what;
    }
  }
}

// Only a directory of the user's that no one else may write in is worked
// in: anyone else who may write there could put links to the user's files
// in the place of the program's own (zeb.bak to any file of the user's,
// overwritten at the next start). Refused before any file is touched, the
// new files that stopped rewritings left included, with the way to mend it.
TEST_F(FileRefusalTest, ADirectoryOthersMayWriteInIsRefusedBeforeAnyFileIsTouched) {
  dir.Write(".COMPLETE.TXT.tellara-AbCdEf", "half a report");
  dir.Write("zeb.dat.new", "half a data file");
  const std::string path = platform::DirectoryPath();
  for (const mode_t mode : {0777, 0770, 0702, 01777}) {
    ::chmod(dir.path().c_str(), mode);
    const auto before = Snapshot();
    const Failure failure = FailureOf([] { TakeTellaraDirectory(); });
    EXPECT_EQ(failure.number, Failure::kOwnReport) << mode;
    EXPECT_NE(failure.detail.find("make it yours alone with: chmod 700 '" + path + "'"),
              std::string::npos)
        << failure.detail;
    EXPECT_EQ(Snapshot(), before) << mode;
  }
  ::chmod(dir.path().c_str(), 0700);
  TakeTellaraDirectory();
  EXPECT_FALSE(dir.Exists(".COMPLETE.TXT.tellara-AbCdEf"));
  EXPECT_FALSE(dir.Exists("zeb.dat.new"));
}

TEST_F(FileRefusalTest, ADirectoryOfAnotherUsersIsRefused) {
  if (!CanRunAsOtherUser()) GTEST_SKIP() << "needs root, to run as another user";
  ::chmod(dir.path().c_str(), 0755);
  const auto before = Snapshot();
  const std::string says = "the TELLARA directory " + platform::DirectoryPath() +
                           " belongs to another user (uid " + std::to_string(::geteuid()) + ")";
  EXPECT_EQ(RunAsOtherUser([&] {
              try {
                TakeTellaraDirectory();
              } catch (const Failure& failure) {
                return failure.detail.rfind(says, 0) == 0 ? 0 : 2;
              }
              return 1;
            }),
            0);
  EXPECT_EQ(Snapshot(), before);
}

// One copy at a time works on a data file, whichever directory it is
// reached through: zeb.dat that is a link to another directory's zeb.dat
// is held there too, so that a second copy cannot add to it beside the
// first (one of the two adds would be lost). Once the first copy has
// ended, the second starts.
TEST_F(FileRefusalTest, OneCopyAtATimeWorksOnADataFile) {
  TempDir shared("tellara-shared");
  TempDir third("tellara-third");
  shared.Write("zeb.dat", FileOf({Contact("Hopper", "Grace")}));
  fs::remove(dir.File("zeb.dat"));
  fs::create_symlink(shared.File("zeb.dat"), dir.File("zeb.dat"));
  fs::create_symlink(shared.File("zeb.dat"), third.File("zeb.dat"));
  const std::string inShared = "zeb.dat leads to a file in " + shared.path() +
                               ", where another TELLARA is running; use that one, or end it first";
  const std::string here =
      "TELLARA is running in this directory already; use that one, or end it first";
  const struct {
    const TempDir& first;
    const TempDir& second;
    std::string refusal;
  } cases[] = {
      {shared, dir, inShared},
      {dir, shared, here},
      {third, dir, inShared},
  };
  for (const auto& c : cases) {
    const std::string what = c.first.path() + " then " + c.second.path();
    {
      ChildProcess first([&] {
        platform::current.directory = c.first.path();
        TakeTellaraDirectory();
        return 0;
      });
      ASSERT_EQ(first.result(), 0) << what;
      platform::current.directory = c.second.path();
      EXPECT_EQ(FailureOf([] { TakeTellaraDirectory(); }).detail, c.refusal) << what;
    }
    EXPECT_EQ(RunInChild([&] {
                TakeTellaraDirectory();
                return 0;
              }),
              0)
        << what << ": the first copy has ended";
  }
  platform::current.directory = dir.path();
}

}  // namespace
}  // namespace tellara::testing
