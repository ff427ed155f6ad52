// Export, import and query on the files of a TELLARA directory: the round
// trip that gives back the same zeb.dat, the import report, the refusals
// that write nothing, and the query's lines and status.
#include "exchange/exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/contact_uids.h"
#include "data/data_file.h"
#include "data/data_test_support.h"
#include "data/name_index.h"
#include "exchange/csv_contacts.h"
#include "platform/cp437.h"

namespace tellara::testing {
namespace {

// `width` characters of code page 437 text: accented letters, box and
// Greek letters, the signs vCard and CSV escape, no blank at either end.
std::string Filled(Field f, int seed) {
  // The pool has 34 characters. It is written as two literals because a hexadecimal escape takes
  // in each hex digit that follows it: in one literal, \xAB and the A after it would be read as a
  // single escape.
  static const std::string pool =
      "Zo\x89,;\\:\"'\x82\x80\xA4\xE1\xAB"
      "A b\x9A\x94\x84\xFF\xB0\xC4\xE9!{}=+-@#\x9B\xED";
  // The width must be at least 1, since front() and back() below are undefined on an empty string.
  const size_t width = static_cast<size_t>(kRecordLayout[FieldNumber(f)].width);
  std::string text;
  // A step of 7 shares no factor with 34, so the walk meets each pool character once before it
  // repeats, and a field of 34 or more holds them all. The seed shifts the start, so that
  // neighbouring fields differ: seed 1 takes positions 1, 8 and 15, which are o, an apostrophe and
  // a blank.
  for (size_t i = 0; i < width; ++i)
    text += pool[(i * 7 + static_cast<size_t>(seed)) % pool.size()];
  // A blank at the end could not be told from the blanks that pad a stored field, and the round
  // trip would then compare unlike values. Seed 15, for one, picks the blank first and gets an x
  // instead.
  if (text.front() == ' ') text.front() = 'x';
  if (text.back() == ' ') text.back() = 'y';
  return text;
}

// Stores the three parts as given, with no check that they form a date. An empty `y` makes a date
// without a year.
void SetDate(ContactRecord& r, const DateFields& d, const char* m, const char* day, const char* y) {
  r.Set(d.month, m);
  r.Set(d.day, day);
  r.Set(d.year, y);
}

// Every text field full to its width; the six dates, two without a year.
ContactRecord FullRecord() {
  ContactRecord r;
  // Field numbers run from 1 to kFieldCount inclusive. The number also serves as the seed, which
  // gives each field its own text.
  for (int i = 1; i <= kFieldCount; ++i) {
    // Filler would be no date and an import would not store it, so the date parts are left to the
    // SetDate calls below.
    if (IsDatePart(i)) continue;
    StoreTypedText(r, FieldAt(i), Filled(FieldAt(i), i));
  }
  // Replaces the filler with text in the shape of an address. The home field keeps its filler, so
  // one record carries both an address and arbitrary text through the export.
  r.Set(Field::workEmailOther, "first.middle.lastx@example.org");
  SetDate(r, kRecordDates[0], "12", "31", "1999");
  // Without a year nothing says whether February has 29 days, so this date has to survive as it
  // is.
  SetDate(r, kRecordDates[1], "02", "29", "");
  SetDate(r, kRecordDates[2], "01", "01", "1901");
  SetDate(r, kRecordDates[3], "12", "21", "2026");  // today, the latest the form takes
  // 2000 is divisible by 400 and so a leap year, which a check by the rule for centuries alone
  // would get wrong.
  SetDate(r, kRecordDates[4], "02", "29", "2000");
  SetDate(r, kRecordDates[5], "10", "10", "");
  return r;
}

// The records of the round trip: full ones, nearly empty ones, the
// placeholders with and without their dates, Others with gaps between them,
// Email/Other holding a number or text, codes with a blank inside.
std::vector<ContactRecord> RoundTripRecords() {
  // Five records in all. The round trip compares whole files, so their order here is also the
  // order the import has to keep.
  std::vector<ContactRecord> records = {FullRecord(), Contact("Lee", "Ann")};
  ContactRecord placeholders = Contact("Moss", "Cy", "neighbour");
  SetDate(placeholders, kRecordDates[2], "03", "04", "1970");
  SetDate(placeholders, kRecordDates[4], "05", "06", "");
  // The calls to Set below come after this one so that their values stand, whatever placeholder
  // was put into those fields.
  FillPlaceholders(placeholders);
  placeholders.Set(Field::homeEmailOther, "404-555-0100");
  placeholders.Set(Field::workStreet2, "Suite 5");
  placeholders.Set(Field::codes, "A B");
  ContactRecord gaps = Contact("Park", "Dee");
  // A placeholder set by hand in a record that FillPlaceholders has not touched, so it stands
  // alone among empty fields.
  gaps.Set(Field::spouseName, "{Spouse}");
  // The third Other is filled while the first two are empty: a reader that numbered the names as
  // it met them would store Tim as the first.
  gaps.Set(Field::other3Name, "Tim");
  gaps.Set(Field::homeEmailOther, "pager 1234");
  gaps.Set(Field::workEmailOther, "555 0199");
  gaps.Set(Field::title, "Dr.");
  // A contact with no name at all, only a company. Its semicolon separates values in a vCard and
  // its comma does so in CSV, so both writers have to protect it.
  ContactRecord untitled;
  untitled.Set(Field::company, "Acme; Widgets, Inc.");
  records.push_back(placeholders);
  records.push_back(gaps);
  records.push_back(untitled);
  return records;
}

// The tests lean on the state ContactsTest sets up, above all the directory `dir` and a clock that
// stands at noon on 21 December 2026. The REV stamps and the check for dates later than today are
// expected from that clock, so another starting day would change them.
class ExchangeTest : public ContactsTest {
 protected:
  // What a command line run leaves: the outcome and the directory's files.
  ExchangeOutcome Import(const std::string& file, bool dryRun = false) {
    return ImportContacts(file, dryRun);
  }
  std::string Card(const std::string& last, const std::string& first) {
    return "BEGIN:VCARD\r\nVERSION:4.0\r\nN:" + last + ";" + first + ";;;\r\nEND:VCARD\r\n";
  }
};

TEST_F(ExchangeTest, ExportThenImportIntoAnEmptyDirectoryGivesTheSameDataFile) {
  const std::string original = FileOf(RoundTripRecords());
  for (ExportFormat format : {ExportFormat::vcard, ExportFormat::csv}) {
    SCOPED_TRACE(format == ExportFormat::vcard ? "vCard" : "CSV");
    // Written anew for each format, because the pass before deleted the file and imported into its
    // place.
    dir.Write("zeb.dat", original);
    const ExchangeOutcome exported = ExportContacts(format, "contacts.out");
    ASSERT_EQ(exported.status, 0) << exported.error;
    EXPECT_EQ(exported.out, "") << "written to the file, not to standard output";
    // An empty file name stands for standard output: the text comes back in `out` and has to equal
    // what the named file received.
    EXPECT_EQ(ExportContacts(format, "").out, dir.Read("contacts.out"));

    // With the data file gone, the records can come from nowhere but the exported file.
    platform::DeleteFile("zeb.dat");
    const ExchangeOutcome imported = Import("contacts.out");
    ASSERT_EQ(imported.status, 0) << imported.error;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files of padded binary
    // records when they differ.
    EXPECT_TRUE(dir.Read("zeb.dat") == original) << "zeb.dat is not byte for byte the same";
    // Nothing to report: a line per contact, no notes, and the count.
    EXPECT_EQ(imported.out.find("\n  "), std::string::npos) << imported.out;
    // Five contacts and the closing count make six line ends; a note of any kind would make more.
    EXPECT_EQ(std::count(imported.out.begin(), imported.out.end(), '\n'),
              static_cast<long>(RoundTripRecords().size()) + 1)
        << imported.out;
    EXPECT_NE(imported.out.find("Moss, Cy\n"), std::string::npos) << imported.out;
    EXPECT_TRUE(imported.out.ends_with("\n5 contacts imported: zeb.dat holds 5 of 1000\n"))
        << imported.out;
  }
}

TEST_F(ExchangeTest, ImportAppendsReportsEachContactAndLeavesTheBackupAlone) {
  // Deliberately out of name order, so that the slots checked below show the import appends and
  // does not sort.
  const std::vector<ContactRecord> before = {Contact("Stone", "Bob"), Contact("Lee", "Ann")};
  StartWith(before);
  const std::string backup = dir.Read("zeb.bak");
  // The second card brings two losses to report: a URL, for which there is no field, and an o with
  // a stroke, which code page 437 lacks. The A with a ring is in that code page, as 0x8F, and
  // passes without a note.
  dir.Write("new.vcf", Card("Adams", "Zoe") +
                           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xC3\xB8ller;\xC3\x85sa;;;\r\n"
                           "URL:http://example.com\r\nEND:VCARD\r\n");
  // Both runs have to print these same lines; only the closing count differs. The notes on a
  // contact follow its name, indented by two blanks.
  const std::string report =
      "Adams, Zoe\n"
      "Moller, \xC3\x85sa\n"  // the name as stored
      "  no field for URL \"http://example.com\"\n"
      "  not in code page 437: \"\xC3\xB8\" stored as \"o\"\n";

  // The dry run goes first. After the real import the same contacts would be reported as already
  // there.
  const ExchangeOutcome dry = Import("new.vcf", true);
  EXPECT_EQ(dry.status, 0);
  EXPECT_EQ(dry.out, report +
                         "2 contacts read; a dry run writes nothing (zeb.dat would hold 4 of "
                         "1000)\n");
  EXPECT_EQ(dir.Read("zeb.dat"), FileOf(before)) << "a dry run writes nothing";

  const ExchangeOutcome done = Import("new.vcf");
  EXPECT_EQ(done.status, 0) << done.error;
  EXPECT_EQ(done.out, report + "2 contacts imported: zeb.dat holds 4 of 1000\n");
  EXPECT_EQ(Slots(), 4);
  // Slots 1 and 2 are as before, and the new contacts take 3 and 4 in the order of the file.
  EXPECT_EQ(Slot(1), before[0]);
  EXPECT_EQ(Slot(2), before[1]);
  EXPECT_EQ(Slot(3), Contact("Adams", "Zoe"));
  EXPECT_EQ(Slot(4), Contact("Moller",
                             "\x8F"
                             "sa"));
  EXPECT_EQ(dir.Read("zeb.bak"), backup) << "zeb.bak is the start-up copy and stays it";
  EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});

  // The next start puts the new contacts in name order.
  FreshCase();
  ScanDataFile();
  // Element 0 of the index is passed over. An entry is the slot number in four digits and then the
  // name, and the order goes by the name: Adams is first although it lies in slot 3, and Stone
  // last although it lies in slot 1.
  EXPECT_EQ(std::vector<std::string>(nameIndex.begin() + 1, nameIndex.begin() + 5),
            (std::vector<std::string>{"0003Adams,Zoe", "0002Lee,Ann",
                                      "0004Moller,\x8F"
                                      "sa",
                                      "0001Stone,Bob"}));
}

TEST_F(ExchangeTest, ImportIntoADataFileWithDeletedSlotsAndAPartOfARecord) {
  // Marked slots stay for the next start to compact; they hold no room.
  dir.Write("zeb.dat", FileOf({Contact("Stone", "Bob"), Deleted(Contact("Gone", "Al"))}) + "part");
  // Two slots are taken and the limit is two, so the import succeeds only if the marked slot is
  // not counted: one live contact leaves room for one more.
  maxRecords = 2;
  dir.Write("new.vcf", Card("Adams", "Zoe"));
  const ExchangeOutcome done = Import("new.vcf");
  ASSERT_EQ(done.status, 0) << done.error;
  // The four stray bytes are gone from the expected file. Had the record been added after them,
  // each of its fields would lie four bytes off its place in the slot.
  EXPECT_EQ(dir.Read("zeb.dat"), FileOf({Contact("Stone", "Bob"), Deleted(Contact("Gone", "Al")),
                                         Contact("Adams", "Zoe")}))
      << "the new record in a whole slot of its own";
  EXPECT_NE(done.out.find("zeb.dat ended in part of a record (4 bytes)"), std::string::npos)
      << done.out;
}

TEST_F(ExchangeTest, RefusalsWriteNothing) {
  // Three of the cases end in this same message, so its text is kept once.
  const std::string neither =
      "neither a vCard file nor a CSV file with TELLARA's header row (the 47 field names)";
  const struct {
    const char* what;
    std::string file;
    int recordsBefore;
    std::string error;
  } cases[] = {
      {"more contacts than fit", Card("A", "B") + Card("C", "D"), 999,
       "in.txt holds 2 new contacts and 1 fit: zeb.dat holds 999 of 1000; nothing imported"},
      {"a full file", Card("A", "B"), 1000,
       "in.txt holds 1 new contact and 0 fit: zeb.dat holds 1000 of 1000; nothing imported"},
      {"a card never ended, and no other", "BEGIN:VCARD\nN:C;D;;;\n", 3,
       "in.txt: line 1: the card that begins here has no END:VCARD; nothing imported"},
      {"a CSV value never closed", ContactsToCsv({Contact("A", "B")}) + "\"Lee,Ann\r\n", 3,
       "in.txt: line 3: a quoted value begins here and is never closed; nothing imported"},
      {"a file that is neither", "Name,Phone\nAnn,555\n", 3,
       "in.txt: " + neither + "; nothing imported"},
      {"an empty file", "", 3, "in.txt: " + neither + "; nothing imported"},
      {"not text at all", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), 3,
       "in.txt: " + neither + "; nothing imported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshCase();
    const std::string data = FileOf(Numbered(c.recordsBefore));
    dir.Write("zeb.dat", data);
    // Arbitrary text rather than a copy of the data, so that a backup made during the import could
    // not pass for the old one.
    dir.Write("zeb.bak", "backup");
    dir.Write("in.txt", c.file);
    // A dry run has to refuse with the same status and message, so that it foretells what the real
    // import would do.
    for (bool dryRun : {false, true}) {
      const ExchangeOutcome outcome = Import("in.txt", dryRun);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.error, c.error);
      // The output is checked only for the real run; a dry run may still list contacts, since it
      // claims no import.
      if (!dryRun) {
        EXPECT_EQ(outcome.out, "") << "no contact is said to be imported";
      }
      EXPECT_TRUE(dir.Read("zeb.dat") == data) << "zeb.dat changed";
      EXPECT_EQ(dir.Read("zeb.bak"), "backup");
      EXPECT_FALSE(dir.Exists("zeb.uid")) << "nor is zeb.uid written";
      EXPECT_EQ(NewFilesLeft(dir), std::set<std::string>{});
    }
  }
}

TEST_F(ExchangeTest, OneBadLineOrRowIsSkippedAndSaidTheRestIsImported) {
  const struct {
    const char* what;
    std::string file;
    std::string report;
  } cases[] = {
      {"a vCard line without a colon and a comment",
       "# from an old phone\r\n" + Card("A", "B") +
           "BEGIN:VCARD\r\nN:C;D;;;\r\nno colon here\r\nEND:VCARD\r\n",
       "line 1 skipped: a comment\n"
       "A, B\n"
       "C, D\n"
       "  line 8 skipped: it is no vCard property (it has no \":\")\n"
       "2 contacts imported: zeb.dat holds 2 of 1000\n"},
      {"a card cut off after a whole one", Card("A", "B") + "BEGIN:VCARD\r\nN:C;D;;;\r\n",
       "A, B\n"
       "line 5: the card that begins here has no END:VCARD and is left out\n"
       "1 contact imported: zeb.dat holds 1 of 1000\n"},
      {"CSV: text after a closing quote, a row of too few values",
       ContactsToCsv({Contact("A", "B")}) + "\"Smith\"Jr,c" + std::string(45, ',') + "\r\n" +
           "Lee,Ann\r\n" + ContactsToCsv({Contact("C", "D")}).substr(ContactsToCsv({}).size()),
       "A, B\n"
       "line 3 skipped: text follows the closing quote of a value\n"
       "line 4 skipped: 2 values where the header row names 47\n"
       "C, D\n"
       "2 contacts imported: zeb.dat holds 2 of 1000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshCase();
    platform::DeleteFile("zeb.dat");
    dir.Write("in.txt", c.file);
    const ExchangeOutcome outcome = Import("in.txt");
    // Skipped parts do not change the status as long as a contact could be read. The unfinished
    // card that RefusalsWriteNothing expects to end in status 1 is merely left out here, because a
    // whole card stands before it.
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    EXPECT_EQ(outcome.out, c.report);
  }
}

TEST_F(ExchangeTest, CsvDatesAreCheckedAsTheFormChecksThem) {
  // A spreadsheet's 4/15/96: which century is meant the file does not say.
  ContactRecord twoDigits = Contact("Lee", "Ann");
  // Only the first entry names std::pair: it fixes the element type of the list, and the braced
  // entries after it are converted to that type.
  for (const auto& [field, text] : {std::pair{Field::birthMonth, "4"},
                                    {Field::birthDay, "15"},
                                    {Field::birthYear, "96"},
                                    {Field::annivMonth, "12"},
                                    {Field::annivDay, "27"},
                                    {Field::annivYear, "2030"}}) {
    // Set takes these texts unchecked, and the CSV below carries them as they are, so it is the
    // import that has to turn them down.
    twoDigits.Set(field, text);
  }
  dir.Write("in.csv", ContactsToCsv({twoDigits}));
  platform::DeleteFile("zeb.dat");
  const ExchangeOutcome outcome = Import("in.csv");
  ASSERT_EQ(outcome.status, 0) << outcome.error;
  // A date is dropped whole, month and day included, while its contact is still imported. The
  // anniversary, 27 December 2030, is measured against the clock's 21 December 2026.
  EXPECT_EQ(outcome.out,
            "Lee, Ann\n"
            "  the birthday \"4/15/96\" has no year of four digits: not stored\n"
            "  the anniversary \"12/27/2030\" is later than today: not stored\n"
            "1 contact imported: zeb.dat holds 1 of 1000\n");
  EXPECT_EQ(Slot(1), Contact("Lee", "Ann")) << "no year 0096, no date at all";
}

TEST_F(ExchangeTest, AContactAlreadyThereIsNotAddedAgain) {
  ContactRecord ann = Contact("Lee", "Ann");
  ann.Set(Field::homePhone, "555-0100");
  StartWith({ann, Contact("Stone", "Bob")});
  // The same values as stored, however the card writes them; a contact
  // that differs in one field is a contact of its own.
  dir.Write("in.vcf",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nTEL;TYPE=HOME:555-0100\r\n"
            "END:VCARD\r\n" +
                Card("Stone", "Bob") + Card("Stone", "Bobby") + Card("Stone", "Bobby"));
  // Three of the four cards add nothing: two match stored contacts, and the second Bobby matches
  // the one read just before it. So a card is compared with the contacts of its own file too, not
  // only with zeb.dat.
  const ExchangeOutcome first = Import("in.vcf");
  ASSERT_EQ(first.status, 0) << first.error;
  EXPECT_EQ(first.out,
            "Lee, Ann\n  already there: not added again\n"
            "Stone, Bob\n  already there: not added again\n"
            "Stone, Bobby\n"
            "Stone, Bobby\n  already there: not added again\n"
            "1 contact imported, 3 already there: zeb.dat holds 3 of 1000\n");
  EXPECT_EQ(dir.Read("zeb.dat"), FileOf({ann, Contact("Stone", "Bob"), Contact("Stone", "Bobby")}));
  // Bobby is in zeb.dat by now, so all four cards count as already there.
  const ExchangeOutcome again = Import("in.vcf");
  EXPECT_TRUE(
      again.out.ends_with("0 contacts imported, 4 already there: zeb.dat holds 3 of 1000\n"))
      << again.out;
  EXPECT_EQ(Slots(), 3) << "the same file twice adds nothing the second time";
}

// The values of the lines of `text` that begin with `name` ("UID:").
std::vector<std::string> Values(const std::string& text, const std::string& name) {
  std::vector<std::string> values;
  // The line end is part of what is searched for, so the name counts only at the start of a line,
  // and the very first line of the text is not seen. Adding 2 steps over the line end just found;
  // without it the search would find the same place for ever.
  for (size_t at = 0; (at = text.find("\r\n" + name, at)) != std::string::npos; at += 2) {
    // In "X\\r\\nUID:a\\r\\n" the line end is at 1, so the value starts at 1 + 2 + 4 = 7 and is
    // one character long. A folded value would be cut at its fold.
    const size_t start = at + 2 + name.size();
    values.push_back(text.substr(start, text.find("\r\n", start) - start));
  }
  return values;
}

TEST_F(ExchangeTest, EveryCardHasAUidThatStaysAndARevOfItsLastChange) {
  StartWith({Contact("Lee", "Ann"), Contact("Stone", "Bob")});
  // This first export gives the contacts their UIDs, and what follows is measured against its
  // text.
  const std::string first = ExportContacts(ExportFormat::vcard, "").out;
  const std::vector<std::string> uids = Values(first, "UID:");
  ASSERT_EQ(uids.size(), 2u) << first;
  EXPECT_EQ(uids[0], UidOfRecord(1));
  EXPECT_NE(uids[0], uids[1]);
  EXPECT_EQ(Values(first, "REV:"),
            (std::vector<std::string>{"20261221T120000Z", "20261221T120000Z"}));
  // Six hours later by the clock, yet the text has to stay the same: REV tells when the contact
  // changed, not when it was exported.
  hp.clock.SetTime(18, 0, 0);
  EXPECT_EQ(ExportContacts(ExportFormat::vcard, "").out, first) << "the same from export to export";

  // Into an empty directory and out again: the same UIDs; REV says when
  // each contact came in.
  dir.Write("out.vcf", first);
  platform::DeleteFile("zeb.dat");
  // zeb.uid has to go as well, or the old UIDs could come from it and not from the cards.
  platform::DeleteFile("zeb.uid");
  ASSERT_EQ(Import("out.vcf").status, 0);
  const std::string again = ExportContacts(ExportFormat::vcard, "").out;
  EXPECT_EQ(Values(again, "UID:"), uids);
  // The cards said 12:00, but the contacts entered this directory at 18:00, and that is the change
  // REV records.
  EXPECT_EQ(Values(again, "REV:"),
            (std::vector<std::string>{"20261221T180000Z", "20261221T180000Z"}));

  // A card's own UID is kept as it is; one another contact has already, or
  // one a card cannot carry, is replaced and said.
  platform::DeleteFile("zeb.dat");
  platform::DeleteFile("zeb.uid");
  // The first two cards share a UID, and the contact that comes first keeps it. The third has
  // blanks in its UID and is the case of one that cannot be kept.
  dir.Write("in.vcf",
            "BEGIN:VCARD\r\nN:Lee;Ann;;;\r\nUID:urn:uuid:f81d4fae-7dec-11d0-a765-"
            "00a0c91e6bf6\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nN:Lee;Bo;;;\r\nUID:urn:uuid:f81d4fae-7dec-11d0-a765-"
            "00a0c91e6bf6\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nN:Lee;Cy;;;\r\nUID:a uid with blanks\r\nEND:VCARD\r\n");
  const ExchangeOutcome imported = Import("in.vcf");
  EXPECT_EQ(imported.out,
            "Lee, Ann\n"
            "Lee, Bo\n  its UID \"urn:uuid:f81d4fae-7dec-11d0-a765-00a0c91e6bf6\" is another "
            "contact's: it gets a new one\n"
            "Lee, Cy\n  its UID \"a uid with blanks\" cannot be kept: it gets a new one\n"
            "3 contacts imported: zeb.dat holds 3 of 1000\n");
  const std::vector<std::string> kept = Values(ExportContacts(ExportFormat::vcard, "").out, "UID:");
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0], "urn:uuid:f81d4fae-7dec-11d0-a765-00a0c91e6bf6");
  // A set drops duplicates, so three members prove that the two replacements differ from the kept
  // UID and from each other.
  EXPECT_EQ(std::set<std::string>(kept.begin(), kept.end()).size(), 3u);
}

TEST_F(ExchangeTest, AnExportThatMayNotWriteStillGivesEveryCardAUid) {
  // Written straight into the directory, with no zeb.uid beside it, so that the export itself has
  // to supply the UIDs.
  dir.Write("zeb.dat", FileOf({Contact("Lee", "Ann"), Contact("Stone", "Bob")}));
  // The last argument, false, forbids writing. The cards still get UIDs, though these are stored
  // nowhere.
  const ExchangeOutcome readOnly = ExportContacts(ExportFormat::vcard, "", false);
  EXPECT_EQ(Values(readOnly.out, "UID:").size(), 2u);
  EXPECT_FALSE(dir.Exists("zeb.uid")) << "beside a running TELLARA, export only reads";
  const ExchangeOutcome alone = ExportContacts(ExportFormat::vcard, "");
  ASSERT_TRUE(dir.Exists("zeb.uid"));
  // Compared with the export that was allowed to write, not with the read-only one, whose UIDs
  // were not kept.
  EXPECT_EQ(ExportContacts(ExportFormat::vcard, "").out, alone.out)
      << "the UIDs it gave are kept for the next export";
}

// A card's values reach the report as printable text: an escape sequence
// in a URL, an X- property, a unit of ORG, a country, a category or a name
// suffix can neither write to the clipboard nor clear the user's terminal.
TEST_F(ExchangeTest, ImportReportShowsControlCharactersOfTheCard) {
  StartWith({});
  // \033 is the escape.
  dir.Write("evil.vcf",
            "BEGIN:VCARD\r\nVERSION:4.0\r\n"
            "N:Lee\033[2J;Ann;;;Jr.\033[31m\r\n"
            "ORG:Acme;Sales\033[5m\r\n"
            "ADR;TYPE=home:;;1 Main St;Town;;;Land\033]0\r\n"
            "CATEGORIES:friends\x07\x7F\r\n"
            "URL:http://x\033]52;c;SGVsbG8=\x07\033[2J\r\n"
            "X-PET:Rex\xC2\x9B"  // U+009B, the control sequence introducer
            "2J\r\n"
            "END:VCARD\r\n");
  // The dry run comes first, because the real import stores the contact and a later run would find
  // it already there.
  for (bool dryRun : {true, false}) {
    const ExchangeOutcome outcome = Import("evil.vcf", dryRun);
    ASSERT_EQ(outcome.status, 0) << outcome.error;
    SCOPED_TRACE(outcome.out);
    // A control code is shown as a caret and the character 0x40 above it: 0x1B becomes ^[ and 0x07
    // becomes ^G, while 0x7F becomes ^?. U+009B is shown as ^[[, the two-character form of the
    // same control.
    for (const char* shown : {"no field for the name's suffix \"Jr.^[[31m\"",
                              "no field for the unit \"Sales^[[5m\" of ORG",
                              "no field for the country of the home address \"Land^[]0\"",
                              "no field for the category \"friends^G^?\"",
                              "no field for URL \"http://x^[]52;c;SGVsbG8=^G^[[2J\"",
                              "no field for X-PET \"Rex^[[2J\""}) {
      EXPECT_NE(outcome.out.find(std::string("\n  ") + shown + "\n"), std::string::npos) << shown;
    }
    for (const char c : outcome.out) {
      // Where char is signed, the bytes of UTF-8 letters are negative and would fail the
      // comparison with 0x20, hence the cast.
      const auto byte = static_cast<unsigned char>(c);
      EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "control byte " << int{byte};
    }
    // Both bytes of this control are above 0x20 and pass the loop, so it needs a check of its own.
    EXPECT_EQ(outcome.out.find("\xC2\x9B"), std::string::npos) << "a C1 control in UTF-8";
  }
}

TEST_F(ExchangeTest, QueryListsAddressesForMailClients) {
  ContactRecord ann = Contact("Lee", "Ann");
  ann.Set(Field::homeEmailOther, "ann@home.example");
  ann.Set(Field::workEmailOther, "ann.lee@acme.example");
  ann.Set(Field::company, "Acme");
  ContactRecord bob = Contact("Stone", "Bob");
  bob.Set(Field::nickname, "Bobby");
  bob.Set(Field::homeEmailOther, "bob@stone.example");
  ContactRecord cy = Contact("M\x81ller", "Cy");  // Müller
  cy.Set(Field::workEmailOther, "cy@m\x81ller.example");
  // A value that is no address is not listed, so Cy counts once, with the work address.
  cy.Set(Field::homeEmailOther, "555-0100");   // a number, no address
  ContactRecord dee = Contact("Lees", "Dee");  // no address at all
  // Stored out of name order and with a marked record between, while the results have to come in
  // name order: Lee, Müller, Stone.
  StartWith({bob, ann, Deleted(Contact("Lee", "Gone")), cy, dee});
  // The count comes first, then one line for each address, not for each contact; the second tab
  // stays even when the company is empty. Lees contains "LEE" but has no address, so that query
  // counts only Ann's two. "dee" finds a contact with nothing to list and ends in status 1, like
  // no match at all. The empty text matches all four addresses: 2 + 1 + 1.
  const struct {
    const char* text;
    int status;
    std::string out;
  } cases[] = {
      {"LEE", 0,
       "TELLARA: 2 addresses match \"LEE\"\n"
       "ann@home.example\tAnn Lee\tAcme\n"
       "ann.lee@acme.example\tAnn Lee\tAcme\n"},
      {"ann lee", 0,
       "TELLARA: 2 addresses match \"ann lee\"\n"
       "ann@home.example\tAnn Lee\tAcme\n"
       "ann.lee@acme.example\tAnn Lee\tAcme\n"},
      {"bobby", 0, "TELLARA: 1 address matches \"bobby\"\nbob@stone.example\tBob Stone\t\n"},
      {"acme", 0,
       "TELLARA: 2 addresses match \"acme\"\n"
       "ann@home.example\tAnn Lee\tAcme\n"
       "ann.lee@acme.example\tAnn Lee\tAcme\n"},
      {"STONE.EX", 0, "TELLARA: 1 address matches \"STONE.EX\"\nbob@stone.example\tBob Stone\t\n"},
      {"M\xC3\x9CLLER", 0,
       "TELLARA: 1 address matches \"M\xC3\x9CLLER\"\ncy@m\xC3\xBCller.example\tCy "
       "M\xC3\xBCller\t\n"},
      {"", 0,
       "TELLARA: 4 addresses match \"\"\n"
       "ann@home.example\tAnn Lee\tAcme\n"
       "ann.lee@acme.example\tAnn Lee\tAcme\n"
       "cy@m\xC3\xBCller.example\tCy M\xC3\xBCller\t\n"
       "bob@stone.example\tBob Stone\t\n"},
      {"dee", 1, "TELLARA: no address matches \"dee\"\n"},
      {"gone", 1, "TELLARA: no address matches \"gone\"\n"},
  };
  for (const auto& c : cases) {
    const ExchangeOutcome outcome = QueryContacts(c.text);
    EXPECT_EQ(outcome.status, c.status) << c.text;
    EXPECT_EQ(outcome.out, c.out) << c.text;
  }
}

// A mail client splits the query's lines at tabs: a tab or an escape in a
// stored value, or in the text asked for, is shown and splits nothing.
TEST_F(ExchangeTest, QueryShowsControlCodesInsteadOfSendingThem) {
  ContactRecord eve = Contact("Lee\033[2J", "Eve");
  // The tab would start a field of its own and the line end a line of its own in the client's
  // eyes. They have to come out as ^I, ^M and ^J.
  eve.Set(Field::company, "Acme\tInc\r\n");
  eve.Set(Field::homeEmailOther, "eve@x.example");
  StartWith({eve});
  EXPECT_EQ(QueryContacts("eve").out,
            "TELLARA: 1 address matches \"eve\"\n"
            "eve@x.example\tEve Lee^[[2J\tAcme^IInc^M^J\n");
  // The answer repeats the text asked for, so that text needs the same treatment even when nothing
  // matches.
  EXPECT_EQ(QueryContacts("\033]0;t\x07").out, "TELLARA: no address matches \"^[]0;t^G\"\n");
}

TEST_F(ExchangeTest, ExportNeverWritesTheProgramsOwnFiles) {
  StartWith({Contact("Lee", "Ann")});
  const std::string data = dir.Read("zeb.dat");
  // The names are recognised in capitals too and behind a directory, so neither the spelling nor
  // the path gets round the refusal.
  for (const char* name : {"zeb.dat", "ZEB.BAK", "zeb.cfg", "sub/zeb.hlp"}) {
    const ExchangeOutcome outcome = ExportContacts(ExportFormat::vcard, name);
    EXPECT_EQ(outcome.status, 1) << name;
    EXPECT_EQ(
        outcome.error,
        std::string(name) + " is one of TELLARA's own files: export to a file of another name");
  }
  // Nor through a link to one of them.
  std::filesystem::create_symlink(dir.File("zeb.dat"), dir.File("contacts.vcf"));
  // The name alone is harmless here, so the link has to be followed to see that it ends at
  // zeb.dat. The message still gives the name that was asked for.
  EXPECT_EQ(ExportContacts(ExportFormat::vcard, "contacts.vcf").error,
            "contacts.vcf is one of TELLARA's own files: export to a file of another name");
  // Read again after all five refused exports, so damage done by one of them would show here.
  EXPECT_EQ(dir.Read("zeb.dat"), data);
  platform::DeleteFile("zeb.dat");
  for (ExportFormat format : {ExportFormat::vcard, ExportFormat::csv}) {
    // A missing data file is raised as a Failure, unlike the refusals above, which come back as an
    // outcome with status 1 and a message.
    EXPECT_THROW(ExportContacts(format, ""), Failure) << "no zeb.dat to export";
  }
}

}  // namespace
}  // namespace tellara::testing
