#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tellara::platform {
namespace {

TEST(Cp437, GlyphsOfKeyCodes) {
  const struct {
    int code;
    char32_t glyph;
  } cases[] = {
      {0, U' '},        {1, U'\u263A'},   {16, U'\u25BA'},  {17, U'\u25C4'},  {24, U'\u2191'},
      {25, U'\u2193'},  {26, U'\u2192'},  {27, U'\u2190'},  {65, U'A'},       {127, U'\u2302'},
      {130, U'\u00E9'}, {159, U'\u0192'}, {176, U'\u2591'}, {179, U'\u2502'}, {186, U'\u2551'},
      {196, U'\u2500'}, {201, U'\u2554'}, {205, U'\u2550'}, {218, U'\u250C'}, {219, U'\u2588'},
      {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<unsigned char>(c.code)), c.glyph) << "code " << c.code;
  }
}

TEST(Cp437, NoControlCharacterReachesTheTerminal) {
  for (int code = 0; code < 256; ++code) {
    char32_t u = Cp437ToUnicode(static_cast<unsigned char>(code));
    EXPECT_FALSE(u < 32 || (u >= 127 && u < 160)) << "code " << code << " maps to a control";
    char a = Cp437ToAscii(static_cast<unsigned char>(code));
    EXPECT_TRUE(a >= 32 && a < 127) << "code " << code;
  }
}

TEST(Cp437, UnicodeTableHasNoDuplicates) {
  // Otherwise a typed character could not find its way back.
  for (int a = 1; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      EXPECT_NE(kCp437Unicode[a], kCp437Unicode[b]) << a << " and " << b;
    }
  }
}

TEST(Cp437, AsciiStandInNeverBlanksAVisibleGlyph) {
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    EXPECT_NE(Cp437ToAscii(static_cast<unsigned char>(code)), ' ') << "code " << code;
  }
  EXPECT_EQ(Cp437ToAscii(196), '-');
  EXPECT_EQ(Cp437ToAscii(179), '|');
  EXPECT_EQ(Cp437ToAscii(218), '+');
  EXPECT_EQ(Cp437ToAscii(205), '=');
  EXPECT_EQ(Cp437ToAscii(130), 'e');
  EXPECT_EQ(Cp437ToAscii(159), 'f');
  EXPECT_EQ(Cp437ToAscii(16), '>');
}

TEST(Cp437, TypedCharactersMapBack) {
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_EQ(UnicodeToCp437(U'\u00E9'), 130);
  EXPECT_EQ(UnicodeToCp437(U'\u00FC'), 129);
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), 255);
  EXPECT_EQ(UnicodeToCp437(U'\u2550'), 205);
  // Not in the code page.
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\u00C3'), std::nullopt);
  // Pictures of control codes do not become controls.
  EXPECT_EQ(UnicodeToCp437(U'\u25BA'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\u2302'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\x10'), std::nullopt);
}

TEST(Cp437, Utf8ForThePrinterKeepsLineControls) {
  const std::string in =
      std::string("Caf\x82 \xCD\xCD\r\n\f") + "\x9F" + "1" + std::string(1, '\0');
  EXPECT_EQ(Cp437ToUtf8KeepingLineEnds(in), "Caf\u00E9 \u2550\u2550\r\n\f\u01921 ");
  EXPECT_EQ(Cp437ToUtf8KeepingLineEnds(std::string("\t\x1B")), "\u25CB\u2190");
  std::string astral;
  AppendUtf8(astral, U'\U0001F600');
  EXPECT_EQ(astral, "\xF0\x9F\x98\x80");
}

TEST(Cp437, Utf8FromOutsideGetsTheClosestLetterForWhatTheCodePageLacks) {
  const struct {
    const char* utf8;
    const char* cp437;
    std::vector<Cp437Substitution> substitutions;
  } cases[] = {
      {"Ann Lee", "Ann Lee", {}},
      // Letters code page 437 has: é 130, Ñ 165, ß 225, ½ 171.
      {"Jos\xC3\xA9 N\xC3\xB1"
       "o \xC3\x9F \xC2\xBD",
       "Jos\x82 N\xA4o \xE1 \xAB",
       {}},
      // Letters it lacks: the letter without its accent.
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "L\xA2"
       "dz",
       {{"\xC5\x81", "L"}, {"\xC5\xBA", "z"}}},
      {"\xC3\x83o Jo\xC3\xA3o", "Ao Joao", {{"\xC3\x83", "A"}, {"\xC3\xA3", "a"}}},
      {"\xC5\x92uvre", "OEuvre", {{"\xC5\x92", "OE"}}},
      // A decomposed é (e and the combining acute) is the letter é.
      {"Rene\xCC\x81", "Ren\x82", {}},
      // Typographic quotes and dashes become plain ones; others "?", once each.
      {"O\xE2\x80\x99"
       "Brien \xE2\x80\x93 \xE2\x82\xAC\xE2\x82\xAC",
       "O'Brien - ??",
       {{"\xE2\x80\x99", "'"}, {"\xE2\x80\x93", "-"}, {"\xE2\x82\xAC", "?"}}},
      // Glyphs of the control codes never come back as control codes.
      {"\xE2\x99\xAA\xE2\x96\xBA", "??", {{"\xE2\x99\xAA", "?"}, {"\xE2\x96\xBA", "?"}}},
      // Line ends and tabs are blanks; CR LF is one.
      {"one\r\ntwo\tthree\nfour", "one two three four", {}},
  };
  for (const auto& c : cases) {
    std::vector<Cp437Substitution> substitutions;
    EXPECT_EQ(Utf8ToCp437(c.utf8, &substitutions), c.cp437) << c.utf8;
    EXPECT_EQ(substitutions, c.substitutions) << c.utf8;
  }
}

TEST(Cp437, TextGoesOutAsUtf8GlyphsAndComesBackTheSame) {
  std::string every;
  for (int code = 32; code < 256; ++code) {
    if (code != 127) every += static_cast<char>(code);
  }
  const std::string utf8 = Cp437ToUtf8AllGlyphs(every);
  std::vector<Cp437Substitution> substitutions;
  EXPECT_EQ(Utf8ToCp437(utf8, &substitutions), every);
  EXPECT_TRUE(substitutions.empty());
  // A control byte a record should not hold leaves as its glyph, never raw.
  EXPECT_EQ(Cp437ToUtf8AllGlyphs("a\rb\x10"),
            "a\xE2\x99\xAA"
            "b\xE2\x96\xBA");
}

}  // namespace
}  // namespace tellara::platform
