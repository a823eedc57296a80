#include "install/install_steps.h"

#include "install/messages.h"

namespace {

// The system's codes that the mapping changes, named as the Windows headers name them; this file also builds
// where those headers are missing.
constexpr unsigned long kErrorFileNotFound = 2;
constexpr unsigned long kErrorWriteProtect = 19;  // the first of the band that moves up by 131
constexpr unsigned long kErrorGenFailure = 31;    // the last of it
constexpr unsigned long kErrorSharingViolation = 32;
constexpr unsigned long kErrorDiskFull = 112;
constexpr unsigned long kErrorDirNotEmpty = 145;
constexpr unsigned long kErrorAlreadyExists = 183;
constexpr unsigned long kErrorFilenameExcedRange = 206;

// The run-time's I/O codes that those become.
constexpr int kInvalidFilename = 3;
constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 101;
constexpr int kCriticalErrorOffset = 131;

}  // namespace

EInOutError::EInOutError(int mappedCode) : Exception(IoErrorText(mappedCode)) {}

int MappedIoErrorCode(unsigned long systemCode) {
  switch (systemCode) {
    case kErrorFileNotFound:
    case kErrorFilenameExcedRange:
      return kInvalidFilename;
    case kErrorSharingViolation:
    case kErrorDirNotEmpty:
    case kErrorAlreadyExists:
      return kAccessDenied;
    case kErrorDiskFull:
      return kDiskFull;
    default:
      if (systemCode >= kErrorWriteProtect && systemCode <= kErrorGenFailure) {
        return static_cast<int>(systemCode) + kCriticalErrorOffset;
      }
      return static_cast<int>(systemCode);
  }
}

std::string IoErrorText(int mappedCode) {
  for (const install_messages::RunTimeErrorText& known : install_messages::kRunTimeErrorTexts) {
    if (known.code == mappedCode) return known.text;
  }
  return install_messages::UnknownRunTimeErrorText(mappedCode);
}

std::wstring WithoutTrailingBackslashes(std::wstring fullPath) {
  while (fullPath.size() > 3 && fullPath.back() == L'\\') fullPath.pop_back();
  return fullPath;
}
