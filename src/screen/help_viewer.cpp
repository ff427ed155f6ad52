/*
 * Shows one help page at a time and follows cross-reference keys from page to page until Esc. The
 * shared helpTopic names the page: the index gives its first record number and its cross-reference
 * line, then 22 fixed-length records of the help text are printed. A key that leads somewhere
 * replaces helpTopic and the whole page is drawn again, so on return helpTopic names the last page
 * shown and that page is still on the screen. Both files are read anew for each page, and an
 * unknown topic or a damaged record ends in a thrown Failure.
 */
#include "screen/help_viewer.h"

#include <cstdint>
#include <string>

#include "core/file_names.h"
#include "core/sounds.h"
#include "core/text.h"
#include "core/value_reader.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara {

// The program-wide values screen/help_viewer.h declares.
std::string helpSeeAlso;

namespace {

// Record n of the help text starts at byte (n - 1) * 128, so record 3 starts at byte 256.
constexpr int kRecordLength = 128;
// The first two bytes of a record hold the length of its text, which leaves 126 for the text
// itself.
constexpr int kMaxLineLength = kRecordLength - 2;
// One record for each row from 2 to 23, between the top and bottom frame lines.
constexpr int kPageLines = 22;
// Page lines start in column 3 and stop short of the frame in column 80.
constexpr int kShownLineLength = 77;
// The cross-reference line ends before "M=Main H=Help" in column 59.
constexpr int kSeeAlsoLength = 58;
// The largest help files read: the index delivered is a few KB, the help
// text about 130 KB (a thousand records of 128 bytes).
constexpr std::uint64_t kHelpIndexLimit = 64 * 1024;
constexpr std::uint64_t kHelpTextLimit = 1024 * 1024;

// The letters a page accepts besides M and H, and the pages they lead to.
struct CrossReference {
  // Page and target must match the topics of the index character for character; a target that the
  // index lacks makes FindPage throw when its key is struck.
  const char* page;
  char key;  // upper case; digits have no case
  const char* target;
};

// The same key may lead to different pages: C goes to CHECKING DATES from MAIN MENU but to USING
// CITY FILTERS from FILTERS MENU. A page without rows here accepts just M, H and Esc.
constexpr CrossReference kCrossReferences[] = {
    {"MAIN MENU", 'P', "ZEB FILE MENU"},
    {"MAIN MENU", 'F', "FILTERS MENU"},
    {"MAIN MENU", '1', "REPORT FORMAT MENU"},
    {"MAIN MENU", '2', "COMPLETE REPORT MENU"},
    {"MAIN MENU", '3', "SPECIAL REPORT MENU"},
    {"MAIN MENU", 'C', "CHECKING DATES"},
    {"MAIN MENU", 'U', "UNDOING CHANGES"},
    {"MAIN MENU", 'O', "OPTIONS MENU"},
    {"ZEB FILE MENU", 'A', "ADDING RECORDS"},
    {"ZEB FILE MENU", 'E', "EDITING RECORDS"},
    {"ZEB FILE MENU", 'D', "DELETING RECORDS"},
    {"FILTERS MENU", 'C', "USING CITY FILTERS"},
    {"FILTERS MENU", 'S', "USING STATE FILTERS"},
    {"FILTERS MENU", 'Z', "USING ZIP CODE FILTERS"},
    {"FILTERS MENU", 'U', "USING CODE FILTERS"},
    {"FILTERS MENU", 'R', "REMOVING ALL FILTERS"},
    {"REPORT FORMAT MENU", 'C', "COMPLETE RECORDS REPORTS"},
    {"REPORT FORMAT MENU", 'A', "ADDRESS LIST REPORTS"},
    {"REPORT FORMAT MENU", 'P', "PHONE LIST REPORTS"},
    {"REPORT FORMAT MENU", 'D', "IMPORTANT DATES REPORTS"},
    {"REPORT FORMAT MENU", 'L', "MAILING LABELS LIST"},
    {"REPORT FORMAT MENU", 'R', "NOTE/ROLODEX CARDS LIST"},
    {"REPORT FORMAT MENU", 'E', "PRINTING ENVELOPES"},
    {"COMPLETE REPORT MENU", 'P', "PRINTING REPORTS"},
    {"COMPLETE REPORT MENU", 'D', "SAVING REPORTS TO TEXT FILE"},
    {"COMPLETE REPORT MENU", 'O', "VIEWING REPORTS ON SCREEN"},
    {"COMPLETE REPORT MENU", 'Q', "QUICK PRINTING"},
    {"SPECIAL REPORT MENU", 'P', "PRINTING REPORTS"},
    {"SPECIAL REPORT MENU", 'D', "SAVING REPORTS TO TEXT FILE"},
    {"OPTIONS MENU", 'P', "UPDATING PERSONAL DATA"},
    {"OPTIONS MENU", 'D', "SETTING DATE CHECKS"},
    {"OPTIONS MENU", 'S', "TOGGLING SOUND ON/OFF"},
    {"OPTIONS MENU", 'O', "PRINT OPTIONS MENU"},
    {"OPTIONS MENU", 'C', "COLORS MENU"},
    {"PRINT OPTIONS MENU", 'C', "COMPLETE RECORD LIST OPTIONS"},
    {"PRINT OPTIONS MENU", 'A', "ADDRESS LIST OPTIONS"},
    {"PRINT OPTIONS MENU", 'P', "PHONE LIST OPTIONS"},
    {"PRINT OPTIONS MENU", 'I', "PRINT IMPORTANT DATE OPTIONS"},
    {"PRINT OPTIONS MENU", 'L', "MAILING LABEL OPTIONS"},
    {"PRINT OPTIONS MENU", 'R', "NOTE/ROLODEX CARD OPTIONS"},
    {"PRINT OPTIONS MENU", 'E', "ENVELOPE FORMAT OPTIONS"},
    {"COLORS MENU", 'A', "ALTERNATE COLORS"},
    {"COLORS MENU", 'C', "CUSTOM COLORS"},
    {"EDITING RECORDS", 'K', "EDITING KEYS"},
    {"EDITING RECORDS", 'T', "EDITING TIPS"},
    {"EDITING RECORDS", 'Q', "QUICK PRINTING"},
    {"ADDING RECORDS", 'K', "EDITING KEYS"},
    {"ADDING RECORDS", 'T', "EDITING TIPS"},
    {"ADDING RECORDS", 'Q', "QUICK PRINTING"},
    {"UPDATING PERSONAL DATA", 'K', "EDITING KEYS"},
    {"UPDATING PERSONAL DATA", 'T', "EDITING TIPS"},
    {"UPDATING PERSONAL DATA", 'Q', "QUICK PRINTING"},
    {"VIEWING REPORTS ON SCREEN", 'Q', "QUICK PRINTING"},
};

// The page that `key` leads to from `page`, or "" when the page refuses it.
std::string TargetFor(const std::string& page, const std::string& key) {
  // Refuses an empty key and one of several characters, so the first character can be read below.
  if (key.size() != 1) return "";
  const char k = UpperCase(key)[0];
  // M and H are answered before the table is searched, so a row with either as its key would never
  // be reached.
  if (k == 'M') return "MAIN MENU";
  if (k == 'H') return "HELP";
  for (const auto& ref : kCrossReferences) {
    if (ref.key == k && page == ref.page) return ref.target;
  }
  return "";
}

// Where the topic's page begins in zeb.hlp. Sets helpSeeAlso. A topic that is
// not in the index reads the index past its end.
long FindPage(const std::string& topic) {
  // An entry is three values in a row: record number, topic and cross-reference text. The search
  // starts from the top for each page, and the first entry with the topic wins.
  ValueReader reader(platform::ReadWholeFile(kHelpIndexFileName, kHelpIndexLimit));
  for (;;) {
    // Each value is read only if the one before it was there, so the single check of seeAlso below
    // covers an index that ends between entries or inside one. A value that is not a number is
    // reported separately, with its line.
    auto first = reader.AtEnd() ? std::nullopt : reader.NextInt();
    if (!first && reader.LastWasBad()) {
      throw Failure{Failure::kTypeMismatch, 0,
                    std::string(kHelpIndexFileName) + " line " + std::to_string(reader.Line()) +
                        ": an entry must begin with a record number, not \"" +
                        MessageExcerpt(reader.BadValue()) + "\""};
    }
    auto name = first ? reader.NextText() : std::nullopt;
    auto seeAlso = name ? reader.NextText() : std::nullopt;
    if (!seeAlso) {
      throw Failure{
          Failure::kPastEndOfFile, 0,
          std::string(kHelpIndexFileName) + " has no entry for the help topic \"" + topic + "\""};
    }
    if (*name == topic) {
      // Set only on a match, so a failed search leaves the earlier text in place.
      helpSeeAlso = *seeAlso;
      return *first;
    }
  }
}

// Writes the page's 22 lines, from zeb.hlp record `first` on, at rows 2 to 23.
void ShowPageLines(long first) {
  // Records count from 1; with 0 the unsigned offset below would wrap round to a huge value.
  if (first < 1) {
    throw Failure{Failure::kBadRecordNumber, 0,
                  std::string(kHelpIndexFileName) + ": record " + std::to_string(first) +
                      " of the help topic \"" + helpTopic + "\" does not exist"};
  }
  const std::string text = platform::ReadWholeFile(kHelpTextFileName, kHelpTextLimit);
  for (int k = 0; k < kPageLines; ++k) {
    const long n = first + k;
    const auto start = static_cast<size_t>(n - 1) * kRecordLength;
    // Makes sure both length bytes exist before they are read.
    if (start + 2 > text.size()) {
      throw Failure{Failure::kPastEndOfFile, 0,
                    std::string(kHelpTextFileName) + " ends before record " + std::to_string(n) +
                        " of the help topic \"" + helpTopic + "\""};
    }
    // The length is stored low byte first: bytes 44 and 0 give 44, while 2 and 1 give 258, which
    // the next check refuses. The casts keep bytes above 127 from becoming negative numbers.
    const size_t length = static_cast<unsigned char>(text[start]) |
                          (static_cast<size_t>(static_cast<unsigned char>(text[start + 1])) << 8);
    // The last record may be shorter than 128 bytes as long as its text is complete.
    if (length > static_cast<size_t>(kMaxLineLength) || start + 2 + length > text.size()) {
      throw Failure{Failure::kPastEndOfFile, 0,
                    std::string(kHelpTextFileName) + ": record " + std::to_string(n) +
                        " of the help topic \"" + helpTopic + "\" is damaged"};
    }
    std::string line = text.substr(start + 2, length);
    if (line.size() > static_cast<size_t>(kShownLineLength)) line.resize(kShownLineLength);
    PrintAt(k + 2, 3, line);
  }
}

// Leaves the title out: the two end pieces stand in the columns just outside it, and ShowPage
// writes it between them in another colour.
void DrawPageFrame(int titleCol, int titleLength) {
  PrintAt(1, 1, "\xC9" + std::string(78, '\xCD') + "\xBB");
  PrintAt(1, titleCol - 1, "\xB5");
  PrintAt(1, titleCol + titleLength, "\xC6");
  // 1 + 24 + 1 + 27 + 1 + 25 + 1 columns make 80. The 27 blanks, columns 27 to 53, are the gap for
  // the prompt ShowPage writes.
  PrintAt(24, 1,
          "\xC8" + std::string(24, '\xCD') + "\xB5" + std::string(27, ' ') + "\xC6" +
              std::string(25, '\xCD') + "\xBC");
  // Joins the bottom line to the bar below it, which sets ESC=Exit apart on row 25.
  PrintAt(24, 72, "\xCB");
  PrintAt(25, 72, "\xBA");
  for (int row = 2; row <= 23; ++row) {
    PrintAt(row, 1, "\xBA");
    PrintAt(row, 80, "\xBA");
  }
}

void ShowPage() {
  UseRole(Role::Help);
  ClearScreen();
  const std::string title = " Help:  " + helpTopic + " ";
  const int length = static_cast<int>(title.size());
  // Adding 1 before halving rounds odd lengths up: the topic HELP gives a title of 13 characters,
  // so it starts at 40 - 7 = 33 and ends in column 45.
  const int titleCol = 40 - (length + 1) / 2;  // INT(40 - L / 2)
  DrawPageFrame(titleCol, length);

  // FindPage sets helpSeeAlso, so this must come before row 25 is written. If either call throws,
  // the empty frame is already on the screen.
  ShowPageLines(FindPage(helpTopic));

  UseRole(Role::DataField);
  PrintAt(1, titleCol, title);
  PrintAt(24, 27, " For Additional Help, Type ");
  // The blanks give the whole row the Data Field colour; the cross-reference line then goes over
  // them, cut to 58 characters so that it cannot cover M=Main.
  PrintAt(25, 1, std::string(kSeeAlsoLength, ' ') + "M=Main H=Help");
  PrintAt(25, 73, "ESC=Exit");
  PrintAt(25, 1, helpSeeAlso.substr(0, kSeeAlsoLength));
}

}  // namespace

void ShowHelp() {
  ShowPage();
  for (;;) {
    ReadKey();
    // Tested before TargetFor, which would refuse Esc and cause a beep.
    if (keyPressed == keys::Ordinary(keys::kEsc)) return;
    const std::string target = TargetFor(helpTopic, keyPressed);
    if (target.empty()) {
      PlayBeep();
      continue;
    }
    // Must change before ShowPage, which reads it; the next key is then looked up from the new
    // page.
    helpTopic = target;
    ShowPage();
  }
}

void ResetHelpViewerState() {
  // Clears just the cross-reference text; helpTopic keeps its value.
  helpSeeAlso.clear();
}

}  // namespace tellara
