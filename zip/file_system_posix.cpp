#include "zip/file_system.h"

#include "base/file_descriptor.h"
#include "zip/posix_path.h"
#include "zip/records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <utility>

void ForceDirectories(const std::string& path) {
  std::string native = PosixPath(path);
  // A folder that no name the system takes can reach would serve no file: the file's creation fails anyway.
  if (native.empty() || native.size() >= PATH_MAX) return;
  // The usual case, a folder that is already there, costs one call instead of one per level.
  struct stat info {};
  if (stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  // Each level is created and entered relative to the one above it: the system then resolves one component
  // per call, and the work grows with the name's length instead of its square.
  FileDescriptor entered;  // the folder the walk stands in, once it has opened one
  int folder = AT_FDCWD;
  if (native[0] == '/') {
    entered.reset(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!entered) return;
    folder = entered.get();
  }
  std::replace(native.begin(), native.end(), '/', '\0');
  for (size_t start = 0; start < native.size();) {
    const size_t end = std::min(native.find('\0', start), native.size());
    if (end > start) {
      const char* component = native.c_str() + start;  // ends at the separator turned into '\0'
      mkdirat(folder, component, 0777);
      FileDescriptor next(openat(folder, component, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (!next) return;
      entered = std::move(next);
      folder = entered.get();
    }
    start = end + 1;
  }
}

void SetFileModificationTime(const std::string& path, const LocalDateTime& time) {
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
  struct stat info {};
  if (stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const mode_t anyoneWrites = S_IWUSR | S_IWGRP | S_IWOTH;
  const mode_t mode = (attributes & fat_attributes::kReadOnly) ? info.st_mode & ~anyoneWrites : info.st_mode | S_IWUSR;
  if (mode != info.st_mode) chmod(native.c_str(), mode & ~mode_t{S_IFMT});
}

void RemoveFileQuietly(const std::string& path) { unlink(PosixPath(path).c_str()); }

LocalDateTime CurrentLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
