/*
 * Stands in for the keyboard, the printer, the random source and the UTC time with results a test
 * can repeat. Reads take scripted keys and, when they find none, move the clock instead of
 * waiting; the UTC time is worked out from a clock too, so idle reads can push it on. Printed
 * bytes are kept both as one stream and by job.
 */
#include "platform/headless.h"

#include <cstdlib>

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
  // A look that finds nothing moves the clock as well, by idleStepMs: 1000 ms unless changed,
  // where Read(250) moves it by 250.
  if (clock_ != nullptr) clock_->Advance(timeoutMs > 0 ? timeoutMs : idleStepMs);
  return std::nullopt;
}

void HeadlessKeyboard::Type(const std::string& text) {
  for (char c : text) keys_.emplace_back(1, c);
}

void HeadlessKeyboard::PushExtended(int scanCode) {
  keys_.push_back(keys::Extended(scanCode));
}

// Only remembers the format: the first byte written enters the job in jobs, so a job without bytes
// leaves no entry there.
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

void HeadlessIds::RandomBytes(unsigned char* out, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    // splitmix64 of the number of the byte: well spread, and the same each run.
    std::uint64_t z = ++drawn * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    out[i] = static_cast<unsigned char>(z ^ (z >> 31));
  }
}

std::int64_t HeadlessIds::UtcSeconds() {
  // The clock's day (mm-dd-yyyy) and time of day, taken as UTC.
  const std::string today = clock_ != nullptr ? clock_->Today() : "01-01-2000";
  const int month = std::atoi(today.substr(0, 2).c_str());
  const int day = std::atoi(today.substr(3, 2).c_str());
  const int year = std::atoi(today.substr(6).c_str());
  // Days from 1970-01-01 by the civil-from-days inverse.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // The year is counted from March, which puts the leap day last. For 12-21-2026 this gives doy
  // 295, then doe 9791 and 20808 days.
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = std::int64_t{era} * 146097 + doe - 719468;
  return days * 86400 + (clock_ != nullptr ? clock_->SecondsOfDay() : 0);
}

void HeadlessPlatform::Install(const std::string& directory) {
  InstallBackends(*this, directory);
  // Kept as a pointer, so this object must outlive its use as the current platform.
  current.ids = &ids;
}

}  // namespace tellara::platform
