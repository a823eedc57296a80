#include "app/startup.h"

#include "app/application.h"
#include "gui/com_init.h"

#include <exception>

// The exit code of a program whose start-up failed with an unhandled exception, once the error box has shown it.
constexpr int kStartupFailureExitCode = 217;

int RunApplication(void (*createForms)()) {
  // The pictures are decoded with WIC, a COM service; the windows go while it still serves them.
  ComInitialization com;
  struct FormsRelease {
    ~FormsRelease() { Application.DestroyForms(); }
  } release;
  try {
    Application.Initialize();
    createForms();
    Application.Run();
  } catch (const std::exception& error) {
    Application.HandleException(error);
    return kStartupFailureExitCode;
  }
  return 0;
}
