// The install command's steps on Windows: the environment, the staging copy from the executable's resources,
// the ZIP reader, the shell and the message dialog, owned by the main window.
#pragma once

#include "install/install_steps.h"

#include <windows.h>

#include <functional>

class Win32InstallSteps : public InstallSteps {
public:
  using CursorSetter = std::function<void(bool busy)>;

  // The window owns the dialogs and the script's start; the setter puts its cursor.
  Win32InstallSteps(HWND owner, CursorSetter setBusyCursor);

  std::string TempFolder() override;
  void StagePackages(const std::string& tempFolder, const std::vector<std::string>& packages) override;
  bool FolderExists(const std::string& folder) override;
  void ShowMessage(const std::string& caption, const std::string& text) override;
  void SetBusyCursor(bool busy) override;
  void Extract(const std::string& archive, const std::string& folder) override;
  void ChangeCurrentDirectory(const std::string& folder) override;
  void StartScript(const std::string& scriptName) override;
  void OpenWebPage(const std::string& url) override;

private:
  HWND owner_;
  CursorSetter setBusyCursor_;
};
