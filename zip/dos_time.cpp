#include "zip/dos_time.h"

#include "base/errors.h"
#include "zip/messages.h"

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

LocalDateTime ZipDateTimeToDateTime(uint16_t date, uint16_t time) {
  LocalDateTime result;
  // A date of 0x585D splits into 44, 2 and 29: 2024-02-29.
  result.Year = (date >> 9) + kDosFirstYear;
  result.Month = (date >> 5) & 0x0F;
  result.Day = date & 0x1F;
  if (result.Month == 0) result.Month = 1;
  if (result.Day == 0) result.Day = 1;
  result.Hour = time >> 11;
  result.Minute = (time >> 5) & 0x3F;
  result.Second = 2 * (time & 0x1F);

  // The month test runs first, and 0 became 1 above, so DaysInMonth stays inside its table.
  if (result.Month > 12 || result.Day > DaysInMonth(result.Year, result.Month)) {
    throw EConvertError(zip_messages::InvalidDate(result.Year, result.Month, result.Day));
  }
  // Five bits of two-second units reach 62, so stored 30 and 31 fail here.
  if (result.Hour > 23 || result.Minute > 59 || result.Second > 59) {
    throw EConvertError(zip_messages::InvalidTime(result.Hour, result.Minute, result.Second));
  }
  return result;
}

std::optional<DosDateTime> DateTimeToZipDateTime(const LocalDateTime& value) {
  if (value.Year < kDosFirstYear || value.Year > kDosLastYear) return std::nullopt;
  DosDateTime dos;
  dos.Date = static_cast<uint16_t>(((value.Year - kDosFirstYear) << 9) | (value.Month << 5) | value.Day);
  // Halving drops an odd second: 59 is stored as 29 and reads back as 58.
  dos.Time = static_cast<uint16_t>((value.Hour << 11) | (value.Minute << 5) | (value.Second / 2));
  return dos;
}

int64_t SecondsAsUtc(const LocalDateTime& value) {
  // Days from the civil date, counted in eras of 400 years that begin on 1 March, so that a leap day ends its year.
  const int64_t year = value.Year - (value.Month <= 2 ? 1 : 0);
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (value.Month + (value.Month > 2 ? -3 : 9)) + 2) / 5 + value.Day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const int64_t days = era * 146097 + dayOfEra - 719468;
  return ((days * 24 + value.Hour) * 60 + value.Minute) * 60 + value.Second;
}
