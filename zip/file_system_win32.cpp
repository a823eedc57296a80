#include "zip/file_system.h"

#include <windows.h>

#include "base/utf16.h"
#include "zip/long_path_win32.h"

namespace {

std::wstring SystemName(const std::string& path) { return Utf8ToUtf16(FixLongFilename(path)); }

class TWriteAttributesHandle {
public:
  explicit TWriteAttributesHandle(const std::wstring& name)
      // Backup semantics let the same call open a folder.
      : handle_(CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
  TWriteAttributesHandle(const TWriteAttributesHandle&) = delete;
  TWriteAttributesHandle& operator=(const TWriteAttributesHandle&) = delete;
  ~TWriteAttributesHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
  HANDLE handle_;
};

}  // namespace

void ForceDirectories(const std::string& path) {
  // The usual case, a folder that is already there, costs one call instead of one per level.
  const DWORD existing = GetFileAttributesW(SystemName(path).c_str());
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY)) return;
  // Walk the separators of the name as given; each prefix that names a folder is created if missing. Drive
  // and server prefixes simply fail to be created, which is harmless.
  for (size_t sep = path.find_first_of("\\/", 1);; sep = path.find_first_of("\\/", sep + 1)) {
    const std::string prefix = path.substr(0, sep);
    if (!prefix.empty() && prefix.back() != ':') CreateDirectoryW(SystemName(prefix).c_str(), nullptr);
    if (sep == std::string::npos) break;
  }
}

void SetFileModificationTime(const std::string& path, const TLocalDateTime& time) {
  // Through the DOS format and the local time of the machine, as the archive's time is meant.
  const auto dos = DateTimeToZipDateTime(time);
  if (!dos) return;
  FILETIME local{}, utc{};
  if (!DosDateTimeToFileTime(dos->Date, dos->Time, &local) || !LocalFileTimeToFileTime(&local, &utc)) return;
  TWriteAttributesHandle file(SystemName(path));
  if (file) SetFileTime(file.get(), nullptr, nullptr, &utc);
}

void ApplyFatAttributes(const std::string& path, uint32_t attributes) {
  SetFileAttributesW(SystemName(path).c_str(), attributes);
}

void RemoveFileQuietly(const std::string& path) { DeleteFileW(SystemName(path).c_str()); }

TLocalDateTime CurrentLocalDateTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}
