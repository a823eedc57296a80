// The main window's handlers that belong to the other parts of the program: the game folder lookup and
// choice, the about window and the install command.
#include "app/form1.h"

#include "app/about_form.h"

void TForm1::FormCreate(TForm&) {}

void TForm1::SpeedButton1Click(TControl&) {}

void TForm1::BCButton1Click(TControl&) {
  DUvavarorForm->ShowModal();
}

void TForm1::BitBtn1Click(TControl&) {}
