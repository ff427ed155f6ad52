// The tests of what an Email/Other text holds.
#include "exchange/email_other.h"

#include <cctype>

namespace tellara {

bool LooksLikeEmail(std::string_view text) {
  const size_t at = text.find('@');
  // The first "@" needs a character on both sides: "a@b" passes, "@b" and "a@" do not.
  return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
         text.find(' ') == std::string_view::npos;
}

bool LooksLikePhone(std::string_view text) {
  int digits = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else if (std::string_view(" +-()./").find(c) == std::string_view::npos) {
      return false;
    }
  }
  // "911" has digits enough; "12" or a bare "(-)" does not.
  return digits >= 3;
}

}  // namespace tellara
