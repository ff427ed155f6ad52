#include "platform/headless.h"

#include "platform/keys.h"

namespace tellara::platform {

std::optional<std::string> HeadlessKeyboard::Read(int timeoutMs) {
  ++reads;
  if (timeoutMs == 0) {
    ++looks;
    auto planned = lookKeys_.find(looks);
    if (planned != lookKeys_.end()) {
      std::string key = planned->second;
      lookKeys_.erase(planned);
      return key;
    }
  }
  if (!keys_.empty() && (timeoutMs != 0 || typeAhead)) {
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

void HeadlessPrinter::BeginJob(const PageFormat& format) {
  CloseJob();
  format_ = format;
}

void HeadlessPrinter::Write(const std::string& bytes) {
  if (bytes.empty()) return;
  if (!open_) jobs.push_back(Job{format_, "", false});
  open_ = true;
  jobs.back().bytes += bytes;
  output += bytes;
}

void HeadlessPrinter::EndJob() {
  ++jobsEnded;
  CloseJob();
}

void HeadlessPrinter::CloseJob() {
  if (open_) jobs.back().ended = true;
  open_ = false;
}

void HeadlessPlatform::Install(const std::string& directory) {
  InstallBackends(*this, directory);
}

}  // namespace tellara::platform
