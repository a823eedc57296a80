#include "install/package_catalogue.h"

namespace {

constexpr std::string::size_type kExtensionLength = 4;

}  // namespace

std::string PackageResourceName(const std::string& item) {
  if (item.size() <= kExtensionLength) return {};
  std::string name = item.substr(0, item.size() - kExtensionLength);
  // Only a to z: a locale-aware upper-casing would change UTF-8 bytes that FindResourceA never matches anyway.
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::string TempFolderText(const EnvironmentLookup& environment) {
  std::string folder = environment("TEMP");
  if (folder.empty()) folder = environment("TMP");
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

std::string StagedPath(const std::string& tempFolderText, const std::string& item) {
  return tempFolderText + '\\' + item;
}
