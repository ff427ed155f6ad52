#include "reports/envelope.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "core/sounds.h"
#include "core/text.h"
#include "data/data_file.h"
#include "data/record_picker.h"
#include "reports/page_layout.h"
#include "reports/report_lines.h"
#include "reports/report_run.h"
#include "reports/report_sink.h"
#include "screen/field_editor.h"
#include "screen/form_screen.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"
#include "screen/messages.h"
#include "screen/screen_io.h"

namespace tellara {
namespace {

constexpr const char* kTopic = "PRINTING ENVELOPES";

// A line of the envelope: its text at its column; an empty text is an
// empty line.
struct EnvelopeLine {
  int column;
  std::string text;
};

// The column of the address block: four tenths of the way across a long
// envelope (10 inches: column 41), a quarter of the way across a short one
// (6 inches: column 16), moved by both horizontal adjustments.
int AddressColumn(long length) {
  const long base = length > 7 ? length * 20 / 5 : length * 10 / 4;
  return static_cast<int>(base + NumericValue(envAdjHorizontal) +
                          NumericValue(envAddrAdjHorizontal) + 1);
}

// "Title First Middle Last". On envelopes of 7 inches or less a line longer
// than the columns from the address column to the right edge is shortened
// to "Title F. Last".
std::string Addressee(const ContactRecord& record, long length, int column) {
  const std::string title = record.Get(Field::title);
  const std::string prefix = title.empty() ? "" : title + " ";
  const std::string first = record.Get(Field::firstMiddle);
  const std::string last = record.Get(Field::lastName);
  const std::string full = prefix + first + " " + last;
  const long room = length * 10 - column + 1;
  if (length > 7 || static_cast<long>(full.size()) <= room) return full;
  return prefix + first.substr(0, 1) + ". " + last;
}

// The address block: the addressee, the lines between it and the city line
// that the address has, and the city line (also when empty). One middle
// line stands between empty lines; without one an empty line parts the
// addressee from the city line.
std::vector<std::string> AddressBlock(const ContactRecord& record, const std::string& addressee) {
  const bool home = envChoice == Address::Home;
  std::vector<std::string> middle;
  const std::vector<Field> fields =
      home ? std::vector<Field>{Field::homeStreet1, Field::homeStreet2}
           : std::vector<Field>{Field::company, Field::workStreet1, Field::workStreet2};
  for (Field f : fields) {
    if (!record.Get(f).empty()) middle.push_back(record.Get(f));
  }
  std::vector<std::string> block = {addressee};
  if (middle.size() == 1) {
    block.insert(block.end(), {"", middle[0], ""});
  } else if (middle.empty()) {
    block.push_back("");
  } else {
    block.insert(block.end(), middle.begin(), middle.end());
  }
  block.push_back(BuildCityLine(record, home ? Address::Home : Address::Work));
  return block;
}

// The return address as the settings tick it, from the personal data as
// saved; none when nothing is ticked or the ticked values are empty.
std::vector<std::string> ReturnAddress() {
  std::vector<std::string> lines;
  const auto add = [&lines](const std::string& setting, const std::string& value) {
    if (Ticked(setting) && !value.empty()) lines.push_back(value);
  };
  add(envReturnName, personalName);
  add(envReturnCompany, personalCompany);
  add(envReturnAddress, personalStreet);
  add(envReturnAddress, personalBoxApt);
  add(envReturnAddress, CityLine(personalCity, personalState, personalZip));
  return lines;
}

std::vector<EnvelopeLine> EnvelopeLines(const ContactRecord& record) {
  const long length = NumericValue(envLength);
  const long width = NumericValue(envWidth);
  std::vector<EnvelopeLine> lines(static_cast<size_t>(std::max(0L, NumericValue(envAdjVertical))));
  const int returnColumn = static_cast<int>(NumericValue(envAdjHorizontal) + 1);
  for (std::string& text : ReturnAddress()) lines.push_back({returnColumn, std::move(text)});
  // The address block begins half-way down, at six lines to the inch.
  const long above = width * 6 / 2 + NumericValue(envAddrAdjVertical);
  while (static_cast<long>(lines.size()) < above) lines.push_back({1, ""});
  const int column = AddressColumn(length);
  for (std::string& text : AddressBlock(record, Addressee(record, length, column))) {
    lines.push_back({column, std::move(text)});
  }
  // The feed that moves the envelope out, within the envelope's page: a
  // line past its last one would begin a second, empty page.
  const long feed = std::min(width / 4 * 6, width * 6 - static_cast<long>(lines.size()));
  for (long i = 0; i < feed; ++i) lines.push_back({1, ""});
  return lines;
}

void DrawAddressQuestion(const ContactRecord& record) {
  const std::string name = record.Get(Field::firstMiddle) + " " + record.Get(Field::lastName);
  const std::string line = "Preparing to Print Envelope for " + name;
  const int col = static_cast<int>(40 - static_cast<double>(line.size()) / 2);
  UseRole(Role::Text);
  PrintAt(8, col, line);
  PrintAt(12, 24, "Print Home or Work Address:");
  UseRole(Role::TextHighlight);
  PrintAt(8, col + static_cast<int>(line.size() - name.size()), name);
  PrintAt(12, 30, "H");
  PrintAt(12, 38, "W");
}

// The answer typed into the question's field, in capitals.
std::string TypedAnswer() {
  return UpperCase(CleanValue(formValue[1]));
}

// H or W in either case, shown as HOME or WORK; anything else is asked for
// again.
bool AddressChosen() {
  const std::string answer = TypedAnswer();
  if (answer != "H" && answer != "W") return false;
  UseRole(Role::TextHighlight);
  PrintAt(12, 53, answer == "H" ? "HOME" : "WORK");
  return true;
}

}  // namespace

void WriteEnvelope(const ContactRecord& record, ReportSink& sink) {
  for (const EnvelopeLine& line : EnvelopeLines(record)) {
    if (!line.text.empty()) {
      sink.Place(line.column, line.column);
      sink.Write(line.text);
    }
    sink.EndLine();
  }
}

void PrintEnvelope() {
  const PickResult pick =
      ChooseRecord("Type LETTER of Record to Print or Select with Arrow and Press ENTER", kTopic);
  if (pick.outcome != Pick::Chosen) return;
  const ContactRecord record = ReadRecord(pick.record);
  const FormResult answer = RunFormScreen({
      .draw = [&record] { DrawAddressQuestion(record); },
      .fill =
          [] {
            formFieldCount = 1;
            SetFormField(1, "H", 12, 53, 1, kFieldAny);
          },
      .validate = AddressChosen,
      .store = [] { envChoice = TypedAnswer() == "W" ? Address::Work : Address::Home; },
      .topic = kTopic,
  });
  if (answer != FormResult::Stored || !Confirm("Ready to Print", 18)) return;
  PrinterSink sink(EnvelopePageFormat(NumericValue(envLength), NumericValue(envWidth)));
  WriteEnvelope(record, sink);
  sink.Finish();
  PlayDoneSound();
}

void ResetEnvelopeState() {
  envChoice = Address::Home;
}

}  // namespace tellara
