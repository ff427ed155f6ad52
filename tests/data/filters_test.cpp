// The filter set: the record test over the home and work addresses and the
// codes, the summary the status line shows, and the test read from zeb.dat.
#include "data/filters.h"

#include <utility>
#include <vector>

#include "data/data_test_support.h"
#include "screen/frame.h"
#include "screen/menu_engine.h"

namespace tellara::testing {
namespace {

struct Filters {
  const char* city = "";
  const char* state = "";
  const char* zip = "";
  const char* codes = "";
};

void SetFilters(const Filters& f) {
  filterCity = f.city;
  filterState = f.state;
  filterZip = f.zip;
  filterCodes = f.codes;
  filterSummary = BuildFilterSummary();
}

ContactRecord With(std::vector<std::pair<Field, const char*>> fields) {
  ContactRecord record = Contact("Doe", "Jane");
  for (const auto& [field, value] : fields) record.Set(field, value);
  return record;
}

TEST(FilterTest, RecordTest) {
  using F = Field;
  const struct {
    const char* what;
    Filters filters;
    ContactRecord record;
    bool passes;
  } cases[] = {
      {"no filter", {}, With({}), true},
      // City: the whole field, letters a to z in either case, home or work.
      {"city in other case at home", {.city = "chicago"}, With({{F::homeCity, "CHICAGO"}}), true},
      {"city at work", {.city = "chicago"}, With({{F::workCity, "Chicago"}}), true},
      {"city only begins so", {.city = "Chicago"}, With({{F::homeCity, "Chicago Heights"}}), false},
      {"city is part of the filter",
       {.city = "Chicago Heights"},
       With({{F::homeCity, "Chicago"}}),
       false},
      {"leading blank against none", {.city = " Chicago"}, With({{F::homeCity, "Chicago"}}), false},
      {"leading blank against one", {.city = " Chicago"}, With({{F::workCity, " Chicago"}}), true},
      {"blank city never matches", {.city = "Macon"}, With({}), false},
      {"only a to z change case", {.city = "\x82vian"}, With({{F::homeCity, "\x90VIAN"}}), false},
      // State: exact, home or work.
      {"state at home", {.state = "GA"}, With({{F::homeState, "GA"}}), true},
      {"state at work", {.state = "GA"}, With({{F::homeState, "FL"}, {F::workState, "GA"}}), true},
      {"state stored in other case", {.state = "GA"}, With({{F::homeState, "Ga"}}), false},
      // Zip: a prefix, letters in either case.
      {"zip prefix", {.zip = "303"}, With({{F::homeZip, "30301"}}), true},
      {"zip with extension", {.zip = "303"}, With({{F::workZip, "30301-1234"}}), true},
      {"zip contains it later", {.zip = "303"}, With({{F::homeZip, "12303"}}), false},
      {"zip shorter than filter", {.zip = "303"}, With({{F::homeZip, "30"}}), false},
      {"zip letters in other case", {.zip = "k1a 0"}, With({{F::workZip, "K1A 0B1"}}), true},
      // Codes: every filter character somewhere, in case, in any order.
      {"codes in other order", {.codes = "CF"}, With({{F::codes, "XFC"}}), true},
      {"codes in other case", {.codes = "CF"}, With({{F::codes, "cf"}}), false},
      {"code repeated in filter", {.codes = "AA"}, With({{F::codes, "A"}}), true},
      {"one code missing", {.codes = "CXF"}, With({{F::codes, "CX"}}), false},
      {"blank code finds an unused place", {.codes = " A"}, With({{F::codes, "A"}}), true},
      {"blank code, all four used", {.codes = " A"}, With({{F::codes, "ABCD"}}), false},
      // Every filter that is on, each address filter on home or work alone.
      {"home city with work state",
       {.city = "Atlanta", .state = "GA"},
       With({{F::homeCity, "Atlanta"}, {F::homeState, "FL"}, {F::workState, "GA"}}),
       true},
      {"city right, state wrong",
       {.city = "Atlanta", .state = "GA"},
       With({{F::homeCity, "Atlanta"}, {F::homeState, "FL"}}),
       false},
      {"all four",
       {.city = "Macon", .state = "GA", .zip = "312", .codes = "X"},
       With(
           {{F::workCity, "MACON"}, {F::workState, "GA"}, {F::homeZip, "31201"}, {F::codes, "QX"}}),
       true},
      {"all four, codes wrong",
       {.city = "Macon", .state = "GA", .zip = "312", .codes = "Y"},
       With(
           {{F::workCity, "MACON"}, {F::workState, "GA"}, {F::homeZip, "31201"}, {F::codes, "QX"}}),
       false},
  };
  for (const auto& c : cases) {
    SetFilters(c.filters);
    EXPECT_EQ(RecordMatchesFilters(c.record), c.passes) << c.what;
  }
  ResetFilterState();
}

class FilterSummaryTest : public ScenarioTest {};

// Whether filters are on follows their values: a filter that reads NONE
// makes the summary NONE and is on all the same.
TEST_F(FilterSummaryTest, SummaryJoinsTheFiltersThatAreOn) {
  const struct {
    Filters filters;
    const char* summary;
    bool active;
  } cases[] = {
      {{}, "NONE", false},
      {{.city = "Atlanta", .state = "GA", .codes = "CX"}, "Atlanta+GA+CX", true},
      {{.zip = "303"}, "303", true},
      {{.state = "GA", .zip = "30301"}, "GA+30301", true},
      {{.codes = "NONE"}, "NONE", true},
      {{.city = "NONE"}, "NONE", true},
  };
  for (const auto& c : cases) {
    SetFilters(c.filters);
    EXPECT_EQ(filterSummary, c.summary);
    EXPECT_EQ(FiltersActive(), c.active) << c.summary;
  }

  // The longest summary fills the slot of the status line exactly.
  SetFilters({.city = "Winston-Salem N", .state = "NC", .zip = "27101", .codes = "ABCD"});
  ASSERT_EQ(filterSummary.size(), 29u);
  menuKind = MenuKind::Submenu;
  DrawStatusLine();
  EXPECT_EQ(Text(25, 1, 38), "Filters=Winston-Salem N+NC+27101+ABCD\xBA") << ScreenDump();
  EXPECT_EQ(Text(25, 39, 5), "Past=");

  ResetFilterState();
  EXPECT_EQ(filterSummary, "NONE");
  EXPECT_FALSE(FiltersActive());
}

class RecordPassesFiltersTest : public ContactsTest {};

TEST_F(RecordPassesFiltersTest, ReadsTheRecordIntoItsOwnBuffer) {
  ContactRecord atlanta = Contact("Abel", "Ann");
  atlanta.Set(Field::homeCity, "Atlanta");
  StartWith({Contact("Baker", "Bob"), atlanta});
  SetFilters({.city = "ATLANTA"});
  recordBuffer = Contact("Caller", "Own");
  DataFileOpen open;
  EXPECT_FALSE(recordPassesFilters(1));
  EXPECT_TRUE(recordPassesFilters(2));
  EXPECT_EQ(recordBuffer, Contact("Caller", "Own")) << "the caller's record stays as it was";
}

}  // namespace
}  // namespace tellara::testing
