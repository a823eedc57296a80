#include "zip/file_system.h"

#include "base/handles.h"
#include "base/utf16.h"
#include "zip/long_path_win32.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

std::wstring SystemName(const std::string& path) { return Utf8ToUtf16(FixLongFilename(path)); }

// Backup semantics let the same call open a folder.
FileHandle OpenForAttributes(const std::wstring& name) {
  return FileHandle(CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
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

// A file's or a folder's time and attributes as one call sets them: zero for what stays as it is.
FILE_BASIC_INFO BasicInfo(const std::optional<SystemSeconds>& time, uint32_t attributes) {
  FILE_BASIC_INFO info{};
  if (time) info.LastWriteTime = FileTimeOf(*time);
  if (attributes != 0) info.FileAttributes = SettableAttributes(attributes);
  return info;
}

// A new file for the entry's data, shared with nobody while it is written; nothing when a file of that name is
// there already or the system refuses.
FileHandle CreateNewFile(const std::wstring& name) {
  return FileHandle(
      CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// A file that the extraction wrote and that has to go; it may carry the entry's read-only bit already.
void RemoveWrittenFile(const std::wstring& name) {
  if (!DeleteFileW(name.c_str()) && SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL)) DeleteFileW(name.c_str());
}

}  // namespace

OutputFile::OutputFile(const std::string& name) : name_(name), target_(FixLongFilename(name)) {
  const std::wstring target = Utf8ToUtf16(target_);
  // Windows refuses a name longer than this at once; Wine would first walk every component of it.
  if (target.size() > kMaxSystemName) throw EFCreateError(name);
  FileHandle file = CreateNewFile(target);
  if (!file) {
    // Only a refusal because something stands there says that a file may have to be replaced.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) {
      throw EFCreateError(name);
    }
    // Windows refuses to replace a read-only file, but Wine running as root would not: the attribute decides
    // alike on both. A folder, or a link to one, is no file to replace.
    const DWORD existing = GetFileAttributesW(target.c_str());
    if (existing == INVALID_FILE_ATTRIBUTES || (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
      throw EFCreateError(name);
    }
    partial_ = FixLongFilename(name + kPartialSuffix);
    const std::wstring partial = Utf8ToUtf16(partial_);
    file = CreateNewFile(partial);
    if (!file) {
      // A partial file that a run cut short left behind.
      RemoveWrittenFile(partial);
      file = CreateNewFile(partial);
    }
    if (!file) throw EFCreateError(name);
  }
  stream_.emplace(std::move(file));
}

OutputFile::~OutputFile() {
  stream_.reset();
  if (!committed_) RemoveWrittenFile(Utf8ToUtf16(partial_.empty() ? target_ : partial_));
}

void OutputFile::Commit(const std::optional<SystemSeconds>& time, uint32_t attributes) {
  // One call for both, before the handle closes; a rename keeps them. The time is set after the last write, so
  // no write moves it again.
  FILE_BASIC_INFO info = BasicInfo(time, attributes);
  if (info.LastWriteTime.QuadPart != 0 || info.FileAttributes != 0) {
    SetFileInformationByHandle(stream_->Handle().get(), FileBasicInfo, &info, sizeof info);
  }
  stream_.reset();
  if (!partial_.empty() &&
      !MoveFileExW(Utf8ToUtf16(partial_).c_str(), Utf8ToUtf16(target_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw EFCreateError(name_);
  }
  committed_ = true;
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
  // Both through one handle and one call, as a file's are.
  FILE_BASIC_INFO info = BasicInfo(time, attributes);
  if (info.LastWriteTime.QuadPart == 0 && info.FileAttributes == 0) return;
  const FileHandle folder = OpenForAttributes(SystemName(path));
  if (folder) SetFileInformationByHandle(folder.get(), FileBasicInfo, &info, sizeof info);
}

LocalDateTime CurrentLocalDateTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}
