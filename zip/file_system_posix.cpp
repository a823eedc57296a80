#include "zip/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "zip/posix_path.h"

void ForceDirectories(const std::string& path) {
  const std::string native = PosixPath(path);
  // The usual case, a folder that is already there, costs one call instead of one per level.
  struct stat info{};
  if (stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  for (size_t slash = native.find('/', 1); ; slash = native.find('/', slash + 1)) {
    const std::string prefix = native.substr(0, slash);
    if (!prefix.empty()) mkdir(prefix.c_str(), 0777);
    if (slash == std::string::npos) break;
  }
}

void SetFileModificationTime(const std::string& path, const TLocalDateTime& time) {
  std::tm local{};
  local.tm_year = time.Year - 1900;
  local.tm_mon = time.Month - 1;
  local.tm_mday = time.Day;
  local.tm_hour = time.Hour;
  local.tm_min = time.Minute;
  local.tm_sec = time.Second;
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return;
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  utimensat(AT_FDCWD, PosixPath(path).c_str(), times, 0);
}

void ApplyFatAttributes(const std::string& path, uint32_t attributes) {
  // Only read-only has a POSIX counterpart: the write bits. Folders keep theirs, since a read-only folder on
  // Windows still takes new files and the entries inside it come after it.
  const std::string native = PosixPath(path);
  struct stat info{};
  if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const mode_t mode = (attributes & 0x01) ? info.st_mode & ~mode_t{0222} : info.st_mode | S_IWUSR;
  if (mode != info.st_mode) chmod(native.c_str(), mode & 07777);
}

void RemoveFileQuietly(const std::string& path) { unlink(PosixPath(path).c_str()); }

TLocalDateTime CurrentLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
