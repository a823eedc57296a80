/*
 * Serves reads straight from the resource's bytes, with position_ as the only state that changes.
 */
#include "install/resource_view.h"

#include "base/errors.h"

#include <algorithm>
#include <cstring>

ResourceView::ResourceView(const std::string& name) : resource_(FindRcData(name)) {}

size_t ResourceView::Read(void* buffer, size_t count) {
  // The position never passes the size, so the subtraction cannot wrap; at the end taken is 0.
  const size_t taken = std::min(count, resource_.size - position_);
  if (taken != 0) std::memcpy(buffer, resource_.data + position_, taken);
  position_ += taken;
  return taken;
}

size_t ResourceView::Write(const void*, size_t) { return 0; }

void ResourceView::SetPosition(int64_t position) {
  if (position < 0 || static_cast<uint64_t>(position) > resource_.size) throw EReadError();
  position_ = static_cast<size_t>(position);
}
