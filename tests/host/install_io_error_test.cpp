#include "install/install_steps.h"

#include <gtest/gtest.h>

namespace {

TEST(IoError, SystemCodeMapsToItsText) {
  const struct {
    unsigned long systemCode;
    int mapped;
    const char* text;
  } cases[] = {
      {2, 3, "Invalid filename"},  // file not found reads as a bad name
      {3, 3, "Invalid filename"},
      {206, 3, "Invalid filename"},  // name too long
      {4, 4, "Too many open files"},
      {5, 5, "Access denied"},
      {32, 5, "Access denied"},   // sharing violation
      {145, 5, "Access denied"},  // directory not empty
      {183, 5, "Access denied"},  // already exists
      {6, 6, "Invalid file handle"},
      {15, 15, "Invalid drive specified"},
      {112, 101, "Disk Full"},
      {19, 150, "Unknown Run-Time error : 150"},  // write protected: the band 19-31 moves up by 131
      {21, 152, "Unknown Run-Time error : 152"},
      {31, 162, "Unknown Run-Time error : 162"},
      {18, 18, "Unknown Run-Time error : 018"},  // zero-padded to three digits
      {123, 123, "Unknown Run-Time error : 123"},
      {1234, 1234, "Unknown Run-Time error : 1234"},
      {1, 1, "Out of memory"},  // run-time fault codes keep their own names
      {204, 204, "Invalid pointer operation"},
      {216, 216, "Access violation"},
      {209, 209, "Unknown Run-Time error : 209"},  // the gaps in the fault band
      {213, 213, "Unknown Run-Time error : 213"},
      {226, 226, "Unknown Run-Time error : 226"},
      {230, 230, "Unknown Run-Time error : 230"},
      {237, 237, "Unknown Run-Time error : 237"},
  };
  for (const auto& c : cases) {
    const int mapped = MappedIoErrorCode(c.systemCode);
    EXPECT_EQ(mapped, c.mapped) << c.systemCode;
    EXPECT_EQ(IoErrorText(mapped), c.text) << c.systemCode;
  }
}

TEST(IoError, EveryFaultCodeHasAName) {
  for (int code = 200; code <= 236; ++code) {
    const bool gap = code == 209 || code == 213 || code == 226 || code == 230;
    EXPECT_EQ(IoErrorText(code).rfind("Unknown Run-Time error", 0) == 0, gap) << code;
  }
}

TEST(IoError, ExceptionCarriesTheMappedCodesText) { EXPECT_STREQ(EInOutError(5).what(), "Access denied"); }

TEST(WithoutTrailingBackslashes, KeepsADriveRootWhole) {
  const struct {
    const wchar_t* path;
    const wchar_t* result;
  } cases[] = {
      {L"C:\\Games\\NHL 09\\", L"C:\\Games\\NHL 09"},
      {L"C:\\Games\\NHL 09\\\\", L"C:\\Games\\NHL 09"},
      {L"C:\\Games\\NHL 09", L"C:\\Games\\NHL 09"},
      {L"D:\\", L"D:\\"},
      {L"D:\\\\", L"D:\\"},  // stops at the root rather than turning it into the drive's current folder
      {L"\\\\", L"\\\\"},
      {L"C:\\a\\", L"C:\\a"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutTrailingBackslashes(c.path), c.result);
}

}  // namespace
