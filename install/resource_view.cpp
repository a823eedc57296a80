#include "install/resource_view.h"

#include <windows.h>

#include <cstring>

namespace {

// RT_RCDATA's number: the macro itself is a wide name under UNICODE.
constexpr WORD kRcDataType = 10;

}  // namespace

ResourceView::ResourceView(const std::string& name) {
  // The one ANSI call of the staging copy: resource names are ASCII.
  HRSRC info = FindResourceA(nullptr, name.c_str(), MAKEINTRESOURCEA(kRcDataType));
  HGLOBAL loaded = info ? LoadResource(nullptr, info) : nullptr;
  if (!loaded) throw EResNotFound(name);
  size_ = SizeofResource(nullptr, info);
  bytes_ = static_cast<const unsigned char*>(LockResource(loaded));
  if (!bytes_ && size_ != 0) throw EResNotFound(name);
}

void ResourceView::ReadFully(void* buffer, std::size_t count) {
  if (count > size_ - position_) throw EReadError();
  std::memcpy(buffer, bytes_ + position_, count);
  position_ += count;
}
