// A test's own time zone, for the POSIX build: TZ set and read for the scope, the earlier setting back after it.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class TimeZoneScope {
public:
  explicit TimeZoneScope(const char* zone) {
    if (const char* earlier = std::getenv("TZ")) saved_ = earlier;
    setenv("TZ", zone, 1);
    tzset();
  }
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;
  ~TimeZoneScope() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

private:
  std::optional<std::string> saved_;
};
