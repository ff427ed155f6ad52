// Shared pieces of the tests that show help pages: help files of a test's own
// and the page on the screen.
#pragma once

#include <string>
#include <vector>

#include "help_format.h"
#include "test_support.h"

namespace tellara::testing {

class HelpTest : public ScenarioTest {
 protected:
  // The page on the screen, by its title on row 1.
  bool ShowsPage(const std::string& topic) const { return Find(1, " Help:  " + topic + " ") != 0; }

  // Replaces the support help files with pages of the test's own.
  void WriteHelpFiles(const std::vector<help::HelpPage>& pages) {
    std::string hlp, idx;
    long next = 1;
    for (const auto& page : pages) {
      idx += help::IndexEntry(next, page);
      hlp += help::PageRecords(page);
      next += help::kPageLines;
    }
    dir.Write("zeb.hlp", hlp);
    dir.Write("zeb.idx", idx);
  }
};

}  // namespace tellara::testing
