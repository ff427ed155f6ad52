// Starts that must stop before the main menu: a damaged options file and a
// data file holding more contacts than TELLARA keeps. Each ends with a one-line
// report on standard error, a non-zero status, the terminal restored and every
// file as it was.
#include <algorithm>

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

}  // namespace
}  // namespace tellara::e2e
