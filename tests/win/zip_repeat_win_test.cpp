// Every install can be run again, on the Windows side: names and folder texts on both sides of the long-name
// length, the staged archive's doubled backslash, leftovers at the partial names, targets that another program
// holds, a virus scanner beside the run, and entries that name the output folder, or a file as a folder.
#include "base/utf16.h"
#include "tests/support/zip_fixture.h"
#include "tests/support/zip_test_support.h"
#include "tests/win/app_driver.h"
#include "zip/long_path_win32.h"
#include "zip/partial_name.h"
#include "zip/unzipper.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace fixture;

const std::string kSuffix = kPartialSuffix;

std::wstring Wide(const std::string& text) { return Utf8ToUtf16(FixLongFilename(text)); }

DWORD Attributes(const std::string& name) { return GetFileAttributesW(Wide(name).c_str()); }

// Long names are normalised as the system normalises short ones, then prefixed.
TEST(ZipWin32Repeat, LongNamesAreNormalisedBeforeThePrefix) {
  const std::string a(240, 'a');
  struct Case {
    std::string name, fixed;
  };
  const std::vector<Case> cases = {
      {"C:/" + a + "/x.txt", "\\\\?\\C:\\" + a + "\\x.txt"},
      {"C:\\" + a + "\\\\x.txt", "\\\\?\\C:\\" + a + "\\x.txt"},
      {"C:\\" + a + "\\.\\x.txt", "\\\\?\\C:\\" + a + "\\x.txt"},
      {"C:\\" + a + "\\b\\..\\x.txt", "\\\\?\\C:\\" + a + "\\x.txt"},
      {"C:\\" + a + "\\\\Dadi21_22.zip", "\\\\?\\C:\\" + a + "\\Dadi21_22.zip"},
      {"//server/share/" + a + "/x.txt", "\\\\?\\UNC\\server\\share\\" + a + "\\x.txt"},
      // Short names go as they are: the system normalises them itself.
      {"C:/short//x.txt", "C:/short//x.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixLongFilename(c.name), c.fixed) << c.name;
}

// One form of a name or folder text, filled up so that the output name, as the reader forms it, is `units` long.
struct Form {
  const char* what;
  std::string folderText;  // relative to the scratch folder: what follows its name
  std::string head;        // the entry's name before the filler
  std::string onDiskHead;  // what the head becomes on disk, below the output folder
};

// Each form at lengths around the long-name lines (247 for folders, 259 and 260 for files) and far above them,
// where the last component is as long as one name may be, installs into a fresh folder and then once more over what the
// first run wrote: the second run replaces the file and leaves nothing beside it.
TEST(ZipWin32Repeat, NamesAndFolderTextsInstallTwiceAtEveryLength) {
  const std::vector<Form> forms = {
      {"a plain name", "\\out", "", ""},
      {"a \"./\" name", "\\out", "./sub/./", "sub\\"},
      {"a doubled separator in the name", "\\out", "sub//", "sub\\"},
      {"a folder text with \"/\"", "/out/", "", ""},
      {"a folder text with doubled separators", "\\\\out\\\\", "", ""},
      {"a folder text with \"..\"", "\\out\\..\\out", "", ""},
  };
  for (const Form& form : forms) {
    for (const size_t units : {246, 247, 248, 259, 260, 261, 300, 340}) {
      SCOPED_TRACE(std::string(form.what) + ", " + std::to_string(units) + " units");
      ScratchFolder dir;
      CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
      std::string folderText = dir.Text() + form.folderText;
      if (form.folderText[0] == '/') std::replace(folderText.begin(), folderText.end(), '\\', '/');
      const size_t lead = folderText.size() + (folderText.back() == '\\' ? 0 : 1) + form.head.size();
      ASSERT_LT(lead + 4, units);
      // As long a last component as one name takes (its partial name has to be cut), and past that a folder
      // before it.
      std::string filler(units - lead - 4, 'n');
      if (filler.size() + 4 > kMaxComponentBytes) filler[filler.size() - 100] = '/';
      const std::string entry = form.head + filler + ".txt";
      std::string onDisk = form.onDiskHead + filler + ".txt";
      std::replace(onDisk.begin(), onDisk.end(), '/', '\\');
      ASSERT_EQ(ExtractInto(dir, Build({Stored(entry, "first")}).bytes, folderText), "");
      ASSERT_EQ(ExtractInto(dir, Build({Deflated(entry, "second")}).bytes, folderText), "");
      const std::string target = dir / "out\\" + onDisk;
      EXPECT_EQ(ReadWholeFile(Wide(target)), "second");
      const size_t sep = target.rfind('\\');
      EXPECT_EQ(FolderListing(Wide(target.substr(0, sep))), std::vector<std::string>{target.substr(sep + 1)});
    }
  }
}

// The staged archive's path has two backslashes before its name, which the system reads as one at any length.
TEST(ZipWin32Repeat, StagedArchiveWithTwoBackslashesOpensAtAnyLength) {
  const std::string item = "Dadi21_22.zip";
  for (const size_t units : {246, 247, 248, 259, 260, 261, 300}) {
    SCOPED_TRACE(units);
    ScratchFolder dir;
    const std::string temp = dir / std::string(units - dir.Text().size() - 3 - item.size(), 't');
    ASSERT_TRUE(CreateDirectoryW(Wide(temp).c_str(), nullptr));
    WriteWholeFile(Wide(temp + "\\" + item), Build({Stored("a.txt", "a")}).bytes);
    const std::string staged = temp + "\\\\" + item;
    ASSERT_EQ(Utf8ToUtf16(staged).size(), units);
    EXPECT_EQ(OutcomeOf<Exception>([&] { ExtractArchive(staged, dir / "out"); }), "");
    EXPECT_EQ(ExtractedContent(dir, "a.txt"), "a");
  }
}

// A file of the player's, held open by another program without sharing deletion, while it is replaced.
class HeldFile {
public:
  HeldFile(const std::string& name, DWORD milliseconds)
      : file_(CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)),
        release_([this, milliseconds] {
          Sleep(milliseconds);
          file_.reset();
        }) {}
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() { release_.join(); }

  bool Held() const { return static_cast<bool>(file_); }

private:
  FileHandle file_;
  std::thread release_;
};

// A target that another program holds for a moment is waited for; one held for good fails with the create error
// after about two seconds, and the player's file stays as it was, with nothing beside it.
TEST(ZipWin32Repeat, TargetHeldByAnotherProgramIsWaitedFor) {
  for (const DWORD held : {DWORD{300}, DWORD{4000}}) {
    SCOPED_TRACE(held);
    ScratchFolder dir;
    CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
    WriteWholeFile(dir.Path() / "out" / "game.dat", "old");
    const ULONGLONG start = GetTickCount64();
    std::string outcome;
    {
      const HeldFile holder(dir / "out\\game.dat", held);
      ASSERT_TRUE(holder.Held());
      outcome = Extract(dir, Build({Stored("game.dat", "new")}).bytes);
      // Given up only after the wait, not at the first refusal.
      if (held > 2000) {
        EXPECT_GE(GetTickCount64() - start, 1900u);
      }
    }
    const bool replaced = held < 2000;
    EXPECT_EQ(outcome, replaced ? "" : "Unable to create file \"" + (dir / "out\\game.dat") + "\"");
    EXPECT_EQ(ExtractedContent(dir, "game.dat"), replaced ? "new" : "old");
    EXPECT_EQ(FolderListing(dir.Path() / "out"), std::vector<std::string>{"game.dat"});
  }
}

// Whatever stands under a partial name is left as it is and the run takes the next free name, with a good entry
// and with one that fails. (Links and pipes, which Wine cannot make, are the host test's and the driver's.)
TEST(ZipWin32Repeat, LeftoversAtThePartialNameNeitherBlockNorSuffer) {
  enum class Leftover { File, ReadOnlyFile, HiddenFile, Folder, HeldFile, TwoFiles };
  struct Case {
    const char* what;
    Leftover leftover;
  };
  const std::vector<Case> cases = {
      {"a file", Leftover::File},
      {"a read-only file", Leftover::ReadOnlyFile},
      {"a hidden file", Leftover::HiddenFile},
      {"a folder", Leftover::Folder},
      {"a file another program holds", Leftover::HeldFile},
      {"files at the first two names", Leftover::TwoFiles},
  };
  Entry bad = Stored("game.dat", "broken");
  bad.crc = 0x78787878;
  const std::string first = "game.dat" + kSuffix;
  const std::string second = "game.dat~1" + kSuffix;
  for (const Case& c : cases) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (fails ? ", failing entry" : ""));
      ScratchFolder dir;
      CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
      WriteWholeFile(dir.Path() / "out" / "game.dat", "old");
      const std::string leftover = dir / "out\\" + first;
      FileHandle holder;
      switch (c.leftover) {
        case Leftover::Folder:
          CreateDirectoryW(Wide(leftover).c_str(), nullptr);
          break;
        case Leftover::TwoFiles:
          WriteWholeFile(dir.Path() / "out" / second, "leftover");
          [[fallthrough]];
        default:
          WriteWholeFile(dir.Path() / "out" / first, "leftover");
      }
      if (c.leftover == Leftover::ReadOnlyFile) SetFileAttributesW(Wide(leftover).c_str(), FILE_ATTRIBUTE_READONLY);
      if (c.leftover == Leftover::HiddenFile) SetFileAttributesW(Wide(leftover).c_str(), FILE_ATTRIBUTE_HIDDEN);
      if (c.leftover == Leftover::HeldFile) {
        holder.reset(CreateFileW(Wide(leftover).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
      }
      const DWORD before = Attributes(leftover);
      EXPECT_EQ(Extract(dir, Build({fails ? bad : Stored("game.dat", "new")}).bytes),
                fails ? "Invalid CRC checksum while unzipping game.dat." : "");
      holder.reset();
      EXPECT_EQ(ExtractedContent(dir, "game.dat"), fails ? "old" : "new");
      EXPECT_EQ(Attributes(leftover), before);
      if (c.leftover != Leftover::Folder) {
        EXPECT_EQ(ExtractedContent(dir, first), "leftover");
      }
      std::vector<std::string> expected{"game.dat", first};
      if (c.leftover == Leftover::TwoFiles) expected.push_back(second);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(FolderListing(dir.Path() / "out"), expected);
    }
  }
}

// A file entry whose local name has the length 0 names the output folder, which is no file.
TEST(ZipWin32Repeat, FileEntryWithAnEmptyLocalNameFailsToCreate) {
  Entry nameless = Stored("LOGO.fsh", "logo");
  nameless.localName = "";
  ScratchFolder dir;
  CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
  EXPECT_EQ(Extract(dir, Build({Stored("first.txt", "1"), nameless, Stored("after.txt", "a")}).bytes),
            "Unable to create file \"" + (dir / "out") + "\\\"");
  EXPECT_EQ(FolderListing(dir.Path() / "out"), std::vector<std::string>{"first.txt"});
}

// A folder entry by its attributes alone (read-only and hidden too), named like the player's file: the file keeps
// its attributes and its time, so that the next run can still replace it.
TEST(ZipWin32Repeat, FolderEntryOverAFileLeavesTheFileAsItWas) {
  Entry folder = Stored("data", "");
  folder.externalAttributes = 0x13;  // folder, hidden, read-only
  folder.dosDate = 0x1421;           // 1990-01-01
  ScratchFolder dir;
  CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
  WriteWholeFile(dir.Path() / "out" / "data", "player's");
  const std::string file = dir / "out\\data";
  WIN32_FILE_ATTRIBUTE_DATA before{}, after{};
  ASSERT_TRUE(GetFileAttributesExW(Wide(file).c_str(), GetFileExInfoStandard, &before));
  ASSERT_EQ(Extract(dir, Build({folder}).bytes), "");
  ASSERT_TRUE(GetFileAttributesExW(Wide(file).c_str(), GetFileExInfoStandard, &after));
  EXPECT_EQ(after.dwFileAttributes, before.dwFileAttributes);
  EXPECT_EQ(CompareFileTime(&after.ftLastWriteTime, &before.ftLastWriteTime), 0);
  EXPECT_EQ(ExtractedContent(dir, "data"), "player's");
  ASSERT_EQ(Extract(dir, Build({Stored("data", "new")}).bytes), "");
  EXPECT_EQ(ExtractedContent(dir, "data"), "new");
}

// A virus scanner beside the run, opening every file of the game folder as soon as it can: a hundred files are
// written, then all of them replaced, and both runs succeed.
TEST(ZipWin32Repeat, ScannerBesideTheRunFailsNothing) {
  std::vector<Entry> entries;
  for (int i = 0; i < 100; ++i)
    entries.push_back(Deflated("file" + std::to_string(i) + ".fsh", std::string(3000, 'x')));
  const std::string archive = Build(entries).bytes;
  ScratchFolder dir;
  CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
  const AppProcess scanner(SCANNER_EXE, Utf8ToUtf16(dir / "out"));
  // The runs begin once the scanner is seen at work, holding a file of the folder.
  WriteWholeFile(dir.Path() / "out" / "probe.txt", "probe");
  bool scanning = false;
  for (const ULONGLONG end = GetTickCount64() + 20000; !scanning && GetTickCount64() < end;) {
    const FileHandle probe(
        CreateFileW(Wide(dir / "out\\probe.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    scanning = !probe && GetLastError() == ERROR_SHARING_VIOLATION;
  }
  ASSERT_TRUE(scanning);
  for (const char* run : {"new files", "every file replaced"}) {
    SCOPED_TRACE(run);
    EXPECT_EQ(Extract(dir, archive), "");
  }
  EXPECT_EQ(FolderListing(dir.Path() / "out").size(), 101u);
  EXPECT_EQ(ExtractedContent(dir, "file99.fsh"), std::string(3000, 'x'));
}

}  // namespace
