#include "install/install_command.h"

#include "base/errors.h"
#include "install/install_steps.h"
#include "install/messages.h"
#include "install/publisher_url.h"
#include "install/staging.h"
#include "tests/support/expect_error.h"
#include "zip/messages.h"
#include "zip/unzipper.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Names the step that is to throw. The four steps that can fail write their log line before they
// test for their fault, so a failing call still shows in the expected log.
enum class Fault { kNone, kStaging, kExtraction, kCurrentDirectory, kScriptStart };

// A staged file held by the command: written down when it closes.
class HeldFile : public TStream {
public:
  HeldFile(std::vector<std::string>& log, std::string path) : path(std::move(path)), log_(log) {}
  ~HeldFile() override { log_.push_back("Close " + path); }

  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void*, size_t) override { return 0; }
  void SetPosition(int64_t) override {}
  int64_t Position() override { return 0; }
  int64_t Size() override { return 0; }

  const std::string path;

private:
  std::vector<std::string>& log_;
};

// Stands in for the platform: a few folders and a current directory that relative texts resolve against, one
// step that fails on request, and every call written down as one line.
class RecordingSteps : public InstallSteps {
public:
  // Keeps the temp folder text exactly as given, with a trailing backslash or empty, because the
  // rows check how the command builds paths from it.
  RecordingSteps(std::string temp, Fault fault) : temp_(std::move(temp)), fault_(fault) {}

  std::string TempFolder() override {
    log.push_back("TempFolder");
    return temp_;
  }
  StagedPackages StagePackages(const std::string& tempFolder, const std::vector<std::string>& packages) override {
    std::string line = "StagePackages " + tempFolder + " [";
    for (const std::string& item : packages) line += (&item == &packages.front() ? "" : ", ") + item;
    log.push_back(line + "]");
    if (fault_ == Fault::kStaging) {
      throw EFCreateError(StagedPath(tempFolder, packages.front()), "Access is denied.");
    }
    StagedPackages staged;
    for (const std::string& item : packages) {
      const std::string path = StagedPath(tempFolder, item);
      staged.push_back({path, std::make_unique<HeldFile>(log, path)});
    }
    return staged;
  }
  bool FolderExists(const std::string& folder) override {
    log.push_back("FolderExists " + folder);
    return !folder.empty() && kFolders.count(Resolved(folder)) != 0;
  }
  void ShowMessage(const std::string& caption, const std::string& text) override {
    log.push_back("ShowMessage " + caption + " | " + text);
  }
  void SetBusyCursor(bool busy) override {
    log.push_back(busy ? "Cursor busy" : "Cursor default");
    this->busy = busy;
  }
  void Extract(const StagedPackage& archive, const std::string& folder) override {
    log.push_back("Extract " + static_cast<HeldFile&>(*archive.file).path + " to " + folder);
    if (fault_ == Fault::kExtraction) throw EZipError(zip_messages::InvalidCrc("LOGO_LRG_XXX.big"));
  }
  void ChangeCurrentDirectory(const std::string& folder) override {
    log.push_back("ChangeCurrentDirectory " + folder);
    if (fault_ == Fault::kCurrentDirectory) throw EInOutError(MappedIoErrorCode(32));  // a sharing violation
    current_ = Resolved(folder);
  }
  void StartScript(const std::string& scriptName) override {
    log.push_back("StartScript " + scriptName);
    if (fault_ == Fault::kScriptStart) throw EScriptStartError(scriptName, "File not found.");
  }
  void OpenWebPage(const std::string& url) override { log.push_back("OpenWebPage " + url); }

  // Not cleared between runs: a second run on the same object appends its lines to those of the
  // first.
  std::vector<std::string> log;
  bool busy = false;

private:
  // Entries must be written as Resolved returns them, absolute and without a trailing backslash.
  // The lookup is an exact, case-sensitive match.
  inline static const std::set<std::string> kFolders = {"C:\\Games", "C:\\Games\\NHL 09"};

  // Absolute texts start at a drive; trailing backslashes do not count.
  std::string Resolved(std::string folder) const {
    // The size test comes first so that folder[1] is not read from an empty text. "NHL 09" becomes
    // "C:\Games\NHL 09"; once that folder is current, the same text becomes "C:\Games\NHL 09\NHL
    // 09", which does not exist. The trimming below stops at three characters, which keeps a root
    // such as "C:\" whole.
    if (folder.size() < 2 || folder[1] != ':') folder = current_ + "\\" + folder;
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    // "C:\Games\NHL 09\" and "C:\Games\NHL 09" both end up as the second form, so either finds the
    // folder.
    return folder;
  }

  std::string temp_;
  Fault fault_;
  std::string current_ = "C:\\Games";
};

// Appends the lists in argument order, which lets a row for two runs be written as the single-run
// log given twice.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// The lines with one of them replaced.
std::vector<std::string> Replaced(std::vector<std::string> lines, size_t index, const std::string& line) {
  // at() throws on an index outside the list, so a wrong index in a row cannot pass unnoticed.
  lines.at(index) = line;
  return lines;
}

// The web page is the build's.
const std::string kOpenWebPage = std::string("OpenWebPage ") + kPublisherUrl;

const std::vector<std::string> kCompleteRun = {
    R"(TempFolder)",
    R"(StagePackages C:\Temp\ [Dadi21_22.zip])",
    R"(FolderExists C:\Games\NHL 09)",
    R"(Cursor busy)",
    R"(Extract C:\Temp\\Dadi21_22.zip to C:\Games\NHL 09)",
    R"(ChangeCurrentDirectory C:\Games\NHL 09)",
    R"(StartScript .Install_Veda.bat)",
    R"(ShowMessage Thank you | Thanks for Addons install - Dorar Addons)",
    kOpenWebPage,
    R"(Cursor default)",
    R"(Close C:\Temp\\Dadi21_22.zip)",
};

TEST(InstallCommand, RunsItsStepsInOrderAndStopsWhereTheySay) {
  const struct {
    const char* fault;
    std::string temp;
    InstallInputs inputs;
    Fault failing;
    int runs;
    std::vector<std::string> log;
    std::string error;  // empty: the command ends without one
  } cases[] = {
      {"a step left out or out of order, the thanks without the hourglass, or the staged file let go before the end",
       R"(C:\Temp\)",
       {R"(C:\Games\NHL 09)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kNone,
       1,
       kCompleteRun,
       ""},
      {"the folder tested before the staging, or the hourglass set for the warning",
       R"(C:\Temp\)",
       {R"(C:\Games\Missing)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kNone,
       1,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])", R"(FolderExists C:\Games\Missing)",
        R"(ShowMessage Warging | Directory C:\Games\Missing not exist!)", R"(Close C:\Temp\\Dadi21_22.zip)"},
       ""},
      {"an empty folder text skipped before the staging or dropped from the warning",
       R"(C:\Temp\)",
       {"", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kNone,
       1,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])", R"(FolderExists )",
        R"(ShowMessage Warging | Directory  not exist!)", R"(Close C:\Temp\\Dadi21_22.zip)"},
       ""},
      {"a staging failure swallowed, or the cursor touched before it",
       R"(C:\Temp\)",
       {R"(C:\Games\NHL 09)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kStaging,
       1,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])"},
       R"(Unable to create file "C:\Temp\\Dadi21_22.zip": Access is denied.)"},
      {"steps after a failed extraction, or the hourglass left over the idle window",
       R"(C:\Temp\)",
       {R"(C:\Games\NHL 09)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kExtraction,
       1,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])", R"(FolderExists C:\Games\NHL 09)",
        R"(Cursor busy)", R"(Extract C:\Temp\\Dadi21_22.zip to C:\Games\NHL 09)", R"(Cursor default)",
        R"(Close C:\Temp\\Dadi21_22.zip)"},
       "Invalid CRC checksum while unzipping LOGO_LRG_XXX.big."},
      {"the script started from a folder that did not become current",
       R"(C:\Temp\)",
       {R"(C:\Games\NHL 09)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kCurrentDirectory,
       1,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])", R"(FolderExists C:\Games\NHL 09)",
        R"(Cursor busy)", R"(Extract C:\Temp\\Dadi21_22.zip to C:\Games\NHL 09)",
        R"(ChangeCurrentDirectory C:\Games\NHL 09)", R"(Cursor default)", R"(Close C:\Temp\\Dadi21_22.zip)"},
       "Access denied"},
      {"the thanks or the web page after a script that did not start, or the hourglass left over the idle window",
       R"(C:\Temp\)",
       {R"(C:\Games\NHL 09)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kScriptStart,
       1,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])", R"(FolderExists C:\Games\NHL 09)",
        R"(Cursor busy)", R"(Extract C:\Temp\\Dadi21_22.zip to C:\Games\NHL 09)",
        R"(ChangeCurrentDirectory C:\Games\NHL 09)", R"(StartScript .Install_Veda.bat)", R"(Cursor default)",
        R"(Close C:\Temp\\Dadi21_22.zip)"},
       R"(Unable to start the install script ".Install_Veda.bat": File not found.)"},
      {"a network folder probed, extracted into or met with the missing-folder warning, or the staging skipped",
       R"(C:\Temp\)",
       {R"(\\server\share\NHL 09)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kNone,
       1,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])",
        R"(ShowMessage Network folder | The game folder \\server\share\NHL 09 is on a network path, where the )"
        R"(pack's install script cannot run. Map the share to a drive letter and choose the folder on that drive.)",
        R"(Close C:\Temp\\Dadi21_22.zip)"},
       ""},
      {"trailing backslashes trimmed by the command rather than where the directory changes",
       R"(C:\Temp\)",
       {R"(C:\Games\NHL 09\)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kNone,
       1,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])", R"(FolderExists C:\Games\NHL 09\)",
        R"(Cursor busy)", R"(Extract C:\Temp\\Dadi21_22.zip to C:\Games\NHL 09\)",
        R"(ChangeCurrentDirectory C:\Games\NHL 09\)", R"(StartScript .Install_Veda.bat)",
        R"(ShowMessage Thank you | Thanks for Addons install - Dorar Addons)", kOpenWebPage, R"(Cursor default)",
        R"(Close C:\Temp\\Dadi21_22.zip)"},
       ""},
      {"a relative folder resolved once instead of against the directory that the first run made current",
       R"(C:\Temp\)",
       {"NHL 09", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kNone,
       2,
       {R"(TempFolder)", R"(StagePackages C:\Temp\ [Dadi21_22.zip])", R"(FolderExists NHL 09)", R"(Cursor busy)",
        R"(Extract C:\Temp\\Dadi21_22.zip to NHL 09)", R"(ChangeCurrentDirectory NHL 09)",
        R"(StartScript .Install_Veda.bat)", R"(ShowMessage Thank you | Thanks for Addons install - Dorar Addons)",
        kOpenWebPage, R"(Cursor default)", R"(Close C:\Temp\\Dadi21_22.zip)", R"(TempFolder)",
        R"(StagePackages C:\Temp\ [Dadi21_22.zip])", R"(FolderExists NHL 09)",
        R"(ShowMessage Warging | Directory NHL 09 not exist!)", R"(Close C:\Temp\\Dadi21_22.zip)"},
       ""},
      {"a second OK that skips a step, the script's start among them",
       R"(C:\Temp\)",
       {R"(C:\Games\NHL 09)", ".Install_Veda.bat", {"Dadi21_22.zip"}},
       Fault::kNone,
       2,
       Joined({kCompleteRun, kCompleteRun}),
       ""},
      {"a package left out of the staging, or one other than the first extracted",
       R"(C:\Temp\)",
       {R"(C:\Games\NHL 09)", ".Install_Veda.bat", {"Dadi21_22.zip", "Other.zip"}},
       Fault::kNone,
       1,
       Joined({Replaced(kCompleteRun, 1, R"(StagePackages C:\Temp\ [Dadi21_22.zip, Other.zip])"),
               {R"(Close C:\Temp\\Other.zip)"}}),
       ""},
      {"the temp folder read again, or an empty one replaced, instead of the drive's root",
       "",
       {R"(C:\Games\NHL 09)", "missing.bat", {"Dadi21_22.zip"}},
       Fault::kNone,
       1,
       {R"(TempFolder)", R"(StagePackages  [Dadi21_22.zip])", R"(FolderExists C:\Games\NHL 09)", R"(Cursor busy)",
        R"(Extract \Dadi21_22.zip to C:\Games\NHL 09)", R"(ChangeCurrentDirectory C:\Games\NHL 09)",
        R"(StartScript missing.bat)", R"(ShowMessage Thank you | Thanks for Addons install - Dorar Addons)",
        kOpenWebPage, R"(Cursor default)", R"(Close \Dadi21_22.zip)"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    RecordingSteps steps(c.temp, c.failing);
    std::string error;
    for (int run = 0; run < c.runs; ++run) {
      const std::string outcome = OutcomeOf<Exception>([&] { InstallCommand(c.inputs, steps); });
      if (!outcome.empty()) error = outcome;
    }
    EXPECT_EQ(steps.log, c.log);
    EXPECT_EQ(error, c.error);
    EXPECT_FALSE(steps.busy) << "no way out of the command leaves the hourglass";
  }
}

}  // namespace
