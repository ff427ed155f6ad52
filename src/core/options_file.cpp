#include "core/options_file.h"

#include <variant>
#include <vector>

#include "core/settings.h"
#include "core/sounds.h"
#include "core/value_reader.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace tellara {

void LoadOptions() {
  ValueReader reader(platform::ReadWholeFile(kOptionsFileName));
  // Read everything first, so that a bad file changes nothing.
  std::vector<std::variant<std::string, long>> values;
  values.reserve(kStoredSettings.size());
  int line = 0;
  for (const auto& setting : kStoredSettings) {
    ++line;
    if (std::holds_alternative<std::string*>(setting.value)) {
      auto text = reader.NextText();
      if (!text) {
        throw Failure{Failure::kPastEndOfFile, 0,
                      std::string(kOptionsFileName) + " ends at line " + std::to_string(line - 1) +
                          "; line " + std::to_string(line) + " (" + setting.name + ") is missing"};
      }
      values.emplace_back(*text);
    } else {
      auto number = reader.NextInt();
      if (!number) {
        if (!reader.LastWasBad()) {
          throw Failure{Failure::kPastEndOfFile, 0,
                        std::string(kOptionsFileName) + " ends at line " +
                            std::to_string(line - 1) + "; line " + std::to_string(line) + " (" +
                            setting.name + ") is missing"};
        }
        throw Failure{Failure::kTypeMismatch, 0,
                      std::string(kOptionsFileName) + " line " + std::to_string(reader.Line()) +
                          ": " + setting.name + " must be a number, not \"" + reader.BadValue() +
                          "\""};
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
      out += '"' + **text + "\"\r\n";
    } else {
      out += std::to_string(*std::get<int*>(setting.value)) + "\r\n";
    }
  }
  return out;
}

void SaveOptions() {
  platform::ReplaceFile(kOptionsFileName, OptionsFileText());
  PlayDoneSound();
}

}  // namespace tellara
