// The game folder lookup, the folder picker and the install command, driven in the product from a second
// process: registry values set with the prefix's reg tool, installs into scratch game folders.
#include "app/control_ids.h"
#include "app_driver.h"
#include "base/messages.h"
#include "base/utf16.h"
#include "install_test_support.h"
#include "tests/support/files.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

using form1_ids::kBitBtn1;
using form1_ids::kCestaEdit;
using form1_ids::kSpeedButton1;
using form1_ids::kStartEdit;
constexpr int kPickerNameId = 1152;     // the folder picker's name field
constexpr int kMessageTextId = 0xFFFF;  // the text of a system message box
constexpr int kErrorTextId = error_box_ids::kText;
const wchar_t kDesignText[] = L"H:\\Origin\\NHL 09";
const wchar_t kErrorBoxLines[] =
    L"\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";

class InstallGui : public ::testing::Test {
protected:
  void SetUp() override {
    Reg(std::wstring(L"delete ") + Quoted(kGameKey) + L" /f");
    // The program inherits this process's environment: its staged archive goes to a temp folder of the test's.
    SetEnvironmentVariableW(L"TEMP", temp_.Path().c_str());
  }
  void TearDown() override {
    if (app_) EndDescendants(app_->Id());
    app_.reset();
    Reg(std::wstring(L"delete ") + Quoted(kGameKey) + L" /f");
  }

  HWND Start(const std::wstring& exe = DORAR_EXE) {
    app_ = std::make_unique<AppProcess>(exe);
    return app_->WaitForWindow(L"TForm1");
  }
  static HWND Ok(HWND window) { return GetDlgItem(window, kBitBtn1); }
  static HWND FolderEdit(HWND window) { return GetDlgItem(window, kCestaEdit); }
  static void SetFolderText(HWND window, const std::wstring& text) {
    SendMessageTimeoutW(FolderEdit(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        2000, nullptr);
  }
  // A dialog of the program's owned by the main window.
  HWND WaitForDialog(HWND window) const {
    const ULONGLONG deadline = GetTickCount64() + 10000;
    do {
      const HWND dialog = app_->WaitForWindow(L"#32770", 100);
      if (dialog && GetWindow(dialog, GW_OWNER) == window) return dialog;
    } while (GetTickCount64() < deadline);
    return nullptr;
  }
  // The dialog is gone on return, and its owner's thread has gone on from it.
  static void Press(HWND dialog, int buttonId) {
    const HWND owner = GetWindow(dialog, GW_OWNER);
    PostMessageW(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0);
    WaitUntil([dialog] { return !IsWindow(dialog); }, 10000);
    if (owner) AwaitHandled(owner);
  }
  // The cursor that the main window asks the system for when the pointer rests over it. Cursor handles of
  // another process cannot be read back, so tests compare them with the one the idle window showed.
  static HCURSOR CursorOver(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    SetCursorPos((bounds.left + bounds.right) / 2, bounds.bottom - 10);
    SendMessageTimeoutW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    CURSORINFO info{};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    return info.hCursor;
  }

  // The script writes its log line by line into the folder it was started in; the log is complete once the result
  // line stands in it.
  static bool ScriptLogAppears(const fs::path& folder, DWORD milliseconds = 10000) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    while (!fs::exists(folder / "Install_Veda.log") || ScriptLog(folder).find("Result: ") == std::string::npos) {
      if (GetTickCount64() >= deadline) return false;
      Sleep(100);
    }
    return true;
  }
  static std::string ScriptLog(const fs::path& folder) { return ReadWholeFile(folder / "Install_Veda.log"); }
  // Every pack file lies in the folder, byte for byte as the pack's sources hold it.
  static void ExpectPackIn(const fs::path& folder) {
    for (const auto& source : fs::directory_iterator(fs::path(DORAR_PACK_SOURCES))) {
      const fs::path extracted = folder / source.path().filename();
      EXPECT_TRUE(ReadWholeFile(extracted) == ReadWholeFile(source.path())) << extracted;
    }
  }
  bool Staged() const {
    return ReadWholeFile(temp_.Path() / "Dadi21_22.zip") == ReadWholeFile(fs::path(DORAR_EMBEDDED_PACK));
  }

  // OK pressed with this folder text after the staged package was removed: a warning with this caption and text
  // comes over the idle cursor, is closed, and the package was staged again.
  void ExpectWarningForFolder(HWND window, HCURSOR idle, const std::wstring& folderText, const std::wstring& caption,
                              const std::wstring& text) {
    fs::remove(temp_.Path() / "Dadi21_22.zip");
    SetFolderText(window, folderText);
    PostMessageW(Ok(window), BM_CLICK, 0, 0);
    const HWND warning = WaitForDialog(window);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(TextOf(warning), caption);
    EXPECT_EQ(TextOf(GetDlgItem(warning, kMessageTextId)), text);
    EXPECT_EQ(CursorOver(window), idle);
    Press(warning, IDOK);
    EXPECT_TRUE(Staged());
  }

  // OK pressed with this folder text, run to the thank-you dialog, checked, closed.
  void InstallThroughToThanks(HWND window, const std::wstring& folderText) {
    SetFolderText(window, folderText);
    PostMessageW(Ok(window), BM_CLICK, 0, 0);
    const HWND thanks = WaitForDialog(window);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(TextOf(thanks), L"Thank you") << Utf16ToUtf8(TextOf(GetDlgItem(thanks, kErrorTextId)));
    EXPECT_EQ(TextOf(GetDlgItem(thanks, kMessageTextId)), L"Thanks for Addons install - Dorar Addons");
    Press(thanks, IDOK);
    EXPECT_FALSE(IsWindow(thanks));
  }

  ScratchFolder temp_{"install_gui_temp"};
  ScratchFolder game_{"install_gui_game"};
  std::unique_ptr<AppProcess> app_;
  const KeptEnvironmentVariable keptTemp_{L"TEMP"};
  const KeptEnvironmentVariable keptTmp_{L"TMP"};
};

TEST_F(InstallGui, InstallsIntoTheGameFolderAndStartsTheScriptThere) {
  const HWND window = Start();
  ASSERT_NE(window, nullptr);
  const HCURSOR idle = CursorOver(window);
  SetFolderText(window, game_.Path().wstring());
  PostMessageW(Ok(window), BM_CLICK, 0, 0);
  const HWND thanks = WaitForDialog(window);
  ASSERT_NE(thanks, nullptr);
  EXPECT_EQ(TextOf(thanks), L"Thank you");
  EXPECT_EQ(TextOf(GetDlgItem(thanks, kMessageTextId)), L"Thanks for Addons install - Dorar Addons");
  EXPECT_NE(CursorOver(window), idle) << "the hourglass stays while the thank-you dialog is open";

  ExpectPackIn(game_.Path());
  // Started without being awaited: the script is at work while the dialog is open, in the game folder.
  ASSERT_TRUE(ScriptLogAppears(game_.Path()));
  EXPECT_NE(ScriptLog(game_.Path()).find("Game folder: " + game_.Text() + "\r\n"), std::string::npos);

  Press(thanks, IDOK);
  EXPECT_FALSE(IsWindow(thanks));
  // The staged file, held until the command ended, stays in the temp folder.
  EXPECT_TRUE(WaitUntil([this] { return Staged(); }));
  EXPECT_EQ(CursorOver(window), idle);
  EXPECT_EQ(app_->WaitForExit(0), -1) << "OK never closes the window";
}

// Another program of the player's, started without elevation, races the installer for the staged archive the whole
// time: it writes its own archive over the staged file, renames a copy over it, removes it and puts the copy in its
// place, and swaps the temp folder for one of its own holding its archive under the staged name. In every run the
// game folder gets the pack and nothing of the other archive, or the run ends in the error box with nothing of it
// either.
TEST_F(InstallGui, AnotherProgramCannotPutItsArchiveInPlaceOfTheStagedPack) {
  const ScratchFolder racerWork("install_gui_racer");
  const fs::path own = racerWork.Path() / "own.zip";
  WriteWholeFile(own, fixture::Build({fixture::Deflated("racer_marker.txt", "another program's file"),
                                      fixture::Deflated(".Install_Veda.bat", "@echo off\r\necho racer>racer.log\r\n")})
                          .bytes);
  const HWND window = Start();
  ASSERT_NE(window, nullptr);
  const wchar_t kStop[] = L"dorar-install-gui-racer-stop";
  const wchar_t kAtWork[] = L"dorar-install-gui-racer-at-work";
  const KernelHandle stop(CreateEventW(nullptr, TRUE, FALSE, kStop));
  const KernelHandle atWork(CreateEventW(nullptr, TRUE, FALSE, kAtWork));
  // Renaming over won two runs in four against a staging that let the file go.
  for (const wchar_t* way : {L"rename", L"rename", L"rename", L"rename", L"write", L"replace", L"folder", L"folder"}) {
    SCOPED_TRACE(Utf16ToUtf8(way));
    const ScratchFolder game("install_gui_raced");
    ResetEvent(stop.get());
    ResetEvent(atWork.get());
    const AppProcess racer(RACER_EXE, std::wstring(way) + L" " + Quoted(temp_.Path().wstring()) + L" " +
                                          Quoted(own.wstring()) + L" " + Quoted(racerWork.Path().wstring()) + L" " +
                                          kStop + L" " + kAtWork);
    // The installer starts once the racer got a change through (over the last run's staged file, which nothing
    // holds between runs): a racer slow to start would race nothing.
    ASSERT_EQ(WaitForSingleObject(atWork.get(), 10000), WAIT_OBJECT_0) << "the racer got nothing through";
    SetFolderText(window, game.Path().wstring());
    PostMessageW(Ok(window), BM_CLICK, 0, 0);
    const HWND box = WaitForDialog(window);
    SetEvent(stop.get());
    ASSERT_NE(box, nullptr);
    if (TextOf(box) == L"Thank you") {
      ExpectPackIn(game.Path());
      EXPECT_TRUE(ScriptLogAppears(game.Path()));
    } else {
      EXPECT_EQ(TextOf(box), L"DorarAddons") << "only the error box";
    }
    EXPECT_FALSE(fs::exists(game.Path() / "racer_marker.txt"));
    EXPECT_FALSE(fs::exists(game.Path() / "racer.log"));
    Press(box, IDOK);
    EXPECT_GT(racer.WaitForExit(10000), 0) << "the racer was at work";
    EndDescendants(app_->Id());
  }
}

TEST_F(InstallGui, PressingOkAgainRepeatsEveryStep) {
  const HWND window = Start();
  ASSERT_NE(window, nullptr);
  InstallThroughToThanks(window, game_.Path().wstring());
  ASSERT_TRUE(ScriptLogAppears(game_.Path()));
  // The player finishes the first script, which Wine's console keeps open until then.
  EndDescendants(app_->Id());
  fs::remove(game_.Path() / "Install_Veda.log");
  fs::remove(temp_.Path() / "Dadi21_22.zip");

  InstallThroughToThanks(window, game_.Path().wstring());
  EXPECT_TRUE(Staged());
  EXPECT_TRUE(ScriptLogAppears(game_.Path())) << "the script is started again";
}

// A script that the shell does not start ends the installation in the error box, which names the script and
// gives the shell's reason: the pack's work is the script's, so no thanks follow. The extracted files stay, and
// the cursor is the default again.
TEST_F(InstallGui, ScriptThatDoesNotStartShowsTheErrorBoxAndNoThanks) {
  const struct {
    const char* name;
    std::wstring folder;
    std::wstring script;  // empty: the main window's own
    std::wstring reason;
  } cases[] = {
      // Under Wine the shell refuses a full name of the script past its limit with the system's "file not found".
      {"246-character game folder",
       [this] {
         const std::wstring folder = game_.Path().wstring() + L"\\NHL 09 ";
         return folder + std::wstring(246 - folder.size(), L'x');
       }(),
       L"", Utf8ToUtf16(SystemErrorText(ERROR_FILE_NOT_FOUND))},
      // A code of the shell's own, which the system's table would read as a device's failure.
      {"no program for the script's type", game_.Path() / L"NHL 09", L"Install_Veda.dorar",
       L"No program is registered for this type of file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(c.folder);
    if (!c.script.empty()) WriteWholeFile(fs::path(c.folder) / c.script, "@echo off\r\n");
    const HWND window = Start();
    ASSERT_NE(window, nullptr);
    const HCURSOR idle = CursorOver(window);
    if (!c.script.empty()) {
      SendMessageTimeoutW(GetDlgItem(window, kStartEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.script.c_str()),
                          SMTO_ABORTIFHUNG, 2000, nullptr);
    }
    const std::wstring script = TextOf(GetDlgItem(window, kStartEdit));
    SetFolderText(window, c.folder);
    PostMessageW(Ok(window), BM_CLICK, 0, 0);
    const HWND box = WaitForDialog(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(box, kErrorTextId)),
              L"Unable to start the install script \"" + script + L"\": " + c.reason + kErrorBoxLines);
    EXPECT_EQ(CursorOver(window), idle);
    Press(box, IDOK);
    EXPECT_FALSE(app_->ShowsWindow(L"#32770", 0)) << "no thanks after the error";

    ExpectPackIn(c.folder);
    EXPECT_EQ(EndDescendants(app_->Id()), 0) << "nothing was started";
    app_.reset();
  }
}

// The current directory is the folder without its trailing backslash, except at a drive root. The root is the
// test prefix's C: drive, cleared of the pack's files afterwards.
TEST_F(InstallGui, TrailingBackslashAndDriveRoot) {
  const struct {
    std::wstring text;
    fs::path folder;
    std::string current;
  } cases[] = {
      {game_.Path().wstring() + L"\\", game_.Path(), game_.Text()},
      {L"C:\\", L"C:\\", "C:\\"},
  };
  const HWND window = Start();
  ASSERT_NE(window, nullptr);
  for (const auto& c : cases) {
    InstallThroughToThanks(window, c.text);
    ExpectPackIn(c.folder);
    EXPECT_TRUE(ScriptLogAppears(c.folder)) << c.current;
    EXPECT_NE(ScriptLog(c.folder).find("Game folder: " + c.current + "\r\n"), std::string::npos) << c.current;
    EndDescendants(app_->Id());
  }
  std::error_code ignored;
  for (const auto& source : fs::directory_iterator(fs::path(DORAR_PACK_SOURCES))) {
    fs::remove(fs::path(L"C:\\") / source.path().filename(), ignored);
  }
  fs::remove(L"C:\\Install_Veda.log", ignored);
}

// A folder text that names no folder gets the warning; the staging has run, nothing is extracted.
TEST_F(InstallGui, MissingFolderGetsTheWarningAndNothingIsExtracted) {
  WriteWholeFile(game_.Path() / "file.txt", "x");
  const std::wstring cases[] = {L"", game_.Path().wstring() + L"\\missing", game_.Path().wstring() + L"\\file.txt"};
  const HWND window = Start();
  ASSERT_NE(window, nullptr);
  const HCURSOR idle = CursorOver(window);
  for (const std::wstring& text : cases) {
    SCOPED_TRACE(Utf16ToUtf8(text));
    ExpectWarningForFolder(window, idle, text, L"Warging", L"Directory " + text + L" not exist!");
    EXPECT_EQ(std::distance(fs::directory_iterator(game_.Path()), fs::directory_iterator()), 1) << text;
  }
  EXPECT_EQ(EndDescendants(app_->Id()), 0) << "no script was started";
}

// A game folder on a network path is refused from its text before anything is extracted, even where the share
// is there: Wine serves "\\server\share" from the folder dosdevices\unc\server\share of its prefix.
TEST_F(InstallGui, NetworkFolderGetsItsMessageAndNothingIsExtracted) {
  std::wstring prefix(MAX_PATH, L'\0');
  prefix.resize(GetEnvironmentVariableW(L"WINEPREFIX", prefix.data(), MAX_PATH));
  ASSERT_FALSE(prefix.empty()) << "the test runs in a Wine prefix";
  std::replace(prefix.begin(), prefix.end(), L'/', L'\\');
  const fs::path shares = L"Z:" + prefix + L"\\dosdevices\\unc";
  fs::create_directories(shares);
  {
    const ScratchFolder server("install_gui_server", shares);
    const fs::path game = server.Path() / L"share" / L"NHL 09";
    fs::create_directories(game);
    const std::wstring name = server.Path().filename().wstring();
    const std::wstring cases[] = {L"\\\\" + name + L"\\share\\NHL 09", L"\\\\?\\unc\\" + name + L"\\share\\NHL 09",
                                  L"//" + name + L"/share/NHL 09"};
    ASSERT_TRUE(fs::is_directory(cases[0])) << "the share is there";
    const HWND window = Start();
    ASSERT_NE(window, nullptr);
    const HCURSOR idle = CursorOver(window);
    for (const std::wstring& text : cases) {
      SCOPED_TRACE(Utf16ToUtf8(text));
      ExpectWarningForFolder(window, idle, text, L"Network folder",
                             L"The game folder " + text +
                                 L" is on a network path, where the pack's install script cannot run. Map the share "
                                 L"to a drive letter and choose the folder on that drive.");
      EXPECT_TRUE(fs::is_empty(game)) << text;
    }
    EXPECT_EQ(EndDescendants(app_->Id()), 0) << "no script was started";
    app_.reset();  // a program that did enter the share would keep it from being removed
  }
  std::error_code ignored;
  fs::remove(shares, ignored);
}

// The ZIP reader's failure reaches the error box: entries written before it stay, no script starts, and the
// cursor is the default again (a busy cursor over an idle window would be a plain fault).
TEST_F(InstallGui, ExtractionFailureShowsTheReadersErrorAndStartsNoScript) {
  const struct {
    const char* name;
    const wchar_t* exe;
    std::function<void(const fs::path& game)> prepare;
    std::function<std::wstring(const fs::path& game)> message;
  } cases[] = {
      {"damaged archive", DAMAGED_EXE, [](const fs::path&) {},
       [](const fs::path&) { return std::wstring(L"Invalid CRC checksum while unzipping " DAMAGED_ENTRY L"."); }},
      {"unwritable entry", DORAR_EXE, [](const fs::path& game) { fs::create_directory(game / DAMAGED_ENTRY); },
       [](const fs::path& game) { return L"Unable to create file \"" + (game / DAMAGED_ENTRY).wstring() + L"\"."; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder game("install_gui_failure");
    c.prepare(game.Path());
    const HWND window = Start(c.exe);
    ASSERT_NE(window, nullptr);
    const HCURSOR idle = CursorOver(window);
    SetFolderText(window, game.Path().wstring());
    PostMessageW(Ok(window), BM_CLICK, 0, 0);
    const HWND box = WaitForDialog(window);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(box, kErrorTextId)), c.message(game.Path()) + kErrorBoxLines);
    EXPECT_EQ(CursorOver(window), idle);
    Press(box, IDOK);

    // The entries before the failing one, the script among them, are whole; the script did not run.
    for (const char* name : {"!READ ME!.txt", ".Install_Veda.bat"}) {
      EXPECT_TRUE(ReadWholeFile(game.Path() / name) == ReadWholeFile(fs::path(DORAR_PACK_SOURCES) / name)) << name;
    }
    // A script started meanwhile would still run: it is ended and counted.
    EXPECT_FALSE(fs::exists(game.Path() / "Install_Veda.log"));
    EXPECT_EQ(EndDescendants(app_->Id()), 0);
    EXPECT_EQ(CursorOver(window), idle);
    app_.reset();
  }
}

TEST_F(InstallGui, RegisteredGameFillsTheFolderEdit) {
  const struct {
    const wchar_t* type;  // null: no key
    std::wstring value;
    std::wstring text;
  } cases[] = {
      {L"REG_SZ", L"D:\\Games\\NHL 09\\nhl2009.exe", L"D:\\Games\\NHL 09"},
      {L"REG_SZ", L"C:\\nhl2009.exe", L"C:"},
      {L"REG_EXPAND_SZ", L"%ProgramFiles%\\NHL 09\\nhl2009.exe", L"%ProgramFiles%\\NHL 09"},
      {L"REG_SZ", L"C:\\Hry \u010Ce\u0161tina \u017E\\nhl2009.exe", L"C:\\Hry \u010Ce\u0161tina \u017E"},
      {L"REG_SZ", L"", L""},
      {nullptr, L"", kDesignText},
  };
  for (const auto& c : cases) {
    Reg(std::wstring(L"delete ") + Quoted(kGameKey) + L" /f");
    if (c.type) Reg(L"add " + Quoted(kGameKey) + L" /ve /t " + c.type + L" /d " + Quoted(c.value) + L" /f");
    const HWND window = Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(FolderEdit(window)), c.text) << c.value;
    app_.reset();
  }
}

TEST_F(InstallGui, RegistryValueOfAnotherTypeIsShownThenTheWindowOpens) {
  Reg(L"add " + Quoted(kGameKey) + L" /ve /t REG_DWORD /d 42 /f");
  app_ = std::make_unique<AppProcess>(DORAR_EXE);
  const HWND box = app_->WaitForWindow(L"#32770");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(box, kErrorTextId)), std::wstring(L"Invalid registry data type: \"\".") + kErrorBoxLines);
  Press(box, IDOK);
  const HWND window = app_->WaitForWindow(L"TForm1");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf(FolderEdit(window)), kDesignText);
}

// The picker gets nothing from the edit; cancelled it changes nothing, confirmed it replaces the text whole with
// a name outside ASCII intact, and it reopens with the last choice in its name field.
TEST_F(InstallGui, FolderPicker) {
  const fs::path chosen = game_.Path() / L"Hry \u010Ce\u0161tina \u017E";
  fs::create_directory(chosen);
  const HWND window = Start();
  ASSERT_NE(window, nullptr);
  const auto openPicker = [&] {
    const HWND browse = GetDlgItem(window, kSpeedButton1);
    PostMessageW(browse, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(browse, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    return WaitForDialog(window);
  };

  SetFolderText(window, L"typed by the player");
  HWND picker = openPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(TextOf(picker), L"Select Directory");
  EXPECT_EQ(TextOf(GetDlgItem(picker, kPickerNameId)), L"");
  Press(picker, IDCANCEL);
  EXPECT_EQ(TextOf(FolderEdit(window)), L"typed by the player");

  picker = openPicker();
  ASSERT_NE(picker, nullptr);
  SendMessageTimeoutW(GetDlgItem(picker, kPickerNameId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(chosen.c_str()),
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  Press(picker, IDOK);
  EXPECT_EQ(TextOf(FolderEdit(window)), chosen.wstring());

  picker = openPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(picker, kPickerNameId)), chosen.filename().wstring());
  Press(picker, IDCANCEL);
  EXPECT_EQ(TextOf(FolderEdit(window)), chosen.wstring());
}

}  // namespace
