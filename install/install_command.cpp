#include "install/install_command.h"

#include "install/current_directory.h"
#include "install/environment.h"
#include "install/folder_test.h"
#include "install/message_dialog.h"
#include "install/messages.h"
#include "install/package_catalogue.h"
#include "install/shell.h"
#include "install/stage_packages.h"
#include "zip/unzipper.h"

void InstallCommand(const InstallWindow& window) {
  // 1. The temp folder, read once for the staging and for the archive's path.
  const std::string temp = TempFolderText(EnvironmentVariable);

  // 2. Every package out of the executable, before the game folder is looked at.
  StagePackages(temp, window.packages);

  // 3. A missing game folder ends the command with a warning; the staged files stay.
  if (!DirectoryExists(window.gameFolder)) {
    ShowWarningMessage(window.handle, kMissingFolderCaption, MissingFolderText(window.gameFolder));
    return;
  }

  // 4. The hourglass until the command ends, however it ends.
  const BusyCursor busy(window.setBusyCursor);

  // 5. The first package's archive into the game folder; the reader is released before an error travels on,
  //    and entries written before a failure stay.
  {
    TUnZipper zipper;
    zipper.SetFileName(StagedPath(temp, window.packages.at(0)));
    zipper.SetOutputPath(window.gameFolder);
    zipper.Examine();
    zipper.UnZipAllFiles();
  }

  // 6. The script names its files relative to the game folder, so that becomes the current directory.
  ChangeCurrentDirectory(window.gameFolder);

  // 7. The script, found among the entries just extracted; it runs on its own, unwatched.
  StartScript(window.handle, window.scriptName);

  // 8. Shown while the script's console is already open.
  ShowWarningMessage(window.handle, kThanksCaption, kThanksText);

  // 9. The publisher's page, set when the program was built.
  OpenUrl(DORAR_PUBLISHER_URL);

  // 10. The default cursor returns as `busy` goes.
}
