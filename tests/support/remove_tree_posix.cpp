#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

// A folder without write or search permission keeps its content: every folder is opened up before the walk.
void RemoveTree(const fs::path& folder) {
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto item = fs::recursive_directory_iterator(folder, ignored); item != fs::recursive_directory_iterator();
       item.increment(ignored)) {
    if (item->is_directory(ignored) && !item->is_symlink(ignored)) {
      fs::permissions(item->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(folder, ignored);
}
