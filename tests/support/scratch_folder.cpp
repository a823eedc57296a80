#include "tests/support/scratch_folder.h"

#include <random>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view label, const fs::path& parent) {
  const fs::path base = parent.empty() ? fs::temp_directory_path() : parent;
  // A random name rather than the process id: tests of one executable and parallel test processes each get
  // their own folder, and a folder left by a killed run is never reused.
  std::random_device random;
  do {
    path_ = base / ("dorar-" + std::string(label) + "-" + std::to_string(random()));
  } while (!fs::create_directories(path_));
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }
