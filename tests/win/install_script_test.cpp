// The stand-in pack's install script, run by the system's command processor in a game folder the way the shell
// starts it, with nothing to type at its pause: what it reports, the log it leaves, and that it leaves nothing
// else changed and deletes itself.
#include "base/handles.h"
#include "base/utf16.h"
#include "install_test_support.h"
#include "tests/support/files.h"
#include "tests/support/handles.h"
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kGameArchives[] = {"fe\\local.viv",       "fe\\bgapt.viv",       "fe\\pnapt.viv",
                                     "fe\\gameapt.viv",     "fe\\tlogoapt.viv",    "gamedata\\misc.viv",
                                     "preload\\fboot.viv",  "preload\\fmisc.viv",  "preload\\czone.viv",
                                     "preload\\gmisc.viv",  "preload\\fapt.viv",   "preload\\gloadscr.viv",
                                     "preload\\faudio.viv", "preload\\gaudio.viv", "preload\\gaudiofa.viv"};
const char* const kTools[] = {"ImpBIG", "genbhnhl"};

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  WriteWholeFile(file, "placeholder");
}

// Every file under the folder with its content.
std::map<fs::path, std::string> FilesUnder(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    files.emplace(entry.path(), ReadWholeFile(entry.path()));
  }
  return files;
}

// Runs the script in the folder as the shell starts a batch file, its input and output the null device, and
// returns its exit code once it has ended (~0 when it could not be started).
DWORD RunScript(const fs::path& folder) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const FileHandle null(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                    OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = null.get();
  std::wstring command = L"cmd.exe /s/c .Install_Veda.bat";
  PROCESS_INFORMATION info{};
  DWORD code = ~0u;
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                     &startup, &info)) {
    const ChildProcess script(info);
    if (WaitForSingleObject(script.process.get(), 30000) != WAIT_OBJECT_0) TerminateProcess(script.process.get(), ~0u);
    GetExitCodeProcess(script.process.get(), &code);
  }
  return code;
}

TEST(StandInScript, ReportsWhatTheGameFolderHoldsKeepsALogAndDeletesItself) {
  enum class Tools { Missing, InFolder, OnPath };
  const struct {
    const char* name;
    std::wstring folder;
    bool archives;
    Tools tools;
  } cases[] = {
      {"empty folder", L"NHL 09", false, Tools::Missing},
      {"archives without the tools", L"NHL 09", true, Tools::Missing},
      {"everything in the folder", L"NHL 09", true, Tools::InFolder},
      // Names that the command line would otherwise run (&) or drop (!) are printed as they are.
      {"tools on the search path, special characters in the names", L"NHL 09 ! & Co (x86)", true, Tools::OnPath},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScratchFolder scratch("install_script");
    const fs::path game = scratch.Path() / c.folder;
    const fs::path tools = scratch.Path() / L"bin & tools!";
    fs::create_directories(game);
    fs::create_directories(tools);
    fs::copy_file(fs::path(DORAR_PACK_SOURCES) / ".Install_Veda.bat", game / ".Install_Veda.bat");
    if (c.archives) {
      for (const char* archive : kGameArchives) Touch(game / archive);
    }
    for (const char* tool : kTools) {
      if (c.tools == Tools::InFolder) Touch(game / (std::string(tool) + ".exe"));
      if (c.tools == Tools::OnPath) Touch(tools / (std::string(tool) + ".exe"));
    }
    std::string expectedLog =
        "DORAR VEDA 2021-2022 stand-in install script\r\nGame folder: " + Utf16ToUtf8(game.wstring()) + "\r\n";
    for (const char* tool : kTools) {
      const std::string name = tool;
      switch (c.tools) {
        case Tools::Missing:
          expectedLog += "missing: tool " + name + "\r\n";
          break;
        case Tools::InFolder:
          expectedLog += "found: tool " + name + " - in this folder\r\n";
          break;
        case Tools::OnPath:
          expectedLog += "found: tool " + name + " - " + Utf16ToUtf8(tools.wstring()) + "\\" + name + ".exe\r\n";
          break;
      }
    }
    for (const char* archive : kGameArchives) {
      expectedLog += (c.archives ? "found: game archive " : "missing: game archive ") + std::string(archive) + "\r\n";
    }
    const int missing = (c.tools == Tools::Missing ? 2 : 0) + (c.archives ? 0 : 15);
    expectedLog +=
        missing == 0 ? "Result: everything found\r\n" : "Result: " + std::to_string(missing) + " missing\r\n";

    // Harmless: afterwards the log has taken the script's place, and nothing else has changed.
    std::map<fs::path, std::string> expectedFiles = FilesUnder(scratch.Path());
    expectedFiles.erase(game / ".Install_Veda.bat");
    expectedFiles[game / "Install_Veda.log"] = expectedLog;

    {
      const KeptEnvironmentVariable path(L"PATH");
      SetEnvironmentVariableW(L"PATH", (tools.wstring() + L";" + path.Value()).c_str());
      EXPECT_EQ(RunScript(game), 0u);
    }

    EXPECT_EQ(FilesUnder(scratch.Path()), expectedFiles);
  }
}

}  // namespace
