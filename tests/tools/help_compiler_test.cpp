// The help compiler and the support files it builds: ZEB.HLP and ZEB.IDX from
// the page sources, and the error messages in ZEB.ERR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help_format.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace tellara {
namespace {

using testing::TempDir;

// A file that cannot be opened gives an empty string, so the tests on the shipped files first
// assert that the text is not empty.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the compiler on `dir`/src, writing `dir`/zeb.hlp and `dir`/zeb.idx.
// Returns the exit status; what it said on standard error lands in `errors`.
int RunCompiler(const TempDir& dir, std::string& errors) {
  // The single quotes keep the shell from splitting paths at blanks. Standard error goes to a file
  // in the same directory, so the message can be read back after the run.
  const std::string cmd = std::string("'") + TELLARA_HELP_COMPILER + "' '" + dir.File("src") +
                          "' '" + dir.File("zeb.hlp") + "' '" + dir.File("zeb.idx") + "' 2> '" +
                          dir.File("stderr.txt") + "'";
  // On POSIX systems this is a wait status, not the bare exit code: exit code 1 comes back as 256.
  // Compare it with 0 only.
  const int status = std::system(cmd.c_str());
  errors = dir.Read("stderr.txt");
  return status;
}

void WriteSource(const TempDir& dir, const std::string& name, const std::string& text) {
  // Succeeds without change when the directory is already there, so a test can write several
  // sources one after another.
  fs::create_directories(dir.File("src"));
  dir.Write("src/" + name, text);
}

std::string Lines(int count, const std::string& line = "text") {
  std::string out;
  for (int i = 0; i < count; ++i) out += line + "\n";
  return out;
}

// Record n (from 1) of a ZEB.HLP image: its length field and its text.
struct Record {
  int length;
  std::string text;
  std::string rest;  // the bytes after the text
};
Record RecordAt(const std::string& hlp, long n) {
  // Records count from 1, so record 23 starts at byte 22 * 128 = 2816. substr throws when the
  // start lies past the end of the image, so check the image size before asking for a record.
  const std::string rec = hlp.substr((n - 1) * help::kRecordLength, help::kRecordLength);
  // The low byte comes first. The casts matter where char is signed: a byte of 0x80 or more would
  // otherwise turn negative and spoil the sum.
  const int length = static_cast<unsigned char>(rec[0]) | (static_cast<unsigned char>(rec[1]) << 8);
  // A length above 126 makes the last substr start past the 128-byte record and throw; exactly 126
  // leaves `rest` empty.
  return {length, rec.substr(2, length), rec.substr(2 + length)};
}

struct IndexEntry {
  long firstRecord;
  std::string topic;
  std::string seeAlso;
};
std::vector<IndexEntry> ParseIndex(const std::string& idx) {
  const auto values = help::ReadSequentialValues(idx);
  EXPECT_EQ(values.size() % 3, 0u) << "the index is not made of three-value entries";
  std::vector<IndexEntry> entries;
  // The EXPECT above does not stop the function, so the bound i + 2 drops an incomplete last entry
  // instead of reading past the values. stol throws when a record number does not start with a
  // number.
  for (size_t i = 0; i + 2 < values.size(); i += 3) {
    entries.push_back({std::stol(values[i]), values[i + 1], values[i + 2]});
  }
  return entries;
}

TEST(HelpCompiler, CompilesPagesIntoRecordsAndIndex) {
  TempDir dir;
  const std::string longest(help::kMaxLineLength, 'x');
  // The longest cross-reference line the index may hold, commas and all.
  const std::string seeAlso = "A=Alpha, B=Beta, C=Gamma, D=Delta, E=Epsilon, F=Zeta, G=Et";
  // Guards the test's own data: the text must sit exactly on the limit of 58, or the accepted side
  // of the boundary would not be tested.
  ASSERT_EQ(seeAlso.size(), static_cast<size_t>(help::kMaxSeeAlsoLength));
  // Sorted by file name: b_first.txt comes before c_second.txt.
  WriteSource(dir, "c_second.txt",
              "TOPIC: SECOND PAGE\r\nSEE:\r\nonly line\r\n\r\n\r\n");  // CR LF, blank tail
  // Written after c_second.txt, so being first in the output must come from sorting. The page is
  // exactly full: the text line, a blank one, the 76-character one and 19 more make 22.
  WriteSource(dir, "b_first.txt",
              "TOPIC: FIRST PAGE\nSEE: " + seeAlso + "\n" + "Line one \xC6\x92" +
                  "1 \xE2\x94\x80\xE2\x96\xBA \xC2\xBD\n" + "\n" + longest + "\n" + Lines(19));
  // Skipped for its extension. Were it read, its missing TOPIC: line would make the whole run
  // fail.
  WriteSource(dir, "notes.md", "not a page");

  std::string errors;
  ASSERT_EQ(RunCompiler(dir, errors), 0) << errors;
  const std::string hlp = dir.Read("zeb.hlp");
  ASSERT_EQ(hlp.size(), 2u * help::kPageLines * help::kRecordLength);

  // Page 1: code page 437 bytes (159 florin, 196 line, 16 triangle, 171 half).
  const Record first = RecordAt(hlp, 1);
  // The literal is split after \x9F because a hex escape takes every hex digit that follows, so
  // the 1 would become part of it.
  EXPECT_EQ(first.text,
            "Line one \x9F"
            "1 \xC4\x10 \xAB");
  EXPECT_EQ(first.length, 16);
  // 128 bytes less 2 for the length and 16 of text leave 110 zero bytes.
  EXPECT_EQ(first.rest, std::string(help::kRecordLength - 2 - 16, '\0'));
  EXPECT_EQ(RecordAt(hlp, 2).length, 0);
  EXPECT_EQ(RecordAt(hlp, 3).text, longest);
  EXPECT_EQ(RecordAt(hlp, 22).text, "text");
  // Page 2: one line, then 21 empty records.
  EXPECT_EQ(RecordAt(hlp, 23).text, "only line");
  // Page 2 starts at record 23 and has one line, so 24 to 44 are padding. The blank lines at the
  // end of its source are dropped, which gives the same empty records.
  for (int n = 24; n <= 44; ++n) {
    const Record r = RecordAt(hlp, n);
    EXPECT_EQ(r.length, 0) << "record " << n;
    EXPECT_EQ(r.rest, std::string(help::kRecordLength - 2, '\0')) << "record " << n;
  }

  const std::string idx = dir.Read("zeb.idx");
  // The second entry says 23 because every page takes 22 records, however few lines it has.
  EXPECT_EQ(idx, "1,\"FIRST PAGE\",\"" + seeAlso + "\"\r\n23,\"SECOND PAGE\",\"\"\r\n");
  const auto entries = ParseIndex(idx);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].firstRecord, 1);
  EXPECT_EQ(entries[0].topic, "FIRST PAGE");
  EXPECT_EQ(entries[0].seeAlso, seeAlso);  // the commas stay inside the quotes
  EXPECT_EQ(entries[1].firstRecord, 23);
  EXPECT_EQ(entries[1].seeAlso, "");
}

// Each case breaks one rule of the page source and expects a failing status, the place of the
// error in the message and no output files.
TEST(HelpCompiler, RefusesBadSourcesNamingFileAndLine) {
  struct Case {
    const char* what;
    std::string source;
    std::string where;  // "file:line" expected in the message
  };
  // The expected line is that of the file, headers included: with 23 page lines the first one too
  // many is 2 + 23 = 25. Lengths count after conversion: 76 letters and a three-byte line
  // character are 79 bytes of UTF-8 but 77 characters, still one over the limit.
  const std::vector<Case> cases = {
      {"page of 23 lines", "TOPIC: T\nSEE:\n" + Lines(23), "page.txt:25"},
      {"line of 77 characters", "TOPIC: T\nSEE:\nok\n" + std::string(77, 'y') + "\n", "page.txt:4"},
      {"77 characters counted after conversion",
       "TOPIC: T\nSEE:\n" + std::string(76, 'y') + "\xE2\x94\x80\n", "page.txt:3"},
      {"cross-reference line of 59 characters",
       "TOPIC: T\nSEE: " + std::string(59, 's') + "\nline\n", "page.txt:2"},
      {"double quote in the topic", "TOPIC: SAY \"HI\"\nSEE:\nline\n", "page.txt:1"},
      {"double quote in the cross-reference line", "TOPIC: T\nSEE: A=\"x\"\nline\n", "page.txt:2"},
      {"no topic line", "SEE:\nTOPIC: T\nline\n", "page.txt:1"},
      {"empty topic", "TOPIC:   \nSEE:\nline\n", "page.txt:1"},
      {"no cross-reference line", "TOPIC: T\nline\n", "page.txt:2"},
      {"character outside code page 437", "TOPIC: T\nSEE:\n5 \xE2\x82\xAC\n", "page.txt:3"},
      {"tab", "TOPIC: T\nSEE:\na\tb\n", "page.txt:3"},
      {"broken UTF-8", "TOPIC: T\nSEE:\nab\xC3\n", "page.txt:3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so an output file found below can only come from this run.
    TempDir dir;
    WriteSource(dir, "page.txt", c.source);
    std::string errors;
    EXPECT_NE(RunCompiler(dir, errors), 0);
    EXPECT_NE(errors.find(c.where), std::string::npos) << errors;
    // Output is written only after all sources have been parsed, so a refusal leaves neither file
    // behind.
    EXPECT_FALSE(dir.Exists("zeb.hlp"));
    EXPECT_FALSE(dir.Exists("zeb.idx"));
  }
}

TEST(HelpCompiler, RefusesADuplicateTopicNamingBothFiles) {
  TempDir dir;
  WriteSource(dir, "a.txt", "TOPIC: SAME\nSEE:\none\n");
  WriteSource(dir, "b.txt", "TOPIC: SAME\nSEE:\ntwo\n");
  std::string errors;
  EXPECT_NE(RunCompiler(dir, errors), 0);
  EXPECT_NE(errors.find("b.txt:1"), std::string::npos) << errors;
  EXPECT_NE(errors.find("a.txt"), std::string::npos) << errors;
  EXPECT_NE(errors.find("SAME"), std::string::npos) << errors;
  EXPECT_FALSE(dir.Exists("zeb.hlp"));
}

TEST(HelpCompiler, RefusesADirectoryWithoutPages) {
  TempDir dir;
  // The directory exists but is empty, so the refusal comes from the check for pages and not from
  // the one for a directory.
  fs::create_directories(dir.File("src"));
  std::string errors;
  EXPECT_NE(RunCompiler(dir, errors), 0);
  EXPECT_NE(errors.find("no help pages"), std::string::npos) << errors;
}

// The pages the program asks for, and the letters each page accepts besides
// M and H (which every page accepts).
const std::map<std::string, std::string>& TopicLetters() {
  // Static, so every call returns the same map. The test below compares an iterator from one call
  // with end() from another, which is valid only within one map.
  static const std::map<std::string, std::string> letters = {
      {"MAIN MENU", "PF123CUO"},
      {"HELP", ""},
      {"ZEB FILE MENU", "AED"},
      {"ADDING RECORDS", "KTQ"},
      {"EDITING RECORDS", "KTQ"},
      {"DELETING RECORDS", ""},
      {"FILTERS MENU", "CSZUR"},
      {"USING CITY FILTERS", ""},
      {"USING STATE FILTERS", ""},
      {"USING ZIP CODE FILTERS", ""},
      {"USING CODE FILTERS", ""},
      {"REMOVING ALL FILTERS", ""},
      {"REPORT FORMAT MENU", "CAPDLRE"},
      {"COMPLETE REPORT MENU", "PDOQ"},
      {"SPECIAL REPORT MENU", "PD"},
      {"COMPLETE RECORDS REPORTS", ""},
      {"ADDRESS LIST REPORTS", ""},
      {"PHONE LIST REPORTS", ""},
      {"IMPORTANT DATES REPORTS", ""},
      {"MAILING LABELS LIST", ""},
      {"NOTE/ROLODEX CARDS LIST", ""},
      {"PRINTING ENVELOPES", ""},
      {"PRINTING REPORTS", ""},
      {"SAVING REPORTS TO TEXT FILE", ""},
      {"VIEWING REPORTS ON SCREEN", "Q"},
      {"QUICK PRINTING", ""},
      {"CHECKING DATES", ""},
      {"UNDOING CHANGES", ""},
      {"OPTIONS MENU", "PDSOC"},
      {"UPDATING PERSONAL DATA", "KTQ"},
      {"SETTING DATE CHECKS", ""},
      {"TOGGLING SOUND ON/OFF", ""},
      {"PRINT OPTIONS MENU", "CAPILRE"},
      {"COMPLETE RECORD LIST OPTIONS", ""},
      {"ADDRESS LIST OPTIONS", ""},
      {"PHONE LIST OPTIONS", ""},
      {"PRINT IMPORTANT DATE OPTIONS", ""},
      {"PRINT DATE LIST OPTIONS", ""},
      {"MAILING LABEL OPTIONS", ""},
      {"NOTE/ROLODEX CARD OPTIONS", ""},
      {"ENVELOPE FORMAT OPTIONS", ""},
      {"COLORS MENU", "AC"},
      {"ALTERNATE COLORS", ""},
      {"CUSTOM COLORS", ""},
      {"EDITING KEYS", ""},
      {"EDITING TIPS", ""},
  };
  return letters;
}

// The keys a cross-reference line names: every "X=" that starts a word.
std::multiset<char> NamedKeys(const std::string& line) {
  // A multiset keeps repeats, so a letter named twice on the line shows up as a mismatch later.
  std::multiset<char> keys;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    // In "A=Alpha, B=Beta" A counts because it starts the line and B because a blank precedes it.
    // In "F1=Help" nothing counts, since the 1 follows another character.
    if (line[i] != ' ' && line[i + 1] == '=' && (i == 0 || line[i - 1] == ' ')) {
      keys.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(line[i]))));
    }
  }
  return keys;
}

TEST(ShippedHelp, HasAPageForEveryTopicWithTheRightCrossReferences) {
  const fs::path support = TELLARA_SUPPORT_DIR;
  const std::string hlp = ReadFile(support / "zeb.hlp");
  const auto entries = ParseIndex(ReadFile(support / "zeb.idx"));
  ASSERT_FALSE(hlp.empty());
  ASSERT_EQ(hlp.size() % help::kRecordLength, 0u);
  const long records = static_cast<long>(hlp.size() / help::kRecordLength);

  std::set<std::string> topics;
  for (const auto& e : entries) {
    SCOPED_TRACE(e.topic);
    EXPECT_TRUE(topics.insert(e.topic).second) << "topic twice in the index";
    auto known = TopicLetters().find(e.topic);
    // Has to be an ASSERT, because `known` is dereferenced further down.
    ASSERT_NE(known, TopicLetters().end()) << "a page for a topic the program never asks for";

    // The page: 22 records inside the file, each line fits the screen.
    ASSERT_GE(e.firstRecord, 1);
    // The last of the page's 22 records must exist before RecordAt is called: a page starting at
    // 23 needs at least 44 records.
    ASSERT_LE(e.firstRecord + help::kPageLines - 1, records);
    int filled = 0;
    for (int k = 0; k < help::kPageLines; ++k) {
      const Record r = RecordAt(hlp, e.firstRecord + k);
      EXPECT_LE(r.length, help::kMaxLineLength) << "line " << k + 1;
      if (r.length > 0) ++filled;
    }
    EXPECT_GE(filled, 10) << "the page is nearly empty";

    // The cross-reference line names exactly the page's letters; the viewer
    // itself shows M=Main H=Help right after it, so the line leaves a blank
    // before column 59 and does not name M or H again.
    EXPECT_LT(e.seeAlso.size(), static_cast<size_t>(help::kMaxSeeAlsoLength)) << e.seeAlso;
    const std::multiset<char> named = NamedKeys(e.seeAlso);
    EXPECT_EQ(named.count('M'), 0u) << e.seeAlso;
    EXPECT_EQ(named.count('H'), 0u) << e.seeAlso;
    // M and H are added to both sides, so the comparison covers the full set of keys. For OPTIONS
    // MENU the line must name P, D, S, O and C once each, in whatever order.
    std::multiset<char> shown = named;
    shown.insert('M');
    shown.insert('H');
    std::multiset<char> accepted(known->second.begin(), known->second.end());
    accepted.insert('M');
    accepted.insert('H');
    EXPECT_EQ(shown, accepted) << e.seeAlso;
  }
  // The loop above finds pages with unknown or repeated topics; this one finds topics that have no
  // page.
  for (const auto& [topic, letters] : TopicLetters()) {
    EXPECT_EQ(topics.count(topic), 1u) << "no page for " << topic;
  }
}

TEST(ShippedErrorMessages, ExplainEveryFailureNumberWithinTheErrorBox) {
  // Read from the source tree, while the help files above come from the support directory.
  const std::string text = ReadFile(fs::path(TELLARA_SOURCE_DIR) / "support" / "zeb.err");
  ASSERT_FALSE(text.empty());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "a line end without CR";
    }
  }
  EXPECT_TRUE(text.ends_with("\r\n"));

  const auto values = help::ReadSequentialValues(text);
  // The loop below reads i + 1 and i + 2 without a bound of its own, so an incomplete entry must
  // end the test here.
  ASSERT_EQ(values.size() % 3, 0u);
  ASSERT_FALSE(values.empty());
  std::map<int, std::pair<std::string, std::string>> entries;
  for (size_t i = 0; i < values.size(); i += 3) {
    SCOPED_TRACE(values[i]);
    size_t used = 0;
    const int number = std::stoi(values[i], &used);
    // stoi stops at the first character that is not part of a number: "24x" gives 24 with `used` 2
    // against a size of 3.
    EXPECT_EQ(used, values[i].size()) << "not a number";
    // With nine values the last entry starts at 6, and 6 + 3 is the size. Only that entry may have
    // a negative number.
    const bool last = i + 3 == values.size();
    EXPECT_EQ(number < 0, last) << "the end marker, and only it, has a negative number";
    // emplace keeps the first entry for a number and reports false for a second one.
    EXPECT_TRUE(entries.emplace(number, std::make_pair(values[i + 1], values[i + 2])).second)
        << "number twice";
    for (const auto* line : {&values[i + 1], &values[i + 2]}) {
      EXPECT_FALSE(line->empty());
      EXPECT_LE(line->size(), 66u) << *line;
      for (char c : *line) {
        // Bytes of 128 and up fail whether char is signed (negative, below 32) or unsigned (not
        // below 127).
        EXPECT_TRUE(c >= 32 && c < 127) << *line;
      }
    }
  }

  // The failures the program's work can meet, and 13, which a damaged help
  // index raises (a record number that is not a number).
  for (int number : {7,  13, 14, 24, 25, 27, 52, 53, 54, 55, 57, 58,
                     61, 62, 63, 64, 67, 68, 70, 71, 72, 75, 76}) {
    EXPECT_EQ(entries.count(number), 1u) << "no entry for failure " << number;
  }
  // Printer failures tell where the printer is chosen.
  for (int number : {24, 25, 27, 57, 68}) {
    // operator[] adds an empty pair for a missing number, which then fails the search too.
    const auto& [first, second] = entries[number];
    EXPECT_NE((first + second).find("README"), std::string::npos) << number;
  }
  // The catch-all's first line is completed with "<number> at <location>".
  const auto& catchAll = entries.begin()->second;
  // The map is ordered by number, so the negative entry comes first, at begin().
  ASSERT_LT(entries.begin()->first, 0);
  EXPECT_TRUE(catchAll.first.ends_with(" ")) << catchAll.first;
  // The sample ending has 12 characters, so the first line may have at most 54 of the 66.
  EXPECT_LE(catchAll.first.size() + std::string("999 at 99999").size(), 66u);
}

}  // namespace
}  // namespace tellara
