// A stand-in for a virus scanner, for the tests: file_scanner FOLDER. It opens every file of the folder as soon as
// it can, for reading and sharing reading and writing but not deletion, reads a little and holds it about 20 ms:
// each file the moment a change is reported for it (a scanner's look at a file just written), and all of them in
// turn, over and over. It runs until it is ended.
#include "base/handles.h"
#include "tests/support/handles.h"

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kHoldMs = 20;

// Opens the file, trying again while another program keeps it from opening; false when it is not there.
bool Scan(const std::wstring& name, bool waitForIt) {
  for (;;) {
    const FileHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
      char bytes[4096];
      DWORD read = 0;
      ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr);
      Sleep(kHoldMs);
      return true;
    }
    const DWORD error = GetLastError();
    if (!waitForIt || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) return false;
    Sleep(1);
  }
}

// Every file that a change is reported for, at once.
void ScanChanges(const std::wstring& folder) {
  const FileHandle watched(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!watched) return;
  std::vector<DWORD> buffer(16384);
  for (;;) {
    DWORD size = 0;
    if (!ReadDirectoryChangesW(watched.get(), buffer.data(), static_cast<DWORD>(buffer.size() * sizeof(DWORD)), FALSE,
                               FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE,
                               &size, nullptr, nullptr)) {
      return;
    }
    for (auto* change = reinterpret_cast<FILE_NOTIFY_INFORMATION*>(buffer.data()); size != 0;) {
      if (change->Action != FILE_ACTION_REMOVED && change->Action != FILE_ACTION_RENAMED_OLD_NAME) {
        Scan(folder + L"\\" + std::wstring(change->FileName, change->FileNameLength / sizeof(wchar_t)), true);
      }
      if (change->NextEntryOffset == 0) break;
      change = reinterpret_cast<FILE_NOTIFY_INFORMATION*>(reinterpret_cast<char*>(change) + change->NextEntryOffset);
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const std::wstring folder = argv[1];
  std::thread(ScanChanges, folder).detach();
  for (;;) {
    WIN32_FIND_DATAW found;
    const FindHandle search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search) {
      Sleep(kHoldMs);
      continue;
    }
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) Scan(folder + L"\\" + found.cFileName, false);
    } while (FindNextFileW(search.get(), &found));
  }
}
