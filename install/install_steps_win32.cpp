#include "install/install_steps_win32.h"

#include "install/current_directory.h"
#include "install/environment.h"
#include "install/folder_exists.h"
#include "install/message_dialog.h"
#include "install/package_catalogue.h"
#include "install/shell.h"
#include "install/stage_packages.h"
#include "zip/extract_archive.h"

#include <utility>

Win32InstallSteps::Win32InstallSteps(HWND owner, CursorSetter setBusyCursor)
    : owner_(owner), setBusyCursor_(std::move(setBusyCursor)) {}

std::string Win32InstallSteps::TempFolder() { return TempFolderText(EnvironmentVariable); }

void Win32InstallSteps::StagePackages(const std::string& tempFolder, const std::vector<std::string>& packages) {
  staging::StagePackages(tempFolder, packages);
}

bool Win32InstallSteps::FolderExists(const std::string& folder) { return DirectoryExists(folder); }

void Win32InstallSteps::ShowMessage(const std::string& caption, const std::string& text) {
  ShowWarningMessage(owner_, caption, text);
}

void Win32InstallSteps::SetBusyCursor(bool busy) { setBusyCursor_(busy); }

void Win32InstallSteps::Extract(const std::string& archive, const std::string& folder) {
  ExtractArchive(archive, folder);
}

void Win32InstallSteps::ChangeCurrentDirectory(const std::string& folder) { EnterFolder(folder); }

void Win32InstallSteps::StartScript(const std::string& scriptName) { LaunchScript(owner_, scriptName); }

void Win32InstallSteps::OpenWebPage(const std::string& url) { OpenUrl(url); }
