// The exception root of the program and the kinds that every layer meets. Every failure is an exception carrying
// its message text, which the application's error box shows as it stands; the classes only tell the kinds apart
// for tests and callers. Each subsystem derives its own refusals from `Exception` next to its code; the texts of
// the kinds here are in base/messages.h.
#pragma once

#include "base/messages.h"

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Streams: an archive or data that ends early, a disk that takes nothing more.
class EStreamError : public Exception {
  using Exception::Exception;
};
class EReadError : public EStreamError {
public:
  EReadError() : EStreamError(base_messages::StreamReadError()) {}
};
class EWriteError : public EStreamError {
public:
  EWriteError() : EStreamError(base_messages::StreamWriteError()) {}
};

// Files that cannot be opened or created; the message names the file as the caller gave it.
class EFOpenError : public EStreamError {
public:
  explicit EFOpenError(const std::string& name) : EStreamError(base_messages::FileNotOpened(name)) {}
};
class EFCreateError : public EStreamError {
public:
  explicit EFCreateError(const std::string& name) : EStreamError(base_messages::FileNotCreated(name)) {}
  // With the system's own text for the refusal after the name.
  EFCreateError(const std::string& name, const std::string& systemText)
      : EStreamError(base_messages::FileNotCreated(name, systemText)) {}
};

// A value that is no value of its type, such as a DOS date that is no calendar day.
class EConvertError : public Exception {
  using Exception::Exception;
};

// A resource of the executable that is not there, named as it was asked for: by its name or by its number.
class EResNotFound : public Exception {
public:
  explicit EResNotFound(const std::string& name) : Exception(base_messages::ResourceNotFound(name)) {}
  explicit EResNotFound(int id) : EResNotFound(std::to_string(id)) {}
};
