// The main window: the pack picture, the about button, the game folder edit with its browse button, OK and
// Close, and two hidden controls that hold the install command's data.
#pragma once

#include "gui/bc_button.h"
#include "gui/bit_btn.h"
#include "gui/edit.h"
#include "gui/form.h"
#include "gui/image.h"
#include "gui/label.h"
#include "gui/list_box.h"
#include "gui/select_directory_dialog.h"
#include "gui/speed_button.h"

class TForm1 : public TForm {
public:
  TForm1();

  TBCButton BCButton1;
  TBitBtn BitBtn1;
  TBitBtn BitBtn2;
  TEdit CestaEdit;
  TEdit StartEdit;
  TImage Image1;
  TListBox FilesList;
  TLabel Label1;
  TSelectDirectoryDialog SelectDirectoryDialog1;
  TSpeedButton SpeedButton1;

  void BCButton1Click(TControl& Sender);
  void BitBtn1Click(TControl& Sender);
  void FilesListClick(TControl& Sender);
  void FormCreate(TForm& Sender);
  void SpeedButton1Click(TControl& Sender);

protected:
  void CreateComponents() override;
};

// The main window, assigned before it is built; lives until the program ends.
extern TForm1* Form1;
