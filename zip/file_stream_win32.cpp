#include "zip/file_stream.h"

#include "base/messages.h"
#include "base/utf16.h"
#include "zip/long_path_win32.h"

#include <windows.h>

#include <algorithm>

namespace {

// ReadFile and WriteFile take at most a DWORD per call.
constexpr size_t kMaxTransfer = 1u << 30;

// The call is repeated, a DWORD's worth at most at a time, until every byte has moved, the data ends or the
// device fails.
template <typename Byte, typename Call>
size_t InPieces(Byte* bytes, size_t count, Call call) {
  size_t done = 0;
  while (done < count) {
    DWORD n = 0;
    const auto piece = static_cast<DWORD>(std::min(count - done, kMaxTransfer));
    if (!call(bytes + done, piece, &n) || n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace

TFileStream::TFileStream(const std::string& name, FileMode mode) {
  if (mode == FileMode::OpenRead) {
    const std::wstring wide = Utf8ToUtf16(FixLongFilename(name));
    // Windows refuses a name longer than this at once; Wine would first walk every component of it.
    if (wide.size() > kMaxSystemName) throw EFOpenError(name);
    handle_.reset(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle_) throw EFOpenError(name);
    return;
  }
  handle_.reset(CreateFileW(Utf8ToUtf16(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle_) throw EFCreateError(name, SystemErrorText(GetLastError()));
}

size_t TFileStream::Read(void* buffer, size_t count) {
  return InPieces(static_cast<char*>(buffer), count, [this](char* at, DWORD size, DWORD* moved) {
    return ReadFile(handle_.get(), at, size, moved, nullptr);
  });
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  return InPieces(static_cast<const char*>(buffer), count, [this](const char* at, DWORD size, DWORD* moved) {
    return WriteFile(handle_.get(), at, size, moved, nullptr);
  });
}

void TFileStream::SetPosition(int64_t position) {
  LARGE_INTEGER distance;
  distance.QuadPart = position;
  // A position the file system cannot seek to reads as nothing would there: the read error. Going on from
  // where the stream stood would read other bytes in their place.
  if (!SetFilePointerEx(handle_.get(), distance, nullptr, FILE_BEGIN)) throw EReadError();
}

int64_t TFileStream::Position() {
  LARGE_INTEGER zero{}, position{};
  return SetFilePointerEx(handle_.get(), zero, &position, FILE_CURRENT) ? position.QuadPart : 0;
}

int64_t TFileStream::Size() {
  LARGE_INTEGER size{};
  return GetFileSizeEx(handle_.get(), &size) ? size.QuadPart : 0;
}
