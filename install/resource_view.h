// A read-only view of an RCDATA resource of the executable's own module, read in place.
#pragma once

#include <string>

#include "base/errors.h"
#include "install/chunked_copy.h"

// A loaded resource lives as long as its module and needs no release; the view owns only its read position, so
// it is move-only like every owner in the program, for one item's copy at a time.
class ResourceView : public ByteSource {
public:
  explicit ResourceView(const std::string& name);
  ResourceView(const ResourceView&) = delete;
  ResourceView& operator=(const ResourceView&) = delete;
  ResourceView(ResourceView&&) = default;
  ResourceView& operator=(ResourceView&&) = default;

  std::uint64_t Size() const override { return size_; }
  void ReadFully(void* buffer, std::size_t count) override;

private:
  const unsigned char* bytes_ = nullptr;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};
