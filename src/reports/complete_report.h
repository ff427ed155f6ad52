// The complete record report: every field of every record that passes the
// filters in a block of thirteen lines, saved as a text file or printed four
// to a page; and the single-record printout of F9 (a record, or the user's
// own data from PERSONAL DATA).
#pragma once

#include "data/record.h"

namespace tellara {

class ReportSink;

// The thirteen lines of a record, each field at its full width.
void WriteRecordBlock(const ContactRecord& record, ReportSink& sink);

void WriteCompleteRecordsToFile();
void PrintCompleteRecords();

// Prints one record between two rules, without prompt, header or form feed,
// as one print job; then the printed sound.
void QuickPrintRecord(const ContactRecord& record);
// The same for the personal-data block: the seven values as they stand on
// the PERSONAL DATA form (formValue 1 to 7).
void QuickPrintPersonalData();

}  // namespace tellara
