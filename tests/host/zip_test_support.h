// Scratch folders and a one-call extraction for the ZIP reader's tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "zip/unzipper.h"

namespace fs = std::filesystem;

// A fresh folder under the system's temp folder, removed with everything in it at the end of the test.
class TTempDir {
public:
  TTempDir() {
    std::string pattern = (fs::temp_directory_path() / "zip-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  ~TTempDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
  fs::path path_;
};

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes the archive into the folder, extracts it into folder/out and returns the error message ("" when the
// run succeeded).
inline std::string Extract(const TTempDir& dir, const std::string& archive, TUnZipper* reader = nullptr) {
  WriteBytes(dir / "archive.zip", archive);
  TUnZipper own;
  TUnZipper& zip = reader ? *reader : own;
  zip.SetFileName(dir / "archive.zip");
  zip.SetOutputPath(dir / "out");
  try {
    zip.UnZipAllFiles();
  } catch (const Exception& error) {
    return error.what();
  }
  return "";
}

// Reads the directory alone; returns the error message ("" on success).
inline std::string Examine(const TTempDir& dir, const std::string& archive, TUnZipper& zip) {
  WriteBytes(dir / "archive.zip", archive);
  zip.SetFileName(dir / "archive.zip");
  try {
    zip.Examine();
  } catch (const Exception& error) {
    return error.what();
  }
  return "";
}
