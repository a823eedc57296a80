// The program's entry. Text inside the program is UTF-8 and every Windows call takes UTF-16, so no code page
// needs setting first.
#include "app/about_form.h"
#include "app/application.h"
#include "app/form1.h"
#include "app/startup.h"

#include <windows.h>

namespace {

// The exit code when the library search cannot be kept to the system folder.
constexpr int kLibrarySearchFailureExitCode = 216;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything else loads a library: a program run from a download folder must not pick up whatever DLL lies
  // beside it. The call is imported statically, so a Windows without it refuses to start the program at all.
  // Should it fail, nothing is shown: a message box would itself load libraries through the unsafe search.
  if (!SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return kLibrarySearchFailureExitCode;
  // Wine's theming library loads msimg32 by its bare name through the program's folder, whatever the search is
  // set to. Loaded from the system folder first, that name is already taken when the theming asks for it.
  LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return RunApplication([] {
    Application.CreateForm(Form1);
    Application.CreateForm(DUvavarorForm);
  });
}
