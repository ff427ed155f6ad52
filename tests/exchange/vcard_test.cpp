// The vCard reader as other programs' files need it (folding, quoted-
// printable, CHARSET, escapes, TYPE as parameters or lists, groups, several
// cards, cards inside cards, the lines skipped and said) and the writer's
// folding and escaping.
#include "exchange/vcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace tellara {
namespace {

// The text with its line feeds turned into CR LF.
std::string Crlf(const std::string& text) {
  // Every LF gets a CR put before it, so "a\nb" becomes "a\r\nb". The input must hold bare LFs,
  // since a CR LF already in it would come out as CR CR LF.
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Gives the first property of that name in the first card. With no match it records a failure and
// returns the empty static, so the reference stays valid and the remaining checks still run. The
// result otherwise points into the file passed in, which must outlive it. Without a card, at(0)
// throws, hence the check of the card count before the first call.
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
  ASSERT_TRUE(file.outside.empty());
  ASSERT_EQ(file.cards.size(), 1u);
  EXPECT_TRUE(file.cards[0].skipped.empty());
  EXPECT_EQ(Only(file, "N").value, "M\xC3\xBCller;J\xC3\xBCrgen;;;");
  // =0D=0A is a line break that belongs to the value and stays. The lone "=" at the end of the
  // line joins the next line on without adding anything.
  EXPECT_EQ(Only(file, "NOTE").value, "first\r\nsecond") << "a soft line break of quoted-printable";
  EXPECT_EQ(Only(file, "ADR").value,
            ";;Stra\xC3\x9F"
            "e 1;K\xC3\xB6ln");
  EXPECT_TRUE(Only(file, "ADR").HasType("home")) << "a bare 2.1 parameter is a type";
  // Unfolding takes away the line end and the one blank or tab after it, so the words run
  // together: a writer that wants a space there must write it besides the folding blank.
  EXPECT_EQ(Only(file, "TITLE").value, "a long title that a writerfoldedand folded again");
  EXPECT_EQ(Only(file, "TITLE").line, 7);
  // The group is split off the name and given in capitals, so "item1.EMAIL" is found as EMAIL.
  EXPECT_EQ(Only(file, "EMAIL").group, "ITEM1");
  EXPECT_TRUE(Only(file, "EMAIL").HasType("home"));
  // Types compare without regard to case, and a second type parameter adds to the first instead of
  // replacing it.
  EXPECT_TRUE(Only(file, "EMAIL").HasType("Internet"));
  EXPECT_TRUE(Only(file, "TEL").HasType("WORK")) << "a quoted TYPE list";
  EXPECT_TRUE(Only(file, "TEL").HasType("voice"));
  EXPECT_FALSE(Only(file, "TEL").HasType("home"));
  EXPECT_EQ(Only(file, "TEL").Param("PREF"), "1");
  EXPECT_EQ(Only(file, "LABEL").value, "\"a: b\"") << "the first colon ends the name";
  EXPECT_EQ(Only(file, "TEL").line, 11);
}

// The FN of each card, in the order the reader gives them.
std::vector<std::string> Names(const VcardFile& file) {
  // A card without an FN leaves no entry, and one with two would leave two, so a wrong count shows
  // up in the comparison as well as a wrong order.
  std::vector<std::string> names;
  for (const Vcard& card : file.cards) {
    for (const VcardProperty& p : card.properties) {
      if (p.name == "FN") names.push_back(p.value);
    }
  }
  return names;
}

TEST(VcardReader, SeveralCardsAnyLineEndsAndCardsInsideCardsReadAsCardsOfTheirOwn) {
  // Three kinds of line end in one text: LF in the first card, CR alone in the second and its
  // agent, CR LF in the third, whose END has no line end at all. The byte order mark is a literal
  // of its own because the "b" of "begin" would be taken into the hex escape.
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
  ASSERT_TRUE(file.outside.empty());
  // The agent's card ends before the card around it, yet it comes after it: the order is that of
  // the BEGIN lines.
  EXPECT_EQ(Names(file), (std::vector<std::string>{"One", "Two", "Agent", "Three"}));
  EXPECT_EQ(file.cards[1].line, 6);
  EXPECT_EQ(file.cards[2].line, 10);
  // The second base64 line has no leading blank and no colon. It must be taken as part of the
  // photo, up to the empty line, or it would turn up among the skipped lines checked next.
  EXPECT_TRUE(file.cards[1].properties.back().binary) << "the photo goes on after the agent";
  for (const Vcard& card : file.cards) EXPECT_TRUE(card.skipped.empty());
}

TEST(VcardReader, ALineThatIsNoPropertyIsSkippedAndSaidTheRestIsRead) {
  const struct {
    const char* what;
    const char* text;
    std::vector<std::string> names;
    std::vector<std::string> skipped;  // inside the cards
    std::vector<std::string> outside;
  } cases[] = {
      {"no colon",
       "BEGIN:VCARD\nFN:A\nthis is no property\nN:A;;;;\nEND:VCARD\n",
       {"A"},
       {"line 3 skipped: it is no vCard property (it has no \":\")"},
       {}},
      {"comments inside and outside",
       "# exported\nBEGIN:VCARD\n# a note\nFN:A\nEND:VCARD\n",
       {"A"},
       {"line 3 skipped: a comment"},
       {"line 1 skipped: a comment"}},
      {"a value continued after a backslash",
       "BEGIN:VCARD\nNOTE:one\\\ntwo\nFN:A\nEND:VCARD\n",
       {"A"},
       {"line 3 skipped: it goes on from a value that ends in a backslash, which vCard does not "
        "continue"},
       {}},
      {"text between cards and a stray end",
       "BEGIN:VCARD\nFN:A\nEND:VCARD\nstray text\nEND:VCARD\nBEGIN:VCARD\nFN:B\nEND:VCARD\n",
       {"A", "B"},
       {},
       {"line 4 skipped: it stands outside BEGIN:VCARD and END:VCARD",
        "line 5 skipped: END:VCARD without a BEGIN:VCARD before it"}},
      {"a card cut off at the end",
       "BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\n",
       {"A"},
       {},
       {"line 4: the card that begins here has no END:VCARD and is left out"}},
      {"three nested cards, the outer one never ended",
       "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\nEND:VCARD\nBEGIN:VCARD\nFN:C\nEND:VCARD\n",
       {"B", "C"},
       {},
       {"line 1: the card that begins here has no END:VCARD and is left out"}},
      {"three nested cards, all ended",
       "BEGIN:VCARD\nFN:A\nBEGIN:VCARD\nFN:B\nBEGIN:VCARD\nFN:C\nEND:VCARD\nEND:VCARD\nEND:VCARD\n",
       {"A", "B", "C"},
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const VcardFile file = ReadVcards(c.text);
    EXPECT_EQ(Names(file), c.names);
    std::vector<std::string> skipped;
    for (const Vcard& card : file.cards) {
      skipped.insert(skipped.end(), card.skipped.begin(), card.skipped.end());
    }
    EXPECT_EQ(skipped, c.skipped);
    EXPECT_EQ(file.outside, c.outside);
  }
}

TEST(LineReader, LooksAtEachByteAtMostTwiceWhateverTheLineEndsAndPieces) {
  // Old Mac files end their lines with CR alone: a search for LF alone
  // would scan to the end of the file for every line.
  std::string cr;
  for (int i = 0; i < 20000; ++i) cr += "NOTE:line " + std::to_string(i) + "\r";
  // Five lines: "a" ends with CR LF, "b" with CR, "c" with LF, the fourth is empty, and the CR
  // after "d" must not begin a sixth.
  const std::string mixed = "a\r\nb\rc\n\r\nd\r";
  // The cast gives both list entries the same type; cr is not const and mixed is, and the loop
  // could not deduce one type from the two pointers.
  for (const std::string* text : {static_cast<const std::string*>(&cr), &mixed}) {
    // Size 0 stands for the reader given the whole text. Sizes 1 and 2 part the first CR LF of the
    // mixed text between two pieces, where a reader could wrongly see two line ends.
    for (size_t pieceSize : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{4096}}) {
      SCOPED_TRACE(pieceSize);
      size_t at = 0;
      LineReader whole(*text);
      // Once the text is used up, substr at its very end gives an empty piece, which is the
      // reader's sign that no more follows.
      LineReader pieces([&]() -> std::string_view {
        const std::string_view piece = std::string_view(*text).substr(at, pieceSize);
        at += piece.size();
        return piece;
      });
      LineReader& lines = pieceSize == 0 ? whole : pieces;
      std::vector<std::string> got;
      for (std::string_view line; lines.Next(&line);) got.emplace_back(line);
      // The CR text has 308890 bytes, so the limit is 617780; a scan to the end for each of its
      // 20000 lines would look at about three thousand million.
      EXPECT_LE(lines.BytesExamined(), 2 * text->size()) << "linear, not once a line";
      if (text == &mixed) {
        EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c", "", "d"}));
      } else {
        ASSERT_EQ(got.size(), 20000u);
        EXPECT_EQ(got.back(), "NOTE:line 19999");
        EXPECT_EQ(lines.Number(), 20000);
      }
    }
  }
}

TEST(VcardValues, StructuredValuesListsAndEscapes) {
  // Splitting leaves the escapes in place, and each part is decoded afterwards. Decoded first,
  // "Doe\; Jr" would fall into two parts. The empty third part and the one after the last
  // semicolon both count, which makes five.
  const std::vector<std::string> parts = VcardComponents("Doe\\; Jr;John\\, Q;;Dr.,Prof.;");
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(VcardText(parts[0]), "Doe; Jr");
  EXPECT_EQ(VcardList(parts[1]), (std::vector<std::string>{"John, Q"}));
  EXPECT_EQ(VcardList(parts[3]), (std::vector<std::string>{"Dr.", "Prof."}));
  // Both \n and \N become a line feed and a doubled backslash becomes one, while an unknown escape
  // such as \x keeps its backslash.
  EXPECT_EQ(VcardText("line\\none\\Ntwo \\\\ \\x"), "line\none\ntwo \\ \\x");
  EXPECT_EQ(VcardList("a\\\\,b"), (std::vector<std::string>{"a\\", "b"}))
      << "an escaped backslash does not escape the comma after it";
  EXPECT_EQ(VcardEscape("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
}

TEST(VcardWriter, FoldsAt75OctetsNeverInsideACharacter) {
  std::string ae;
  for (int i = 0; i < 60; ++i) ae += "\xC3\xA4";  // ä, two octets each
  // "NOTE:x" takes 6 octets, so the two-octet letters begin at even offsets and the one at 74
  // would be cut by a fold at 75: that line has to stop at 74. Without the "x" they would fit
  // exactly and prove nothing. The 75 y's make 80 octets with the name, just over one line.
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
      // Octets of the form 10xxxxxx continue a UTF-8 character: 0xA4 masked with 0xC0 gives 0x80,
      // while the first octet 0xC3 gives 0xC0.
      EXPECT_NE(static_cast<unsigned char>(out[end + 3]) & 0xC0, 0x80u) << line;
    }
  }
  // What is written reads back as it was.
  const VcardFile file = ReadVcards("BEGIN:VCARD\r\n" + out + "END:VCARD\r\n");
  ASSERT_TRUE(file.outside.empty());
  ASSERT_EQ(file.cards[0].properties.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(file.cards[0].properties[i].value, values[i]);
  }
}

// Octets that are no UTF-8 (continuation octets with no character they
// belong to), more than a line holds: the line is still folded, at 75
// octets, and the writing ends.
TEST(VcardWriter, FoldsALineOfOctetsThatAreNoCharacters) {
  // 207 octets in all. A fold that steps back to where a character begins finds no such place
  // among the 200, and must still move forward.
  const std::string line = "X-NOTE:" + std::string(200, '\xBB');
  std::string out;
  ASSERT_EQ(testing::RunInChild([&] {
              AppendVcardLine(out, line);
              return 0;
            }),
            0)
      << "the folding never ended";
  // Written again here because what the child appended does not reach this string; otherwise the
  // line would be in it twice.
  AppendVcardLine(out, line);
  size_t start = 0;
  std::string unfolded;
  for (size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LE(end - start, 75u);
    // Each line but the first loses its folding blank; start is 0 for the first line alone.
    unfolded += out.substr(start == 0 ? start : start + 1, end - (start == 0 ? start : start + 1));
  }
  EXPECT_EQ(unfolded, line);
}

}  // namespace
}  // namespace tellara
