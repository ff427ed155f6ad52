// The list reports: the address list, the phone list and the important-dates
// list, printed or saved as a text file, with the items the print options
// select.
#pragma once

#include "data/record.h"

namespace tellara {

class ReportSink;

// The entries of one record in each list.
void WriteAddressEntries(const ContactRecord& record, ReportSink& sink);
void WritePhoneEntry(const ContactRecord& record, ReportSink& sink);
void WriteDateEntries(const ContactRecord& record, ReportSink& sink);

// The list of reportKind (Address, Phone or Dates) on the printer or into a
// text file; refused with its message when none of its items is selected.
// Into a text file also the labels and cards (Labels, Rolodex).
void PrintListReport();
void WriteListReportToFile();

}  // namespace tellara
