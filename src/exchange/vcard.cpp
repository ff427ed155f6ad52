#include "exchange/vcard.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/text.h"
#include "exchange/charset.h"

namespace tellara {
namespace {

using namespace std::string_view_literals;

constexpr size_t kFoldOctets = 75;  // the longest line a vCard writer makes, CR LF not counted

// The text without the blanks at its ends.
std::string_view Trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

// Where the first character that is no blank or tab is; the size when there is none.
size_t FirstNonBlank(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

bool IsBlank(std::string_view text) {
  return FirstNonBlank(text) == text.size();
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `text` in capitals (ASCII letters only), as UpperCase gives it.
std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

// The position of the colon that ends the name and parameters, outside
// quoted parameter values; npos when there is none.
size_t ValueColon(std::string_view line) {
  // Mostly no quote comes before the first colon, which is then the one.
  const size_t colon = line.find(':');
  if (line.substr(0, colon).find('"') == std::string_view::npos) return colon;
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
  const std::string_view head = line.substr(0, ValueColon(line));
  constexpr std::string_view kWord = "QUOTED-PRINTABLE";
  for (size_t at = 0; at + kWord.size() <= head.size(); ++at) {
    if (EqualsIgnoringCase(head.substr(at, kWord.size()), kWord)) return true;
  }
  return false;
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
  return EqualsIgnoringCase(word, "QUOTED-PRINTABLE"sv) || EqualsIgnoringCase(word, "BASE64"sv) ||
         EqualsIgnoringCase(word, "8BIT"sv) || EqualsIgnoringCase(word, "7BIT"sv);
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
    out->group = Capitals(name.substr(0, dot));
    name = name.substr(dot + 1);
  }
  out->name = Capitals(Trimmed(name));
  out->line = number;

  // Parameters, separated by semicolons outside quotes.
  if (nameEnd != std::string_view::npos) {
    out->params.reserve(static_cast<size_t>(std::count(head.begin() + nameEnd, head.end(), ';')));
  }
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
        out->params.emplace_back(IsEncodingWord(param) ? "ENCODING"sv : "TYPE"sv, Trimmed(param));
      }
    } else {
      out->params.emplace_back(Capitals(Trimmed(param.substr(0, equals))),
                               Unquoted(Trimmed(param.substr(equals + 1))));
    }
    at = end < head.size() ? end : std::string_view::npos;
  }

  // ENCODING and CHARSET, the first of each, in one pass (most lines have
  // no parameter at all).
  std::string_view encoding, charset;
  bool encodingFound = false, charsetFound = false;
  for (const auto& [key, value] : out->params) {
    if (!encodingFound && std::string_view(key) == "ENCODING"sv) {
      encoding = value;
      encodingFound = true;
    } else if (!charsetFound && std::string_view(key) == "CHARSET"sv) {
      charset = value;
      charsetFound = true;
    }
  }
  if (EqualsIgnoringCase(encoding, "B"sv) || EqualsIgnoringCase(encoding, "BASE64"sv)) {
    out->binary = true;
    out->value = raw;
    return true;
  }
  // The character set is decoded before escapes and separators are read:
  // a byte of a two-byte character may look like a backslash.
  if (EqualsIgnoringCase(encoding, "QUOTED-PRINTABLE"sv) || EqualsIgnoringCase(encoding, "QP"sv)) {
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
      // The run up to the next backslash, as it is.
      const size_t end = std::min(value.find('\\', i + 1), value.size());
      out.append(value.substr(i, end - i));
      i = end - 1;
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

// Splits at `separator` where it is not escaped; the pieces keep their
// escapes. `Piece` is std::string or a view into `value`.
template <typename Piece>
std::vector<Piece> SplitUnescaped(std::string_view value, char separator) {
  std::vector<Piece> pieces;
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

std::vector<std::string> StreetLines(std::string_view component) {
  std::vector<std::string> lines;
  for (const std::string& item : VcardList(component)) {
    size_t start = 0;
    for (size_t end; (end = item.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(item.substr(start, end - start));
    }
    lines.push_back(item.substr(start));
  }
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return Trim(l).empty(); }),
              lines.end());
  return lines;
}

bool IsListOrEscaped(std::string_view value) {
  return std::any_of(value.begin(), value.end(), [](char c) { return c == '\\' || c == ','; });
}

std::string_view VcardProperty::Param(std::string_view param) const {
  for (const auto& [key, value] : params) {
    if (std::string_view(key) == param) return value;
  }
  return {};
}

bool VcardProperty::ParamIs(std::string_view param, std::string_view value) const {
  return EqualsIgnoringCase(Param(param), value);
}

bool VcardProperty::HasType(std::string_view type) const {
  return AnyTypeWord([&](std::string_view word) { return EqualsIgnoringCase(word, type); });
}

bool VcardProperty::HasTypeOf(std::span<const std::string_view> types) const {
  return AnyTypeWord([&](std::string_view word) {
    return std::any_of(types.begin(), types.end(),
                       [&](std::string_view type) { return EqualsIgnoringCase(word, type); });
  });
}

bool LooksLikeVcard(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  LineReader lines(bytes);
  std::string_view line;
  while (lines.Next(&line)) {
    if (EqualsIgnoringCase(Trimmed(line), "BEGIN:VCARD")) return true;
  }
  return false;
}

LineReader::LineReader(std::string_view whole) : text_(whole), ended_(true) {}

LineReader::LineReader(std::function<std::string_view()> more) : more_(std::move(more)) {}

bool LineReader::Have(size_t count) {
  while (text_.size() - pos_ < count && !ended_) {
    // What was read past goes; offsets from pos_ stay as they were.
    buffer_.erase(0, pos_);
    if (lfAt_ != std::string_view::npos) lfAt_ -= pos_;
    lfSearched_ -= std::min(lfSearched_, pos_);
    pos_ = 0;
    const std::string_view piece = more_();
    if (piece.empty()) {
      ended_ = true;
    } else {
      buffer_.append(piece);
    }
    text_ = buffer_;
  }
  return text_.size() - pos_ >= count;
}

size_t LineReader::NextLineFeed(size_t from) {
  if (lfAt_ != std::string_view::npos && lfAt_ >= from) return lfAt_;
  // Searched on from where the last search ended: a file without LF (CR
  // alone, as old Macs wrote) is searched through once, not once a line.
  const size_t start = std::max(from, lfSearched_);
  const void* found = std::memchr(text_.data() + start, '\n', text_.size() - start);
  lfAt_ = found == nullptr ? std::string_view::npos
                           : static_cast<size_t>(static_cast<const char*>(found) - text_.data());
  lfSearched_ = lfAt_ == std::string_view::npos ? text_.size() : lfAt_ + 1;
  examined_ += lfSearched_ - start;
  return lfAt_;
}

bool LineReader::Next(std::string_view* line) {
  if (!Have(1)) return false;
  // The line ends at the first CR or LF. The search goes on where it
  // stopped when a piece ended in the middle of a line.
  size_t length = 0;  // from pos_: searched, no line end in it
  bool found = false;
  for (;;) {
    const size_t from = pos_ + length;
    const size_t lf = NextLineFeed(from);
    const size_t limit = lf == std::string_view::npos ? text_.size() : lf;
    const void* cr = std::memchr(text_.data() + from, '\r', limit - from);
    const size_t end =
        cr != nullptr ? static_cast<size_t>(static_cast<const char*>(cr) - text_.data()) : limit;
    examined_ += end - from;
    length = end - pos_;
    found = end < text_.size();
    if (found || !Have(length + 1)) break;
  }
  size_t ending = 0;
  if (found) {
    ending = 1;
    if (text_[pos_ + length] == '\r' && Have(length + 2) && text_[pos_ + length + 1] == '\n') {
      ending = 2;
    }
  }
  *line = text_.substr(pos_, length);
  pos_ += length + ending;
  ++number_;
  return true;
}

int LineReader::PeekByte() {
  if (!Have(1)) return -1;
  return static_cast<unsigned char>(text_[pos_]);
}

namespace {

std::string Skipped(int line, std::string_view why) {
  return "line " + std::to_string(line) + " skipped: " + std::string(why);
}

// Whether a value ends in a backslash that escapes nothing (an odd number of them).
bool EndsInLoneBackslash(std::string_view value) {
  size_t count = 0;
  while (count < value.size() && value[value.size() - 1 - count] == '\\') ++count;
  return count % 2 == 1;
}

}  // namespace

bool VcardReader::NextContentLine(std::string* text, int* number) {
  std::string_view line;
  if (!lines_.Next(&line)) return false;
  *number = lines_.Number();
  // Copied before the next line is looked at, which may move the pieces.
  text->clear();
  text->append(line);
  // Folded lines go on after a blank or a tab; a quoted-printable value
  // ending in "=" goes on in the next line.
  std::optional<bool> quotedPrintable;
  for (;;) {
    const int next = lines_.PeekByte();
    const bool folded = next == ' ' || next == '\t';
    if (!folded) {
      if (next < 0 || text->empty() || text->back() != '=') break;
      if (!quotedPrintable) quotedPrintable = SaysQuotedPrintable(*text);
      if (!*quotedPrintable) break;
    }
    lines_.Next(&line);
    if (folded) {
      text->append(line.substr(1));
    } else {
      text->pop_back();
      text->append(line);
    }
  }
  return true;
}

bool VcardReader::Next(Vcard* card) {
  std::string& text = text_;
  int number = 0;
  while (ready_.empty()) {
    if (!NextContentLine(&text, &number)) {
      // The end of the file: a card never ended is left out, the cards
      // ended inside it are given.
      for (const Vcard& open : open_) {
        outside_.push_back("line " + std::to_string(open.line) +
                           ": the card that begins here has no END:VCARD and is left out");
      }
      open_.clear();
      ready_ = std::move(inner_);
      inner_.clear();
      if (ready_.empty()) return false;
      break;
    }
    const size_t first = FirstNonBlank(text);
    if (first == text.size()) continue;
    const bool comment = text[first] == '#';
    VcardProperty property;
    const bool isProperty = !comment && ParseProperty(text, number, &property);
    const bool begins = isProperty && property.name == "BEGIN"sv &&
                        EqualsIgnoringCase(Trim(property.value), "VCARD"sv);
    const bool ends = isProperty && property.name == "END"sv &&
                      EqualsIgnoringCase(Trim(property.value), "VCARD"sv);
    if (begins) {
      open_.push_back(Vcard{number, {}, {}});
      open_.back().properties.reserve(24);
      afterBinary_ = false;
      backslashLine_ = 0;
      continue;
    }
    if (ends) {
      if (open_.empty()) {
        outside_.push_back(Skipped(number, "END:VCARD without a BEGIN:VCARD before it"));
        continue;
      }
      Vcard done = std::move(open_.back());
      open_.pop_back();
      ++cardsRead_;
      if (!open_.empty()) {
        inner_.push_back(std::move(done));
        continue;
      }
      // A card and the cards inside it, in the order they began.
      ready_.push_back(std::move(done));
      std::stable_sort(inner_.begin(), inner_.end(),
                       [](const Vcard& a, const Vcard& b) { return a.line < b.line; });
      for (Vcard& inner : inner_) ready_.push_back(std::move(inner));
      inner_.clear();
      continue;
    }
    if (open_.empty()) {
      outside_.push_back(
          Skipped(number, comment ? "a comment" : "it stands outside BEGIN:VCARD and END:VCARD"));
      continue;
    }
    Vcard& current = open_.back();
    if (!isProperty) {
      // Base64 data a 2.1 writer did not indent belongs to the property before.
      if (!comment && afterBinary_ && IsBase64Line(text)) continue;
      const char* why = comment ? "a comment"
                        : backslashLine_ != 0 && backslashLine_ == number - 1
                            ? "it goes on from a value that ends in a backslash, which vCard "
                              "does not continue"
                            : "it is no vCard property (it has no \":\")";
      current.skipped.push_back(Skipped(number, why));
      continue;
    }
    afterBinary_ = property.binary;
    backslashLine_ = !property.binary && EndsInLoneBackslash(property.value) ? lines_.Number() : 0;
    current.properties.push_back(std::move(property));
  }
  *card = std::move(ready_.front());
  ready_.erase(ready_.begin());
  return true;
}

std::vector<std::string> VcardReader::TakeOutside() {
  std::vector<std::string> out = std::move(outside_);
  outside_.clear();
  return out;
}

VcardFile ReadVcards(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  LineReader lines(bytes);
  VcardReader reader(lines);
  VcardFile file;
  Vcard card;
  while (reader.Next(&card)) file.cards.push_back(std::move(card));
  file.outside = reader.TakeOutside();
  return file;
}

std::string VcardText(std::string_view value) {
  if (value.find('\\') == std::string_view::npos) return std::string(value);
  return Unescape(value);
}

std::vector<std::string> VcardComponents(std::string_view value) {
  return SplitUnescaped<std::string>(value, ';');
}

std::vector<std::string_view> VcardComponentViews(std::string_view value) {
  return SplitUnescaped<std::string_view>(value, ';');
}

std::vector<std::string> VcardList(std::string_view value) {
  if (!IsListOrEscaped(value)) return {std::string(value)};
  std::vector<std::string> items = SplitUnescaped<std::string>(value, ',');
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
    // Octets no character begins in (no UTF-8): folded where the line is full.
    if (cut == 0) cut = room;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kFoldOctets - 1;
  }
  out.append(line);
  out += "\r\n";
}

}  // namespace tellara
