#include "platform/colour_map.h"

#include <gtest/gtest.h>

namespace tellara::platform {
namespace {

TEST(ColourMap, PcToAnsiSwapsBlueAndRed) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsi(pc), expected[pc]) << "PC " << pc;
}

TEST(ColourMap, Xterm256EntriesAreNearestToVga) {
  EXPECT_EQ(PcToXterm256(0), 16);    // #000000
  EXPECT_EQ(PcToXterm256(1), 19);    // blue #0000AF
  EXPECT_EQ(PcToXterm256(2), 34);    // green #00AF00
  EXPECT_EQ(PcToXterm256(4), 124);   // red #AF0000
  EXPECT_EQ(PcToXterm256(6), 130);   // brown #AF5F00, not yellow
  EXPECT_EQ(PcToXterm256(7), 248);   // light grey #A8A8A8
  EXPECT_EQ(PcToXterm256(8), 240);   // dark grey #585858
  EXPECT_EQ(PcToXterm256(14), 227);  // yellow #FFFF5F
  EXPECT_EQ(PcToXterm256(15), 231);  // #FFFFFF
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_GE(PcToXterm256(pc), 16) << "theme colours 0-15 are not used";
  }
}

TEST(ColourMap, DepthFromTheTerminal) {
  EXPECT_EQ(DepthFor(false, 256), ColourDepth::kNone);
  EXPECT_EQ(DepthFor(true, 0), ColourDepth::kNone);
  EXPECT_EQ(DepthFor(true, 8), ColourDepth::k8);
  EXPECT_EQ(DepthFor(true, 16), ColourDepth::k16);
  EXPECT_EQ(DepthFor(true, 88), ColourDepth::k16);
  EXPECT_EQ(DepthFor(true, 256), ColourDepth::k256);
  EXPECT_EQ(DepthFor(true, 16777216), ColourDepth::k256);
}

TEST(ColourMap, MapColourAtEachDepth) {
  const struct {
    int fg, bg;
    ColourDepth depth;
    int paper;
    TerminalColour expected;
    bool boldShowsBright = false;
  } cases[] = {
      // White on blue.
      {15, 1, ColourDepth::k256, 0, {231, 19, false, false}},
      {15, 1, ColourDepth::k16, 0, {15, 4, false, false}},
      {15, 1, ColourDepth::k8, 0, {7, 4, true, false}},
      {15, 1, ColourDepth::kNone, 0, {-1, -1, true, true}},
      // Yellow (bright brown) on cyan.
      {14, 3, ColourDepth::k16, 0, {11, 6, false, false}},
      {14, 3, ColourDepth::k8, 0, {3, 6, true, false}},
      // A bright colour on its own dark form: bold alone might not show it.
      {9, 1, ColourDepth::k8, 0, {7, 4, true, false}},
      {8, 0, ColourDepth::k8, 0, {7, 0, true, false}},
      {15, 7, ColourDepth::k8, 0, {0, 7, true, false}},
      {1, 1, ColourDepth::k8, 0, {4, 4, false, false}},
      // Black on light grey.
      {0, 7, ColourDepth::k8, 0, {0, 7, false, false}},
      // Where bold shows bright, the PC's own colours: light blue, light red,
      // yellow and light cyan each on its dark form (Default Colors' prompt
      // and error boxes, help, border text), dark grey on black, white on
      // light grey.
      {9, 1, ColourDepth::k8, 0, {4, 4, true, false}, true},
      {12, 4, ColourDepth::k8, 0, {1, 1, true, false}, true},
      {14, 6, ColourDepth::k8, 0, {3, 3, true, false}, true},
      {11, 3, ColourDepth::k8, 0, {6, 6, true, false}, true},
      {8, 0, ColourDepth::k8, 0, {0, 0, true, false}, true},
      {15, 7, ColourDepth::k8, 0, {7, 7, true, false}, true},
      {14, 1, ColourDepth::k8, 0, {3, 4, true, false}, true},
      {1, 1, ColourDepth::k8, 0, {4, 4, false, false}, true},
      // It changes nothing on other depths.
      {9, 1, ColourDepth::k16, 0, {12, 4, false, false}, true},
      {9, 1, ColourDepth::kNone, 1, {-1, -1, true, false}, true},
      // Without colours: reverse off the paper, normal on it, bold when bright.
      {0, 7, ColourDepth::kNone, 0, {-1, -1, false, true}},
      {1, 3, ColourDepth::kNone, 0, {-1, -1, false, true}},
      {7, 0, ColourDepth::kNone, 0, {-1, -1, false, false}},
      {14, 0, ColourDepth::kNone, 0, {-1, -1, true, false}},
      {7, 1, ColourDepth::kNone, 1, {-1, -1, false, false}},
      {15, 0, ColourDepth::kNone, 1, {-1, -1, true, true}},
      {0, 7, ColourDepth::kNone, 7, {-1, -1, false, false}},
      // A background above 7 is taken modulo 8, a foreground modulo 16.
      {16 + 4, 9, ColourDepth::k16, 0, {1, 4, false, false}},
      {7, 9, ColourDepth::kNone, 1, {-1, -1, false, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapColour(c.fg, c.bg, c.depth, c.paper, c.boldShowsBright), c.expected)
        << "fg " << c.fg << " bg " << c.bg << " depth " << static_cast<int>(c.depth) << " paper "
        << c.paper << (c.boldShowsBright ? ", bold shows bright" : "");
  }
}

TEST(ColourMap, BoldShowsBrightOnTheLinuxConsoleOnly) {
  for (const char* type : {"linux", "linux-16color", "linux-c"}) {
    EXPECT_TRUE(BoldShowsBright(type)) << type;
  }
  for (const char* type : {"xterm", "screen", "vt100", "linuxx", "xterm-linux", ""}) {
    EXPECT_FALSE(BoldShowsBright(type)) << type;
  }
}

}  // namespace
}  // namespace tellara::platform
