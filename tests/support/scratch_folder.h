// A fresh folder for one test, removed with everything in it when its owner goes: read-only files and folders
// that the code under test leaves behind are made writable first, and paths longer than the system's old limit
// are removed as well.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class ScratchFolder {
public:
  // Named "dorar-<label>-<random>" under the parent folder (the system's temp folder unless given).
  explicit ScratchFolder(std::string_view label = "test", const std::filesystem::path& parent = {});
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path as the program's UTF-8 text.
  std::string Text() const { return path_.u8string(); }
  // A name inside the folder as the program's UTF-8 text.
  std::string operator/(const std::filesystem::path& name) const { return (path_ / name).u8string(); }

private:
  std::filesystem::path path_;
};

// Removes the folder and everything in it, whatever its attributes; errors are ignored, as the folder is only
// scratch. One implementation per platform.
void RemoveTree(const std::filesystem::path& folder);
