/*
 * Drops one leading backslash; an empty path stays empty.
 */
#include "app/registry_text.h"

std::string RelativeKeyPath(const std::string& keyPath) {
  if (!keyPath.empty() && keyPath.front() == '\\') return keyPath.substr(1);
  return keyPath;
}
