// The install command's reach outside plain values, one operation per step: the real ones on Windows, a
// recording stand-in in the tests.
#pragma once

#include <string>
#include <vector>

class InstallSteps {
public:
  virtual ~InstallSteps() = default;

  // TEMP, else TMP, ending in a separator; empty when neither is set.
  virtual std::string TempFolder() = 0;
  // Every package from the executable's resources into the temp folder, in catalogue order.
  virtual void StagePackages(const std::string& tempFolder, const std::vector<std::string>& packages) = 0;
  // An empty text, a missing path and a file give false.
  virtual bool FolderExists(const std::string& folder) = 0;
  // Modal, with the warning icon and one OK button; returns when the player closes it.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // The main window's cursor: the hourglass, or the default again.
  virtual void SetBusyCursor(bool busy) = 0;
  // Every entry of the archive written under the folder; entries written before a failure stay.
  virtual void Extract(const std::string& archive, const std::string& folder) = 0;
  // The folder, resolved against the current directory of the moment, becomes the current directory.
  virtual void ChangeCurrentDirectory(const std::string& folder) = 0;
  // The script's default action in the current directory, not awaited; a shell that cannot start it raises
  // EScriptStartError.
  virtual void StartScript(const std::string& scriptName) = 0;
  // The address in the default browser; a failure shows nothing.
  virtual void OpenWebPage(const std::string& url) = 0;
};
