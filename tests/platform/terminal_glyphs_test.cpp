#include "platform/terminal_glyphs.h"

#include <gtest/gtest.h>

namespace tellara::platform {
namespace {

// Each code as the character set shows it: its own character where the set
// has it, 0 where the alternate character set or an ASCII stand-in must do.
TEST(LocaleGlyphs, EachCodeInTheLocalesOwnCharacterSet) {
  const struct {
    const char* charset;
    unsigned char code;
    char32_t expected;
  } cases[] = {
      // Latin-1 has the half and the accented letters, not the lines.
      {"ISO-8859-1", 0xAB, U'\u00BD'},  // ½
      {"ISO-8859-1", 0x82, U'\u00E9'},  // é
      {"ISO-8859-1", 0x80, U'\u00C7'},  // Ç
      {"ISO-8859-1", 0x9C, U'\u00A3'},  // £
      {"ISO-8859-1", 0xF8, U'\u00B0'},  // °
      {"ISO-8859-1", 0xE1, U'\u00DF'},  // ß
      {"ISO-8859-1", 0x14, U'\u00B6'},  // ¶, a glyph of a control code
      {"ISO-8859-1", 0xFF, U'\u00A0'},  // the no-break space
      {"ISO-8859-1", 'A', U'A'},
      {"ISO-8859-1", 0, U' '},
      {"ISO-8859-1", 0xCD, 0},  // ═
      {"ISO-8859-1", 0xDB, 0},  // █
      {"ISO-8859-1", 0x9F, 0},  // ƒ
      {"ISO-8859-1", 0x10, 0},  // ►
      {"ISO-8859-1", 0x7F, 0},  // ⌂
      // Latin-9 gave the place of ½ to œ.
      {"ISO-8859-15", 0xAB, 0},
      {"ISO-8859-15", 0x82, U'\u00E9'},
      // ASCII (the C locale) has nothing beyond it.
      {"ANSI_X3.4-1968", 0xAB, 0},
      {"ANSI_X3.4-1968", 0x82, 0},
      {"ANSI_X3.4-1968", 0xFF, 0},
      {"ANSI_X3.4-1968", '~', U'~'},
      // KOI8-R has the lines, single and double.
      {"KOI8-R", 0xCD, U'\u2550'},
      {"KOI8-R", 0xC4, U'\u2500'},
      {"KOI8-R", 0x82, 0},
      // A set whose characters need shift sequences writes none of them.
      {"ISO-2022-JP", 0xCD, 0},
      {"ISO-2022-JP", 'x', U'x'},
      // An unknown set: ASCII only.
      {"NO-SUCH-CHARSET", 0x82, 0},
      {"NO-SUCH-CHARSET", 'q', U'q'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocaleGlyphs(c.charset)[c.code], c.expected)
        << c.charset << " code " << static_cast<int>(c.code);
  }
}

// In a set of its own, every code shows as its own character.
TEST(LocaleGlyphs, CodePage437HasEverything) {
  const auto glyphs = LocaleGlyphs("IBM437");
  for (int code = 0x80; code < 0x100; ++code) EXPECT_NE(glyphs[code], 0u) << code;
}

}  // namespace
}  // namespace tellara::platform
