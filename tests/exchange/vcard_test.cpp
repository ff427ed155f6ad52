// The vCard reader as other programs' files need it (folding, quoted-
// printable, CHARSET, escapes, TYPE as parameters or lists, groups, several
// cards, the damage that stops it) and the writer's folding and escaping.
#include "exchange/vcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tellara {
namespace {

// The text with its line feeds turned into CR LF.
std::string Crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const VcardProperty& Only(const VcardFile& file, const std::string& name) {
  static const VcardProperty none;
  for (const VcardProperty& p : file.cards.at(0).properties) {
    if (p.name == name) return p;
  }
  ADD_FAILURE() << "no " << name;
  return none;
}

TEST(VcardReader, UnfoldsDecodesAndKeepsTheLineOfEachProperty) {
  const VcardFile file =
      ReadVcards(Crlf("BEGIN:VCARD\n"
                      "VERSION:2.1\n"
                      "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\n"
                      "NOTE;ENCODING=QUOTED-PRINTABLE:first=0D=0A=\n"
                      "second\n"
                      "ADR;HOME;CHARSET=ISO-8859-1:;;Stra\xDF"
                      "e 1;K\xF6ln\n"
                      "TITLE:a long title that a writer\n"
                      " folded\n"
                      "\tand folded again\n"
                      "item1.EMAIL;type=INTERNET;type=HOME:a@example.com\n"
                      "TEL;TYPE=\"work,voice\";PREF=1:+1 555\n"
                      "LABEL;TYPE=work:\"a: b\"\n"
                      "END:VCARD\n"));
  ASSERT_FALSE(file.damage) << file.damage->message;
  ASSERT_EQ(file.cards.size(), 1u);
  EXPECT_EQ(Only(file, "N").value, "M\xC3\xBCller;J\xC3\xBCrgen;;;");
  EXPECT_EQ(Only(file, "NOTE").value, "first\r\nsecond") << "a soft line break of quoted-printable";
  EXPECT_EQ(Only(file, "ADR").value,
            ";;Stra\xC3\x9F"
            "e 1;K\xC3\xB6ln");
  EXPECT_TRUE(Only(file, "ADR").HasType("home")) << "a bare 2.1 parameter is a type";
  EXPECT_EQ(Only(file, "TITLE").value, "a long title that a writerfoldedand folded again");
  EXPECT_EQ(Only(file, "TITLE").line, 7);
  EXPECT_EQ(Only(file, "EMAIL").group, "ITEM1");
  EXPECT_TRUE(Only(file, "EMAIL").HasType("home"));
  EXPECT_TRUE(Only(file, "EMAIL").HasType("Internet"));
  EXPECT_TRUE(Only(file, "TEL").HasType("WORK")) << "a quoted TYPE list";
  EXPECT_TRUE(Only(file, "TEL").HasType("voice"));
  EXPECT_FALSE(Only(file, "TEL").HasType("home"));
  EXPECT_EQ(Only(file, "TEL").Param("PREF"), "1");
  EXPECT_EQ(Only(file, "LABEL").value, "\"a: b\"") << "the first colon ends the name";
  EXPECT_EQ(Only(file, "TEL").line, 11);
}

TEST(VcardReader, SeveralCardsAnyLineEndsAndCardsInsideCardsSkipped) {
  const VcardFile file = ReadVcards(
      "\xEF\xBB\xBF"
      "begin:vcard\nVERSION:3.0\nFN:One\nend:vcard\n\n"
      "BEGIN:VCARD\rVERSION:2.1\rFN:Two\r"
      "AGENT:\rBEGIN:VCARD\rFN:Agent\rEND:VCARD\r"
      "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ\r"
      "SkZJRgABAQ==\r"
      "\r"
      "END:VCARD\r"
      "BEGIN:VCARD\r\nFN:Three\r\nEND:VCARD");
  ASSERT_FALSE(file.damage) << file.damage->message;
  ASSERT_EQ(file.cards.size(), 3u);
  std::vector<std::string> names;
  for (const Vcard& card : file.cards) {
    for (const VcardProperty& p : card.properties) {
      if (p.name == "FN") names.push_back(p.value);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(file.cards[1].line, 6);
  EXPECT_TRUE(file.cards[1].properties.back().binary);
}

TEST(VcardReader, DamageNamesItsLine) {
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"BEGIN:VCARD\nFN:A\nthis is no property\nEND:VCARD\n", 3,
       "this line is no vCard property (it has no \":\")"},
      {"BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\n", 5,
       "the card that begins on line 4 has no END:VCARD"},
      {"BEGIN:VCARD\nFN:A\nEND:VCARD\nstray text\n", 4,
       "this line stands outside BEGIN:VCARD and END:VCARD"},
      {"BEGIN:VCARD\nFN:A\nEND:VCARD\nEND:VCARD\n", 4, "END:VCARD without a BEGIN:VCARD before it"},
  };
  for (const auto& c : cases) {
    const VcardFile file = ReadVcards(c.text);
    ASSERT_TRUE(file.damage) << c.text;
    EXPECT_EQ(file.damage->line, c.line) << c.text;
    EXPECT_EQ(file.damage->message, c.message) << c.text;
    EXPECT_TRUE(file.cards.empty());
  }
}

TEST(VcardValues, StructuredValuesListsAndEscapes) {
  const std::vector<std::string> parts = VcardComponents("Doe\\; Jr;John\\, Q;;Dr.,Prof.;");
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(VcardText(parts[0]), "Doe; Jr");
  EXPECT_EQ(VcardList(parts[1]), (std::vector<std::string>{"John, Q"}));
  EXPECT_EQ(VcardList(parts[3]), (std::vector<std::string>{"Dr.", "Prof."}));
  EXPECT_EQ(VcardText("line\\none\\Ntwo \\\\ \\x"), "line\none\ntwo \\ \\x");
  EXPECT_EQ(VcardList("a\\\\,b"), (std::vector<std::string>{"a\\", "b"}))
      << "an escaped backslash does not escape the comma after it";
  EXPECT_EQ(VcardEscape("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
}

TEST(VcardWriter, FoldsAt75OctetsNeverInsideACharacter) {
  std::string ae;
  for (int i = 0; i < 60; ++i) ae += "\xC3\xA4";  // ä, two octets each
  const std::vector<std::string> values = {std::string(200, 'x'), "x" + ae, std::string(75, 'y')};
  std::string out;
  for (const std::string& value : values) AppendVcardLine(out, "NOTE:" + value);
  ASSERT_EQ(out.substr(out.size() - 2), "\r\n");
  size_t start = 0;
  for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = out.substr(start, end - start);
    EXPECT_LE(line.size(), 75u) << line;
    // A folded line goes on after one blank, never with the rest of a character.
    const bool goesOn = out.compare(end + 2, 1, " ") == 0;
    if (goesOn) {
      EXPECT_NE(static_cast<unsigned char>(out[end + 3]) & 0xC0, 0x80u) << line;
    }
  }
  // What is written reads back as it was.
  const VcardFile file = ReadVcards("BEGIN:VCARD\r\n" + out + "END:VCARD\r\n");
  ASSERT_FALSE(file.damage);
  ASSERT_EQ(file.cards[0].properties.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(file.cards[0].properties[i].value, values[i]);
  }
}

}  // namespace
}  // namespace tellara
