// Shared pieces of the report tests: contacts with every kind of field, the
// lines of a report file or printout, and runs that end with the key script.
#pragma once

#include <string>
#include <vector>

#include "data/data_test_support.h"
#include "platform/keys.h"
#include "reports/page_layout.h"
#include "reports/report_run.h"
#include "reports/report_sink.h"

namespace tellara::testing {

// Ada Lovelace with a home address, a work city, a birthday, a spouse with a
// birthday lacking its year, an Other 1 and remarks; no anniversary.
inline ContactRecord Ada() {
  ContactRecord r;
  const std::pair<Field, const char*> values[] = {
      {Field::title, "Lady"},
      {Field::firstMiddle, "Ada"},
      {Field::lastName, "Lovelace"},
      {Field::who, "mathematician"},
      {Field::birthMonth, "12"},
      {Field::birthDay, "10"},
      {Field::birthYear, "1815"},
      {Field::nickname, "Ada"},
      {Field::company, "Engines Ltd"},
      {Field::job, "Analyst"},
      {Field::homeStreet1, "12 St James Square"},
      {Field::homeCity, "London"},
      {Field::homeState, "LN"},
      {Field::homeZip, "SW1Y 4JH"},
      {Field::homePhone, "020 7946 0001"},
      {Field::homeEmailOther, "ada@engines.uk"},
      {Field::workCity, "Cambridge"},
      {Field::spouseName, "William"},
      {Field::spouseBirthMonth, "05"},
      {Field::spouseBirthDay, "21"},
      {Field::other1Name, "Byron"},
      {Field::other1BirthMonth, "12"},
      {Field::other1BirthDay, "10"},
      {Field::other1BirthYear, "1835"},
      {Field::remarks, "First programmer"},
      {Field::codes, "AB"},
  };
  for (const auto& [field, text] : values) r.Set(field, text);
  return r;
}

// Ada with a work phone and FAX too: three lines of the phone list as the
// first run ticks its items.
inline ContactRecord AdaWithWorkPhones() {
  ContactRecord r = Ada();
  r.Set(Field::workPhone, "555-0101");
  r.Set(Field::workFax, "555-0102");
  return r;
}

// Ada with a work street: a home and a work entry of the address list.
inline ContactRecord AdaWithWorkStreet() {
  ContactRecord r = Ada();
  r.Set(Field::workStreet1, "Trinity Street");
  return r;
}

// Ada's record block as a text file holds it, thirteen lines of 76.
inline const std::vector<std::string> kAdaBlock = {
    "NAME   Title: Lady  First/Middle: Ada                  Last: Lovelace       ",
    "Who: mathematician              Birthday: 12/10/1815 Anniversary:   /  /    ",
    "Nickname: Ada        Company: Engines Ltd               Job: Analyst        ",
    "CONTACT       -------------Home-------------  -------------Work-------------",
    "Street 1:     12 St James Square                                            ",
    "Street 2:                                                                   ",
    "City/St/Zip:  London         , LN SW1Y 4JH    Cambridge      ,              ",
    "Phone/FAX:    020 7946 0001                                                 ",
    "Email/Other:  ada@engines.uk                                                ",
    "FAMILY    ------------------Birthday-            ------------------Birthday-",
    "Spouse:   William          05/21/      Other 2:                     /  /    ",
    "Other 1:  Byron            12/10/1835  Other 3:                     /  /    ",
    "Remarks: First programmer                                        Codes: AB  ",
};

// `lines` as they stand on paper: three columns further right.
inline std::vector<std::string> OnPaper(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) out.push_back(line.empty() ? line : "   " + line);
  return out;
}

inline std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}
inline const std::string kTextRule = Repeat('\xCD', 76);
inline const std::string kPaperRule = "   " + Repeat('=', 76);

// The lines of a report: split at CR LF, and after a form feed, which stays
// at the end of the last line of its page (what follows the form feed is the
// first line of the next page).
inline std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, 2, "\r\n") == 0) {
      lines.push_back(line);
      line.clear();
      ++i;
    } else if (bytes[i] == '\f') {
      lines.push_back(line + '\f');
      line.clear();
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A line of a report: `text` at `col`, the rest of the line after it.
inline std::string FromColumn(int col, const std::string& text, const std::string& rest = "") {
  return Repeat(' ', static_cast<size_t>(col - 1)) + text + rest;
}
// `left` filled with blanks up to just before column `col`, then `right`.
inline std::string Columns(const std::string& left, int col, const std::string& right) {
  std::string line = left;
  line.resize(static_cast<size_t>(col - 1), ' ');
  return line + right;
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

class ReportTest : public ContactsTest {
 protected:
  void FreshCase() override {
    ContactsTest::FreshCase();
    // A key queued for a prompt or a message is not taken by the run's look
    // for Esc; Esc during a run comes with PressAtLook.
    hp.keyboard.typeAhead = false;
  }
  std::string Printed() const { return hp.printer.output; }

  using Generator = void (*)(const ContactRecord&, ReportSink&);
  struct Output {
    std::vector<std::string> text;
    std::vector<std::string> paper;
    int entries;
  };
  // The entries `generate` writes for `record` in a text file and on paper
  // (laid out as `format`), and how many.
  Output Entries(Generator generate, const ContactRecord& record,
                 const platform::PageFormat& format = kReportPageFormat) {
    entryCount = 0;
    {
      TextFileSink file("LIST.TXT");
      generate(record, file);
      file.Finish();
    }
    const int entries = entryCount;
    const size_t printedBefore = Printed().size();
    PrinterSink paper(format);
    generate(record, paper);
    paper.Finish();
    EXPECT_EQ(entryCount, 2 * entries) << "the same entries on both";
    return {LinesOf(dir.Read("LIST.TXT")), LinesOf(Printed().substr(printedBefore)), entries};
  }
};

}  // namespace tellara::testing
