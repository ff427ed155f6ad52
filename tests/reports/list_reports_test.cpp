// The address, phone and important-dates lists: their entries on both sinks,
// the item checks (also of labels and cards) and the page breaks of the
// printed lists.
#include "reports/list_reports.h"

#include "core/settings.h"
#include "reports/labels_cards.h"
#include "reports/page_layout.h"
#include "reports/report_run.h"
#include "reports/report_test_support.h"
#include "screen/frame.h"

namespace tellara::testing {
namespace {

// Checks the three lists first entry by entry and then as whole reports. The entry tests tick
// items through global settings ("X" or a blank), let Entries run one writer for one record, and
// compare the lines for the text file, the lines on paper and the number of entries. The later
// tests queue keys and start the reports themselves, to see that an empty selection is refused and
// where printed pages end. Ticks stay set from one case to the next, so each case sets or clears
// all the items its writer uses.
class ListReportsTest : public ReportTest {};

TEST_F(ListReportsTest, AddressEntries) {
  // The other records here are copies of this one and keep its work city, which must not appear
  // while only home addresses are ticked.
  ContactRecord onlyWork;
  onlyWork.Set(Field::lastName, "Hopper");
  onlyWork.Set(Field::firstMiddle, "Grace");
  onlyWork.Set(Field::workCity, "Arlington");
  ContactRecord longLines = onlyWork;
  longLines.Set(Field::homeStreet1, Repeat('a', 30));
  longLines.Set(Field::homeStreet2, Repeat('b', 8));
  longLines.Set(Field::homeCity, Repeat('c', 14));
  longLines.Set(Field::homeState, "NY");
  longLines.Set(Field::homeZip, Repeat('1', 10));
  ContactRecord fitting = longLines;
  // Street and city share a line, joined by a comma and a blank, if the whole fits. Here that is
  // 38 + 2 + 30 = 70 characters; the 40 + 2 + 30 = 72 of `longLines` are too many, so the limit
  // lies between them.
  fitting.Set(Field::homeStreet2, Repeat('b', 6));
  ContactRecord street2 = onlyWork;
  street2.Set(Field::homeStreet2, "Apt 4");

  const std::string street = Repeat('a', 30) + ", " + Repeat('b', 8);     // 40 characters
  const std::string city = Repeat('c', 14) + ", NY  " + Repeat('1', 10);  // 30 characters
  const struct {
    const char* what;
    bool home, work;
    ContactRecord record;
    // Paper has its own list because its columns do not all move by the same amount: the name and
    // the mark move by 3 (69 to 72), the address by 4 (4 to 8).
    std::vector<std::string> text, paper;
  } cases[] = {
      {"both kinds: marked, the work name with the company",
       true,
       true,
       Ada(),
       {Columns("Lovelace, Ada", 69, "* HOME *"),
        FromColumn(4, "12 St James Square, London, LN  SW1Y 4JH"),
        Columns("Lovelace, Ada, Engines Ltd", 69, "* WORK *"), FromColumn(4, "Cambridge")},
       {Columns("   Lovelace, Ada", 72, "* HOME *"),
        FromColumn(8, "12 St James Square, London, LN  SW1Y 4JH"),
        Columns("   Lovelace, Ada, Engines Ltd", 72, "* WORK *"), FromColumn(8, "Cambridge")}},
      {"home only: no mark",
       true,
       false,
       Ada(),
       {"Lovelace, Ada", FromColumn(4, "12 St James Square, London, LN  SW1Y 4JH")},
       {"   Lovelace, Ada", FromColumn(8, "12 St James Square, London, LN  SW1Y 4JH")}},
      {"home only: an empty home address gives no entry", true, false, onlyWork, {}, {}},
      {"40 and 30 characters: two lines",
       true,
       false,
       longLines,
       {"Hopper, Grace", FromColumn(4, street), FromColumn(4, city)},
       {"   Hopper, Grace", FromColumn(8, street), FromColumn(8, city)}},
      {"38 and 30 characters: one line",
       true,
       false,
       fitting,
       {"Hopper, Grace", FromColumn(4, Repeat('a', 30) + ", " + Repeat('b', 6) + ", " + city)},
       {"   Hopper, Grace", FromColumn(8, Repeat('a', 30) + ", " + Repeat('b', 6) + ", " + city)}},
      {"street 2 alone: no stray comma",
       true,
       false,
       street2,
       {"Hopper, Grace", FromColumn(4, "Apt 4")},
       {"   Hopper, Grace", FromColumn(8, "Apt 4")}},
  };
  for (const auto& c : cases) {
    addrListHome = c.home ? "X" : " ";
    addrListWork = c.work ? "X" : " ";
    const Output out = Entries(WriteAddressEntries, c.record);
    EXPECT_EQ(out.text, c.text) << c.what;
    EXPECT_EQ(out.paper, c.paper) << c.what;
    // Entries count addresses, not lines: the address split over two lines is still one entry. The
    // 2 is right only because the one record used with both kinds ticked has both addresses.
    EXPECT_EQ(out.entries, c.home && c.work ? 2 : static_cast<int>(!c.text.empty())) << c.what;
  }
}

TEST_F(ListReportsTest, PhoneEntries) {
  // This record has a number, but not of a ticked kind, so its name is still listed, with nothing
  // beside it. `nothing` below has no number of any kind and is left out even with all six ticked.
  ContactRecord workFax;
  workFax.Set(Field::lastName, "Hopper");
  workFax.Set(Field::firstMiddle, "Grace");
  workFax.Set(Field::workFax, "555-0199");
  ContactRecord longName;
  longName.Set(Field::lastName, "Featherstonehau");       // 15, the field's width
  // The limit of 30 leaves one blank before the items at column 32. Over it, all first and middle
  // names shrink to a single initial, "M.", not one for each.
  longName.Set(Field::firstMiddle, "Margaret Ann Jane");  // 15 + 2 + 17 = 34
  longName.Set(Field::homePhone, "555-0100");
  ContactRecord three = Ada();
  three.Set(Field::workPhone, "555-0101");
  three.Set(Field::workFax, "555-0102");
  ContactRecord nothing;
  nothing.Set(Field::lastName, "Nobody");

  // The cases name their items by position in this array: 0 to 2 are home phone, FAX and e-mail, 3
  // to 5 the same for work. A new order here would change what `ticked` means.
  std::string* const all[] = {&phoneListHomePhone, &phoneListHomeFax, &phoneListHomeEmail,
                              &phoneListWorkPhone, &phoneListWorkFax, &phoneListWorkEmail};
  const struct {
    const char* what;
    std::vector<int> ticked;  // indexes into `all`
    ContactRecord record;
    std::vector<std::string> text, paper;
  } cases[] = {
      {"home phone only: a record with only a work FAX stands alone",
       {0},
       workFax,
       {"Hopper, Grace"},
       {"   Hopper, Grace"}},
      {"a name over 30 characters keeps the initial",
       {0},
       longName,
       {Columns("Featherstonehau, M.", 32, "Home Phone:   555-0100      ")},
       {Columns("   Featherstonehau, M.", 36, "Home Phone:   555-0100      ")}},
      {"three items: the first beside the name",
       {0, 3, 4},
       three,
       {Columns("Lovelace, Ada", 32, "Home Phone:   020 7946 0001 "),
        FromColumn(32, "Work Phone:   555-0101      "),
        FromColumn(32, "Work FAX:     555-0102      ")},
       {Columns("   Lovelace, Ada", 36, "Home Phone:   020 7946 0001 "),
        FromColumn(36, "Work Phone:   555-0101      "),
        FromColumn(36, "Work FAX:     555-0102      ")}},
      {"a record without phones gives no entry", {0, 1, 2, 3, 4, 5}, nothing, {}, {}},
  };
  for (const auto& c : cases) {
    // All six are cleared first, so no tick is left from the case before.
    for (std::string* s : all) *s = " ";
    for (int i : c.ticked) *all[i] = "X";
    const Output out = Entries(WritePhoneEntry, c.record);
    EXPECT_EQ(out.text, c.text) << c.what;
    EXPECT_EQ(out.paper, c.paper) << c.what;
    // A record is one entry however many lines it takes: three items still count 1, unlike
    // addresses, where home and work count separately.
    EXPECT_EQ(out.entries, c.text.empty() ? 0 : 1) << c.what;
  }
}

TEST_F(ListReportsTest, DateEntries) {
  ContactRecord noMonth = Ada();
  // Both ways of having no month are covered, "00" here and an empty field for the spouse. The
  // days are still there, so the month alone decides that a date is skipped.
  noMonth.Set(Field::birthMonth, "00");
  noMonth.Set(Field::spouseBirthMonth, "");
  noMonth.Set(Field::annivMonth, "06");
  noMonth.Set(Field::annivDay, "08");
  noMonth.Set(Field::annivYear, "1835");
  ContactRecord family = Ada();
  family.Set(Field::other2Name, "Annabella");
  family.Set(Field::other2BirthMonth, "05");
  family.Set(Field::other2BirthDay, "17");
  family.Set(Field::other3Name, "{Other 3}");
  // A month with a leading blank counts as a month and is printed as entered, giving " 1/ 2/" and
  // not "01/02/".
  family.Set(Field::other3BirthMonth, " 1");
  family.Set(Field::other3BirthDay, " 2");

  const struct {
    const char* what;
    bool birthday, anniversary, spouse, others;
    ContactRecord record;
    // One list serves both sinks, because on paper a date line is only moved to the right as a
    // whole, which OnPaper does to the expected text.
    std::vector<std::string> text;
  } cases[] = {
      {"a year left blank is four blanks",
       true,
       true,
       true,
       true,
       Ada(),
       {"12/10/1815  B'day for Ada Lovelace", "05/21/      B'day for William Lovelace",
        "12/10/1835  B'day for Byron Lovelace"}},
      {"month 00 and a blank month are skipped; the anniversary names both",
       true,
       true,
       true,
       false,
       noMonth,
       {"06/08/1835  Anniv for Ada & William Lovelace"}},
      {"three others give three lines",
       false,
       false,
       false,
       true,
       family,
       {"12/10/1835  B'day for Byron Lovelace", "05/17/      B'day for Annabella Lovelace",
        " 1/ 2/      B'day for {Other 3} Lovelace"}},
      {"nothing ticked that the record has", false, false, true, false, noMonth, {}},
  };
  for (const auto& c : cases) {
    dateListBirthday = c.birthday ? "X" : " ";
    dateListAnniversary = c.anniversary ? "X" : " ";
    dateListSpouseBirthday = c.spouse ? "X" : " ";
    dateListOthersBirthdays = c.others ? "X" : " ";
    const Output out = Entries(WriteDateEntries, c.record);
    EXPECT_EQ(out.text, c.text) << c.what;
    EXPECT_EQ(out.paper, OnPaper(c.text)) << c.what;
    // Each date is an entry of its own, so Ada's three birthdays count 3.
    EXPECT_EQ(out.entries, static_cast<int>(c.text.size())) << c.what;
  }
}

// A list, the labels or the cards with nothing selected say so and go no
// further: no prompt, no file, no printing.
TEST_F(ListReportsTest, NothingSelectedIsRefused) {
  StartWith({Ada()});
  const struct {
    ReportKind kind;
    // How the kind is printed: lists and pieces have different entry points, while
    // WriteListReportToFile serves all five kinds. The inner loop runs both ways and expects the
    // same refusal.
    void (*print)();
    std::vector<std::string*> items;
    const char* message;
  } cases[] = {
      {ReportKind::Address,
       PrintListReport,
       {&addrListHome, &addrListWork},
       " ***  No Addresses Have Been Selected  *** "},
      {ReportKind::Phone,
       PrintListReport,
       {&phoneListHomePhone, &phoneListHomeFax, &phoneListHomeEmail, &phoneListWorkPhone,
        &phoneListWorkFax, &phoneListWorkEmail},
       " ***  No Phone Numbers Have Been Selected  *** "},
      {ReportKind::Dates,
       PrintListReport,
       {&dateListBirthday, &dateListAnniversary, &dateListSpouseBirthday, &dateListOthersBirthdays},
       " ***  No Important Dates Have Been Selected  *** "},
      {ReportKind::Labels,
       PrintLabelsOrCards,
       {&labelHome, &labelWork},
       " ***  No Addresses Have Been Selected  *** "},
      {ReportKind::Rolodex,
       PrintLabelsOrCards,
       {&cardHome, &cardWork},
       " ***  No Cards Have Been Selected  *** "},
  };
  for (const auto& c : cases) {
    for (void (*run)() : {c.print, WriteListReportToFile}) {
      FreshCase();
      // The items are blanked after FreshCase, so that nothing it sets can tick one again.
      for (std::string* item : c.items) *item = " ";
      reportKind = c.kind;
      // The only key queued is the one that closes the message. That none is left afterwards shows
      // that the message waited for it.
      Type("x");  // the message's key
      run();
      EXPECT_NE(Find(11, c.message), 0) << ReportKindName(c.kind) << "\n" << ScreenDump();
      EXPECT_TRUE(Played({150, 3})) << "the nothing sound";
      EXPECT_EQ(hp.keyboard.Pending(), 0u);
      EXPECT_TRUE(Printed().empty());
      // The file would be named after the kind, as in ROLODEX.TXT, so its absence shows that the
      // refusal came before any file was created.
      EXPECT_EQ(dir.Names().count(std::string(ReportKindName(c.kind)) + ".TXT"), 0u);
    }
  }
}

// A printed list ends its page after the record that brings the count of
// lines to 63 - linesPerEntry or more.
TEST_F(ListReportsTest, PrintedPagesEndByLinesPerEntry) {
  const ContactRecord phones = AdaWithWorkPhones();
  const ContactRecord addresses = AdaWithWorkStreet();
  const struct {
    ReportKind kind;
    ContactRecord record;
    // The lines a record really takes, which can be fewer than the linesPerEntry used for the page
    // limit. Ada's two addresses take 4 lines, but the limit reckons with 6.
    int linesPerRecord;
    // For phones the limit is 63 - 3 = 60: 17 records reach 6 + 51 = 57 and 18 reach 60. For
    // addresses it is 63 - 6 = 57: 12 records reach 54 and 13 reach 58, one past the limit, as the
    // count is checked only after a whole record.
    int recordsOnPage1;  // 6 + lines x records reaches 63 - linesPerEntry
  } cases[] = {
      {ReportKind::Phone, phones, 3, 18},       // 3 items ticked: 60 lines
      {ReportKind::Address, addresses, 4, 13},  // both addresses: 6 per entry, 58 lines
      {ReportKind::Dates, Ada(), 3, 17},        // all four dates: 6 per entry, 57 lines
  };
  for (const auto& c : cases) {
    FreshCase();
    // Twenty records are more than one page holds in each case and leave 2, 7 and 3 for the second
    // page.
    StartWith(std::vector<ContactRecord>(20, c.record));
    reportKind = c.kind;
    Type("y");
    PrintListReport();
    const auto lines = LinesOf(Printed());
    std::vector<size_t> pageEnds;
    for (size_t i = 0; i < lines.size(); ++i) {
      // A form feed at the end of a line marks the end of a page. The test for an empty line comes
      // first because back() needs at least one character.
      if (!lines[i].empty() && lines[i].back() == '\f') pageEnds.push_back(i);
    }
    // Exactly two pages are required before the indexes below are used; with fewer page ends they
    // would read past the vector.
    ASSERT_EQ(pageEnds.size(), 2u) << ReportKindName(c.kind);
    // For phones this is index 7 + 3 x 18 = 61, for addresses 7 + 4 x 13 = 59 and for dates 7 + 3
    // x 17 = 58.
    EXPECT_EQ(pageEnds[0], 7u + static_cast<size_t>(c.linesPerRecord * c.recordsOnPage1))
        << ReportKindName(c.kind) << ": header, the records of page 1, then the closing rule";
    // A distance, not an index: for phones the second page ends 7 + 3 x 2 = 13 lines after the
    // first. This also shows that no record is lost or repeated at the break.
    EXPECT_EQ(pageEnds[1] - pageEnds[0],
              7u + static_cast<size_t>(c.linesPerRecord * (20 - c.recordsOnPage1)))
        << ReportKindName(c.kind) << ": page 2's header of 6 lines, the rest, the closing rule";
    // The page number is in the fourth line of the new page, from column 72. The comparison runs
    // to the end of the line, so nothing may follow the number.
    EXPECT_EQ(lines[pageEnds[0] + 4].substr(71), "Page   2") << ReportKindName(c.kind);
  }
}

}  // namespace
}  // namespace tellara::testing
