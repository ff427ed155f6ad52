// The report print options: the PRINT OPTIONS MENU of OPTIONS MENU entry 4
// and its seven screens, which set the list titles, the items each list
// includes, the label, card and envelope print positions, the sheet pauses,
// the envelope size and the parts of the return address. Each screen runs
// the option form (help, change check, "Save changes to Custom Options
// file", SaveOptions); the reports read the saved values when they run.
#pragma once

namespace tellara {

// Runs the PRINT OPTIONS MENU until the user returns to the OPTIONS MENU.
void PrintOptionsMenu();

// The seven screens, in the order of the menu.
void CompleteRecordListOptions();
void AddressListOptions();
void PhoneListOptions();
void ImportantDateOptions();
void MailingLabelOptions();
void RolodexOptions();
void EnvelopeFormatOptions();

}  // namespace tellara
