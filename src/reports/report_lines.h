// The lines the reports share: the city line (city, state and zip) and the
// street line (both streets) of a record's home or work address, and a date
// as the reports write it.
#pragma once

#include <string>

#include "data/record.h"

namespace tellara {

enum class Address { Home, Work };

// City, ", ", state, two blanks and zip, each without trailing blanks; then
// the trailing blanks of the whole, a leading comma (with the blanks after
// it) and a trailing comma removed. Nothing gives an empty line.
std::string CityLine(const std::string& city, const std::string& state, const std::string& zip);
// The city line of the record's home or work address.
std::string BuildCityLine(const ContactRecord& record, Address address);
// The two street lines of the address joined by ", ", tidied the same way.
std::string BuildStreetLine(const ContactRecord& record, Address address);
// The date whose month field is `month` as stored: month, "/", day, "/",
// year, each at its full width (an empty date is "  /  /    ").
std::string StoredDate(const ContactRecord& record, Field month);
// A joined line without trailing blanks, without a leading comma (and the
// blanks after it) and without a trailing comma.
std::string TidyJoinedLine(const std::string& line);

}  // namespace tellara
