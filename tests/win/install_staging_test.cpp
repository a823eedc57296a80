#include "base/errors.h"
#include "base/handles.h"
#include "base/messages.h"
#include "base/utf16.h"
#include "install/install_steps.h"
#include "install/staging.h"
#include "install_test_support.h"
#include "tests/support/expect_error.h"
#include "tests/support/files.h"
#include "tests/support/handles.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The resource as the build linked it, read from the build tree through Wine's Z: drive.
std::string PackageBytes() { return ReadWholeFile(fs::path(PACKAGE_FIXTURE)); }

// The host's name of a Windows path, from Wine's own kernel32.
std::string HostPath(const fs::path& path) {
  using Convert = char*(CDECL*)(LPCWSTR);
  const auto convert = reinterpret_cast<Convert>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* name = convert(path.c_str());
  const std::string text = name ? name : "";
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

// Runs a shell command on the host, the host's names of the paths in $1, $2, ... Wine does not wait for a host
// program, so the shell writes a marker file ($0) once the command is done.
void OnHost(const std::wstring& command, std::initializer_list<fs::path> paths) {
  const fs::path done = fs::temp_directory_path() / "dorar-on-host.done";
  std::wstring line = L"sh -c \"" + command + L"; touch \\\"$0\\\"\" \"" + Utf8ToUtf16(HostPath(done)) + L"\"";
  for (const fs::path& path : paths) line += L" \"" + Utf8ToUtf16(HostPath(path)) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  ASSERT_TRUE(
      CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
  const ChildProcess shell(info);
  const ULONGLONG deadline = GetTickCount64() + 10000;
  while (!fs::exists(done) && GetTickCount64() < deadline) Sleep(20);
  ASSERT_TRUE(fs::remove(done)) << Utf16ToUtf8(command);
}

// Wine's links are the host's symbolic links (Wine 8 makes none itself), and only the host removes one: Wine's
// DeleteFileW removes the file it leads to.
void PlantSymbolicLink(const fs::path& target, const fs::path& link) {
  OnHost(L"ln -s \\\"$1\\\" \\\"$2\\\"", {target, link});
}
void RemoveLink(const fs::path& link) { OnHost(L"rm -f \\\"$1\\\"", {link}); }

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

// Until the command lets the staged files go, no other program can write, replace or remove them; readers are let
// in. Then the file is as the staging wrote it.
TEST_F(Staging, StagedFileIsHeldAgainstOtherProgramsUntilTheCommandLetsItGo) {
  const fs::path staged = Staged("Dadi21_22.zip");
  const fs::path other = folder_ / "other.zip";
  WriteWholeFile(other, "another program's archive");
  const auto opened = [&](DWORD access) {
    return static_cast<bool>(
        FileHandle(CreateFileW(staged.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
  };
  {
    const StagedPackages held = steps_.StagePackages(tempText_ + "\\", {"Dadi21_22.zip"});
    EXPECT_FALSE(opened(GENERIC_WRITE));
    EXPECT_FALSE(opened(DELETE));
    EXPECT_FALSE(MoveFileExW(other.c_str(), staged.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(DeleteFileW(staged.c_str()));
    EXPECT_TRUE(opened(GENERIC_READ));
  }
  EXPECT_EQ(ReadWholeFile(staged), PackageBytes());
  EXPECT_TRUE(MoveFileExW(other.c_str(), staged.c_str(), MOVEFILE_REPLACE_EXISTING)) << "let go at the end";
}

// Nothing is written through a link at the staged name or on the way to it: Wine's links are the host's symbolic
// links, followed where Windows would open the link itself, and its hard links are the host's. The refusal is the
// create error; the file at the link's end keeps its bytes, and no file is left where a link led.
TEST_F(Staging, LinkAtOrAboveTheStagedNameIsRefusedAndWhatItLeadsToIsUntouched) {
  const fs::path staged = Staged("Dadi21_22.zip");
  const fs::path elsewhere = folder_ / "elsewhere";
  const fs::path target = elsewhere / "Dadi21_22.zip";
  const std::string through = tempText_ + "\\through";
  const struct {
    const char* fault;
    std::function<void()> plant;
    std::string temp;  // the temp folder text
    DWORD reason;
  } cases[] = {
      {"written through a symbolic link to a file", [&] { PlantSymbolicLink(target, staged); }, tempText_,
       ERROR_ACCESS_DENIED},
      {"written through a second name of a file", [&] { CreateHardLinkW(staged.c_str(), target.c_str(), nullptr); },
       tempText_, ERROR_ACCESS_DENIED},
      {"a file made at the end of a link to nothing",
       [&] {
         fs::remove(target);
         PlantSymbolicLink(target, staged);
       },
       tempText_, ERROR_FILE_EXISTS},
      {"written into a file through a linked folder above the name",
       [&] { PlantSymbolicLink(elsewhere, folder_ / "through"); }, through, ERROR_ACCESS_DENIED},
      {"a file made and left through a linked folder above the name",
       [&] {
         fs::remove(target);
         PlantSymbolicLink(elsewhere, folder_ / "through");
       },
       through, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::create_directories(elsewhere);
    WriteWholeFile(target, "the player's own file");
    c.plant();
    const bool targetThere = fs::exists(target);
    ExpectCreateError(c.temp + "\\", c.temp + "\\\\Dadi21_22.zip", c.reason);
    EXPECT_EQ(fs::exists(target), targetThere) << "no file made where the link leads";
    if (targetThere) {
      EXPECT_EQ(ReadWholeFile(target), "the player's own file");
    }
    RemoveLink(staged);
    RemoveLink(folder_ / "through");
  }
}

// The temp folder as the system may name it, in its short 8.3 form or in other letter case, is the same place.
TEST_F(Staging, TempFolderInItsShortFormOrAnotherCaseIsThePlainStagedPath) {
  std::wstring shortForm(MAX_PATH, L'\0');
  shortForm.resize(GetShortPathNameW(folder_.c_str(), shortForm.data(), MAX_PATH));
  ASSERT_NE(shortForm, folder_.wstring()) << "Wine gives the long folder name a short one";
  std::string upper = tempText_;
  CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
  for (const std::string& temp : {Utf16ToUtf8(shortForm), upper}) {
    SCOPED_TRACE(temp);
    fs::remove(Staged("Dadi21_22.zip"));
    steps_.StagePackages(temp + "\\", {"Dadi21_22.zip"});
    EXPECT_EQ(ReadWholeFile(Staged("Dadi21_22.zip")), PackageBytes());
  }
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
