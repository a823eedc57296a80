// What the install tests share: a scratch folder, the prefix's reg tool, file contents, and the ending of the
// processes that a test's program started (the install script's console among them).
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder under the temp folder, removed with everything in it when the owner goes.
class ScratchFolder {
public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path as the program's UTF-8 text.
  std::string Text() const;

private:
  std::filesystem::path path_;
};

// Runs the prefix's own reg tool with these arguments and returns its exit code.
DWORD Reg(const std::wstring& arguments);
// A command-line argument in double quotes, inner quotes escaped.
std::wstring Quoted(const std::wstring& text);

inline constexpr wchar_t kGameKey[] = L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";

std::vector<char> FileBytes(const std::filesystem::path& path);

// Ends every process that this one started, directly or further down (the script's cmd.exe and its console),
// and returns how many there were.
int EndDescendants(DWORD processId);
