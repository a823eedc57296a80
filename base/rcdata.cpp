#include "base/rcdata.h"

#include <windows.h>

#include "base/errors.h"

namespace {

// The ANSI lookup: resource names are ASCII, and RT_RCDATA is a wide string under UNICODE.
RcData Load(LPCSTR name, const std::string& shownName) {
  const HRSRC info = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));
  const HGLOBAL loaded = info ? LoadResource(nullptr, info) : nullptr;
  if (!loaded) throw EResNotFound(shownName);
  const std::size_t size = SizeofResource(nullptr, info);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
  if (!bytes && size != 0) throw EResNotFound(shownName);
  return {bytes, size};
}

}  // namespace

RcData FindRcData(const std::string& name) { return Load(name.c_str(), name); }

RcData FindRcData(int id) { return Load(MAKEINTRESOURCEA(id), std::to_string(id)); }
