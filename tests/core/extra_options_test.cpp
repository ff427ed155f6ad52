// The extra options file zeb.opt: what is read from it (the defaults for
// whatever is missing or damaged, never a failure), and that it is written
// with the options, beside zeb.cfg and its 91 lines.
#include "core/extra_options.h"

#include <filesystem>

#include "core/options_file.h"
#include "core/settings.h"
#include "test_support.h"

namespace tellara::testing {
namespace {

class ExtraOptionsTest : public ScenarioTest {};

TEST_F(ExtraOptionsTest, WhatIsMissingOrDamagedGivesTheDefault) {
  const struct {
    const char* what;
    const char* name;  // the file's name; nullptr: no file
    std::string bytes;
    const char* label;  // labelStartAt read
    const char* card;   // cardStartAt read
  } cases[] = {
      {"no file", nullptr, "", "1", "1"},
      {"both", "zeb.opt", "labelStartAt=6\r\ncardStartAt=12\r\n", "6", "12"},
      {"another order, LF, no last line end", "zeb.opt", "cardStartAt=3\nlabelStartAt=4", "4", "3"},
      {"the name in capitals", "ZEB.OPT", "labelStartAt=2\r\n", "2", "1"},
      {"a blank before the number, as the screen keeps it", "zeb.opt", "labelStartAt= 5\r\n", " 5",
       "1"},
      {"unknown names and other lines pass by", "zeb.opt",
       "fontSize=9\r\n\r\nlabelStartAt=6\r\njunk\r\n=7\r\n", "6", "1"},
      {"a value that is no number", "zeb.opt", "labelStartAt=x\r\ncardStartAt=8\r\n", "1", "8"},
      {"a value too long for its field", "zeb.opt", "labelStartAt=123\r\ncardStartAt=-1\r\n", "1",
       "1"},
      {"a name in other case is another name", "zeb.opt", "LABELSTARTAT=6\r\n", "1", "1"},
      {"a file too large to be one", "zeb.opt",
       "labelStartAt=6\r\n" + std::string(kExtraOptionsFileLimit, '#'), "1", "1"},
      {"an empty file", "zeb.opt", "", "1", "1"},
  };
  for (const auto& c : cases) {
    FreshCase();
    for (const char* name : {"zeb.opt", "ZEB.OPT"}) std::filesystem::remove(dir.File(name));
    if (c.name != nullptr) dir.Write(c.name, c.bytes);
    labelStartAt = cardStartAt = "9";
    LoadExtraOptions();
    EXPECT_EQ(labelStartAt, c.label) << c.what;
    EXPECT_EQ(cardStartAt, c.card) << c.what;
  }

  // A zeb.opt that cannot be read is no reason to stop either.
  std::filesystem::remove(dir.File("zeb.opt"));
  std::filesystem::create_directory(dir.File("zeb.opt"));
  labelStartAt = "9";
  LoadExtraOptions();
  EXPECT_EQ(labelStartAt, "1");
}

// Every save of the options writes zeb.opt too; zeb.cfg keeps its 91 values.
TEST_F(ExtraOptionsTest, WrittenWithTheOptions) {
  SetDefaultOptions();
  labelStartAt = "6";
  SaveOptions();
  EXPECT_EQ(dir.Read("zeb.opt"), "labelStartAt=6\r\ncardStartAt=1\r\n");
  EXPECT_EQ(dir.Read("zeb.cfg"), OptionsFileText());
  EXPECT_FALSE(dir.Exists("zeb.opt.new")) << "written beside and renamed";
  labelStartAt = "1";
  LoadExtraOptions();
  EXPECT_EQ(labelStartAt, "6");
  LoadOptions();
  EXPECT_EQ(labelStartAt, "6") << "zeb.cfg holds none of them";
}

}  // namespace
}  // namespace tellara::testing
