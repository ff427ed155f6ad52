#include "reports/list_reports.h"

#include <array>
#include <string>

#include "core/settings.h"
#include "core/text.h"
#include "reports/labels_cards.h"
#include "reports/report_lines.h"
#include "reports/report_run.h"
#include "reports/report_sink.h"
#include "screen/frame.h"
#include "screen/messages.h"

namespace tellara {
namespace {

// The last line a printed list counts on a page.
constexpr int kLastCountedLine = 63;

// "Last, First Middle", as the lists name a record.
std::string ListName(const ContactRecord& record) {
  return record.Get(Field::lastName) + ", " + record.Get(Field::firstMiddle);
}

// `text` at its column (in the text file, on paper), then the line end.
void ListLine(ReportSink& sink, int textCol, int printedCol, const std::string& text) {
  sink.Place(textCol, printedCol);
  sink.Write(text);
  sink.EndLine();
}

void WriteAddressEntry(const ContactRecord& record, ReportSink& sink, Address address,
                       bool marked) {
  const std::string city = BuildCityLine(record, address);
  const std::string street = BuildStreetLine(record, address);
  if (city.empty() && street.empty()) return;
  std::string name = ListName(record);
  if (address == Address::Work && !record.Get(Field::company).empty()) {
    name += ", " + record.Get(Field::company);
  }
  sink.Place(1, 4);
  sink.Write(name);
  ++entryCount;
  if (marked) {
    sink.Place(69, 72);
    sink.Write(address == Address::Home ? "* HOME *" : "* WORK *");
  }
  sink.EndLine();
  if (street.size() + city.size() <= 68) {
    ListLine(sink, 4, 8, TidyJoinedLine(street + ", " + city));
    return;
  }
  if (!street.empty()) ListLine(sink, 4, 8, street);
  if (!city.empty()) ListLine(sink, 4, 8, city);
}

// One item of the phone list: its setting, label and field.
struct PhoneItem {
  const std::string* setting;
  const char* label;
  Field field;
};
const std::array<PhoneItem, 6> kPhoneItems = {{
    {&phoneListHomePhone, "Home Phone:   ", Field::homePhone},
    {&phoneListHomeFax, "Home FAX:     ", Field::homeFax},
    {&phoneListHomeEmail, "Home E-mail:  ", Field::homeEmailOther},
    {&phoneListWorkPhone, "Work Phone:   ", Field::workPhone},
    {&phoneListWorkFax, "Work FAX:     ", Field::workFax},
    {&phoneListWorkEmail, "Work E-mail:  ", Field::workEmailOther},
}};

// A line of the dates list: the date as stored, then what it is.
void DateLine(ReportSink& sink, const ContactRecord& record, Field month, const std::string& text) {
  if (NumericValue(record.Raw(month)) <= 0) return;
  ListLine(sink, 1, 4, StoredDate(record, month) + text);
  ++entryCount;
}

bool PageFull() {
  return pageLinesUsed >= kLastCountedLine - linesPerEntry;
}

// The most lines one record can take in each printed list with the items
// ticked now; 0 when the list has nothing to show.
int AddressLinesPerEntry() {
  return 3 * (Ticked(addrListHome) + Ticked(addrListWork));
}
int PhoneLinesPerEntry() {
  int n = 0;
  for (const PhoneItem& item : kPhoneItems) n += Ticked(*item.setting);
  return n;
}
int DateLinesPerEntry() {
  return Ticked(dateListBirthday) + Ticked(dateListAnniversary) + Ticked(dateListSpouseBirthday) +
         3 * Ticked(dateListOthersBirthdays);
}

// One list: its kind, its report, the message when none of its items is
// ticked, and the most lines a record can take on paper.
struct ListReport {
  ReportKind kind;
  ReportGenerator report;
  const char* refusal;
  int (*linesPerEntry)();
};

const std::array<ListReport, 3> kListReports = {{
    {ReportKind::Address,
     {&titleAddressList, true, WriteAddressEntries, PageFull},
     " ***  No Addresses Have Been Selected  *** ",
     AddressLinesPerEntry},
    {ReportKind::Phone,
     {&titlePhoneList, true, WritePhoneEntry, PageFull},
     " ***  No Phone Numbers Have Been Selected  *** ",
     PhoneLinesPerEntry},
    {ReportKind::Dates,
     {&titleDateList, true, WriteDateEntries, PageFull},
     " ***  No Important Dates Have Been Selected  *** ",
     DateLinesPerEntry},
}};

// The list of reportKind once its items pass the check; nullptr (after the
// refusal message) when none is selected, or for a kind that is no list.
const ListReport* CheckedList() {
  for (const ListReport& list : kListReports) {
    if (reportKind != list.kind) continue;
    if (list.linesPerEntry() > 0) return &list;
    ShowNoMatchMessage(list.refusal);
    return nullptr;
  }
  return nullptr;
}

}  // namespace

void WriteAddressEntries(const ContactRecord& record, ReportSink& sink) {
  const bool home = Ticked(addrListHome);
  const bool work = Ticked(addrListWork);
  if (home) WriteAddressEntry(record, sink, Address::Home, work);
  if (work) WriteAddressEntry(record, sink, Address::Work, home);
}

void WritePhoneEntry(const ContactRecord& record, ReportSink& sink) {
  bool any = false;
  for (const PhoneItem& item : kPhoneItems) any = any || !record.Get(item.field).empty();
  if (!any) return;
  std::string name = ListName(record);
  if (name.size() > 30) {
    name = record.Get(Field::lastName) + ", " + record.Raw(Field::firstMiddle).substr(0, 1) + ".";
  }
  sink.Place(1, 4);
  sink.Write(name);
  ++entryCount;
  bool shown = false;
  for (const PhoneItem& item : kPhoneItems) {
    if (!Ticked(*item.setting) || record.Get(item.field).empty()) continue;
    ListLine(sink, 32, 36, item.label + record.Raw(item.field));
    shown = true;
  }
  if (!shown) sink.EndLine();
}

void WriteDateEntries(const ContactRecord& record, ReportSink& sink) {
  const std::string first = record.Get(Field::firstMiddle);
  const std::string last = record.Get(Field::lastName);
  const std::string spouse = record.Get(Field::spouseName);
  if (Ticked(dateListBirthday)) {
    DateLine(sink, record, Field::birthMonth, "  B'day for " + first + " " + last);
  }
  if (Ticked(dateListAnniversary)) {
    DateLine(sink, record, Field::annivMonth, "  Anniv for " + first + " & " + spouse + " " + last);
  }
  if (Ticked(dateListSpouseBirthday)) {
    DateLine(sink, record, Field::spouseBirthMonth, "  B'day for " + spouse + " " + last);
  }
  if (Ticked(dateListOthersBirthdays)) {
    const std::array<std::pair<Field, Field>, 3> others = {{
        {Field::other1Name, Field::other1BirthMonth},
        {Field::other2Name, Field::other2BirthMonth},
        {Field::other3Name, Field::other3BirthMonth},
    }};
    for (const auto& [name, month] : others) {
      DateLine(sink, record, month, "  B'day for " + record.Get(name) + " " + last);
    }
  }
}

void PrintListReport() {
  const ListReport* list = CheckedList();
  if (list == nullptr) return;
  linesPerEntry = list->linesPerEntry();
  PrintReport(list->report);
}

void WriteListReportToFile() {
  if (LabelsOrCards(reportKind)) {
    WriteLabelsOrCardsToFile();
    return;
  }
  const ListReport* list = CheckedList();
  if (list == nullptr) return;
  WriteReportToFile(list->report);
}

}  // namespace tellara
