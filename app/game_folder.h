// The start-up lookup that turns the game's registration into its folder: the registry read on Windows
// (app/game_folder_win32.cpp) and the rules that it follows.
#pragma once

#include <string>

// The game's registered path without its executable name; the design text, likewise cleaned, when the game is
// not registered. A registration of the wrong type raises ERegistryException.
std::string LookUpGameFolder(const std::string& designText);

// Absolute from HKEY_LOCAL_MACHINE; the registry reader opens it without the leading backslash.
inline constexpr char kGameKeyPath[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";

// Every "\nhl2009.exe" removed, exact case, left to right, wherever it stands.
std::string WithoutGameExecutable(const std::string& text);
