// The exception root of the program and the kinds that every layer meets. Every failure is an exception carrying
// its message text, which the application's error box shows as it stands; the classes only tell the kinds apart
// for tests and callers. Each subsystem derives its own refusals from `Exception` next to its code.
#pragma once

#include <stdexcept>
#include <string>

#include "base/printable_name.h"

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
  EReadError() : EStreamError("Stream read error") {}
};
class EWriteError : public EStreamError {
public:
  EWriteError() : EStreamError("Stream write error") {}
};

// Files that cannot be opened or created; the message names the file as the caller gave it. A created file's name
// holds an archive entry's name, whose control characters show as "?".
class EFOpenError : public EStreamError {
public:
  explicit EFOpenError(const std::string& name) : EStreamError("Unable to open file \"" + name + "\"") {}
};
class EFCreateError : public EStreamError {
public:
  explicit EFCreateError(const std::string& name) : EStreamError(Text(name)) {}
  // With the system's own text for the refusal after the name.
  EFCreateError(const std::string& name, const std::string& systemText)
      : EStreamError(Text(name) + ": " + systemText) {}

private:
  static std::string Text(const std::string& name) { return "Unable to create file \"" + PrintableName(name) + "\""; }
};

// A value that is no value of its type, such as a DOS date that is no calendar day.
class EConvertError : public Exception {
  using Exception::Exception;
};

// A resource of the executable that is not there, named as it was asked for: by its name or by its number.
class EResNotFound : public Exception {
public:
  explicit EResNotFound(const std::string& name) : Exception("Resource \"" + name + "\" not found") {}
  explicit EResNotFound(int id) : EResNotFound(std::to_string(id)) {}
};
