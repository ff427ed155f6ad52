// vCard files: reading versions 2.1, 3.0 and 4.0 as phones and mail services
// write them (folded lines, quoted-printable, CHARSET parameters, escaped
// commas and semicolons, TYPE given as parameters or lists, several cards in
// one file) and writing the content lines of version 4.0.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/damage.h"

namespace tellara {

// One property of a card, unfolded and decoded.
struct VcardProperty {
  std::string group;  // "ITEM1" of item1.TEL, upper-cased; empty when there is none
  std::string name;   // upper-cased: "TEL"
  // The parameters in order, names upper-cased and values as written
  // without their quotes; a bare 2.1 parameter (TEL;HOME) is a TYPE, or an
  // ENCODING where it names one.
  std::vector<std::pair<std::string, std::string>> params;
  // The value in UTF-8, quoted-printable and CHARSET decoded; backslash
  // escapes are left for VcardComponents, VcardList and VcardText.
  std::string value;
  bool binary = false;  // base64 data (ENCODING=b or BASE64): the value is not text
  int line = 0;         // the line of the file where the property begins

  // The first value of the parameter, or "" when it is not there.
  std::string_view Param(std::string_view param) const;
  // Whether that value is `value`, without regard to case.
  bool ParamIs(std::string_view param, std::string_view value) const;
  // Whether TYPE (as a parameter, a list or a bare 2.1 word) holds `type`,
  // without regard to case.
  bool HasType(std::string_view type) const;
  // Whether it holds one of `types`, without regard to case.
  bool HasTypeOf(std::span<const std::string_view> types) const;
  // Calls `each` with the words of TYPE in order, each without blanks and
  // quotes around it, until one call gives true; whether one did.
  template <typename Each>
  bool AnyTypeWord(Each each) const {
    for (const auto& [key, value] : params) {
      if (std::string_view(key) != std::string_view("TYPE")) continue;
      std::string_view rest = value;
      while (!rest.empty()) {
        const size_t comma = rest.find(',');
        std::string_view word = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        while (!word.empty() && (word.front() == ' ' || word.front() == '"')) word.remove_prefix(1);
        while (!word.empty() && (word.back() == ' ' || word.back() == '"')) word.remove_suffix(1);
        if (each(word)) return true;
      }
    }
    return false;
  }
};

struct Vcard {
  int line = 0;  // the line of its BEGIN:VCARD
  std::vector<VcardProperty> properties;
  // The lines inside the card that were skipped, as the report says them:
  // "line 6 skipped: a comment".
  std::vector<std::string> skipped;
};

// Whether the text (the start of a file is enough) holds a line
// BEGIN:VCARD, the mark of a vCard file.
bool LooksLikeVcard(std::string_view bytes);

// The lines of a text, one by one, ended by CR LF, LF or CR alone. The text
// is given whole, or piece by piece by `more` (an empty piece at its end),
// so that a large file is never held whole. The search for line ends looks
// at each byte at most twice (once for LF, once for CR), however the lines
// end: a file of CR alone is read as fast as one of CR LF.
class LineReader {
 public:
  explicit LineReader(std::string_view whole);
  explicit LineReader(std::function<std::string_view()> more);
  // The next line without its line end; false at the end of the text. The
  // view holds until the next call.
  bool Next(std::string_view* line);
  // The number of the line Next gave last, from 1.
  int Number() const { return number_; }
  // The first byte of the line after it, or -1 at the end of the text.
  int PeekByte();
  // How many bytes the search for line ends looked at.
  std::uint64_t BytesExamined() const { return examined_; }

 private:
  // Makes sure that `count` bytes from `pos_` on are there, where the text has them.
  bool Have(size_t count);
  // Where the first LF at `from` or after it is in text_, or npos.
  size_t NextLineFeed(size_t from);
  std::function<std::string_view()> more_;
  std::string buffer_;                    // the pieces not yet read past (when read piece by piece)
  std::string_view text_;                 // what is there: the whole text, or buffer_
  size_t pos_ = 0;                        // where the next line begins in text_
  size_t lfAt_ = std::string_view::npos;  // the LF the last search found
  size_t lfSearched_ = 0;                 // where the last search for LF ended
  bool ended_ = false;                    // `more` has given its last piece
  int number_ = 0;
  std::uint64_t examined_ = 0;
};

// The cards of a text, one by one: a card is read whole from BEGIN:VCARD to
// its END:VCARD, a card inside a card (2.1's AGENT) as a card of its own
// after it. A line that is no property is skipped and said (in the card's
// `skipped`, or in Outside() between cards); a card without END:VCARD is
// left out and said.
class VcardReader {
 public:
  explicit VcardReader(LineReader& lines) : lines_(lines) {}
  // The next card; false when there is none left.
  bool Next(Vcard* card);
  // What was said about lines outside cards and cards left out since the
  // last call, taken out.
  std::vector<std::string> TakeOutside();
  // Whether any card was read whole, to this point.
  int CardsRead() const { return cardsRead_; }

 private:
  // The next content line, its folded continuations and quoted-printable
  // soft line breaks joined; false at the end.
  bool NextContentLine(std::string* text, int* number);
  LineReader& lines_;
  std::vector<Vcard> open_;   // the cards begun and not ended, the innermost last
  std::vector<Vcard> ready_;  // the cards ended, in the order they are given
  std::vector<Vcard> inner_;  // cards ended inside a card that goes on
  std::vector<std::string> outside_;
  std::string text_;          // the content line being read, its room kept from line to line
  bool afterBinary_ = false;  // the last property was base64 data
  int backslashLine_ = 0;     // the line of a value that ended in a backslash
  int cardsRead_ = 0;
};

// All the cards of a text, and what was said about lines and cards left out.
struct VcardFile {
  std::vector<Vcard> cards;
  std::vector<std::string> outside;
};
VcardFile ReadVcards(std::string_view bytes);

// A text value with its backslash escapes resolved (\n is a line end).
std::string VcardText(std::string_view value);
// The components of a structured value (N, ADR, ORG), split at the
// semicolons that are not escaped. Each keeps its escapes, for VcardText or
// (where a component is a list) VcardList.
std::vector<std::string> VcardComponents(std::string_view value);
// The same as views into `value`.
std::vector<std::string_view> VcardComponentViews(std::string_view value);
// The values of a list (a component, NICKNAME, CATEGORIES) split at the
// commas that are not escaped, each as text.
std::vector<std::string> VcardList(std::string_view value);
// The lines of the street of an address (ADR's third component, with its
// escapes): written as one street with line ends, or as a list, or both;
// each as text, the blank ones left out.
std::vector<std::string> StreetLines(std::string_view component);

// Whether a value holds a comma or an escape, and so needs VcardList to
// be read as a list.
bool IsListOrEscaped(std::string_view value);

// A text as a vCard value: backslash, comma, semicolon and line ends escaped.
std::string VcardEscape(std::string_view text);
// The same, appended to `out`.
void AppendVcardEscaped(std::string& out, std::string_view text);
// Appends the content line `line` (name, parameters, colon and value, in
// UTF-8) folded at 75 octets, never inside a character, each line ended by
// CR LF.
void AppendVcardLine(std::string& out, std::string_view line);

}  // namespace tellara
