// The field editor: every key it knows, the first-key replace rule, the cut
// buffer, field kinds, the one-key yes/no mode, the values it hands back, and
// the form value routines and editing-keys displays around it.
#include "screen/field_editor.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/settings.h"
#include "core/text.h"
#include "platform/keys.h"
#include "screen/form_screen.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

// A key script: plain characters are typed as they stand, <Name> is a named
// key, <e:N> the extended key with scan code N and <c:N> the ordinary byte N.
std::vector<std::string> ParseScript(const std::string& script) {
  // Each name maps to the exact byte string the keyboard hands over, so scripts stay readable
  // while the editor still sees raw keys. The map is static, so it is built on the first call and
  // shared by the later ones.
  static const std::map<std::string, std::string> kNamed = {
      {"R", keys::Extended(keys::kRight)},
      {"L", keys::Extended(keys::kLeft)},
      {"U", keys::Extended(keys::kUp)},
      {"D", keys::Extended(keys::kDown)},
      {"Home", keys::Extended(keys::kHome)},
      {"End", keys::Extended(keys::kEnd)},
      {"CHome", keys::Extended(keys::kCtrlHome)},
      {"CEnd", keys::Extended(keys::kCtrlEnd)},
      {"PgUp", keys::Extended(keys::kPgUp)},
      {"PgDn", keys::Extended(keys::kPgDn)},
      {"Ins", keys::Extended(keys::kIns)},
      {"Del", keys::Extended(keys::kDel)},
      {"STab", keys::Extended(keys::kShiftTab)},
      {"F1", keys::Extended(keys::kF1)},
      {"F2", keys::Extended(keys::kF2)},
      {"F3", keys::Extended(keys::kF3)},
      {"F9", keys::Extended(keys::kF9)},
      {"F10", keys::Extended(keys::kF10)},
      {"BS", keys::Ordinary(keys::kBackspace)},
      {"Tab", keys::Ordinary(keys::kTab)},
      {"Enter", keys::Ordinary(keys::kEnter)},
      {"Esc", keys::Ordinary(keys::kEsc)},
      {"^C", keys::Ordinary(keys::kCtrlC)},
      {"^D", keys::Ordinary(keys::kCtrlD)},
      {"^O", "\x0f"},
      {"^P", keys::Ordinary(keys::kCtrlP)},
  };
  // One entry per key press, not per byte: a named or extended key is one string however many
  // bytes it has.
  std::vector<std::string> parsed;
  for (size_t i = 0; i < script.size(); ++i) {
    // Outside angle brackets each character is a key of its own, blanks included, so a space in a
    // script is a typed space. A literal "<" has to be written as <c:60>.
    if (script[i] != '<') {
      parsed.emplace_back(1, script[i]);
      continue;
    }
    // Every "<" needs its closing ">", since the name is whatever stands between the two. For
    // "<F10>" at i = 0, close is 4 and the name is the 3 characters from index 1.
    const size_t close = script.find('>', i);
    const std::string name = script.substr(i + 1, close - i - 1);
    // Leaves i on the ">", so that the loop's own step goes on with the character after it.
    i = close;
    // rfind with position 0 can match at the start alone, which makes it a prefix test. The
    // numeric forms come before the map lookup because their names are not in it.
    if (name.rfind("e:", 0) == 0) {
      parsed.push_back(keys::Extended(std::stoi(name.substr(2))));
    } else if (name.rfind("c:", 0) == 0) {
      // The cast keeps the low byte, so <c:130> gives one byte with the value 130, for keys that
      // have no name here.
      parsed.emplace_back(1, static_cast<char>(std::stoi(name.substr(2))));
    } else {
      // at() throws for a name the map lacks, so a misspelt key stops the test instead of being
      // typed as text.
      parsed.push_back(kNamed.at(name));
    }
  }
  return parsed;
}

// The form lives in shared variables (formFieldCount, formValue and the field settings), so a test
// sets up its fields, calls Run and then reads the results from those same variables. Field
// numbers start at 1.
class FieldEditorTest : public ScenarioTest {
 protected:
  // Three fields: text of width 8, digits of width 5, a check box.
  void StandardForm(const std::string& first = "alpha") {
    // The arguments after the value are row, column, width and kind, so field 1 covers columns 10
    // to 17 of row 5 and field 2 columns 10 to 14 of row 7. Both default values are shorter than
    // their fields, so the blank filling shows in the results.
    formFieldCount = 3;
    SetFormField(1, first, 5, 10, 8, kFieldText);
    SetFormField(2, "123", 7, 10, 5, kFieldDigits);
    SetFormField(3, "X", 9, 10, 1, kFieldCheck);
  }
  // Queues the whole script before the editor starts, so the script must end with a key that makes
  // EditFields return. Values, cursor and cut buffer are left as the editor left them for the
  // caller to check.
  void Run(const std::string& script, bool oneKeyAnswer = false) {
    for (const auto& key : ParseScript(script)) hp.keyboard.Push(key);
    EditFields(oneKeyAnswer);
    // Shows that the editor returned on the last key of the script and not on an earlier one.
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << "keys left after the editor returned: " << script;
  }
  // Counts the tones equal to {100, 4}, adding 1 for each match. Run does not clear the tone list,
  // so in a test with several runs this is the total so far unless the test clears it.
  int Beeps() {
    int n = 0;
    for (const auto& tone : Tones()) n += tone == std::pair{100, 4};
    return n;
  }
  bool HasColours(int row, int col, int fg, int bg) const {
    return At(row, col).fg == fg && At(row, col).bg == bg;
  }
};

// One row of the KeyScripts table: what goes in, the keys, and the whole state expected
// afterwards. Values are given at full field width, except where Enter finishes the form and
// strips the blanks at their ends.
struct ScriptCase {
  const char* what;
  const char* first;  // value of field 1 going in
  const char* script;
  const char* v1;
  const char* v2;
  const char* v3;
  int row, col;  // where the cursor was left
  // Cut buffer afterwards; the loop empties it before each case, so "" means that nothing was cut
  // or copied.
  const char* clip;
  int exitCode;
  int beeps;
};

// The "count" in the case names is the number of keys since the field was entered, which decides
// whether a printable key replaces the value. In "<Tab><U>Z" Tab resets it, Up is the first key
// and goes back without a reset, so Z overtypes one letter: "Zlpha". In "<R><Tab>9" Tab resets it
// after Right, so 9 is a first key: "123" becomes "9    " and the old value goes to the cut
// buffer.
TEST_F(FieldEditorTest, KeyScripts) {
  // Cursor columns follow from the form: field 1 starts at column 10, so one typed character
  // leaves the cursor at 11, and its last position is 17. Row 5, 7 or 9 tells which field the
  // cursor ended in.
  const ScriptCase cases[] = {
      // The first printable key replaces the value; the old one goes to the cut buffer.
      {"first key replaces", "alpha", "Z<F10>", "Z       ", "123  ", "X", 5, 11, "alpha   ",
       keys::kF10, 0},
      {"second key types over", "alpha", "Zy<F10>", "Zy      ", "123  ", "X", 5, 12, "alpha   ",
       keys::kF10, 0},
      {"after Right typing edits in place", "alpha", "<R>Z<F10>", "aZpha   ", "123  ", "X", 5, 12,
       "", keys::kF10, 0},
      {"a backward move keeps the count", "alpha", "<Tab><U>Z<F10>", "Zlpha   ", "123  ", "X", 5,
       11, "", keys::kF10, 0},
      {"PgUp keeps the count", "alpha", "<Tab><R><PgUp>Z<F10>", "Zlpha   ", "123  ", "X", 5, 11, "",
       keys::kF10, 0},
      {"a forward move resets the count", "alpha", "<R><Tab>9<F10>", "alpha   ", "9    ", "X", 7,
       11, "123  ", keys::kF10, 0},
      {"Right past the last position resets the count", "alpha", "<CEnd><R>9<F10>", "alpha   ",
       "9    ", "X", 7, 11, "123  ", keys::kF10, 0},
      {"typing at the last position moves on", "abcdefgh", "<CEnd>Z4<F10>", "abcdefgZ", "4    ",
       "X", 7, 11, "123  ", keys::kF10, 0},
      {"typing at the last position of the last field wraps", "alpha", "<PgDn><Tab><U> <F10>",
       "alpha   ", "123  ", " ", 5, 10, "", keys::kF10, 0},
      {"Right at the last position of the last field wraps and resets the count", "alpha",
       "<PgDn><R>Z<F10>", "Z       ", "123  ", "X", 5, 11, "alpha   ", keys::kF10, 0},
      {"Down resets the count", "alpha", "<R><D>9<F10>", "alpha   ", "9    ", "X", 7, 11, "123  ",
       keys::kF10, 0},
      {"Enter resets the count", "alpha", "<R><Enter>9<F10>", "alpha   ", "9    ", "X", 7, 11,
       "123  ", keys::kF10, 0},
      {"PgDn and Up keep the count", "alpha", "<Tab><R><PgDn><U>9<F10>", "alpha   ", "923  ", "X",
       7, 11, "", keys::kF10, 0},
      {"Left at the first column keeps the count", "alpha", "<Tab><L>Z<F10>", "Zlpha   ", "123  ",
       "X", 5, 11, "", keys::kF10, 0},
      {"a refused first key lets the next one type in place", "alpha", "<Tab>a9<F10>", "alpha   ",
       "923  ", "X", 7, 11, "", keys::kF10, 1},
      // Insert mode.
      {"insert moves the rest right", "alpha", "<R><Ins>Z<F10>", "aZlpha  ", "123  ", "X", 5, 12,
       "", keys::kF10, 0},
      {"insert in a full field drops the last character", "abcdefgh", "<R><Ins>Z<F10>", "aZbcdefg",
       "123  ", "X", 5, 12, "", keys::kF10, 0},
      {"the first key replaces in insert mode too", "alpha", "<Ins><Tab>9<F10>", "alpha   ",
       "9    ", "X", 7, 11, "123  ", keys::kF10, 0},
      {"after Ins as the first key typing inserts in place", "alpha", "<Ins>Z<F10>", "Zalpha  ",
       "123  ", "X", 5, 11, "", keys::kF10, 0},
      {"insert at the last position moves on and resets the count", "abcdefgh",
       "<CEnd><Ins>Z9<F10>", "abcdefgZ", "9    ", "X", 7, 11, "123  ", keys::kF10, 0},
      {"Ins twice is typeover again", "abcdefgh", "<R><Ins><Ins>Z<F10>", "aZcdefgh", "123  ", "X",
       5, 12, "", keys::kF10, 0},
      // Deleting.
      {"Backspace deletes left of the cursor", "alpha", "<End><BS><F10>", "alph    ", "123  ", "X",
       5, 14, "", keys::kF10, 0},
      {"Backspace at the first column beeps", "alpha", "<BS><F10>", "alpha   ", "123  ", "X", 5, 10,
       "", keys::kF10, 1},
      {"Del closes the gap, the cursor stays", "alpha", "<R><Del><F10>", "apha    ", "123  ", "X",
       5, 11, "", keys::kF10, 0},
      {"Del at the last position blanks it", "abcdefgh", "<CEnd><Del><F10>", "abcdefg ", "123  ",
       "X", 5, 17, "", keys::kF10, 0},
      {"Backspace at the last position of a full field", "abcdefgh", "<CEnd><BS><F10>", "abcdefh ",
       "123  ", "X", 5, 16, "", keys::kF10, 0},
      {"Del in a full field fills the end with a blank", "abcdefgh", "<Del><F10>", "bcdefgh ",
       "123  ", "X", 5, 10, "", keys::kF10, 0},
      // Moving within the field.
      {"Home goes to the first non-blank", "   abc", "<CEnd><Home><F10>", "   abc  ", "123  ", "X",
       5, 13, "", keys::kF10, 0},
      {"End goes just after the last non-blank", "   abc", "<End><F10>", "   abc  ", "123  ", "X",
       5, 16, "", keys::kF10, 0},
      {"End in a full field stays on the last position", "abcdefgh", "<End><F10>", "abcdefgh",
       "123  ", "X", 5, 17, "", keys::kF10, 0},
      {"Home without leading blanks goes to the first column", "alpha", "<End><Home><F10>",
       "alpha   ", "123  ", "X", 5, 10, "", keys::kF10, 0},
      {"End in a blank field", "", "<End><F10>", "        ", "123  ", "X", 5, 17, "", keys::kF10,
       0},
      {"Home in a blank field", "", "<CEnd><Home><F10>", "        ", "123  ", "X", 5, 10, "",
       keys::kF10, 0},
      {"Ctrl-End and Ctrl-Home", "   abc", "<CEnd><F10>", "   abc  ", "123  ", "X", 5, 17, "",
       keys::kF10, 0},
      {"Ctrl-Home ignores leading blanks", "   abc", "<CEnd><CHome><F10>", "   abc  ", "123  ", "X",
       5, 10, "", keys::kF10, 0},
      {"Left moves one column", "alpha", "<R><R><L><F10>", "alpha   ", "123  ", "X", 5, 11, "",
       keys::kF10, 0},
      // Changing fields.
      {"Left at the first column of field 1 goes to the last field", "alpha", "<L><F10>",
       "alpha   ", "123  ", "X", 9, 10, "", keys::kF10, 0},
      {"Up from field 1 goes to the last field", "alpha", "<U><F10>", "alpha   ", "123  ", "X", 9,
       10, "", keys::kF10, 0},
      {"Shift-Tab goes back", "alpha", "<Tab><STab><F10>", "alpha   ", "123  ", "X", 5, 10, "",
       keys::kF10, 0},
      {"Ctrl-O acts as Shift-Tab", "alpha", "<Tab><^O><F10>", "alpha   ", "123  ", "X", 5, 10, "",
       keys::kF10, 0},
      {"Down and Tab go forward and wrap", "alpha", "<D><Tab><Tab><F10>", "alpha   ", "123  ", "X",
       5, 10, "", keys::kF10, 0},
      {"Enter before the last field moves on", "alpha", "<Enter><Enter><F10>", "alpha   ", "123  ",
       "X", 9, 10, "", keys::kF10, 0},
      {"a field move puts the cursor on the first column", "alpha", "<End><D><F10>", "alpha   ",
       "123  ", "X", 7, 10, "", keys::kF10, 0},
      {"PgDn goes to the last field", "alpha", "<PgDn><F10>", "alpha   ", "123  ", "X", 9, 10, "",
       keys::kF10, 0},
      {"PgUp goes to field 1", "alpha", "<Tab><R><PgUp><F10>", "alpha   ", "123  ", "X", 5, 10, "",
       keys::kF10, 0},
      // The cut buffer.
      {"Ctrl-D blanks the field and keeps the value", "alpha", "<R><^D><F10>", "        ", "123  ",
       "X", 5, 10, "alpha   ", keys::kF10, 0},
      {"Ctrl-D then Ctrl-P restores the field", "alpha", "<^D><^P><F10>", "alpha   ", "123  ", "X",
       5, 10, "alpha   ", keys::kF10, 0},
      {"Ctrl-C copies, Ctrl-P cuts to the width", "12345678", "<^C><Tab><R><^P><F10>", "12345678",
       "12345", "X", 7, 11, "12345678", keys::kF10, 0},
      {"Ctrl-P refuses letters in a digit field", "alpha", "<^C><Tab><^P><F10>", "alpha   ",
       "123  ", "X", 7, 10, "alpha   ", keys::kF10, 1},
      {"Ctrl-P refuses a letter other than X in a check box", "alpha", "<^C><PgDn><^P><F10>",
       "alpha   ", "123  ", "X", 9, 10, "alpha   ", keys::kF10, 1},
      {"Ctrl-P gives a check box its X", "x", "<^C><PgDn> <PgDn><^P><F10>", "x       ", "123  ",
       "x", 9, 10, "x       ", keys::kF10, 0},
      {"Ctrl-P blank-fills a shorter value", "alpha", "<Tab><^C><PgUp><^P><F10>", "123     ",
       "123  ", "X", 5, 10, "123  ", keys::kF10, 0},
      {"Alt-Q acts as Ctrl-P", "alpha", "<Tab><^C><PgUp><e:16><F10>", "123     ", "123  ", "X", 5,
       10, "123  ", keys::kF10, 0},
      {"the first-key replace can be pasted back", "alpha", "Z<^P><F10>", "alpha   ", "123  ", "X",
       5, 11, "alpha   ", keys::kF10, 0},
      // Field kinds.
      {"a check box is never replaced on the first key", "alpha", "<Tab><Tab> <F10>", "alpha   ",
       "123  ", " ", 5, 10, "", keys::kF10, 0},
      {"a check box takes the letter and moves on", "alpha", "<PgDn>x<F10>", "alpha   ", "123  ",
       "x", 5, 10, "", keys::kF10, 0},
      {"a check box refuses other letters", "alpha", "<PgDn>y<F10>", "alpha   ", "123  ", "X", 9,
       10, "", keys::kF10, 1},
      {"a digit field refuses a letter", "alpha", "<Tab>a<F10>", "alpha   ", "123  ", "X", 7, 10,
       "", keys::kF10, 1},
      {"a text field refuses the double quote", "alpha", "\"<F10>", "alpha   ", "123  ", "X", 5, 10,
       "", keys::kF10, 1},
      {"a semicolon is typed, not taken for F1", "alpha", ";<F10>", ";       ", "123  ", "X", 5, 11,
       "alpha   ", keys::kF10, 0},
      // Keys the editor does not know.
      {"an unknown extended key beeps", "alpha", "<e:45><F10>", "alpha   ", "123  ", "X", 5, 10, "",
       keys::kF10, 1},
      {"an extended 27 is not Esc", "alpha", "<e:27><F10>", "alpha   ", "123  ", "X", 5, 10, "",
       keys::kF10, 1},
      {"a byte above 126 is not printable", "alpha", "<c:130><F10>", "alpha   ", "123  ", "X", 5,
       10, "", keys::kF10, 1},
      // Exit keys keep the values at full width.
      {"Esc", "alpha", "<R>b<Esc>", "abpha   ", "123  ", "X", 5, 12, "", keys::kEsc, 0},
      {"F1", "alpha", "<F1>", "alpha   ", "123  ", "X", 5, 10, "", keys::kF1, 0},
      {"F2", "alpha", "<Tab><F2>", "alpha   ", "123  ", "X", 7, 10, "", keys::kF2, 0},
      {"F3", "alpha", "<F3>", "alpha   ", "123  ", "X", 5, 10, "", keys::kF3, 0},
      {"F9", "alpha", "<F9>", "alpha   ", "123  ", "X", 5, 10, "", keys::kF9, 0},
      {"a long value is cut to the width", "alphabetical", "<Esc>", "alphabet", "123  ", "X", 5, 10,
       "", keys::kEsc, 0},
      // Enter in the last field cleans the values.
      {"Enter in the last field", "  alpha", "<PgDn><Enter>", "  alpha", "123", "X", 9, 10, "",
       keys::kEnter, 0},
      {"Enter makes zero bytes blanks", "al\x01ph\x01", "<PgDn><Enter>", "al ph", "123", "X", 9, 10,
       "", keys::kEnter, 0},
      {"Enter leaves a blank field empty", "alpha", "<^D><PgDn><Enter>", "", "123", "X", 9, 10,
       "alpha   ", keys::kEnter, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cut buffer outlives a call, and the tones pile up, so both are emptied to let every case
    // stand alone. Insert mode needs no such reset because each call of the editor begins in
    // typeover.
    clipBuffer.clear();
    Tones().clear();
    std::string first = c.first;
    // A real zero byte in the table's const char* would end the string there, so it can be put in
    // only after the conversion to std::string.
    std::replace(first.begin(), first.end(), '\x01', '\0');  // \x01 stands for a zero byte
    // Set up again for each case, because the run before has padded, edited or stripped the
    // values.
    StandardForm(first);
    Run(c.script);
    EXPECT_EQ(formValue[1], c.v1);
    EXPECT_EQ(formValue[2], c.v2);
    EXPECT_EQ(formValue[3], c.v3);
    EXPECT_EQ(hp.console.CursorRow(), c.row);
    EXPECT_EQ(hp.console.CursorCol(), c.col);
    EXPECT_EQ(clipBuffer, c.clip);
    // The exit key is reported twice: lastKeyCode holds its number and keyPressed the key string
    // as the keyboard gave it.
    EXPECT_EQ(lastKeyCode, c.exitCode);
    EXPECT_EQ(keyPressed, ParseScript(c.script).back());  // the last key read, as it came
    EXPECT_EQ(Beeps(), c.beeps);
    // 13 is the code of Enter: the cursor is hidden when Enter finishes the form, and stays
    // visible after Esc and the function keys.
    EXPECT_EQ(hp.console.CursorVisible(), c.exitCode != 13);
  }
}

// With one field the first field is also the last, so Enter ends the form instead of moving on,
// and the value comes back as "abc" without the blanks up to width 6.
TEST_F(FieldEditorTest, EnterInASingleFieldFormFinishesAtOnce) {
  formFieldCount = 1;
  SetFormField(1, "abc", 10, 20, 6, kFieldText);
  Run("<Enter>");
  EXPECT_EQ(lastKeyCode, keys::kEnter);
  EXPECT_EQ(formValue[1], "abc");
  // Tab in a single field comes back to the same field with the count reset.
  SetFormField(1, "abc", 10, 20, 6, kFieldText);
  // Right uses up the first-key rule, and Tab wraps round to the same field and renews it, so z
  // replaces the whole value. Without that reset z would overtype one letter and give "zbc   ".
  Run("<R><Tab>z<Esc>");
  EXPECT_EQ(formValue[1], "z     ");
  EXPECT_EQ(clipBuffer, "abc   ");
}

// Asks FieldAccepts directly about every code from 32 to 126. Comparing the full list of accepted
// characters pins down the refused ones as well.
TEST_F(FieldEditorTest, FieldKindsAcceptTheirCharacters) {
  // The characters are collected in ascending code order, so the expected strings below must be in
  // that order too: blank, then hyphen, digits, capitals and small letters.
  auto accepted = [](FieldKind kind) {
    std::string out;
    for (int c = 32; c <= 126; ++c) {
      if (FieldAccepts(kind, static_cast<unsigned char>(c))) out += static_cast<char>(c);
    }
    return out;
  };
  std::string printable;
  for (int c = 32; c <= 126; ++c) printable += static_cast<char>(c);
  std::string noQuote = printable;
  // The double quote occurs once in the printable range, so erasing one character is enough.
  noQuote.erase(noQuote.find('"'), 1);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

  EXPECT_EQ(accepted(kFieldText), noQuote);
  EXPECT_EQ(accepted(kFieldDigits), " 0123456789");
  EXPECT_EQ(accepted(kFieldAny), printable);
  EXPECT_EQ(accepted(kFieldCheck), " Xx");
  // Blank, dot, colon, slash, backslash and the wildcards * and ? are missing here, so neither a
  // path nor an extension can be typed into such a field.
  EXPECT_EQ(accepted(kFieldFileName),
            "!#$%&'-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopqrstuvwxyz{}~");
  // Unlike the check box, a yes/no field does not take a blank, so a typed space cannot empty it.
  EXPECT_EQ(accepted(kFieldYesNo), "NY" + std::string("ny"));
  EXPECT_EQ(accepted(kFieldState), letters);
  EXPECT_EQ(accepted(kFieldZip), " -0123456789" + letters);
  // Kind numbers without a rule of their own fall back to every printable character, the double
  // quote included.
  EXPECT_EQ(accepted(static_cast<FieldKind>(4)), printable);
  EXPECT_EQ(accepted(static_cast<FieldKind>(42)), printable);
  // The codes just outside the printable range are refused even by the kind that has no rule.
  EXPECT_FALSE(FieldAccepts(kFieldAny, 127));
  EXPECT_FALSE(FieldAccepts(kFieldAny, 9));
}

TEST_F(FieldEditorTest, KindTwoTakesTheDoubleQuote) {
  formFieldCount = 1;
  SetFormField(1, "", 10, 20, 3, kFieldAny);
  // The same key beeps in a text field, so this shows that the refusal belongs to the field kind
  // and not to the editor as a whole.
  Run("\"<Esc>");
  EXPECT_EQ(formValue[1], "\"  ");
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(FieldEditorTest, RefusedKeysAreSilentWithSoundOff) {
  soundSetting = "OFF";
  StandardForm();
  // Three refusals of different sorts: a character the kind does not take, Backspace at the first
  // column, and an unknown extended key. With sound on each of them beeps once.
  Run("\"<BS><e:45><F10>");
  EXPECT_TRUE(Tones().empty());
  EXPECT_EQ(formValue[1], "alpha   ");
}

// In one-key mode the answer letter ends the editor by itself, with no exit key after it. The
// field keeps its "Y" even when the answer is N, so a caller must take the answer from lastKeyCode
// or keyPressed and not from formValue.
TEST_F(FieldEditorTest, OneKeyYesNoModeAnswersWithoutTyping) {
  for (const char* answer : {"Y", "y", "N", "n"}) {
    formFieldCount = 1;
    SetFormField(1, "Y", 20, 40, 1, kFieldYesNo);
    // The "q" is refused and the editor goes on waiting, so a wrong key neither ends the prompt
    // nor counts as an answer.
    Run(std::string("q") + answer, true);
    // The letter comes back in the case it was typed in; "y" is not turned into "Y".
    EXPECT_EQ(lastKeyCode, static_cast<unsigned char>(answer[0])) << answer;
    EXPECT_EQ(keyPressed, answer);  // the printing prompt reads the answer from here
    EXPECT_EQ(formValue[1], "Y") << answer;
  }
  EXPECT_EQ(Beeps(), 4);  // each "q" was refused first
  // Other fields come back padded to width; a wide answer field is not replaced.
  formFieldCount = 2;
  // Two fields, to show that a field which is not being answered still goes back padded: "ab" in
  // width 4 becomes "ab  ".
  SetFormField(1, "ab", 18, 40, 4, kFieldText);
  SetFormField(2, "YES", 20, 40, 3, kFieldYesNo);
  Run("<Tab>n", true);
  EXPECT_EQ(lastKeyCode, 'n');
  EXPECT_EQ(formValue[1], "ab  ");
  // The n is the first key in this field, which in ordinary typing would replace "YES" and cut it
  // to the buffer. Here it is an answer, so value and buffer stay as they were.
  EXPECT_EQ(formValue[2], "YES");
  EXPECT_EQ(clipBuffer, "");
  // The mode belongs to yes/no fields only: a text field types as usual.
  formFieldCount = 1;
  SetFormField(1, "", 20, 40, 3, kFieldText);
  // The n does not end the editor here, so the script needs Esc to get out.
  Run("n<Esc>", true);
  EXPECT_EQ(formValue[1], "n  ");
}

// The one-key mode is the caller's choice, never the colours': a colour
// scheme whose Data Field is drawn in its own background leaves the yes/no
// fields of every ordinary form taking their letters as typed.
TEST_F(FieldEditorTest, EqualDataFieldColoursDoNotMakeYesNoFieldsAnswer) {
  for (int colour : {0, 1, 7}) {
    // Sets foreground and background alike, so that the fields are drawn without visible text.
    colDataField_fg = colDataField_bg = colour;
    formFieldCount = 2;
    SetFormField(1, "Y", 20, 40, 1, kFieldYesNo);
    SetFormField(2, "", 21, 40, 10, kFieldText);
    // If equal colours turned on the one-key mode, n would end the editor, Esc would be left in
    // the queue and lastKeyCode would be 'n' instead of Esc.
    Run("n<Esc>");
    EXPECT_EQ(lastKeyCode, keys::kEsc) << colour;
    EXPECT_EQ(formValue[1], "n") << colour;
    EXPECT_EQ(formValue[2], std::string(10, ' ')) << colour;
  }
}

TEST_F(FieldEditorTest, VisibleYesNoFieldTakesTheLetter) {
  formFieldCount = 2;
  SetFormField(1, "Y", 20, 40, 1, kFieldYesNo);
  SetFormField(2, "NO ", 21, 40, 3, kFieldYesNo);
  // Filling the only column of field 1 counts as typing at the last position, which moves on with
  // the first-key rule renewed. That is why y replaces "NO " as a whole and gives "y  " rather
  // than "yO ".
  Run("ny<Esc>");  // n fills the one column and moves on; y is field 2's first key
  EXPECT_EQ(formValue[1], "n");
  EXPECT_EQ(formValue[2], "y  ");
  EXPECT_EQ(lastKeyCode, keys::kEsc);
}

TEST_F(FieldEditorTest, TypeoverAndInsertIndicatorAndCursorShape) {
  // The leftover word is printed in the help colours, so the checks below can tell that the editor
  // both blanked the place and repainted it in the work space colours.
  UseRole(Role::Help);
  PrintAt(1, 1, "INSERT");  // left over from an earlier call
  StandardForm();
  hp.keyboard.Push(keys::Extended(keys::kF10));
  EditFields();
  EXPECT_EQ(Text(1, 1, 6), "      ");
  EXPECT_TRUE(HasColours(1, 1, colWorkSpace_fg, colWorkSpace_bg));
  EXPECT_EQ(Text(1, 72, 8), "TYPEOVER");
  EXPECT_TRUE(HasColours(1, 72, colHelp_fg, colHelp_bg));
  // The cursor shape goes with the mode: it runs from 6 to 7 in typeover and from 0 to 7 in
  // insert.
  EXPECT_EQ(hp.console.CursorStart(), 6);
  EXPECT_EQ(hp.console.CursorStop(), 7);

  // No new StandardForm: this run works on the values the last one left, as do the runs after it.
  Run("<Ins><F10>");
  EXPECT_EQ(insertMode, EditMode::Insert);
  EXPECT_EQ(Text(1, 1, 6), "INSERT");
  EXPECT_TRUE(HasColours(1, 1, colHelp_fg, colHelp_bg));
  // The two indicators stand at opposite ends of row 1, so each change of mode has to blank one
  // place and fill the other.
  EXPECT_EQ(Text(1, 72, 8), "        ");
  EXPECT_TRUE(HasColours(1, 72, colWorkSpace_fg, colWorkSpace_bg));
  EXPECT_EQ(hp.console.CursorStart(), 0);
  EXPECT_EQ(hp.console.CursorStop(), 7);

  Run("<Ins><Ins><F10>");
  EXPECT_EQ(Text(1, 72, 8), "TYPEOVER");
  EXPECT_EQ(hp.console.CursorStart(), 6);

  // Every call starts in typeover, whatever the last one ended in.
  Run("<Ins><F10>");
  // The call before ended in insert mode. Had that carried over, Z would push the rest right and
  // give "aZlpha  "; typeover gives "aZpha   ".
  Run("<R>Z<F10>");
  EXPECT_EQ(insertMode, EditMode::Typeover);
  EXPECT_EQ(formValue[1], "aZpha   ");
  EXPECT_EQ(Text(1, 72, 8), "TYPEOVER");
}

TEST_F(FieldEditorTest, FieldsAreDrawnAtFullWidthAndEditsInTheInputColour) {
  StandardForm("alphabetical");
  // Field 1 is left without an edit and keeps the Data Field colours, while the replaced field 2
  // is redrawn in the input colours over its full width, columns 10 to 14.
  Run("<Tab>9<F10>");
  EXPECT_EQ(Text(5, 10, 9), "alphabet ");  // cut to the width, nothing beyond it
  EXPECT_TRUE(HasColours(5, 10, colDataField_fg, colDataField_bg));
  EXPECT_TRUE(HasColours(5, 17, colDataField_fg, colDataField_bg));
  // Column 18 is the first one beyond field 1, which covers 10 to 17.
  EXPECT_FALSE(HasColours(5, 18, colDataField_fg, colDataField_bg));
  EXPECT_EQ(Text(7, 10, 5), "9    ");
  EXPECT_TRUE(HasColours(7, 10, colInputField_fg, colInputField_bg));
  EXPECT_TRUE(HasColours(7, 14, colInputField_fg, colInputField_bg));
  EXPECT_EQ(Text(9, 10, 1), "X");
  // Typeover writes the one character in place; insert and Del redraw the field.
  Run("<CEnd>q<PgUp><Ins>Z<Del><Esc>");
  // Step by step: q overtypes the last letter ("alphabeq") and moves on, PgUp returns to the first
  // column, the inserted Z pushes the q out ("Zalphabe"), and Del takes the a and fills the end
  // with a blank ("Zlphabe ").
  EXPECT_EQ(Text(5, 10, 8), "Zlphabe ");
  EXPECT_EQ(formValue[1], "Zlphabe ");
  EXPECT_TRUE(HasColours(5, 17, colInputField_fg, colInputField_bg));
}

// Ctrl-P puts in only what the field could take by typing, so that a value
// copied elsewhere cannot bring path characters into a file name, letters into
// a number or a double quote into a text that the options file keeps in quotes.
TEST_F(FieldEditorTest, PasteKeepsToTheFieldKind) {
  struct PasteCase {
    const char* what;
    const char* copied;  // value of field 1 (width 10), copied with Ctrl-C
    FieldKind fromKind;
    FieldKind toKind;    // kind of field 2 (width 8, "ADDRESS"), pasted into
    const char* result;  // field 2 afterwards
    int beeps;
  };
  // A paste is taken whole or refused whole with one beep. The blanks that fill up a copied value
  // do not count against it: "NY" is copied from a field of width 10, yet a state field, which
  // takes no blank, accepts it. A blank between characters does count, as in "MY LIST".
  const PasteCase cases[] = {
      {"a file name takes a plain name", "REPORT", kFieldText, kFieldFileName, "REPORT  ", 0},
      {"a file name refuses a path", "../etc/x", kFieldText, kFieldFileName, "ADDRESS ", 1},
      {"a file name refuses a blank inside", "MY LIST", kFieldText, kFieldFileName, "ADDRESS ", 1},
      {"a file name refuses a letter above 126", "M\x81LLER", kFieldText, kFieldFileName,
       "ADDRESS ", 1},
      {"only the characters that land count", "NY/USA", kFieldText, kFieldState, "ADDRESS ", 1},
      {"a state takes letters, the rest blank-filled", "NY", kFieldText, kFieldState, "NY      ",
       0},
      {"a text field refuses the double quote", "say \"hi\"", kFieldAny, kFieldText, "ADDRESS ", 1},
      {"a text field takes letters above 126", "M\x81ller", kFieldText, kFieldText, "M\x81ller  ",
       0},
      {"a kind without rules takes anything", "a\"/b", kFieldText, kFieldAny, "a\"/b    ", 0},
      {"a blank buffer always fits", "", kFieldText, kFieldFileName, "        ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tones().clear();
    // Field 1 is wider than field 2, so the copied value is also cut to 8 columns on the way in.
    formFieldCount = 2;
    SetFormField(1, c.copied, 5, 10, 10, c.fromKind);
    SetFormField(2, "ADDRESS", 7, 10, 8, c.toKind);
    Run("<^C><Tab><^P><Esc>");
    EXPECT_EQ(formValue[2], c.result);
    // The screen is checked besides the value, since a refused paste must leave the old text
    // standing there too.
    EXPECT_EQ(Text(7, 10, 8), c.result);
    EXPECT_EQ(Beeps(), c.beeps);
  }
}

TEST_F(FieldEditorTest, PasteGivesAFieldItsOwnValueBack) {
  // Values a screen puts in may hold what typing cannot; cutting one and
  // pasting it back into the same field restores it all the same.
  formFieldCount = 2;
  SetFormField(1, "N/", 5, 10, 2, kFieldState);
  SetFormField(2, "a b", 7, 10, 4, kFieldFileName);
  // Covers both ways of cutting a value: Ctrl-D in field 1, and the first-key replace by Z in
  // field 2. The slash and the inner blank are characters that these kinds refuse when typed.
  Run("<^D><^P><Tab>Z<^P><Esc>");
  EXPECT_EQ(formValue[1], "N/");
  EXPECT_EQ(formValue[2], "a b ");
  EXPECT_EQ(Beeps(), 0);
}

// A field's own value goes back for the whole time its form is open: a text
// with a double quote (as old records hold) cut from a text field comes back
// after the help screens, which end the editor and draw the form afresh. It
// still goes into no other field that refuses it, nor into the next form.
TEST_F(FieldEditorTest, OwnValuePastesBackWhileItsFormIsOpen) {
  // Declared outside the form because the store routine writes to it by reference, and it is read
  // after RunFormScreen has returned.
  std::string stored;
  const FormScreen form{
      .draw = [] {},
      .fill =
          [] {
            formFieldCount = 2;
            SetFormField(1, "say \"hi\"", 5, 10, 25, kFieldText);
            SetFormField(2, "", 7, 10, 25, kFieldText);
          },
      .store = [&] { stored = TrimRight(formValue[1]) + "|" + TrimRight(formValue[2]); },
      .topic = "MAIN MENU",
  };
  // Each Esc closes the help screen opened by the function key before it, not the form. Then
  // Ctrl-P restores field 1, the same paste in field 2 is refused, and F10 stores the form.
  for (const auto& key : ParseScript("<^D><F1><Esc><F2><Esc><F3><Esc><^P><Tab><^P><F10>")) {
    hp.keyboard.Push(key);
  }
  EXPECT_EQ(RunFormScreen(form), FormResult::Stored);
  EXPECT_EQ(stored, "say \"hi\"|") << "field 2 refused the double quote";
  EXPECT_EQ(Beeps(), 1);

  // The next form: the buffer is kept, the exception is not.
  FormScreen next = form;
  // The new field has the same place, width and kind as field 1 of the form before, so nothing but
  // the opening of another form can make the paste fail.
  next.fill = [] {
    formFieldCount = 1;
    SetFormField(1, "", 5, 10, 25, kFieldText);
  };
  next.store = [&] { stored = TrimRight(formValue[1]); };
  for (const auto& key : ParseScript("<^P><F10>")) hp.keyboard.Push(key);
  EXPECT_EQ(RunFormScreen(next), FormResult::Stored);
  EXPECT_EQ(stored, "") << "no longer this field's own value";
  // The total of both forms, one refused paste in each, as the tones were not cleared in between.
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(hp.keyboard.Pending(), 0u);
}

TEST_F(FieldEditorTest, CutBufferOutlivesTheCallAndTheScreen) {
  StandardForm();
  Run("<^D><Esc>");
  EXPECT_EQ(clipBuffer, "alpha   ");
  formFieldCount = 1;
  // Another place and a larger width than the field the text was cut from: the 8 characters in the
  // buffer are filled with blanks up to 20.
  SetFormField(1, "", 12, 5, 20, kFieldText);
  Run("<^P><Esc>");
  EXPECT_EQ(formValue[1], "alpha               ");
  // Resetting the state is what empties the buffer; it also leaves no form fields behind.
  ResetFieldEditorState();
  EXPECT_EQ(clipBuffer, "");
  EXPECT_EQ(formFieldCount, 0);
}

// Works on the form variables directly, without the editor. The count is 3, and entry 4 is filled
// as well to show that the routines stop at the count.
TEST_F(FieldEditorTest, SnapshotCompareStashRestore) {
  formFieldCount = 3;
  formValue[1] = "  Smith  ";
  formValue[2] = "John";
  formValue[3] = "";
  formValue[4] = "not a field";
  // The snapshot is stored without the blanks at either end, so that later comparisons do not
  // depend on padding.
  SnapshotFormValues();
  EXPECT_EQ(formOriginal[1], "Smith");
  EXPECT_EQ(formOriginal[2], "John");
  EXPECT_EQ(formOriginal[3], "");
  EXPECT_EQ(formOriginal[4], "");

  // Blanks around a value are no change; formChanged is set afresh each time.
  formChanged = true;
  formValue[1] = "Smith     ";
  formValue[3] = "    ";
  // The flag was set to true beforehand, so finding it false shows that the routine writes the
  // result both ways and does not merely switch it on.
  FormValuesChanged();
  EXPECT_FALSE(formChanged);
  formValue[3] = " x";
  FormValuesChanged();
  EXPECT_TRUE(formChanged);
  // Putting the old value back clears the flag again: the comparison is with the snapshot, not
  // with the last state checked.
  formValue[3] = "";
  formValue[4] = "changed, but beyond the count";
  FormValuesChanged();
  EXPECT_FALSE(formChanged);
  formValue[2] = "Jon";
  FormValuesChanged();
  EXPECT_TRUE(formChanged);

  // Unlike the snapshot, the stash keeps each value as it stands, trailing blanks included, so
  // that a restore gives back exactly what was being edited.
  StashFormValues();
  EXPECT_EQ(formStash[1], "Smith     ");
  EXPECT_EQ(formStash[4], "");
  formValue[1] = "help screen was here";
  formValue[2].clear();
  // Brings back fields 1 to 3; entry 4, beyond the count, keeps what it had.
  RestoreFormValues();
  EXPECT_EQ(formValue[1], "Smith     ");
  EXPECT_EQ(formValue[2], "Jon");
  EXPECT_EQ(formValue[4], "changed, but beyond the count");
}

TEST_F(FieldEditorTest, EditKeysHintOnRow25) {
  UseRole(Role::Text);
  // Text on the row above, in other colours, to show that the hint writes to row 25 alone.
  PrintAt(24, 1, "row 24 stays");
  ShowEditKeysHint();
  // The literal is broken after each \x9F because a hex escape takes in every hex digit that
  // follows: with "1" directly behind it the compiler would read one longer escape.
  const std::string hint =
      "\x11\xC4/\xC4\x10 \x18/\x19 Tab/Sh-Tab \x11\xD9 PgUp/Dn Home/End Ctl-C/P/D Ins/Del/Bksp "
      "\x9F"
      "1/\x9F"
      "2/\x9F"
      "3 ESC/\x9F"
      "10";
  // A row has 80 columns. ASSERT stops the test here, before the checks below read past the end of
  // the row.
  ASSERT_LE(hint.size(), 80u);
  EXPECT_EQ(Text(25, 1, static_cast<int>(hint.size())), hint);
  EXPECT_TRUE(HasColours(25, 1, colHelp_fg, colHelp_bg));
  EXPECT_TRUE(HasColours(25, static_cast<int>(hint.size()), colHelp_fg, colHelp_bg));
  EXPECT_EQ(Text(24, 1, 12), "row 24 stays");
}

TEST_F(FieldEditorTest, EditKeysBoxOnRows22To25) {
  ShowEditKeysBox();
  std::string top(80, '\xCD');
  // String positions count from 0 and screen columns from 1, so this is column 15, right above the
  // vertical bar that each of the three rows below has there.
  top[14] = '\xD1';
  const std::string title = "\xB5 Help:  Edit Keys \xC6";
  // The title has 20 characters and starts at position 30, so it covers columns 31 to 50. The
  // colour checks below test both its ends and column 51 after it.
  top.replace(30, title.size(), title);
  EXPECT_EQ(Row(22), top);
  EXPECT_TRUE(HasColours(22, 1, colHelp_fg, colHelp_bg));
  EXPECT_TRUE(HasColours(22, 31, colDataField_fg, colDataField_bg));
  EXPECT_TRUE(HasColours(22, 50, colDataField_fg, colDataField_bg));
  EXPECT_TRUE(HasColours(22, 51, colHelp_fg, colHelp_bg));
  // Each row begins with a label filled to 14 characters, which puts its bar in column 15. The
  // literals are split after \x9F so that the digit behind it is not read as part of the escape.
  const std::string rows[3] = {
      "Within Field  \xB3 "
      "\x11\xC4\xC4/\xC4\xC4\x10  Home/End  Ctl-Home/End  Ins  Del/Bksp  Ctl-D=Del Field ",
      "Change Fields \xB3 "
      "\x18/\x19  Tab/Shift-Tab  \x11\xC4\xD9  PgUp/PgDn  Ctl-C/P=Cut/Paste  \x9F"
      "9=Print ",
      "Other Keys    \xB3 "
      "\x9F"
      "1=Topic Help  \x9F"
      "2/\x9F"
      "3=Edit Keys/Tips  \x9F"
      "10=Fast Save  ESC=Quit    ",
  };
  // Index 0 to 2 stands for screen rows 23 to 25, below the title line on row 22.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_LE(rows[i].size(), 80u);
    EXPECT_EQ(Text(23 + i, 1, static_cast<int>(rows[i].size())), rows[i]);
    EXPECT_EQ(At(23 + i, 15).ch, 0xB3);
    EXPECT_TRUE(HasColours(23 + i, 1, colHelp_fg, colHelp_bg));
    EXPECT_TRUE(HasColours(23 + i, 40, colHelp_fg, colHelp_bg));
  }
}

}  // namespace
}  // namespace tellara::testing
