// The install command behind OK: stage the packages, extract the first into the game folder, start its script
// there, thank the player and open the publisher's page.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "install/busy_cursor.h"

// What the command reads from the main window and the one thing it changes there. Nothing can change the
// window's texts while the command runs, so they are taken once.
struct InstallWindow {
  std::string gameFolder;             // CestaEdit
  std::string scriptName;             // StartEdit
  std::vector<std::string> packages;  // FilesList; the first is the archive that is extracted
  HWND handle;                        // owner of the dialogs and of the script's start
  BusyCursor::Setter setBusyCursor;
};

// Failures leave as exceptions for the error box; a missing game folder is a warning, not a failure.
void InstallCommand(const InstallWindow& window);
