// vCard files: reading versions 2.1, 3.0 and 4.0 as phones and mail services
// write them (folded lines, quoted-printable, CHARSET parameters, escaped
// commas and semicolons, TYPE given as parameters or lists, several cards in
// one file) and writing the content lines of version 4.0.
#pragma once

#include <optional>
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
};

struct Vcard {
  int line = 0;  // the line of its BEGIN:VCARD
  std::vector<VcardProperty> properties;
};

// Whether the file's first line that is not blank opens a card.
bool LooksLikeVcard(std::string_view bytes);

// The cards of a file, or the damage that makes it unreadable: a line inside
// a card that is no property, a card without END:VCARD, text outside cards.
struct VcardFile {
  std::vector<Vcard> cards;
  std::optional<FileDamage> damage;
};
VcardFile ReadVcards(std::string_view bytes);

// A text value with its backslash escapes resolved (\n is a line end).
std::string VcardText(std::string_view value);
// The components of a structured value (N, ADR, ORG), split at the
// semicolons that are not escaped. Each keeps its escapes, for VcardText or
// (where a component is a list) VcardList.
std::vector<std::string> VcardComponents(std::string_view value);
// The values of a list (a component, NICKNAME, CATEGORIES) split at the
// commas that are not escaped, each as text.
std::vector<std::string> VcardList(std::string_view value);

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
