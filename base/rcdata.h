// The RCDATA resources of the executable's own module, seen in place: a loaded resource lives as long as its
// module and needs no release.
#pragma once

#include <cstddef>
#include <string>

struct ByteView {
  const unsigned char* data;
  std::size_t size;
};

// Raises EResNotFound naming the resource when the module has no such RCDATA resource.
ByteView FindRcData(const std::string& name);
ByteView FindRcData(int id);
