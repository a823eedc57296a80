// The kinds of Windows handle that only the tests hold, over the program's one owner template (the program's own
// kinds, files and registry keys among them, are in base/handles.h).
#pragma once

#include "base/unique_handle.h"

#include <windows.h>

// A process or thread, from CreateProcessW or OpenProcess; null is its "nothing".
using KernelHandle = UniqueHandle<HandleTraits<HANDLE, 0, CloseHandle>>;

// A file search begun with FindFirstFileW, ended with FindClose.
using FindHandle = UniqueHandle<HandleTraits<HANDLE, -1, FindClose>>;

// What CreateProcessW gives back, owned: the process, its first thread and its id.
struct ChildProcess {
  ChildProcess() = default;
  explicit ChildProcess(const PROCESS_INFORMATION& info)
      : process(info.hProcess), thread(info.hThread), id(info.dwProcessId) {}

  KernelHandle process;
  KernelHandle thread;
  DWORD id = 0;
};
