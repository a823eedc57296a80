// The main window: the pack picture, the about button, the game folder edit with its browse button, OK and
// Close, and two hidden controls that hold the install command's data.
#pragma once

#include "app/bc_button.h"
#include "app/bit_btn.h"
#include "app/edit.h"
#include "app/form.h"
#include "app/image.h"
#include "app/label.h"
#include "app/list_box.h"
#include "app/select_directory_dialog.h"
#include "app/speed_button.h"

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
