// The system's folder picker as a component of the main window. It hands the system nothing at its first
// opening; afterwards it remembers the last confirmed folder and reopens in that folder's parent with the folder
// in its name field.
#pragma once

#include <windows.h>

#include <string>

class TSelectDirectoryDialog {
public:
  // Modal over the owner. True when the player confirmed a folder, whose full path FileName() then holds as the
  // system gave it; false when the player cancelled or the picker could not be shown.
  bool Execute(HWND owner);

  const std::string& FileName() const { return fileName_; }

private:
  std::string fileName_;
};
