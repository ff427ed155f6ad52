// Shared pieces of the tests that show help pages: help files of a test's own
// (ShowsPage, which finds the page on the screen, is ScenarioTest's).
#pragma once

#include <string>
#include <vector>

#include "help_format.h"
#include "test_support.h"

namespace tellara::testing {

class HelpTest : public ScenarioTest {
 protected:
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
