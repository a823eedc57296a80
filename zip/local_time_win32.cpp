#include "zip/local_time.h"

#include <windows.h>

namespace {

// FILETIME counts 100 ns from 1601-01-01 00:00 UTC.
constexpr int64_t kTicksPerSecond = 10000000;

int64_t Ticks(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

// LocalFileTimeToFileTime applies the offset in force now to every time it is given, so one conversion tells it.
LocalTimeRule::LocalTimeRule() {
  FILETIME now{}, utc{};
  GetSystemTimeAsFileTime(&now);
  if (LocalFileTimeToFileTime(&now, &utc)) bias_ = (Ticks(utc) - Ticks(now)) / kTicksPerSecond;
}

// Through the DOS format, as the archive's time is meant: whole seconds in steps of two.
std::optional<SystemSeconds> LocalTimeRule::SystemTime(const LocalDateTime& time) {
  if (!DateTimeToZipDateTime(time)) return std::nullopt;
  return SecondsAsUtc(time) - time.Second % 2 + bias_;
}
