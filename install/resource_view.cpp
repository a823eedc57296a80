#include "install/resource_view.h"

#include <cstring>

#include "base/errors.h"

ResourceView::ResourceView(const std::string& name) : resource_(FindRcData(name)) {}

void ResourceView::ReadFully(void* buffer, std::size_t count) {
  if (count > resource_.size - position_) throw EReadError();
  std::memcpy(buffer, resource_.data + position_, count);
  position_ += count;
}
