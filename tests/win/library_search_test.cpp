// The program loads libraries from the system folder only, with the system's search restriction and without it.
// A copy of it runs in a scratch folder beside stub libraries named after the system's (see stub_library.cpp), with
// Wine told to prefer a library found on the search path over its own for those names, which is Windows' order for
// any library outside its KnownDLLs list. The main window, the about window and the folder picker are used, and a
// screen reader's question is answered; no stub may have been loaded.
#include "app/control_ids.h"
#include "app_driver.h"
#include "base/handles.h"
#include "gui/com_init.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

HWND HiddenWindowOf(const AppProcess& app, const wchar_t* className) {
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, className, nullptr));) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == app.Id()) return window;
  }
  return nullptr;
}

void Click(HWND control) {
  PostMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// The main window, the about window and the folder picker, each opened and closed, and the gradient button's
// accessible object asked for, which makes the program load the accessibility library; then the program ended.
void UseEveryWindow(const std::wstring& exe) {
  AppProcess app(exe);
  const HWND main = app.WaitForWindow(L"TForm1");
  ASSERT_NE(main, nullptr) << "the main window did not open";
  const HWND about = HiddenWindowOf(app, L"TDUvavarorForm");
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(AwaitHandled(main));

  {
    const ComInitialization com;
    ComPtr<IAccessible> button;
    ASSERT_EQ(AccessibleObjectFromWindow(GetDlgItem(main, form1_ids::kBCButton1), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(button.put())),
              S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    ASSERT_EQ(button->get_accRole(self, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON) << "the program's own accessible object did not answer";
  }

  Click(GetDlgItem(main, form1_ids::kBCButton1));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(about) != FALSE; })) << "the about window did not open";
  ASSERT_TRUE(AwaitHandled(about));
  PostMessageW(GetDlgItem(about, about_ids::kBitBtn1), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; })) << "the about window did not close";

  Click(GetDlgItem(main, form1_ids::kSpeedButton1));
  const HWND picker = app.WaitForWindow(L"#32770");
  ASSERT_NE(picker, nullptr) << "the folder picker did not open";
  ASSERT_TRUE(AwaitHandled(picker));
  PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; })) << "the folder picker did not close";

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.WaitForExit(), 0);
}

}  // namespace

struct Program {
  const char* name;
  const wchar_t* exe;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

class LibrarySearch : public ::testing::TestWithParam<Program> {};

TEST_P(LibrarySearch, NoLibraryComesFromTheProgramsFolder) {
  // A space in the program's path, as in an ordinary download folder.
  const ScratchFolder scratch("library search");
  const fs::path& folder = scratch.Path();
  fs::copy_file(GetParam().exe, folder / L"DorarAddons.exe");
  // Wine takes its load order from the Unix environment that the test starts with (WINEDLLOVERRIDES, set by the
  // build for these names), not from the Windows environment handed to the program.
  for (const fs::path stub : {DORAR_STUBS}) fs::copy_file(stub, folder / stub.filename());

  UseEveryWindow((folder / L"DorarAddons.exe").wstring());

  std::string loaded;
  for (const auto& file : fs::directory_iterator(folder))
    if (file.path().extension() == L".loaded") loaded += " " + file.path().stem().string();
  EXPECT_EQ(loaded, "") << "loaded from the program's folder";
}

// The product, which finds the search restriction, and its build for a Windows 7 without the loader update,
// which does not and takes the fallback.
INSTANTIATE_TEST_SUITE_P(Paths, LibrarySearch,
                         ::testing::Values(Program{"SearchRestricted", DORAR_EXE},
                                           Program{"WithoutSearchRestriction", FALLBACK_EXE}),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });
