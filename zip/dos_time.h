// DOS date and time fields of the ZIP headers, and the local calendar time they stand for.
#pragma once

#include <cstdint>
#include <optional>

// The years the DOS format holds: seven bits counted from the first.
constexpr int kDosFirstYear = 1980;
constexpr int kDosLastYear = 2099;

// A local calendar date and time of day, to whole seconds (all that the DOS format holds).
struct LocalDateTime {
  int Year = kDosFirstYear;
  int Month = 1;
  int Day = 1;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;

  friend bool operator==(const LocalDateTime& a, const LocalDateTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute &&
           a.Second == b.Second;
  }
};

struct DosDateTime {
  uint16_t Date = 0;
  uint16_t Time = 0;
};

// A month or day of 0 reads as 1; anything else that is no calendar value raises EConvertError.
LocalDateTime ZipDateTimeToDateTime(uint16_t date, uint16_t time);

// The reverse, for setting file times: none for dates the format cannot hold (before 1980, after 2099).
std::optional<DosDateTime> DateTimeToZipDateTime(const LocalDateTime& value);

// The seconds from 1970-01-01 00:00 to the value's fields, read as a time of UTC (proleptic Gregorian calendar).
int64_t SecondsAsUtc(const LocalDateTime& value);
