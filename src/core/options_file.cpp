#include "core/options_file.h"

#include <variant>
#include <vector>

#include "core/extra_options.h"
#include "core/settings.h"
#include "core/sounds.h"
#include "core/text.h"
#include "core/value_reader.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tellara {
namespace {

// What a damaged options file is refused with: where it is damaged, and the
// way out that keeps the contacts.
[[noreturn]] void ThrowDamaged(int number, const std::string& what) {
  throw Failure{number, 0,
                what + "; remove " + kOptionsFileName +
                    " to run the first-run setup again (the contacts are not touched)"};
}

[[noreturn]] void ThrowEndsAt(int line, const char* setting) {
  ThrowDamaged(Failure::kPastEndOfFile, std::string(kOptionsFileName) + " ends at line " +
                                            std::to_string(line - 1) + "; line " +
                                            std::to_string(line) + " (" + setting + ") is missing");
}

}  // namespace

void LoadOptions() {
  // One too large to be an options file is damaged too, and is not read.
  if (platform::FileLength(kOptionsFileName) > kOptionsFileLimit) {
    ThrowDamaged(Failure::kPathFileAccess, std::string(kOptionsFileName) +
                                               " is larger than an options file can be (" +
                                               std::to_string(kOptionsFileLimit / 1024) + " KB)");
  }
  LoadOptionsFrom(platform::ReadWholeFile(kOptionsFileName, kOptionsFileLimit));
}

void LoadOptionsFrom(const std::string& bytes) {
  ValueReader reader(bytes);
  // Read everything first, so that a bad file changes nothing.
  std::vector<std::variant<std::string, long>> values;
  values.reserve(kStoredSettings.size());
  int line = 0;
  // One value a line: a quote that its line does not close would take the
  // lines after it into its value, and the fault would show only where the
  // values run out, far from where it is.
  const auto checkQuote = [&reader](const char* setting, const std::string& value) {
    if (!reader.LastQuoteUnclosed()) return;
    ThrowDamaged(Failure::kPastEndOfFile,
                 std::string(kOptionsFileName) + " line " + std::to_string(reader.Line()) +
                     ": the quote that begins " + setting + " is not closed on that line (\"" +
                     MessageExcerpt(value) + "\")");
  };
  for (const auto& setting : kStoredSettings) {
    ++line;
    if (std::holds_alternative<std::string*>(setting.value)) {
      auto text = reader.NextText();
      checkQuote(setting.name, text.value_or(""));
      if (!text) ThrowEndsAt(line, setting.name);
      values.emplace_back(*text);
    } else {
      auto number = reader.NextInt();
      checkQuote(setting.name, number ? std::to_string(*number) : reader.BadValue());
      if (!number) {
        if (!reader.LastWasBad()) ThrowEndsAt(line, setting.name);
        ThrowDamaged(Failure::kTypeMismatch, std::string(kOptionsFileName) + " line " +
                                                 std::to_string(reader.Line()) + ": " +
                                                 setting.name + " must be a number, not \"" +
                                                 MessageExcerpt(reader.BadValue()) + "\"");
      }
      values.emplace_back(*number);
    }
  }
  for (size_t i = 0; i < kStoredSettings.size(); ++i) {
    const auto& target = kStoredSettings[i].value;
    if (auto* text = std::get_if<std::string*>(&target)) {
      **text = std::get<std::string>(values[i]);
    } else {
      *std::get<int*>(target) = static_cast<int>(std::get<long>(values[i]));
    }
  }
}

std::string OptionsFileText() {
  std::string out;
  for (const auto& setting : kStoredSettings) {
    if (auto* text = std::get_if<std::string*>(&setting.value)) {
      // A text with a double quote in it can only have been read without
      // quotes from a file edited by hand (no screen takes the character);
      // it is written back that way, as quotes would end it early.
      const bool quoted = (*text)->find('"') == std::string::npos;
      out += (quoted ? "\"" + **text + "\"" : **text) + "\r\n";
    } else {
      out += std::to_string(*std::get<int*>(setting.value)) + "\r\n";
    }
  }
  return out;
}

void SaveOptions() {
  platform::ReplaceFile(kOptionsFileName, OptionsFileText());
  SaveExtraOptions();
  PlayDoneSound();
}

}  // namespace tellara
