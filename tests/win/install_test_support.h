// What the install tests share: the prefix's reg tool and the ending of the processes that a test's program
// started (the install script's console among them).
#pragma once

#include <windows.h>

#include <string>

// Runs the prefix's own reg tool with these arguments and returns its exit code.
DWORD Reg(const std::wstring& arguments);
// A command-line argument in double quotes, inner quotes escaped.
std::wstring Quoted(const std::wstring& text);

inline constexpr wchar_t kGameKey[] = L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";

// Ends every process that this one started, directly or further down (the script's cmd.exe and its console),
// and returns how many there were.
int EndDescendants(DWORD processId);
