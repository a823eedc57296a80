// The RCDATA resources of the executable's own module, seen in place: a loaded resource lives as long as its
// module and needs no release.
#pragma once

#include <cstddef>
#include <string>

struct RcData {
  const unsigned char* bytes;
  std::size_t size;
};

// Raises EResNotFound naming the resource when the module has no such RCDATA resource.
RcData FindRcData(const std::string& name);
RcData FindRcData(int id);
