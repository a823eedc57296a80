// What the install tests share: the prefix's reg tool, the ending of the processes that a test's program
// started (the install script's console among them), and the process settings that a test changes and puts back.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Runs the prefix's own reg tool with these arguments and returns its exit code.
DWORD Reg(const std::wstring& arguments);
// A command-line argument in double quotes, inner quotes escaped.
std::wstring Quoted(const std::wstring& text);

inline constexpr wchar_t kGameKey[] = L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";

// Ends every process that this one started, directly or further down (the script's cmd.exe and its console),
// and returns how many there were.
int EndDescendants(DWORD processId);

// An environment variable of this process as it stands when the scope begins, put back (unset again, if it was
// unset) when the scope ends; in between the test sets it as it needs.
class KeptEnvironmentVariable {
public:
  explicit KeptEnvironmentVariable(const wchar_t* name);
  KeptEnvironmentVariable(const KeptEnvironmentVariable&) = delete;
  KeptEnvironmentVariable& operator=(const KeptEnvironmentVariable&) = delete;
  ~KeptEnvironmentVariable();

  // The value it had; empty when it was unset.
  std::wstring Value() const { return value_.value_or(L""); }

private:
  std::wstring name_;
  std::optional<std::wstring> value_;
};

// The process's current directory as it stands when the scope begins, made current again when the scope ends.
class KeptCurrentDirectory {
public:
  KeptCurrentDirectory();
  KeptCurrentDirectory(const KeptCurrentDirectory&) = delete;
  KeptCurrentDirectory& operator=(const KeptCurrentDirectory&) = delete;
  ~KeptCurrentDirectory();

private:
  std::wstring directory_;
};
