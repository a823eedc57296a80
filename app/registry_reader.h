// A read-only view of one registry key: opened under a root key, read as text, closed by its owner.
#pragma once

#include "base/errors.h"
#include "base/handles.h"

#include <windows.h>

#include <string>

class ERegistryException : public Exception {
  using Exception::Exception;
};

class TRegistryReader {
public:
  explicit TRegistryReader(HKEY rootKey) : rootKey_(rootKey) {}

  // A key path with a leading backslash is absolute from the root key. False when the key cannot be opened
  // for reading, for whatever reason.
  bool OpenKeyReadOnly(const std::string& keyPath);

  // A string value of the opened key, REG_EXPAND_SZ taken literally. A missing or empty value is the empty text;
  // a value of another type raises ERegistryException.
  std::string ReadString(const std::string& valueName) const;

private:
  HKEY rootKey_;
  RegistryKey key_;
};
