/*
 * Reads the system time afresh on each call and gives it in local time, as a month-day-year string
 * or as seconds since midnight.
 */
#include "platform/system_clock.h"

#include <cstdio>
#include <ctime>

namespace tellara::platform {

std::string SystemClock::Today() {
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

int SystemClock::SecondsOfDay() {
  std::time_t now = std::time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // 13:05:09 gives 46800 + 300 + 9 = 47109.
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace tellara::platform
