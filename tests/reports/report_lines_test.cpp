// The text routines every report shares: the placing rule of both sinks, the
// city and street lines, and the directory line of the name prompt.
#include <functional>

#include "reports/page_layout.h"
#include "reports/report_lines.h"
#include "reports/report_prompts.h"
#include "reports/report_sink.h"
#include "reports/report_test_support.h"

namespace tellara::testing {
namespace {

class ReportLinesTest : public ReportTest {
 protected:
  // What `write` puts into a text file and onto paper.
  std::pair<std::string, std::string> OnBothSinks(const std::function<void(ReportSink&)>& write) {
    {
      TextFileSink file("LINES.TXT");
      write(file);
      file.Finish();
    }
    PrinterSink paper(kReportPageFormat);
    write(paper);
    paper.Finish();
    return {dir.Read("LINES.TXT"), hp.printer.jobs.back().bytes};
  }
};

// Placing at column c: a line holding c or more characters is ended first,
// then blanks fill it up to column c - 1. On paper the same layout column
// stands printLeftMargin - 1 = 3 columns further right.
TEST_F(ReportLinesTest, PlacingAtAColumn) {
  const struct {
    const char* what;
    const char* before;  // the current line
    int col;
    const char* text;
    const char* paper;
  } cases[] = {
      {"an empty line is filled up to the column", "", 5, "    x", "       x"},
      {"column 1 of an empty line adds nothing", "", 1, "x", "   x"},
      {"a shorter line is filled", "abc", 5, "abc x", "   abc x"},
      {"a line just short of the column continues", "abcd", 5, "abcdx", "   abcdx"},
      {"a line holding c characters is ended", "abcde", 5, "abcde\r\n    x",
       "   abcde\r\n       x"},
      {"a column left of the line starts a new line", "abcdefgh", 3, "abcdefgh\r\n  x",
       "   abcdefgh\r\n     x"},
  };
  for (const auto& c : cases) {
    const auto [text, paper] = OnBothSinks([&c](ReportSink& sink) {
      if (*c.before != '\0') {
        sink.Place(1);
        sink.Write(c.before);
      }
      sink.Place(c.col);
      sink.Write("x");
    });
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(paper, c.paper) << c.what;
  }
}

TEST_F(ReportLinesTest, ListColumnsRulesAndFormFeeds) {
  const auto [text, paper] = OnBothSinks([](ReportSink& sink) {
    sink.Place(4, 8);  // an address line of a list: column 4 in a file, 8 on paper
    sink.Write("street");
    sink.EndLine();
    sink.Rule();
    sink.WriteRule();
    sink.FormFeed();
  });
  EXPECT_EQ(text, "   street\r\n" + kTextRule + "\r\n" + kTextRule + "\f");
  EXPECT_EQ(paper, "       street\r\n" + kPaperRule + "\r\n" + kPaperRule + "\f")
      << "no line end before the form feed";
}

// A record's line end, form feed or escape reaches neither a text file nor
// the printer: each takes its one column as a "?", so that the line, the
// page and the placing of the next column stay as the layout has them.
TEST_F(ReportLinesTest, ControlCodesOfRecordTextAreWrittenAsQuestionMarks) {
  const auto [text, paper] = OnBothSinks([](ReportSink& sink) {
    sink.Place(1);
    sink.Write(std::string("Lee\r\nX\fY\x1B[2J\t\x7F\0!", 16));
    sink.Place(20);
    sink.Write("next");
    sink.EndLine();
    sink.FormFeed();
  });
  EXPECT_EQ(text, "Lee??X?Y?[2J?? !   next\r\n\f");
  EXPECT_EQ(paper, "   Lee??X?Y?[2J?? !   next\r\n\f");
}

TEST_F(ReportLinesTest, CityLine) {
  const struct {
    const char* city;
    const char* state;
    const char* zip;
    const char* line;
  } cases[] = {
      {"Springfield", "IL", "62704", "Springfield, IL  62704"},
      {"Springfield", "", "", "Springfield"},
      {"", "", "62704", "62704"},
      {"Springfield", "", "62704", "Springfield,   62704"},
      {"", "IL", "", "IL"},
      {"", "", "", ""},
      {"", "IL", "62704", "IL  62704"},
  };
  for (const auto& c : cases) {
    for (const Address address : {Address::Home, Address::Work}) {
      ContactRecord r;
      const bool home = address == Address::Home;
      r.Set(home ? Field::homeCity : Field::workCity, c.city);
      r.Set(home ? Field::homeState : Field::workState, c.state);
      r.Set(home ? Field::homeZip : Field::workZip, c.zip);
      EXPECT_EQ(BuildCityLine(r, address), c.line) << c.city << "|" << c.state << "|" << c.zip;
      EXPECT_EQ(BuildCityLine(r, home ? Address::Work : Address::Home), "")
          << "the other address is empty";
    }
  }
}

TEST_F(ReportLinesTest, StreetLine) {
  const struct {
    const char* street1;
    const char* street2;
    const char* line;
  } cases[] = {
      {"12 Main Street", "Apt 4", "12 Main Street, Apt 4"},
      {"12 Main Street", "", "12 Main Street"},
      {"", "Apt 4", "Apt 4"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    ContactRecord r;
    r.Set(Field::workStreet1, c.street1);
    r.Set(Field::workStreet2, c.street2);
    EXPECT_EQ(BuildStreetLine(r, Address::Work), c.line);
    EXPECT_EQ(BuildStreetLine(r, Address::Home), "");
  }
}

// Row 11 of the name prompt ends by column 79 whatever the directory: the
// middle of a long one gives way to "...".
TEST_F(ReportLinesTest, ShortenedDirectory) {
  const std::string fits(60, 'a');
  EXPECT_EQ(ShortenedDirectory(fits), fits);
  const std::string longer = "/home/" + std::string(40, 'b') + "/" + std::string(40, 'c');
  const std::string shown = ShortenedDirectory(longer);
  EXPECT_EQ(shown.size(), 60u);
  EXPECT_EQ(shown.substr(0, 6), "/home/");
  EXPECT_NE(shown.find("..."), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 20), std::string(20, 'c')) << "the end stays";
}

}  // namespace
}  // namespace tellara::testing
