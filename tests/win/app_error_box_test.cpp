// The application's error box and the exit codes around it, seen on a test build of the program that fails on
// purpose (app_probe): failures in handlers, of a known kind or not, in the creation handler, in start-up, and
// while a box is open.
#include "app/control_ids.h"
#include "app_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

// The probe throws its texts without a full stop ("OK clicked"), while the tests expect "OK
// clicked." followed by this tail, so the box has to add the stop itself.
const wchar_t kText[] = L"\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
constexpr int kIconId = error_box_ids::kIcon;
constexpr int kTextId = error_box_ids::kText;

// Runs app_probe as a second process and drives it through its windows. `app` is null until Start
// is called, so a test must call Start before any of the other helpers.
class ProbeTest : public ::testing::Test {
protected:
  // The probe compares its whole command line with its mode names. An empty mode, or one that it
  // does not know, leaves the program whose OK click throws "OK clicked".
  void Start(const std::wstring& mode = L"") { app = std::make_unique<AppProcess>(DORAR_PROBE, mode); }

  HWND MainWindow() const { return app->WaitForWindow(L"TForm1"); }

  // OK's click fails, so its error box proves that the click arrived.
  HWND ClickOkAndWaitForBox() {
    const HWND window = MainWindow();
    // A helper that returns a value cannot use ASSERT_NE, which returns without one; a missing
    // window is recorded here and the caller's own check of the box ends the test.
    EXPECT_NE(window, nullptr);
    // The click is posted, not sent: the box opens inside the click's handler, so a sent message
    // would not return until the box was closed.
    PostMessageW(GetDlgItem(window, form1_ids::kBitBtn1), BM_CLICK, 0, 0);
    // "#32770" is the window class that the system gives to dialogs, so this finds the box without
    // relying on its caption.
    return app->WaitForWindow(L"#32770");
  }

  std::unique_ptr<AppProcess> app;
};

TEST_F(ProbeTest, BoxShowsCaptionIconTextAndButtons) {
  Start();
  const HWND box = ClickOkAndWaitForBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(box), L"app_probe") << "the executable's name without its extension";
  EXPECT_EQ(GetWindow(box, GW_OWNER), MainWindow());

  const HWND icon = GetDlgItem(box, kIconId);
  // The kind of a static control is a number in the low style bits, next to flags such as
  // WS_VISIBLE, so it is masked out before the comparison.
  EXPECT_EQ(GetWindowLongW(icon, GWL_STYLE) & SS_TYPEMASK, SS_ICON);
  EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0);
  EXPECT_EQ(TextOf(GetDlgItem(box, kTextId)), std::wstring(L"OK clicked.") + kText);

  const HWND ok = GetDlgItem(box, IDOK);
  const HWND abort = GetDlgItem(box, IDABORT);
  EXPECT_EQ(TextOf(ok), L"&OK");
  EXPECT_EQ(TextOf(abort), L"Abort");
  // The default style and the focus are two separate things: the style marks the button that Enter
  // clicks, the focus in the next check says where keys go first.
  EXPECT_EQ(GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(FocusOf(box), ok);
}

// OK, Escape and closing the box all go on: the program keeps running and the window stays usable.
struct GoOnCase {
  const char* name;
  std::function<void(HWND box)> dismiss;
};

// ProbeTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class GoingOnTest : public ProbeTest, public ::testing::WithParamInterface<GoOnCase> {};

TEST_P(GoingOnTest, ProgramGoesOnAndTheWindowStaysUsable) {
  Start();
  const HWND box = ClickOkAndWaitForBox();
  ASSERT_NE(box, nullptr);
  GetParam().dismiss(box);
  EXPECT_TRUE(WaitUntil([box] { return !IsWindow(box); }));
  ASSERT_TRUE(AwaitHandled(MainWindow())) << "the program ended";
  EXPECT_EQ(app->WaitForExit(0), -1);
  EXPECT_TRUE(IsWindowEnabled(MainWindow()));
  EXPECT_NE(ClickOkAndWaitForBox(), nullptr) << "a second click fails again in a new box";
}

// The last argument names each test after its case, as in
// Ways/GoingOnTest.ProgramGoesOnAndTheWindowStaysUsable/Escape. gtest wants these names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, GoingOnTest,
    ::testing::Values(GoOnCase{"OkButton", [](HWND box) { PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }},
                      GoOnCase{"Escape", [](HWND box) { PressKeys(box, {VK_ESCAPE}); }},
                      GoOnCase{"Enter", [](HWND box) { PressKeys(box, {VK_RETURN}); }},
                      GoOnCase{"TitleBarClose", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }}),
    [](const ::testing::TestParamInfo<GoOnCase>& info) { return std::string(info.param.name); });

TEST_F(ProbeTest, AbortEndsTheProgramWithExitCode0) {
  Start();
  const HWND box = ClickOkAndWaitForBox();
  ASSERT_NE(box, nullptr);
  PostMessageW(GetDlgItem(box, IDABORT), BM_CLICK, 0, 0);
  EXPECT_EQ(app->WaitForExit(), 0);
}

// In this mode the click starts a 100 ms timer and then throws. The first box opens, its message
// loop delivers the timer, and the timer's guarded call throws "Second failure" while the box is
// still there.
TEST_F(ProbeTest, FailureWhileTheBoxIsOpenEndsAtOnceWithExitCode0) {
  Start(L"second-failure");
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  PostMessageW(GetDlgItem(window, form1_ids::kBitBtn1), BM_CLICK, 0, 0);
  // The test presses no button in the box, so an exit with 0 can only come from the second
  // failure.
  EXPECT_EQ(app->WaitForExit(), 0);
}

// An exception that is no std::exception stops at the boundary like any other, in the box with a fixed text.
TEST_F(ProbeTest, ExceptionOfNoKnownKindShowsAFixedTextAndTheProgramGoesOn) {
  Start(L"unknown-failure");
  const HWND box = ClickOkAndWaitForBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(box, kTextId)), std::wstring(L"Unknown exception.") + kText);
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([box] { return !IsWindow(box); }));
  ASSERT_TRUE(AwaitHandled(MainWindow())) << "the program ended";
  EXPECT_EQ(app->WaitForExit(0), -1);
  EXPECT_TRUE(IsWindowEnabled(MainWindow()));
}

TEST_F(ProbeTest, StartupFailureShowsTheBoxThenExits217) {
  Start(L"startup-failure");
  // No click is needed: the probe throws right after creating Form1, within the start-up function
  // that it hands to RunApplication.
  const HWND box = app->WaitForWindow(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(box, kTextId)), std::wstring(L"Start-up failed.") + kText);
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  // OK does not mean going on here, as it does for a failing handler. The code 217 tells a failed
  // start from the 0 that Abort gives.
  EXPECT_EQ(app->WaitForExit(), 217);
}

TEST_F(ProbeTest, CreationHandlerFailureIsShownBeforeTheWindowWhichStillOpens) {
  Start(L"creation-failure");
  const HWND box = app->WaitForWindow(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(box, kTextId)), std::wstring(L"FormCreate failed.") + kText);
  // The box is modal within the creation handler: the window is shown only once it returns.
  ASSERT_TRUE(AwaitHandled(box));
  EXPECT_FALSE(app->ShowsWindow(L"TForm1", 0));
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(AwaitHandled(window)) << "the program ended";
  EXPECT_EQ(app->WaitForExit(0), -1);
}

// The keys that click OK: Enter in the folder edit (the default button), Enter on OK itself, Alt+O; and Enter
// with Shift or Ctrl held, which clicks nothing.
struct OkKeysCase {
  const char* name;
  std::function<void(HWND window)> press;
  bool clicks;
  int tabLandsOn = 0;  // for a case that clicks nothing: the control that a Tab typed after the keys focuses
};

class OkKeysTest : public ProbeTest, public ::testing::WithParamInterface<OkKeysCase> {};

TEST_P(OkKeysTest, ClickOkOrNothing) {
  Start();
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  GetParam().press(window);
  if (!GetParam().clicks) {
    // The Tab moves the focus once the keys before it have been handled: a click would have opened the box, which
    // would have taken the Tab.
    PressKeys(window, {VK_TAB});
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(window) == GetDlgItem(window, GetParam().tabLandsOn); }));
    EXPECT_FALSE(app->ShowsWindow(L"#32770", 0)) << "OK was clicked";
    return;
  }
  const HWND box = app->WaitForWindow(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(box, kTextId)), std::wstring(L"OK clicked.") + kText);
}

// The focus starts on OK; the first Tab moves it to Close and the second to the folder edit. The
// keys of one list act together, as Shift with Enter, so the Tabs go in calls of their own.
void InFolderEdit(HWND window, std::initializer_list<WORD> keys) {
  PressKeys(window, {VK_TAB});
  PressKeys(window, {VK_TAB});
  PressKeys(window, keys);
}

INSTANTIATE_TEST_SUITE_P(Keys, OkKeysTest,
                         ::testing::Values(OkKeysCase{"EnterInFolderEdit", [](HWND w) { InFolderEdit(w, {VK_RETURN}); },
                                                      true},
                                           OkKeysCase{"EnterOnOk", [](HWND w) { PressKeys(w, {VK_RETURN}); }, true},
                                           OkKeysCase{"AltO",
                                                      [](HWND w) {
                                                        PressKeys(w, {VK_MENU, 'O'});
                                                      },
                                                      true},
                                           OkKeysCase{"ShiftEnterInFolderEdit",
                                                      [](HWND w) {
                                                        InFolderEdit(w, {VK_SHIFT, VK_RETURN});
                                                      },
                                                      false, form1_ids::kBitBtn1},
                                           OkKeysCase{"CtrlEnterInFolderEdit",
                                                      [](HWND w) {
                                                        InFolderEdit(w, {VK_CONTROL, VK_RETURN});
                                                      },
                                                      false, form1_ids::kBitBtn1},
                                           OkKeysCase{"CtrlEnterOnOk",
                                                      [](HWND w) {
                                                        PressKeys(w, {VK_CONTROL, VK_RETURN});
                                                      },
                                                      false, form1_ids::kBitBtn2}),
                         [](const ::testing::TestParamInfo<OkKeysCase>& info) { return std::string(info.param.name); });

}  // namespace
