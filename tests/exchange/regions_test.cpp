// Regions named in full, with accents, odd blanks or points, become their
// two-letter codes; other names and two letters that are no code stay "".
#include "exchange/regions.h"

#include <gtest/gtest.h>

namespace tellara {
namespace {

TEST(RegionCode, RegionsNamedInFullBecomeTheirCodes) {
  const struct {
    const char* region;
    const char* code;
  } cases[] = {{"New York", "NY"},
               {"new  york", "NY"},
               {"Qu\xC3\xA9"
                "bec",
                "QC"},
               {"ny", "NY"},
               {"N.Y.", "NY"},
               {"District of Columbia", "DC"},
               {"Yukon", "YT"},
               {"Newfoundland and Labrador", "NL"},
               {"Bavaria", ""},
               {"\xC3\x89I", ""},  // ÉI: two letters, but no code
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(RegionCode(c.region), c.code) << c.region;
}

}  // namespace
}  // namespace tellara
