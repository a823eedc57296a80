#include "zip/file_system.h"

#include "base/handles.h"
#include "base/utf16.h"
#include "zip/long_path_win32.h"
#include "zip/partial_name.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

std::wstring SystemName(const std::string& path) { return Utf8ToUtf16(FixLongFilename(path)); }

// Backup semantics let the same call open a folder.
FileHandle OpenForAttributes(const std::wstring& name) {
  return FileHandle(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr));
}

bool IsFolder(const wchar_t* name) {
  const DWORD attributes = GetFileAttributesW(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// How many missing levels a folder's creation walks up before it makes the whole name from the top instead.
constexpr size_t kLevelsWalkedUp = 8;

// Makes the folder named by name[0, end); ERROR_SUCCESS when made, else the system's reason (ERROR_ALREADY_EXISTS
// when something is there, ERROR_PATH_NOT_FOUND when a parent is missing).
DWORD MakeFolder(std::wstring& name, size_t end) {
  const wchar_t kept = name[end];  // the terminator itself for the whole name
  name[end] = L'\0';
  const DWORD result = CreateDirectoryW(name.c_str(), nullptr) ? ERROR_SUCCESS : GetLastError();
  name[end] = kept;
  return result;
}

// The end of the parent of the folder named by name[0, end): before the separators ahead of its last component,
// never inside the root.
size_t ParentEnd(const std::wstring& name, size_t end, size_t root) {
  while (end > root && IsSeparator(name[end - 1])) --end;
  while (end > root && !IsSeparator(name[end - 1])) --end;
  while (end > root && IsSeparator(name[end - 1])) --end;
  return end;
}

// Each level below the root is created through the one name converted once, cut short in place at its separator,
// so that the program's own work grows with the name's length. The walk ends at the first level that is no folder
// and cannot be made one: no level below it can be made either, and each further try would cost the system a
// lookup through every level above, which in Wine takes longer the deeper it goes.
void MakeFromTheTop(std::wstring& wide, size_t root) {
  for (size_t sep = wide.find_first_of(L"\\/", root);; sep = wide.find_first_of(L"\\/", sep + 1)) {
    const size_t end = std::min(sep, wide.size());
    if (end > root && !IsSeparator(wide[end - 1])) {
      const wchar_t kept = wide[end];  // the terminator itself for the whole name
      wide[end] = L'\0';
      const bool folder = CreateDirectoryW(wide.c_str(), nullptr) || IsFolder(wide.c_str());
      wide[end] = kept;
      if (!folder) return;
    }
    if (sep == std::wstring::npos) break;
  }
}

// FILETIME counts 100 ns from 1601-01-01 00:00 UTC, 11,644,473,600 seconds before the system's seconds.
LARGE_INTEGER FileTimeOf(SystemSeconds time) {
  LARGE_INTEGER ticks;
  ticks.QuadPart = (time + 11644473600) * 10000000;
  return ticks;
}

// The FAT bits that a file's attributes can be set to; the others (folder, link, ...) describe what a file is.
// Bits that keep none of them ask for a plain file, as the system's attribute call makes it.
DWORD SettableAttributes(uint32_t attributes) {
  constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY |
                              FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD settable = attributes & kSettable;
  return settable != 0 ? settable : FILE_ATTRIBUTE_NORMAL;
}

// The modification time (none for nothing) and, when non-zero, the attributes in one call through an open handle;
// a failure is ignored.
void SetTimeAndAttributes(const FileHandle& file, const std::optional<SystemSeconds>& time, uint32_t attributes) {
  FILE_BASIC_INFO info{};
  if (time) info.LastWriteTime = FileTimeOf(*time);
  if (attributes != 0) info.FileAttributes = SettableAttributes(attributes);
  if (info.LastWriteTime.QuadPart != 0 || info.FileAttributes != 0) {
    SetFileInformationByHandle(file.get(), FileBasicInfo, &info, sizeof info);
  }
}

// A new file for the entry's data, shared with nobody while it is written; nothing when anything at all stands
// under the name (a file, a folder, a link, dangling or not: CREATE_NEW follows none of them) or the system
// refuses. The handle may rename the file and delete it.
FileHandle CreateNewFile(const std::wstring& name) {
  return FileHandle(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Whether the refusal of a new file under the name says that something stands there. An access refusal may say
// that instead the folder takes no new file (no right to write there, or Controlled folder access, which would
// report each further try to the player): then nothing is found under the name.
bool SomethingStandsThere(DWORD error, const std::wstring& name) {
  if (error == ERROR_ACCESS_DENIED) {
    return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND;
  }
  return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || error == ERROR_SHARING_VIOLATION;
}

// Windows refuses to replace a read-only file, but Wine running as root would not: the attribute decides alike on
// both. A folder, or a link to one, is no file to replace; nor is what has no attributes to show (a dangling
// link or a pipe under Wine).
bool MayBeReplaced(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

// Removes the file that the handle wrote, by the handle: never by its name, which might since lead elsewhere
// (DeleteFileW follows a symbolic link under Wine).
void DeleteThroughHandle(const FileHandle& file) {
  FILE_DISPOSITION_INFO disposition{TRUE};
  SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

// Gives the file that the handle wrote the name `target` (a full name), replacing the file there.
bool RenameThroughHandle(const FileHandle& file, const std::wstring& target) {
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
  std::copy(target.begin(), target.end(), rename->FileName);
  rename->FileName[target.size()] = L'\0';
  return SetFileInformationByHandle(file.get(), FileRenameInfo, rename, static_cast<DWORD>(buffer.size()));
}

// How long in all a target that another program holds open (a virus scanner reading it) is waited for, and the
// pause between tries.
constexpr ULONGLONG kHeldTargetWaitMs = 2000;
constexpr DWORD kHeldTargetPauseMs = 20;

}  // namespace

OutputFile::OutputFile(const std::string& name) : name_(name), target_(FixLongFilename(name)) {
  const std::wstring target = Utf8ToUtf16(target_);
  // Windows refuses a name longer than this at once; Wine would first walk every component of it.
  if (target.size() > kMaxSystemName) throw EFCreateError(name);
  FileHandle file = CreateNewFile(target);
  if (!file) {
    // Only a refusal because something stands there says that a file may have to be replaced.
    if (!SomethingStandsThere(GetLastError(), target) || !MayBeReplaced(GetFileAttributesW(target.c_str()))) {
      throw EFCreateError(name);
    }
    // Beside the target, under the first partial name that nothing stands under: whatever does (a file a run cut
    // short left, a link, a folder, a file another program holds) is left as it is.
    const size_t sep = target_.find_last_of("\\/");
    const std::string folder = sep == std::string::npos ? std::string() : target_.substr(0, sep + 1);
    const std::string component = target_.substr(folder.size());
    const size_t room = kMaxSystemName - std::min(kMaxSystemName, Utf8ToUtf16(folder).size());
    for (unsigned attempt = 0; !file && attempt <= kPartialNameTries; ++attempt) {
      const auto partial = PartialComponent(component, attempt, std::min(kMaxComponentBytes, room));
      if (!partial) break;
      partial_ = FixLongFilename(folder + *partial);
      const std::wstring partialName = Utf8ToUtf16(partial_);
      file = CreateNewFile(partialName);
      if (!file && !SomethingStandsThere(GetLastError(), partialName)) break;
    }
    if (!file) throw EFCreateError(name);
  }
  stream_.emplace(std::move(file));
}

OutputFile::~OutputFile() {
  if (!committed_ && stream_) DeleteThroughHandle(stream_->Handle());
}

void OutputFile::Commit(const std::optional<SystemSeconds>& time, uint32_t attributes) {
  const FileHandle& file = stream_->Handle();
  if (!partial_.empty()) {
    // Through the handle that wrote it, before it closes: no scanner can open the file between the two, and the
    // file is removed by the same handle if it cannot take the target's place. A target that another program
    // holds refuses to be replaced for as long; read-only or a folder it refuses for good.
    const std::wstring target = Utf8ToUtf16(target_);
    const ULONGLONG deadline = GetTickCount64() + kHeldTargetWaitMs;
    while (!RenameThroughHandle(file, target)) {
      const DWORD error = GetLastError();
      const bool held = error == ERROR_SHARING_VIOLATION ||
                        (error == ERROR_ACCESS_DENIED && MayBeReplaced(GetFileAttributesW(target.c_str())));
      if (!held || GetTickCount64() >= deadline) throw EFCreateError(name_);
      Sleep(kHeldTargetPauseMs);
    }
  }
  // Time and attributes in one call, after the last write, so that no write moves the time again, and after the
  // rename, so that a read-only bit cannot keep the handle from removing a file that failed to take its place.
  SetTimeAndAttributes(file, time, attributes);
  committed_ = true;
  stream_.reset();
}

void ForceDirectories(const std::string& path) {
  std::wstring wide = SystemName(path);
  // A folder that no name the system takes can reach would serve no file: the file's creation fails anyway.
  if (wide.size() > kMaxSystemName) return;
  const size_t root = RootLength(wide);
  size_t end = wide.size();
  while (end > root && IsSeparator(wide[end - 1])) --end;
  if (end <= root) return;
  // Nearly every folder is made inside one that is there already, or is there itself: one call either way.
  if (MakeFolder(wide, end) != ERROR_PATH_NOT_FOUND) return;
  // A parent is missing. A few levels are tried upwards, one call each, until one can be made; the levels below it
  // follow in order. Each try has the system look up the whole name again, so a longer missing stretch is made
  // from the top down.
  size_t missing[kLevelsWalkedUp];  // the ends of the levels to make, deepest first
  size_t count = 0;
  missing[count++] = end;
  for (;;) {
    const size_t parent = ParentEnd(wide, missing[count - 1], root);
    if (parent <= root) return;  // nothing above it to make
    if (count == kLevelsWalkedUp) {
      MakeFromTheTop(wide, root);
      return;
    }
    const DWORD result = MakeFolder(wide, parent);
    if (result != ERROR_PATH_NOT_FOUND) {
      if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS) return;
      break;
    }
    missing[count++] = parent;
  }
  while (count > 0) {
    const DWORD result = MakeFolder(wide, missing[--count]);
    if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS) return;
  }
}

void SetFolderTimeAndAttributes(const std::string& path, const std::optional<SystemSeconds>& time,
                                uint32_t attributes) {
  if (!time && attributes == 0) return;
  const FileHandle folder = OpenForAttributes(SystemName(path));
  FILE_BASIC_INFO information;
  // The handle's own look at what it opened: a file of the folder's name keeps its time and attributes.
  if (!folder || !GetFileInformationByHandleEx(folder.get(), FileBasicInfo, &information, sizeof information) ||
      (information.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return;
  }
  SetTimeAndAttributes(folder, time, attributes);
}

LocalDateTime CurrentLocalDateTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}
