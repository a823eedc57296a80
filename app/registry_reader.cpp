/*
 * Opens a key under the root key and reads its values as UTF-8 text. OpenKeyReadOnly stores the
 * key that ReadString then queries twice, first for type and size, then for the data.
 */
#include "app/registry_reader.h"

#include "app/messages.h"
#include "app/registry_text.h"
#include "base/utf16.h"

#include <string_view>

bool TRegistryReader::OpenKeyReadOnly(const std::string& keyPath) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(rootKey_, Utf8ToUtf16(RelativeKeyPath(keyPath)).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  // Assigning closes a key held before; a failed open returns earlier and leaves that key in
  // place.
  key_ = RegistryKey(opened);
  return true;
}

std::string TRegistryReader::ReadString(const std::string& valueName) const {
  const std::wstring name = Utf8ToUtf16(valueName);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if (size == 0) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    throw ERegistryException(app_messages::InvalidRegistryDataType(valueName));
  }
  std::wstring units(RegistryTextUnits(size), L'\0');
  DWORD read = static_cast<DWORD>(units.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(units.data()), &read) !=
      ERROR_SUCCESS) {
    throw ERegistryException(app_messages::RegistryDataNotRead(valueName));
  }
  // The second query sets read to the bytes it delivered, so units beyond them are cut off.
  units.resize(RegistryTextUnits(read));
  return Utf16ToUtf8(WithoutTerminatingZero(std::wstring_view(units)));
}
