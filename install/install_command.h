// The install command behind OK: stage the packages, extract the first into the game folder, start its script
// there, thank the player and open the publisher's page.
#pragma once

#include "install/install_steps.h"

#include <string>
#include <vector>

// What the command reads from the main window. Nothing can change the window's texts while the command runs, so
// they are taken once.
struct InstallInputs {
  std::string gameFolder;             // CestaEdit
  std::string scriptName;             // StartEdit
  std::vector<std::string> packages;  // FilesList; the first is the archive that is extracted
};

// Failures leave as exceptions for the error box; a missing game folder or one on a network path is a warning,
// not a failure.
void InstallCommand(const InstallInputs& inputs, InstallSteps& steps);
