// The record form: adding and editing contacts, the checks of names and
// dates, the stored normal form, help and the capacity message.
#include "data/record_form.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "data/data_file.h"
#include "data/data_test_support.h"
#include "data/name_index.h"
#include "data/record_picker.h"
#include "platform/keys.h"
#include "screen/field_editor.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

using keys::kF1;
using keys::kF10;
using keys::kPgDn;

using Values = std::vector<std::pair<Field, std::string>>;

class RecordFormTest : public ContactsTest {
 protected:
  // Queues the keys that type `values` into a form whose editing starts in
  // field 1; the fields must come in ascending order.
  void Fill(const Values& values) {
    int at = 1;
    for (const auto& [field, text] : values) {
      const int i = FieldNumber(field);
      while (at < i) {
        Key(keys::kTab);
        ++at;
      }
      Type(text);
      // Typing past the field's last position moves on to the next field.
      if (static_cast<int>(text.size()) >= kRecordLayout[i].width) at = i + 1;
    }
  }
  bool SortShown() const { return Find(11, "Sorting . . .") != 0; }
};

const Values kAda = {
    {Field::title, "Lady"}, {Field::firstMiddle, "Ada"}, {Field::lastName, "Lovelace"}};

TEST_F(RecordFormTest, AddStoresTheContactInTheNextSlotAndSortsIt) {
  // F10 saves at once; Enter in the last field and Esc both ask first.
  const struct {
    const char* how;
    std::vector<std::string> keysAfterTyping;
  } cases[] = {
      {"F10", {keys::Extended(kF10)}},
      {"Enter in the last field, Yes", {keys::Extended(kPgDn), "\r", "y"}},
      {"Esc, Enter for Yes", {"\x1b", "\r"}},
  };
  for (const auto& c : cases) {
    FreshCase();
    StartWith({Contact("Zuse", "Konrad"), Contact("Babbage", "Charles")});
    Fill(kAda);
    for (const auto& key : c.keysAfterTyping) hp.keyboard.Push(key);
    ASSERT_TRUE(Run(AddRecord)) << c.how;
    EXPECT_FALSE(formAbandoned) << c.how;
    ASSERT_EQ(Slots(), 3) << c.how;
    EXPECT_EQ(Slot(3).Get(Field::lastName), "Lovelace") << c.how;
    EXPECT_EQ(Slot(3).Get(Field::firstMiddle), "Ada") << c.how;
    EXPECT_EQ(Slot(3).Get(Field::title), "Lady") << c.how;
    EXPECT_EQ(Slot(1).Get(Field::lastName), "Zuse") << c.how << ": other slots untouched";
    EXPECT_EQ(recordCount, 3);
    EXPECT_FALSE(dataFileEmpty);
    EXPECT_EQ(nameIndex[1], "0002Babbage,Charles") << c.how;
    EXPECT_EQ(nameIndex[2], "0003Lovelace,Ada") << c.how;
    EXPECT_EQ(nameIndex[3], "0001Zuse,Konrad") << c.how;
    EXPECT_TRUE(SortShown()) << c.how;
    EXPECT_EQ(Tones().back(), std::make_pair(2000, 1)) << c.how << ": the done sound";
  }
}

TEST_F(RecordFormTest, FirstRecordOfAnEmptyFile) {
  StartWith({});
  ASSERT_TRUE(dataFileEmpty);
  Fill(kAda);
  Ext(kF10);
  ASSERT_TRUE(Run(AddRecord));
  EXPECT_EQ(Slots(), 1);
  EXPECT_EQ(recordCount, 1);
  EXPECT_FALSE(dataFileEmpty);
  EXPECT_EQ(nameIndex[1], "0001Lovelace,Ada");
}

TEST_F(RecordFormTest, DroppedWithoutWriting) {
  const struct {
    const char* how;
    bool typeFirst;
    std::vector<std::string> keys;
    bool asked;
  } cases[] = {
      {"Esc on an untouched form", false, {"\x1b"}, false},
      {"Enter in the last field of an untouched form", false, {keys::Extended(kPgDn), "\r"}, false},
      {"Esc, No", true, {"\x1b", "n"}, true},
      {"Esc, Esc", true, {"\x1b", "\x1b"}, true},
      {"Enter in the last field, No", true, {keys::Extended(kPgDn), "\r", "N"}, true},
  };
  for (const auto& c : cases) {
    FreshCase();
    StartWith({Contact("Zuse", "Konrad")});
    if (c.typeFirst) Fill(kAda);
    for (const auto& key : c.keys) hp.keyboard.Push(key);
    ASSERT_TRUE(Run(AddRecord)) << c.how;
    EXPECT_TRUE(formAbandoned) << c.how;
    EXPECT_EQ(Slots(), 1) << c.how;
    EXPECT_EQ(recordCount, 1) << c.how;
    EXPECT_EQ(Played({500, 2}), c.asked) << c.how << ": the save question";
    EXPECT_FALSE(SortShown()) << c.how;
  }
}

TEST_F(RecordFormTest, AddFormLayout) {
  StartWith({Contact("Zuse", "Konrad"), Contact("Babbage", "Charles")});
  Key(keys::kEsc);
  ASSERT_TRUE(Run(AddRecord));
  // The screen as the form left it.
  EXPECT_EQ(Text(1, CentreColumn(10), 10), "ADD RECORD");
  EXPECT_EQ(At(1, CentreColumn(10)).fg, colTitlePrompt_fg);
  EXPECT_EQ(Text(2, CentreColumn(15), 15), "Record Number 3");
  EXPECT_EQ(At(2, CentreColumn(15)).fg, colOther_fg);
  EXPECT_EQ(At(2, CentreColumn(15) + 14).fg, colTextHighlight_fg);

  // The frame.
  EXPECT_EQ(Text(4, 1, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
  EXPECT_EQ(Text(20, 1, 80), "\xC8" + std::string(78, '\xCD') + "\xBC");
  EXPECT_EQ(At(4, 1).fg, colOther_fg);
  for (int row = 5; row <= 19; ++row) {
    if (row == 6 || row == 9 || row == 15 || row == 18) continue;  // the dividers' tees
    EXPECT_EQ(Text(row, 1, 1), "\xBA") << row;
    EXPECT_EQ(Text(row, 80, 1), "\xBA") << row;
  }
  EXPECT_EQ(Text(6, 1, 80), "\xC7" + std::string(78, '\xC4') + "\xB6");
  EXPECT_EQ(Text(18, 1, 80),
            "\xC7" + std::string(39, '\xC4') + "\xC1" + std::string(38, '\xC4') + "\xB6");
  EXPECT_EQ(Text(5, 1, 15), "\xBA NAME \xC3\xC4Title:");
  EXPECT_EQ(Text(9, 1, 12), "\xBA CONTACT \xC3\xC4");
  EXPECT_EQ(Text(9, 28, 6), "\xC4Home\xC4");
  EXPECT_EQ(Text(9, 46, 3), "\xC4\xC2\xC4");
  EXPECT_EQ(Text(9, 61, 6), "\xC4Work\xC4");
  EXPECT_EQ(Text(9, 80, 1), "\xB6");
  for (int row = 10; row <= 14; ++row) EXPECT_EQ(Text(row, 47, 1), "\xB3") << row;
  EXPECT_EQ(Text(15, 1, 11), "\xBA FAMILY \xC3\xC4");
  EXPECT_EQ(Text(15, 31, 8), "Birthday");
  EXPECT_EQ(Text(15, 41, 1), "\xC2");
  EXPECT_EQ(Text(15, 47, 1), "\xC1");
  EXPECT_EQ(Text(15, 70, 8), "Birthday");
  EXPECT_EQ(Text(15, 80, 1), "\xB6");
  EXPECT_EQ(Text(16, 41, 1), "\xB3");
  EXPECT_EQ(Text(17, 41, 1), "\xB3");
  EXPECT_EQ(Text(18, 41, 1), "\xC1");
  EXPECT_EQ(At(5, 3).fg, colTitlePrompt_fg);
  EXPECT_EQ(At(5, 10).fg, colText_fg);

  // The labels with the fields between them (each field blank).
  const struct {
    int row, col;
    const char* text;
  } labels[] = {
      {5, 10, "Title:       First/Middle:                      Last:"},
      {7, 3, "Who:                            Birthday:   /  /     Anniversary:   /  /"},
      {8, 3, "Nickname:            Company:                           Job:"},
      {10, 3, "Street 1:"},
      {11, 3, "Street 2:"},
      {12, 3, "City/St/Zip:"},
      {12, 31, ","},
      {12, 64, ","},
      {13, 3, "Phone/FAX:"},
      {14, 3, "Email/Other:"},
      {16, 4, "Spouse:                     /  /"},
      {16, 43, "Other 2:                    /  /"},
      {17, 4, "Other 1:                    /  /"},
      {17, 43, "Other 3:                    /  /"},
      {19, 3, "Remarks:"},
      {19, 68, "Codes:"},
  };
  for (const auto& l : labels) {
    const std::string text = l.text;
    EXPECT_EQ(Text(l.row, l.col, static_cast<int>(text.size())), text) << l.row << "," << l.col;
  }
  // Every field at its place in the Data Field colours, as wide as its
  // record field; the date fields sit between the slashes.
  for (int i = 1; i <= kFieldCount; ++i) {
    EXPECT_EQ(formWidth[i], kRecordLayout[i].width) << i;
    EXPECT_EQ(At(formRow[i], formCol[i]).bg, colDataField_bg) << i;
    EXPECT_EQ(At(formRow[i], formCol[i] + formWidth[i] - 1).bg, colDataField_bg) << i;
  }
  EXPECT_EQ(formRow[5], 7);
  EXPECT_EQ(Text(7, 47, 1), "/");
  EXPECT_EQ(Text(7, 50, 1), "/");
  EXPECT_EQ(formType[17], kFieldState);
  EXPECT_EQ(formType[26], kFieldZip);
  EXPECT_EQ(formType[44], kFieldDigits);
  // The editing-keys box below the form.
  EXPECT_EQ(Text(25, 1, 16), "Other Keys    \xB3 ");
}

TEST_F(RecordFormTest, RecordNumberLine) {
  // The number follows the text directly, whatever its length; editing
  // shows the slot and the count.
  const struct {
    bool adding;
    int count;
    int slot;
    std::string line;
    std::string number;
  } cases[] = {
      {true, 0, 0, "Record Number 1", "1"},
      {true, 99, 0, "Record Number 100", "100"},
      {true, 999, 0, "Record Number 1000", "1000"},
      {false, 12, 5, "Record Number 5 of 12", "5"},
      {false, 1000, 998, "Record Number 998 of 1000", "998"},
  };
  for (const auto& c : cases) {
    recordCount = c.count;
    formRecordNumber = c.slot;
    formFieldsReady = false;
    textLines[0] = c.adding ? "ADD RECORD" : "EDIT RECORD";
    Key(keys::kEsc);
    ASSERT_TRUE(Run(EditRecordForm));
    const int col = CentreColumn(static_cast<int>(c.line.size()));
    EXPECT_EQ(Text(2, col, static_cast<int>(c.line.size())), c.line);
    EXPECT_EQ(At(2, col + 13).fg, colOther_fg) << c.line;
    EXPECT_EQ(At(2, col + 14).fg, colTextHighlight_fg) << c.line;
    EXPECT_EQ(At(2, col + 14 + static_cast<int>(c.number.size()) - 1).fg, colTextHighlight_fg);
    if (!c.adding) {
      EXPECT_EQ(At(2, col + 14 + static_cast<int>(c.number.size()) + 1).fg, colOther_fg);
      EXPECT_EQ(At(2, static_cast<int>(col + c.line.size()) - 1).fg, colTextHighlight_fg);
    }
  }
}

TEST_F(RecordFormTest, FullFileShowsTheCapacityBox) {
  StartWith({Contact("Zuse", "Konrad")});
  recordCount = 1000;
  Key('x');
  ASSERT_TRUE(Run(AddRecord));
  EXPECT_EQ(hp.keyboard.Pending(), 0u);
  EXPECT_EQ(Tones().front(), std::make_pair(200, 4));
  EXPECT_EQ(Text(9, CentreColumn(29), 29), " * * *  P R O B L E M  * * * ");
  EXPECT_TRUE(At(9, CentreColumn(29) + 3).blink);
  EXPECT_EQ(At(9, CentreColumn(29) + 3).fg & 15, colMsgBoxHigh_fg & 15);
  const char* lines[] = {" The database has reached its capacity! ",
                         " Outdated or unneeded records must deleted ",
                         " before additional new records can be ", " added to the file. "};
  for (int k = 0; k < 4; ++k) {
    const std::string line = lines[k];
    EXPECT_EQ(
        Text(11 + k, CentreColumn(static_cast<int>(line.size())), static_cast<int>(line.size())),
        line);
  }
  EXPECT_EQ(Text(8, CentreColumn(45) - 1, 1), "\xC9") << "inner width 45";
  EXPECT_EQ(Text(15, CentreColumn(45) - 1, 1), "\xC8") << "six inner rows";
  EXPECT_EQ(Slots(), 1);
  EXPECT_EQ(Find(1, "ADD RECORD"), 0) << "no form";
}

TEST_F(RecordFormTest, NamesAreRequiredAndCheckedBeforeTheDates) {
  StartWith({});
  const std::string nameMessage = " ***  You Must Supply First and Last Name  *** ";
  const struct {
    const char* what;
    Values values;
  } cases[] = {
      {"no last name", {{Field::firstMiddle, "Ada"}, {Field::birthMonth, "13"}}},
      {"no first name", {{Field::lastName, "Lovelace"}, {Field::birthMonth, "13"}}},
      {"blank names", {{Field::firstMiddle, "   "}, {Field::lastName, "  "}}},
  };
  for (const auto& c : cases) {
    // The message waits for a key (none queued: the screen is as it shows it).
    Fill(c.values);
    Ext(kF10);
    EXPECT_FALSE(Run(AddRecord)) << c.what;
    EXPECT_EQ(Text(23, CentreColumn(static_cast<int>(nameMessage.size())),
                   static_cast<int>(nameMessage.size())),
              nameMessage)
        << c.what << "\n"
        << ScreenDump();
    EXPECT_EQ(At(23, CentreColumn(static_cast<int>(nameMessage.size())) + 1).fg, colMsgBoxText_fg);
    EXPECT_EQ(Find(23, "Invalid"), 0) << c.what;
    EXPECT_EQ(Tones().back(), std::make_pair(100, 4)) << c.what;
    EXPECT_EQ(Slots(), 0) << c.what;
  }

  // After a key the editing-keys box is back and editing goes on from
  // field 1; the values typed are still there.
  Fill({{Field::firstMiddle, "Ada"}});
  Ext(kF10);
  Key('x');
  EXPECT_FALSE(Run(AddRecord));
  EXPECT_EQ(Text(22, 31, 20), "\xB5 Help:  Edit Keys \xC6");
  EXPECT_EQ(Text(23, 1, 16), "Within Field  \xB3 ");

  Fill({{Field::firstMiddle, "Ada"}});
  Ext(kF10);
  Key('x');
  Key(keys::kTab);
  Key(keys::kTab);
  Type("Lovelace");
  Ext(kF10);
  ASSERT_TRUE(Run(AddRecord));
  ASSERT_EQ(Slots(), 1);
  EXPECT_EQ(Slot(1).Get(Field::firstMiddle), "Ada");
  EXPECT_EQ(Slot(1).Get(Field::lastName), "Lovelace");
}

TEST_F(RecordFormTest, DatesAreCheckedInOrderAndTheFirstBadOneIsShown) {
  StartWith({});
  const Values good = {{Field::firstMiddle, "Ada"}, {Field::lastName, "Lovelace"}};
  struct Bad {
    Field month, day, year;
    const char* message;
  };
  const Bad bad[] = {
      {Field::birthMonth, Field::birthDay, Field::birthYear, " ***  Invalid Birth Date  *** "},
      {Field::annivMonth, Field::annivDay, Field::annivYear,
       " ***  Invalid Anniversary Date  *** "},
      {Field::spouseBirthMonth, Field::spouseBirthDay, Field::spouseBirthYear,
       " ***  Invalid Spouse's Birth Date  *** "},
      {Field::other1BirthMonth, Field::other1BirthDay, Field::other1BirthYear,
       " ***  Invalid Other 1's Birth Date  *** "},
      {Field::other2BirthMonth, Field::other2BirthDay, Field::other2BirthYear,
       " ***  Invalid Other 2's Birth Date  *** "},
      {Field::other3BirthMonth, Field::other3BirthDay, Field::other3BirthYear,
       " ***  Invalid Other 3's Birth Date  *** "},
  };
  // Dates k to 6 are all invalid (a day without a month): the message is
  // that of date k.
  for (size_t k = 0; k < 6; ++k) {
    Values values = good;
    for (size_t j = k; j < 6; ++j) values.push_back({bad[j].day, "15"});
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Fill(values);
    Ext(kF10);
    EXPECT_FALSE(Run(AddRecord));  // waiting for the key after the message
    const std::string message = bad[k].message;
    const int col = CentreColumn(static_cast<int>(message.size()));
    EXPECT_EQ(Text(23, col, static_cast<int>(message.size())), message) << k;
    EXPECT_EQ(At(23, col + 1).fg, colErrBoxText_fg) << k;
    EXPECT_EQ(At(22, col - 1).fg, colErrBox_fg) << k << ": the error box";
    EXPECT_EQ(Slots(), 0);
  }
}

TEST_F(RecordFormTest, DateRules) {
  const struct {
    const char* month;
    const char* day;
    const char* year;
    const char* today;
    bool valid;
  } cases[] = {
      {"02", "29", "1904", "12-21-2026", true},  {"02", "29", "2024", "12-21-2026", true},
      {"02", "29", "2023", "12-21-2026", false}, {"02", "29", "1999", "12-21-2026", false},
      {"02", "28", "2023", "12-21-2026", true},  {"02", "30", "2024", "12-21-2026", false},
      {"04", "31", "2000", "12-21-2026", false}, {"06", "30", "2000", "12-21-2026", true},
      {"09", "31", "2000", "12-21-2026", false}, {"11", "31", "2000", "12-21-2026", false},
      {"12", "31", "2000", "12-21-2026", true},  {"13", "01", "2000", "12-21-2026", false},
      {"0 ", "15", "2000", "12-21-2026", false},  // a day without a month
      {"  ", "  ", "2000", "12-21-2026", false},  // a year without a month
      {"05", "  ", "    ", "12-21-2026", false},  // an anniversary with only a month
      {"05", "00", "2000", "12-21-2026", false}, {"05", "32", "2000", "12-21-2026", false},
      {"1 ", "1 ", "1901", "12-21-2026", true},  {"12", "31", "1900", "12-21-2026", false},
      {"01", "01", "1901", "12-21-2026", true},  {"12", "31", "2075", "01-01-2090", true},
      {"01", "01", "2076", "01-01-2090", false}, {"02", "29", "2076", "01-01-2090", false},
      {"12", "21", "2026", "12-21-2026", true},   // today
      {"12", "22", "2026", "12-21-2026", false},  // tomorrow
      {"01", "01", "2027", "12-21-2026", false}, {"11", "30", "2026", "12-21-2026", true},
      {"03", "01", "2027", "02-28-2027", false},
  };
  for (const auto& c : cases) {
    hp.clock.today = c.today;
    Tones().clear();
    Key('k');
    const bool valid = ValidateDate(c.month, c.day, c.year, " bad ");
    EXPECT_EQ(valid, c.valid) << c.month << "/" << c.day << "/" << c.year << " on " << c.today;
    EXPECT_EQ(hp.keyboard.Pending(), c.valid ? 1u : 0u) << "a key is awaited only when invalid";
    EXPECT_EQ(Tones().size(), c.valid ? 0u : 1u);
    while (hp.keyboard.Pending() > 0) platform::ReadKeyWithin(-1);
  }
}

TEST_F(RecordFormTest, DatePartsArePaddedAndStored) {
  const struct {
    const char* month;
    const char* day;
    const char* paddedMonth;
    const char* paddedDay;
  } cases[] = {
      {"5", "7", "05", "07"},   {" 5", " 7", "05", "07"}, {"5 ", "7 ", "05", "07"},
      {"05", "07", "05", "07"}, {"12", "31", "12", "31"}, {"10", "9", "10", "09"},
  };
  for (const auto& c : cases) {
    std::string month = c.month, day = c.day;
    PadDateParts(month, day);
    EXPECT_EQ(month, c.paddedMonth) << "'" << c.month << "'";
    EXPECT_EQ(day, c.paddedDay) << "'" << c.day << "'";
  }

  // Through the form: the padded parts are what is stored.
  StartWith({});
  Fill({{Field::firstMiddle, "Ada"},
        {Field::lastName, "Lovelace"},
        {Field::birthMonth, "5"},
        {Field::birthDay, "7"},
        {Field::birthYear, "1990"},
        {Field::other3BirthMonth, "12"},
        {Field::other3BirthDay, "1"},
        {Field::other3BirthYear, "2001"}});
  Ext(kF10);
  ASSERT_TRUE(Run(AddRecord));
  const ContactRecord stored = Slot(1);
  EXPECT_EQ(stored.Raw(Field::birthMonth), "05");
  EXPECT_EQ(stored.Raw(Field::birthDay), "07");
  EXPECT_EQ(stored.Raw(Field::birthYear), "1990");
  EXPECT_EQ(stored.Raw(Field::other3BirthDay), "01");
  EXPECT_EQ(stored.Raw(Field::annivMonth), "  ") << "absent dates stay blank";
}

TEST_F(RecordFormTest, PlaceholdersForDatedFamilyWithoutNames) {
  const struct {
    const char* what;
    Values values;
    Field name;
    const char* stored;
  } cases[] = {
      {"spouse birthday",
       {{Field::spouseBirthMonth, "3"},
        {Field::spouseBirthDay, "4"},
        {Field::spouseBirthYear, "1950"}},
       Field::spouseName,
       "{Spouse}"},
      {"anniversary",
       {{Field::annivMonth, "6"}, {Field::annivDay, "1"}, {Field::annivYear, "1975"}},
       Field::spouseName,
       "{Spouse}"},
      {"anniversary, spouse named",
       {{Field::annivMonth, "6"},
        {Field::annivDay, "1"},
        {Field::annivYear, "1975"},
        {Field::spouseName, "Bea"}},
       Field::spouseName,
       "Bea"},
      {"Other 1",
       {{Field::other1BirthMonth, "1"},
        {Field::other1BirthDay, "1"},
        {Field::other1BirthYear, "2000"}},
       Field::other1Name,
       "{Other 1}"},
      {"Other 2",
       {{Field::other2BirthMonth, "1"},
        {Field::other2BirthDay, "1"},
        {Field::other2BirthYear, "2000"}},
       Field::other2Name,
       "{Other 2}"},
      {"Other 3",
       {{Field::other3BirthMonth, "1"},
        {Field::other3BirthDay, "1"},
        {Field::other3BirthYear, "2000"}},
       Field::other3Name,
       "{Other 3}"},
      {"no dates", {{Field::remarks, "hello"}}, Field::spouseName, ""},
  };
  for (const auto& c : cases) {
    FreshCase();
    StartWith({});
    Values values = {{Field::firstMiddle, "Ada"}, {Field::lastName, "Lovelace"}};
    values.insert(values.end(), c.values.begin(), c.values.end());
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Fill(values);
    Ext(kF10);
    ASSERT_TRUE(Run(AddRecord)) << c.what << "\n" << ScreenDump();
    const ContactRecord stored = Slot(1);
    EXPECT_EQ(stored.Get(c.name), c.stored) << c.what;
    for (Field other :
         {Field::spouseName, Field::other1Name, Field::other2Name, Field::other3Name}) {
      if (other != c.name) {
        EXPECT_EQ(stored.Get(other), "") << c.what;
      }
    }
  }
}

TEST_F(RecordFormTest, StateZipPhoneAndFaxAreStoredUpperCased) {
  StartWith({});
  Fill({{Field::firstMiddle, "ada b"},
        {Field::lastName, "lovelace"},
        {Field::who, "friend"},
        {Field::homeCity, "new york"},
        {Field::homeState, "ny"},
        {Field::homeZip, "ab1-2c"},
        {Field::homePhone, "555-1 ext a"},
        {Field::homeFax, "fax x9"},
        {Field::homeEmailOther, "ada@example.org"},
        {Field::workCity, "london"},
        {Field::workState, "uk"},
        {Field::workZip, "sw1a 1aa"},
        {Field::workPhone, "ph ext b"},
        {Field::workFax, "fx"},
        {Field::codes, "aB"}});
  Ext(kF10);
  ASSERT_TRUE(Run(AddRecord));
  const ContactRecord stored = Slot(1);
  const struct {
    Field field;
    const char* text;
  } expected[] = {
      {Field::firstMiddle, "ada b"},
      {Field::lastName, "lovelace"},
      {Field::who, "friend"},
      {Field::homeCity, "new york"},
      {Field::homeState, "NY"},
      {Field::homeZip, "AB1-2C"},
      {Field::homePhone, "555-1 EXT A"},
      {Field::homeFax, "FAX X9"},
      {Field::homeEmailOther, "ada@example.org"},
      {Field::workCity, "london"},
      {Field::workState, "UK"},
      {Field::workZip, "SW1A 1AA"},
      {Field::workPhone, "PH EXT B"},
      {Field::workFax, "FX"},
      {Field::codes, "aB"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(stored.Get(e.field), e.text) << kRecordLayout[FieldNumber(e.field)].name;
  }
}

TEST_F(RecordFormTest, LeadingBlanksAreRemovedFromStoredText) {
  StartWith({});
  Fill({{Field::firstMiddle, "  Ada"}, {Field::lastName, " Lovelace"}, {Field::job, "   poet"}});
  Ext(kF10);
  ASSERT_TRUE(Run(AddRecord));
  EXPECT_EQ(Slot(1).Raw(Field::firstMiddle), "Ada" + std::string(17, ' '));
  EXPECT_EQ(Slot(1).Get(Field::lastName), "Lovelace");
  EXPECT_EQ(Slot(1).Get(Field::job), "poet");
  EXPECT_EQ(nameIndex[1], "0001Lovelace,Ada");
}

TEST_F(RecordFormTest, HelpAndBackKeepTheTypedValues) {
  const struct {
    int key;
    const char* topicPage;  // a line of the help page shown
  } cases[] = {{kF1, "ADDING RECORDS"}, {keys::kF2, "EDITING KEYS"}, {keys::kF3, "EDITING TIPS"}};
  for (const auto& c : cases) {
    FreshCase();
    StartWith({});
    RowRecordingConsole console(1);  // the help page's title row as the user saw it
    platform::current.console = &console;
    Fill({{Field::firstMiddle, "Ada"}});
    Ext(c.key);
    Key(keys::kEsc);  // leaves the help page
    Key(keys::kTab);
    Key(keys::kTab);
    Type("Lovelace");
    Ext(kF10);
    ASSERT_TRUE(Run(AddRecord)) << c.topicPage << "\n" << ScreenDump();
    EXPECT_TRUE(formFieldsReady);
    ASSERT_EQ(Slots(), 1) << c.topicPage;
    EXPECT_EQ(Slot(1).Get(Field::firstMiddle), "Ada") << c.topicPage;
    EXPECT_EQ(Slot(1).Get(Field::lastName), "Lovelace") << c.topicPage;
    EXPECT_TRUE(std::any_of(console.seen.begin(), console.seen.end(), [&](const std::string& row) {
      return row.find(std::string("Help:  ") + c.topicPage + " ") != std::string::npos;
    })) << c.topicPage;
  }
}

TEST_F(RecordFormTest, ChangesBeforeHelpStillCountAsChanges) {
  StartWith({});
  Fill({{Field::firstMiddle, "Ada"}});
  Ext(kF1);
  Key(keys::kEsc);
  Key(keys::kEsc);  // Esc on the form after help: the save question
  Type("n");
  ASSERT_TRUE(Run(AddRecord));
  EXPECT_TRUE(formAbandoned);
  EXPECT_TRUE(Played({500, 2}));
  EXPECT_EQ(Slots(), 0);
}

TEST_F(RecordFormTest, TitleAndNumberSurviveAMessageAndHelp) {
  StartWith({Contact("Zuse", "Konrad")});
  Fill({{Field::firstMiddle, "Ada"}});
  Ext(kF10);  // no last name: the message
  Key('x');
  Ext(kF1);
  Key(keys::kEsc);
  EXPECT_FALSE(Run(AddRecord));
  EXPECT_EQ(Text(1, CentreColumn(10), 10), "ADD RECORD") << ScreenDump();
  EXPECT_EQ(Text(2, CentreColumn(15), 15), "Record Number 2");
  EXPECT_EQ(Text(5, 37, 3), "Ada");
}

class EditRecordTest : public RecordFormTest {
 protected:
  // Every case starts with Zuse, Babbage and Lovelace in the file.
  void FreshCase() override {
    RecordFormTest::FreshCase();
    ContactRecord konrad = Contact("Zuse", "Konrad", "engineer");
    konrad.Set(Field::job, "builder");
    konrad.Set(Field::homeState, "by");  // stored before the form upper-cased it
    konrad.Set(Field::birthMonth, "06");
    konrad.Set(Field::birthDay, "22");
    konrad.Set(Field::birthYear, "1910");
    konrad.Set(Field::annivDay, "12");  // a stray day under a blank month: no date
    StartWith({konrad, Contact("Babbage", "Charles"), Contact("Lovelace", "Ada")});
  }
  // Chooses Zuse (line C of the alphabetical list).
  void PickZuse() { Type("c"); }
};

TEST_F(EditRecordTest, EditShowsTheRecordAndWritesItBack) {
  PickZuse();
  Key(keys::kTab);
  Key(keys::kTab);
  Key(keys::kTab);
  Type("builder of Z3");  // Who
  Ext(kF10);
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_EQ(Slot(1).Get(Field::who), "builder of Z3");
  EXPECT_EQ(Slot(1).Get(Field::job), "builder");
  EXPECT_EQ(Slots(), 3);
  EXPECT_EQ(recordCount, 3);
  EXPECT_FALSE(SortShown()) << "the name did not change";
  EXPECT_EQ(Tones().back(), std::make_pair(2000, 1));
}

TEST_F(EditRecordTest, EditFormShowsTheStoredValues) {
  PickZuse();
  Key(keys::kEsc);
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_EQ(Text(1, CentreColumn(11), 11), "EDIT RECORD");
  EXPECT_EQ(Text(2, CentreColumn(20), 20), "Record Number 1 of 3");
  EXPECT_EQ(Text(5, 37, 6), "Konrad");
  EXPECT_EQ(Text(5, 64, 4), "Zuse");
  EXPECT_EQ(Text(7, 8, 8), "engineer");
  EXPECT_EQ(Text(7, 45, 10), "06/22/1910");
  EXPECT_EQ(Text(7, 69, 10), "  /  /    ") << "a date without a month shows blank";
  EXPECT_TRUE(formAbandoned);
  EXPECT_EQ(Slot(1).Raw(Field::homeState), "by") << "Esc without changes writes nothing";
}

TEST_F(EditRecordTest, F1OnTheEditFormShowsTheEditingHelp) {
  RowRecordingConsole console(1);
  platform::current.console = &console;
  PickZuse();
  Ext(kF1);
  Key(keys::kEsc);  // leaves help
  Key(keys::kEsc);  // the form, unchanged
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_TRUE(std::any_of(console.seen.begin(), console.seen.end(), [](const std::string& row) {
    return row.find("Help:  EDITING RECORDS ") != std::string::npos;
  }));
  EXPECT_NE(console.RowText(1).find("EDIT RECORD"), std::string::npos) << "the form drawn again";
  EXPECT_TRUE(formAbandoned);
}

TEST_F(EditRecordTest, F10OnAnUnchangedFormRewritesTheRecord) {
  PickZuse();
  Ext(kF10);
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_FALSE(formAbandoned);
  EXPECT_EQ(Slot(1).Raw(Field::homeState), "BY") << "rewritten in the stored form";
  EXPECT_EQ(Slot(1).Raw(Field::annivDay), "  ");
  EXPECT_FALSE(SortShown());
  EXPECT_EQ(Tones().back(), std::make_pair(2000, 1));
}

TEST_F(EditRecordTest, SortedAgainOnlyWhenTheNameChanged) {
  const struct {
    const char* what;
    Values values;
    bool sorted;
    const char* first;
    const char* last;
  } cases[] = {
      {"job", {{Field::job, "maker"}}, false, "0002Babbage,Charles", "0001Zuse,Konrad"},
      {"last name", {{Field::lastName, "Aiken"}}, true, "0001Aiken,Konrad", "0003Lovelace,Ada"},
      {"first name", {{Field::firstMiddle, "K."}}, true, "0002Babbage,Charles", "0001Zuse,K."},
  };
  for (const auto& c : cases) {
    FreshCase();
    PickZuse();
    Fill(c.values);
    Ext(kF10);
    ASSERT_TRUE(Run(EditRecord)) << c.what;
    EXPECT_EQ(SortShown(), c.sorted) << c.what;
    EXPECT_EQ(nameIndex[1], c.first) << c.what;
    EXPECT_EQ(nameIndex[3], c.last) << c.what;
    EXPECT_EQ(recordCount, 3);
  }
}

TEST_F(RecordFormTest, LettersMovedBetweenTheNamesStillSort) {
  // "Ab" "C" becomes "A" "bC": the same letters in a row, but a new place.
  StartWith({Contact("Ab", "C"), Contact("A", "Zed")});
  ASSERT_EQ(nameIndex[2], "0001Ab,C");
  Type("b");
  Fill({{Field::firstMiddle, "bC"}, {Field::lastName, "A"}});
  Ext(kF10);
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_TRUE(SortShown());
  EXPECT_EQ(nameIndex[1], "0001A,bC");
  EXPECT_EQ(nameIndex[2], "0002A,Zed");
}

TEST_F(EditRecordTest, NoToTheQuestionDropsTheChanges) {
  PickZuse();
  Fill({{Field::job, "maker"}});
  Key(keys::kEsc);
  Type("N");
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_EQ(Slot(1).Get(Field::job), "builder");
  EXPECT_EQ(nameIndex[3], "0001Zuse,Konrad");
}

TEST_F(EditRecordTest, LeavingThePickerEditsNothing) {
  for (const char* key : {"\x1b", " "}) {
    FreshCase();
    hp.keyboard.Push(key);
    ASSERT_TRUE(Run(EditRecord)) << "'" << key << "'";
    EXPECT_FALSE(formAbandoned);
    EXPECT_EQ(Find(1, "EDIT RECORD"), 0);
  }
}

TEST_F(EditRecordTest, HelpOnThePickerListsAgain) {
  Ext(kF1);
  Key(keys::kEsc);  // leaves help
  PickZuse();
  Key(keys::kEsc);
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_EQ(Text(5, 64, 4), "Zuse") << ScreenDump();
}

TEST_F(EditRecordTest, EmptyFileIsRefused) {
  RecordFormTest::FreshCase();
  StartWith({});
  Key('x');
  ASSERT_TRUE(Run(EditRecord));
  EXPECT_NE(Find(9, "***  FILE IS EMPTY  ***"), 0);
  EXPECT_NE(Find(12, " you can EDIT. "), 0);
  EXPECT_EQ(Tones().front(), std::make_pair(300, 3));
}

}  // namespace
}  // namespace tellara::testing
