// The cards the real binary exports, handed to the programs a user would
// hand them to: khard lists every one of them and their birthdays from a
// folder of one card a file (as vdir tools keep them, each named by its
// UID), python's vobject parses them with validation, and abook converts
// them; and abook's own vCards come back in. Each program runs with a
// configuration of its own in the test's directory, never the user's.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/record.h"
#include "tmux_session.h"

namespace tellara::e2e {
namespace {

void SetDate(ContactRecord& r, Field month, const char* m, const char* d, const char* y) {
  r.Set(month, m);
  r.Set(static_cast<Field>(static_cast<int>(month) + 1), d);
  r.Set(static_cast<Field>(static_cast<int>(month) + 2), y);
}

ContactRecord Person(const std::string& last, const std::string& first) {
  ContactRecord r;
  r.Set(Field::lastName, last);
  r.Set(Field::firstMiddle, first);
  return r;
}

// Contacts of every shape the cards carry: accents, a date without a year,
// Email/Other holding a number, placeholders, codes; and a deleted slot.
std::string Contacts() {
  ContactRecord ann = Person("Lee", "Ann");
  SetDate(ann, Field::birthMonth, "01", "02", "1990");
  ann.Set(Field::homeCity, "K\x94ln");  // Köln
  ann.Set(Field::homeEmailOther, "ann@example.com");
  ann.Set(Field::remarks,
          "\xAE"
          "caf\x82\xAF, ok; fine");  // «café», ok; fine
  ContactRecord bob = Person("Stone", "Bob");
  SetDate(bob, Field::birthMonth, "02", "03", "");
  bob.Set(Field::company, "Acme, Inc.");
  bob.Set(Field::workPhone, "(404) 555-0199");
  ContactRecord cy = Person("Moss", "Cy");
  cy.Set(Field::homeEmailOther, "404-555-0100");
  ContactRecord dee = Person("Park", "Dee");
  SetDate(dee, Field::annivMonth, "06", "15", "2001");
  dee.Set(Field::spouseName, "{Spouse}");
  dee.Set(Field::codes, "A B");
  ContactRecord gone = cy;
  gone.Set(Field::lastName, "\x7F");
  return ann.bytes + gone.bytes + bob.bytes + cy.bytes + dee.bytes;
}

// Runs `command` in the directory, which is its home and holds its
// configuration and cache, without input (a program that asks gets no
// answer) and for a minute at most: what it printed, then "status=N".
std::string RunIn(const TellaraDir& dir, const std::string& command) {
  return Shell("cd " + Quote(dir.path()) + " && HOME=" + Quote(dir.path()) + " XDG_CONFIG_HOME=" +
               Quote(dir.File("config")) + " XDG_CACHE_HOME=" + Quote(dir.File("cache")) +
               " TELLARA_DIR=. timeout 60 " + command + " </dev/null 2>&1; echo status=$?");
}

// The lines of `text`, without the last one (the status).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (!lines.empty() && lines.back().starts_with("status=")) lines.pop_back();
  return lines;
}

class InteropE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"khard", "abook", "/usr/bin/python3"}) {
      ASSERT_EQ(Shell(std::string("command -v ") + program + " >/dev/null; echo $?"), "0\n")
          << program << " is not installed: scripts/deps.sh installs it for the tests";
    }
    dir.Write("zeb.dat", Contacts());
    ASSERT_EQ(RunIn(dir, Quote(TELLARA_BINARY) + " --export vcard out.vcf"), "status=0\n");
    cards = dir.Read("out.vcf");
  }
  // The exported cards, each as its own text.
  std::vector<std::string> Cards() const {
    std::vector<std::string> out;
    for (size_t at = 0; (at = cards.find("BEGIN:VCARD\r\n", at)) != std::string::npos;) {
      const size_t end = cards.find("END:VCARD\r\n", at) + 11;
      out.push_back(cards.substr(at, end - at));
      at = end;
    }
    return out;
  }

  TellaraDir dir;
  std::string cards;
};

TEST_F(InteropE2e, KhardListsEveryCardAndTheirBirthdays) {
  // A vdir: one card a file, the file named by the card's UID.
  std::filesystem::create_directories(dir.File("vdir"));
  std::set<std::string> uids;
  for (const std::string& card : Cards()) {
    const size_t at = card.find("\r\nUID:") + 6;
    const std::string uid = card.substr(at, card.find("\r\n", at) - at);
    EXPECT_EQ(uid.find_first_of(":/ "), std::string::npos) << uid << " cannot name a file";
    EXPECT_TRUE(uids.insert(uid).second) << uid;
    dir.Write("vdir/" + uid + ".vcf", card);
  }
  ASSERT_EQ(uids.size(), 4u);
  dir.Write("khard.conf", "[addressbooks]\n[[tellara]]\npath = " + dir.File("vdir") +
                              "\n[general]\ndefault_action = list\neditor = /bin/false\n"
                              "merge_editor = /bin/false\n[contact table]\ndisplay = first_name\n"
                              "sort = last_name\nlocalize_dates = no\nshow_uids = yes\n"
                              "[vcard]\nprivate_objects = ,\npreferred_version = 4.0\n"
                              "search_in_source_files = no\nskip_unparsable = no\n");
  const std::string list = RunIn(dir, "khard -c khard.conf list --parsable");
  ASSERT_TRUE(list.ends_with("status=0\n")) << list;
  std::set<std::string> listed;
  for (const std::string& line : Lines(list)) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ(uids.count(line.substr(0, tab)), 1u) << line;
    listed.insert(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
  }
  EXPECT_EQ(listed, (std::set<std::string>{"Ann Lee", "Bob Stone", "Cy Moss", "Dee Park"})) << list;

  const std::string birthdays = RunIn(dir, "khard -c khard.conf birthdays --parsable");
  EXPECT_EQ(birthdays, "1990.01.02\tAnn Lee\n1900.02.03\tBob Stone\nstatus=0\n")
      << "a birthday without a year is khard's 1900";
  // And the rest of a card as khard reads it.
  std::string annUid;
  for (const std::string& uid : uids) {
    if (dir.Read("vdir/" + uid + ".vcf").find("FN:Ann Lee") != std::string::npos) annUid = uid;
  }
  const std::string ann = RunIn(dir, "khard -c khard.conf show --format yaml --uid " + annUid);
  EXPECT_NE(ann.find("K\xC3\xB6ln"), std::string::npos) << ann;
  EXPECT_NE(ann.find("\xC2\xAB"
                     "caf\xC3\xA9\xC2\xBB, ok; fine"),
            std::string::npos)
      << ann;
}

TEST_F(InteropE2e, PythonVobjectParsesEveryCardWithValidation) {
  dir.Write("check.py",
            "import sys, vobject\n"
            "text = open(sys.argv[1], newline='').read()\n"
            "for card in vobject.readComponents(text, validate=True):\n"
            "    card.validate(raiseException=True)\n"
            "    print(card.uid.value, card.rev.value, card.fn.value, sep='|')\n");
  const std::string out = RunIn(dir, "/usr/bin/python3 check.py out.vcf");
  ASSERT_TRUE(out.ends_with("status=0\n")) << out;
  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), 4u) << out;
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    // "uid|rev|name": a plain UUID and a UTC time.
    const size_t bar = line.find('|');
    const size_t second = line.find('|', bar + 1);
    ASSERT_NE(second, std::string::npos) << line;
    EXPECT_EQ(bar, 36u) << line;
    const std::string rev = line.substr(bar + 1, second - bar - 1);
    EXPECT_EQ(rev.size(), 16u) << line;
    EXPECT_TRUE(rev[8] == 'T' && rev.back() == 'Z') << line;
    names.push_back(line.substr(second + 1));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Ann Lee", "Bob Stone", "Cy Moss", "Dee Park"}));
}

TEST_F(InteropE2e, AbookConvertsTheCardsAndItsOwnComeBack) {
  const std::string converted = RunIn(
      dir, "abook --convert --informat vcard --infile out.vcf --outformat abook --outfile ab.txt");
  ASSERT_EQ(converted, "status=0\n");
  const std::string book = dir.Read("ab.txt");
  for (const char* held : {"name=Ann Lee", "name=Bob Stone", "name=Cy Moss", "name=Dee Park",
                           "email=ann@example.com", "city=K\xC3\xB6ln"}) {
    EXPECT_NE(book.find(held), std::string::npos) << held << " in\n" << book;
  }
  // abook's vCards of the same contacts, imported (a dry run) by TELLARA.
  ASSERT_EQ(RunIn(dir,
                  "abook --convert --informat abook --infile ab.txt --outformat vcard "
                  "--outfile ab.vcf"),
            "status=0\n");
  const std::string back = RunIn(dir, Quote(TELLARA_BINARY) + " --import ab.vcf --dry-run");
  EXPECT_TRUE(
      back.ends_with("4 contacts read; a dry run writes nothing (zeb.dat would hold 8 of "
                     "1000)\nstatus=0\n"))
      << back;
  for (const char* name : {"Lee, Ann\n", "Stone, Bob\n", "Moss, Cy\n", "Park, Dee\n"}) {
    EXPECT_NE(back.find(name), std::string::npos) << name << back;
  }
}

}  // namespace
}  // namespace tellara::e2e
