// The rules of the start-up lookup that turns the game's registration into its folder.
#pragma once

#include <string>

// Absolute from HKEY_LOCAL_MACHINE; the registry reader opens it without the leading backslash.
inline constexpr char kGameKeyPath[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";

// Every "\nhl2009.exe" removed, exact case, left to right, wherever it stands.
std::string WithoutGameExecutable(const std::string& text);
