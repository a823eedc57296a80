#include "install/install_steps.h"

#include "base/buffer_text.h"
#include "base/handles.h"
#include "base/messages.h"
#include "base/rcdata.h"
#include "base/utf16.h"
#include "install/messages.h"
#include "install/staging.h"
#include "zip/file_stream.h"
#include "zip/long_path_win32.h"
#include "zip/unzipper.h"

#include <shellapi.h>

#include <memory>
#include <utility>

namespace {

// The variable's value, empty when it is unset; the system matches the name without regard to case.
std::string EnvironmentVariable(const std::string& name) {
  const std::wstring wideName = Utf8ToUtf16(name);
  return Utf16ToUtf8(
      BufferText([&](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(wideName.c_str(), buffer, size); }));
}

// The shell's codes are its own or the system's error codes (install/messages.h).
std::string ShellFailureText(int code) {
  for (const install_messages::ShellErrorText& own : install_messages::kShellErrorTexts) {
    if (own.code == code) return own.text;
  }
  return SystemErrorText(static_cast<unsigned long>(code));
}

}  // namespace

Win32InstallSteps::Win32InstallSteps(HWND owner, CursorSetter setBusyCursor)
    : owner_(owner), setBusyCursor_(std::move(setBusyCursor)) {}

std::string Win32InstallSteps::TempFolder() { return TempFolderText(EnvironmentVariable); }

// In catalogue order; the first failure (EResNotFound, EFCreateError, EWriteError) ends the whole copy and
// closes the files staged so far. Staged files stay where they are, for the extraction and after it.
StagedPackages Win32InstallSteps::StagePackages(const std::string& tempFolder,
                                                const std::vector<std::string>& packages) {
  StagedPackages staged;
  for (const std::string& item : packages) {
    // The resource first, so a missing one leaves no file behind. The file stays open when the view goes.
    ResourceView resource(FindRcData(PackageResourceName(item)));
    std::string path = StagedPath(tempFolder, item);
    auto file = std::make_unique<TFileStream>(path, FileMode::CreateAlways);
    CopyInChunks(resource, *file);
    staged.push_back({std::move(path), std::move(file)});
  }
  return staged;
}

// A link or junction counts when it leads to a folder.
bool Win32InstallSteps::FolderExists(const std::string& folder) {
  const std::wstring path = Utf8ToUtf16(folder);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  // The attributes are the link's own; opening it follows it to whatever it leads to, if anything.
  const FileHandle target(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information;
  return target && GetFileInformationByHandle(target.get(), &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// What was pressed does not matter.
void Win32InstallSteps::ShowMessage(const std::string& caption, const std::string& text) {
  MessageBoxW(owner_, Utf8ToUtf16(text).c_str(), Utf8ToUtf16(caption).c_str(), MB_OK | MB_ICONWARNING);
}

void Win32InstallSteps::SetBusyCursor(bool busy) { setBusyCursor_(busy); }

void Win32InstallSteps::Extract(const StagedPackage& archive, const std::string& folder) {
  TStagedUnZipper zipper(*archive.file);
  ExtractArchive(zipper, archive.path, folder);
}

void Win32InstallSteps::ChangeCurrentDirectory(const std::string& folder) {
  const std::wstring text = Utf8ToUtf16(folder);
  const std::wstring full = FullPathName(text);
  if (full.empty()) throw EInOutError(MappedIoErrorCode(GetLastError()));
  if (!SetCurrentDirectoryW(WithoutTrailingBackslashes(full).c_str())) {
    throw EInOutError(MappedIoErrorCode(GetLastError()));
  }
}

// The file type's default action, in a console window of its own. The name goes to the shell unconverted.
void Win32InstallSteps::StartScript(const std::string& scriptName) {
  // The shell returns a number in the handle's place: above 32 the script started, otherwise why it did not.
  const auto result =
      reinterpret_cast<INT_PTR>(ShellExecuteA(owner_, nullptr, scriptName.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) throw EScriptStartError(scriptName, ShellFailureText(static_cast<int>(result)));
}

// The address's default handler, the browser. Its result is not examined: the installation is done by then.
void Win32InstallSteps::OpenWebPage(const std::string& url) {
  ShellExecuteW(nullptr, nullptr, Utf8ToUtf16(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
