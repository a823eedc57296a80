#include "base/errors.h"
#include "base/handles.h"
#include "base/messages.h"
#include "install/install_steps.h"
#include "install/staging.h"
#include "install_test_support.h"
#include "tests/support/expect_error.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The resource as the build linked it, read from the build tree through Wine's Z: drive.
std::string PackageBytes() { return ReadWholeFile(fs::path(PACKAGE_FIXTURE)); }

class Staging : public ::testing::Test {
protected:
  fs::path Staged(const char* item) const { return folder_ / item; }

  // The create error quotes the path as built and the system's own text for the refusal.
  void ExpectCreateError(const std::string& temp, const std::string& path, DWORD code) {
    EXPECT_EQ(ErrorOf<EFCreateError>([&] { steps_.StagePackages(temp, {"Dadi21_22.zip"}); }),
              "Unable to create file \"" + path + "\": " + SystemErrorText(code));
  }

  Win32InstallSteps steps_{nullptr, [](bool) {}};

  const ScratchFolder scratch_{"install_staging"};
  const fs::path folder_ = scratch_.Path();
  // The folder as text without its trailing separator, so that the temp folder rule adds it.
  const std::string tempText_ = scratch_.Text();
};

TEST_F(Staging, CopiesTheResourceByteForByteOverAnOlderLongerFile) {
  WriteWholeFile(Staged("Dadi21_22.zip"), std::string(400000, 'x'));
  steps_.StagePackages(TempFolderText(EnvironmentLookup([&](const std::string&) { return tempText_; })),
                       {"Dadi21_22.zip"});
  const std::string expected = PackageBytes();
  ASSERT_GT(expected.size(), 2 * 131072u);  // the copy takes several chunks
  EXPECT_EQ(ReadWholeFile(Staged("Dadi21_22.zip")), expected);
}

TEST_F(Staging, EmptyResourceGivesAnEmptyFile) {
  steps_.StagePackages(tempText_ + "\\", {"empty.bin"});
  ASSERT_TRUE(fs::exists(Staged("empty.bin")));
  EXPECT_EQ(fs::file_size(Staged("empty.bin")), 0u);
}

TEST_F(Staging, MissingResourceEndsTheCopyWithoutAFileForIt) {
  const struct {
    std::vector<std::string> items;
    const char* message;
    const char* absent;
  } cases[] = {
      {{"Missing.zip"}, "Resource \"MISSING\" not found", "Missing.zip"},
      {{"abc"}, "Resource \"\" not found", "abc"},
      {{"Dadi21_22.zip", "Other.zip", "empty.bin"}, "Resource \"OTHER\" not found", "empty.bin"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf<EResNotFound>([&] { steps_.StagePackages(tempText_ + "\\", c.items); }), c.message);
    EXPECT_FALSE(fs::exists(Staged(c.absent))) << c.absent;
  }
  EXPECT_TRUE(fs::exists(Staged("Dadi21_22.zip")));  // items before the failure stay staged
}

TEST_F(Staging, RefusedCreationNamesThePathAndTheSystemsReason) {
  ExpectCreateError(tempText_ + "\\missing\\", tempText_ + "\\missing\\\\Dadi21_22.zip", ERROR_PATH_NOT_FOUND);

  // A file held open without sharing by another program keeps its content.
  WriteWholeFile(Staged("Dadi21_22.zip"), "older");
  {
    const FileHandle held(CreateFileW(Staged("Dadi21_22.zip").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    ExpectCreateError(tempText_ + "\\", tempText_ + "\\\\Dadi21_22.zip", ERROR_SHARING_VIOLATION);
  }
  EXPECT_EQ(ReadWholeFile(Staged("Dadi21_22.zip")), "older");
}

TEST(SystemErrorText, IsTheSystemsSentenceWithoutLineBreak) {
  const std::string text = SystemErrorText(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(text.empty());
  EXPECT_LE(text.size(), 255u);
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
}

class Environment : public Staging {
protected:
  static void Set(const wchar_t* name, const wchar_t* value) { SetEnvironmentVariableW(name, value); }

  const KeptEnvironmentVariable keptTemp_{L"TEMP"};
  const KeptEnvironmentVariable keptTmp_{L"TMP"};
  const KeptCurrentDirectory keptDirectory_;
};

TEST_F(Environment, TempFolderComesFromTempThenTmpWhateverTheCase) {
  Set(L"TEMP", nullptr);
  Set(L"TMP", folder_.c_str());
  EXPECT_EQ(steps_.TempFolder(), tempText_ + "\\");
  Set(L"temp", L"C:\\elsewhere\\");
  EXPECT_EQ(steps_.TempFolder(), "C:\\elsewhere\\");
  Set(L"TEMP", L"");
  EXPECT_EQ(steps_.TempFolder(), tempText_ + "\\");

  steps_.StagePackages(steps_.TempFolder(), {"Dadi21_22.zip"});
  EXPECT_EQ(ReadWholeFile(Staged("Dadi21_22.zip")), PackageBytes());
}

TEST_F(Environment, WithoutTempAndTmpTheRootOfTheCurrentDriveIsUsed) {
  Set(L"TEMP", nullptr);
  Set(L"TMP", nullptr);
  ASSERT_EQ(steps_.TempFolder(), "");
  // A folder of the package's name in the drive's root makes the creation there fail whoever runs the test.
  const fs::path root = folder_.root_path();
  std::error_code ignored;
  fs::create_directory(root / "Dadi21_22.zip", ignored);
  ASSERT_TRUE(fs::is_directory(root / "Dadi21_22.zip"));
  SetCurrentDirectoryW(root.c_str());
  ExpectCreateError("", "\\Dadi21_22.zip", ERROR_ACCESS_DENIED);
  fs::remove(root / "Dadi21_22.zip", ignored);
}

}  // namespace
