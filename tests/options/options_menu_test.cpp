// The OPTIONS MENU: layout, dispatch, and the menu drawn again after each
// screen.
#include "options/options_menu.h"

#include "core/settings.h"
#include "option_test_support.h"
#include "options/colors_menu.h"
#include "options/custom_colors.h"
#include "options/date_check_options.h"
#include "options/personal_data.h"
#include "options/sound_effects.h"
#include "platform/keys.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"

namespace tellara::testing {
namespace {

class OptionsMenuTest : public OptionScreenTest {
 protected:
  // Runs the menu; true when it returned, false when the keys ran out.
  bool RunMenu() {
    try {
      OptionsMenu();
      return true;
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
  }
};

TEST_F(OptionsMenuTest, Layout) {
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(7, CentreColumn(25), 25), " O P T I O N S   M E N U ");
  const struct {
    int row, col;
    const char* number;
    const char* rest;
  } entries[] = {
      {11, 12, "1  U", "pdate Personal Data"}, {13, 12, "2  S", "et Date Check"},
      {15, 12, "3  T", "oggle Sound Effects"}, {11, 48, "4  A", "djust Print Options"},
      {13, 48, "5  C", "hange Screen Colors"}, {15, 48, "6  R", "eturn to Main Menu"},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(Text(e.row, e.col, 4), e.number);
    EXPECT_EQ(At(e.row, e.col + 3).fg, colTextHighlight_fg) << e.number;
    EXPECT_EQ(Text(e.row, e.col + 4, static_cast<int>(std::string(e.rest).size())), e.rest);
    EXPECT_EQ(At(e.row, e.col + 4).fg, colText_fg) << e.number;
  }
  EXPECT_EQ(Text(25, 73, 8), "ESC=Back");
  EXPECT_EQ(menuKind, MenuKind::Submenu);
}

TEST_F(OptionsMenuTest, ReturnKeys) {
  for (const char* key : {"6", "R", "r", "\x1b"}) {
    Type(key);
    EXPECT_TRUE(RunMenu()) << key;
    EXPECT_EQ(hp.keyboard.Pending(), 0u) << key;
  }
}

TEST_F(OptionsMenuTest, EachScreenThenTheMenuAgain) {
  const struct {
    const char* keys;
    const char* title;
    int titleRow;
  } cases[] = {
      {"1", "PERSONAL DATA", 3},
      {"u", "PERSONAL DATA", 3},
      {"2", "DATE CHECK OPTIONS", 1},
      {"S", "DATE CHECK OPTIONS", 1},
      {"3", "SOUND EFFECTS", 6},
      {"t", "SOUND EFFECTS", 6},
      {"4", "P R I N T   O P T I O N S   M E N U", 6},
      {"A", "P R I N T   O P T I O N S   M E N U", 6},
      {"5", "C O L O R S   M E N U", 6},
      {"c", "C O L O R S   M E N U", 6},
  };
  for (const auto& c : cases) {
    ScreenAtRead screen(hp, 2);  // the key of the menu, then the screen's first key
    platform::current.keyboard = &screen;
    Type(c.keys);
    Key(keys::kEsc);  // leaves the screen (or the COLORS MENU) unchanged
    EXPECT_FALSE(RunMenu());
    ASSERT_TRUE(screen.taken);
    EXPECT_NE(screen.shot.RowText(c.titleRow).find(c.title), std::string::npos) << c.keys;
    EXPECT_EQ(Text(7, CentreColumn(25), 25), " O P T I O N S   M E N U ") << c.keys;
  }
}

// F1 on the menu, and F1, F2 and F3 on each of its screens, show the page of
// their own topic; after Esc the screen is drawn again.
TEST_F(OptionsMenuTest, HelpKeysShowTheirPagesThenTheScreenAgain) {
  using keys::kF1;
  using keys::kF2;
  using keys::kF3;
  const struct {
    void (*screen)();
    int key;
    const char* topic;
    int titleRow;
    const char* title;
  } cases[] = {
      {OptionsMenu, kF1, "OPTIONS MENU", 7, " O P T I O N S   M E N U "},
      {PersonalDataScreen, kF1, "UPDATING PERSONAL DATA", 3, "PERSONAL DATA"},
      {PersonalDataScreen, kF2, "EDITING KEYS", 3, "PERSONAL DATA"},
      {PersonalDataScreen, kF3, "EDITING TIPS", 3, "PERSONAL DATA"},
      {DateCheckOptionsScreen, kF1, "SETTING DATE CHECKS", 1, "DATE CHECK OPTIONS"},
      {DateCheckOptionsScreen, kF2, "EDITING KEYS", 1, "DATE CHECK OPTIONS"},
      {DateCheckOptionsScreen, kF3, "EDITING TIPS", 1, "DATE CHECK OPTIONS"},
      {SoundEffectsScreen, kF1, "TOGGLING SOUND ON/OFF", 6, "SOUND EFFECTS"},
      {SoundEffectsScreen, kF2, "EDITING KEYS", 6, "SOUND EFFECTS"},
      {SoundEffectsScreen, kF3, "EDITING TIPS", 6, "SOUND EFFECTS"},
      {ColorsMenu, kF1, "COLORS MENU", 6, " C O L O R S   M E N U "},
      {CustomColorsScreen, kF1, "CUSTOM COLORS", 1, "CUSTOM COLORS"},
      {CustomColorsScreen, kF2, "EDITING KEYS", 1, "CUSTOM COLORS"},
      {CustomColorsScreen, kF3, "EDITING TIPS", 1, "CUSTOM COLORS"},
  };
  // Runs the screen until the keys run out.
  auto run = [](void (*screen)()) {
    try {
      screen();
    } catch (const platform::KeyScriptExhausted&) {
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " / " + c.topic);
    Ext(c.key);
    run(c.screen);
    EXPECT_NE(Find(1, " Help:  " + std::string(c.topic) + " "), 0) << ScreenDump();

    Ext(c.key);
    Key(keys::kEsc);  // leaves the help viewer
    run(c.screen);
    EXPECT_NE(Find(c.titleRow, c.title), 0) << ScreenDump();
    EXPECT_EQ(Find(1, " Help:  "), 0) << ScreenDump();
    EXPECT_FALSE(dir.Exists("zeb.cfg"));
  }
}

TEST_F(OptionsMenuTest, ColoursChosenShowWhenTheMenuIsDrawnAgain) {
  Type("52");  // the COLORS MENU, the 2nd Color Alternate
  Key(keys::kEsc);
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(7, CentreColumn(25), 25), " O P T I O N S   M E N U ");
  EXPECT_EQ(At(1, 2).fg, 13) << "the frame in light magenta on magenta";
  EXPECT_EQ(At(1, 2).bg, 5);
  EXPECT_EQ(At(4, 10).bg, 3) << "the work space on cyan";
}

TEST_F(OptionsMenuTest, StatusLineShowsSavedDayCounts) {
  // Date check: empty both day counts, save; the menu shows Past=0 and Warn=0.
  Type("2");
  for (int i = 0; i < 4; ++i) Key(keys::kTab);
  Key(keys::kCtrlD);
  Key(keys::kTab);
  Key(keys::kCtrlD);
  Ext(keys::kF10);
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(Text(25, 39, 8), "Past=0  ");
  EXPECT_EQ(Text(25, 52, 8), "Warn=0  ");
}

}  // namespace
}  // namespace tellara::testing
