#include "platform/headless.h"

#include "platform/keys.h"

namespace tellara::platform {

std::optional<std::string> HeadlessKeyboard::Read(int timeoutMs) {
  ++reads;
  if (!keys_.empty()) {
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  if (timeoutMs < 0) throw KeyScriptExhausted();
  if (clock_ != nullptr) clock_->Advance(timeoutMs > 0 ? timeoutMs : idleStepMs);
  return std::nullopt;
}

void HeadlessKeyboard::Type(const std::string& text) {
  for (char c : text) keys_.emplace_back(1, c);
}

void HeadlessKeyboard::PushExtended(int scanCode) {
  keys_.push_back(keys::Extended(scanCode));
}

void HeadlessPlatform::Install(const std::string& directory) {
  InstallBackends(*this, directory);
}

}  // namespace tellara::platform
