// A stand-in for a system library, dropped beside the program to catch it loading libraries from its own folder.
// Loaded, it leaves a marker file "<its name>.loaded" beside itself. It exports the names that the program has
// imported from the library it stands for, so that binding succeeds and its entry point runs.
#include <windows.h>

#include <string>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size())));
  const HANDLE marker = CreateFileW((path + L".loaded").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  return TRUE;
}

// Every name the library exports stands for this one (its .def file aliases them); never meant to run, since the
// marker has told the story by then.
extern "C" int StubEntry() { return 0; }
