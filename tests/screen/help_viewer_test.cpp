// The help viewer: the page layout, the cross-reference letters, M, H and Esc,
// refused keys, and the failures of missing or damaged help files.
#include "screen/help_viewer.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/settings.h"
#include "help_format.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "screen/help_test_support.h"
#include "screen/menu_engine.h"
#include "screen/screen_io.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

using keys::kF1;
using keys::kF2;
using keys::kF3;

const std::vector<std::pair<int, int>> kBeep = {{100, 4}};

class HelpViewerTest : public HelpTest {
 protected:
  // Shows the help for `topic` on the queued keys; true when the viewer
  // returned (Esc), false when it was still waiting for a key.
  bool RunHelp(const std::string& topic) {
    helpTopic = topic;
    try {
      ShowHelp();
    } catch (const platform::KeyScriptExhausted&) {
      return false;
    }
    return true;
  }

  // The failure ShowHelp raised for `topic`, or number -1 when it raised none.
  Failure FailureOf(const std::string& topic) {
    helpTopic = topic;
    try {
      ShowHelp();
    } catch (const Failure& failure) {
      return failure;
    } catch (const platform::KeyScriptExhausted&) {
    }
    return Failure{-1, 0, "no failure"};
  }
};

TEST_F(HelpViewerTest, DrawsThePageInItsFrame) {
  colHelp_fg = 14, colHelp_bg = 6;
  colDataField_fg = 15, colDataField_bg = 1;
  help::HelpPage other{"OTHER", "X=Nothing", {"not this page"}};
  help::HelpPage page{"COMPLETE REPORT MENU", "P=Printing, D=Text File", {"First line", ""}};
  page.lines.push_back(std::string(76, 'w'));
  for (int k = 3; k < 21; ++k) page.lines.push_back("line " + std::to_string(k + 1));
  page.lines.push_back("Last line");
  WriteHelpFiles({other, page});
  Key(keys::kEsc);
  ASSERT_TRUE(RunHelp("COMPLETE REPORT MENU"));

  auto isHelp = [&](int row, int col) {
    return At(row, col).fg == colHelp_fg && At(row, col).bg == colHelp_bg;
  };
  auto isDataField = [&](int row, int col) {
    return At(row, col).fg == colDataField_fg && At(row, col).bg == colDataField_bg;
  };
  // Row 1: the double top line, the 29-character title bracketed by joints.
  EXPECT_EQ(Text(1, 1, 24), "\xC9" + std::string(22, '\xCD') + "\xB5");
  EXPECT_EQ(Text(1, 25, 29), " Help:  COMPLETE REPORT MENU ");
  EXPECT_EQ(Text(1, 54, 27), "\xC6" + std::string(25, '\xCD') + "\xBB");
  EXPECT_TRUE(isHelp(1, 1) && isHelp(1, 24) && isHelp(1, 54) && isHelp(1, 80));
  EXPECT_TRUE(isDataField(1, 25) && isDataField(1, 53));

  // Rows 2 to 23: the page's 22 records from column 3, inside the side lines.
  EXPECT_EQ(Text(2, 1, 14), "\xBA First line  ");
  EXPECT_EQ(Text(3, 2, 78), std::string(78, ' ')) << "an empty record is an empty line";
  EXPECT_EQ(Text(4, 3, 78), std::string(76, 'w') + " \xBA");
  EXPECT_EQ(Text(23, 3, 10), "Last line ");
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(At(row, 1).ch, 0xBA) << row;
    EXPECT_EQ(At(row, 80).ch, 0xBA) << row;
    EXPECT_TRUE(isHelp(row, 1) && isHelp(row, 3) && isHelp(row, 80)) << row;
  }

  // Row 24: the bottom line with the gap for the hint, and the down-tee.
  EXPECT_EQ(Text(24, 1, 26), "\xC8" + std::string(24, '\xCD') + "\xB5");
  EXPECT_EQ(Text(24, 27, 27), " For Additional Help, Type ");
  EXPECT_EQ(Text(24, 54, 27),
            "\xC6" + std::string(17, '\xCD') + "\xCB" + std::string(7, '\xCD') + "\xBC");
  EXPECT_TRUE(isDataField(24, 27) && isHelp(24, 26) && isHelp(24, 72));

  // Row 25: the cross-reference line, M and H, the divider and Esc.
  EXPECT_EQ(Text(25, 1, 58), "P=Printing, D=Text File" + std::string(35, ' '));
  EXPECT_EQ(Text(25, 59, 22),
            "M=Main H=Help\xBA"
            "ESC=Exit");
  EXPECT_TRUE(isDataField(25, 1) && isDataField(25, 58) && isDataField(25, 59));
  EXPECT_TRUE(isHelp(25, 72));
  EXPECT_TRUE(isDataField(25, 73) && isDataField(25, 80));

  EXPECT_EQ(helpSeeAlso, "P=Printing, D=Text File");
  EXPECT_TRUE(Tones().empty());
}

TEST_F(HelpViewerTest, TitlesAreCentredByTheirLength) {
  const struct {
    std::string topic;
    int titleCol;  // the joints stand just before and just after the title
  } cases[] = {
      {"HELP", 33},                          // 13 characters
      {"MAIN MENU", 31},                     // 18
      {"NOTE/ROLODEX CARD OPTIONS", 23},     // 34
      {"COMPLETE RECORD LIST OPTIONS", 21},  // 37
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.topic);
    const std::string title = " Help:  " + c.topic + " ";
    Key(keys::kEsc);
    ASSERT_TRUE(RunHelp(c.topic));
    EXPECT_EQ(Text(1, c.titleCol, static_cast<int>(title.size())), title);
    EXPECT_EQ(At(1, c.titleCol - 1).ch, 0xB5);
    EXPECT_EQ(At(1, c.titleCol + static_cast<int>(title.size())).ch, 0xC6);
  }
}

// Every page source, compiled at build time, comes back on the screen line
// for line with its cross-reference line.
TEST_F(HelpViewerTest, ShowsEveryShippedPageAsItsSourceHasIt) {
  int pages = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TELLARA_SOURCE_DIR) + "/support/help")) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = help::ParseHelpSource(entry.path().string(), text.str());
    ASSERT_TRUE(std::holds_alternative<help::HelpPage>(parsed)) << entry.path();
    const auto& page = std::get<help::HelpPage>(parsed);
    SCOPED_TRACE(page.topic);
    ++pages;
    Key(keys::kEsc);
    ASSERT_TRUE(RunHelp(page.topic));
    EXPECT_TRUE(ShowsPage(page.topic));
    for (int k = 0; k < help::kPageLines; ++k) {
      const std::string line = k < static_cast<int>(page.lines.size()) ? page.lines[k] : "";
      EXPECT_EQ(Text(k + 2, 3, 77), line + std::string(77 - line.size(), ' ')) << "line " << k + 1;
    }
    EXPECT_EQ(helpSeeAlso, page.seeAlso);
    EXPECT_EQ(Text(25, 1, 58), page.seeAlso + std::string(58 - page.seeAlso.size(), ' '));
  }
  EXPECT_EQ(pages, 46);
  EXPECT_TRUE(Tones().empty());
}

// Every cross-reference of the shipped pages leads where it should, in both
// cases, and the page shown carries its own cross-reference line.
TEST_F(HelpViewerTest, CrossReferenceLettersLeadToTheirPages) {
  const struct {
    const char* page;
    const char* keys;  // upper case; digits stand for themselves
    std::vector<const char*> targets;
  } pages[] = {
      {"MAIN MENU",
       "PF123CUO",
       {"ZEB FILE MENU", "FILTERS MENU", "REPORT FORMAT MENU", "COMPLETE REPORT MENU",
        "SPECIAL REPORT MENU", "CHECKING DATES", "UNDOING CHANGES", "OPTIONS MENU"}},
      {"ZEB FILE MENU", "AED", {"ADDING RECORDS", "EDITING RECORDS", "DELETING RECORDS"}},
      {"FILTERS MENU",
       "CSZUR",
       {"USING CITY FILTERS", "USING STATE FILTERS", "USING ZIP CODE FILTERS", "USING CODE FILTERS",
        "REMOVING ALL FILTERS"}},
      {"REPORT FORMAT MENU",
       "CAPDLRE",
       {"COMPLETE RECORDS REPORTS", "ADDRESS LIST REPORTS", "PHONE LIST REPORTS",
        "IMPORTANT DATES REPORTS", "MAILING LABELS LIST", "NOTE/ROLODEX CARDS LIST",
        "PRINTING ENVELOPES"}},
      {"COMPLETE REPORT MENU",
       "PDOQ",
       {"PRINTING REPORTS", "SAVING REPORTS TO TEXT FILE", "VIEWING REPORTS ON SCREEN",
        "QUICK PRINTING"}},
      {"SPECIAL REPORT MENU", "PD", {"PRINTING REPORTS", "SAVING REPORTS TO TEXT FILE"}},
      {"OPTIONS MENU",
       "PDSOC",
       {"UPDATING PERSONAL DATA", "SETTING DATE CHECKS", "TOGGLING SOUND ON/OFF",
        "PRINT OPTIONS MENU", "COLORS MENU"}},
      {"PRINT OPTIONS MENU",
       "CAPILRE",
       {"COMPLETE RECORD LIST OPTIONS", "ADDRESS LIST OPTIONS", "PHONE LIST OPTIONS",
        "PRINT IMPORTANT DATE OPTIONS", "MAILING LABEL OPTIONS", "NOTE/ROLODEX CARD OPTIONS",
        "ENVELOPE FORMAT OPTIONS"}},
      {"COLORS MENU", "AC", {"ALTERNATE COLORS", "CUSTOM COLORS"}},
      {"EDITING RECORDS", "KTQ", {"EDITING KEYS", "EDITING TIPS", "QUICK PRINTING"}},
      {"ADDING RECORDS", "KTQ", {"EDITING KEYS", "EDITING TIPS", "QUICK PRINTING"}},
      {"UPDATING PERSONAL DATA", "KTQ", {"EDITING KEYS", "EDITING TIPS", "QUICK PRINTING"}},
      {"VIEWING REPORTS ON SCREEN", "Q", {"QUICK PRINTING"}},
  };
  int n = 0;
  for (const auto& p : pages) {
    for (size_t i = 0; p.keys[i] != '\0'; ++i) {
      char key = p.keys[i];
      if (++n % 2 == 0) key = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
      SCOPED_TRACE(std::string(p.page) + " key " + key);
      Type(std::string(1, key));
      EXPECT_FALSE(RunHelp(p.page));
      EXPECT_TRUE(ShowsPage(p.targets[i])) << ScreenDump();
      EXPECT_EQ(helpTopic, p.targets[i]);
      EXPECT_EQ(Text(25, 1, static_cast<int>(helpSeeAlso.size())), helpSeeAlso);
      EXPECT_TRUE(Tones().empty());
    }
  }
}

TEST_F(HelpViewerTest, MainAndHelpWorkOnEveryKindOfPage) {
  for (const char* page : {"CHECKING DATES", "EDITING KEYS", "MAIN MENU", "HELP"}) {
    for (const char* key : {"M", "m", "H", "h"}) {
      SCOPED_TRACE(std::string(page) + " key " + key);
      Type(key);
      EXPECT_FALSE(RunHelp(page));
      EXPECT_TRUE(ShowsPage(std::tolower(key[0]) == 'm' ? "MAIN MENU" : "HELP"));
    }
  }
  EXPECT_TRUE(Tones().empty());
}

TEST_F(HelpViewerTest, WalksFromPageToPageAndEscLeavesFromAnyOfThem) {
  // MAIN MENU, 2: COMPLETE REPORT MENU, Q: QUICK PRINTING, M: MAIN MENU,
  // F: FILTERS MENU, Esc: straight out, not back to the page before.
  Type("2qMf");
  Key(keys::kEsc);
  Type("x");  // not read: the viewer has returned
  ASSERT_TRUE(RunHelp("MAIN MENU"));
  EXPECT_TRUE(ShowsPage("FILTERS MENU"));
  EXPECT_EQ(helpTopic, "FILTERS MENU");
  EXPECT_EQ(helpSeeAlso.substr(0, 6), "C=City");
  EXPECT_EQ(hp.keyboard.Pending(), 1u);
  EXPECT_TRUE(Tones().empty());
}

TEST_F(HelpViewerTest, OtherKeysOnlyBeep) {
  // C leads somewhere from the MAIN MENU page, but not from CHECKING DATES.
  Type("Cz9;");
  Ext(kF1);
  Ext(keys::kDown);
  Key(keys::kEnter);
  Key(keys::kEsc);
  ASSERT_TRUE(RunHelp("CHECKING DATES"));
  EXPECT_TRUE(ShowsPage("CHECKING DATES"));
  EXPECT_EQ(Tones().size(), 7u);  // the semicolon too: ReadKey beeps for it
  for (const auto& tone : Tones()) EXPECT_EQ(tone, kBeep.front());

  // Digits are cross-references of the MAIN MENU page only.
  Tones().clear();
  Type("1");
  Key(keys::kEsc);
  ASSERT_TRUE(RunHelp("OPTIONS MENU"));
  EXPECT_TRUE(ShowsPage("OPTIONS MENU"));
  EXPECT_EQ(Tones(), kBeep);

  // With sound off a refused key is silent.
  Tones().clear();
  soundSetting = "OFF";
  Type("q");
  Key(keys::kEsc);
  ASSERT_TRUE(RunHelp("FILTERS MENU"));
  EXPECT_TRUE(Tones().empty());
}

TEST_F(HelpViewerTest, MissingOrDamagedHelpFilesAreFailures) {
  help::HelpPage page{"ONE PAGE", "", {"a line"}};
  const struct {
    const char* what;
    std::string idx;  // "" leaves the file out
    std::string hlp;
    std::string topic;
    int number;
  } cases[] = {
      {"topic not in the index", help::IndexEntry(1, page), help::PageRecords(page), "HELP", 62},
      {"empty index", "\r\n", help::PageRecords(page), "ONE PAGE", 62},
      {"no index", "", help::PageRecords(page), "ONE PAGE", 53},
      {"no help text", help::IndexEntry(1, page), "", "ONE PAGE", 53},
      {"page past the end of the text", help::IndexEntry(2, page), help::PageRecords(page),
       "ONE PAGE", 62},
      {"text cut short", help::IndexEntry(1, page), help::PageRecords(page).substr(0, 2000),
       "ONE PAGE", 62},
      {"record number 0", help::IndexEntry(0, page), help::PageRecords(page), "ONE PAGE", 63},
      {"record number not a number", "one,\"ONE PAGE\",\"\"\r\n", help::PageRecords(page),
       "ONE PAGE", 13},
      {"line length beyond the record", help::IndexEntry(1, page),
       "\x7F\x00" + help::PageRecords(page).substr(2), "ONE PAGE", 62},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::DeleteFile("zeb.idx");
    platform::DeleteFile("zeb.hlp");
    if (!c.idx.empty()) dir.Write("zeb.idx", c.idx);
    if (!c.hlp.empty()) dir.Write("zeb.hlp", c.hlp);
    Key(keys::kEsc);
    EXPECT_EQ(FailureOf(c.topic).number, c.number);
    while (hp.keyboard.Pending() > 0) hp.keyboard.Read(0);
  }
}

TEST_F(HelpViewerTest, TheIndexIsSearchedInAnyOrder) {
  help::HelpPage a{"ALPHA", "", {"alpha text"}};
  help::HelpPage b{"BETA", "B=Beta", {"beta text"}};
  // BETA's page first in the text, its entry last in the index; a topic that
  // only begins like another one is not it.
  dir.Write("zeb.hlp", help::PageRecords(b) + help::PageRecords(a));
  dir.Write("zeb.idx",
            help::IndexEntry(23, a) + "1,\"BETA PLUS\",\"\"\r\n" + " 1 , BETA ,B=Beta\r\n");
  Key(keys::kEsc);
  ASSERT_TRUE(RunHelp("BETA"));
  EXPECT_EQ(Text(2, 3, 9), "beta text");
  EXPECT_EQ(helpSeeAlso, "B=Beta");
  Key(keys::kEsc);
  ASSERT_TRUE(RunHelp("ALPHA"));
  EXPECT_EQ(Text(2, 3, 10), "alpha text");
  EXPECT_EQ(helpSeeAlso, "");
}

}  // namespace
}  // namespace tellara::testing
