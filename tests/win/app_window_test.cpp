// The main window of the product as a player meets it: its components as built and the keyboard rules.
#include "app/control_ids.h"
#include "app_driver.h"
#include "base/handles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace form1_ids;

// The path has no root in front, because RegDeleteKeyW takes the root as a separate argument.
const wchar_t kGameKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\nhl2009.exe";

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Unregistered game: the folder edit keeps its design text.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, kGameKey);
    window = app.WaitForWindow(L"TForm1");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(AwaitHandled(window));
  }

  HWND Child(int id) const { return GetDlgItem(window, id); }

  AppProcess app{DORAR_EXE};
  HWND window = nullptr;
};

TEST_F(MainWindowTest, FrameIsFixedCentredAndCaptioned) {
  EXPECT_EQ(TextOf(window), L"2. DORAR VEDA 2021-2022");
  RECT client;
  GetClientRect(window, &client);
  // A client rectangle starts at 0, 0, so its right and bottom edges are the width and the height.
  EXPECT_EQ(client.right, 599);
  EXPECT_EQ(client.bottom, 235);

  const LONG style = GetWindowLongW(window, GWL_STYLE);
  // WS_CAPTION consists of two bits, so the result is compared with the whole mask; a check for
  // non-zero would pass with one of them missing.
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);

  RECT outer;
  GetWindowRect(window, &outer);
  // Left plus right is twice the window's centre and equals the screen width when centred. The
  // tolerance of 1 covers an odd remainder: a window 605 wide on a screen of 1024 may stand at 209
  // to 814, which adds up to 1023.
  EXPECT_NEAR(outer.left + outer.right, GetSystemMetrics(SM_CXSCREEN), 1);
  EXPECT_NEAR(outer.top + outer.bottom, GetSystemMetrics(SM_CYSCREEN), 1);
}

// What one child window must look like, with its bounds in the client area at 96 pixels per inch.
// A right edge of 0 means that only the position is checked.
struct ComponentCase {
  const wchar_t* name;
  int id;
  const wchar_t* className;
  RECT bounds;
  bool visible;
  bool tabStop;
  const wchar_t* text;
};

TEST_F(MainWindowTest, ComponentsAreBuiltInCreationOrder) {
  const ComponentCase components[] = {
      {L"FilesList", kFilesList, L"ListBox", {288, 152, 388, 232}, false, true, L""},
      {L"Image1", kImage1, L"TImage", {16, 16, 116, 116}, true, false, L""},
      {L"BitBtn1", kBitBtn1, L"Button", {88, 184, 163, 214}, true, true, L"&OK"},
      {L"BitBtn2", kBitBtn2, L"Button", {445, 184, 520, 214}, true, true, L"&Close"},
      {L"Label1", kLabel1, L"Static", {56, 143, 0, 0}, true, false, L"Dir:"},
      {L"CestaEdit", kCestaEdit, L"Edit", {88, 136, 520, 159}, true, true, L"H:\\Origin\\NHL 09"},
      {L"SpeedButton1", kSpeedButton1, L"TSpeedButton", {528, 136, 551, 158}, true, false, L""},
      {L"StartEdit", kStartEdit, L"Edit", {200, 192, 432, 215}, false, true, L".Install_Veda.bat"},
      {L"BCButton1", kBCButton1, L"TBCButton", {128, 16, 551, 116}, true, false, L"About Dorar Addons"},
  };
  // The walk follows the sibling order, which is also the order of the Tab key. Of the five tab
  // stops the hidden FilesList and StartEdit are passed over, which leaves BitBtn1, BitBtn2 and
  // CestaEdit.
  HWND child = GetWindow(window, GW_CHILD);
  for (const ComponentCase& expected : components) {
    SCOPED_TRACE(expected.name);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetDlgCtrlID(child), expected.id);
    EXPECT_EQ(ClassOf(child), expected.className);
    const RECT bounds = BoundsOf(child);
    EXPECT_EQ(bounds.left, expected.bounds.left);
    EXPECT_EQ(bounds.top, expected.bounds.top);
    // Only Label1 has a right edge of 0: its size follows from its text and is checked as a range
    // in LabelIsSizedToItsText.
    if (expected.bounds.right) {
      EXPECT_EQ(bounds.right, expected.bounds.right);
      EXPECT_EQ(bounds.bottom, expected.bounds.bottom);
    }
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    // The window's own style bit is read, since IsWindowVisible would also depend on the parent.
    EXPECT_EQ((style & WS_VISIBLE) != 0, expected.visible);
    EXPECT_EQ((style & WS_TABSTOP) != 0, expected.tabStop);
    EXPECT_EQ(TextOf(child), expected.text);
    child = GetWindow(child, GW_HWNDNEXT);
  }
  EXPECT_EQ(child, nullptr) << "no component beyond the nine";
}

// The size depends on the font's measurements, so a range is accepted instead of exact pixels.
TEST_F(MainWindowTest, LabelIsSizedToItsText) {
  const RECT bounds = BoundsOf(Child(kLabel1));
  EXPECT_GE(bounds.right - bounds.left, 14);
  EXPECT_LE(bounds.right - bounds.left, 24);
  EXPECT_GE(bounds.bottom - bounds.top, 12);
  EXPECT_LE(bounds.bottom - bounds.top, 17);
}

TEST_F(MainWindowTest, PackageListHoldsTheArchiveAtItemHeight15) {
  const HWND list = Child(kFilesList);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 15);
  EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 0, 0), 13);  // "Dadi21_22.zip"
}

TEST_F(MainWindowTest, OkIsTheDefaultButton) {
  // The answer carries DC_HASDEFID in its high word and the button's id in its low word. A window
  // that did not handle the message would return 0 and fail the first check.
  const LRESULT defaultId = SendMessageW(window, DM_GETDEFID, 0, 0);
  EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
  EXPECT_EQ(LOWORD(defaultId), kBitBtn1);
}

TEST_F(MainWindowTest, TabCyclesOkCloseFolderEdit) {
  const HWND ok = Child(kBitBtn1);
  const HWND close = Child(kBitBtn2);
  const HWND folder = Child(kCestaEdit);
  EXPECT_EQ(FocusOf(window), ok) << "focus at the first showing";
  const auto focusMovesTo = [&](HWND control) { return WaitUntil([&] { return FocusOf(window) == control; }); };
  PressKeys(window, {VK_TAB});
  EXPECT_TRUE(focusMovesTo(close));
  PressKeys(window, {VK_TAB});
  EXPECT_TRUE(focusMovesTo(folder));
  PressKeys(window, {VK_TAB});
  EXPECT_TRUE(focusMovesTo(ok));
  PressKeys(window, {VK_SHIFT, VK_TAB});
  EXPECT_TRUE(focusMovesTo(folder));
}

TEST_F(MainWindowTest, EscapeDoesNothing) {
  PressKeys(window, {VK_TAB, VK_TAB});  // the folder edit
  PressKeys(window, {VK_ESCAPE});
  // A Tab typed after it moves the focus once Escape has been handled: a close would have destroyed the window.
  PressKeys(window, {VK_TAB});
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(window) == Child(kBitBtn1); }));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(app.WaitForExit(0), -1);
  EXPECT_FALSE(app.ShowsWindow(L"#32770", 0));
}

TEST_F(MainWindowTest, AboutWindowExistsHidden) {
  DWORD processId = 0;
  HWND about = nullptr;
  // Passing the last window found as the starting point makes each call go on to the next one of
  // this class. Windows of other processes are passed over by their process id, and `about` ends
  // as null if none matches.
  while ((about = FindWindowExW(nullptr, about, L"TDUvavarorForm", nullptr))) {
    GetWindowThreadProcessId(about, &processId);
    if (processId == app.Id()) break;
  }
  ASSERT_NE(about, nullptr);
  EXPECT_FALSE(IsWindowVisible(about));
}

// The gradient button's upper band, sampled on the screen away from the caption, follows the mouse: normal,
// mouse over, pressed; the release on it is a click, which opens the about window, and the focus stays on OK.
TEST_F(MainWindowTest, GradientButtonTracksTheMouseAndClicks) {
  RECT button;
  GetWindowRect(Child(kBCButton1), &button);
  const POINT sample{button.left + 10, button.top + 10};
  auto expectUpperBand = [&](BYTE grey, const char* when) {
    EXPECT_EQ(AwaitScreenColour(sample, RGB(grey, grey, grey)), RGB(grey, grey, grey)) << when;
  };
  // A click on a window that is not active yet activates it first.
  BringToFront(window);
  MoveMouse({button.right + 20, button.bottom + 20});
  expectUpperBand(0x68, "normal");
  MoveMouse({button.left + 30, button.top + 30});
  expectUpperBand(0x76, "mouse over");
  PressMouse(true);
  expectUpperBand(0x5C, "pressed");
  EXPECT_EQ(FocusOf(window), Child(kBitBtn1)) << "the button takes no focus";
  EXPECT_FALSE(app.ShowsWindow(L"TDUvavarorForm", 0)) << "no click before the release";
  PressMouse(false);
  EXPECT_TRUE(app.ShowsWindow(L"TDUvavarorForm", 5000));
}

// On a denser screen the layout grows from 96 pixels per inch by the density's ratio. Wine hands the prefix's
// density to programs that declare no awareness of it, so setting it for the prefix puts the program on such a
// screen; the setting is put back when the scope ends.
class DenseScreen {
public:
  explicit DenseScreen(DWORD dpi) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                    desktop_.put(), nullptr);
    DWORD size = sizeof previous_;
    // Whether a value was there is remembered apart from the value itself, because a missing one
    // has to be deleted again and not written back as 0.
    hadValue_ = RegQueryValueExW(desktop_.get(), kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&previous_),
                                 &size) == ERROR_SUCCESS;
    RegSetValueExW(desktop_.get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  }
  // A copy would put the setting back a second time, at the end of its own scope.
  DenseScreen(const DenseScreen&) = delete;
  DenseScreen& operator=(const DenseScreen&) = delete;
  ~DenseScreen() {
    if (hadValue_)
      RegSetValueExW(desktop_.get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_), sizeof previous_);
    else RegDeleteValueW(desktop_.get(), kValue);
  }

private:
  static constexpr const wchar_t* kValue = L"LogPixels";
  RegistryKey desktop_;
  DWORD previous_ = 0;
  bool hadValue_ = false;
};

TEST(DenseScreenTest, LayoutIsScaledBy120Over96) {
  // Must stand before the program, which is to start on the dense screen. Locals are destroyed in
  // reverse order, so the setting is put back only after `app` is gone.
  const DenseScreen dense(120);
  AppProcess app{DORAR_EXE};
  const HWND window = app.WaitForWindow(L"TForm1");
  ASSERT_NE(window, nullptr);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 749);  // 599 x 1.25, rounded
  EXPECT_EQ(client.bottom, 294);
  // Bounds at 120 pixels per inch, with the layout's left, top and size beside them. For kBitBtn2
  // the left edge 445 gives 556.25, so 556, and the width 75 gives 93.75, so 94, which puts the
  // right edge at 650. The height 30 gives 37.5, and the half rounds up: 230 + 38 = 268.
  const struct {
    int id;
    RECT bounds;
  } cases[] = {
      {kImage1, {20, 20, 145, 145}},       // 16, 16, 100 x 100
      {kBitBtn2, {556, 230, 650, 268}},    // 445, 184, 75 x 30
      {kCestaEdit, {110, 170, 650, 199}},  // 88, 136, 432 x 23
      {kBCButton1, {160, 20, 689, 145}},   // 128, 16, 423 x 100
  };
  for (const auto& c : cases) {
    const RECT bounds = BoundsOf(GetDlgItem(window, c.id));
    // The four edges are compared at once, and the message prints the actual ones, since EqualRect
    // itself says only yes or no.
    EXPECT_TRUE(EqualRect(&bounds, &c.bounds))
        << c.id << ": " << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
  }
}

// Every way of closing the main window ends the program with exit code 0, with no question asked.
struct CloseCase {
  const char* name;
  std::function<void(HWND window)> close;
};

// The program is already running with its window settled when a case's `close` is called, as SetUp
// of MainWindowTest has done that.
class ClosingTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTest, EndsTheProgramWithExitCode0) {
  GetParam().close(window);
  EXPECT_EQ(app.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClosingTest,
    ::testing::Values(CloseCase{"AltC",
                                [](HWND w) {
                                  // Alt+C works through the mnemonic in the caption "&Close".
                                  PressKeys(w, {VK_MENU, 'C'});
                                }},
                      CloseCase{"EnterOnClose", [](HWND w) { PressKeys(w, {VK_TAB}), PressKeys(w, {VK_RETURN}); }},
                      CloseCase{"AltF4",
                                [](HWND w) {
                                  PressKeys(w, {VK_MENU, VK_F4});
                                }},
                      CloseCase{"SystemMenuClose", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
