// Records out as vCard 4.0 cards: the writing half of the mapping that
// vcard_contacts.h describes.
#include "exchange/vcard_contacts.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "exchange/email_other.h"
#include "exchange/vcard_mapping.h"
#include "platform/cp437.h"

namespace tellara {
namespace {

using vcard_map::Address;
using vcard_map::kAddresses;
using vcard_map::kRelatives;
using vcard_map::Relative;

// A stored date as a vCard date: yyyymmdd, or --mmdd without a year; ""
// when there is no date.
std::string DateValue(const ContactRecord& r, const DateFields& d) {
  if (!DatePresent(r.View(d.month))) return "";  // most of the six are absent
  const ExchangeDate date{static_cast<int>(NumericValue(r.View(d.month))),
                          static_cast<int>(NumericValue(r.View(d.day))),
                          static_cast<int>(NumericValue(r.View(d.year)))};
  if (!IsDate(date)) return "";
  const std::string monthDay = Digits(date.month, 2) + Digits(date.day, 2);
  return date.year > 0 ? Digits(date.year, 4) + monthDay : "--" + monthDay;
}

// Writes the content lines of one record's card, each built in one buffer:
// Line(head), then its values, then End().
class CardWriter {
 public:
  CardWriter(std::string& out, const ContactRecord& r, std::string& line, std::string& utf8)
      : out_(out), r_(r), line_(line), utf8_(utf8) {}

  bool Holds(Field f) const { return !r_.View(f).empty(); }
  CardWriter& Line(std::string_view head) {
    line_.assign(head);
    line_ += ':';
    return *this;
  }
  // A code page 437 text as an escaped value. Printable ASCII that needs no
  // escape is copied as it is, in runs; the rest goes through the glyph table.
  CardWriter& Value(std::string_view cp437) {
    size_t run = 0;
    for (size_t i = 0; i < cp437.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(cp437[i]);
      if (c >= 32 && c < 127 && c != '\\' && c != ',' && c != ';') continue;
      line_.append(cp437.substr(run, i - run));
      utf8_.clear();
      platform::AppendCp437AsUtf8(utf8_, cp437.substr(i, 1));
      AppendVcardEscaped(line_, utf8_);
      run = i + 1;
    }
    line_.append(cp437.substr(run));
    return *this;
  }
  CardWriter& Value(Field f) { return Value(r_.View(f)); }
  // Text written as it is: separators, dates.
  CardWriter& Raw(std::string_view text) {
    line_ += text;
    return *this;
  }
  void End() { AppendVcardLine(out_, line_); }
  // The line of one field, when it holds something.
  void FieldLine(std::string_view head, Field f) {
    const std::string_view value = r_.View(f);
    if (!value.empty()) Line(head).Value(value).End();
  }
  void DateLine(std::string_view head, const DateFields& d) {
    const std::string date = DateValue(r_, d);
    if (!date.empty()) Line(head).Raw(date).End();
  }

 private:
  std::string& out_;
  const ContactRecord& r_;
  // The buffers of a line, kept from card to card for their room.
  std::string& line_;
  std::string& utf8_;
};

void PutAddress(CardWriter& w, const ContactRecord& r, const Address& a) {
  if (w.Holds(a.street1) || w.Holds(a.street2) || w.Holds(a.city) || w.Holds(a.state) ||
      w.Holds(a.zip)) {
    // PO box; extended address; street; locality; region; postal code; country
    w.Line(a.adr).Raw(";").Value(a.street2).Raw(";").Value(a.street1).Raw(";");
    w.Value(a.city).Raw(";").Value(a.state).Raw(";").Value(a.zip).Raw(";").End();
  }
  w.FieldLine(a.voice, a.phone);
  w.FieldLine(a.faxLine, a.fax);
  const std::string_view other = r.View(a.emailOther);
  if (other.empty()) return;
  if (LooksLikeEmail(other)) {
    w.FieldLine(a.email, a.emailOther);
  } else if (LooksLikePhone(other)) {
    w.FieldLine(a.cell, a.emailOther);
  } else {
    w.FieldLine(a.otherProperty, a.emailOther);
  }
}

// A relative's name as RELATED (or, for a placeholder, as TELLARA's own
// property) and the birthday.
void PutRelative(CardWriter& w, const ContactRecord& r, size_t i) {
  const Relative& who = kRelatives[i];
  const std::string_view name = r.View(who.name);
  w.FieldLine(name == who.placeholder ? who.nameProperty : who.related, who.name);
  w.DateLine(who.birthdayProperty, kRecordDates[i + 2]);
}

void PutCard(std::string& out, const ContactRecord& r, const CardIdentity* id) {
  static std::string line;
  static std::string utf8;
  CardWriter w(out, r, line, utf8);
  AppendVcardLine(out, "BEGIN:VCARD");
  AppendVcardLine(out, "VERSION:4.0");
  if (id != nullptr) {
    // A UID is plain text: written as it is, an imported card's UID too.
    if (!id->uid.empty()) w.Line("UID").Raw(id->uid).End();
    if (!id->rev.empty()) w.Line("REV").Raw(id->rev).End();
  }
  std::string formatted;
  for (Field f : {Field::title, Field::firstMiddle, Field::lastName}) {
    const std::string part = Trim(r.View(f));
    if (part.empty()) continue;
    if (!formatted.empty()) formatted += ' ';
    formatted += part;
  }
  w.Line("FN").Value(formatted).End();
  // family; given; additional; prefix; suffix
  w.Line("N").Value(Field::lastName).Raw(";").Value(Field::firstMiddle).Raw(";;");
  w.Value(Field::title).Raw(";").End();
  w.FieldLine("NICKNAME", Field::nickname);
  w.FieldLine("X-TELLARA-WHO", Field::who);
  w.DateLine("BDAY", kRecordDates[0]);
  w.DateLine("ANNIVERSARY", kRecordDates[1]);
  w.FieldLine("ORG", Field::company);
  w.FieldLine("TITLE", Field::job);
  for (const Address& a : kAddresses) PutAddress(w, r, a);
  for (size_t i = 0; i < kRelatives.size(); ++i) PutRelative(w, r, i);
  w.FieldLine("NOTE", Field::remarks);
  if (w.Holds(Field::codes)) {
    w.Line("CATEGORIES");
    bool first = true;
    for (char code : r.View(Field::codes)) {
      if (code == ' ') continue;
      if (!first) w.Raw(",");
      w.Value(std::string_view(&code, 1));
      first = false;
    }
    w.End();
    w.FieldLine("X-TELLARA-CODES", Field::codes);
  }
  AppendVcardLine(out, "END:VCARD");
}

}  // namespace

std::string ContactsToVcard(const std::vector<ContactRecord>& records,
                            const std::vector<CardIdentity>& ids) {
  std::string out;
  out.reserve(records.size() * 760);
  for (size_t i = 0; i < records.size(); ++i) {
    PutCard(out, records[i], i < ids.size() ? &ids[i] : nullptr);
  }
  return out;
}

void AppendVcard(std::string& out, const ContactRecord& record, const CardIdentity* id) {
  PutCard(out, record, id);
}

}  // namespace tellara
