// Libraries come from the Windows system folder only, never from the folder the program was started from (a
// download folder may hold a planted DLL of a system library's name). Windows only.
#pragma once

#include <windows.h>

// How far the process's library search is kept to the system folder.
enum class LibrarySearch {
  // The system refused the restriction.
  Refused,
  // SetDefaultDllDirectories (Windows 8 and later, Windows 7 with its loader update): every later load by name,
  // the system libraries' own included, searches the system folder only.
  SystemFolderOnly,
  // Without it: the current folder is out of the search, but the program's own folder stays first in it. Every
  // library loaded by name has to be taken from the system folder by its full path (LoadSystemLibrary) before
  // anything asks for it by its bare name.
  ProgramFolderFirst,
};

// Restricts the search as far as the system allows, before anything loads a library. SetDefaultDllDirectories
// is looked up at run time, not imported: the loader refuses to start a program whose imports the system lacks.
LibrarySearch RestrictLibrarySearch();

// Loads a library of the system folder by its file name ("msftedit.dll"), its own dependencies from the system
// folder as well; null when it cannot be loaded. The library stays loaded until the process ends, and once loaded
// it is the one that a later load by the bare name, by the program or by a system library, gets.
HMODULE LoadSystemLibrary(const wchar_t* fileName);
