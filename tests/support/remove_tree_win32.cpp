#include <windows.h>

#include <string>

#include "tests/support/scratch_folder.h"

namespace {

// Walked with the "\\?\" form, as the tests write below paths longer than MAX_PATH; read-only files refuse
// deletion until their attribute is cleared.
void RemoveLongForm(const std::wstring& folder) {
  WIN32_FIND_DATAW item;
  const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &item);
  if (find != INVALID_HANDLE_VALUE) {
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
    } while (FindNextFileW(find, &item));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

void RemoveTree(const std::filesystem::path& folder) {
  RemoveLongForm(L"\\\\?\\" + std::filesystem::absolute(folder).make_preferred().wstring());
}
