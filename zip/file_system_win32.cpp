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

// The system's time for a local time, through the DOS format and the local time of the machine, as the archive's
// time is meant; none for a time the format cannot hold.
std::optional<FILETIME> SystemTime(const LocalDateTime& time) {
  const auto dos = DateTimeToZipDateTime(time);
  FILETIME local{}, utc{};
  if (!dos || !DosDateTimeToFileTime(dos->Date, dos->Time, &local) || !LocalFileTimeToFileTime(&local, &utc)) {
    return std::nullopt;
  }
  return utc;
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

void OutputFile::Commit(const std::optional<LocalDateTime>& time, uint32_t attributes) {
  // One call for both, before the handle closes; a rename keeps them. The time is set after the last write, so
  // no write moves it again.
  FILE_BASIC_INFO info{};
  if (time) {
    if (const auto utc = SystemTime(*time)) {
      info.LastWriteTime.LowPart = utc->dwLowDateTime;
      info.LastWriteTime.HighPart = static_cast<LONG>(utc->dwHighDateTime);
    }
  }
  if (attributes != 0) info.FileAttributes = SettableAttributes(attributes);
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
  // The usual case, a folder that is already there, costs one call instead of one per level.
  if (IsFolder(wide.c_str())) return;
  // Each level below the root is created through the one name converted once, cut short in place at its
  // separator, so that the program's own work grows with the name's length. The walk ends at the first level
  // that is no folder and cannot be made one: no level below it can be made either, and each further try
  // would cost the system a lookup through every level above, which in Wine takes longer the deeper it goes.
  const size_t root = RootLength(wide);
  for (size_t sep = wide.find_first_of(L"\\/", root);; sep = wide.find_first_of(L"\\/", sep + 1)) {
    const size_t end = std::min(sep, wide.size());
    if (end > root && wide[end - 1] != L'\\' && wide[end - 1] != L'/') {
      const wchar_t kept = wide[end];  // the terminator itself for the whole name
      wide[end] = L'\0';
      const bool folder = CreateDirectoryW(wide.c_str(), nullptr) || IsFolder(wide.c_str());
      wide[end] = kept;
      if (!folder) return;
    }
    if (sep == std::wstring::npos) break;
  }
}

void SetFileModificationTime(const std::string& path, const LocalDateTime& time) {
  const auto utc = SystemTime(time);
  if (!utc) return;
  const FileHandle folder = OpenForAttributes(SystemName(path));
  if (folder) SetFileTime(folder.get(), nullptr, nullptr, &*utc);
}

void ApplyFatAttributes(const std::string& path, uint32_t attributes) {
  SetFileAttributesW(SystemName(path).c_str(), attributes);
}

LocalDateTime CurrentLocalDateTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}
