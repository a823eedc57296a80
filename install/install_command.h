// The install command behind OK: stage the packages, extract the first into the game folder, start its script
// there, thank the player and open the publisher's page.
#pragma once

#include "install/install_steps.h"

#include <string>
#include <vector>

// The file name of the pack's install script: the main window's script edit shows it, the install command starts
// it in the game folder, and the build refuses a pack that does not hold it at its root.
inline constexpr char kInstallScriptName[] = ".Install_Veda.bat";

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

// Whether the game folder text names a folder on another computer. The pack's script runs in a command prompt,
// which cannot start in such a folder and falls back to the Windows folder, so the command refuses it. Told from
// the text alone, so that a network path is never probed: "\\server\share\..." and the device form
// "\\?\UNC\server\share\..." ("\\.\UNC\...", "UNC" in any letter case), a forward slash counting as a backslash
// as it does for Windows. The device forms of a local drive ("\\?\C:\...", "\\.\C:\...") are local; so are a
// drive letter, mapped or not, and a relative text.
bool IsNetworkPath(const std::string& folder);
