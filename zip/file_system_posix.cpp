#include "zip/file_system.h"

#include "base/file_descriptor.h"
#include "zip/partial_name.h"
#include "zip/path_posix.h"
#include "zip/records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

namespace {

// Only read-only has a POSIX counterpart: the write bits. The mode that `mode` becomes under the attributes.
mode_t ModeFor(mode_t mode, uint32_t attributes) {
  const mode_t anyoneWrites = S_IWUSR | S_IWGRP | S_IWOTH;
  return (attributes & fat_attributes::kReadOnly) ? mode & ~anyoneWrites : mode | S_IWUSR;
}

// A new file for the entry's data; O_EXCL neither opens what is there nor follows a link.
FileDescriptor CreateNewFile(const std::string& path) {
  return FileDescriptor(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
}

// How many missing levels a folder's creation walks up before it makes the whole name from the top instead.
constexpr size_t kLevelsWalkedUp = 8;

// Makes the folder named by name[0, end); 0 when made, else the system's reason (EEXIST when something is there).
int MakeFolder(std::string& name, size_t end) {
  const char kept = name[end];  // the terminator itself for the whole name
  name[end] = '\0';
  const int result = mkdir(name.c_str(), 0777) == 0 ? 0 : errno;
  name[end] = kept;
  return result;
}

// The end of the parent of the folder named by name[0, end): before the separators ahead of its last component;
// 0 when it has none in the name, and 1 for the root.
size_t ParentEnd(const std::string& name, size_t end) {
  while (end > 0 && name[end - 1] == '/') --end;
  while (end > 0 && name[end - 1] != '/') --end;
  while (end > 1 && name[end - 1] == '/') --end;
  return end;
}

// Each level is created and entered relative to the one above it: the system then resolves one component per
// call, and the work grows with the name's length instead of its square.
void MakeFromTheTop(std::string native) {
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

}  // namespace

OutputFile::OutputFile(const std::string& name) : name_(name), target_(PosixPath(name)) {
  FileDescriptor file = CreateNewFile(target_);
  if (!file) {
    if (errno != EEXIST) throw EFCreateError(name);
    // Windows refuses to replace a read-only file, and here the owner's write bit says read-only, as the
    // extraction's attributes set it; root could write it all the same. A link is replaced itself, never
    // written through; a folder, device, pipe or socket is no file to replace.
    struct stat existing {};
    if (lstat(target_.c_str(), &existing) != 0 ||
        !(S_ISLNK(existing.st_mode) || (S_ISREG(existing.st_mode) && (existing.st_mode & S_IWUSR) != 0))) {
      throw EFCreateError(name);
    }
    // Beside the target, under the first partial name that nothing stands under: whatever does (a file a run cut
    // short left, a link, a folder, a pipe) is left as it is.
    const size_t sep = target_.rfind('/');
    const size_t folder = sep == std::string::npos ? 0 : sep + 1;
    const size_t room = PATH_MAX - 1 - std::min<size_t>(PATH_MAX - 1, folder);
    for (unsigned attempt = 0; !file && attempt <= kPartialNameTries; ++attempt) {
      const auto partial =
          PartialComponent(std::string_view(target_).substr(folder), attempt, std::min(kMaxComponentBytes, room));
      if (!partial) break;
      partial_ = target_.substr(0, folder) + *partial;
      file = CreateNewFile(partial_);
      if (!file && errno != EEXIST) break;
    }
    if (!file) throw EFCreateError(name);
  }
  stream_.emplace(std::move(file));
}

// The file that this object made, by the name it made it under; unlink follows no link.
OutputFile::~OutputFile() {
  stream_.reset();
  if (!committed_) unlink((partial_.empty() ? target_ : partial_).c_str());
}

void OutputFile::Commit(const std::optional<SystemSeconds>& time, uint32_t attributes) {
  if (!partial_.empty() && rename(partial_.c_str(), target_.c_str()) != 0) throw EFCreateError(name_);
  committed_ = true;
  // Through the descriptor that wrote the data, after its last write; the rename has kept the file open.
  const int descriptor = stream_->Handle().get();
  if (time) {
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<std::time_t>(*time), 0}};
    futimens(descriptor, times);
  }
  struct stat info {};
  if (attributes != 0 && fstat(descriptor, &info) == 0) {
    const mode_t mode = ModeFor(info.st_mode, attributes);
    if (mode != info.st_mode) fchmod(descriptor, mode & ~mode_t{S_IFMT});
  }
  stream_.reset();
}

void ForceDirectories(const std::string& path) {
  std::string native = PosixPath(path);
  // A folder that no name the system takes can reach would serve no file: the file's creation fails anyway.
  if (native.empty() || native.size() >= PATH_MAX) return;
  // Nearly every folder is made inside one that is there already, or is there itself: one call either way.
  if (MakeFolder(native, native.size()) != ENOENT) return;
  // A parent is missing. A few levels are tried upwards, one call each, until one can be made; the levels below it
  // follow in order. Each try resolves the whole name again, so a longer missing stretch is made from the top down.
  size_t missing[kLevelsWalkedUp];  // the ends of the levels to make, deepest first
  size_t count = 0;
  missing[count++] = native.size();
  for (;;) {
    const size_t parent = ParentEnd(native, missing[count - 1]);
    if (parent == 0 || (parent == 1 && native[0] == '/')) return;  // nothing above it to make
    if (count == kLevelsWalkedUp) {
      MakeFromTheTop(native);
      return;
    }
    const int result = MakeFolder(native, parent);
    if (result != ENOENT) {
      if (result != 0 && result != EEXIST) return;
      break;
    }
    missing[count++] = parent;
  }
  while (count > 0) {
    const int result = MakeFolder(native, missing[--count]);
    if (result != 0 && result != EEXIST) return;
  }
}

// Folders keep their write bits, since a read-only folder on Windows still takes new files and the entries inside
// it come after it: only the time is set, and only on a folder.
void SetFolderTimeAndAttributes(const std::string& path, const std::optional<SystemSeconds>& time, uint32_t) {
  if (!time) return;
  const FileDescriptor folder(open(PosixPath(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return;
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<std::time_t>(*time), 0}};
  futimens(folder.get(), times);
}

LocalDateTime CurrentLocalDateTime() {
  // Every entry of a directory read starts with the current time, thousands within one second: the calendar is
  // worked out once per second of the clock.
  static std::time_t second = -1;
  static LocalDateTime current;
  const std::time_t now = std::time(nullptr);
  if (now != second) {
    std::tm local{};
    localtime_r(&now, &local);
    current = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    second = now;
  }
  return current;
}
