// Making the game folder the process's current directory.
#pragma once

#include <string>

// A full path loses its trailing backslashes, except a path of three characters or fewer, so that a drive root
// such as D:\ keeps its own.
std::wstring WithoutTrailingBackslashes(std::wstring fullPath);

// Resolves the folder text against the current directory and makes it current; a refusal raises EInOutError.
void EnterFolder(const std::string& folder);
