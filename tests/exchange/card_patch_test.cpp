// Cards changed a field at a time: the shapes other programs write (a
// server's sorted 3.0 card with LF line ends, a 2.1 card in quoted-
// printable, Apple's and khard's properties TELLARA has no field for), each
// changed in one or two fields, keeps every other property byte for byte
// and reads back as the new values.
#include "exchange/card_patch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "exchange/imported_contact.h"
#include "exchange/vcard.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "test_support.h"

namespace tellara {
namespace {

// The cards' dates are checked against the day of a headless clock.
class CardPatch : public ::testing::Test {
 protected:
  void SetUp() override { platform::current.clock = &clock_; }
  void TearDown() override { platform::current = platform::Platform{}; }

 private:
  platform::HeadlessClock clock_;
};

const CardStamp kStamp{"b5a2c2c4-9c3e-4f3a-8d6e-0c1f3a5b7d90", "20260102T030405Z"};

ContactRecord Read(const std::string& text) {
  const VcardFile file = ReadVcards(text);
  EXPECT_EQ(file.cards.size(), 1u) << text;
  return file.cards.empty() ? ContactRecord() : RecordOfCard(file.cards.front());
}

// The text with its folded lines joined.
std::string Unfolded(std::string text) {
  for (const char* fold : {"\r\n ", "\n "}) {
    for (size_t at; (at = text.find(fold)) != std::string::npos;) text.erase(at, strlen(fold));
  }
  return text;
}

// The UTF-8 value of a field the card reads.
std::string Value(const ContactRecord& r, Field f) {
  return platform::Cp437ToUtf8AllGlyphs(r.Get(f));
}

struct PatchCase {
  const char* what;
  std::string card;
  std::vector<std::pair<Field, std::string>> changes;  // in UTF-8
  std::string expected;           // the whole patched card; empty to check only what follows
  std::vector<std::string> kept;  // lines the patched card holds as they were
  std::map<Field, std::string> reads;
  bool exact = true;
};

const std::string kServerCard =  // as Radicale stores a card and vdirsyncer downloads it
    "BEGIN:VCARD\n"
    "VERSION:3.0\n"
    "UID:dee-1\n"
    "EMAIL;TYPE=HOME:dee@home.example\n"
    "EMAIL;TYPE=WORK:dee@work.example\n"
    "EMAIL:dee@third.example\n"
    "FN:Dee Park\n"
    "IMPP:xmpp:dee@example.com\n"
    "N:Park;Dee;;;\n"
    "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk\n"
    "TEL;TYPE=HOME:555-0100\n"
    "URL:http://example.com/dee\n"
    "END:VCARD\n";

// `text` with `from` (which it holds once) replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// An address whose street is longer than TELLARA's field, with a region
// TELLARA holds as its code and a country it has no field for.
const std::string kLongStreetCard =
    "BEGIN:VCARD\nVERSION:3.0\nUID:x\nN:Lee;Ann;;;\n"
    "ADR;TYPE=HOME:;;1234 Long Boulevard of Forty Characters;Springfield;Illinois;62701;USA\n"
    "END:VCARD\n";

std::vector<PatchCase> Cases() {
  return {
      {"a server's card: a phone changed, every other line stays where it was",
       kServerCard,
       {{Field::homePhone, "555-0199"}},
       Replaced(Replaced(kServerCard, "TEL;TYPE=HOME:555-0100\n", "TEL;TYPE=home,voice:555-0199\n"),
                "END:VCARD\n", "REV:20260102T030405Z\nEND:VCARD\n"),
       {},
       {{Field::homePhone, "555-0199"}}},
      {"the name changed: the suffix stays, FN follows, CR LF stays",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:sp\r\nFN:Simon Perreault\r\n"
       "N:Perreault;Simon;;;ing. jr,M.Sc.\r\nREV:19990101T000000Z\r\nEND:VCARD\r\n",
       {{Field::lastName, "Perrault"}},
       "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:sp\r\nFN:Simon Perrault\r\n"
       "N:Perrault;Simon;;;ing. jr,M.Sc.\r\nREV:20260102T030405Z\r\nEND:VCARD\r\n",
       {},
       {{Field::lastName, "Perrault"}, {Field::firstMiddle, "Simon"}}},
      {"the city changed: a street longer than TELLARA's field stays whole, the country too",
       kLongStreetCard,
       {{Field::homeCity, "Shelbyville"}},
       "",
       {"ADR;TYPE=HOME:;;1234 Long Boulevard of Forty Characters;Shelbyville;Illinois;62701;"
        "USA\n"},
       {{Field::homeCity, "Shelbyville"}, {Field::homeStreet1, "1234 Long Boulevard of Forty C"}}},
      {"street 1 changed: the street is TELLARA's now, the rest of the address stays",
       kLongStreetCard,
       {{Field::homeStreet1, "1 Short Street"}},
       "",
       {"ADR;TYPE=HOME:;;1 Short Street;Springfield;Illinois;62701;USA\n"},
       {{Field::homeStreet1, "1 Short Street"}, {Field::homeState, "IL"}}},
      {"a 2.1 card in quoted-printable: the address is written again in UTF-8",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:M=C3=BCller;J=C3=BCrgen\r\n"
       "ADR;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:;;K=C3=B6lnstr. 1;K=C3=B6ln;;50667;\r\n"
       "END:VCARD\r\n",
       {{Field::homeZip, "50668"}},
       "",
       {"N:M=C3=BCller;J=C3=BCrgen\r\n", "ADR;TYPE=HOME:;;Kölnstr. 1;Köln;;50668;\r\n"},
       {{Field::homeStreet1, "Kölnstr. 1"}, {Field::homeZip, "50668"}}},
      {"ORG keeps its units; TITLE is TELLARA's",
       "BEGIN:VCARD\nVERSION:4.0\nUID:x\nN:Lee;Ann;;;\nORG:Acme;Research;Lab\nTITLE:Chemist\n"
       "END:VCARD\n",
       {{Field::company, "Acme Widgets"}, {Field::job, "Head chemist"}},
       "",
       {"ORG:Acme Widgets;Research;Lab\n", "TITLE:Head chemist\n"},
       {{Field::company, "Acme Widgets"}, {Field::job, "Head chemist"}}},
      {"codes: the categories that are words stay; both lists of codes follow",
       "BEGIN:VCARD\nVERSION:4.0\nUID:x\nN:Lee;Ann;;;\nCATEGORIES:friends,A\n"
       "X-TELLARA-CODES:A\nEND:VCARD\n",
       {{Field::codes, "AB"}},
       "",
       {"CATEGORIES:friends,A,B\n", "X-TELLARA-CODES:AB\n"},
       {{Field::codes, "AB"}}},
      {"a birthday changes as a whole date",
       "BEGIN:VCARD\nVERSION:3.0\nUID:x\nN:Lee;Ann;;;\nBDAY:1980-01-02\nNOTE:kept\nEND:VCARD\n",
       {{Field::birthMonth, "03"}, {Field::birthDay, "04"}, {Field::birthYear, "1981"}},
       "",
       {"BDAY:19810304\n", "NOTE:kept\n"},
       {{Field::birthMonth, "03"}, {Field::birthDay, "04"}, {Field::birthYear, "1981"}}},
      {"the home phone removed: a phone of no place, which was the work phone, stays that",
       "BEGIN:VCARD\nVERSION:3.0\nUID:x\nN:Lee;Ann;;;\nTEL;TYPE=HOME:111\nTEL:222\n"
       "END:VCARD\n",
       {{Field::homePhone, ""}},
       "",
       {},
       {{Field::homePhone, ""}, {Field::workPhone, "222"}}},
      {"a field the card had no property for, on a card without a UID",
       "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nX-CUSTOM:kept\nEND:VCARD\n",
       {{Field::workPhone, "555-0123"}},
       "BEGIN:VCARD\nVERSION:3.0\nUID:b5a2c2c4-9c3e-4f3a-8d6e-0c1f3a5b7d90\nN:Lee;Ann;;;\n"
       "X-CUSTOM:kept\nTEL;TYPE=work,voice:555-0123\nREV:20260102T030405Z\nEND:VCARD\n",
       {},
       {{Field::workPhone, "555-0123"}}},
      // TELLARA has no field for the third address; once the first is gone
      // it reads as the home address, and it is the other side's to keep.
      {"the home e-mail removed: a third address stays and reads in its place",
       kServerCard,
       {{Field::homeEmailOther, ""}},
       "",
       {"EMAIL;TYPE=WORK:dee@work.example\n", "EMAIL:dee@third.example\n"},
       {{Field::homeEmailOther, "dee@third.example"}},
       false},
  };
}

TEST_F(CardPatch, ChangesOnlyTheFieldsChangedAndKeepsTheRest) {
  for (const PatchCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const ContactRecord before = Read(c.card);
    ContactRecord after = before;
    for (const auto& [f, value] : c.changes) after.Set(f, platform::Utf8ToCp437(value));
    const PatchedCard patched = PatchCard(c.card, after, DifferingFields(after, before), kStamp);
    if (!c.expected.empty()) {
      EXPECT_EQ(patched.text, c.expected);
    }
    for (const std::string& line : c.kept) {
      EXPECT_NE(Unfolded(patched.text).find(line), std::string::npos) << line << "\nin\n"
                                                                      << patched.text;
    }
    const ContactRecord reread = Read(patched.text);
    for (const auto& [f, value] : c.reads) EXPECT_EQ(Value(reread, f), value) << FieldName(f);
    EXPECT_EQ(patched.exact, c.exact);
    // Every other field reads as before.
    for (int f = 1; f <= kFieldCount; ++f) {
      if (c.exact && !DifferingFields(after, before).test(static_cast<size_t>(f))) {
        EXPECT_EQ(reread.Get(FieldAt(f)), before.Get(FieldAt(f))) << FieldName(FieldAt(f));
      }
    }
    // A line end of the card's own kind.
    const bool crlf = c.card.find("\r\n") != std::string::npos;
    for (size_t at = patched.text.find('\n'); at != std::string::npos;
         at = patched.text.find('\n', at + 1)) {
      ASSERT_EQ(at > 0 && patched.text[at - 1] == '\r', crlf) << "line ends mixed:\n"
                                                              << patched.text;
    }
  }
}

TEST_F(CardPatch, TextThatIsNoSingleCardIsNotPatched) {
  ContactRecord r;
  r.Set(Field::lastName, "Lee");
  for (const char* text : {"", "BEGIN:VCARD\nN:Lee\n",
                           "BEGIN:VCARD\nN:A;;;;\nEND:VCARD\nBEGIN:VCARD\nN:B;;;;\nEND:VCARD\n"}) {
    EXPECT_EQ(PatchCard(text, r, FieldSet().set(FieldNumber(Field::lastName)), kStamp).text, "")
        << text;
  }
}

// A parameter of bytes that are no UTF-8, longer than a folded line: the
// line written again is UTF-8 and folded, and the patch ends.
TEST_F(CardPatch, AParameterThatIsNoUtf8IsWrittenAsUtf8) {
  const std::string card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nADR;HOME;X-" +
                           std::string(90, '\xBB') + "=1:;;Main St;Salem;;01970;\r\nEND:VCARD\r\n";
  const ContactRecord before = Read(card);
  ContactRecord after = before;
  after.Set(Field::homeZip, "01971");
  PatchedCard patched;
  ASSERT_EQ(testing::RunInChild([&] {
              patched = PatchCard(card, after, DifferingFields(after, before), kStamp);
              return platform::IsUtf8(patched.text) ? 0 : 1;
            }),
            0)
      << "the patch did not end, or is no UTF-8";
  patched = PatchCard(card, after, DifferingFields(after, before), kStamp);
  EXPECT_EQ(Read(patched.text).Get(Field::homeZip), "01971");
}

TEST_F(CardPatch, ANewContactsCardCarriesItsUidAndRevAndReadsAsTheRecord) {
  ContactRecord r;
  r.Set(Field::lastName, "Lee");
  r.Set(Field::firstMiddle, "Ann");
  r.Set(Field::homeCity, "K\x94ln");
  const std::string text = NewCardText(r, kStamp);
  EXPECT_TRUE(
      text.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:b5a2c2c4-9c3e-4f3a-8d6e-0c1f3a5b7d90\r\n"
                       "REV:20260102T030405Z\r\nFN:Ann Lee\r\n"))
      << text;
  EXPECT_EQ(Read(text), r);
  EXPECT_EQ(RecordAsStored(r), r);
}

}  // namespace
}  // namespace tellara
