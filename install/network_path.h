// Whether the game folder text names a folder on another computer. The pack's script runs in a command prompt,
// which cannot start in such a folder and falls back to the Windows folder, so the install command refuses it.
#pragma once

#include <string>

// Told from the text alone, so that a network path is never probed: "\\server\share\..." and the device form
// "\\?\UNC\server\share\..." ("\\.\UNC\...", "UNC" in any letter case), a forward slash counting as a backslash
// as it does for Windows. The device forms of a local drive ("\\?\C:\...", "\\.\C:\...") are local; so are a
// drive letter, mapped or not, and a relative text.
bool IsNetworkPath(const std::string& folder);
