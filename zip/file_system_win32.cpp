#include "zip/file_system.h"

#include "base/handles.h"
#include "base/utf16.h"
#include "zip/long_path_win32.h"

#include <windows.h>

#include <algorithm>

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

}  // namespace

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
  // Through the DOS format and the local time of the machine, as the archive's time is meant.
  const auto dos = DateTimeToZipDateTime(time);
  if (!dos) return;
  FILETIME local{}, utc{};
  if (!DosDateTimeToFileTime(dos->Date, dos->Time, &local) || !LocalFileTimeToFileTime(&local, &utc)) return;
  const FileHandle file = OpenForAttributes(SystemName(path));
  if (file) SetFileTime(file.get(), nullptr, nullptr, &utc);
}

void ApplyFatAttributes(const std::string& path, uint32_t attributes) {
  SetFileAttributesW(SystemName(path).c_str(), attributes);
}

void RemoveFileQuietly(const std::string& path) { DeleteFileW(SystemName(path).c_str()); }

LocalDateTime CurrentLocalDateTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}
