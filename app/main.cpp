// The program's entry. Text inside the program is UTF-8 and every Windows call takes UTF-16, so no code page
// needs setting first.
#include "app/about_form.h"
#include "app/application.h"
#include "app/form1.h"
#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return RunApplication([] {
    Application.CreateForm(Form1);
    Application.CreateForm(DUvavarorForm);
  });
}
