// The record form: adding a contact, editing one chosen from the picker, and
// the full-screen form both share, with its frame, its labels, the checks of
// the names and the six dates, and the capacity message.
#pragma once

#include <string>
#include <string_view>

#include "core/dates.h"
#include "data/record.h"

namespace tellara {

inline int formRecordNumber;  // the slot of the record the edit form shows
// What F9 on the form does with the record built from the typed values: the
// reports' single-record printout, which the program hands the form at its
// start (the reports are built on the form, not the form on the reports).
// Nothing: F9 goes on editing.
inline void (*recordFormPrint)(const ContactRecord& record);

// Adds a record from an empty form (refused with the capacity message when
// the file is full): the record goes into slot recordCount + 1, then its
// name-index entry is added and the index sorted.
void AddRecord();
// Edits a record chosen from the picker and writes it back into its slot;
// the index is sorted again only when the name changed.
void EditRecord();
// Runs the form on recordBuffer. textLines(0) is the title; "ADD RECORD"
// adds, anything else edits the record in slot formRecordNumber. On return
// formAbandoned is true (nothing to write) or recordBuffer holds the checked
// record.
void EditRecordForm();
// EditRecordForm with `title` as its title; true when recordBuffer holds the
// checked record (formAbandoned false).
bool RunRecordForm(std::string_view title);
// The frame and labels of the form, its top row at `top`.
void DrawRecordForm(int top);
// Where field i (1 to 47) stands on the form whose top row is `top`.
struct FormPlace {
  int row;
  int col;
};
FormPlace FieldPlace(int i, int top);
// The 47 values between recordBuffer and formValue.
void RecordToForm();
void FormToRecord();
// Whether the form takes a date with a year: a day of the calendar, in the
// years 1901 to 2075, and not later than today.
bool IsStorableDate(const CalendarDate& date, const CalendarDate& today = Today());
// Checks one date given as its three texts; an invalid date shows `message`
// in the error box below the form, beeps and waits for a key.
bool ValidateDate(const std::string& month, const std::string& day, const std::string& year,
                  const std::string& message);
// Month and day to two digits ("5" and " 5" become "05").
void PadDateParts(std::string& month, std::string& day);
// The box that refuses a new record when the file is full.
void ShowCapacityMessage();

void ResetRecordFormState();

}  // namespace tellara
