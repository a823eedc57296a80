#include "base/system_library.h"

#include <cwchar>

// The search restriction's name in kernel32. The test build of the fallback (tests/win) names a function that
// kernel32 does not export, so that the lookup fails there as it does on a Windows 7 without the loader update.
#ifndef DORAR_SEARCH_RESTRICTION_FUNCTION
#define DORAR_SEARCH_RESTRICTION_FUNCTION "SetDefaultDllDirectories"
#endif

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Whether SetDefaultDllDirectories keeps every load to the system folder; set once, before any library is loaded.
bool searchRestricted = false;

}  // namespace

LibrarySearch RestrictLibrarySearch() {
  // kernel32 is in every process, so asking for it loads nothing.
  const FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), DORAR_SEARCH_RESTRICTION_FUNCTION);
  if (!found) return SetDllDirectoryW(L"") ? LibrarySearch::ProgramFolderFirst : LibrarySearch::Refused;
  const auto restrict = reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void (*)()>(found));
  searchRestricted = restrict(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
  return searchRestricted ? LibrarySearch::SystemFolderOnly : LibrarySearch::Refused;
}

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  if (searchRestricted) return LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // The system folder is short ("C:\Windows\system32"); a path that would not fit is no system library.
  wchar_t path[MAX_PATH];
  const UINT folderLength = GetSystemDirectoryW(path, MAX_PATH);
  const size_t nameLength = std::wcslen(fileName);
  if (folderLength == 0 || folderLength + 1 + nameLength >= MAX_PATH) return nullptr;
  path[folderLength] = L'\\';
  std::wmemcpy(path + folderLength + 1, fileName, nameLength + 1);
  // The altered search takes the library's own dependencies from its folder, the system folder, where the
  // standard search would look in the program's folder first.
  return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
