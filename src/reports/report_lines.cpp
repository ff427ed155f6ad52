/*
 * Builds the shared address and date lines as strings: the builders pick the home or work fields
 * and join them with fixed separators, and TidyJoinedLine clears what empty parts leave behind.
 */
#include "reports/report_lines.h"

#include "core/text.h"

namespace tellara {

std::string StoredDate(const ContactRecord& record, Field month) {
  // Relies on the day and year fields directly following the month in field number order.
  const int m = FieldNumber(month);
  return record.Raw(month) + "/" + record.Raw(FieldAt(m + 1)) + "/" + record.Raw(FieldAt(m + 2));
}

std::string TidyJoinedLine(const std::string& line) {
  std::string out = TrimRight(line);
  // With no city, ", TX  75001" becomes "TX  75001". A line of just "," is empty after this step,
  // so the next one must test again before back().
  if (!out.empty() && out.front() == ',') out = TrimLeft(out.substr(1));
  if (!out.empty() && out.back() == ',') out.pop_back();
  return out;
}

std::string CityLine(const std::string& city, const std::string& state, const std::string& zip) {
  return TidyJoinedLine(TrimRight(city) + ", " + TrimRight(state) + "  " + TrimRight(zip));
}

std::string BuildCityLine(const ContactRecord& record, Address address) {
  const bool home = address == Address::Home;
  return CityLine(record.Get(home ? Field::homeCity : Field::workCity),
                  record.Get(home ? Field::homeState : Field::workState),
                  record.Get(home ? Field::homeZip : Field::workZip));
}

std::string BuildStreetLine(const ContactRecord& record, Address address) {
  const bool home = address == Address::Home;
  return TidyJoinedLine(record.Get(home ? Field::homeStreet1 : Field::workStreet1) + ", " +
                        record.Get(home ? Field::homeStreet2 : Field::workStreet2));
}

}  // namespace tellara
