// What an Email/Other text holds: an e-mail address, a telephone number, or
// other text. A card writes each as its own property.
#pragma once

#include <string_view>

namespace tellara {

// Whether an Email/Other text is an e-mail address (written as EMAIL, and
// offered to mail clients by the query): a name, "@" and a domain, no blank.
bool LooksLikeEmail(std::string_view text);

// Whether it is a telephone number (written as a cell phone): digits and the
// signs numbers are written with.
bool LooksLikePhone(std::string_view text);

}  // namespace tellara
