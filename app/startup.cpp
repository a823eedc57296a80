#include "app/startup.h"

#include "app/application.h"
#include "gui/com_init.h"
#include "gui/error_boundary.h"

// The exit code of a program whose start-up failed with an unhandled exception, once the error box has shown it.
constexpr int kStartupFailureExitCode = 217;

int RunApplication(void (*createForms)()) {
  // The pictures are decoded with WIC, a COM service; the windows go while it still serves them.
  ComInitialization com;
  struct FormsRelease {
    ~FormsRelease() { Application.DestroyForms(); }
  } release;
  const bool ran = GuardedCall([createForms] {
    Application.Initialize();
    createForms();
    Application.Run();
  });
  return ran ? 0 : kStartupFailureExitCode;
}
