#include "exchange/vcard.h"

#include <algorithm>
#include <cctype>

#include "core/text.h"
#include "exchange/charset.h"

namespace tellara {
namespace {

constexpr size_t kFoldOctets = 75;  // the longest line a vCard writer makes, CR LF not counted

struct PhysicalLine {
  std::string_view text;
  int number;
};

// The lines of the file, ended by CR LF, LF or CR alone.
std::vector<PhysicalLine> SplitLines(std::string_view bytes) {
  std::vector<PhysicalLine> lines;
  int number = 1;
  size_t start = 0;
  lines.reserve(bytes.size() / 32);
  while (start < bytes.size()) {
    const std::string_view rest = bytes.substr(start);
    size_t end = rest.find('\n');
    const size_t cr = rest.substr(0, end).find('\r');
    size_t next = end == std::string_view::npos ? rest.size() : end + 1;
    if (cr != std::string_view::npos) {  // CR LF, or a CR alone
      next = cr + 1 == end ? end + 1 : cr + 1;
      end = cr;
    } else if (end == std::string_view::npos) {
      end = rest.size();
    }
    lines.push_back({rest.substr(0, end), number++});
    start += next;
  }
  return lines;
}

// The text without the blanks at its ends.
std::string_view Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

// The position of the colon that ends the name and parameters, outside
// quoted parameter values; npos when there is none.
size_t ValueColon(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

// Whether the parameters of a content line say quoted-printable, so that a
// line ending in "=" goes on in the next one.
bool SaysQuotedPrintable(std::string_view line) {
  const size_t colon = ValueColon(line);
  const std::string head = UpperCase(line.substr(0, colon));
  return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Quoted-printable decoded; an "=" that is not followed by two hex digits
// stays as it is.
std::string DecodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=' && i + 2 < text.size()) {
      const int high = HexDigit(text[i + 1]);
      const int low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

bool IsBase64Line(std::string_view text) {
  for (char c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=' &&
        c != ' ' && c != '\t') {
      return false;
    }
  }
  return true;
}

// A parameter value with its enclosing quotes removed.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The words of a bare 2.1 parameter that name an encoding rather than a type.
bool IsEncodingWord(std::string_view word) {
  return EqualsIgnoringCase(word, "QUOTED-PRINTABLE") || EqualsIgnoringCase(word, "BASE64") ||
         EqualsIgnoringCase(word, "8BIT") || EqualsIgnoringCase(word, "7BIT");
}

// "group.NAME;params:value" taken apart and decoded; false when the line has
// no colon and so is no property.
bool ParseProperty(std::string_view line, int number, VcardProperty* out) {
  const size_t colon = ValueColon(line);
  if (colon == std::string_view::npos) return false;
  const std::string_view head = line.substr(0, colon);
  const std::string_view raw = line.substr(colon + 1);

  size_t nameEnd = head.find(';');
  std::string_view name = head.substr(0, nameEnd);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    out->group = UpperCase(name.substr(0, dot));
    name = name.substr(dot + 1);
  }
  out->name = UpperCase(Trimmed(name));
  out->line = number;

  // Parameters, separated by semicolons outside quotes.
  out->params.reserve(static_cast<size_t>(std::count(head.begin(), head.end(), ';')));
  for (size_t at = nameEnd; at != std::string_view::npos && at < head.size();) {
    size_t end = at + 1;
    bool quoted = false;
    while (end < head.size() && (quoted || head[end] != ';')) {
      if (head[end] == '"') quoted = !quoted;
      ++end;
    }
    const std::string_view param = head.substr(at + 1, end - at - 1);
    const size_t equals = param.find('=');
    if (equals == std::string_view::npos) {
      if (!IsBlank(param)) {
        out->params.emplace_back(IsEncodingWord(param) ? "ENCODING" : "TYPE", Trimmed(param));
      }
    } else {
      out->params.emplace_back(UpperCase(Trimmed(param.substr(0, equals))),
                               Unquoted(Trimmed(param.substr(equals + 1))));
    }
    at = end < head.size() ? end : std::string_view::npos;
  }

  if (out->ParamIs("ENCODING", "B") || out->ParamIs("ENCODING", "BASE64")) {
    out->binary = true;
    out->value = raw;
    return true;
  }
  const Charset charset = CharsetNamed(out->Param("CHARSET"));
  if (out->ParamIs("ENCODING", "QUOTED-PRINTABLE") || out->ParamIs("ENCODING", "QP")) {
    out->value = ToUtf8(DecodeQuotedPrintable(raw), charset);
  } else {
    out->value = ToUtf8(raw, charset);
  }
  return true;
}

// Resolves the backslash escapes of `value`; an unknown escape keeps its
// backslash.
std::string Unescape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    if (next == 'n' || next == 'N') {
      out += '\n';
    } else if (next == '\\' || next == ',' || next == ';' || next == ':') {
      out += next;
    } else {
      out += '\\';
      out += next;
    }
  }
  return out;
}

// Splits at `separator` where it is not escaped; the pieces keep their escapes.
std::vector<std::string> SplitUnescaped(std::string_view value, char separator) {
  std::vector<std::string> pieces;
  pieces.reserve(static_cast<size_t>(std::count(value.begin(), value.end(), separator)) + 1);
  size_t start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\') {
      ++i;  // the escaped character is part of the piece
    } else if (value[i] == separator) {
      pieces.emplace_back(value.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.emplace_back(value.substr(std::min(start, value.size())));
  return pieces;
}

}  // namespace

bool IsListOrEscaped(std::string_view value) {
  return std::any_of(value.begin(), value.end(), [](char c) { return c == '\\' || c == ','; });
}

std::string_view VcardProperty::Param(std::string_view param) const {
  for (const auto& [key, value] : params) {
    if (key == param) return value;
  }
  return {};
}

bool VcardProperty::ParamIs(std::string_view param, std::string_view value) const {
  return EqualsIgnoringCase(Param(param), value);
}

bool VcardProperty::HasType(std::string_view type) const {
  for (const auto& [key, value] : params) {
    if (key != "TYPE") continue;
    // The words of the list, each without blanks and quotes around it.
    std::string_view rest = value;
    while (!rest.empty()) {
      const size_t comma = rest.find(',');
      std::string_view word = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      while (!word.empty() && (word.front() == ' ' || word.front() == '"')) word.remove_prefix(1);
      while (!word.empty() && (word.back() == ' ' || word.back() == '"')) word.remove_suffix(1);
      if (EqualsIgnoringCase(word, type)) return true;
    }
  }
  return false;
}

bool LooksLikeVcard(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  bytes.remove_prefix(start);
  const std::string_view line = bytes.substr(0, std::min(bytes.find('\r'), bytes.find('\n')));
  return EqualsIgnoringCase(Trimmed(line), "BEGIN:VCARD");
}

VcardFile ReadVcards(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::vector<PhysicalLine> lines = SplitLines(bytes);
  VcardFile file;
  const auto damaged = [&](int line, std::string message) {
    file.cards.clear();
    file.damage = FileDamage{line, std::move(message)};
    return file;
  };

  bool inCard = false;
  int nested = 0;            // cards inside the card (2.1 AGENT), skipped
  bool afterBinary = false;  // the last property was base64 data
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = lines[i].number;
    // Folded lines go on after a blank or a tab; a quoted-printable value
    // ending in "=" goes on in the next line. Only such a line is copied.
    std::string_view text = lines[i].text;
    std::string joined;
    std::optional<bool> quotedPrintable;  // looked at only for a line ending in "="
    while (i + 1 < lines.size()) {
      const std::string_view next = lines[i + 1].text;
      const bool folded = !next.empty() && (next[0] == ' ' || next[0] == '\t');
      if (!folded && !text.empty() && text.back() == '=' && !quotedPrintable) {
        quotedPrintable = SaysQuotedPrintable(text);
      }
      if (!folded && !(text.ends_with('=') && quotedPrintable.value_or(false))) break;
      if (joined.empty()) joined = text;
      if (folded) {
        joined += next.substr(1);
      } else {
        joined.pop_back();
        joined += next;
      }
      text = joined;
      ++i;
    }
    if (IsBlank(text)) continue;

    VcardProperty property;
    const bool isProperty = ParseProperty(text, number, &property);
    const bool begins =
        isProperty && property.name == "BEGIN" && EqualsIgnoringCase(Trim(property.value), "VCARD");
    const bool ends =
        isProperty && property.name == "END" && EqualsIgnoringCase(Trim(property.value), "VCARD");
    if (!inCard) {
      if (begins) {
        inCard = true;
        file.cards.push_back(Vcard{number, {}});
        file.cards.back().properties.reserve(24);
        afterBinary = false;
        continue;
      }
      return damaged(number, ends ? "END:VCARD without a BEGIN:VCARD before it"
                                  : "this line stands outside BEGIN:VCARD and END:VCARD");
    }
    if (begins) {
      ++nested;
      continue;
    }
    if (ends) {
      if (nested > 0) {
        --nested;
      } else {
        inCard = false;
      }
      continue;
    }
    if (!isProperty) {
      // Base64 data a 2.1 writer did not indent belongs to the property before.
      if (afterBinary && IsBase64Line(text)) continue;
      return damaged(number, "this line is no vCard property (it has no \":\")");
    }
    if (nested > 0) continue;
    afterBinary = property.binary;
    file.cards.back().properties.push_back(std::move(property));
  }
  if (inCard) {
    return damaged(lines.empty() ? 1 : lines.back().number,
                   "the card that begins on line " + std::to_string(file.cards.back().line) +
                       " has no END:VCARD");
  }
  return file;
}

std::string VcardText(std::string_view value) {
  if (value.find('\\') == std::string_view::npos) return std::string(value);
  return Unescape(value);
}

std::vector<std::string> VcardComponents(std::string_view value) {
  return SplitUnescaped(value, ';');
}

std::vector<std::string> VcardList(std::string_view value) {
  if (!IsListOrEscaped(value)) return {std::string(value)};
  std::vector<std::string> items = SplitUnescaped(value, ',');
  for (std::string& item : items) item = Unescape(item);
  return items;
}

std::string VcardEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendVcardEscaped(out, text);
  return out;
}

void AppendVcardEscaped(std::string& out, std::string_view text) {
  size_t run = 0;  // the start of what is not yet appended
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\' && c != ',' && c != ';' && c != '\n') continue;
    out.append(text.substr(run, i - run));
    out += '\\';
    out += c == '\n' ? 'n' : c;
    run = i + 1;
  }
  out.append(text.substr(run));
}

void AppendVcardLine(std::string& out, std::string_view line) {
  size_t room = kFoldOctets;
  while (line.size() > room) {
    size_t cut = room;
    // Never inside a character: back to the start of the one that would be cut.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kFoldOctets - 1;
  }
  out.append(line);
  out += "\r\n";
}

}  // namespace tellara
