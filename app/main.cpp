// The program's entry. Text inside the program is UTF-8 and every Windows call takes UTF-16, so no code page
// needs setting first.
#include "app/about_form.h"
#include "app/application.h"
#include "app/form1.h"
#include "base/system_library.h"

#include <windows.h>

namespace {

// The exit code when the library search cannot be kept to the system folder.
constexpr int kLibrarySearchFailureExitCode = 216;

// The libraries that the system's own libraries load by their bare name for the program's windows, its rich edit
// and its folder picker (found with Wine's load trace; the library search test plants each of them). Where the
// program's folder stays in the search, each is taken from the system folder before anything asks for it, and
// before the libraries that load it.
constexpr const wchar_t* kLoadedByBareName[] = {L"uxtheme.dll",  L"dwmapi.dll",        L"usp10.dll",
                                                L"propsys.dll",  L"windowscodecs.dll", L"comctl32.dll",
                                                L"riched20.dll", L"explorerframe.dll"};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything else loads a library: a program run from a download folder must not pick up whatever DLL lies
  // beside it. Should the restriction fail, nothing is shown: a message box would itself load libraries through
  // the unsafe search.
  const LibrarySearch search = RestrictLibrarySearch();
  if (search == LibrarySearch::Refused) return kLibrarySearchFailureExitCode;
  // Wine's theming library loads msimg32 by its bare name through the program's folder, whatever the search is
  // set to. Loaded from the system folder first, that name is already taken when the theming asks for it. The
  // program itself imports nothing from it, so a system without it still starts.
  LoadSystemLibrary(L"msimg32.dll");
  if (search == LibrarySearch::ProgramFolderFirst)
    for (const wchar_t* library : kLoadedByBareName) LoadSystemLibrary(library);
  return RunApplication([] {
    Application.CreateForm(Form1);
    Application.CreateForm(DUvavarorForm);
  });
}
