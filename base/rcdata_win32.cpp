#include "base/rcdata.h"

#include "base/errors.h"

#include <windows.h>

namespace {

// RT_RCDATA's number: the macro itself is a wide name under UNICODE.
constexpr WORD kRcDataType = 10;

// The ANSI lookup: resource names are ASCII.
ByteView Load(LPCSTR name, const std::string& shownName) {
  const HRSRC info = FindResourceA(nullptr, name, MAKEINTRESOURCEA(kRcDataType));
  const HGLOBAL loaded = info ? LoadResource(nullptr, info) : nullptr;
  if (!loaded) throw EResNotFound(shownName);
  const std::size_t size = SizeofResource(nullptr, info);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
  if (!bytes && size != 0) throw EResNotFound(shownName);
  return {bytes, size};
}

}  // namespace

ByteView FindRcData(const std::string& name) { return Load(name.c_str(), name); }

ByteView FindRcData(int id) { return Load(MAKEINTRESOURCEA(id), std::to_string(id)); }
