// The real binary's exchange modes, with no terminal at all: export then
// import into an empty directory gives the same zeb.dat, the query's lines
// and status for a mail client, and the status and message of a refusal.
#include <string>

#include "tmux_session.h"

namespace tellara::e2e {
namespace {

// A contact with a home e-mail address, a city and a remark of code page 437.
std::string Contact(const std::string& last, const std::string& first, const std::string& email) {
  std::string record = ContactBytes(last, first);
  record.replace(191, 7, "K\x94ln, D");  // homeCity: Köln, D
  record.replace(246, email.size(), email);
  record.replace(513, 10,
                 "\xAE"
                 "caf\x82"
                 "\xAF, ok");  // remarks: «café», ok
  return record;
}

std::string Contacts() {
  return Contact("Lee", "Ann", "ann@example.com") + Contact("Stone", "Bob", "bob@example.com") +
         ContactBytes("Gone", "Al", true) + Contact("Moss", "Cy", "");
}

TEST(ExchangeE2e, ExportThenImportIntoAnEmptyDirectoryGivesTheSameDataFile) {
  TellaraDir from;
  from.Write("zeb.dat", Contacts());
  const std::string live = Contact("Lee", "Ann", "ann@example.com") +
                           Contact("Stone", "Bob", "bob@example.com") + Contact("Moss", "Cy", "");
  for (const char* format : {"vcard", "csv"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(RunWithoutTerminal(from, std::string("--export ") + format + " > contacts.out"),
              "status=0\n");
    EXPECT_EQ(from.Read("stderr.txt"), "");
    const std::string text = from.Read("contacts.out");
    const std::string remark = format == std::string("vcard") ? "NOTE:\xC2\xAB"
                                                                "caf\xC3\xA9\xC2\xBB\\, ok\r\n"
                                                              : ",\"\xC2\xAB"
                                                                "caf\xC3\xA9\xC2\xBB, ok\",\r\n";
    EXPECT_NE(text.find(remark), std::string::npos) << "in UTF-8, escaped:\n" << text;
    TellaraDir to;
    EXPECT_EQ(RunWithoutTerminal(to, "--import " + Quote(from.File("contacts.out"))),
              "Lee, Ann\nStone, Bob\nMoss, Cy\n3 contacts imported: zeb.dat holds 3 of 1000\n"
              "status=0\n");
    EXPECT_TRUE(to.Read("zeb.dat") == live) << "zeb.dat is not byte for byte the same";
    EXPECT_FALSE(to.Exists("zeb.bak")) << "import leaves the backup to the next start";
  }
}

TEST(ExchangeE2e, QueryForAMailClient) {
  TellaraDir dir;
  dir.Write("zeb.dat", Contacts());
  EXPECT_EQ(RunWithoutTerminal(dir, "--query ann"),
            "TELLARA: 1 address matches \"ann\"\nann@example.com\tAnn Lee\t\nstatus=0\n");
  EXPECT_EQ(RunWithoutTerminal(dir, "--query example.COM"),
            "TELLARA: 2 addresses match \"example.COM\"\n"
            "ann@example.com\tAnn Lee\t\nbob@example.com\tBob Stone\t\nstatus=0\n");
  EXPECT_EQ(RunWithoutTerminal(dir, "--query moss"),
            "TELLARA: no address matches \"moss\"\nstatus=1\n")
      << "a match without an address";
  EXPECT_EQ(RunWithoutTerminal(dir, "--query gone"),
            "TELLARA: no address matches \"gone\"\nstatus=1\n");
}

TEST(ExchangeE2e, RefusalsSayWhyAndWriteNothing) {
  TellaraDir dir;
  dir.Write("zeb.dat", Contacts());
  dir.Write("broken.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann\r\n");
  // A FILE is named as the full path it was taken as.
  const std::string at = std::filesystem::canonical(dir.path()).string() + "/";
  const struct {
    std::string args;
    std::string out;
    std::string error;
  } cases[] = {
      {"--import broken.vcf", "status=1\n",
       "tellara: " + at +
           "broken.vcf: line 1: the card that begins here has no END:VCARD; nothing "
           "imported\n"},
      {"--import missing.vcf", "status=1\n",
       "tellara: " + at + "missing.vcf: No such file or directory\n"},
      {"--export vcard zeb.bak", "status=1\n",
       "tellara: " + at +
           "zeb.bak is one of TELLARA's own files: export to a file of another name\n"},
      // Words a mode does not take: what it takes, then the usage.
      {"--export pdf", "status=2\n", "tellara: --export takes vcard|csv [FILE]\nUsage:"},
      {"--import a.vcf b.vcf", "status=2\n", "tellara: --import takes FILE [--dry-run]\nUsage:"},
      {"--query", "status=2\n", "tellara: --query takes TEXT\nUsage:"},
      {"CHECK --query lee", "status=2\n",
       "tellara: --query comes first, its words after it\nUsage:"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunWithoutTerminal(dir, c.args), c.out) << c.args;
    EXPECT_EQ(dir.Read("stderr.txt").substr(0, c.error.size()), c.error) << c.args;
    EXPECT_TRUE(dir.Read("zeb.dat") == Contacts()) << c.args;
  }
  EXPECT_FALSE(dir.Exists("zeb.bak"));

  TellaraDir empty;
  EXPECT_EQ(RunWithoutTerminal(empty, "--export csv"), "status=1\n");
  EXPECT_EQ(empty.Read("stderr.txt"), "tellara: no zeb.dat in the TELLARA directory " +
                                          std::filesystem::canonical(empty.path()).string() +
                                          " (TELLARA_DIR chooses another)\n");
}

// Whether a vCard or CSV file holds a control character (C0, DEL or the
// C1 control sequence introducer) other than its CR LF line ends.
bool HoldsControls(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') return true;
  }
  return text.find("\xC2\x9B") != std::string::npos;
}

// What a file holds reaches the user's terminal as text and never as an
// escape sequence: the import report, a message naming a file, and the
// export to standard output, which stays a valid vCard or CSV file.
TEST(ExchangeE2e, NothingFromAFileActsOnTheTerminal) {
  TellaraDir dir;
  // \033 is the escape; \033]52 writes to the clipboard, \033[2J clears the screen.
  std::string evil = ContactBytes("Lee\033[2J", "Ann\r\n\f");
  const std::string email = "a\033]52;c;eA==\x07";
  evil.replace(246, email.size(), email);  // homeEmailOther
  dir.Write("zeb.dat", evil);
  dir.Write("card.vcf",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Moss;Cy;;;\r\n"
            "URL:http://x\033]52;c;SGVsbG8=\x07\033[2J\r\nEND:VCARD\r\n");
  EXPECT_EQ(RunWithoutTerminal(dir, "--import card.vcf --dry-run"),
            "Moss, Cy\n"
            "  no field for URL \"http://x^[]52;c;SGVsbG8=^G^[[2J\"\n"
            "1 contact read; a dry run writes nothing (zeb.dat would hold 2 of 1000)\n"
            "status=0\n");
  EXPECT_EQ(RunWithoutTerminal(dir, "--import " + Quote("new\033[2J.vcf")), "status=1\n");
  EXPECT_EQ(dir.Read("stderr.txt"), "tellara: " + std::filesystem::canonical(dir.path()).string() +
                                        "/new^[[2J.vcf: No such file or directory\n");
  for (const char* format : {"vcard", "csv"}) {
    const std::string out = RunWithoutTerminal(dir, std::string("--export ") + format);
    EXPECT_FALSE(HoldsControls(out.substr(0, out.rfind("status=")))) << format << ":\n" << out;
    EXPECT_NE(out.find("Lee\xE2\x86\x90[2J"), std::string::npos)
        << format << ": the escape as the glyph it shows on the screen";
  }
}

TEST(ExchangeE2e, NothingIsWrittenWhileAnotherTellaraHasTheDirectoryOpen) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  dir.Write("zeb.dat", Contacts());
  dir.Write("new.vcf", "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Park;Dee;;;\r\nEND:VCARD\r\n");
  TmuxSession running(dir);
  ASSERT_TRUE(running.PassTitleScreen());
  const std::string data = dir.Read("zeb.dat");
  const std::string refusal =
      "tellara: TELLARA is running in this directory already; use that one, or end it first\n";
  for (const char* args : {"--import new.vcf", "--export csv out.csv"}) {
    EXPECT_EQ(RunWithoutTerminal(dir, args), "status=1\n") << args;
    EXPECT_EQ(dir.Read("stderr.txt"), refusal) << args;
  }
  EXPECT_TRUE(dir.Read("zeb.dat") == data);
  EXPECT_FALSE(dir.Exists("out.csv"));
  // Reading goes on: a dry run, the query and an export to standard output.
  EXPECT_EQ(RunWithoutTerminal(dir, "--import new.vcf --dry-run"),
            "Park, Dee\n1 contact read; a dry run writes nothing (zeb.dat would hold 4 of 1000)\n"
            "status=0\n");
  EXPECT_EQ(RunWithoutTerminal(dir, "--query lee"),
            "TELLARA: 1 address matches \"lee\"\nann@example.com\tAnn Lee\t\nstatus=0\n");
  EXPECT_EQ(RunWithoutTerminal(dir, "--export vcard | grep -c BEGIN:VCARD"), "3\nstatus=0\n");

  EXPECT_EQ(running.ExitFromMainMenu(), 0);
  EXPECT_EQ(RunWithoutTerminal(dir, "--import new.vcf | tail -1"),
            "1 contact imported: zeb.dat holds 4 of 1000\nstatus=0\n")
      << dir.Read("stderr.txt");
}

}  // namespace
}  // namespace tellara::e2e
