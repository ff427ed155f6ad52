// The seven screens of the PRINT OPTIONS MENU, each an OptionScreen
// (options/option_form.h): its text lines and its fields with the rule by
// which each field is stored.
#include <string>

#include "core/extra_options.h"
#include "core/settings.h"
#include "core/sounds.h"
#include "core/text.h"
#include "options/option_form.h"
#include "options/print_options.h"
#include "reports/labels_cards.h"
#include "reports/report_run.h"
#include "screen/field_editor.h"
#include "screen/frame.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// A "Title:" line with its field of 40 in column 24.
void AddTitle(OptionScreen& screen, int row, std::string* setting) {
  // The label fills columns 16 to 21, which leaves two blanks before the field in columns 24 to
  // 63.
  screen.lines.push_back({row, Blanks(15) + "Title:"});
  screen.fields.push_back({setting, row, 24, 40, kFieldText, StoreRule::Typed});
}

// The fields of MAILING LABEL OPTIONS and ROLODEX OPTIONS, in their order.
constexpr int kVerticalField = 3;
// These numbers index formValue and follow the order in which PieceOptions adds its fields: the
// two check boxes are 1 and 2, then come vertical 3, horizontal 4, start 5 and pause 6. A field
// added or moved there must be matched here, or the check and the test sheet read the wrong
// values.
constexpr int kHorizontalField = 4;
constexpr int kStartField = 5;
constexpr int kPauseField = 6;

// An error box on rows 22 to 24 with `message`, and the beep; the values
// stay as typed and editing goes on.
void ShowOptionError(const std::string& message) {
  // DrawBox without arguments takes its size from these globals, so they are set first. One inner
  // row between two borders gives rows 22 to 24.
  boxTop = 22;
  boxInnerHeight = 1;
  boxInnerWidth = static_cast<int>(message.size()) + 2;
  UseRole(Role::ErrBox);
  DrawBox();
  UseRole(Role::ErrBoxText);
  // Centres the message on the 80 columns. The envelope message has 35 characters, so the inner
  // width is 37 and the text starts at 41 - 18 = 23 and ends in column 57.
  PrintAt(23, 41 - boxInnerWidth / 2, message);
  PlayBeep();
}

// On sheets, the start position must be one of the sheet's.
bool StartFitsTheSheet() {
  const long pause = NumericValue(formValue[kPauseField]);
  // A pause count of 0 means continuous printing, with no sheet to fit, so any start passes. With
  // a pause of 10, start 10 is accepted and 11 is refused. An empty start counts as 0 and passes;
  // FromOne then stores it as "1".
  if (pause == 0 || NumericValue(formValue[kStartField]) <= pause) return true;
  ShowOptionError(" ***  Start Number Is Past the Pause Count  *** ");
  return false;
}

// F9: the test sheet with the adjustments and the pause count as typed.
void PrintTypedTestSheet(ReportKind kind) {
  // Takes the form values and not the settings, so adjustments can be tried on paper before they
  // are saved. The start position is not passed on.
  PrintTestSheet(kind, NumericValue(formValue[kVerticalField]),
                 NumericValue(formValue[kHorizontalField]), NumericValue(formValue[kPauseField]));
}

// MAILING LABEL OPTIONS and ROLODEX OPTIONS: one layout, their own words.
OptionScreen PieceOptions(bool cards) {
  // `validate` and `print` are plain function pointers, which a lambda with captures cannot
  // become. That is why each kind has its own lambda for F9 instead of one that captures `cards`.
  OptionScreen screen = {
      .title = cards ? "ROLODEX OPTIONS" : "MAILING LABEL OPTIONS",
      .titleRow = 2,
      .topic = cards ? "NOTE/ROLODEX CARD OPTIONS" : "MAILING LABEL OPTIONS",
      .promptRow = 22,
      .validate = StartFitsTheSheet,
      .print = cards ? [] { PrintTypedTestSheet(ReportKind::Rolodex); }
                     : [] { PrintTypedTestSheet(ReportKind::Labels); },
  };
  const auto line = [&screen](int row, const std::string& text) {
    screen.lines.push_back({row, text});
  };
  line(4, "Indicate below whether to include Home Addresses, Work Addresses or Both on");
  if (cards) {
    line(5, "note/Rolodex cards.  Place an X in the corresponding space.  Deselect an item");
    line(6, "by removing the X with the SPACEBAR.");
  } else {
    line(5, "labels.  Place an X in the corresponding space.  Deselect an item by removing");
    line(6, "the X with the SPACEBAR.");
  }
  // Each field points at the global setting of the chosen kind. From here on the order of the Add
  // calls fixes the field numbers, with Home as 1 and Work as 2.
  AddCheckBox(screen, 8, "Home Address:", cards ? &cardHome : &labelHome);
  AddCheckBox(screen, 9, "Work Address:", cards ? &cardWork : &labelWork);
  line(11, cards ? "TELLARA prints to 3 by 5 inch cards.  You can make adjust-"
                 : "TELLARA prints to 1 by 3\xAB inch labels.  You can make adjust-");
  line(12, "ments to the print positions with the following settings:");
  line(14, Blanks(22) + "  Vertical Adjustment:       Lines");
  // One column allows 0 to 9 lines, while the horizontal field below has two and allows 0 to 99
  // columns. Both stand in the gap that the text line leaves between its colon and its unit.
  AddNumber(screen, 14, 48, 1, cards ? &cardAdjVertical : &labelAdjVertical,
            StoreRule::CountOrZero);
  line(15, Blanks(22) + "Horizontal Adjustment:       Columns");
  AddNumber(screen, 15, 48, 2, cards ? &cardAdjHorizontal : &labelAdjHorizontal,
            StoreRule::CountOrZero);
  // Positions 1 to n - 1 of the first sheet were used by an earlier run.
  line(16, Blanks(22) + (cards ? " Start at card number:       (1 = a fresh sheet)"
                               : "Start at label number:       (1 = a fresh sheet)"));
  // Field 5, which StartFitsTheSheet compares with the pause count. FromOne stores an emptied
  // field or a 0 as "1", a fresh sheet.
  AddNumber(screen, 16, 48, 2, cards ? &cardStartAt : &labelStartAt, StoreRule::FromOne);
  line(17, cards ? "If cards are to be sheet fed, give the number of cards after which TELLARA"
                 : "If labels are to be sheet fed, give the number of labels after which TELLARA");
  line(18, "should pause to wait for a new sheet.  Type 0 in the space below if");
  line(19, "you desire continuous printing.");
  line(21, Blanks(28) + (cards ? "Pause after      cards." : "Pause after      labels."));
  // An emptied card pause stays empty (it counts as 0, continuous printing).
  AddNumber(screen, 21, 42, 2, cards ? &cardPauseAfter : &labelPauseAfter,
            cards ? StoreRule::Number : StoreRule::CountOrZero);
  // The literal is split after \x9F because a hex escape takes in every hex digit that follows:
  // joined up, the 9 would become part of the escape instead of a character of its own.
  const std::string testSheet =
      cards ? "\x9F"
              "9 prints a test sheet: the outline of every card, with its number."
            : "\x9F"
              "9 prints a test sheet: the outline of every label, with its number.";
  // The text line starts in column 1, so the indent is one blank less than the column OptionColumn
  // gives for the text.
  line(23, Blanks(OptionColumn(static_cast<int>(testSheet.size())) - 1) + testSheet);
  // The screen can be handed back by value: its fields point at global settings, not at anything
  // local to this function.
  return screen;
}

// The fields of the envelope length and width on ENVELOPE FORMAT OPTIONS.
constexpr int kLengthField = 4;
// Length and width are fields 4 and 5 because EnvelopeFormatOptions adds three check boxes before
// them. Another field placed ahead of them would shift both numbers.
constexpr int kWidthField = 5;

// The envelope must be at least 5 inches long and 3 high; a smaller one is
// refused in an error box and the values stay as typed.
bool EnvelopeSizeFits() {
  // Both limits are inclusive, so 5 by 3 passes and 4 by 9 is refused. An empty field counts as 0
  // and is refused too, which keeps an empty size from being stored although the Number rule would
  // allow it.
  if (NumericValue(formValue[kLengthField]) >= 5 && NumericValue(formValue[kWidthField]) >= 3) {
    return true;
  }
  ShowOptionError(" ***  Envelope Size Too Small  *** ");
  return false;
}

}  // namespace

void CompleteRecordListOptions() {
  OptionScreen screen = {
      .title = "Complete Record List",
      .titleRow = 8,
      .topic = "COMPLETE RECORD LIST OPTIONS",
      .promptRow = 17,
      .lines = {{11, Blanks(6) + "Enter the title to be used at the top of your list."}},
  };
  // The title is the only field, and there is no validation, so an emptied title is stored as
  // empty.
  AddTitle(screen, 13, &titleCompleteList);
  RunOptionScreen(screen);
}

void AddressListOptions() {
  OptionScreen screen = {
      .title = "ADDRESS LIST OPTIONS",
      .titleRow = 4,
      .topic = "ADDRESS LIST OPTIONS",
      .promptRow = 19,
      .lines =
          {
              {7, "Indicate below whether to include Home Addresses, Work Addresses or Both on"},
              {8, "the Address Summary.  Place an X in the corresponding space.  Deselect an item"},
              {9, "by removing the X with the SPACEBAR."},
              {14, "Enter the title to be used at the top of your address list."},
          },
  };
  // The helpers append to the text lines given above. Each line carries its own row, so the order
  // of the calls matters for the field numbers and not for the layout.
  AddCheckBox(screen, 11, "Home Address:", &addrListHome);
  AddCheckBox(screen, 12, "Work Address:", &addrListWork);
  AddTitle(screen, 16, &titleAddressList);
  RunOptionScreen(screen);
}

void PhoneListOptions() {
  OptionScreen screen = {
      .title = "PHONE LIST OPTIONS",
      .titleRow = 3,
      .topic = "PHONE LIST OPTIONS",
      .promptRow = 21,
      .lines =
          {
              {6, "Select up to six items to be included on the list of phone numbers by placing"},
              {7, "an X in the corresponding space.  Deselect an item by removing the X with the"},
              {8, "SPACEBAR."},
              {17, "Enter the title to be used at the top of your phone list."},
          },
  };
  // The six boxes are all there is to choose from, so the "up to six" of the text needs no check
  // and every box may be ticked at once.
  AddCheckBox(screen, 10, "Home Phone Number:", &phoneListHomePhone);
  AddCheckBox(screen, 11, "Home FAX Number:", &phoneListHomeFax);
  AddCheckBox(screen, 12, "Home Email Address:", &phoneListHomeEmail);
  AddCheckBox(screen, 13, "Work Phone Number:", &phoneListWorkPhone);
  AddCheckBox(screen, 14, "Work FAX Number:", &phoneListWorkFax);
  AddCheckBox(screen, 15, "Work Email Address:", &phoneListWorkEmail);
  AddTitle(screen, 19, &titlePhoneList);
  RunOptionScreen(screen);
}

void ImportantDateOptions() {
  OptionScreen screen = {
      .title = "PRINT IMPORTANT DATE OPTIONS",
      .titleRow = 5,
      .topic = "PRINT DATE LIST OPTIONS",
      .promptRow = 21,
      .lines =
          {
              {8, "Select the type dates to be printed on the Date Summary Report.  Place an"},
              {9, "X in the corresponding space.  Deselect an item by removing the X with the"},
              {10, "SPACEBAR."},
              {17, "Enter the title to be used at the top of your important dates list."},
          },
  };
  // These settings belong to the printed list alone. DATE CHECK OPTIONS has boxes with the same
  // labels but edits the separate check... settings, so a change here leaves the date check as it
  // was.
  AddCheckBox(screen, 12, "Listee's Birthday:", &dateListBirthday);
  AddCheckBox(screen, 13, "Anniversary:", &dateListAnniversary);
  AddCheckBox(screen, 14, "Spouse's Birthday:", &dateListSpouseBirthday);
  AddCheckBox(screen, 15, "Others' Birthdays:", &dateListOthersBirthdays);
  AddTitle(screen, 19, &titleDateList);
  RunOptionScreen(screen);
}

void MailingLabelOptions() {
  // `false` selects the label texts and settings, `true` in RolodexOptions those of the cards. The
  // table is built anew on each call.
  RunOptionScreen(PieceOptions(false));
}

void RolodexOptions() {
  RunOptionScreen(PieceOptions(true));
}

void EnvelopeFormatOptions() {
  OptionScreen screen = {
      .title = "ENVELOPE FORMAT OPTIONS",
      .titleRow = 1,
      .topic = "ENVELOPE FORMAT OPTIONS",
      .promptRow = 22,
      .lines =
          {
              {3, "TELLARA will print an envelope using return address data you"},
              {4, "supplied on the Personal Data screen and to any address in your ZEB data file."},
              {6, "Select the items to be included in your return address by placing an X in the"},
              {7, "corresponding space.  Deselect an item by removing the X with the SPACEBAR."},
              {8, "(If no items are checked, no return address will be printed.)"},
              {14, "Enter envelope dimensions and any necessary printing adjustments:"},
              {16,
               Blanks(4) + "Envelope Dimensions (Nearest Inch):  Length (End to End - Min = 5):"},
              {17, Blanks(39) + "Width (Top to Bottom - Min = 3):"},
              {19,
               Blanks(6) + "Position Adjustments:  Vertical (Lines)     Horizontal (Characters)"},
              {20, Blanks(18) + "Envelope:"},
              {21, Blanks(18) + " Address: "},
          },
      .validate = EnvelopeSizeFits,
  };
  // Fields 1 to 3. No box has to be ticked, as validation looks only at the envelope's size.
  AddCheckBox(screen, 10, "Your Name:", &envReturnName);
  AddCheckBox(screen, 11, "Your Company:", &envReturnCompany);
  AddCheckBox(screen, 12, "Your Address:", &envReturnAddress);
  // Fields 4 and 5 (kLengthField, kWidthField).
  AddNumber(screen, 16, 74, 2, &envLength, StoreRule::Number);
  AddNumber(screen, 17, 74, 2, &envWidth, StoreRule::Number);
  // Rows 20 and 21 hold the adjustments of the envelope and of the address, vertical in column 38
  // and horizontal in column 62, under their headings. With the Number rule an emptied adjustment
  // stays empty, whereas those of labels and cards become "0".
  AddNumber(screen, 20, 38, 1, &envAdjVertical, StoreRule::Number);
  AddNumber(screen, 20, 62, 2, &envAdjHorizontal, StoreRule::Number);
  AddNumber(screen, 21, 38, 1, &envAddrAdjVertical, StoreRule::Number);
  AddNumber(screen, 21, 62, 2, &envAddrAdjHorizontal, StoreRule::Number);
  RunOptionScreen(screen);
}

}  // namespace tellara
