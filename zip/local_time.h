// Archive times are local times; the file system keeps the system's time, UTC. The machine's rule between the two
// is read once, when a run begins: the C library's own conversion looks at the time zone's file on every call,
// which for an archive of many small files costs more than working the time out.
#pragma once

#include "zip/dos_time.h"

#include <cstdint>
#include <optional>

// A time of the system's clock: whole seconds since 1970-01-01 00:00 UTC.
using SystemSeconds = int64_t;

class LocalTimeRule {
public:
  // Reads the machine's time zone as it is now.
  LocalTimeRule();

  // The system's time for a local time, by the rule the system applies itself: on Windows the offset from UTC
  // in force now (daylight-saving time or not), whatever the date; elsewhere the offset in force at that time. An
  // hour that the clock goes through twice is taken with the previous time's offset when it is one of the two, else
  // the earlier; an hour that the clock skips is read on standard time. None where the calendar cannot give one.
  std::optional<SystemSeconds> SystemTime(const LocalDateTime& time);

private:
#ifdef _WIN32
  int64_t bias_ = 0;  // UTC less local time, in seconds
#else
  // A stretch of the system's time over which the offset is known not to change, and that offset; then the offset
  // of the previous time worked out.
  SystemSeconds steadyFrom_ = 0;
  SystemSeconds steadyTo_ = -1;
  long steadyOffset_ = 0;
  std::optional<long> previousOffset_;
#endif
};
