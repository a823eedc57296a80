// The file name of the pack's install script: the main window's script edit shows it, the install command starts
// it in the game folder, and the build refuses a pack that does not hold it at its root.
#pragma once

inline constexpr char kInstallScriptName[] = ".Install_Veda.bat";
