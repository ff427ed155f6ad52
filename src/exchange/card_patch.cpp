// How a card is changed a field at a time. Which fields a property feeds is
// learnt from the reader itself, not from a list of its own: a property
// feeds the fields that change when the card is read without it, and the
// fields it fills with the value the card gives them when it is read alone
// (so that CATEGORIES and X-TELLARA-CODES, which say the same codes twice,
// are both found). The writer's card of the new values is taken apart the
// same way, and of its properties those that feed a changed field replace
// the card's. A patched card is read back; where a kept property now takes
// the place of a removed one (an untyped TEL becomes the home phone once
// the home phone is removed), the fields that read wrong are patched too.
#include "exchange/card_patch.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/text.h"
#include "exchange/charset.h"
#include "exchange/vcard_contacts.h"
#include "exchange/vcard_mapping.h"
#include "platform/cp437.h"

namespace tellara {
namespace {

using vcard_map::kAddresses;

constexpr int kMostRounds = 4;  // patches of a card, each with the fields the last read wrong

constexpr Field kNameFields[] = {Field::title, Field::firstMiddle, Field::lastName};

FieldSet NameFields() {
  FieldSet set;
  for (Field f : kNameFields) set.set(static_cast<size_t>(FieldNumber(f)));
  return set;
}

FieldSet AddressFields(const vcard_map::Address& a) {
  FieldSet set;
  for (Field f : {a.street1, a.street2, a.city, a.state, a.zip}) {
    set.set(static_cast<size_t>(FieldNumber(f)));
  }
  return set;
}

bool In(const FieldSet& set, Field f) {
  return set.test(static_cast<size_t>(FieldNumber(f)));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return UpperCase(a) == UpperCase(b);
}

// The physical lines of a card file as the vCard reader counts them (CR LF,
// LF or a CR alone ends a line): the offset where each begins, line n at
// n - 1, and the end of the text last.
std::vector<size_t> LineStarts(std::string_view text) {
  std::vector<size_t> starts;
  size_t at = 0;
  while (at < text.size()) {
    starts.push_back(at);
    const size_t lf = text.find('\n', at);
    const size_t cr = text.substr(0, lf).find('\r', at);
    if (cr != std::string_view::npos) {
      at = cr + 1 == lf ? lf + 1 : cr + 1;
    } else {
      at = lf == std::string_view::npos ? text.size() : lf + 1;
    }
  }
  starts.push_back(text.size());
  return starts;
}

// A card file taken apart: the text before its first property (BEGIN:VCARD
// with what precedes it), the text of each property with its folded lines,
// and the rest from END:VCARD on.
struct CardLayout {
  Vcard card;
  std::string_view head;
  std::vector<std::string_view> properties;  // in the order of card.properties
  std::string_view tail;
};

std::optional<CardLayout> LayOut(std::string_view text) {
  size_t bom = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  VcardFile file = ReadVcards(text);
  if (file.cards.size() != 1) return std::nullopt;
  const std::string_view body = text.substr(bom);
  const std::vector<size_t> starts = LineStarts(body);
  const int lines = static_cast<int>(starts.size()) - 1;
  const auto lineText = [&](int n) {
    std::string_view line = body.substr(starts[n - 1], starts[n] - starts[n - 1]);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return Trim(line);
  };
  int end = lines;
  while (end > 0 && !EqualsIgnoringCase(lineText(end), "END:VCARD")) --end;
  CardLayout layout;
  layout.card = std::move(file.cards.front());
  const std::vector<VcardProperty>& props = layout.card.properties;
  if (end == 0 || (!props.empty() && props.back().line >= end)) return std::nullopt;
  const auto offset = [&](int line) { return bom + starts[line - 1]; };
  const int first = props.empty() ? end : props.front().line;
  layout.head = text.substr(0, offset(first));
  for (size_t i = 0; i < props.size(); ++i) {
    const int next = i + 1 < props.size() ? props[i + 1].line : end;
    layout.properties.push_back(
        text.substr(offset(props[i].line), offset(next) - offset(props[i].line)));
  }
  layout.tail = text.substr(offset(end));
  return layout;
}

// The fields each property of a card feeds, and what the whole card gives.
struct Feeds {
  ContactRecord whole;
  std::vector<FieldSet> of;
};

Feeds FeedsOf(const Vcard& card) {
  Feeds feeds{RecordOfCard(card), {}};
  feeds.of.resize(card.properties.size());
  Vcard without{card.line, {}, {}};
  Vcard alone{card.line, {}, {}};
  for (size_t i = 0; i < card.properties.size(); ++i) {
    without.properties = card.properties;
    without.properties.erase(without.properties.begin() + static_cast<long>(i));
    FieldSet fed = DifferingFields(RecordOfCard(without), feeds.whole);
    alone.properties.assign(1, card.properties[i]);
    const ContactRecord lone = RecordOfCard(alone);
    for (int f = 1; f <= kFieldCount; ++f) {
      const std::string_view value = lone.View(FieldAt(f));
      if (!value.empty() && value == feeds.whole.View(FieldAt(f))) fed.set(static_cast<size_t>(f));
    }
    feeds.of[i] = WithWholeDates(fed);
  }
  return feeds;
}

std::string Escaped(const ContactRecord& r, Field f) {
  std::string utf8;
  platform::AppendCp437AsUtf8(utf8, r.View(f));
  return VcardEscape(utf8);
}

// A property's name and parameters as a content line begins; the encoding
// and character set go, since the value is written again in plain UTF-8,
// and so does the label of an address.
std::string HeadOf(const VcardProperty& p) {
  std::string head = p.group.empty() ? p.name : p.group + "." + p.name;
  for (const auto& [key, value] : p.params) {
    if (key == "ENCODING" || key == "CHARSET" || key == "LABEL") continue;
    head += ';';
    head += key;
    head += '=';
    std::string text = value;
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    if (text.find_first_of(":;") != std::string::npos) text = "\"" + text + "\"";
    head += text;
  }
  // UTF-8 whatever bytes the card held there, as a value is.
  return platform::IsUtf8(head) ? head : ToUtf8(head);
}

std::string Joined(const std::vector<std::string>& parts, char separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// The text of a property, taken from a card written with CR LF, with `eol`.
std::string WithLineEnds(std::string_view text, std::string_view eol) {
  if (eol == "\r\n") return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// A content line, folded, with the line end `eol`.
std::string ContentLine(std::string_view line, std::string_view eol) {
  std::string out;
  AppendVcardLine(out, line);
  return WithLineEnds(out, eol);
}

// N with the parts of the changed names replaced.
std::string PatchedName(const VcardProperty& p, const ContactRecord& r, const FieldSet& fields) {
  std::vector<std::string> parts = VcardComponents(p.value);
  parts.resize(std::max<size_t>(parts.size(), 5));
  if (In(fields, Field::lastName)) parts[0] = Escaped(r, Field::lastName);
  if (In(fields, Field::firstMiddle)) {
    parts[1] = Escaped(r, Field::firstMiddle);
    parts[2].clear();  // the given and additional names are read as one
  }
  if (In(fields, Field::title)) parts[3] = Escaped(r, Field::title);
  return HeadOf(p) + ":" + Joined(parts, ';');
}

// ADR with the parts of the changed fields of address `a` replaced, or
// empty when no part is left. The first street line is street 1; street 2
// is read from the street lines after it, the extended address and the PO
// box, which it replaces.
std::string PatchedAddress(const VcardProperty& p, const vcard_map::Address& a,
                           const ContactRecord& r, const FieldSet& fields) {
  std::vector<std::string> parts = VcardComponents(p.value);
  parts.resize(std::max<size_t>(parts.size(), 7));
  if (In(fields, a.street1) || In(fields, a.street2)) {
    std::vector<std::string> lines = StreetLines(parts[2]);
    if (In(fields, a.street1)) {
      std::string street;
      platform::AppendCp437AsUtf8(street, r.View(a.street1));
      if (lines.empty()) lines.emplace_back();
      lines[0] = street;
    }
    if (In(fields, a.street2)) {
      lines.resize(std::min<size_t>(lines.size(), 1));
      parts[0].clear();
      parts[1] = Escaped(r, a.street2);
    }
    std::string street;
    for (size_t i = 0; i < lines.size(); ++i) street += (i > 0 ? "\n" : "") + lines[i];
    parts[2] = VcardEscape(street);
  }
  if (In(fields, a.city)) parts[3] = Escaped(r, a.city);
  if (In(fields, a.state)) parts[4] = Escaped(r, a.state);
  if (In(fields, a.zip)) parts[5] = Escaped(r, a.zip);
  // An address whose every part is gone goes as a whole.
  if (std::all_of(parts.begin(), parts.end(),
                  [](const std::string& part) { return Trim(part).empty(); })) {
    return "";
  }
  return HeadOf(p) + ":" + Joined(parts, ';');
}

std::string PatchedCompany(const VcardProperty& p, const ContactRecord& r) {
  std::vector<std::string> parts = VcardComponents(p.value);
  if (parts.empty()) parts.emplace_back();
  parts[0] = Escaped(r, Field::company);
  return HeadOf(p) + ":" + Joined(parts, ';');
}

// CATEGORIES with its codes (the categories of one character) replaced by
// the record's, when `withCodes`, or left out; the longer categories stay.
// Empty when nothing is left.
std::string PatchedCategories(const VcardProperty& p, const ContactRecord& r, bool withCodes) {
  std::vector<std::string> items;
  for (const std::string& item : VcardList(p.value)) {
    const std::string category = Trim(item);
    if (category.empty() || platform::Utf8ToCp437(category).size() == 1) continue;
    items.push_back(VcardEscape(item));
  }
  if (withCodes) {
    for (char code : r.View(Field::codes)) {
      if (code == ' ') continue;
      std::string utf8;
      platform::AppendCp437AsUtf8(utf8, std::string_view(&code, 1));
      items.push_back(VcardEscape(utf8));
    }
  }
  if (items.empty()) return "";
  return HeadOf(p) + ":" + Joined(items, ',');
}

// The address a property of the card is, by the fields it feeds: 0 home,
// 1 work, or -1 for none.
int AddressFed(const FieldSet& fed) {
  for (int i = 0; i < 2; ++i) {
    if ((fed & AddressFields(kAddresses[i])).any()) return i;
  }
  return -1;
}

// One patch of the card in `layout`: `fields` take their values from
// `target`.
std::string Patch(const CardLayout& layout, const Feeds& feeds, const ContactRecord& target,
                  const FieldSet& fields, const CardStamp& stamp) {
  const std::string_view eol =
      layout.head.find("\r\n") != std::string_view::npos ||
              std::any_of(layout.properties.begin(), layout.properties.end(),
                          [](std::string_view p) { return p.find("\r\n") != p.npos; })
          ? "\r\n"
          : "\n";
  const std::vector<VcardProperty>& props = layout.card.properties;
  const bool nameChanged = (fields & NameFields()).any();

  // What becomes of each property of the card: kept (nullopt), left out
  // (empty) or written again.
  std::vector<std::optional<std::string>> out(props.size());
  std::vector<bool> dropped(props.size(), false);
  bool namePatched = false, companyPatched = false, categoriesPatched = false;
  bool addressPatched[2] = {false, false};
  bool hasUid = false, hasRev = false;
  size_t afterVersion = 0;
  for (size_t i = 0; i < props.size(); ++i) {
    const VcardProperty& p = props[i];
    const FieldSet hit = feeds.of[i] & fields;
    if (p.name == "VERSION") afterVersion = i + 1;
    if (p.name == "UID") hasUid = true;
    if (p.name == "REV" && !stamp.rev.empty()) {
      out[i] = hasRev ? std::string() : ContentLine("REV:" + stamp.rev, eol);
      hasRev = true;
    } else if (p.name == "FN" && nameChanged) {
      out[i] = std::string();
      dropped[i] = true;
    } else if (p.name == "N" && nameChanged && !namePatched) {
      out[i] = ContentLine(PatchedName(p, target, fields), eol);
      namePatched = true;
    } else if (hit.none()) {
      continue;
    } else if (p.name == "ADR" && AddressFed(hit) >= 0 && !addressPatched[AddressFed(hit)]) {
      const int which = AddressFed(hit);
      const std::string line = PatchedAddress(p, kAddresses[which], target, fields);
      out[i] = line.empty() ? std::string() : ContentLine(line, eol);
      addressPatched[which] = true;
    } else if (p.name == "ORG" && In(hit, Field::company) && !companyPatched) {
      out[i] = ContentLine(PatchedCompany(p, target), eol);
      companyPatched = true;
    } else if (p.name == "CATEGORIES" && In(hit, Field::codes)) {
      const std::string line = PatchedCategories(p, target, !categoriesPatched);
      out[i] = line.empty() ? std::string() : ContentLine(line, eol);
      categoriesPatched = categoriesPatched || !line.empty();
    } else {
      out[i] = std::string();
      dropped[i] = true;
    }
  }

  // TELLARA's own properties for the changed fields that no property
  // written again above holds, each where the first property it replaces
  // stood (at the end of the card when it replaces none).
  std::vector<std::string> before(props.size() + 1);
  const std::string written = ContactsToVcard({target});
  const std::optional<CardLayout> ours = LayOut(written);
  if (ours) {
    const Feeds ourFeeds = FeedsOf(ours->card);
    for (size_t j = 0; j < ours->card.properties.size(); ++j) {
      const VcardProperty& p = ours->card.properties[j];
      const FieldSet fed = ourFeeds.of[j];
      bool wanted = (fed & fields).any();
      if (p.name == "FN") wanted = nameChanged;
      if (p.name == "N") wanted = nameChanged && !namePatched;
      if (p.name == "ORG" && companyPatched) wanted = false;
      if (p.name == "CATEGORIES" && categoriesPatched) wanted = false;
      if (p.name == "ADR" && AddressFed(fed) >= 0 && addressPatched[AddressFed(fed)]) {
        wanted = false;
      }
      if (!wanted) continue;
      size_t at = props.size();
      for (size_t i = 0; i < props.size() && at == props.size(); ++i) {
        if (!dropped[i]) continue;
        if (p.name == "FN" ? props[i].name == "FN" : (feeds.of[i] & fed).any()) at = i;
      }
      before[at] += WithLineEnds(ours->properties[j], eol);
    }
  }
  if (!hasUid && !stamp.uid.empty()) {
    before[afterVersion] = ContentLine("UID:" + stamp.uid, eol) + before[afterVersion];
  }
  if (!hasRev && !stamp.rev.empty()) before[props.size()] += ContentLine("REV:" + stamp.rev, eol);

  std::string text(layout.head);
  for (size_t i = 0; i < props.size(); ++i) {
    text += before[i];
    text += out[i] ? *out[i] : std::string(layout.properties[i]);
  }
  text += before[props.size()];
  text += layout.tail;
  return text;
}

}  // namespace

FieldSet DifferingFields(const ContactRecord& a, const ContactRecord& b) {
  FieldSet differ;
  for (int f = 1; f <= kFieldCount; ++f) {
    if (a.View(FieldAt(f)) != b.View(FieldAt(f))) differ.set(static_cast<size_t>(f));
  }
  return differ;
}

FieldSet WithWholeDates(FieldSet fields) {
  for (const DateFields& d : kRecordDates) {
    if (In(fields, d.month) || In(fields, d.day) || In(fields, d.year)) {
      for (Field f : {d.month, d.day, d.year}) fields.set(static_cast<size_t>(FieldNumber(f)));
    }
  }
  return fields;
}

ContactRecord RecordOfCard(const Vcard& card) {
  return ContactFromVcard(card).record;
}

ContactRecord RecordAsStored(const ContactRecord& record) {
  const VcardFile file = ReadVcards(ContactsToVcard({record}));
  if (file.cards.size() != 1) return record;
  return RecordOfCard(file.cards.front());
}

std::string NewCardText(const ContactRecord& record, const CardStamp& stamp) {
  std::string text;
  const CardIdentity id{stamp.uid, stamp.rev};
  AppendVcard(text, record, &id);
  return text;
}

PatchedCard PatchCard(std::string_view text, const ContactRecord& record, FieldSet fields,
                      const CardStamp& stamp) {
  const std::optional<CardLayout> layout = LayOut(text);
  if (!layout) return {};
  const Feeds feeds = FeedsOf(layout->card);
  const FieldSet changed = WithWholeDates(fields);
  // The card as it reads now, with the changed fields' new values. A field
  // patched because it read wrong is written as the card gave it.
  ContactRecord target = feeds.whole;
  for (int f = 1; f <= kFieldCount; ++f) {
    if (changed.test(static_cast<size_t>(f))) target.Set(FieldAt(f), record.View(FieldAt(f)));
  }
  fields = changed;
  PatchedCard patched;
  for (int round = 0; round < kMostRounds; ++round) {
    patched.text = Patch(*layout, feeds, target, fields, stamp);
    ContactRecord expected = feeds.whole;
    const ContactRecord stored = RecordAsStored(target);
    for (int f = 1; f <= kFieldCount; ++f) {
      if (fields.test(static_cast<size_t>(f))) expected.Set(FieldAt(f), stored.View(FieldAt(f)));
    }
    const VcardFile reread = ReadVcards(patched.text);
    const FieldSet wrong = reread.cards.size() == 1
                               ? DifferingFields(RecordOfCard(reread.cards.front()), expected)
                               : FieldSet().set();
    patched.exact = wrong.none();
    // Nothing read wrong, or only fields patched already: a kept property
    // stands where a changed one was, and stays.
    if (patched.exact || (wrong & ~fields).none()) break;
    fields = WithWholeDates(fields | wrong);
  }
  return patched;
}

}  // namespace tellara
