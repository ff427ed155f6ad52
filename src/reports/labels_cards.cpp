#include "reports/labels_cards.h"

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/text.h"
#include "data/data_file.h"
#include "platform/keys.h"
#include "reports/page_layout.h"
#include "reports/report_lines.h"
#include "reports/report_run.h"
#include "reports/report_sink.h"
#include "screen/frame.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

// An item of a piece: its text at its base column.
struct PieceItem {
  int column;
  std::string text;
};
// The lines of a piece, each holding at least one item. No lines: the
// record has no such piece.
using Piece = std::vector<std::vector<PieceItem>>;

// Adds a line of one item at column 1 when the text is not empty.
void AddLine(Piece& piece, const std::string& text) {
  if (!text.empty()) piece.push_back({{1, text}});
}

// Adds a line of the items whose text is not empty, when there is one.
void AddItems(Piece& piece, std::vector<PieceItem> items) {
  std::vector<PieceItem> line;
  for (PieceItem& item : items) {
    if (!item.text.empty()) line.push_back(std::move(item));
  }
  if (!line.empty()) piece.push_back(std::move(line));
}

// `label` and the date whose month field is `month`, when its month is
// above 0; else nothing.
std::string DateItem(const ContactRecord& record, const char* label, Field month) {
  return NumericValue(record.Raw(month)) > 0 ? label + StoredDate(record, month) : "";
}

// "Title First Middle Last"; over 30 characters, "Title F. Last".
std::string LabelName(const ContactRecord& record) {
  const std::string title = record.Get(Field::title);
  const std::string first = record.Get(Field::firstMiddle);
  const std::string last = record.Get(Field::lastName);
  const std::string name = TrimLeft(title + " " + first + " " + last);
  if (name.size() <= 30) return name;
  return TrimLeft(title + " " + first.substr(0, 1) + ". " + last);
}

Piece HomeLabel(const ContactRecord& record) {
  const std::string street1 = record.Get(Field::homeStreet1);
  const std::string street2 = record.Get(Field::homeStreet2);
  const std::string city = BuildCityLine(record, Address::Home);
  if (street1.empty() && street2.empty() && city.empty()) return {};
  Piece piece = {{{1, LabelName(record)}}};
  for (const std::string& line : {street1, street2, city}) AddLine(piece, line);
  return piece;
}

Piece WorkLabel(const ContactRecord& record) {
  const std::string company = record.Get(Field::company);
  const std::string street1 = record.Get(Field::workStreet1);
  const std::string street2 = record.Get(Field::workStreet2);
  const std::string city = BuildCityLine(record, Address::Work);
  if (company.empty() && street1.empty() && street2.empty() && city.empty()) return {};
  Piece piece = {{{1, LabelName(record)}}};
  for (const std::string& line : {company, street1, street2, city}) AddLine(piece, line);
  return piece;
}

// The first two lines of a card: "Last, First Middle[, Title]" over 45 "=".
Piece CardHead(const ContactRecord& record) {
  std::string name = record.Get(Field::lastName) + ", " + record.Get(Field::firstMiddle);
  const std::string title = record.Get(Field::title);
  if (!title.empty()) name += ", " + title;
  return {{{1, name}}, {{1, std::string(45, '=')}}};
}

// "Phone: " at column 1 and "FAX: " at column 25, each when present.
void AddPhoneLine(Piece& piece, const ContactRecord& record, Field phone, Field fax) {
  const std::string number = record.Get(phone);
  const std::string faxNumber = record.Get(fax);
  AddItems(piece, {{1, number.empty() ? "" : "Phone: " + number},
                   {25, faxNumber.empty() ? "" : "FAX: " + faxNumber}});
}

Piece HomeCard(const ContactRecord& record) {
  const std::string city = BuildCityLine(record, Address::Home);
  bool any = !city.empty() || NumericValue(record.Raw(Field::birthMonth)) > 0;
  for (Field f :
       {Field::homeStreet1, Field::homeStreet2, Field::homePhone, Field::homeFax, Field::nickname,
        Field::spouseName, Field::other1Name, Field::other2Name, Field::other3Name, Field::who}) {
    any = any || !record.Get(f).empty();
  }
  if (!any) return {};
  Piece piece = CardHead(record);
  AddLine(piece, record.Get(Field::homeStreet1));
  AddLine(piece, record.Get(Field::homeStreet2));
  AddLine(piece, city);
  AddPhoneLine(piece, record, Field::homePhone, Field::homeFax);
  AddItems(piece, {{1, record.Get(Field::nickname)},
                   {13, DateItem(record, "B'Day: ", Field::birthMonth)},
                   {31, DateItem(record, "Anv: ", Field::annivMonth)}});
  // The spouse and the three others: the name, and the birthday at 20.
  for (const auto& [name, month] : {std::pair{Field::spouseName, Field::spouseBirthMonth},
                                    std::pair{Field::other1Name, Field::other1BirthMonth},
                                    std::pair{Field::other2Name, Field::other2BirthMonth},
                                    std::pair{Field::other3Name, Field::other3BirthMonth}}) {
    AddItems(piece, {{1, record.Get(name)}, {20, DateItem(record, "B'Day: ", month)}});
  }
  AddLine(piece, record.Get(Field::who));
  return piece;
}

Piece WorkCard(const ContactRecord& record) {
  const std::string city = BuildCityLine(record, Address::Work);
  bool any = !city.empty();
  for (Field f : {Field::job, Field::company, Field::workStreet1, Field::workStreet2,
                  Field::workPhone, Field::workFax, Field::workEmailOther, Field::who}) {
    any = any || !record.Get(f).empty();
  }
  if (!any) return {};
  Piece piece = CardHead(record);
  for (Field f : {Field::job, Field::company, Field::workStreet1, Field::workStreet2}) {
    AddLine(piece, record.Get(f));
  }
  AddLine(piece, city);
  AddPhoneLine(piece, record, Field::workPhone, Field::workFax);
  const std::string email = record.Get(Field::workEmailOther);
  AddLine(piece, email.empty() ? "" : "E-mail: " + email);
  AddLine(piece, record.Get(Field::who));
  return piece;
}

// One of the two formats: its settings, its size and its pieces.
struct PieceFormat {
  const char* kind;  // reportKind
  int lines;         // the lines every piece takes
  const std::string* home;
  const std::string* work;
  const std::string* adjVertical;    // empty lines at the top of a sheet
  const std::string* adjHorizontal;  // columns added on paper
  const std::string* pauseAfter;     // pieces on a sheet; 0 for continuous stock
  const char* refusal;               // when neither home nor work is ticked
  Piece (*homePiece)(const ContactRecord&);
  Piece (*workPiece)(const ContactRecord&);
  ReportGenerator report;
};

const PieceFormat kLabels = {
    .kind = "LABELS",
    .lines = 6,
    .home = &labelHome,
    .work = &labelWork,
    .adjVertical = &labelAdjVertical,
    .adjHorizontal = &labelAdjHorizontal,
    .pauseAfter = &labelPauseAfter,
    .refusal = " ***  No Addresses Have Been Selected  *** ",
    .homePiece = HomeLabel,
    .workPiece = WorkLabel,
    .report = {.writeEntries = WriteLabels},
};
const PieceFormat kCards = {
    .kind = "ROLODEX",
    .lines = 18,
    .home = &cardHome,
    .work = &cardWork,
    .adjVertical = &cardAdjVertical,
    .adjHorizontal = &cardAdjHorizontal,
    .pauseAfter = &cardPauseAfter,
    .refusal = " ***  No Cards Have Been Selected  *** ",
    .homePiece = HomeCard,
    .workPiece = WorkCard,
    .report = {.writeEntries = WriteCards},
};

long PauseCount(const PieceFormat& format) {
  return NumericValue(*format.pauseAfter);
}

// After a printed piece: when the sheet holds the pause count of pieces and
// records remain to be visited, the sheet is sent to print and the user puts
// in a new one. Esc there stops the run (abortFlag "YES").
void PauseForNextSheet(const PieceFormat& format, ReportSink& sink) {
  if (piecesSincePause == 0 || piecesSincePause != PauseCount(format)) return;
  if (reportRecord >= recordCount) return;
  sink.EndSheet();
  UseRole(Role::WorkSpace);
  ClearScreen();
  textLines[0] = " Printing Paused . . . ";
  boxTop = 10;
  ShowMessage();
  boxTop = 18;
  if (WaitForAnyKey() == keys::Ordinary(keys::kEsc)) {
    abortFlag = "YES";
    return;
  }
  sink.EmptyLines(NumericValue(*format.adjVertical));
  piecesSincePause = 0;
  UseRole(Role::WorkSpace);
  ClearScreen();
  ShowPrintingProgress();
}

// Writes a piece at its base columns (on paper further right by the
// horizontal adjustment) and fills it up to the format's lines; counts it
// and, on paper, pauses for a new sheet when one is due. False when the
// user stopped at the pause.
bool WritePiece(const PieceFormat& format, const Piece& piece, ReportSink& sink) {
  if (piece.empty()) return true;
  const int shift = static_cast<int>(NumericValue(*format.adjHorizontal));
  for (const auto& line : piece) {
    for (const PieceItem& item : line) {
      sink.Place(item.column, item.column + shift);
      sink.Write(item.text);
    }
    sink.EndLine();
  }
  sink.EmptyLines(format.lines - static_cast<long>(piece.size()));
  ++entryCount;
  if (!sink.Printed()) return true;
  ++piecesSincePause;
  PauseForNextSheet(format, sink);
  return abortFlag != "YES";
}

void WritePieces(const PieceFormat& format, const ContactRecord& record, ReportSink& sink) {
  if (Ticked(*format.home) && !WritePiece(format, format.homePiece(record), sink)) return;
  if (Ticked(*format.work)) WritePiece(format, format.workPiece(record), sink);
}

// The format of reportKind once its pieces pass the check; nullptr (after
// the refusal message) when neither home nor work is ticked.
const PieceFormat* CheckedFormat() {
  const PieceFormat& format = reportKind == kCards.kind ? kCards : kLabels;
  if (Ticked(*format.home) || Ticked(*format.work)) return &format;
  textLines[0] = format.refusal;
  ShowNoMatchMessage();
  return nullptr;
}

}  // namespace

void WriteLabels(const ContactRecord& record, ReportSink& sink) {
  WritePieces(kLabels, record, sink);
}

void WriteCards(const ContactRecord& record, ReportSink& sink) {
  WritePieces(kCards, record, sink);
}

void PrintLabelsOrCards() {
  const PieceFormat* format = CheckedFormat();
  if (format == nullptr) return;
  RunOnPaper(kPiecePageFormat, [format](PrinterSink& sink) {
    // The top of the first sheet.
    sink.EmptyLines(NumericValue(*format->adjVertical));
    piecesSincePause = 0;
    bool finished;
    {
      DataFileOpen open;
      finished = VisitReportRecords(format->report, sink);
    }
    // The rest of the last sheet is fed out of the printer.
    const long pause = PauseCount(*format);
    if (finished && pause > 0 && piecesSincePause > 0) {
      sink.EmptyLines((pause - piecesSincePause) * format->lines);
    }
    // A sheet without a piece (nothing matched, or nothing came after the
    // last pause) is not sent: it would only feed an empty sheet.
    if (piecesSincePause > 0) {
      sink.Finish();
    } else {
      sink.Drop();
    }
    return finished;
  });
}

void WriteLabelsOrCardsToFile() {
  const PieceFormat* format = CheckedFormat();
  if (format == nullptr) return;
  WriteReportToFile(format->report);
}

void ResetLabelsCardsState() {
  piecesSincePause = 0;
}

}  // namespace tellara
