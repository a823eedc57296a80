/*
 * Creates the file through the wide Win32 call and reports a failed write as zero bytes stored.
 */
#include "install/staged_file.h"

#include <algorithm>

#include "base/errors.h"
#include "base/utf16.h"
#include "install/system_error_text.h"

StagedFile::StagedFile(const std::string& path)
    : file_(CreateFileW(Utf8ToUtf16(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {
  if (!file_) {
    // Read first, since later calls may overwrite the thread's last error.
    const DWORD error = GetLastError();
    throw EFCreateError(path, SystemErrorText(error));
  }
}

std::size_t StagedFile::Write(const void* data, std::size_t count) {
  DWORD written = 0;
  // WriteFile counts in 32 bits; the returned count shows how much was stored.
  const auto request = static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
  if (!WriteFile(file_.get(), data, request, &written, nullptr)) return 0;
  return written;
}
