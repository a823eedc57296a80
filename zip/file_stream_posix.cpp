#include "zip/file_stream.h"

#include "zip/path_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// read() and write() may move fewer bytes than asked and a signal may interrupt them: the call is repeated until
// every byte has moved, the data ends or the device fails.
template <typename Byte, typename Call>
size_t Repeated(Byte* bytes, size_t count, Call call) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = call(bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace

TFileStream::TFileStream(const std::string& name, FileMode mode) {
  const std::string path = PosixPath(name);
  if (mode == FileMode::OpenRead) {
    handle_.reset(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!handle_) throw EFOpenError(name);
    // POSIX opens a folder for reading where Windows refuses; refuse it alike.
    struct stat info {};
    if (fstat(handle_.get(), &info) != 0 || S_ISDIR(info.st_mode)) {
      throw EFOpenError(name);
    }
    return;
  }
  // As on Windows: a file already there as it stands, else a new one only where no name was; a link at the name
  // fails to open. Emptied once it is known to be a plain file with one name.
  handle_.reset(open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!handle_ && errno == ENOENT) handle_.reset(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!handle_) throw EFCreateError(name, std::strerror(errno));
  struct stat info {};
  if (fstat(handle_.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
    throw EFCreateError(name, std::strerror(EACCES));
  }
  if (ftruncate(handle_.get(), 0) != 0) throw EFCreateError(name, std::strerror(errno));
}

size_t TFileStream::Read(void* buffer, size_t count) {
  return Repeated(static_cast<char*>(buffer), count,
                  [this](char* at, size_t size) { return read(handle_.get(), at, size); });
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  return Repeated(static_cast<const char*>(buffer), count,
                  [this](const char* at, size_t size) { return write(handle_.get(), at, size); });
}

// A position the file system cannot seek to reads as nothing would there: the read error. Going on from where
// the stream stood would read other bytes in their place.
void TFileStream::SetPosition(int64_t position) {
  if (lseek(handle_.get(), static_cast<off_t>(position), SEEK_SET) < 0) throw EReadError();
}

int64_t TFileStream::Position() { return lseek(handle_.get(), 0, SEEK_CUR); }

int64_t TFileStream::Size() {
  struct stat info {};
  return fstat(handle_.get(), &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}
