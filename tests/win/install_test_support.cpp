/*
 * Runs reg.exe to completion, ends process trees and restores process-wide settings for tests.
 * Process and snapshot handles sit in scoped owners, so they close on each return path. The two
 * Kept classes read a setting in the constructor and write it back in the destructor, so a test
 * must change it while the object lives.
 */
#include "install_test_support.h"

#include "base/handles.h"
#include "tests/support/handles.h"

#include <tlhelp32.h>

#include <map>
#include <utility>
#include <vector>

DWORD Reg(const std::wstring& arguments) {
  // CreateProcessW may write to its command line, so it needs a modifiable buffer.
  std::wstring command = L"reg.exe " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                      &info)) {
    return GetLastError();
  }
  const ChildProcess reg(info);
  WaitForSingleObject(reg.process.get(), 30000);
  DWORD code = 1;
  // After a timeout this yields STILL_ACTIVE (259), so a hung reg.exe does not read as success.
  GetExitCodeProcess(reg.process.get(), &code);
  return code;
}

std::wstring Quoted(const std::wstring& text) {
  std::wstring quoted = L"\"";
  for (wchar_t c : text) quoted += c == L'"' ? std::wstring(L"\\\"") : std::wstring(1, c);
  return quoted + L"\"";
}

int EndDescendants(DWORD processId) {
  std::multimap<DWORD, DWORD> children;
  {
    // A snapshot's "nothing" is INVALID_HANDLE_VALUE, as a file's.
    const FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
      children.emplace(entry.th32ParentProcessID, entry.th32ProcessID);
    }
  }
  int ended = 0;
  std::vector<DWORD> pending{processId};
  while (!pending.empty()) {
    const DWORD parent = pending.back();
    pending.pop_back();
    const auto [first, last] = children.equal_range(parent);
    for (auto child = first; child != last; ++child) {
      // Queued even if it cannot be opened, so its own children are still reached: with 10
      // starting 20 and 20 starting 30, passing 10 ends 20, then 30, and returns 2.
      pending.push_back(child->second);
      ++ended;
      if (const KernelHandle process{OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, child->second)}) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), 5000);
      }
    }
  }
  return ended;
}

KeptEnvironmentVariable::KeptEnvironmentVariable(const wchar_t* name) : name_(name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  // A variable set to an empty string gives 1 here, for its terminator, and so stays distinct from
  // an unset one.
  if (size == 0) return;
  std::wstring value(size, L'\0');
  // The second call leaves out the terminator: for "abc" size is 4 and the text is trimmed to 3.
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  value_ = std::move(value);
}

KeptEnvironmentVariable::~KeptEnvironmentVariable() {
  // A null value deletes the variable.
  SetEnvironmentVariableW(name_.c_str(), value_ ? value_->c_str() : nullptr);
}

KeptCurrentDirectory::KeptCurrentDirectory() {
  directory_.resize(GetCurrentDirectoryW(0, nullptr));
  directory_.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory_.size()), directory_.data()));
}

KeptCurrentDirectory::~KeptCurrentDirectory() { SetCurrentDirectoryW(directory_.c_str()); }
