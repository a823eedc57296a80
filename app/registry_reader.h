// A read-only view of one registry key: opened under a root key, read as text, closed by its owner.
#pragma once

#include <windows.h>

#include <string>

#include "base/errors.h"

class ERegistryException : public Exception {
  using Exception::Exception;
};

// An opened key; the predefined root keys are never held here, so closing is always right.
class RegistryKey {
public:
  RegistryKey() = default;
  explicit RegistryKey(HKEY key) : key_(key) {}
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  RegistryKey(RegistryKey&& other) noexcept;
  RegistryKey& operator=(RegistryKey&& other) noexcept;

  HKEY Get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }

private:
  HKEY key_ = nullptr;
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
