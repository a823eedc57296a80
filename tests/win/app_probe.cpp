// A test build of the program that fails on purpose where its one argument says; the driver tests watch its
// error box and exit code. Without an argument it is the program with OK's click failing, which shows that a
// key press reached OK.
#include "app/application.h"
#include "app/form1.h"
#include "base/errors.h"
#include "gui/error_boundary.h"

#include <string>

namespace {

class FailingCreateForm : public TForm1 {
public:
  FailingCreateForm() {
    OnCreate = [](TForm&) { throw Exception("FormCreate failed"); };
  }
};

// A timer callback guards itself, as a window procedure does.
void CALLBACK FailFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  GuardedCall([] { throw Exception("Second failure"); });
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  const std::wstring mode = commandLine;
  if (mode == L"startup-failure") {
    return RunApplication([] {
      Application.CreateForm(Form1);
      throw Exception("Start-up failed");
    });
  }
  if (mode == L"creation-failure") {
    return RunApplication([] {
      FailingCreateForm* form = nullptr;
      Application.CreateForm(form);
    });
  }
  if (mode == L"second-failure") {
    return RunApplication([] {
      Application.CreateForm(Form1);
      Form1->BitBtn1.OnClick = [](TControl&) {
        SetTimer(nullptr, 0, 100, FailFromTimer);
        throw Exception("First failure");
      };
    });
  }
  if (mode == L"unknown-failure") {
    return RunApplication([] {
      Application.CreateForm(Form1);
      Form1->BitBtn1.OnClick = [](TControl&) { throw 42; };
    });
  }
  return RunApplication([] {
    Application.CreateForm(Form1);
    Form1->BitBtn1.OnClick = [](TControl&) { throw Exception("OK clicked"); };
  });
}
