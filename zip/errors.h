// The exception classes of the program. Every failure is an exception carrying its message text, which the
// application's error box shows as it stands; the classes only tell the kinds apart for tests and callers.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// The ZIP reader's own refusals.
class EZipError : public Exception {
  using Exception::Exception;
};

// Streams: an archive or data that ends early, a disk that takes nothing more.
class EStreamError : public Exception {
  using Exception::Exception;
};
class EReadError : public EStreamError {
public:
  EReadError() : EStreamError("Stream read error") {}
};
class EWriteError : public EStreamError {
public:
  EWriteError() : EStreamError("Stream write error") {}
};

// Files that cannot be opened or created; the message names the file as the caller gave it.
class EFOpenError : public EStreamError {
public:
  explicit EFOpenError(const std::string& name) : EStreamError("Unable to open file \"" + name + "\"") {}
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};

// A DOS date or time that is no calendar value.
class EConvertError : public Exception {
  using Exception::Exception;
};
