/*
 * Answers from the file attributes alone where it can, and opens the path only for a reparse
 * point.
 */
#include "install/folder_exists.h"

#include "base/handles.h"
#include "base/utf16.h"

#include <windows.h>

bool DirectoryExists(const std::string& folder) {
  const std::wstring path = Utf8ToUtf16(folder);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  // An ordinary folder is settled here, without a handle.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
  // The attributes are the link's own; opening it follows it to whatever it leads to, if anything.
  const FileHandle target(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  // Filled only if the open succeeded: a link whose target is gone gives an empty handle, and the
  // && below stops before the query.
  BY_HANDLE_FILE_INFORMATION information;
  return target && GetFileInformationByHandle(target.get(), &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
