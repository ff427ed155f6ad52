// Cards of version 2.1, 3.0 or 4.0 into records, with a note for each
// value no field holds: the reading half of the mapping that
// vcard_contacts.h describes.
#include "exchange/vcard_contacts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"
#include "exchange/regions.h"
#include "exchange/vcard_mapping.h"
#include "platform/cp437.h"

namespace tellara {
namespace {

using namespace std::string_view_literals;
using vcard_map::Address;
using vcard_map::kAddresses;
using vcard_map::kOtherPlace;
using vcard_map::kRelatives;
using vcard_map::kSpouse;
using vcard_map::Relative;

// The properties vendors write for the anniversary, the spouse and the
// children where vCard 3.0 has none.
constexpr std::string_view kAnniversaryProperties[] = {
    "ANNIVERSARY", "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY", "X-KADDRESSBOOK-X-ANNIVERSARY",
    "X-MS-ANNIVERSARY"};
constexpr std::string_view kSpouseProperties[] = {"X-SPOUSE", "X-EVOLUTION-SPOUSE",
                                                  "X-KADDRESSBOOK-X-SPOUSESNAME", "X-MS-SPOUSE"};
constexpr std::string_view kChildProperties[] = {"X-CHILD", "X-CHILDREN", "X-MS-CHILD"};
// RELATED types and Apple's labels (_$!<Child>!$_) that name family.
constexpr std::string_view kSpouseWords[] = {"SPOUSE", "PARTNER", "HUSBAND", "WIFE"};
constexpr std::string_view kRelativeWords[] = {"CHILD",  "KIN",    "SON",     "DAUGHTER", "PARENT",
                                               "MOTHER", "FATHER", "SIBLING", "BROTHER",  "SISTER"};

// Properties that hold nothing a record keeps and lose nothing when left
// out: the card's own bookkeeping, and what other properties hold already.
constexpr std::string_view kSilentProperties[] = {"VERSION",
                                                  "PRODID",
                                                  "REV",
                                                  "UID",
                                                  "KIND",
                                                  "CLIENTPIDMAP",
                                                  "LABEL",
                                                  "NAME",
                                                  "SOURCE",
                                                  "X-ABLABEL",
                                                  "X-ABADR",
                                                  "X-ABUID",
                                                  "X-ABSHOWAS",
                                                  "SORT-STRING",
                                                  "MAILER",
                                                  "X-PHONETIC-FIRST-NAME",
                                                  "X-PHONETIC-LAST-NAME"};

template <size_t N>
bool OneOf(std::string_view word, const std::string_view (&words)[N]) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Whether `word` is `capitals` in any case (ASCII letters).
bool IsWordInCapitals(std::string_view word, std::string_view capitals) {
  if (word.size() != capitals.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c =
        word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
    if (c != capitals[i]) return false;
  }
  return true;
}

// The types of a telephone that is a cell phone.
constexpr std::string_view kCellTypes[] = {"CELL", "MOBILE", "IPHONE"};

// Where a property says it belongs: the home or the work fields, or either.
enum class Place { home, work, either };

Place PlaceOf(const VcardProperty& p) {
  // One pass over the types: HOME wins over WORK wherever it stands.
  bool work = false;
  const bool home = p.AnyTypeWord([&](std::string_view word) {
    if (IsWordInCapitals(word, "WORK"sv)) work = true;
    return IsWordInCapitals(word, "HOME"sv);
  });
  return home ? Place::home : work ? Place::work : Place::either;
}

// The types Apple's label of a telephone, an e-mail address or an address
// stands for ("_$!<HomeFAX>!$_" is a home fax); false for a label that is
// none of these.
bool LabelTypes(const std::string& word, std::vector<const char*>* types) {
  static const std::map<std::string, std::vector<const char*>, std::less<>> kTypes = {
      {"HOMEFAX", {"HOME", "FAX"}}, {"WORKFAX", {"WORK", "FAX"}},
      {"OTHERFAX", {"FAX"}},        {"MOBILE", {"CELL"}},
      {"IPHONE", {"CELL"}},         {"HOME", {"HOME"}},
      {"WORK", {"WORK"}},           {"OTHER", {}},
      {"MAIN", {"VOICE"}},          {"PAGER", {"PAGER"}},
  };
  const auto found = kTypes.find(word);
  if (found == kTypes.end()) return false;
  *types = found->second;
  return true;
}

// The words of Apple's label: "_$!<Spouse>!$_" gives SPOUSE.
std::string LabelWord(std::string_view label) {
  std::string text = Trim(label);
  if (text.size() > 8 && text.substr(0, 4) == "_$!<"sv &&
      text.substr(text.size() - 4) == ">!$_"sv) {
    text = text.substr(4, text.size() - 8);
  }
  return UpperCase(text);
}

// A value on one line, for the fields that keep one: each line end (CR LF,
// LF or CR) a blank.
std::string OneLine(std::string_view text) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; })) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return out;
}

// A text value on one line without the blanks at its ends: what
// Trim(OneLine(VcardText(value))) gives, made with one copy where the value
// holds no escape and no line end, as most do.
std::string OneLineText(std::string_view value) {
  if (std::none_of(value.begin(), value.end(),
                   [](char c) { return c == '\\' || c == '\r' || c == '\n'; })) {
    return Trim(value);
  }
  return Trim(OneLine(VcardText(value)));
}

// The non-empty items of a list joined by `separator`.
std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& item : items) {
    const std::string text = Trim(OneLine(item));
    if (text.empty()) continue;
    if (!out.empty()) out += separator;
    out += text;
  }
  return out;
}

// A component of a structured value as one text, its list items joined.
std::string Component(const std::vector<std::string_view>& components, size_t i,
                      const char* separator = " ") {
  if (i >= components.size()) return "";
  const std::string_view component = components[i];
  // Most are plain text: no escape, so no list and no line end.
  if (!IsListOrEscaped(component)) return Trim(component);
  return Joined(VcardList(component), separator);
}

// The year Apple's programs write for a date without one.
constexpr int kAppleNoYear = 1604;

// The number that `digits` (digits alone) write.
int Number(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

// A date of the forms vCards use: 19960415, 1996-04-15 (a time after it is
// ignored), --0415, --04-15, and Apple's year 1604 for "no year"; given as
// a date or as text (VALUE=text) holding one.
std::optional<ExchangeDate> ParseDate(const VcardProperty& p) {
  std::string text = Trim(VcardText(p.value));
  text.resize(std::min(text.find_first_of("Tt"), text.size()));
  bool noYear = false;
  if (text.starts_with("--"sv)) {
    noYear = true;
    text.erase(0, 2);
  }
  text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
  if (!std::all_of(text.begin(), text.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return std::nullopt;
  }
  const std::string_view digits = text;
  ExchangeDate date;
  if (noYear && digits.size() == 4) {
    date = {Number(digits.substr(0, 2)), Number(digits.substr(2, 2)), 0};
  } else if (!noYear && digits.size() == 8 && digits.substr(0, 4) != "0000"sv) {
    date = {Number(digits.substr(4, 2)), Number(digits.substr(6, 2)), Number(digits.substr(0, 4))};
    if (date.year == kAppleNoYear || digits.substr(0, 4) == Trim(p.Param("X-APPLE-OMIT-YEAR"sv))) {
      date.year = 0;
    }
  } else {
    return std::nullopt;
  }
  if (!IsDate(date)) return std::nullopt;
  return date;
}

// Whether `text` begins with the scheme of a tel: link, in any case.
bool HasTelScheme(std::string_view text) {
  return text.size() >= 4 && UpperCase(text.substr(0, 4)) == "TEL:"sv;
}

// `text` without the tel: schemes it begins with: a number stored never
// begins with one, so that reading it back gives the same number.
std::string WithoutTelScheme(std::string text) {
  while (HasTelScheme(text)) text = Trim(text.substr(4));
  return text;
}

// A telephone number as text: a tel: URI loses its scheme, and an extension
// is written " x102".
std::string PhoneText(const VcardProperty& p) {
  std::string text = OneLineText(p.value);
  // A tel: link, said by VALUE=uri or not.
  if (!HasTelScheme(text)) return text;
  text = WithoutTelScheme(text);
  const size_t params = text.find(';');
  if (params == std::string::npos) return text;
  std::string number = text.substr(0, params);
  const std::string rest = text.substr(params);
  const size_t ext = UpperCase(rest).find(";EXT=");
  if (ext != std::string::npos) {
    number += " x" + rest.substr(ext + 5, rest.find(';', ext + 1) - ext - 5);
  }
  return number;
}

// A RELATED value that is a link (urn:uuid:..., mailto:...) names nobody.
bool IsLink(const VcardProperty& p) {
  if (p.ParamIs("VALUE"sv, "TEXT"sv)) return false;
  if (p.ParamIs("VALUE"sv, "URI"sv)) return true;
  const std::string text = Trim(p.value);
  // scheme:rest, without blanks (a name may hold a colon, a link no blank).
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || text.find(' ') != std::string::npos) return false;
  return std::all_of(text.begin(), text.begin() + static_cast<long>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The names of the relatives' properties, measured once.
constexpr auto kNameProperties = [] {
  std::array<std::string_view, kRelatives.size()> names{};
  for (size_t i = 0; i < kRelatives.size(); ++i) names[i] = kRelatives[i].nameProperty;
  return names;
}();
constexpr auto kBirthdayProperties = [] {
  std::array<std::string_view, kRelatives.size()> names{};
  for (size_t i = 0; i < kRelatives.size(); ++i) names[i] = kRelatives[i].birthdayProperty;
  return names;
}();
constexpr std::string_view kOtherProperties[] = {kAddresses[0].otherProperty,
                                                 kAddresses[1].otherProperty};

// The relative whose placeholder name the property carries, or nullptr.
const Relative* RelativeNamedBy(std::string_view property) {
  for (size_t i = 0; i < kRelatives.size(); ++i) {
    if (property == kNameProperties[i]) return &kRelatives[i];
  }
  return nullptr;
}

// The index in kRecordDates of the relative's birthday the property
// carries, or 0.
size_t BirthdayNamedBy(std::string_view property) {
  for (size_t i = 0; i < kRelatives.size(); ++i) {
    if (property == kBirthdayProperties[i]) return i + 2;
  }
  return 0;
}

class CardReader {
 public:
  explicit CardReader(Vcard card) : card_(std::move(card)) {}
  ImportedContact Read();

 private:
  // A property's name, types and value, as a note shows it.
  std::string Describe(const VcardProperty& p) const;
  void NoField(const VcardProperty& p, const std::string& why = "") {
    b_.Note("no field for " + Describe(p) + why);
  }
  // Stores `text` in the home or the work field, as `place` says (for
  // `either` the first of the two that is empty); false when it is taken.
  bool StoreAt(Place place, Field home, Field work, const std::string& text);
  // Stores `text` in `f`; a phone number too long for it is written shorter first.
  void StoreValue(Field f, const std::string& text);
  void ReadCells(const std::vector<const VcardProperty*>& cells);
  bool AddressTaken(const Address& a) const;
  void ReadName(const VcardProperty* n, const VcardProperty* fn);
  void ReadAddress(const VcardProperty& p);
  void ReadPhones(const std::vector<const VcardProperty*>& phones, bool fax);
  void ReadEmailOthers(const std::vector<const VcardProperty*>& others,
                       const std::vector<const VcardProperty*>& emails,
                       const std::vector<const VcardProperty*>& cells);
  void ReadDate(const VcardProperty& p, size_t which);
  void ReadCodes(const std::vector<const VcardProperty*>& categories);
  // The family word of a RELATED type, an Apple label or a vendor's
  // property: SPOUSE, KIN, or "" for no family.
  std::string FamilyWord(const VcardProperty& p) const;
  // The word of Apple's label for the property's group, or "".
  const std::string& Label(const VcardProperty& p) const;
  void ReadRelative(const VcardProperty& p, const std::string& word);
  // The Other the card numbers (X-TELLARA-OTHER=2), else the first free one.
  void StoreOther(const VcardProperty& p, const std::string& name);

  Vcard card_;
  ContactBuilder b_;
  std::map<std::string, std::string> labels_;  // Apple's X-ABLabel of each group, as a word
  std::array<std::optional<ExchangeDate>, 6> dates_;
  std::string uid_;
};

const std::string& CardReader::Label(const VcardProperty& p) const {
  static const std::string kNoLabel;
  if (p.group.empty() || labels_.empty()) return kNoLabel;
  const auto label = labels_.find(p.group);
  return label == labels_.end() ? kNoLabel : label->second;
}

std::string CardReader::Describe(const VcardProperty& p) const {
  std::vector<std::string> words;
  for (const auto& [key, value] : p.params) {
    if (key != "TYPE"sv) continue;
    for (const std::string& word : VcardList(value)) {
      const std::string lower = Lower(Trim(word));
      if (!lower.empty() && lower != "pref"sv) words.push_back(lower);
    }
  }
  if (!Label(p).empty()) words.push_back(Lower(Label(p)));
  std::string text = p.name;
  if (!words.empty()) text += " (" + Joined(words, ",") + ")";
  const bool data = p.binary || UpperCase(p.value.substr(0, 5)) == "DATA:"sv;
  if (!data) text += " " + Quoted(OneLineText(p.value));
  return text;
}

bool CardReader::StoreAt(Place place, Field home, Field work, const std::string& text) {
  Field target = place == Place::work ? work : home;
  if (place == Place::either && b_.Holds(home)) target = work;
  if (b_.Holds(target)) return false;
  StoreValue(target, text);
  return true;
}

void CardReader::StoreValue(Field f, const std::string& text) {
  const bool phone =
      f == Field::homePhone || f == Field::homeFax || f == Field::workPhone || f == Field::workFax;
  const size_t width = static_cast<size_t>(kRecordLayout[FieldNumber(f)].width);
  const auto stored = [&] {
    return platform::IsPrintableAscii(text) ? text.size()
                                            : platform::Utf8ToCp437(text, nullptr).size();
  };
  if (!phone || stored() <= width) {
    b_.Store(f, text);
    return;
  }
  // A number too long for its field loses its blanks, dots, hyphens and
  // parentheses first, and is cut (with a note) only when it still does not fit.
  std::string compact;
  for (char c : text) {
    if (c != ' ' && c != '.' && c != '-' && c != '(' && c != ')') compact += c;
  }
  // What was a scheme only with the hyphens in it ("te-l:555") is one now.
  b_.Store(f, WithoutTelScheme(compact));
}

void CardReader::ReadCells(const std::vector<const VcardProperty*>& cells) {
  // A cell phone: the phone of its place, then the other phone, then
  // Email/Other where no e-mail address is.
  for (const VcardProperty* p : cells) {
    const bool work = PlaceOf(*p) == Place::work;
    const Address& own = kAddresses[work ? 1 : 0];
    const Address& other = kAddresses[work ? 0 : 1];
    bool stored = false;
    for (Field f : {own.phone, other.phone, own.emailOther, other.emailOther}) {
      if (b_.Holds(f)) continue;
      StoreValue(f, PhoneText(*p));
      stored = true;
      break;
    }
    if (!stored) NoField(*p, ": the phones and Email/Other are taken");
  }
}

bool CardReader::AddressTaken(const Address& a) const {
  return b_.Holds(a.street1) || b_.Holds(a.street2) || b_.Holds(a.city) || b_.Holds(a.state) ||
         b_.Holds(a.zip);
}

void CardReader::ReadName(const VcardProperty* n, const VcardProperty* fn) {
  const std::vector<std::string_view> parts =
      n != nullptr ? VcardComponentViews(n->value) : std::vector<std::string_view>{};
  const bool named = std::any_of(parts.begin(), parts.end(),
                                 [](std::string_view c) { return !Trim(VcardText(c)).empty(); });
  if (named) {
    b_.Store(Field::lastName, Component(parts, 0));
    const std::string first = Component(parts, 1);
    const std::string middle = Component(parts, 2);
    b_.Store(Field::firstMiddle, Joined({first, middle}, " "));
    b_.Store(Field::title, Component(parts, 3));
    const std::string suffix = Component(parts, 4, ", ");
    if (!suffix.empty()) b_.Note("no field for the name's suffix " + Quoted(suffix));
    return;
  }
  if (fn == nullptr) return;
  // Only the formatted name: its last word is the last name.
  const std::string name = OneLineText(fn->value);
  const size_t blank = name.rfind(' ');
  if (blank == std::string::npos) {
    b_.Store(Field::lastName, name);
  } else {
    b_.Store(Field::lastName, name.substr(blank + 1));
    b_.Store(Field::firstMiddle, Trim(name.substr(0, blank)));
  }
}

void CardReader::ReadAddress(const VcardProperty& p) {
  const Place place = PlaceOf(p);
  const Address* a = &kAddresses[place == Place::work ? 1 : 0];
  if (place == Place::either && AddressTaken(*a)) a = &kAddresses[1];
  if (AddressTaken(*a)) {
    NoField(p, ": the " + std::string(a->type) + " address is taken");
    return;
  }
  const std::vector<std::string_view> parts = VcardComponentViews(p.value);
  // Street lines after the first (written as one street with line ends, or
  // as a list) go into street 2 with the extended address and the PO box.
  const std::vector<std::string> lines = StreetLines(parts.size() > 2 ? parts[2] : "");
  std::vector<std::string> second(lines.size() > 1 ? lines.begin() + 1 : lines.end(), lines.end());
  second.push_back(Component(parts, 1, ", "));
  second.push_back(Component(parts, 0, ", "));
  b_.Store(a->street1, lines.empty() ? "" : Trim(lines[0]));
  b_.Store(a->street2, Joined(second, ", "));
  b_.Store(a->city, Component(parts, 3, ", "));
  const std::string region = Component(parts, 4, ", ");
  const std::string code = RegionCode(region);
  b_.Store(a->state, code.empty() ? region : code);
  b_.Store(a->zip, Component(parts, 5, ", "));
  const std::string country = Component(parts, 6, ", ");
  if (!country.empty()) {
    b_.Note("no field for the country of the " + std::string(a->type) + " address " +
            Quoted(country));
  }
}

void CardReader::ReadPhones(const std::vector<const VcardProperty*>& phones, bool fax) {
  // Those that say home or work first, so that one saying neither takes
  // what is left.
  for (bool typed : {true, false}) {
    for (const VcardProperty* p : phones) {
      const Place place = PlaceOf(*p);
      if ((place != Place::either) != typed) continue;
      const Field home = fax ? kAddresses[0].fax : kAddresses[0].phone;
      const Field work = fax ? kAddresses[1].fax : kAddresses[1].phone;
      if (!StoreAt(place, home, work, PhoneText(*p))) {
        NoField(*p, fax ? ": the fax fields are taken" : ": the phone fields are taken");
      }
    }
  }
}

void CardReader::ReadEmailOthers(const std::vector<const VcardProperty*>& others,
                                 const std::vector<const VcardProperty*>& emails,
                                 const std::vector<const VcardProperty*>& cells) {
  const Field home = kAddresses[0].emailOther;
  const Field work = kAddresses[1].emailOther;
  for (const VcardProperty* p : others) {
    const Place place = p->name == kOtherProperties[1] ? Place::work : Place::home;
    if (!StoreAt(place, home, work, VcardText(p->value))) NoField(*p, ": the field is taken");
  }
  for (bool typed : {true, false}) {
    for (const VcardProperty* p : emails) {
      const Place place = PlaceOf(*p);
      if ((place != Place::either) != typed) continue;
      if (!StoreAt(place, home, work, VcardText(p->value)))
        NoField(*p, ": the Email/Other fields are taken");
    }
  }
  // The numbers TELLARA wrote from Email/Other go back there: the work
  // field for one that says work, else the home field.
  for (const VcardProperty* p : cells) {
    const Place place = PlaceOf(*p) == Place::work ? Place::work : Place::home;
    if (!StoreAt(place, home, work, PhoneText(*p))) {
      NoField(*p, ": Email/Other holds an e-mail address");
    }
  }
}

void CardReader::ReadDate(const VcardProperty& p, size_t which) {
  const std::string what = kDateNames[which];
  const std::optional<ExchangeDate> date = ParseDate(p);
  if (!date) {
    b_.Note("the " + what + " " + Quoted(OneLineText(p.value)) +
            " is not a date with a month and a day");
    return;
  }
  if (dates_[which]) {
    const ExchangeDate& had = *dates_[which];
    if (had.month != date->month || had.day != date->day || had.year != date->year) {
      NoField(p, ": there is a " + what + " already");
    }
    return;
  }
  dates_[which] = date;
  b_.StoreCheckedDate(kRecordDates[which], *date, what, OneLineText(p.value));
}

void CardReader::ReadCodes(const std::vector<const VcardProperty*>& categories) {
  std::string codes;
  for (const VcardProperty* p : categories) {
    for (const std::string& item : VcardList(p->value)) {
      const std::string category = Trim(OneLine(item));
      if (category.empty()) continue;
      // A code is one character; the others are words no field holds.
      const std::string code = platform::Utf8ToCp437(category, nullptr);
      if (code.size() == 1) {
        codes += category;
      } else {
        b_.Note("no field for the category " + Quoted(category));
      }
    }
  }
  if (!codes.empty()) b_.Store(Field::codes, codes);
}

std::string CardReader::FamilyWord(const VcardProperty& p) const {
  if (OneOf(p.name, kSpouseProperties)) return "SPOUSE";
  if (OneOf(p.name, kChildProperties)) return "KIN";
  // RELATED says it in its TYPE, Apple's related names in their label.
  const auto names = [&](const auto& words) {
    if (p.name == "RELATED"sv) {
      return p.HasTypeOf(words);
    }
    return p.name == "X-ABRELATEDNAMES"sv && OneOf(Label(p), words);
  };
  if (names(kSpouseWords)) return "SPOUSE";
  if (names(kRelativeWords)) return "KIN";
  return "";
}

void CardReader::ReadRelative(const VcardProperty& p, const std::string& word) {
  if (p.name == "RELATED"sv && IsLink(p)) {
    NoField(p, ": a link, not a name");
    return;
  }
  const std::vector<std::string> names =
      p.name == "X-CHILDREN"sv ? VcardList(p.value) : std::vector<std::string>{VcardText(p.value)};
  for (const std::string& item : names) {
    const std::string name = Trim(OneLine(item));
    if (name.empty()) continue;
    if (word == "KIN"sv) {
      StoreOther(p, name);
    } else if (!b_.Holds(kSpouse.name)) {
      b_.Store(kSpouse.name, name);
    } else {
      NoField(p, ": there is a spouse already");
    }
  }
}

void CardReader::StoreOther(const VcardProperty& p, const std::string& name) {
  const long numbered = NumericValue(p.Param(kOtherPlace));
  if (numbered >= 1 && numbered <= 3 && !b_.Holds(kRelatives[numbered].name)) {
    b_.Store(kRelatives[numbered].name, name);
    return;
  }
  for (size_t i = 1; i < kRelatives.size(); ++i) {
    if (b_.Holds(kRelatives[i].name)) continue;
    b_.Store(kRelatives[i].name, name);
    return;
  }
  NoField(p, ": Others 1 to 3 are taken");
}

ImportedContact CardReader::Read() {
  for (const VcardProperty& p : card_.properties) {
    if (p.name == "X-ABLABEL"sv && !p.group.empty())
      labels_[p.group] = LabelWord(VcardText(p.value));
  }
  // A label that says what kind of telephone, e-mail or address its item
  // is becomes the item's types.
  for (VcardProperty& p : card_.properties) {
    if (labels_.empty()) break;
    if (p.name != "TEL"sv && p.name != "EMAIL"sv && p.name != "ADR"sv) continue;
    std::vector<const char*> types;
    if (!LabelTypes(Label(p), &types)) continue;
    for (const char* type : types) p.params.emplace_back("TYPE", type);
    labels_.erase(p.group);
  }
  const VcardProperty* n = nullptr;
  const VcardProperty* fn = nullptr;
  const VcardProperty* job = nullptr;
  std::vector<const VcardProperty*> roles, addresses, phones, faxes, cells, ownCells, emails,
      others, categories, ownCodes;
  std::string kind;
  std::vector<std::pair<std::string, const VcardProperty*>> relatives;  // family word, property
  std::vector<std::pair<const Relative*, const VcardProperty*>> ownNames;
  std::vector<std::string> nicknames, remarks;
  for (const VcardProperty& p : card_.properties) {
    const std::string_view name = p.name;
    if (name == "N"sv && n == nullptr) {
      n = &p;
    } else if (name == "FN"sv) {
      if (fn == nullptr) fn = &p;
    } else if (name == "NICKNAME"sv) {
      for (const std::string& item : VcardList(p.value)) nicknames.push_back(item);
    } else if (name == "ORG"sv && !b_.Holds(Field::company)) {
      // A comma in the name is the name's ("Company, The"): only a
      // semicolon separates the organisation from its units.
      const std::vector<std::string_view> parts = VcardComponentViews(p.value);
      if (!parts.empty()) b_.Store(Field::company, OneLineText(parts[0]));
      for (size_t unit = 1; unit < parts.size(); ++unit) {
        const std::string text = Component(parts, unit);
        if (!text.empty()) b_.Note("no field for the unit " + Quoted(text) + " of ORG");
      }
    } else if (name == "TITLE"sv && job == nullptr) {
      job = &p;
    } else if (name == "ROLE"sv) {
      roles.push_back(&p);
    } else if (name == "ADR"sv) {
      addresses.push_back(&p);
    } else if (name == "TEL"sv) {
      if (p.ParamIs(vcard_map::kFieldParam, vcard_map::kEmailOtherField)) {
        ownCells.push_back(&p);
      } else if (p.HasType("FAX"sv)) {
        faxes.push_back(&p);
      } else if (p.HasTypeOf(kCellTypes)) {
        cells.push_back(&p);
      } else if (p.HasType("PAGER"sv)) {
        NoField(p);
      } else {
        phones.push_back(&p);
      }
    } else if (name == "EMAIL"sv) {
      emails.push_back(&p);
    } else if (name == kOtherProperties[0] || name == kOtherProperties[1]) {
      others.push_back(&p);
    } else if (name == "UID"sv) {
      if (uid_.empty()) uid_ = OneLineText(p.value);
    } else if (name == "KIND"sv) {
      kind = Lower(Trim(VcardText(p.value)));
    } else if (name == "AGENT"sv && Trim(p.value).empty()) {
      // The agent is the card inside this one, read as a contact of its own.
    } else if (name == "BDAY"sv) {
      ReadDate(p, 0);
    } else if (OneOf(name, kAnniversaryProperties) ||
               (name == "X-ABDATE"sv && Label(p) == "ANNIVERSARY"sv)) {
      ReadDate(p, 1);
    } else if (name == "NOTE"sv) {
      remarks.push_back(VcardText(p.value));
    } else if (name == "CATEGORIES"sv) {
      categories.push_back(&p);
    } else if (name == "X-TELLARA-CODES"sv) {
      ownCodes.push_back(&p);
    } else if (name == "X-TELLARA-WHO"sv) {
      b_.Store(Field::who, VcardText(p.value));
    } else if (const Relative* who = RelativeNamedBy(name)) {
      ownNames.emplace_back(who, &p);
    } else if (const size_t which = BirthdayNamedBy(name); which != 0) {
      ReadDate(p, which);
    } else if (std::string word = FamilyWord(p); !word.empty()) {
      relatives.emplace_back(std::move(word), &p);
    } else if (!OneOf(name, kSilentProperties)) {
      NoField(p);
    }
  }
  if (kind == "org"sv || kind == "organization"sv) {
    // An organisation's card names no person: its name is the company.
    if (!b_.Holds(Field::company) && fn != nullptr) {
      b_.Store(Field::company, OneLineText(fn->value));
    }
  } else {
    ReadName(n, fn);
  }
  if (!nicknames.empty()) b_.Store(Field::nickname, Joined(nicknames, ", "));
  if (job != nullptr) b_.Store(Field::job, VcardText(job->value));
  for (const VcardProperty* role : roles) {
    if (b_.Holds(Field::job)) {
      NoField(*role, ": the job is the TITLE");
    } else {
      b_.Store(Field::job, VcardText(role->value));
    }
  }
  for (bool typed : {true, false}) {
    for (const VcardProperty* p : addresses) {
      if ((PlaceOf(*p) != Place::either) == typed) ReadAddress(*p);
    }
  }
  ReadPhones(phones, false);
  ReadPhones(faxes, true);
  ReadEmailOthers(others, emails, ownCells);
  ReadCells(cells);
  if (!remarks.empty()) b_.Store(Field::remarks, Joined(remarks, " "));
  if (!ownCodes.empty()) {
    b_.Store(Field::codes, VcardText(ownCodes.front()->value));
  } else {
    ReadCodes(categories);
  }
  // The family: names the card gives, then the placeholders TELLARA wrote
  // for the people it has only a birthday of.
  for (const auto& [word, p] : relatives) ReadRelative(*p, word);
  for (const auto& [who, p] : ownNames) {
    if (!b_.Holds(who->name)) b_.Store(who->name, VcardText(p->value));
  }
  const bool anything = b_.HoldsAnything();
  ImportedContact contact = b_.Finish();
  contact.line = card_.line;
  contact.uid = uid_;
  // Lines skipped inside the card come first in its report.
  contact.notes.insert(contact.notes.begin(), card_.skipped.begin(), card_.skipped.end());
  if (kind == "group"sv || kind == "location"sv) {
    contact.leftOut = "a " + kind + " (KIND:" + kind + "), not a person";
  } else if (!anything) {
    contact.leftOut = "nothing in it that TELLARA holds";
  }
  return contact;
}

}  // namespace

ImportedContact ContactFromVcard(Vcard card) {
  return CardReader(std::move(card)).Read();
}

}  // namespace tellara
