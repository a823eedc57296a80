#include "install/current_directory.h"

std::wstring WithoutTrailingBackslashes(std::wstring fullPath) {
  while (fullPath.size() > 3 && fullPath.back() == L'\\') fullPath.pop_back();
  return fullPath;
}
