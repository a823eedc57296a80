// What a screen reader learns of the main window, asked as one asks: through the system's accessibility layer,
// from a second process. Every visible control but the decorative picture has a name; the two buttons that paint
// themselves are push buttons whose default action presses them.
#include "app/control_ids.h"
#include "app_driver.h"
#include "base/handles.h"
#include "gui/com_init.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <ostream>
#include <string>

namespace {

using namespace form1_ids;

struct Answer {
  std::wstring name;
  long role = 0;
  std::wstring defaultAction;
};

std::wstring Take(BSTR text) {
  std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : L"";
  SysFreeString(text);
  return taken;
}

VARIANT Self() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

ComPtr<IAccessible> AccessibleOf(HWND control) {
  ComPtr<IAccessible> object;
  AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(object.put()));
  return object;
}

Answer Ask(HWND control) {
  const ComPtr<IAccessible> object = AccessibleOf(control);
  if (!object) return {L"(no accessible object)", 0, L""};
  Answer answer;
  BSTR text = nullptr;
  if (object->get_accName(Self(), &text) == S_OK) answer.name = Take(text);
  VARIANT role{};
  if (object->get_accRole(Self(), &role) == S_OK && role.vt == VT_I4) answer.role = role.lVal;
  text = nullptr;
  if (object->get_accDefaultAction(Self(), &text) == S_OK) answer.defaultAction = Take(text);
  return answer;
}

class AccessibilityTest : public ::testing::Test {
protected:
  void SetUp() override {
    main = app.WaitForWindow(L"TForm1");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(AwaitHandled(main));
  }

  // Presses a control of the main window as a screen reader does: its accessible object's default action.
  HRESULT PressAsAScreenReader(int id) const {
    const ComPtr<IAccessible> control = AccessibleOf(GetDlgItem(main, id));
    return control ? control->accDoDefaultAction(Self()) : E_NOINTERFACE;
  }

  const ComInitialization com;
  AppProcess app{DORAR_EXE};
  HWND main = nullptr;
};

struct Expected {
  const char* control;
  int id;
  const wchar_t* name;
  long role;  // 0: the system's
};

void PrintTo(const Expected& expected, std::ostream* out) { *out << expected.control; }

class ControlNameTest : public AccessibilityTest, public ::testing::WithParamInterface<Expected> {};

TEST_P(ControlNameTest, NamedWithItsRole) {
  const Answer answer = Ask(GetDlgItem(main, GetParam().id));
  EXPECT_EQ(answer.name, GetParam().name);
  if (GetParam().role) {
    EXPECT_EQ(answer.role, GetParam().role);
  }
}

// The folder edit takes its name from the label before it; the stock buttons read theirs without the "&". The
// system's own controls have the role that the system gives them (Wine 8 calls the stock buttons and the label
// plain client areas, Windows push buttons and static text); the painted buttons answer for theirs themselves.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ControlNameTest,
    ::testing::Values(Expected{"BCButton1", kBCButton1, L"About Dorar Addons", ROLE_SYSTEM_PUSHBUTTON},
                      Expected{"SpeedButton1", kSpeedButton1, L"Browse", ROLE_SYSTEM_PUSHBUTTON},
                      Expected{"BitBtn1", kBitBtn1, L"OK", 0}, Expected{"BitBtn2", kBitBtn2, L"Close", 0},
                      Expected{"Label1", kLabel1, L"Dir:", 0}, Expected{"CestaEdit", kCestaEdit, L"Dir:", 0}),
    [](const ::testing::TestParamInfo<Expected>& info) { return std::string(info.param.control); });

TEST_F(AccessibilityTest, PaintedButtonsOfferPressAsTheirDefaultAction) {
  for (const int id : {kBCButton1, kSpeedButton1}) EXPECT_EQ(Ask(GetDlgItem(main, id)).defaultAction, L"Press");
}

TEST_F(AccessibilityTest, PressingTheGradientButtonOpensTheAboutWindow) {
  ASSERT_EQ(PressAsAScreenReader(kBCButton1), S_OK);
  const HWND about = app.WaitForWindow(L"TDUvavarorForm");
  ASSERT_NE(about, nullptr) << "the about window did not open";
  EXPECT_FALSE(IsWindowEnabled(main));

  // Meanwhile the main window takes no input: a screen reader cannot press its buttons either.
  EXPECT_EQ(PressAsAScreenReader(kSpeedButton1), S_OK);
  ASSERT_TRUE(AwaitHandled(main));
  EXPECT_FALSE(app.ShowsWindow(L"#32770", 0)) << "the folder picker opened over the about window";
  PostMessageW(GetDlgItem(about, about_ids::kBitBtn1), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; })) << "the about window did not close";
}

TEST_F(AccessibilityTest, PressingTheBrowseButtonOpensTheFolderPicker) {
  ASSERT_EQ(PressAsAScreenReader(kSpeedButton1), S_OK);
  const HWND picker = app.WaitForWindow(L"#32770");
  ASSERT_NE(picker, nullptr) << "the folder picker did not open";
  ASSERT_TRUE(AwaitHandled(picker));
  PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; })) << "the folder picker did not close";
}

}  // namespace
