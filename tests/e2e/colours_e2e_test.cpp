// The screen colours in a real terminal, read from the escape sequences tmux
// keeps: a scheme chosen and still there after a restart, a terminal without
// colours in normal and reverse video, and the chart on eight colours.
#include <regex>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace tellara::e2e {
namespace {

// How one character cell looks: terminal colour numbers (-1 for the
// terminal's default) and attributes.
struct Look {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
};

// One character of the screen and its look.
struct ScreenCell {
  std::string glyph;  // UTF-8
  Look look;
};

void ApplySgr(const std::string& parameters, Look& look) {
  std::vector<int> p;
  size_t start = 0;
  for (;;) {
    const size_t end = parameters.find(';', start);
    const std::string part = parameters.substr(start, end - start);
    p.push_back(part.empty() ? 0 : std::stoi(part));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) {
      look = Look{};
    } else if (n == 1) {
      look.bold = true;
    } else if (n == 22) {
      look.bold = false;
    } else if (n == 7) {
      look.reverse = true;
    } else if (n == 27) {
      look.reverse = false;
    } else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (n == 38 ? look.fg : look.bg) = p[i + 2];
      i += 2;
    } else if (n >= 30 && n <= 37) {
      look.fg = n - 30;
    } else if (n >= 40 && n <= 47) {
      look.bg = n - 40;
    } else if (n >= 90 && n <= 97) {
      look.fg = n - 90 + 8;
    } else if (n == 39) {
      look.fg = -1;
    } else if (n == 49) {
      look.bg = -1;
    }
  }
}

// The rows of a `capture-pane -e` capture (from 1), each its characters (from
// column 1) with the look the escape sequences before them gave them. The
// capture carries the look on from one line to the next.
std::vector<std::vector<ScreenCell>> Cells(const std::string& capture) {
  std::vector<std::vector<ScreenCell>> rows(1);
  Look look;
  for (size_t i = 0; i < capture.size();) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < capture.size() && (capture[end] < '@' || capture[end] > '~')) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        ApplySgr(capture.substr(i + 2, end - i - 2), look);
      }
      i = end + 1;
    } else if (c == '\n') {
      rows.emplace_back();
      ++i;
    } else {
      size_t len = 1;
      while (i + len < capture.size() && (capture[i + len] & 0xC0) == 0x80) ++len;
      rows.back().push_back({capture.substr(i, len), look});
      i += len;
    }
  }
  return rows;
}

// The cell at (row, col), from 1; a blank in the default look past the end
// of a captured line.
ScreenCell At(const std::vector<std::vector<ScreenCell>>& cells, int row, int col) {
  if (row < 1 || row > static_cast<int>(cells.size())) return {" ", {}};
  const auto& line = cells[row - 1];
  if (col < 1 || col > static_cast<int>(line.size())) return {" ", {}};
  return line[col - 1];
}

// From the main menu to the COLORS MENU.
bool OpenColorsMenu(const TmuxSession& session) {
  session.Type("6");
  if (!session.WaitFor("O P T I O N S   M E N U")) return false;
  session.Type("5");
  return session.WaitFor("C O L O R S   M E N U");
}

// From the COLORS MENU back to the main menu.
bool BackToMainMenu(const TmuxSession& session) {
  session.Send("Escape");
  if (!session.WaitFor("O P T I O N S   M E N U")) return false;
  session.Send("Escape");
  return session.WaitFor("M A I N   M E N U");
}

// The 256-colour entries the program uses for the PC colours of the 2nd
// Color Alternate's frame, header, title and work space.
constexpr int kLightMagenta = 207, kMagenta = 127, kLightCyan = 87, kCyan = 37, kLightGrey = 248,
              kBlue = 19;

TEST(ColoursE2e, SecondColorAlternateStaysAfterARestart) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  {
    TmuxSession session(dir);
    ASSERT_TRUE(session.PassTitleScreen());
    ASSERT_TRUE(OpenColorsMenu(session));
    session.Type("2");
    // The menu is drawn again at once in the new colours.
    ASSERT_TRUE(session.WaitUntil(
        [&] { return At(Cells(session.ScreenWithEscapes()), 1, 2).look.fg == kLightMagenta; }, 10,
        "the COLORS MENU in the 2nd Color Alternate"));
    ASSERT_TRUE(BackToMainMenu(session));
    EXPECT_EQ(session.ExitFromMainMenu(), 0);
  }
  EXPECT_NE(dir.Read("zeb.cfg").find("\r\n13\r\n5\r\n11\r\n5\r\n7\r\n1\r\n"), std::string::npos)
      << "Border, Border Text and Border Title saved";

  TmuxSession session(dir);
  ASSERT_TRUE(session.PassTitleScreen());
  ASSERT_TRUE(session.WaitFor("Filters=NONE"));
  const auto cells = Cells(session.ScreenWithEscapes());
  const struct {
    int row, col;
    const char* glyph;
    int fg, bg;  // fg -1: a blank, whose foreground tmux does not keep
    const char* what;
  } expected[] = {
      {1, 2, "\u2554", kLightMagenta, kMagenta, "frame corner (Border)"},
      {1, 10, "\u2550", kLightMagenta, kMagenta, "frame line (Border)"},
      {10, 2, "\u2551", kLightMagenta, kMagenta, "frame side (Border)"},
      {24, 79, "\u255D", kLightMagenta, kMagenta, "frame corner (Border)"},
      {1, 37, "T", kLightGrey, kBlue, "program title (Border Title)"},
      {2, 4, "T", kLightCyan, kMagenta, "user's name (Border Text)"},
      {4, 10, " ", -1, kCyan, "inside the frame (WorkSpace)"},
      {10, 16, "o", kBlue, kCyan, "menu entry (Text)"},
  };
  for (const auto& e : expected) {
    const ScreenCell cell = At(cells, e.row, e.col);
    EXPECT_EQ(cell.glyph, e.glyph) << e.what;
    if (e.fg >= 0) {
      EXPECT_EQ(cell.look.fg, e.fg) << e.what;
    }
    EXPECT_EQ(cell.look.bg, e.bg) << e.what;
  }
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

// Without colours the frame, the status line and the boxes stand in reverse
// video on the work space's normal video; bright text is bold.
TEST(ColoursE2e, WithoutColoursBoxesAreReversed) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir, "", 80, 25, "", "vt100");
  ASSERT_TRUE(session.PassTitleScreen());
  ASSERT_TRUE(session.WaitFor("Filters=NONE"));
  const std::string capture = session.ScreenWithEscapes();
  const auto cells = Cells(capture);
  const struct {
    int row, col;
    const char* glyph;
    bool reverse, bold;
    const char* what;
  } expected[] = {
      {1, 2, "\u2554", true, false, "frame (Border, dark blue on cyan)"},
      {1, 37, "T", true, true, "program title (Border Title, white on red)"},
      {2, 4, "T", true, true, "user's name (Border Text)"},
      {4, 10, " ", false, false, "inside the frame (WorkSpace; a blank shows no bold)"},
      {10, 16, "o", false, true, "menu entry (Text, light cyan)"},
      {6, 32, "M", true, true, "menu title (Prompt Box Highlight)"},
      {19, 20, "\u2554", true, true, "selection prompt box (Prompt Box)"},
      {25, 1, "F", true, true, "status line (Help)"},
  };
  for (const auto& e : expected) {
    const ScreenCell cell = At(cells, e.row, e.col);
    EXPECT_EQ(cell.glyph, e.glyph) << e.what;
    EXPECT_EQ(cell.look.reverse, e.reverse) << e.what;
    EXPECT_EQ(cell.look.bold, e.bold) << e.what;
  }
  EXPECT_FALSE(std::regex_search(capture, std::regex("\033\\[([0-9;]*;)?([34][0-7]|[34]8;)")))
      << "no colours sent";
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

// On eight colours every sample of the CUSTOM COLORS chart shows its number
// in a colour other than its background, the bright ones too (unless the
// colour value means the same colour for both: nothing shows there, and the
// terminal, with too few colour pairs for every combination, may hold
// blanks).
TEST(ColoursE2e, ChartOnEightColoursShowsEveryNumber) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  TmuxSession session(dir, "", 80, 25, "", "screen");
  ASSERT_TRUE(session.PassTitleScreen());
  ASSERT_TRUE(OpenColorsMenu(session));
  session.Type("7");
  ASSERT_TRUE(session.WaitFor("Prompt Box Highlight"));
  const auto cells = Cells(session.ScreenWithEscapes());
  for (int b = 0; b < 8; ++b) {
    for (int f = 0; f < 16; ++f) {
      const int value = 16 * b + f;
      std::string text;
      for (int col = 5 * f + 1; col <= 5 * f + 5; ++col) text += At(cells, b + 3, col).glyph;
      const std::string number = std::to_string(value);
      if (f == b) continue;  // the same colour for text and background
      EXPECT_EQ(text, " " + std::string(3 - number.size(), ' ') + number + " ");
      const Look look = At(cells, b + 3, 5 * f + 4).look;
      // The terminal's default colours are light grey on black.
      const int fg = look.fg < 0 ? 7 : look.fg, bg = look.bg < 0 ? 0 : look.bg;
      EXPECT_NE(fg, bg) << value;
      EXPECT_EQ(look.bold, f >= 8) << value;
    }
  }
  session.Send("Escape");  // the screen unchanged
  ASSERT_TRUE(session.WaitFor("C O L O R S   M E N U"));
  ASSERT_TRUE(BackToMainMenu(session));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

}  // namespace
}  // namespace tellara::e2e
