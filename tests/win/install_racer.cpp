// Another program of the player's, run without elevation, for the install tests: until it is told to stop it tries
// without pause, one way per run, to put its own archive where the installer stages the pack:
//   rename   renames a fresh copy of its archive over the staged file
//   write    writes its archive over the staged file's bytes
//   replace  removes the staged file and copies its archive to the name
//   folder   swaps the temp folder for one of its own that holds its archive under the staged name, and back
//            (Wine lets a folder be renamed while a file in it is open; Windows refuses it)
//   install_racer WAY TEMP-FOLDER OWN-ARCHIVE WORK-FOLDER STOP-EVENT AT-WORK-EVENT
// WORK-FOLDER is the racer's own: its spare copy and the folder it swaps in lie there. It sets the at-work event
// once the system let its first change through, so that the test lets the installer start only then, and it stops
// once the stop event is set, with the player's temp folder back in place. The exit code is the number of changes
// that the system let through, so that the test knows the racer was at work.
#include "base/handles.h"
#include "tests/support/handles.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::vector<char> Bytes(const std::wstring& path) {
  const FileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::vector<char> bytes(GetFileSize(file.get(), nullptr));
  DWORD read = 0;
  ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  return bytes;
}

// Writes its own bytes into whatever file is there, sharing it with everyone.
bool WriteOver(const std::wstring& staged, const std::vector<char>& own) {
  const FileHandle file(CreateFileW(staged.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.get(), own.data(), static_cast<DWORD>(own.size()), &written, nullptr) &&
         SetEndOfFile(file.get());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 7) return -1;
  const std::wstring way = argv[1];
  const std::wstring temp = argv[2];
  const std::wstring own = argv[3];
  const std::wstring work = argv[4];
  const KernelHandle stop(OpenEventW(SYNCHRONIZE, FALSE, argv[5]));
  const KernelHandle atWork(OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[6]));
  if (!stop || !atWork) return -1;
  const std::wstring staged = temp + L"\\Dadi21_22.zip";
  const std::wstring spare = work + L"\\spare.zip";
  const std::wstring decoy = work + L"\\decoy";
  const std::wstring away = work + L"\\away";
  const std::vector<char> bytes = Bytes(own);
  CreateDirectoryW(decoy.c_str(), nullptr);
  CopyFileW(own.c_str(), (decoy + L"\\Dadi21_22.zip").c_str(), FALSE);

  bool swapped = false;
  // The folder at the temp folder's name out, the other one in: the racer's own, or the player's back again.
  const auto swap = [&] {
    const std::wstring& out = swapped ? decoy : away;
    const std::wstring& in = swapped ? away : decoy;
    if (!MoveFileW(temp.c_str(), out.c_str())) return false;
    if (!MoveFileW(in.c_str(), temp.c_str())) {
      MoveFileW(out.c_str(), temp.c_str());
      return false;
    }
    swapped = !swapped;
    return true;
  };
  const auto attempt = [&]() -> bool {
    if (way == L"rename") {
      return CopyFileW(own.c_str(), spare.c_str(), FALSE) &&
             MoveFileExW(spare.c_str(), staged.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (way == L"write") return WriteOver(staged, bytes);
    if (way == L"replace") return DeleteFileW(staged.c_str()) && CopyFileW(own.c_str(), staged.c_str(), TRUE);
    if (way == L"folder") return swap();
    return false;
  };
  int changes = 0;
  while (WaitForSingleObject(stop.get(), 0) == WAIT_TIMEOUT) {
    if (attempt() && ++changes == 1) SetEvent(atWork.get());
  }
  if (swapped) swap();
  return changes;
}
