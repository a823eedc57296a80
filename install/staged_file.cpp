#include "install/staged_file.h"

#include <algorithm>
#include <utility>

#include "install/system_error_text.h"
#include "zip/errors.h"
#include "zip/utf16.h"

StagedFile::StagedFile(const std::string& path)
    : handle_(CreateFileW(Utf8ToUtf16(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
  if (handle_ == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    throw EFCreateError("Unable to create file \"" + path + "\": " + SystemErrorText(error));
  }
}

StagedFile::~StagedFile() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

StagedFile::StagedFile(StagedFile&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  std::swap(handle_, other.handle_);
  return *this;
}

std::size_t StagedFile::Write(const void* data, std::size_t count) {
  DWORD written = 0;
  const auto request = static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
  if (!WriteFile(handle_, data, request, &written, nullptr)) return 0;
  return written;
}
