#include "data/record_form.h"

#include <array>

#include "core/dates.h"
#include "core/settings.h"
#include "core/sounds.h"
#include "core/text.h"
#include "data/contact_uids.h"
#include "data/data_file.h"
#include "data/name_index.h"
#include "data/record.h"
#include "data/record_picker.h"
#include "platform/platform.h"
#include "screen/field_editor.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr const char* kAddTitle = "ADD RECORD";
constexpr const char* kEditTitle = "EDIT RECORD";

// Code page 437 single and mixed line characters of the frame.
constexpr char kSingleHorizontal = '\xC4', kSingleVertical = '\xB3', kSingleLeftTee = '\xC3',
               kDownTee = '\xC2', kUpTee = '\xC1', kDoubleSingleLeft = '\xC7',
               kDoubleSingleRight = '\xB6';

// Where each of the 47 fields stands on the form (row below the top row,
// column) and what it accepts; its width is the record field's width.
struct FormField {
  int rowOffset;
  int col;
  FieldKind kind;
};
constexpr std::array<FormField, kFieldCount + 1> kFormFields = {{
    {},  // no field 0
    {4, 17, kFieldText},
    {4, 37, kFieldText},
    {4, 64, kFieldText},
    {6, 8, kFieldText},
    {6, 45, kFieldDigits},
    {6, 48, kFieldDigits},
    {6, 51, kFieldDigits},
    {6, 69, kFieldDigits},
    {6, 72, kFieldDigits},
    {6, 75, kFieldDigits},
    {7, 13, kFieldText},
    {7, 33, kFieldText},
    {7, 64, kFieldText},
    {9, 16, kFieldText},
    {10, 16, kFieldText},
    {11, 16, kFieldText},
    {11, 33, kFieldState},
    {11, 36, kFieldZip},
    {12, 16, kFieldText},
    {12, 32, kFieldText},
    {13, 16, kFieldText},
    {9, 49, kFieldText},
    {10, 49, kFieldText},
    {11, 49, kFieldText},
    {11, 66, kFieldState},
    {11, 69, kFieldZip},
    {12, 49, kFieldText},
    {12, 65, kFieldText},
    {13, 49, kFieldText},
    {15, 14, kFieldText},
    {15, 30, kFieldDigits},
    {15, 33, kFieldDigits},
    {15, 36, kFieldDigits},
    {16, 14, kFieldText},
    {16, 30, kFieldDigits},
    {16, 33, kFieldDigits},
    {16, 36, kFieldDigits},
    {15, 53, kFieldText},
    {15, 69, kFieldDigits},
    {15, 72, kFieldDigits},
    {15, 75, kFieldDigits},
    {16, 53, kFieldText},
    {16, 69, kFieldDigits},
    {16, 72, kFieldDigits},
    {16, 75, kFieldDigits},
    {18, 12, kFieldText},
    {18, 75, kFieldText},
}};

// The messages of the six dates, in the order the dates are checked (the
// order of kRecordDates).
constexpr std::array<const char*, 6> kDateMessages = {
    " ***  Invalid Birth Date  *** ",           " ***  Invalid Anniversary Date  *** ",
    " ***  Invalid Spouse's Birth Date  *** ",  " ***  Invalid Other 1's Birth Date  *** ",
    " ***  Invalid Other 2's Birth Date  *** ", " ***  Invalid Other 3's Birth Date  *** ",
};

// The top row of the form on its own screen (the record viewer draws the
// same frame one row lower).
constexpr int kFormTop = 1;
int FormTop() {
  return kFormTop;
}

// A horizontal single line from `from` to `to` on `row`, `left` and `right`
// its end characters.
void SingleLine(int row, int from, int to, char left, char right) {
  PrintAt(row, from,
          left + std::string(static_cast<size_t>(to - from - 1), kSingleHorizontal) + right);
}

// The record's name as the edit compares it: Last and First/Middle, kept
// apart so that moving letters from one to the other counts as a change.
std::string NameOf(const ContactRecord& record) {
  return record.Get(Field::lastName) + "," + record.Get(Field::firstMiddle);
}

// The message below the form: its box, the beep and a key.
void ShowFormProblem(const std::string& message, Role box, Role text) {
  PlayBeep();
  textLines[0] = message;
  DrawBox(
      {.top = FormTop() + 21, .innerWidth = static_cast<int>(message.size()) + 2, .frame = box});
  UseRole(text);
  PrintCentred(boxTop + 1, message);
  platform::Screen().ShowCursor(false);
  while (!platform::ReadKeyWithin(-1)) {
  }
  ShowEditKeysBox();
}

// The title, the record number line and the frame.
void DrawFormScreen(const std::string& title, bool adding) {
  const int top = FormTop();
  menuTop = top;
  UseRole(Role::TitlePrompt);
  PrintCentred(top, title);

  const std::string number = std::to_string(adding ? recordCount + 1 : formRecordNumber);
  std::string line = "Record Number " + number;
  if (!adding) line += " of " + std::to_string(recordCount);
  const int col = CentreColumn(static_cast<int>(line.size()));
  UseRole(Role::Other);
  PrintAt(top + 1, col, line);
  UseRole(Role::TextHighlight);
  PrintAt(top + 1, col + 14, number);
  if (!adding)
    PrintAt(top + 1, col + 14 + static_cast<int>(number.size()) + 4, std::to_string(recordCount));
  DrawRecordForm(top);
}

// The 47 fields with the record's values (one blank each when adding).
void FillFormFields(bool adding) {
  formFieldCount = kFieldCount;
  for (int i = 1; i <= kFieldCount; ++i) {
    formRow[i] = FormTop() + kFormFields[i].rowOffset;
    formCol[i] = kFormFields[i].col;
    formWidth[i] = kRecordLayout[i].width;
    formType[i] = kFormFields[i].kind;
  }
  if (adding) {
    for (int i = 1; i <= kFieldCount; ++i) formValue[i] = " ";
  } else {
    RecordToForm();
  }
}

// The names and the six dates; on a problem its message has been shown and
// the user goes on editing. Valid dates get two-digit months and days.
bool CheckForm() {
  if (Trim(formValue[FieldNumber(Field::firstMiddle)]).empty() ||
      Trim(formValue[FieldNumber(Field::lastName)]).empty()) {
    ShowFormProblem(" ***  You Must Supply First and Last Name  *** ", Role::MsgBox,
                    Role::MsgBoxText);
    return false;
  }
  for (size_t k = 0; k < kRecordDates.size(); ++k) {
    std::string& month = formValue[FieldNumber(kRecordDates[k].month)];
    std::string& day = formValue[FieldNumber(kRecordDates[k].day)];
    const std::string& year = formValue[FieldNumber(kRecordDates[k].year)];
    if (NumericValue(month) <= 0 && NumericValue(day) <= 0 && NumericValue(year) <= 0) continue;
    if (!ValidateDate(month, day, year, kDateMessages[k])) return false;
    PadDateParts(month, day);
  }
  return true;
}

}  // namespace

FormPlace FieldPlace(int i, int top) {
  return {top + kFormFields[i].rowOffset, kFormFields[i].col};
}

void DrawRecordForm(int top) {
  UseRole(Role::Other);
  const std::string doubles(78, cp::kHorizontal);
  PrintAt(top + 3, 1, cp::kTopLeft + doubles + cp::kTopRight);
  PrintAt(top + 19, 1, cp::kBottomLeft + doubles + cp::kBottomRight);
  for (int row = top + 4; row <= top + 18; ++row) {
    PrintAt(row, 1, std::string(1, cp::kVertical));
    PrintAt(row, 80, std::string(1, cp::kVertical));
  }
  PrintAt(top + 4, 8, std::string{kSingleLeftTee, kSingleHorizontal});
  SingleLine(top + 5, 1, 80, kDoubleSingleLeft, kDoubleSingleRight);
  SingleLine(top + 17, 1, 80, kDoubleSingleLeft, kDoubleSingleRight);
  SingleLine(top + 8, 11, 80, kSingleLeftTee, kDoubleSingleRight);
  PrintAt(top + 8, 47, std::string(1, kDownTee));
  for (int row = top + 9; row <= top + 13; ++row) {
    PrintAt(row, 47, std::string(1, kSingleVertical));
  }
  SingleLine(top + 14, 10, 80, kSingleLeftTee, kDoubleSingleRight);
  PrintAt(top + 14, 41, std::string(1, kDownTee));
  PrintAt(top + 14, 47, std::string(1, kUpTee));
  PrintAt(top + 15, 41, std::string(1, kSingleVertical));
  PrintAt(top + 16, 41, std::string(1, kSingleVertical));
  PrintAt(top + 17, 41, std::string(1, kUpTee));

  UseRole(Role::TitlePrompt);
  PrintAt(top + 4, 3, "NAME");
  PrintAt(top + 8, 3, "CONTACT");
  PrintAt(top + 14, 3, "FAMILY");

  UseRole(Role::Text);
  PrintAt(top + 4, 10, "Title:       First/Middle:                      Last:");
  PrintAt(top + 6, 3, "Who:                            Birthday:   /  /     Anniversary:   /  /");
  PrintAt(top + 7, 3, "Nickname:            Company:                           Job:");
  PrintAt(top + 8, 29, "Home");
  PrintAt(top + 8, 62, "Work");
  PrintAt(top + 9, 3, "Street 1:");
  PrintAt(top + 10, 3, "Street 2:");
  PrintAt(top + 11, 3, "City/St/Zip:");
  PrintAt(top + 11, 31, ",");
  PrintAt(top + 11, 64, ",");
  PrintAt(top + 12, 3, "Phone/FAX:");
  PrintAt(top + 13, 3, "Email/Other:");
  PrintAt(top + 14, 31, "Birthday");
  PrintAt(top + 14, 70, "Birthday");
  PrintAt(top + 15, 4, "Spouse:                     /  /");
  PrintAt(top + 15, 43, "Other 2:                    /  /");
  PrintAt(top + 16, 4, "Other 1:                    /  /");
  PrintAt(top + 16, 43, "Other 3:                    /  /");
  PrintAt(top + 18, 3, "Remarks:");
  PrintAt(top + 18, 68, "Codes:");
}

void RecordToForm() {
  for (int i = 1; i <= kFieldCount; ++i) {
    if (!IsDatePart(i)) formValue[i] = recordBuffer.Get(FieldAt(i));
  }
  for (const DateFields& date : kRecordDates) {
    const bool present = DatePresent(recordBuffer.Raw(date.month));
    for (Field part : {date.month, date.day, date.year}) {
      formValue[FieldNumber(part)] = present ? recordBuffer.Raw(part) : " ";
    }
  }
}

void FormToRecord() {
  for (int i = 1; i <= kFieldCount; ++i) {
    if (IsDatePart(i)) {
      recordBuffer.Set(FieldAt(i), formValue[i]);
    } else {
      StoreTypedText(recordBuffer, FieldAt(i), formValue[i]);
    }
  }
  FillPlaceholders(recordBuffer);
}

bool IsStorableDate(const CalendarDate& date, const CalendarDate& today) {
  // A day of the calendar, in the years the program keeps, and not in the future.
  return IsCalendarDate(date.year, date.month, date.day) && date.year >= 1901 &&
         date.year <= 2075 && date <= today;
}

bool ValidateDate(const std::string& month, const std::string& day, const std::string& year,
                  const std::string& message) {
  const bool valid = IsStorableDate({NumericValue(year), NumericValue(month), NumericValue(day)});
  if (!valid) ShowFormProblem(message, Role::ErrBox, Role::ErrBoxText);
  return valid;
}

void PadDateParts(std::string& month, std::string& day) {
  for (std::string* part : {&month, &day}) {
    const std::string trimmed = Trim(*part);
    if (!trimmed.empty() && NumericValue(*part) < 10) *part = std::string("0") + trimmed.back();
  }
}

void ShowCapacityMessage() {
  UseRole(Role::WorkSpace);
  ClearScreen();
  PlayWarningTone();
  const char* lines[] = {" The database has reached its capacity! ",
                         " Outdated or unneeded records must deleted ",
                         " before additional new records can be ", " added to the file. "};
  DrawBox({.top = 8,
           .innerWidth = static_cast<int>(std::string(lines[1]).size()) + 2,
           .innerHeight = 6,
           .frame = Role::MsgBox});
  UseRole(Role::MsgBoxHigh, true);
  PrintCentred(9, " * * *  P R O B L E M  * * * ");
  UseRole(Role::MsgBoxText);
  for (int k = 0; k < 4; ++k) PrintCentred(11 + k, lines[k]);
  WaitForAnyKey(18);
}

void EditRecordForm() {
  // The title decides the mode; it is kept here because the messages of
  // the form reuse textLines(0).
  const std::string title = textLines[0];
  const bool adding = title == kAddTitle;
  formAbandoned = false;
  const FormResult result = RunFormScreen({
      .draw = [&] { DrawFormScreen(title, adding); },
      .fill = [adding] { FillFormFields(adding); },
      .validate = CheckForm,
      .store = FormToRecord,
      .print =
          [] {
            FormToRecord();
            if (recordFormPrint != nullptr) recordFormPrint(recordBuffer);
          },
      .topic = adding ? "ADDING RECORDS" : "EDITING RECORDS",
      .promptRow = FormTop() + 21,
      .question = "Save to ZEB data file",
      .editKeysBox = true,
  });
  formAbandoned = result != FormResult::Stored;
}

bool RunRecordForm(std::string_view title) {
  textLines[0] = title;
  EditRecordForm();
  return !formAbandoned;
}

void AddRecord() {
  if (recordCount >= maxRecords) {
    ShowCapacityMessage();
    return;
  }
  recordBuffer = ContactRecord{};
  if (!RunRecordForm(kAddTitle)) return;
  // The record is on disk before the counters and the index know of it, so
  // that a failed write leaves them as they were.
  const int slot = recordCount + 1;
  WriteRecord(slot, recordBuffer);
  recordCount = slot;
  dataFileEmpty = false;
  nameIndex[recordCount] = MakeIndexKey(slot, recordBuffer);
  SortNameIndex();
  NoteRecordAdded(recordBuffer);
  PlayDoneSound();
}

void EditRecord() {
  if (dataFileEmpty) {
    ShowEmptyFileMessage("EDIT");
    return;
  }
  const PickResult pick = ChooseRecord(
      "Type LETTER of Record to Edit or Select with Arrow and Press ENTER", "EDITING RECORDS");
  if (pick.outcome != Pick::Chosen) return;
  const int n = pick.record;
  recordBuffer = ReadRecord(n);
  const std::string oldName = NameOf(recordBuffer);

  formRecordNumber = n;
  if (!RunRecordForm(kEditTitle)) return;
  WriteRecord(n, recordBuffer);
  nameIndex[pick.entry] = MakeIndexKey(n, recordBuffer);
  if (NameOf(recordBuffer) != oldName) SortNameIndex();
  NoteRecordEdited(n, recordBuffer);
  PlayDoneSound();
}

void ResetRecordFormState() {
  formRecordNumber = 0;
  recordFormPrint = nullptr;
}

}  // namespace tellara
