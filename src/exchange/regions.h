// The US states, the District of Columbia and the territories, and the
// Canadian provinces and territories: the two-letter code of a region a card
// or a row names in full.
#pragma once

#include <string>
#include <string_view>

namespace tellara {

// The two-letter code of a US state or a Canadian province or territory
// named in full ("new york", "Québec"), or "" when `name` names none.
std::string RegionCode(std::string_view name);

}  // namespace tellara
