// A read-only stream over an RCDATA resource of the executable's own module, read in place.
#pragma once

#include "base/rcdata.h"
#include "zip/stream.h"

#include <string>

// The resource itself needs no release; the view owns only its read position, for one item's copy at a time.
class ResourceView final : public TStream {
public:
  // Raises EResNotFound when the module has no RCDATA resource of that name.
  explicit ResourceView(const std::string& name);

  size_t Read(void* buffer, size_t count) override;
  // Read-only: stores nothing.
  size_t Write(const void* buffer, size_t count) override;
  // Raises EReadError for a position outside the resource.
  void SetPosition(int64_t position) override;
  int64_t Position() override { return static_cast<int64_t>(position_); }
  int64_t Size() override { return static_cast<int64_t>(resource_.size); }

private:
  ByteView resource_;
  size_t position_ = 0;
};
