#include "reports/complete_report.h"

#include <string>

#include "core/settings.h"
#include "core/sounds.h"
#include "reports/page_layout.h"
#include "reports/report_lines.h"
#include "reports/report_run.h"
#include "reports/report_sink.h"
#include "screen/field_editor.h"

namespace tellara {
namespace {

constexpr Field kNoField = static_cast<Field>(0);

// One item of the record block: on `line`, at `col` (of the text file),
// `label` followed by a field at its full width or by the date whose month
// field is `field`.
struct BlockItem {
  int line;
  int col;
  const char* label;
  Field field = kNoField;
  bool date = false;
};

constexpr BlockItem kRecordBlock[] = {
    {1, 1, "NAME   Title: ", Field::title},
    {1, 21, "First/Middle: ", Field::firstMiddle},
    {1, 56, "Last: ", Field::lastName},
    {2, 1, "Who: ", Field::who},
    {2, 33, "Birthday: ", Field::birthMonth, true},
    {2, 54, "Anniversary: ", Field::annivMonth, true},
    {3, 1, "Nickname: ", Field::nickname},
    {3, 22, "Company: ", Field::company},
    {3, 57, "Job: ", Field::job},
    {4, 1, "CONTACT       -------------Home-------------  -------------Work-------------"},
    {5, 1, "Street 1:     ", Field::homeStreet1},
    {5, 47, "", Field::workStreet1},
    {6, 1, "Street 2:     ", Field::homeStreet2},
    {6, 47, "", Field::workStreet2},
    {7, 1, "City/St/Zip:  ", Field::homeCity},
    {7, 30, ", ", Field::homeState},
    {7, 35, "", Field::homeZip},
    {7, 47, "", Field::workCity},
    {7, 62, ", ", Field::workState},
    {7, 67, "", Field::workZip},
    {8, 1, "Phone/FAX:    ", Field::homePhone},
    {8, 31, "", Field::homeFax},
    {8, 47, "", Field::workPhone},
    {8, 63, "", Field::workFax},
    {9, 1, "Email/Other:  ", Field::homeEmailOther},
    {9, 47, "", Field::workEmailOther},
    {10, 1, "FAMILY    ------------------Birthday-            ------------------Birthday-"},
    {11, 1, "Spouse:   ", Field::spouseName},
    {11, 28, "", Field::spouseBirthMonth, true},
    {11, 40, "Other 2:  ", Field::other2Name},
    {11, 67, "", Field::other2BirthMonth, true},
    {12, 1, "Other 1:  ", Field::other1Name},
    {12, 28, "", Field::other1BirthMonth, true},
    {12, 40, "Other 3:  ", Field::other3Name},
    {12, 67, "", Field::other3BirthMonth, true},
    {13, 1, "Remarks: ", Field::remarks},
    {13, 66, "Codes: ", Field::codes},
};

// The complete report's entries: in a text file the block and a double rule;
// on paper a rule between the blocks of a page, which the closing rule of the
// page follows after its fourth.
void WriteCompleteEntry(const ContactRecord& record, ReportSink& sink) {
  // The page is begun (its header written) by its first block.
  if (sink.Printed() && sink.PageBegun()) sink.Rule();
  WriteRecordBlock(record, sink);
  if (!sink.Printed()) sink.Rule();
  ++pageRecords;
  ++entryCount;
}

bool PageHoldsFourRecords() {
  return pageRecords == 4;
}

const ReportGenerator kCompleteReport = {
    .title = &titleCompleteList,
    .writeEntries = WriteCompleteEntry,
    .pageFull = PageHoldsFourRecords,
};

// The personal-data block, from the values on the PERSONAL DATA form.
void WritePersonalDataBlock(ReportSink& sink) {
  const auto line = [&sink](const std::string& text) {
    if (!text.empty()) {
      sink.Place(1);
      sink.Write(text);
    }
    sink.EndLine();
  };
  line("Your Full Name:  " + formValue[1]);
  line("");
  line("Company:  " + formValue[2]);
  line("");
  line("Address:");
  line("     Street:    " + formValue[3]);
  line("     Box/Apt.:  " + formValue[4]);
  sink.Place(1);
  sink.Write("     City:  " + formValue[5]);
  sink.Place(36);
  sink.Write("State:  " + formValue[6]);
  sink.Place(48);
  sink.Write("Zip: " + formValue[7]);
  sink.EndLine();
}

// The single-record printout around `block`: a rule, the block, a rule and
// an empty line, as one job; then the printed sound.
template <typename Block>
void QuickPrint(Block block) {
  PrinterSink sink(kReportPageFormat);
  sink.Rule();
  block(sink);
  sink.Rule();
  sink.EndLine();
  sink.Finish();
  PlayPrintedSound();
}

}  // namespace

void WriteRecordBlock(const ContactRecord& record, ReportSink& sink) {
  int line = 1;
  for (const BlockItem& item : kRecordBlock) {
    if (item.line != line) {
      sink.EndLine();
      line = item.line;
    }
    sink.Place(item.col);
    sink.Write(item.label);
    if (item.field == kNoField) continue;
    sink.Write(item.date ? StoredDate(record, item.field) : record.Raw(item.field));
  }
  sink.EndLine();
}

void WriteCompleteRecordsToFile() {
  reportKind = ReportKind::Complete;  // also the name the prompt offers
  WriteReportToFile(kCompleteReport);
}

void PrintCompleteRecords() {
  reportKind = ReportKind::Complete;
  PrintReport(kCompleteReport);
}

void QuickPrintRecord(const ContactRecord& record) {
  QuickPrint([&record](ReportSink& sink) { WriteRecordBlock(record, sink); });
}

void QuickPrintPersonalData() {
  QuickPrint(WritePersonalDataBlock);
}

}  // namespace tellara
