// A read-only view of an RCDATA resource of the executable's own module, read in place.
#pragma once

#include <string>

#include "base/rcdata.h"
#include "install/chunked_copy.h"

// The resource itself needs no release; the view owns only its read position, so it is move-only like every
// owner in the program, for one item's copy at a time.
class ResourceView : public ByteSource {
public:
  // Raises EResNotFound when the module has no RCDATA resource of that name.
  explicit ResourceView(const std::string& name);
  ResourceView(const ResourceView&) = delete;
  ResourceView& operator=(const ResourceView&) = delete;
  ResourceView(ResourceView&&) = default;
  ResourceView& operator=(ResourceView&&) = default;

  std::uint64_t Size() const override { return resource_.size; }
  void ReadFully(void* buffer, std::size_t count) override;

private:
  ByteView resource_;
  std::uint64_t position_ = 0;
};
