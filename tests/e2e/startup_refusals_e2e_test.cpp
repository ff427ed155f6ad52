// Starts that must stop before the main menu: a damaged options file, a
// data file holding more contacts than TELLARA keeps, a second copy of
// TELLARA in the same directory, a directory others may write in and a
// terminal it cannot draw on. Each ends with a one-line report on standard
// error, a non-zero status, the terminal restored and every file as it was.
#include <signal.h>

#include <algorithm>
#include <map>

#include "tmux_session.h"

namespace tellara::e2e {
namespace {

// `count` live contacts in the 572-byte record format, last names at offset 25.
std::string Contacts(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    std::string record(572, ' ');
    const std::string name = "Name" + std::to_string(i);
    record.replace(25, name.size(), name);
    bytes += record;
  }
  return bytes;
}

// The options file with its line `line` (1-based) replaced, or cut before it.
std::string OptionsWithLine(int line, const char* replacement) {
  const std::string file = OptionsFile("Test User");
  std::string out;
  size_t at = 0;
  for (int n = 1; at < file.size(); ++n) {
    size_t end = file.find("\r\n", at);
    end = end == std::string::npos ? file.size() : end + 2;
    if (n == line) {
      if (replacement == nullptr) break;
      out += std::string(replacement) + "\r\n";
    } else {
      out += file.substr(at, end - at);
    }
    at = end;
  }
  return out;
}

TEST(StartupRefusalsE2e, DamagedOptionsFileIsReportedWithItsLine) {
  const struct {
    const char* what;
    std::string options;
    const char* report;
  } cases[] = {
      {"a non-number where a count belongs", OptionsWithLine(52, "many"), "zeb.cfg line 52"},
      {"a file that ends early", OptionsWithLine(40, nullptr), "zeb.cfg ends at line 39"},
  };
  for (const auto& c : cases) {
    TellaraDir dir;
    dir.Write("zeb.cfg", c.options);
    dir.Write("zeb.dat", Contacts(2));
    TmuxSession session(dir, "2>stderr.txt");
    ASSERT_TRUE(session.WaitFor("Strike any key", 15)) << c.what << ": the title screen";
    session.Send("Space");
    EXPECT_NE(session.WaitForExit(), 0) << c.what;
    const std::string report = dir.Read("stderr.txt");
    EXPECT_NE(report.find(c.report), std::string::npos) << c.what << ": " << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << c.what << ": " << report;
    EXPECT_EQ(dir.Read("zeb.cfg"), c.options) << c.what;
    EXPECT_EQ(dir.Read("zeb.dat"), Contacts(2)) << c.what;
    EXPECT_FALSE(dir.Exists("zeb.bak")) << c.what << ": the start stopped before the scan";
    ExpectTerminalRestored(session, c.what);
  }
}

TEST(StartupRefusalsE2e, MoreThanAThousandContactsAreRefusedUntouched) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  const std::string contacts = Contacts(1001);
  dir.Write("zeb.dat", contacts);
  TmuxSession session(dir, "2>stderr.txt");
  ASSERT_TRUE(session.WaitFor("Strike any key", 15));
  session.Send("Space");
  EXPECT_NE(session.WaitForExit(), 0);
  EXPECT_EQ(dir.Read("stderr.txt"),
            "tellara: zeb.dat holds 1001 contacts; TELLARA keeps at most 1000\n");
  EXPECT_EQ(dir.Read("zeb.dat"), contacts);
  EXPECT_FALSE(dir.Exists("zeb.bak"));
  ExpectTerminalRestored(session, "after the refusal");
}

// The program's own files and what they hold.
std::map<std::string, std::string> OwnFiles(const TellaraDir& dir) {
  std::map<std::string, std::string> files;
  for (const char* name : {"zeb.dat", "zeb.bak", "zeb.cfg", "zeb.err", "zeb.hlp", "zeb.idx"}) {
    if (dir.Exists(name)) files[name] = dir.Read(name);
  }
  return files;
}

TEST(StartupRefusalsE2e, ASecondCopyInTheSameDirectoryIsRefused) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  dir.Write("zeb.dat", Contacts(2));
  // What a copy stopped while rewriting left: removed by the next start.
  dir.Write("zeb.dat.new", Contacts(1).substr(0, 100));
  dir.Write("zeb.cfg.new", "\"Test");
  dir.Write(".ADDRESS.TXT.tellara-Ab3dE6", "a report");
  TmuxSession first(dir);
  ASSERT_TRUE(first.PassTitleScreen());
  EXPECT_FALSE(dir.Exists("zeb.dat.new"));
  EXPECT_FALSE(dir.Exists("zeb.cfg.new"));
  EXPECT_FALSE(dir.Exists(".ADDRESS.TXT.tellara-Ab3dE6"));
  const auto files = OwnFiles(dir);

  TmuxSession second(dir, "2>stderr.txt");
  EXPECT_EQ(second.WaitForExit(), 2);
  EXPECT_EQ(dir.Read("stderr.txt"),
            "tellara: TELLARA is running in this directory already; use that one, or end it "
            "first\n");
  EXPECT_EQ(OwnFiles(dir), files) << "the second copy touched no file";
  ExpectTerminalRestored(second, "the second copy");

  // The first copy goes on as before.
  first.Send("1");
  EXPECT_TRUE(first.WaitFor("Z E B   F I L E   M E N U"));

  // A copy that ends however it ends, killed here, holds the directory no more.
  ASSERT_GT(first.Pid(), 0);
  ::kill(first.Pid(), SIGKILL);
  ASSERT_EQ(first.WaitForExit(), 128 + SIGKILL);
  TmuxSession third(dir);
  EXPECT_TRUE(third.PassTitleScreen());
  EXPECT_EQ(third.ExitFromMainMenu(), 0);
}

// In a TELLARA directory that others may write in, every mode that writes
// refuses before it touches a file, saying why and how to mend it; the
// modes that only read answer as ever and say it on standard error.
TEST(StartupRefusalsE2e, ADirectoryOthersMayWriteInIsRefusedByEveryModeThatWrites) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  dir.Write("zeb.dat", Contacts(2));
  dir.Write("in.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Lee;Ann;;;\r\nEND:VCARD\r\n");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string path = Shell("realpath -z " + Quote(dir.path())).c_str();
  const std::string why = "the TELLARA directory " + path +
                          " may be written by its group and others (permissions 0777), who could "
                          "put links to your files in it or hold its lock; make it yours alone "
                          "with: chmod 700 '" +
                          path + "'\n";
  const struct {
    const char* args;
    bool writes;
    const char* status;
  } modes[] = {
      {"", true, "status=2"},
      {"CHECK", true, "status=2"},
      {"--import in.vcf", true, "status=1"},
      {"--export csv out.csv", true, "status=1"},
      {"--dates", false, "status=0"},
      {"--query name1", false, "status=1"},
      {"--export vcard > out.vcf", false, "status=0"},
      {"--import in.vcf --dry-run", false, "status=0"},
  };
  const auto files = OwnFiles(dir);
  for (const auto& mode : modes) {
    const std::string out = RunWithoutTerminal(dir, mode.args);
    EXPECT_EQ(out.substr(out.rfind("status=")), std::string(mode.status) + "\n") << mode.args;
    EXPECT_EQ(dir.Read("stderr.txt"),
              std::string("tellara: ") + (mode.writes ? "" : "warning: ") + why)
        << mode.args;
    EXPECT_EQ(OwnFiles(dir), files) << mode.args;
    EXPECT_FALSE(dir.Exists("zeb.lck")) << mode.args;
    EXPECT_FALSE(dir.Exists("out.csv")) << mode.args;
  }
  EXPECT_NE(dir.Read("out.vcf").find("FN:Name2"), std::string::npos) << dir.Read("out.vcf");
}

// A terminal the program cannot draw on is refused before anything else: no
// file is made or changed.
TEST(StartupRefusalsE2e, ATerminalThatCannotPlaceTheCursorIsRefused) {
  const struct {
    const char* term;
    const char* report;
  } cases[] = {
      {"dumb",
       "tellara: TELLARA cannot run on the terminal type \"dumb\" (TERM), which cannot place the "
       "cursor; try TERM=xterm-256color\n"},
      {"no-such-terminal",
       "tellara: TELLARA does not know the terminal type \"no-such-terminal\" (TERM); try "
       "TERM=xterm-256color\n"},
  };
  for (const auto& c : cases) {
    TellaraDir dir;
    const auto files = OwnFiles(dir);
    TmuxSession session(dir, "2>stderr.txt", 80, 25, "", c.term);
    EXPECT_EQ(session.WaitForExit(), 1) << c.term;
    EXPECT_EQ(dir.Read("stderr.txt"), c.report) << c.term;
    EXPECT_EQ(OwnFiles(dir), files) << c.term;
  }
}

}  // namespace
}  // namespace tellara::e2e
