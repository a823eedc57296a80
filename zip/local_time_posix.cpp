#include "zip/local_time.h"

#include <ctime>

namespace {

constexpr SystemSeconds kDay = 86400;
// Every offset from UTC that a zone has used lies between these (UTC-12 and UTC+14): the instant that a local time
// stands for lies at most this far on either side of the same fields read as UTC.
constexpr SystemSeconds kMostBehind = 12 * 3600;
constexpr SystemSeconds kMostAhead = 14 * 3600;

struct Offset {
  long seconds;  // local time less UTC
  bool daylight;
};

// localtime_r reads the zone that tzset read, and no file: the zone is read once for the run.
std::optional<Offset> OffsetAt(SystemSeconds instant) {
  const auto seconds = static_cast<std::time_t>(instant);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return std::nullopt;
  return Offset{local.tm_gmtoff, local.tm_isdst > 0};
}

// The offset for local `fields` when the offset changes from `before` to `after` near them: the one under which the
// fields are a time the clock showed; of two (the clock was set back), the previous time's when it is one of them,
// else the earlier instant's; of none (the clock skipped ahead), the standard time's. Both choices are the ones the
// C library's conversion makes.
std::optional<long> OffsetAcrossAChange(SystemSeconds fields, Offset before, Offset after,
                                        std::optional<long> previous) {
  const auto early = OffsetAt(fields - before.seconds);
  const auto late = OffsetAt(fields - after.seconds);
  if (!early || !late) return std::nullopt;
  const bool shownBefore = early->seconds == before.seconds;
  const bool shownAfter = late->seconds == after.seconds;
  if (shownBefore && shownAfter) return previous == after.seconds ? after.seconds : before.seconds;
  if (shownBefore) return before.seconds;
  if (shownAfter) return after.seconds;
  return before.daylight && !after.daylight ? after.seconds : before.seconds;
}

}  // namespace

LocalTimeRule::LocalTimeRule() { tzset(); }

std::optional<SystemSeconds> LocalTimeRule::SystemTime(const LocalDateTime& time) {
  const SystemSeconds fields = SecondsAsUtc(time);
  // A zone changes its offset a few times a year at most, and never there and back within a day: when the offset a
  // day before equals the one a day after, it holds over those two days, and a later time whose every possible
  // instant lies in them takes it without asking the library again.
  if (fields - kMostAhead < steadyFrom_ || fields + kMostBehind > steadyTo_) {
    const auto before = OffsetAt(fields - kDay);
    const auto after = OffsetAt(fields + kDay);
    if (!before || !after) return std::nullopt;
    if (before->seconds != after->seconds) {
      const auto offset = OffsetAcrossAChange(fields, *before, *after, previousOffset_);
      if (!offset) return std::nullopt;
      previousOffset_ = *offset;
      return fields - *offset;
    }
    steadyFrom_ = fields - kDay;
    steadyTo_ = fields + kDay;
    steadyOffset_ = before->seconds;
  }
  previousOffset_ = steadyOffset_;
  return fields - steadyOffset_;
}
