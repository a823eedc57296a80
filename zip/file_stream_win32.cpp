#include "zip/file_stream.h"

#include "base/buffer_text.h"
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

// A full name without the long-name prefix that the system's final names carry: "\\?\C:\..." is "C:\...",
// "\\?\UNC\server\..." is "\\server\...".
std::wstring WithoutLongPrefix(std::wstring name) {
  if (name.rfind(L"\\\\?\\UNC\\", 0) == 0) return name.replace(0, 8, L"\\\\");
  if (name.rfind(L"\\\\?\\", 0) == 0) return name.erase(0, 4);
  return name;
}

// Whether the opened file is a plain file with this one name: no folder, no link of any kind, and the name's
// normal form (full, its short 8.3 components long, two separators in a row one) is the file's final path, so that
// no link or junction on the way led elsewhere. A name whose final path the system cannot tell is refused.
bool IsPlainFileAt(HANDLE file, const std::wstring& name) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information) || information.nNumberOfLinks != 1 ||
      (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  const std::wstring full = FullPathName(name);
  // Long names need every folder on the way listed; where one cannot be, the full name stands, which can only
  // make a short name refused, never a file elsewhere taken.
  std::wstring normal =
      BufferText([&](wchar_t* text, DWORD size) { return GetLongPathNameW(full.c_str(), text, size); });
  if (normal.empty()) normal = full;
  const std::wstring opened = BufferText([&](wchar_t* text, DWORD size) {
    return GetFinalPathNameByHandleW(file, text, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  });
  if (normal.empty() || opened.empty()) return false;
  // The file system's names match without regard to case, the system's comparison says how.
  const std::wstring expected = WithoutLongPrefix(normal), actual = WithoutLongPrefix(opened);
  return CompareStringOrdinal(expected.c_str(), static_cast<int>(expected.size()), actual.c_str(),
                              static_cast<int>(actual.size()), TRUE) == CSTR_EQUAL;
}

// The staged file opened without changing anything: the file already at the name as it stands, else a new one. A
// link at the name opens as the link itself, which the check refuses (Wine follows its links instead, and the
// final path shows where to); a new file is made only where no name was, so never at a dangling link's end.
FileHandle OpenStagedName(const std::wstring& name, bool& created) {
  constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;
  constexpr DWORD kFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  FileHandle file(CreateFileW(name.c_str(), kAccess, FILE_SHARE_READ, nullptr, OPEN_EXISTING, kFlags, nullptr));
  created = !file && GetLastError() == ERROR_FILE_NOT_FOUND;
  // Only a file of its own making may the stream remove again.
  if (created)
    file.reset(CreateFileW(name.c_str(), kAccess | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW, kFlags, nullptr));
  return file;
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
  const std::wstring wide = Utf8ToUtf16(FixLongFilename(name));
  bool created = false;
  handle_ = OpenStagedName(wide, created);
  if (!handle_) throw EFCreateError(name, SystemErrorText(GetLastError()));
  if (!IsPlainFileAt(handle_.get(), wide)) {
    if (created) {
      FILE_DISPOSITION_INFO remove{TRUE};
      SetFileInformationByHandle(handle_.get(), FileDispositionInfo, &remove, sizeof remove);
    }
    throw EFCreateError(name, SystemErrorText(ERROR_ACCESS_DENIED));
  }
  // Emptied only now, through the handle that was checked. No mapping of the file can outlive this: the system
  // refuses to cut a file that another program has mapped.
  if (!created && !SetEndOfFile(handle_.get())) throw EFCreateError(name, SystemErrorText(GetLastError()));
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
