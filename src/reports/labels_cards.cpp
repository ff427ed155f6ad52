#include "reports/labels_cards.h"

#include <string>
#include <string_view>

#include "core/extra_options.h"
#include "core/settings.h"
#include "core/sounds.h"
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

// The lines of a piece as they are written: each item at its base column
// (on paper further right by the horizontal adjustment), a line only when it
// holds an item, and the count of the lines written.
class PieceLines {
 public:
  PieceLines(ReportSink& sink, int shift) : sink_(sink), shift_(shift) {}
  // `label` and `text` at `column` on the current line, when `text` is not
  // empty.
  void Item(int column, std::string_view text, std::string_view label = {}) {
    if (text.empty()) return;
    sink_.Place(column, column + shift_);
    sink_.Write(label);
    sink_.Write(text);
    open_ = true;
  }
  // "B'Day: " or "Anv: " and the date whose month field is `month`, when its
  // month is above 0.
  void DateItem(int column, const ContactRecord& record, Field month, std::string_view label) {
    if (NumericValue(record.Raw(month)) > 0) Item(column, StoredDate(record, month), label);
  }
  // Ends the current line when it holds an item.
  void EndLine() {
    if (!open_) return;
    sink_.EndLine();
    ++count_;
    open_ = false;
  }
  // A line of one item at column 1.
  void Line(std::string_view text, std::string_view label = {}) {
    Item(1, text, label);
    EndLine();
  }
  int Count() const { return count_; }

 private:
  ReportSink& sink_;
  int shift_;
  bool open_ = false;
  int count_ = 0;
};

// Writes a piece of the record into the lines; false when the record has
// no such piece.
using PieceWriter = bool (*)(const ContactRecord& record, PieceLines& lines);

// "Title First Middle Last"; over 30 characters, "Title F. Last".
std::string LabelName(const ContactRecord& record) {
  const std::string title = record.Get(Field::title);
  const std::string first = record.Get(Field::firstMiddle);
  const std::string last = record.Get(Field::lastName);
  const std::string name = TrimLeft(title + " " + first + " " + last);
  if (name.size() <= 30) return name;
  return TrimLeft(title + " " + first.substr(0, 1) + ". " + last);
}

bool HomeLabel(const ContactRecord& record, PieceLines& lines) {
  const std::string street1 = record.Get(Field::homeStreet1);
  const std::string street2 = record.Get(Field::homeStreet2);
  const std::string city = BuildCityLine(record, Address::Home);
  if (street1.empty() && street2.empty() && city.empty()) return false;
  for (const std::string& line : {LabelName(record), street1, street2, city}) lines.Line(line);
  return true;
}

bool WorkLabel(const ContactRecord& record, PieceLines& lines) {
  const std::string company = record.Get(Field::company);
  const std::string street1 = record.Get(Field::workStreet1);
  const std::string street2 = record.Get(Field::workStreet2);
  const std::string city = BuildCityLine(record, Address::Work);
  if (company.empty() && street1.empty() && street2.empty() && city.empty()) return false;
  for (const std::string& line : {LabelName(record), company, street1, street2, city}) {
    lines.Line(line);
  }
  return true;
}

constexpr std::string_view kCardRule = "=============================================";

// The first two lines of a card: "Last, First Middle[, Title]" over 45 "=".
void CardHead(const ContactRecord& record, PieceLines& lines) {
  std::string name = record.Get(Field::lastName) + ", " + record.Get(Field::firstMiddle);
  const std::string title = record.Get(Field::title);
  if (!title.empty()) name += ", " + title;
  lines.Line(name);
  lines.Line(kCardRule);
}

// "Phone: " at column 1 and "FAX: " at column 25, each when present.
void PhoneLine(const ContactRecord& record, Field phone, Field fax, PieceLines& lines) {
  lines.Item(1, record.Get(phone), "Phone: ");
  lines.Item(25, record.Get(fax), "FAX: ");
  lines.EndLine();
}

bool HomeCard(const ContactRecord& record, PieceLines& lines) {
  const std::string city = BuildCityLine(record, Address::Home);
  bool any = !city.empty() || NumericValue(record.Raw(Field::birthMonth)) > 0;
  for (Field f :
       {Field::homeStreet1, Field::homeStreet2, Field::homePhone, Field::homeFax, Field::nickname,
        Field::spouseName, Field::other1Name, Field::other2Name, Field::other3Name, Field::who}) {
    any = any || !record.Get(f).empty();
  }
  if (!any) return false;
  CardHead(record, lines);
  lines.Line(record.Get(Field::homeStreet1));
  lines.Line(record.Get(Field::homeStreet2));
  lines.Line(city);
  PhoneLine(record, Field::homePhone, Field::homeFax, lines);
  lines.Item(1, record.Get(Field::nickname));
  lines.DateItem(13, record, Field::birthMonth, "B'Day: ");
  lines.DateItem(31, record, Field::annivMonth, "Anv: ");
  lines.EndLine();
  // The spouse and the three others: the name, and the birthday at 20.
  for (const auto& [name, month] : {std::pair{Field::spouseName, Field::spouseBirthMonth},
                                    std::pair{Field::other1Name, Field::other1BirthMonth},
                                    std::pair{Field::other2Name, Field::other2BirthMonth},
                                    std::pair{Field::other3Name, Field::other3BirthMonth}}) {
    lines.Item(1, record.Get(name));
    lines.DateItem(20, record, month, "B'Day: ");
    lines.EndLine();
  }
  lines.Line(record.Get(Field::who));
  return true;
}

bool WorkCard(const ContactRecord& record, PieceLines& lines) {
  const std::string city = BuildCityLine(record, Address::Work);
  bool any = !city.empty();
  for (Field f : {Field::job, Field::company, Field::workStreet1, Field::workStreet2,
                  Field::workPhone, Field::workFax, Field::workEmailOther, Field::who}) {
    any = any || !record.Get(f).empty();
  }
  if (!any) return false;
  CardHead(record, lines);
  for (Field f : {Field::job, Field::company, Field::workStreet1, Field::workStreet2}) {
    lines.Line(record.Get(f));
  }
  lines.Line(city);
  PhoneLine(record, Field::workPhone, Field::workFax, lines);
  lines.Line(record.Get(Field::workEmailOther), "E-mail: ");
  lines.Line(record.Get(Field::who));
  return true;
}

// One of the two formats: its settings, its size and its pieces.
struct PieceFormat {
  ReportKind kind;
  int lines;  // the lines every piece takes
  // The area a piece is printed in, outlined on the test sheet: the most
  // lines a piece has and its widest line.
  int usedLines;
  int usedWidth;
  const char* positionName;  // what the test sheet calls a position
  const std::string* home;
  const std::string* work;
  const std::string* adjVertical;    // empty lines at the top of a sheet
  const std::string* adjHorizontal;  // columns added on paper
  const std::string* pauseAfter;     // pieces on a sheet; 0 for continuous stock
  const std::string* startAt;        // the position the first sheet starts at
  const char* refusal;               // when neither home nor work is ticked
  PieceWriter homePiece;
  PieceWriter workPiece;
  ReportGenerator report;
};

const PieceFormat kLabels = {
    .kind = ReportKind::Labels,
    .lines = 6,
    // Name, company, two streets and the city line; "City, ST  Zip" of 31.
    .usedLines = 5,
    .usedWidth = 31,
    .positionName = "Label",
    .home = &labelHome,
    .work = &labelWork,
    .adjVertical = &labelAdjVertical,
    .adjHorizontal = &labelAdjHorizontal,
    .pauseAfter = &labelPauseAfter,
    .startAt = &labelStartAt,
    .refusal = " ***  No Addresses Have Been Selected  *** ",
    .homePiece = HomeLabel,
    .workPiece = WorkLabel,
    .report = {.writeEntries = WriteLabels},
};
const PieceFormat kCards = {
    .kind = ReportKind::Rolodex,
    .lines = 18,
    // The twelve lines of a home card; the rule, and the anniversary at 31,
    // reach column 45.
    .usedLines = 12,
    .usedWidth = 45,
    .positionName = "Card",
    .home = &cardHome,
    .work = &cardWork,
    .adjVertical = &cardAdjVertical,
    .adjHorizontal = &cardAdjHorizontal,
    .pauseAfter = &cardPauseAfter,
    .startAt = &cardStartAt,
    .refusal = " ***  No Cards Have Been Selected  *** ",
    .homePiece = HomeCard,
    .workPiece = WorkCard,
    .report = {.writeEntries = WriteCards},
};

long PauseCount(const PieceFormat& format) {
  return NumericValue(*format.pauseAfter);
}

// The positions of the first sheet an earlier run used: those before the
// start position. None on a fresh sheet, and none when the start lies past
// the pieces a sheet holds.
long UsedPositions(const PieceFormat& format) {
  const long used = NumericValue(*format.startAt) - 1;
  const long sheet = PauseCount(format);
  if (used <= 0 || (sheet > 0 && used >= sheet)) return 0;
  return used;
}

const PieceFormat& FormatOf(ReportKind kind) {
  return kind == kCards.kind ? kCards : kLabels;
}

// After a printed piece: when the sheet holds the pause count of pieces and
// records remain to be visited, the sheet is sent to print and the user puts
// in a new one. Esc there stops the run (abortFlag true).
void PauseForNextSheet(const PieceFormat& format, ReportSink& sink) {
  if (piecesSincePause == 0 || piecesSincePause != PauseCount(format)) return;
  if (reportRecord >= recordCount) return;
  sink.EndSheet();
  UseRole(Role::WorkSpace);
  ClearScreen();
  ShowMessage(" Printing Paused . . . ", 10);
  if (WaitForAnyKey(18) == keys::Ordinary(keys::kEsc)) {
    abortFlag = true;
    return;
  }
  // The top of the new sheet, written with its first piece.
  sink.HoldEmptyLines(NumericValue(*format.adjVertical));
  piecesSincePause = 0;
  UseRole(Role::WorkSpace);
  ClearScreen();
  ShowPrintingProgress();
}

// Writes a piece of the record, when it has one, and fills it up to the
// format's lines (on paper with lines held until another piece follows on
// the sheet); counts it and, on paper, pauses for a new sheet when one is
// due. False when the user stopped at the pause.
bool WritePiece(const PieceFormat& format, PieceWriter piece, const ContactRecord& record,
                ReportSink& sink) {
  PieceLines lines(sink, static_cast<int>(NumericValue(*format.adjHorizontal)));
  if (!piece(record, lines)) return true;
  ++entryCount;
  if (!sink.Printed()) {
    sink.EmptyLines(format.lines - lines.Count());
    return true;
  }
  sink.HoldEmptyLines(format.lines - lines.Count());
  ++piecesSincePause;
  PauseForNextSheet(format, sink);
  return !abortFlag;
}

void WritePieces(const PieceFormat& format, const ContactRecord& record, ReportSink& sink) {
  if (Ticked(*format.home) && !WritePiece(format, format.homePiece, record, sink)) return;
  if (Ticked(*format.work)) WritePiece(format, format.workPiece, record, sink);
}

// The format of reportKind once its pieces pass the check; nullptr (after
// the refusal message) when neither home nor work is ticked.
const PieceFormat* CheckedFormat() {
  const PieceFormat& format = FormatOf(reportKind);
  if (Ticked(*format.home) || Ticked(*format.work)) return &format;
  ShowNoMatchMessage(format.refusal);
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
    // The top of the first sheet and the positions used on it before, which
    // count towards the pause: written with the first piece. The lines that
    // fill the last piece are never written, nor the rest of the last sheet:
    // the end of the job ends its page, and on stock of one piece to a page
    // they would only feed blank ones.
    const long used = UsedPositions(*format);
    sink.HoldEmptyLines(NumericValue(*format->adjVertical) + used * format->lines);
    piecesSincePause = static_cast<int>(used);
    bool finished;
    {
      DataFileOpen open;
      finished = VisitReportRecords(format->report, sink);
    }
    // A sheet without a piece (nothing matched, or nothing came after the
    // last pause) holds nothing to send.
    sink.Finish();
    return finished;
  });
}

void PrintTestSheet(ReportKind kind, long adjVertical, long adjHorizontal, long pauseAfter) {
  const PieceFormat& format = FormatOf(kind);
  const long positions = pauseAfter > 0 ? pauseAfter : kContinuousTestPositions;
  const auto inner = static_cast<size_t>(format.usedWidth - 2);
  const std::string edge = "+" + std::string(inner, '-') + "+";
  PrinterSink sink(kPiecePageFormat);
  sink.HoldEmptyLines(adjVertical);
  for (long n = 1; n <= positions; ++n) {
    std::string number = " " + std::string(format.positionName) + " " + std::to_string(n);
    number.resize(inner, ' ');
    for (int line = 1; line <= format.usedLines; ++line) {
      const bool rim = line == 1 || line == format.usedLines;
      sink.Place(1, 1 + static_cast<int>(adjHorizontal));
      sink.Write(rim ? edge : "|" + (line == 2 ? number : std::string(inner, ' ')) + "|");
      sink.EndLine();
    }
    sink.HoldEmptyLines(format.lines - format.usedLines);
  }
  sink.Finish();
  PlayPrintedSound();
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
