#include "install/install_command.h"

#include "base/ascii.h"
#include "install/messages.h"
#include "install/publisher_url.h"
#include "install/staging.h"

#include <string_view>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "\\?" and "\\." as the first component open the device namespace; any other name there is a server's.
bool IsDeviceNamespace(std::string_view afterTwoSeparators) {
  return !afterTwoSeparators.empty() && (afterTwoSeparators[0] == '?' || afterTwoSeparators[0] == '.') &&
         (afterTwoSeparators.size() == 1 || IsSeparator(afterTwoSeparators[1]));
}

// The device namespace's network root is the whole component "UNC"; a device named "UNCx" is a local one.
bool IsUncDevice(std::string_view device) {
  constexpr std::string_view kUnc = "UNC";
  if (device.size() > kUnc.size() && !IsSeparator(device[kUnc.size()])) return false;
  return AsciiEqualIgnoringCase(device.substr(0, kUnc.size()), kUnc);
}

// The hourglass from step 4 to the end of the command, put back to the default on every way out of it, a
// failure's included: a busy cursor over a window that waits for input is a plainly wrong state.
class BusyCursor {
public:
  explicit BusyCursor(InstallSteps& steps) : steps_(steps) { steps_.SetBusyCursor(true); }
  ~BusyCursor() { steps_.SetBusyCursor(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

private:
  InstallSteps& steps_;
};

}  // namespace

void InstallCommand(const InstallInputs& inputs, InstallSteps& steps) {
  // 1. The temp folder, read once for the staging and for the archive's path.
  const std::string temp = steps.TempFolder();

  // 2. Every package out of the executable, before the game folder is looked at. The staged files stay held
  //    until the command ends, so that the archive extracted in step 5, whose script step 7 starts, is the pack
  //    that the executable carries and no other program's.
  const StagedPackages staged = steps.StagePackages(temp, inputs.packages);

  // 3. The game folder. One on a network path, where the script's command prompt cannot start, is told from the
  //    text before anything probes it; it and a missing one end the command with a warning. The staged files stay.
  if (IsNetworkPath(inputs.gameFolder)) {
    steps.ShowMessage(install_messages::kNetworkFolderCaption, install_messages::NetworkFolderText(inputs.gameFolder));
    return;
  }
  if (!steps.FolderExists(inputs.gameFolder)) {
    steps.ShowMessage(install_messages::kMissingFolderCaption, install_messages::MissingFolderText(inputs.gameFolder));
    return;
  }

  // 4. The hourglass until the command ends, however it ends.
  const BusyCursor busy(steps);

  // 5. The first package's archive into the game folder.
  steps.Extract(staged.at(0), inputs.gameFolder);

  // 6. The script names its files relative to the game folder, so that becomes the current directory.
  steps.ChangeCurrentDirectory(inputs.gameFolder);

  // 7. The script, found among the entries just extracted; it runs on its own, unwatched. The pack's work is the
  //    script's, so a start that fails ends the command with its error, without thanks or web page.
  steps.StartScript(inputs.scriptName);

  // 8. Shown while the script's console is already open.
  steps.ShowMessage(install_messages::kThanksCaption, install_messages::kThanksText);

  // 9. The publisher's page, set when the program was built.
  steps.OpenWebPage(kPublisherUrl);

  // 10. The default cursor returns as `busy` goes, then the staged files close.
}

bool IsNetworkPath(const std::string& folder) {
  const std::string_view text(folder);
  if (text.size() < 2 || !IsSeparator(text[0]) || !IsSeparator(text[1])) return false;
  const std::string_view rest = text.substr(2);
  if (!IsDeviceNamespace(rest)) return true;
  return rest.size() > 2 && IsUncDevice(rest.substr(2));
}
