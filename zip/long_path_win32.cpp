#include "zip/long_path_win32.h"

std::string FixLongFilename(const std::string& name) {
  if (name.size() <= kMaxPlainName || name.rfind("\\\\?\\", 0) == 0 || name.rfind("\\\\.\\", 0) == 0) return name;
  if (name.rfind("\\\\", 0) == 0) return "\\\\?\\UNC\\" + name.substr(2);
  return "\\\\?\\" + name;
}
