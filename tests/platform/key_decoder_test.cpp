#define NCURSES_NOMACROS 1
#include "platform/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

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
  EXPECT_EQ(DecodeKey({true, KEY_MAX + 38, "kDN3"}), std::nullopt);
  EXPECT_EQ(DecodeKey({true, KEY_MAX + 38, ""}), std::nullopt);
  EXPECT_EQ(DecodeKey({true, KEY_RESIZE, keyname(KEY_RESIZE)}), std::nullopt);
  EXPECT_EQ(DecodeKey({true, KEY_MOUSE, keyname(KEY_MOUSE)}), std::nullopt);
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

}  // namespace
}  // namespace tellara::platform
