// The install command's reach outside plain values, one operation per step: the real ones on Windows
// (Win32InstallSteps, install/install_steps_win32.cpp), a recording stand-in in the tests. Beside them the
// failures that the steps raise and the rules they follow that need no system.
#pragma once

#include "base/errors.h"
#include "install/messages.h"
#include "install/staging.h"

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <functional>
#endif

class InstallSteps {
public:
  virtual ~InstallSteps() = default;

  // TEMP, else TMP, ending in a separator; empty when neither is set.
  virtual std::string TempFolder() = 0;
  // Every package from the executable's resources into the temp folder, in catalogue order, each held open for
  // as long as the result lives.
  virtual StagedPackages StagePackages(const std::string& tempFolder, const std::vector<std::string>& packages) = 0;
  // An empty text, a missing path and a file give false.
  virtual bool FolderExists(const std::string& folder) = 0;
  // Modal, with the warning icon and one OK button; returns when the player closes it.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // The main window's cursor: the hourglass, or the default again.
  virtual void SetBusyCursor(bool busy) = 0;
  // Every entry of the staged archive, read through its held file, written under the folder; entries written
  // before a failure stay.
  virtual void Extract(const StagedPackage& archive, const std::string& folder) = 0;
  // The folder, resolved against the current directory of the moment, becomes the current directory; a refusal
  // raises EInOutError.
  virtual void ChangeCurrentDirectory(const std::string& folder) = 0;
  // The script's default action in the current directory, not awaited; a shell that cannot start it raises
  // EScriptStartError.
  virtual void StartScript(const std::string& scriptName) = 0;
  // The address in the default browser; a failure shows nothing.
  virtual void OpenWebPage(const std::string& url) = 0;
};

// The I/O errors of the current-directory change: a system error code mapped to the run-time's I/O code, which
// chooses the message text.
class EInOutError : public Exception {
public:
  explicit EInOutError(int mappedCode);
};

int MappedIoErrorCode(unsigned long systemCode);
std::string IoErrorText(int mappedCode);

// The shell's refusal to start the pack's install script. The pack's real work is the script's, so an
// installation whose script did not start has failed, however well the extraction went.
class EScriptStartError : public Exception {
public:
  // The script named as it was handed to the shell; the reason as the shell's code reads.
  EScriptStartError(const std::string& scriptName, const std::string& reason)
      : Exception(install_messages::ScriptNotStartedText(scriptName, reason)) {}
};

// The game folder as the current directory: a full path loses its trailing backslashes, except a path of three
// characters or fewer, so that a drive root such as D:\ keeps its own.
std::wstring WithoutTrailingBackslashes(std::wstring fullPath);

#ifdef _WIN32
// The steps on Windows: the environment, the staging copy from the executable's resources, the folder check,
// the ZIP reader, the current directory, the shell and the message dialog, owned by the main window.
class Win32InstallSteps : public InstallSteps {
public:
  using CursorSetter = std::function<void(bool busy)>;

  // The window owns the dialogs and the script's start; the setter puts its cursor.
  Win32InstallSteps(HWND owner, CursorSetter setBusyCursor);

  std::string TempFolder() override;
  StagedPackages StagePackages(const std::string& tempFolder, const std::vector<std::string>& packages) override;
  bool FolderExists(const std::string& folder) override;
  void ShowMessage(const std::string& caption, const std::string& text) override;
  void SetBusyCursor(bool busy) override;
  void Extract(const StagedPackage& archive, const std::string& folder) override;
  void ChangeCurrentDirectory(const std::string& folder) override;
  void StartScript(const std::string& scriptName) override;
  void OpenWebPage(const std::string& url) override;

private:
  HWND owner_;
  CursorSetter setBusyCursor_;
};
#endif
