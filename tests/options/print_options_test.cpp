// The PRINT OPTIONS MENU and its seven screens: the menu, the texts and
// fields of the screens, the saving rules, the envelope size check and when
// a screen writes the options file.
#include "options/print_options.h"

#include <algorithm>
#include <filesystem>

#include "core/extra_options.h"
#include "core/settings.h"
#include "data/data_test_support.h"
#include "option_test_support.h"
#include "platform/keys.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

// Runs the print options menu and its seven screens from scripted keys, then compares the screen,
// the settings, the tones and the files with tables of cases. Most tests loop over such a table
// and call FreshCase at the head of a pass, which puts the default options back so that one case
// can't affect the next. Keys are queued before the screen is called. Where a screen doesn't end
// by itself, RunScreen absorbs the exception thrown when the keys run out, and the console can
// then be read as it stood. Saved values are looked up in zeb.cfg by the position of their setting
// in kStoredSettings.
class PrintOptionsTest : public OptionScreenTest {
 protected:
  // The defaults are set after the base has done its part, so they are what each screen opens with
  // unless a case stores something else first.
  void FreshCase() override {
    OptionScreenTest::FreshCase();
    SetDefaultOptions();
  }
  // The line of zeb.cfg that holds `setting`, without its quotes.
  std::string SavedLine(const std::string* setting) const {
    // Line i of the file belongs to entry i of kStoredSettings. Without a file there are no lines,
    // the loop doesn't run and the result is "(not saved)".
    const auto lines = OptionsLines();
    for (size_t i = 0; i < kStoredSettings.size() && i < lines.size(); ++i) {
      // get_if gives null for an entry that holds another type, and such an entry is passed over.
      // The pointers are compared, not the texts, so two settings that both hold "0" are still
      // told apart.
      const auto* text = std::get_if<std::string*>(&kStoredSettings[i].value);
      // The line is returned as it stands in the file, quotes included, so callers compare it with
      // a quoted text such as "\"3\"".
      if (text != nullptr && *text == setting) return lines[i];
    }
    return "(not saved)";
  }
  // Looks for the tone anywhere in the record; its place and how often it sounded are not checked.
  bool Played(std::pair<int, int> tone) {
    return std::find(Tones().begin(), Tones().end(), tone) != Tones().end();
  }
  // Runs `screen` until it returns or the keys run out.
  static void RunScreen(void (*screen)()) {
    try {
      screen();
    } catch (const platform::KeyScriptExhausted&) {
    }
  }
};

// Fills a text up to a whole screen row. It may have at most 80 characters, as the unsigned
// difference would wrap around for a longer one.
std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

TEST_F(PrintOptionsTest, Menu) {
  const struct {
    std::string keys;
    std::string title;
    int titleRow;
  } cases[] = {
      {"1", "Complete Record List", 8},
      {"c", "Complete Record List", 8},
      {"2", "ADDRESS LIST OPTIONS", 4},
      {"A", "ADDRESS LIST OPTIONS", 4},
      {"3", "PHONE LIST OPTIONS", 3},
      {"p", "PHONE LIST OPTIONS", 3},
      {"4", "PRINT IMPORTANT DATE OPTIONS", 5},
      {"I", "PRINT IMPORTANT DATE OPTIONS", 5},
      {"5", "MAILING LABEL OPTIONS", 2},
      {"m", "MAILING LABEL OPTIONS", 2},
      {"6", "ROLODEX OPTIONS", 2},
      {"N", "ROLODEX OPTIONS", 2},
      {"7", "ENVELOPE FORMAT OPTIONS", 1},
      {"e", "ENVELOPE FORMAT OPTIONS", 1},
  };
  for (const auto& c : cases) {
    // The shot is taken before the Esc is passed on, so it shows the option screen as first drawn,
    // while the console later shows what came after it.
    ScreenAtRead screen(hp, 2);  // the menu's key, then the screen's first key
    platform::current.keyboard = &screen;
    Type(c.keys);
    Key(keys::kEsc);  // leaves the screen unchanged
    Key(keys::kEsc);  // and the menu
    // The second Esc ends the menu, so this call returns by itself. A key too few would throw out
    // of the test instead of passing unnoticed.
    PrintOptionsMenu();
    ASSERT_TRUE(screen.taken) << c.keys;
    const int col = OptionColumn(static_cast<int>(c.title.size()));
    EXPECT_EQ(screen.shot.RowText(c.titleRow, col, static_cast<int>(c.title.size())), c.title)
        << c.keys;
    EXPECT_EQ(screen.shot.At(c.titleRow, col).fg, colTitlePrompt_fg) << c.keys;
    // The live console is read here, not the shot: the menu must have been drawn again after the
    // option screen closed.
    EXPECT_EQ(Text(6, CentreColumn(37), 37), " P R I N T   O P T I O N S   M E N U ") << c.keys;
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << c.keys;
    EXPECT_FALSE(dir.Exists("zeb.cfg")) << c.keys;
    // The recording keyboard lives only for this pass, so the platform's own one is put back
    // before it goes; the calls after the loop read from that.
    platform::current.keyboard = &hp.keyboard;
  }
  const struct {
    int row, col;
    const char* text;
  } entries[] = {
      {10, 12, "1  Complete Records"},     {12, 12, "2  Address List"},
      {14, 12, "3  Phone List"},           {16, 12, "4  Important Dates List"},
      {10, 48, "5  Mailing Label Format"}, {12, 48, "6  Note/Rolodex Format"},
      {14, 48, "7  Envelope Format"},      {16, 48, "8  Return to Options Menu"},
  };
  // The menu of the last pass is still on the console, so its entries are read without another
  // run.
  for (const auto& e : entries) {
    EXPECT_EQ(Text(e.row, e.col, static_cast<int>(std::string(e.text).size())), e.text);
    // The number and two blanks take three columns, so the highlighted letter is at offset 3: the
    // C of "1  Complete Records" is in column 15.
    EXPECT_EQ(At(e.row, e.col + 3).fg, colTextHighlight_fg) << e.text;
  }
  for (const char* key : {"8", "R", "r"}) {
    Type(key);
    PrintOptionsMenu();
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << key;
  }
}

// The texts as the screens show them, the fields holding the first-run
// values; the three misspellings of old are corrected.
TEST_F(PrintOptionsTest, ScreenTexts) {
  const std::string b20(20, ' ');
  // The table gives each row without its trailing blanks. A hex escape takes in every hex digit
  // that follows it, so "\x9F" and the text starting with 9 are separate literals; joined, the 9
  // would become part of the escape.
  const struct {
    void (*screen)();
    int row;
    std::string text;
  } rows[] = {
      {CompleteRecordListOptions, 11, "      Enter the title to be used at the top of your list."},
      {CompleteRecordListOptions, 13, std::string(15, ' ') + "Title:  Complete TELLARA List"},
      {AddressListOptions, 7,
       "Indicate below whether to include Home Addresses, Work Addresses or Both on"},
      {AddressListOptions, 12, b20 + "Work Address:                       [X]"},
      {AddressListOptions, 16, std::string(15, ' ') + "Title:  Address Report"},
      {PhoneListOptions, 11, b20 + "Home FAX Number:                    [ ]"},
      {PhoneListOptions, 15, b20 + "Work Email Address:                 [ ]"},
      {ImportantDateOptions, 8,
       "Select the type dates to be printed on the Date Summary Report.  Place an"},
      {ImportantDateOptions, 15, b20 + "Others' Birthdays:                  [X]"},
      {MailingLabelOptions, 5,
       "labels.  Place an X in the corresponding space.  Deselect an item by removing"},
      {MailingLabelOptions, 11, "TELLARA prints to 1 by 3\xAB inch labels.  You can make adjust-"},
      {MailingLabelOptions, 14, std::string(24, ' ') + "Vertical Adjustment:   0   Lines"},
      {MailingLabelOptions, 15, std::string(22, ' ') + "Horizontal Adjustment:   0   Columns"},
      {MailingLabelOptions, 16,
       std::string(22, ' ') + "Start at label number:   1   (1 = a fresh sheet)"},
      {MailingLabelOptions, 21, std::string(28, ' ') + "Pause after  0   labels."},
      {MailingLabelOptions, 23,
       std::string(5, ' ') + "\x9F"
                             "9 prints a test sheet: the outline of every label, with its number."},
      {RolodexOptions, 5,
       "note/Rolodex cards.  Place an X in the corresponding space.  Deselect an item"},
      {RolodexOptions, 6, "by removing the X with the SPACEBAR."},
      {RolodexOptions, 11, "TELLARA prints to 3 by 5 inch cards.  You can make adjust-"},
      {RolodexOptions, 15, std::string(22, ' ') + "Horizontal Adjustment:   3   Columns"},
      {RolodexOptions, 17,
       "If cards are to be sheet fed, give the number of cards after which TELLARA"},
      {RolodexOptions, 16,
       std::string(23, ' ') + "Start at card number:   1   (1 = a fresh sheet)"},
      {RolodexOptions, 21, std::string(28, ' ') + "Pause after  0   cards."},
      {RolodexOptions, 23,
       std::string(5, ' ') + "\x9F"
                             "9 prints a test sheet: the outline of every card, with its number."},
      {EnvelopeFormatOptions, 8, "(If no items are checked, no return address will be printed.)"},
      {EnvelopeFormatOptions, 11, b20 + "Your Company:                       [ ]"},
      {EnvelopeFormatOptions, 16,
       "    Envelope Dimensions (Nearest Inch):  Length (End to End - Min = 5):  10"},
      {EnvelopeFormatOptions, 17, std::string(39, ' ') + "Width (Top to Bottom - Min = 3):  4"},
      {EnvelopeFormatOptions, 19,
       "      Position Adjustments:  Vertical (Lines)     Horizontal (Characters)"},
      {EnvelopeFormatOptions, 20,
       std::string(18, ' ') + "Envelope:          1" + std::string(23, ' ') + "3"},
      {EnvelopeFormatOptions, 21,
       std::string(18, ' ') + " Address:          0" + std::string(23, ' ') + "0"},
  };
  for (const auto& r : rows) {
    FreshCase();
    // The form is unchanged, so Esc leaves it without a question and its text stays on the
    // console.
    Key(keys::kEsc);
    r.screen();
    // The whole row of 80 columns is compared, so stray characters beside the expected text fail
    // as well.
    EXPECT_EQ(Row(r.row), Padded(r.text)) << r.row << "\n" << ScreenDump();
    EXPECT_EQ(At(r.row, 1).fg, colText_fg) << r.row;
  }
}

// Each case stores values, types keys into a screen and checks both the settings and the file. The
// pairs of cases for labels and cards matter most: the same keys store an emptied pause count as
// "0" for labels but as "" for cards, so the two screens can't share one rule.
TEST_F(PrintOptionsTest, SavingRules) {
  const struct {
    const char* what;
    void (*screen)();
    // Entry i of this list goes with entry i of before and of after, so the three must have the
    // same length.
    std::vector<std::string*> settings;
    std::vector<std::string> before;
    // A value that fills its field moves on by itself, so Tabs are needed only after shorter or
    // untouched ones. In "\t\t", "9", "42", "\t", "12" on the cards, two Tabs pass the boxes, 9
    // fills the vertical adjustment, 42 fills the horizontal one, a Tab skips the start number and
    // 12 goes into the pause count.
    std::vector<std::string> keys;
    std::vector<std::string> after;
  } cases[] = {
      {"a title of blanks is stored empty",
       CompleteRecordListOptions,
       {&titleCompleteList},
       {"Complete TELLARA List"},
       {"CtrlD", "   ", "F10"},
       {""}},
      {"a title is stored without blanks at its ends",
       CompleteRecordListOptions,
       {&titleCompleteList},
       {"Old"},
       {"CtrlD", "  My List  ", "F10"},
       {"My List"}},
      {"x is stored as X; the title as it was",
       AddressListOptions,
       {&addrListHome, &addrListWork, &titleAddressList},
       {" ", " ", "Address Report"},
       {"x", "F10"},
       {"X", " ", "Address Report"}},
      {"any combination of the phone items, none among them",
       PhoneListOptions,
       {&phoneListHomePhone, &phoneListHomeFax, &phoneListHomeEmail, &phoneListWorkPhone,
        &phoneListWorkFax, &phoneListWorkEmail},
       {"X", "X", "X", "X", "X", " "},
       {"      ", "F10"},
       {" ", " ", " ", " ", " ", " "}},
      {"x in the last phone box",
       PhoneListOptions,
       {&phoneListHomeEmail, &phoneListWorkEmail},
       {" ", " "},
       {"\t\t\t\t\tx", "F10"},
       {" ", "X"}},
      {"x in a date box",
       ImportantDateOptions,
       {&dateListBirthday, &dateListOthersBirthdays},
       {" ", " "},
       {"\t\t\tx", "F10"},
       {" ", "X"}},
      {"labels: an emptied pause count and adjustments are stored as 0",
       MailingLabelOptions,
       {&labelHome, &labelWork, &labelAdjVertical, &labelAdjHorizontal, &labelPauseAfter},
       {"X", " ", "2", "15", "10"},
       {"\tx", "CtrlD", "\t", "CtrlD", "\t\t", "CtrlD", "F10"},
       {"X", "X", "0", "0", "0"}},
      {"cards: an emptied pause count stays empty, adjustments become 0",
       RolodexOptions,
       {&cardHome, &cardWork, &cardAdjVertical, &cardAdjHorizontal, &cardPauseAfter},
       {"X", " ", "2", "15", "10"},
       {"\tx", "CtrlD", "\t", "CtrlD", "\t\t", "CtrlD", "F10"},
       {"X", "X", "0", "0", ""}},
      {"labels: a number typed after a blank keeps its blank",
       MailingLabelOptions,
       {&labelAdjHorizontal, &labelPauseAfter},
       {"0", "0"},
       {"\t\t\t", "CtrlD", " 5", "\t", "CtrlD", " 7", "F10"},
       {" 5", " 7"}},
      {"cards: numbers as typed, through the question on Enter",
       RolodexOptions,
       {&cardAdjVertical, &cardAdjHorizontal, &cardPauseAfter},
       {"1", "3", "0"},
       {"\t\t", "9", "42", "\t", "12", "PgDn", "Enter", "Y"},
       {"9", "42", "12"}},
      {"the envelope: x is X, the numbers as typed, an emptied one empty",
       EnvelopeFormatOptions,
       {&envReturnName, &envReturnCompany, &envReturnAddress, &envLength, &envWidth,
        &envAdjVertical, &envAdjHorizontal, &envAddrAdjVertical, &envAddrAdjHorizontal},
       {"X", " ", "X", "10", "4", "1", "3", "0", "0"},
       {"\tx\t", "12", "5\t", "2", "15", "9", "CtrlD", "F10"},
       {"X", "X", "X", "12", "5", "2", "15", "9", ""}},
      {"the envelope: a length typed after a blank keeps its blank",
       EnvelopeFormatOptions,
       {&envLength, &envWidth},
       {"10", "4"},
       {"\t\t\t", "CtrlD", " 9", "CtrlD", "4", "F10"},
       {" 9", "4"}},
  };
  for (const auto& c : cases) {
    FreshCase();
    // This comes after FreshCase, which would overwrite the values with the defaults, and before
    // the screen runs.
    for (size_t i = 0; i < c.settings.size(); ++i) *c.settings[i] = c.before[i];
    Keys(c.keys);
    c.screen();
    for (size_t i = 0; i < c.settings.size(); ++i) {
      EXPECT_EQ(*c.settings[i], c.after[i]) << c.what << ", setting " << i + 1;
      // The setting alone would not show that the save reached the disk, so the line in zeb.cfg
      // must hold the same text, blanks included: " 5" is stored as "\" 5\"".
      EXPECT_EQ(SavedLine(c.settings[i]), "\"" + c.after[i] + "\"") << c.what << ", " << i + 1;
    }
    // Leftover keys would mean that the screen ended before the script did.
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << c.what;
  }
}

// An emptied card pause count shows empty when the screen opens again.
TEST_F(PrintOptionsTest, EmptiedCardPauseShowsEmpty) {
  // The pause count is the sixth field, after two boxes, two adjustments and the start number,
  // hence five Tabs.
  Keys({"\t\t\t\t\t", "CtrlD", "F10"});
  RolodexOptions();
  ASSERT_EQ(cardPauseAfter, "");
  Key(keys::kEsc);
  RolodexOptions();
  // The field takes columns 42 and 43; an emptied count must not come back as 0.
  EXPECT_EQ(Text(21, 42, 2), "  ");
  EXPECT_EQ(Text(21, 29, 23), "Pause after      cards.");
}

// The start position of the first sheet is kept in zeb.opt, beside zeb.cfg:
// as typed, an emptied one or 0 as 1. On sheets it must lie on the sheet.
TEST_F(PrintOptionsTest, StartPosition) {
  const std::string refusal = " ***  Start Number Is Past the Pause Count  *** ";
  const struct {
    const char* what;
    void (*screen)();
    std::string* start;
    std::vector<std::string> keys;  // from the start field on
    // The start number is checked against the pause count, which gives the labels or cards of a
    // sheet: 10 of 10 is accepted, 11 of 10 is not. With a pause count of 0 there are no sheets
    // and no such limit, so 30 is accepted.
    const char* stored;             // nullptr: refused
  } cases[] = {
      {"labels: 7 of 10", MailingLabelOptions, &labelStartAt, {"7\t", "10", "F10"}, "7"},
      {"labels: the last of 10", MailingLabelOptions, &labelStartAt, {"10", "10", "F10"}, "10"},
      {"labels: emptied", MailingLabelOptions, &labelStartAt, {"F10"}, "1"},
      {"labels: 0", MailingLabelOptions, &labelStartAt, {"0", "F10"}, "1"},
      {"labels: 11 of 10", MailingLabelOptions, &labelStartAt, {"11", "10", "F10"}, nullptr},
      {"cards: 30 on continuous stock", RolodexOptions, &cardStartAt, {"30", "F10"}, "30"},
      {"cards: 4 of 3", RolodexOptions, &cardStartAt, {"4\t", "3", "F10"}, nullptr},
  };
  for (const auto& c : cases) {
    FreshCase();
    // Both files may be left from the pass before. With them gone, a file found below was written
    // by this case, and the check that a refusal writes none can hold.
    for (const char* name : {"zeb.cfg", "zeb.opt"}) std::filesystem::remove(dir.File(name));
    // Keys go on after a refusal, so its message need not be on the screen at the end; the rows
    // recorded on the way are searched instead.
    RowRecordingConsole box(23);
    platform::current.console = &box;
    *c.start = "5";
    // Four Tabs lead to the start number, the fifth field, and Ctrl-D empties it. The case {"F10"}
    // therefore saves an empty field, which is stored as 1.
    Keys({"\t\t\t\t", "CtrlD"});
    Keys(c.keys);
    // A refused form stays open with its changes, so Esc asks whether to save and n declines.
    if (c.stored == nullptr) Keys({"Esc", "n"});  // leave without saving
    RunScreen(c.screen);
    // The pointers are compared, since the texts of the two settings may be equal. The name is the
    // key used in zeb.opt.
    const std::string name = c.start == &labelStartAt ? "labelStartAt" : "cardStartAt";
    if (c.stored == nullptr) {
      EXPECT_NE(std::find_if(
                    box.seen.begin(), box.seen.end(),
                    [&](const std::string& row) { return row.find(refusal) != std::string::npos; }),
                box.seen.end())
          << c.what;
      EXPECT_TRUE(Played({100, 4})) << c.what << ": the beep";
      // The 5 put there before the run differs from what was typed, so an unwanted store would
      // show.
      EXPECT_EQ(*c.start, "5") << c.what << ": nothing stored";
      EXPECT_FALSE(dir.Exists("zeb.cfg") || dir.Exists("zeb.opt")) << c.what;
    } else {
      EXPECT_EQ(*c.start, c.stored) << c.what;
      // The CR LF belongs to the search: without it, "labelStartAt=1" would also be found in
      // "labelStartAt=10".
      EXPECT_NE(dir.Read("zeb.opt").find(name + "=" + c.stored + "\r\n"), std::string::npos)
          << c.what << ": " << dir.Read("zeb.opt");
      EXPECT_EQ(OptionsLines().size(), kStoredSettings.size()) << "zeb.cfg keeps its 91 lines";
    }
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << c.what;
  }
}

// F9 prints the test sheet with the adjustments and pause count as typed,
// and editing goes on; nothing is stored by it.
TEST_F(PrintOptionsTest, F9PrintsATestSheetOfTheTypedValues) {
  // Two Tabs pass the boxes, 2 fills the vertical adjustment, 3 goes into the horizontal one, a
  // Tab skips the start number and 3 becomes the pause count. After F9 the form still holds
  // unsaved changes, so Esc asks and n declines.
  Keys({"\t\t", "2", "3\t", "\t", "3", "F9", "Esc", "n"});
  MailingLabelOptions();
  ASSERT_EQ(hp.printer.jobs.size(), 1u);
  const std::string bytes = hp.printer.jobs[0].bytes;
  const std::string rim = "   +" + std::string(29, '-') + "+\r\n";
  // The vertical adjustment of 2 gives two empty lines, four bytes of CR LF, and the horizontal
  // one of 3 gives the three blanks before the corner of the outline.
  EXPECT_EQ(bytes.substr(0, 4 + rim.size()), "\r\n\r\n" + rim) << "2 lines down, 3 across";
  EXPECT_NE(bytes.find("   | Label 3 "), std::string::npos) << "the three of a sheet";
  // The pause count of 3 sets how many labels the sheet has, so no fourth one may be printed.
  EXPECT_EQ(bytes.find("Label 4"), std::string::npos);
  EXPECT_TRUE(Played({750, 2}) && Played({1500, 2})) << "the printed sound";
  EXPECT_EQ(labelAdjVertical, "0") << "nothing stored";
  EXPECT_EQ(labelPauseAfter, "0");
  EXPECT_FALSE(dir.Exists("zeb.cfg"));
  EXPECT_EQ(hp.keyboard.Pending(), 0u);
}

TEST_F(PrintOptionsTest, EnvelopeSizeBelowFiveByThreeIsRefused) {
  const struct {
    const char* length;
    const char* width;
    bool refused;
  } cases[] = {
      {"4", "4", true}, {"10", "", true}, {"", "4", true}, {"5", "2", true}, {"5", "3", false},
  };
  const std::string message = " ***  Envelope Size Too Small  *** ";
  for (const auto& c : cases) {
    FreshCase();
    // A length of two digits moves on to the width by itself.
    const std::string length = c.length;
    // A length of one digit, or none, needs a Tab to reach the width. A Tab after "10" would go
    // one field too far.
    const std::string toWidth = length.size() < 2 ? "\t" : "";
    // The keys up to F10, then the first key after it.
    ScreenAtRead refusal(
        hp, static_cast<int>(7 + length.size() + toWidth.size() + std::string(c.width).size()));
    platform::current.keyboard = &refusal;
    // Up to F10 there are six keys besides the length, the Tab to the width and the width: three
    // Tabs, two Ctrl-D and F10. The shot is taken one read later, hence the 7: for 4 x 4 that is
    // read 10, when the message is up and Esc has not yet been passed on.
    Keys({"\t\t\t", "CtrlD", length, toWidth, "CtrlD", c.width, "F10"});
    // The accepted size, 5 x 3, ends the screen at F10 and leaves these two keys unread, so this
    // test makes no check for pending keys.
    Keys({"Esc", "n"});  // a refused size: leave without saving
    RunScreen(EnvelopeFormatOptions);
    const std::string what = std::string(c.length) + " x " + c.width;
    if (c.refused) {
      ASSERT_TRUE(refusal.taken) << what;
      // The message has 35 characters; with 2 more and the half rounded down to 18, it starts in
      // column 41 - 18 = 23.
      EXPECT_EQ(refusal.shot.RowText(23, 41 - static_cast<int>(message.size() + 2) / 2,
                                     static_cast<int>(message.size())),
                message)
          << what;
      EXPECT_EQ(refusal.shot.At(23, 30).fg, colErrBoxText_fg) << what;
      EXPECT_EQ(refusal.shot.At(22, 40).fg, colErrBox_fg) << what << ": the box";
      // The refusal must sound first, before the tone of the question that Esc brings up.
      EXPECT_EQ(Tones().front(), std::make_pair(100, 4)) << what << ": the beep";
      EXPECT_EQ(envLength, "10") << what << ": nothing stored";
      EXPECT_EQ(envWidth, "4") << what;
      EXPECT_FALSE(dir.Exists("zeb.cfg")) << what;
    } else {
      EXPECT_EQ(envLength, "5") << what;
      EXPECT_EQ(envWidth, "3") << what;
      // 5 x 3 is the smallest size accepted; both limits belong to the allowed range.
      EXPECT_EQ(SavedLine(&envWidth), "\"3\"") << what;
    }
  }
}

// F10 saves even an unchanged screen; Enter on the last field of an
// unchanged one leaves without a question and without writing.
TEST_F(PrintOptionsTest, UnchangedScreens) {
  for (void (*screen)() :
       {CompleteRecordListOptions, AddressListOptions, PhoneListOptions, ImportantDateOptions,
        MailingLabelOptions, RolodexOptions, EnvelopeFormatOptions}) {
    FreshCase();
    // PgDn goes to the last field, where Enter leaves the form.
    Keys({"PgDn", "Enter"});
    screen();
    EXPECT_FALSE(dir.Exists("zeb.cfg"));
    EXPECT_TRUE(Tones().empty()) << "no question, no save";
    EXPECT_EQ(hp.keyboard.Pending(), 0u);

    Keys({"F10"});
    screen();
    EXPECT_TRUE(dir.Exists("zeb.cfg"));
    // The envelope length is looked up after each of the seven screens: a save writes the whole
    // options file, not just the fields of its own form.
    EXPECT_EQ(SavedLine(&envLength), "\"10\"");
    // The next pass starts by checking that no file exists, so this one must not remain.
    std::filesystem::remove(dir.File("zeb.cfg"));
  }
}

// F1 on every screen shows its own help page; F2 and F3 the editing pages.
TEST_F(PrintOptionsTest, HelpPages) {
  const struct {
    void (*screen)();
    int key;
    const char* topic;
  } cases[] = {
      {PrintOptionsMenu, keys::kF1, "PRINT OPTIONS MENU"},
      {CompleteRecordListOptions, keys::kF1, "COMPLETE RECORD LIST OPTIONS"},
      {AddressListOptions, keys::kF1, "ADDRESS LIST OPTIONS"},
      {PhoneListOptions, keys::kF1, "PHONE LIST OPTIONS"},
      {ImportantDateOptions, keys::kF1, "PRINT DATE LIST OPTIONS"},
      {MailingLabelOptions, keys::kF1, "MAILING LABEL OPTIONS"},
      {RolodexOptions, keys::kF1, "NOTE/ROLODEX CARD OPTIONS"},
      {EnvelopeFormatOptions, keys::kF1, "ENVELOPE FORMAT OPTIONS"},
      {EnvelopeFormatOptions, keys::kF2, "EDITING KEYS"},
      {MailingLabelOptions, keys::kF3, "EDITING TIPS"},
  };
  for (const auto& c : cases) {
    FreshCase();
    Ext(c.key);
    // No Esc follows the help key, so the keys run out in the help viewer and its page is still on
    // the screen for ShowsPage.
    RunScreen(c.screen);
    EXPECT_TRUE(ShowsPage(c.topic)) << c.topic << "\n" << ScreenDump();
  }
}

}  // namespace
}  // namespace tellara::testing
