// The about window as a player meets it, driven from a second process: hidden at start-up, its view made at the
// first showing, opened modally by the gradient button, closed by its button and by the title bar, reopened with
// what was typed, kept in view on a laptop's small screen; and without the rich edit library, the program going
// on without it.
#include "app/control_ids.h"
#include "app_driver.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kGradientButton = form1_ids::kBCButton1;
constexpr int kView = about_ids::kRichMemo1;
constexpr int kCloseButton = about_ids::kBitBtn1;

// The whole text of an edit control of another process.
std::wstring ViewText(HWND view) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(view, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
  std::vector<wchar_t> text(length + 1);
  SendMessageTimeoutW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                      &length);
  return std::wstring(text.data(), length);
}

class AboutWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    main = app.WaitForWindow(L"TForm1");
    ASSERT_NE(main, nullptr);
    // The about window is hidden, so it is looked up among all windows of the process.
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, L"TDUvavarorForm", nullptr));) {
      DWORD processId = 0;
      GetWindowThreadProcessId(window, &processId);
      if (processId == app.Id()) about = window;
    }
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(AwaitHandled(main));
  }

  // A click of the gradient button as the mouse makes it; posted, so the driver never waits on the modal run.
  void ClickGradientButton() {
    const HWND button = GetDlgItem(main, kGradientButton);
    PostMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  }

  void Open() {
    ClickGradientButton();
    ASSERT_TRUE(WaitUntil([this] { return IsWindowVisible(about) != FALSE; })) << "the about window did not open";
    // Shown, it is given its view and the focus before the modal run takes input.
    ASSERT_TRUE(AwaitHandled(about));
  }

  void ExpectClosedBackToMain() {
    EXPECT_TRUE(WaitUntil([this] { return !IsWindowVisible(about); })) << "the about window stayed open";
    EXPECT_TRUE(WaitUntil([this] { return IsWindowEnabled(main) != FALSE; })) << "the main window stayed disabled";
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(app.WaitForExit(0), -1) << "the program ended";
  }

  HWND View() const { return GetDlgItem(about, kView); }

  AppProcess app{DORAR_EXE};
  HWND main = nullptr;
  HWND about = nullptr;
};

TEST_F(AboutWindowTest, BuiltHiddenWithItsFrameAndButton) {
  EXPECT_FALSE(IsWindowVisible(about));
  EXPECT_EQ(TextOf(about), L"About Addons");
  const LONG style = GetWindowLongW(about, GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW) << "sizeable, with every title-bar button";

  RECT outer;
  GetWindowRect(about, &outer);
  EXPECT_EQ(outer.left, 256);
  EXPECT_EQ(outer.top, 145);
  RECT client;
  GetClientRect(about, &client);
  EXPECT_EQ(client.right, 1096);
  EXPECT_EQ(client.bottom, 536);

  const HWND button = GetDlgItem(about, kCloseButton);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(ClassOf(button), L"Button");
  EXPECT_EQ(TextOf(button), L"&Close");
  const RECT buttonBounds = BoundsOf(button);
  EXPECT_EQ(buttonBounds.left, 480);
  EXPECT_EQ(buttonBounds.top, 488);
  EXPECT_EQ(buttonBounds.right, 480 + 75);
  EXPECT_EQ(buttonBounds.bottom, 488 + 30);
  EXPECT_NE(GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_EQ(GetWindow(about, GW_CHILD), button) << "the view's control waits for the first showing";
  EXPECT_EQ(GetWindow(button, GW_HWNDNEXT), nullptr);
}

TEST_F(AboutWindowTest, FirstShowingMakesTheViewFirstInTabOrder) {
  Open();
  const HWND view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(lstrcmpiW(ClassOf(view).c_str(), L"RICHEDIT50W"), 0) << "msftedit's rich edit";
  const RECT viewBounds = BoundsOf(view);
  EXPECT_EQ(viewBounds.left, 8);
  EXPECT_EQ(viewBounds.top, 8);
  EXPECT_EQ(viewBounds.right, 8 + 1072);
  EXPECT_EQ(viewBounds.bottom, 8 + 466);
  const LONG viewStyle = GetWindowLongW(view, GWL_STYLE);
  EXPECT_EQ(viewStyle & (ES_MULTILINE | ES_NOHIDESEL | WS_TABSTOP | WS_VISIBLE),
            ES_MULTILINE | ES_NOHIDESEL | WS_TABSTOP | WS_VISIBLE);
  EXPECT_EQ(viewStyle & (ES_READONLY | WS_HSCROLL | ES_AUTOHSCROLL | ES_DISABLENOSCROLL), 0)
      << "editable, wrapping, scroll bar only when needed";
  EXPECT_GE(SendMessageW(view, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE) << "no length limit";
  EXPECT_EQ(SendMessageW(view, EM_GETAUTOURLDETECT, 0, 0), 0) << "addresses are not links";
  EXPECT_EQ(SendMessageW(view, EM_GETEVENTMASK, 0, 0) & ENM_LINK, 0);

  EXPECT_EQ(GetWindow(about, GW_CHILD), view) << "the view comes first in tab order";
  EXPECT_EQ(GetWindow(view, GW_HWNDNEXT), GetDlgItem(about, kCloseButton));
  EXPECT_EQ(GetWindow(GetDlgItem(about, kCloseButton), GW_HWNDNEXT), nullptr) << "no control beyond the two";
}

TEST_F(AboutWindowTest, GradientButtonOpensItModallyWithTheDocument) {
  Open();
  RECT outer;
  GetWindowRect(about, &outer);
  EXPECT_EQ(outer.left, 256) << "a screen that holds the window shows it where it was designed";
  EXPECT_EQ(outer.top, 145);
  EXPECT_FALSE(IsWindowEnabled(main)) << "the main window takes no input meanwhile";
  EXPECT_EQ(FocusOf(about), View()) << "the view is first in tab order";
  EXPECT_NE(GetWindowLongW(View(), GWL_STYLE) & WS_VSCROLL, 0) << "the document is taller than the view";
  const std::wstring text = ViewText(View());
  for (const wchar_t* heading :
       {L"AVAILABLE LEAGUES:", L"DORAR\u00a0ROSTER LINES PREVIEW:", L"DORAR\u00a0TEAMS ID LIST PREVIEW:",
        L"DORAR\u00a0FACEPLACE PREVIEW:", L"DONATE LINK:", L"DORAR ROSTER 2020-2021 THREAD:"})
    EXPECT_NE(text.find(heading), std::wstring::npos) << "missing heading " << heading;
}

// One taskbar button for the program, and the main window never comes up over its modal window.
TEST_F(AboutWindowTest, OwnedByTheMainWindow) {
  EXPECT_EQ(GetWindow(about, GW_OWNER), main);
  EXPECT_EQ(GetWindowLongW(about, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0) << "a taskbar button of its own";
  Open();
  SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  AwaitHandled(main);
  bool mainBelow = false;
  for (HWND below = GetWindow(about, GW_HWNDNEXT); below && !mainBelow; below = GetWindow(below, GW_HWNDNEXT))
    mainBelow = below == main;
  EXPECT_TRUE(mainBelow) << "the main window was raised over the about window";
}

struct CloseCase {
  const char* name;
  std::function<void(HWND about)> close;
};

class AboutClosingTest : public AboutWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutClosingTest, HidesItAndTheNextClickShowsItAgain) {
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first showing" : "second showing");
    Open();
    GetParam().close(about);
    ExpectClosedBackToMain();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutClosingTest,
    ::testing::Values(CloseCase{"CloseButton",
                                [](HWND about) { PostMessageW(GetDlgItem(about, kCloseButton), BM_CLICK, 0, 0); }},
                      CloseCase{"TitleBarClose", [](HWND about) { PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(AboutWindowTest, TypedTextStaysForTheNextShowing) {
  Open();
  PostMessageW(View(), EM_SETSEL, 0, 0);
  for (const wchar_t c : std::wstring(L"Typed ")) PostMessageW(View(), WM_CHAR, c, 1);
  ASSERT_TRUE(WaitUntil([this] { return ViewText(View()).rfind(L"Typed AVAILABLE LEAGUES:", 0) == 0; }));
  PostMessageW(GetDlgItem(about, kCloseButton), BM_CLICK, 0, 0);
  ExpectClosedBackToMain();

  Open();
  EXPECT_EQ(ViewText(View()).rfind(L"Typed AVAILABLE LEAGUES:", 0), 0u);
}

// Escape does nothing, in the view and on the button alike: the window has no cancel button.
TEST_F(AboutWindowTest, KeyboardTypesIntoTheViewAndTabLeavesIt) {
  Open();
  PostMessageW(View(), EM_SETSEL, 0, 0);
  PressKeys(about, {'A'});
  PressKeys(about, {VK_RETURN});
  EXPECT_TRUE(WaitUntil([this] { return ViewText(View()).rfind(L"a\r\nAVAILABLE LEAGUES:", 0) == 0; }))
      << "Enter starts a new paragraph";
  // Each Escape is followed by a Tab, whose move of the focus shows that the Escape has been handled.
  const auto focusMovesTo = [this](HWND control) { return WaitUntil([&] { return FocusOf(about) == control; }); };
  PressKeys(about, {VK_ESCAPE});
  PressKeys(about, {VK_TAB});
  EXPECT_TRUE(focusMovesTo(GetDlgItem(about, kCloseButton)));
  EXPECT_TRUE(IsWindowVisible(about)) << "Escape in the view";
  PressKeys(about, {VK_ESCAPE});
  PressKeys(about, {VK_TAB});
  EXPECT_TRUE(focusMovesTo(View()));
  EXPECT_TRUE(IsWindowVisible(about)) << "Escape on the button";
  PressKeys(about, {VK_TAB});
  EXPECT_TRUE(focusMovesTo(GetDlgItem(about, kCloseButton)));
  PressKeys(about, {VK_RETURN});
  ExpectClosedBackToMain();
}

TEST_F(AboutWindowTest, ResizingLeavesTheControlsWhereTheyAre) {
  Open();
  const RECT view = BoundsOf(View());
  const RECT button = BoundsOf(GetDlgItem(about, kCloseButton));
  for (const SIZE size : {SIZE{700, 400}, SIZE{1300, 700}}) {
    SetWindowPos(about, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    AwaitHandled(about);
    const RECT viewNow = BoundsOf(View());
    const RECT buttonNow = BoundsOf(GetDlgItem(about, kCloseButton));
    EXPECT_TRUE(EqualRect(&view, &viewNow));
    EXPECT_TRUE(EqualRect(&button, &buttonNow));
  }
}

// A laptop at 150 %, whose 1920 x 1080 screen the system presents to the program as 1280 x 720, about 1280 x 680
// above the taskbar: the about window, 1112 x 575 outside, moves left and up just far enough that all of it, its
// caption buttons and its Close button included, is in view, and keeps its size.
TEST(AboutOnALaptopScreenTest, MovesJustInsideTheWorkAreaAndKeepsItsSize) {
  const TestDesktop laptop(L"DorarLaptop", 1280, 680);
  AppProcess app(DORAR_EXE, L"", L"DorarLaptop");
  const HWND main = app.WaitForWindow(L"TForm1");
  ASSERT_NE(main, nullptr) << "the main window did not open on the small desktop";
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ASSERT_EQ(work.right - work.left, 1280);
  ASSERT_LE(work.bottom - work.top, 680);
  PostMessageW(GetDlgItem(main, kGradientButton), BM_CLICK, 0, 0);
  const HWND about = app.WaitForWindow(L"TDUvavarorForm");
  ASSERT_NE(about, nullptr) << "the about window did not open";
  ASSERT_TRUE(AwaitHandled(about));

  RECT outer;
  GetWindowRect(about, &outer);
  EXPECT_EQ(outer.right, work.right) << "moved left by no more than it sticks out";
  EXPECT_EQ(outer.bottom, work.bottom) << "moved up by no more than it sticks out";
  EXPECT_GE(outer.left, work.left);
  EXPECT_GE(outer.top, work.top);
  RECT client;
  GetClientRect(about, &client);
  EXPECT_EQ(client.right, 1096);
  EXPECT_EQ(client.bottom, 536);
  RECT button;
  GetWindowRect(GetDlgItem(about, kCloseButton), &button);
  RECT inView;
  EXPECT_TRUE(IntersectRect(&inView, &button, &work) && EqualRect(&inView, &button)) << "the Close button is hidden";
  // The title bar's close box lies in the top right corner of the window, which is in view.
  const POINT closeBox{outer.right - GetSystemMetrics(SM_CXSIZEFRAME) - GetSystemMetrics(SM_CXSIZE) / 2,
                       outer.top + GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CYSIZE) / 2};
  DWORD_PTR hit = 0;
  SendMessageTimeoutW(about, WM_NCHITTEST, 0, MAKELPARAM(closeBox.x, closeBox.y), SMTO_ABORTIFHUNG, 2000, &hit);
  EXPECT_EQ(hit, static_cast<DWORD_PTR>(HTCLOSE));

  PostMessageW(GetDlgItem(about, kCloseButton), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main) != FALSE; })) << "the about window did not close";
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.WaitForExit(), 0);
}

// Run on its own, with Wine told not to load the rich edit library (see CMakeLists.txt): only the about window is
// lost. The main window comes up without an error box and works; the about button shows the error box naming the
// library, each time it is clicked, and OK lets the program go on.
class AboutWithoutRichEditTest : public AboutWindowTest {};

TEST_F(AboutWithoutRichEditTest, MainWindowWorksAndTheAboutButtonReportsTheLibrary) {
  EXPECT_FALSE(app.ShowsWindow(L"#32770", 0)) << "an error box at start-up";
  for (const char* click : {"first click", "second click"}) {
    SCOPED_TRACE(click);
    ClickGradientButton();
    const HWND box = app.WaitForWindow(L"#32770");
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(TextOf(GetDlgItem(box, error_box_ids::kText)),
              L"Unable to load the rich edit library msftedit.dll.\r\n\r\n"
              L"Press OK to ignore and risk data corruption.\r\nPress Abort to kill the program.");
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([box] { return !IsWindow(box); })) << "the error box stayed";
    EXPECT_TRUE(WaitUntil([this] { return IsWindowEnabled(main) != FALSE; })) << "the main window stayed disabled";
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_EQ(app.WaitForExit(0), -1) << "the program ended";
  }
  PostMessageW(GetDlgItem(main, form1_ids::kBitBtn2), BM_CLICK, 0, 0);
  EXPECT_EQ(app.WaitForExit(), 0) << "the Close button ends the program as usual";
}

}  // namespace
