// The program's entry: the application object, the main window, then the message loop until the main window
// closes. Text inside the program is UTF-8 and every Windows call takes UTF-16, so no code page is set.
#include "app/about_form.h"
#include "app/application.h"
#include "app/com_init.h"
#include "app/form1.h"

#include <exception>

// What the run-time ends the program with when start-up fails outside a window's creation handler.
constexpr int kStartupFailureExitCode = 217;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  ComInitialization com;
  try {
    Application.Initialize();
    Application.CreateForm(Form1);
    Application.CreateForm(DUvavarorForm);
    Application.Run();
  } catch (const std::exception& error) {
    Application.HandleException(error);
    return kStartupFailureExitCode;
  }
  return 0;
}
