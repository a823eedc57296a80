// The machine's local time rule, read once per run, against the C library's own conversion (mktime), which reads
// the zone on every call.
#include "tests/support/time_zone.h"
#include "zip/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// The fields of a count of seconds read as UTC.
LocalDateTime AsFields(std::time_t seconds) {
  std::tm t{};
  gmtime_r(&seconds, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::time_t LibraryTime(const LocalDateTime& time) {
  std::tm local{};
  local.tm_year = time.Year - 1900;
  local.tm_mon = time.Month - 1;
  local.tm_mday = time.Day;
  local.tm_hour = time.Hour;
  local.tm_min = time.Minute;
  local.tm_sec = time.Second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Every 20 minutes of the days around each change of offset, and so every hour that the clock skips or goes
// through twice, and four times on every other day, of a year early, in the middle and at the end of the DOS range:
// in zones north and south of the equator, behind and ahead of UTC, with a daylight-saving step of an hour and of
// half an hour, and one whose summer time is its standard time; backwards as well, so that the hour gone through
// twice is reached from summer and from winter.
TEST(LocalTimeRule, GivesTheLibrarysTimeForEveryLocalTime) {
  const char* const zones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0",
                               "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "IST-1GMT0,M10.5.0,M3.5.0/1"};
  for (const char* zone : zones) {
    SCOPED_TRACE(zone);
    const TimeZoneScope scope(zone);
    LocalTimeRule rule;
    for (const int year : {1980, 2021, 2099}) {
      const auto dayStart = [year](int day) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mday = 1 + day;
        return timegm(&t);  // the day's fields, read as UTC
      };
      const auto offset = [&](int day) {
        return dayStart(day) + 12 * 3600 - LibraryTime(AsFields(dayStart(day) + 12 * 3600));
      };
      std::vector<LocalDateTime> times;
      for (int day = 0; day < 365; ++day) {
        const bool changes = offset(day - 1) != offset(day) || offset(day) != offset(day + 1);
        for (int minutes = 10; minutes < 24 * 60; minutes += changes ? 20 : 6 * 60 + 20) {
          times.push_back(AsFields(dayStart(day) + minutes * 60 + 58));
        }
      }
      for (const bool backwards : {false, true}) {
        for (size_t i = 0; i < times.size(); ++i) {
          const LocalDateTime& time = times[backwards ? times.size() - 1 - i : i];
          SCOPED_TRACE(testing::Message()
                       << time.Year << "-" << time.Month << "-" << time.Day << " " << time.Hour << ":" << time.Minute);
          const auto system = rule.SystemTime(time);
          ASSERT_TRUE(system);
          ASSERT_EQ(*system, LibraryTime(time));
        }
      }
    }
  }
}

// The zone is read when the rule is made: a run sees the setting as it is when it begins.
TEST(LocalTimeRule, ReadsTheZoneWhenMade) {
  const LocalDateTime time{2021, 7, 1, 12, 0, 0};
  const TimeZoneScope utc("UTC0");
  EXPECT_EQ(LocalTimeRule().SystemTime(time), SystemSeconds{1625140800});
  // Changed as the machine's setting changes between two runs, with nothing else reading it.
  setenv("TZ", "JST-9", 1);
  EXPECT_EQ(LocalTimeRule().SystemTime(time), SystemSeconds{1625140800 - 9 * 3600});
}

}  // namespace
