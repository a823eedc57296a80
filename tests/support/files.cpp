/*
 * Moves whole files between disk and strings in binary mode, so that no line ending is translated,
 * and lists the names in a folder.
 */
#include "tests/support/files.h"

#include <algorithm>
#include <fstream>
#include <iterator>

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(item.path().filename().u8string());
  }
  // The directory iterator gives no particular order; sorting lets a test compare the names with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}
