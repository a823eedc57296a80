#include "zip/file_system.h"

#include <windows.h>

#include <algorithm>

#include "base/handles.h"
#include "base/utf16.h"
#include "zip/long_path_win32.h"

namespace {

std::wstring SystemName(const std::string& path) { return Utf8ToUtf16(FixLongFilename(path)); }

// Backup semantics let the same call open a folder.
FileHandle OpenForAttributes(const std::wstring& name) {
  return FileHandle(CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

}  // namespace

void ForceDirectories(const std::string& path) {
  std::wstring wide = SystemName(path);
  // A folder that no name the system takes can reach would serve no file: the file's creation fails anyway.
  if (wide.size() > kMaxSystemName) return;
  // The usual case, a folder that is already there, costs one call instead of one per level.
  const DWORD existing = GetFileAttributesW(wide.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY)) return;
  // Each level is created through the one name converted once, cut short in place at its separator, so that
  // the program's own work grows with the name's length. Drive and server prefixes simply fail to be
  // created, which is harmless; the "\\?\" lead of a long name is no folder and is passed over.
  const size_t lead = LongNamePrefixLength(wide);
  for (size_t sep = wide.find_first_of(L"\\/", lead + 1);; sep = wide.find_first_of(L"\\/", sep + 1)) {
    const size_t end = std::min(sep, wide.size());
    if (end > lead && wide[end - 1] != L':') {
      const wchar_t kept = wide[end];  // the terminator itself for the whole name
      wide[end] = L'\0';
      CreateDirectoryW(wide.c_str(), nullptr);
      wide[end] = kept;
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
