// Names in this program follow Windows: "\" separates folders. The POSIX build turns them into "/" at the
// system call, so the reader and its tests see the same names on both platforms.
#pragma once

#include <algorithm>
#include <string>

inline std::string PosixPath(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}
