#include "zip/file_stream.h"

#include "base/system_error_text.h"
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

TFileStream::TFileStream(const std::string& name, FileMode mode)
    : fileName_(mode == FileMode::CreateAlways ? name : FixLongFilename(name)) {
  const std::wstring wide = Utf8ToUtf16(fileName_);
  // Windows refuses a name longer than this at once; Wine would first walk every component of it.
  const bool tooLong = wide.size() > kMaxSystemName;
  if (mode == FileMode::OpenRead) {
    if (tooLong) throw EFOpenError(name);
    handle_.reset(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle_) throw EFOpenError(name);
    return;
  }
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (mode == FileMode::Create) {
    if (tooLong) throw EFCreateError(name);
    // Windows refuses to replace a read-only file, but Wine running as root does not; the attribute is
    // tested here so that a read-only target fails alike on both. A hidden or system file is replaced like
    // any other, but CREATE_ALWAYS refuses it unless the new file asks for the same bits.
    const DWORD existing = GetFileAttributesW(wide.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES) {
      if (existing & FILE_ATTRIBUTE_READONLY) throw EFCreateError(name);
      if (existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
        attributes = existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
      }
    }
  }
  handle_.reset(
      CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
  if (!handle_) {
    const DWORD error = GetLastError();
    if (mode == FileMode::Create) throw EFCreateError(name);
    throw EFCreateError(name, SystemErrorText(error));
  }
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
