#include "tests/support/handles.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <string>

namespace {

// Walked with the "\\?\" form, as the tests write below paths longer than MAX_PATH; read-only files refuse
// deletion until their attribute is cleared.
void RemoveLongForm(const std::wstring& folder) {
  WIN32_FIND_DATAW item;
  const FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &item));
  if (find) {
    do {
      const std::wstring name = item.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveLongForm(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find.get(), &item));
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

void RemoveTree(const std::filesystem::path& folder) {
  RemoveLongForm(L"\\\\?\\" + std::filesystem::absolute(folder).make_preferred().wstring());
}
