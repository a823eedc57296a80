/*
 * Tests FolderExists and ChangeCurrentDirectory of the install steps in this process, against real
 * folders in a scratch tree. The fixture builds a root that holds a folder with a name outside
 * ASCII and a plain file. The current directory belongs to the whole process, so the fixture keeps
 * the earlier one for the time after the test.
 */
#include "base/utf16.h"
#include "install/install_steps.h"
#include "install_test_support.h"
#include "tests/support/expect_error.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The call returns the length without the terminator, which gives the string its size; it fills
// the buffer before the string is built from it.
std::string CurrentDirectory() {
  wchar_t directory[MAX_PATH];
  return Utf16ToUtf8(std::wstring(directory, GetCurrentDirectoryW(MAX_PATH, directory)));
}

class GameFolder : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(root_ / L"Hry \u010Ce\u0161tina \u017E");
    WriteWholeFile(root_ / "file.txt", "x");
  }

  // The tests use only the two folder steps, so a null first argument and a callback that does
  // nothing are enough.
  Win32InstallSteps steps_{nullptr, [](bool) {}};
  const ScratchFolder scratch_{"install_folder"};
  // Built from scratch_, which therefore has to be declared above it.
  const fs::path root_ = scratch_.Path();
  const std::string rootText_ = scratch_.Text();
  // Made after the folder, so that the folder stops being the current directory before it is removed.
  const KeptCurrentDirectory keptDirectory_;
};

// A plain file and the empty text do not count, while a trailing backslash makes no difference.
TEST_F(GameFolder, OnlyAnExistingFolderCounts) {
  const struct {
    std::string text;
    bool exists;
  } cases[] = {
      {rootText_, true},
      {rootText_ + "\\", true},
      {rootText_ + "\\Hry \xC4\x8C"
                   "e\xC5\xA1tina \xC5\xBE",
       true},
      {"C:\\", true},
      {"", false},
      {rootText_ + "\\missing", false},
      {rootText_ + "\\file.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(steps_.FolderExists(c.text), c.exists) << c.text;
}

// The backslash has to stay at a root, because "C:" alone means the current directory of that
// drive and not its root.
TEST_F(GameFolder, BecomesTheCurrentDirectoryWithoutTrailingBackslashExceptAtARoot) {
  const struct {
    std::string text;
    std::string current;
  } cases[] = {
      {rootText_ + "\\", rootText_},
      {rootText_ + "\\Hry \xC4\x8C"
                   "e\xC5\xA1tina \xC5\xBE\\",
       rootText_ + "\\Hry \xC4\x8C"
                   "e\xC5\xA1tina \xC5\xBE"},
      {"..", rootText_},  // relative to the current directory that the row before set
      {"C:\\", "C:\\"},
  };
  for (const auto& c : cases) {
    steps_.ChangeCurrentDirectory(c.text);
    EXPECT_EQ(CurrentDirectory(), c.current) << c.text;
  }
}

TEST_F(GameFolder, RefusedChangeIsAnIoErrorAndKeepsTheCurrentDirectory) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {rootText_ + "\\missing", "Invalid filename"},
      {rootText_ + "\\missing\\deeper", "Invalid filename"},
      {rootText_ + "\\file.txt", "Unknown Run-Time error : 267"},  // not a directory
  };
  // Sets a known starting point, so that the check after each refusal can tell that nothing moved.
  steps_.ChangeCurrentDirectory(rootText_);
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf<EInOutError>([&] { steps_.ChangeCurrentDirectory(c.text); }), c.message) << c.text;
    EXPECT_EQ(CurrentDirectory(), rootText_);
  }
}

}  // namespace
