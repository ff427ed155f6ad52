#define NCURSES_NOMACROS 1
#include "platform/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace tellara::platform {
namespace {

// The PC codes are written out as numbers here, so that the decoder and the
// names of platform/keys.h are both held to them.
std::string Ext(int scan) {
  return keys::Extended(scan);
}
std::string Byte(int b) {
  return keys::Ordinary(b);
}

TEST(KeyDecoder, KeyCodes) {
  const struct {
    int code;
    std::string expected;
  } cases[] = {
      {KEY_UP, Ext(72)},     {KEY_DOWN, Ext(80)},      {KEY_LEFT, Ext(75)},  {KEY_RIGHT, Ext(77)},
      {KEY_HOME, Ext(71)},   {KEY_END, Ext(79)},       {KEY_PPAGE, Ext(73)}, {KEY_NPAGE, Ext(81)},
      {KEY_IC, Ext(82)},     {KEY_DC, Ext(83)},        {KEY_F(1), Ext(59)},  {KEY_F(2), Ext(60)},
      {KEY_F(3), Ext(61)},   {KEY_F(9), Ext(67)},      {KEY_F(10), Ext(68)}, {KEY_BTAB, Ext(15)},
      {KEY_ENTER, Byte(13)}, {KEY_BACKSPACE, Byte(8)}, {KEY_A1, Ext(71)},    {KEY_C3, Ext(81)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKey({true, c.code, keyname(c.code)}), c.expected) << keyname(c.code);
  }
}

TEST(KeyDecoder, ExtendedKeysByName) {
  // Codes of extended keys change from run to run; their names do not.
  const struct {
    const char* name;
    std::string expected;
  } cases[] = {
      {"kHOM5", Ext(119)}, {"kEND5", Ext(117)}, {"khome", Ext(71)},
      {"kend", Ext(79)},   {"kcbt", Ext(15)},   {"kcbt2", Ext(15)},
      {"kf1", Ext(59)},    {"kf5", Ext(63)},    {"kcuu1", Ext(72)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKey({true, KEY_MAX + 37, c.name}), c.expected) << c.name;
  }
  EXPECT_EQ(DecodeKey({true, KEY_RESIZE, keyname(KEY_RESIZE)}), std::nullopt);
  EXPECT_EQ(DecodeKey({true, KEY_MOUSE, keyname(KEY_MOUSE)}), std::nullopt);
}

// Keys the terminal description names and the PC has no code for (Alt-Down,
// Ctrl-Up, Shift-F1 as F13, Shift-Up as "scroll back"): one extended key that
// every screen refuses with its beep, never a key dropped without a sound.
TEST(KeyDecoder, KeysWithoutAPcCodeAreTheUnknownKey) {
  const TerminalKey cases[] = {
      {true, KEY_MAX + 38, "kDN3"}, {true, KEY_MAX + 39, "kUP5"}, {true, KEY_MAX + 40, ""},
      {true, KEY_F(13), "kf13"},    {true, KEY_F(25), "kf25"},    {true, KEY_SR, "kri"},
      {true, KEY_SF, "kind"},       {true, KEY_SLEFT, "kLFT"},    {true, KEY_SDC, "kDC"},
  };
  for (const auto& key : cases) {
    EXPECT_EQ(DecodeKey(key), Ext(keys::kUnknown)) << key.name << " " << key.value;
  }
}

TEST(KeyDecoder, Characters) {
  const struct {
    int ch;
    std::optional<std::string> expected;
  } cases[] = {
      {'a', Byte('a')},       {'Z', Byte('Z')},       {' ', Byte(' ')},     {'~', Byte('~')},
      {13, Byte(13)},         {10, Byte(13)},         {127, Byte(8)},       {8, Byte(8)},
      {27, Byte(27)},         {9, Byte(9)},           {3, Byte(3)},         {4, Byte(4)},
      {16, Byte(16)},         {19, Byte(19)},         {17, Byte(17)},       {0, std::nullopt},
      {0xE9, Byte(130)},      {0xFC, Byte(129)},      {0xA3, Byte(156)},    {0xA0, Byte(255)},
      {0x20AC, std::nullopt}, {0x25BA, std::nullopt}, {0x85, std::nullopt}, {-1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKey({false, c.ch, ""}), c.expected) << "character " << c.ch;
  }
}

// What followed an Esc within the escape delay: a letter or a digit makes the
// Alt key with the PC's scan code; anything else leaves Esc and the key apart.
TEST(KeyDecoder, AltKeys) {
  const struct {
    TerminalKey next;
    std::optional<std::string> expected;
  } cases[] = {
      {{false, 'q', ""}, Ext(16)},
      {{false, 'Q', ""}, Ext(16)},
      {{false, 'p', ""}, Ext(25)},
      {{false, 'a', ""}, Ext(30)},
      {{false, 'l', ""}, Ext(38)},
      {{false, 'z', ""}, Ext(44)},
      {{false, 'y', ""}, Ext(21)},
      {{false, 'N', ""}, Ext(49)},
      {{false, 'm', ""}, Ext(50)},
      {{false, '1', ""}, Ext(120)},
      {{false, '9', ""}, Ext(128)},
      {{false, '0', ""}, Ext(129)},
      {{false, 27, ""}, std::nullopt},
      {{false, '[', ""}, std::nullopt},
      {{false, ' ', ""}, std::nullopt},
      {{false, '\r', ""}, std::nullopt},
      {{false, '-', ""}, std::nullopt},
      {{false, 0xE9, ""}, std::nullopt},
      {{true, KEY_UP, "kcuu1"}, std::nullopt},
      {{true, 'y', ""}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeAltKey(c.next), c.expected)
        << (c.next.isKeyCode ? "key code " : "character ") << c.next.value;
  }
}

TerminalKey Char(int ch) {
  return {false, ch, ""};
}
std::vector<TerminalKey> Chars(const std::string& text) {
  std::vector<TerminalKey> out;
  for (unsigned char c : text) out.push_back(Char(c));
  return out;
}

// An Esc with what came right after it: Esc alone, an Alt key, or a control
// sequence the terminal description does not name (the terminal library then
// hands over Esc and the rest as characters), and how many of the keys after
// the Esc it takes.
TEST(KeyDecoder, EscapeBursts) {
  const std::string esc = Byte(27), unknown = Ext(keys::kUnknown);
  const TerminalKey up{true, KEY_UP, "kcuu1"};
  const struct {
    const char* what;
    std::vector<TerminalKey> after;
    EscapeBurst expected;
  } cases[] = {
      {"Esc alone", {}, {esc, 0}},
      {"Esc, then Esc: two keys", Chars("\033"), {esc, 0}},
      {"Esc, then Esc and Up decoded", {up}, {esc, 0}},
      {"Alt-Q pastes", Chars("q"), {Ext(16), 1}},
      {"Alt-y and a key typed behind it", Chars("yz"), {Ext(21), 1}},
      {"Alt-7", Chars("7"), {Ext(126), 1}},
      {"Alt-Enter", Chars("\r"), {unknown, 1}},
      {"Alt-Enter as line feed", Chars("\n"), {unknown, 1}},
      {"Alt-Space", Chars(" "), {unknown, 1}},
      {"Alt-Tab", Chars("\t"), {unknown, 1}},
      {"Alt-Backspace", Chars("\x7f"), {unknown, 1}},
      {"Alt-Backspace as ^H", Chars("\b"), {unknown, 1}},
      {"Alt-Backspace decoded", {{true, KEY_BACKSPACE, "kbs"}}, {unknown, 1}},
      {"Alt-comma", Chars(","), {unknown, 1}},
      {"Alt-semicolon", Chars(";"), {unknown, 1}},
      {"Alt-Ctrl-P", Chars("\x10"), {unknown, 1}},
      {"Alt with a letter outside ASCII", {Char(0xE9)}, {unknown, 1}},
      {"Alt-[", Chars("["), {unknown, 1}},
      {"Alt-O", Chars("O"), {Ext(24), 1}},
      {"Ctrl-Up", Chars("[1;5A"), {unknown, 5}},
      {"Shift-Up and a key behind it", Chars("[1;2Ax"), {unknown, 5}},
      {"Alt-Up", Chars("[1;3A"), {unknown, 5}},
      {"Shift-F1", Chars("[1;2P"), {unknown, 5}},
      {"Ctrl-PgDn", Chars("[6;5~"), {unknown, 5}},
      {"a private sequence", Chars("[?25h"), {unknown, 5}},
      {"a sequence cut short", Chars("[1;5"), {unknown, 4}},
      {"a sequence broken by a key code", {Char('['), Char('1'), up}, {unknown, 2}},
      {"the Linux console's F6 to F10 style", Chars("[17;2~"), {unknown, 6}},
      {"the Linux console's F1 style", Chars("[[A"), {unknown, 3}},
      {"a modified F1 in the SS3 form", Chars("O2P"), {unknown, 3}},
      {"an SS3 key", Chars("Ox"), {unknown, 2}},
      {"Alt-O and Enter", Chars("O\r"), {Ext(24), 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeEscapeBurst(c.after), c.expected) << c.what;
  }
}

// While the keys after an Esc are a control sequence short of its final
// byte, the next key belongs to it.
TEST(KeyDecoder, ControlSequenceGoesOnToItsFinalByte) {
  const struct {
    std::string after;
    bool goesOn;
  } cases[] = {
      {"", false},  {"[", true},      {"[1", true},    {"[1;5", true}, {"[1;5A", false},
      {"[?", true}, {"[6;5~", false}, {"[[", true},    {"[[A", false}, {"O", true},
      {"O2", true}, {"O2P", false},   {"OP", false},   {"O\r", false}, {"[1\r", false},
      {"q", false}, {"\r", false},    {"\033", false}, {"[A", false},  {"[1;5Ax", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeSequenceGoesOn(Chars(c.after)), c.goesOn) << "Esc" << c.after;
  }
  EXPECT_FALSE(EscapeSequenceGoesOn({{true, KEY_UP, "kcuu1"}}));
}

}  // namespace
}  // namespace tellara::platform
