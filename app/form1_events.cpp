// The main window's handlers that belong to the other parts of the program: the game folder lookup and
// choice, the about window and the install command.
#include "app/form1.h"

#include "app/about_form.h"
#include "app/game_folder.h"
#include "install/install_command.h"
#include "install/install_steps.h"

void TForm1::FormCreate(TForm&) { CestaEdit.SetText(LookUpGameFolder(CestaEdit.Text())); }

void TForm1::SpeedButton1Click(TControl&) {
  if (SelectDirectoryDialog1.Execute(Handle())) CestaEdit.SetText(SelectDirectoryDialog1.FileName());
}

void TForm1::BCButton1Click(TControl&) { DUvavarorForm->ShowModal(); }

void TForm1::BitBtn1Click(TControl&) {
  std::vector<std::string> packages;
  for (int i = 0; i < FilesList.Count(); ++i) packages.push_back(FilesList.Item(i));
  Win32InstallSteps steps(Form1->Handle(),
                          [this](bool busy) { UseCursor(busy ? Cursor::HourGlass : Cursor::Default); });
  InstallCommand({CestaEdit.Text(), StartEdit.Text(), packages}, steps);
}
