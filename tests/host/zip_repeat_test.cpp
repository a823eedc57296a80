// Every install can be run again: names and folder texts that install once install twice, whatever an earlier run
// left at the partial names, and entries that name the output folder, or a file as a folder, change nothing.
#include "tests/support/zip_fixture.h"
#include "tests/support/zip_test_support.h"
#include "zip/partial_name.h"
#include "zip/unzipper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using namespace fixture;

const std::string kSuffix = kPartialSuffix;

std::string Repeated(const std::string& unit, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += unit;
  return text;
}

TEST(ZipRepeat, PartialNamesFitAndEndWithTheSuffix) {
  const std::string e = "\xC3\xA9";  // two bytes, one character
  struct Case {
    std::string target;
    unsigned attempt;
    size_t limit;
    std::optional<std::string> partial;
  };
  const std::vector<Case> cases = {
      {"game.dat", 0, 255, "game.dat" + kSuffix},
      {"game.dat", 7, 255, "game.dat~7" + kSuffix},
      {std::string(255, 'a'), 0, 255, std::string(255 - kSuffix.size(), 'a') + kSuffix},
      {std::string(255, 'a'), 12, 255, std::string(255 - kSuffix.size() - 3, 'a') + "~12" + kSuffix},
      // 238 bytes of room hold 119 two-byte characters; the 120th would be cut in two.
      {Repeated(e, 127), 0, 255, Repeated(e, 119) + kSuffix},
      {"b" + Repeated(e, 127), 0, 255, "b" + Repeated(e, 118) + kSuffix},
      // Where the folder leaves less room than a whole name, the name gives way first, then nothing fits.
      {"game.dat", 0, kSuffix.size() + 2, "ga" + kSuffix},
      {"game.dat", 0, kSuffix.size(), kSuffix},
      {"game.dat", 1, kSuffix.size() + 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " #" + std::to_string(c.attempt));
    EXPECT_EQ(PartialComponent(c.target, c.attempt, c.limit), c.partial);
  }
}

// Each name and folder text installs into a fresh folder, then once more over what the first run wrote: the
// second run replaces every file and leaves nothing else.
TEST(ZipRepeat, NamesAndFolderTextsInstallTwice) {
  const std::string e = "\xC3\xA9";
  struct Case {
    const char* what;
    std::string entry;       // the entry's name
    std::string onDisk;      // where it lands, below the output folder
    std::string folderTail;  // what the folder text has after the output folder's own name
  };
  const std::vector<Case> cases = {
      {"a name of 238 bytes", std::string(234, 'n') + ".txt", std::string(234, 'n') + ".txt", ""},
      {"a name of 239 bytes", std::string(235, 'n') + ".txt", std::string(235, 'n') + ".txt", ""},
      {"a name of 255 bytes", std::string(251, 'n') + ".txt", std::string(251, 'n') + ".txt", ""},
      {"a name of 127 two-byte characters", Repeated(e, 127), Repeated(e, 127), ""},
      {"a long name in a folder", "sub/" + std::string(255, 'n'), "sub/" + std::string(255, 'n'), ""},
      {"a \"./\" name", "./dot.txt", "dot.txt", ""},
      {"a \"./\" inside a name", "sub/./dot.txt", "sub/dot.txt", ""},
      {"a doubled separator in a name", "sub//double.txt", "sub/double.txt", ""},
      {"a folder text ending in \"/\"", "slash.txt", "slash.txt", "/"},
      {"a folder text with a doubled separator", "double.txt", "double.txt", "//"},
      {"a folder text ending in \"/./\"", "dot.txt", "dot.txt", "/./"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    fs::create_directory(dir.Path() / "out");
    const std::string folder = dir / "out" + c.folderTail;
    ASSERT_EQ(ExtractInto(dir, Build({Stored(c.entry, "first")}).bytes, folder), "");
    ASSERT_EQ(ExtractInto(dir, Build({Deflated(c.entry, "second")}).bytes, folder), "");
    EXPECT_EQ(ExtractedContent(dir, c.onDisk), "second");
    const fs::path inFolder = (dir.Path() / "out" / c.onDisk).parent_path();
    EXPECT_EQ(FolderListing(inFolder), std::vector<std::string>{fs::path(c.onDisk).filename().u8string()});
  }
}

// Whatever stands under a partial name is left as it is, never followed or removed, and the run takes the next
// free name: over an earlier install, with a good entry and with one that fails.
TEST(ZipRepeat, LeftoversAtThePartialNameNeitherBlockNorSuffer) {
  enum class Leftover { File, ReadOnlyFile, Folder, LinkToOutside, DanglingLink, LinkToFolder, Pipe, TwoFiles };
  struct Case {
    const char* what;
    Leftover leftover;
  };
  const std::vector<Case> cases = {
      {"a file", Leftover::File},
      {"a read-only file", Leftover::ReadOnlyFile},
      {"a folder", Leftover::Folder},
      {"a link to a file outside", Leftover::LinkToOutside},
      {"a dangling link", Leftover::DanglingLink},
      {"a link to a folder", Leftover::LinkToFolder},
      {"a pipe", Leftover::Pipe},
      {"files at the first two partial names", Leftover::TwoFiles},
  };
  Entry bad = Stored("game.dat", "broken");
  bad.crc = 0x78787878;
  const std::string first = "game.dat" + kSuffix;
  const std::string second = "game.dat~1" + kSuffix;
  for (const Case& c : cases) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (fails ? ", failing entry" : ""));
      ScratchFolder dir;
      const fs::path out = dir.Path() / "out";
      fs::create_directory(out);
      WriteWholeFile(out / "game.dat", "old");
      WriteWholeFile(dir.Path() / "outside.txt", "outside");
      fs::create_directory(dir.Path() / "outside");
      const fs::path leftover = out / first;
      switch (c.leftover) {
        case Leftover::File:
          WriteWholeFile(leftover, "leftover");
          break;
        case Leftover::ReadOnlyFile:
          WriteWholeFile(leftover, "leftover");
          fs::permissions(leftover, fs::perms::owner_read);
          break;
        case Leftover::Folder:
          fs::create_directory(leftover);
          break;
        case Leftover::LinkToOutside:
          fs::create_symlink(dir.Path() / "outside.txt", leftover);
          break;
        case Leftover::DanglingLink:
          fs::create_symlink(dir.Path() / "nowhere", leftover);
          break;
        case Leftover::LinkToFolder:
          fs::create_directory_symlink(dir.Path() / "outside", leftover);
          break;
        case Leftover::Pipe:
          ASSERT_EQ(mkfifo(leftover.c_str(), 0666), 0);
          break;
        case Leftover::TwoFiles:
          WriteWholeFile(leftover, "leftover");
          WriteWholeFile(out / second, "leftover");
          break;
      }
      const auto before = fs::symlink_status(leftover).type();
      EXPECT_EQ(Extract(dir, Build({fails ? bad : Stored("game.dat", "new")}).bytes),
                fails ? "Invalid CRC checksum while unzipping game.dat." : "");
      EXPECT_EQ(ExtractedContent(dir, "game.dat"), fails ? "old" : "new");
      EXPECT_EQ(fs::symlink_status(leftover).type(), before);
      if (c.leftover == Leftover::File || c.leftover == Leftover::ReadOnlyFile) {
        EXPECT_EQ(ReadWholeFile(leftover), "leftover");
      }
      EXPECT_EQ(ReadWholeFile(dir.Path() / "outside.txt"), "outside");
      EXPECT_TRUE(fs::is_empty(dir.Path() / "outside"));
      std::vector<std::string> expected{"game.dat", first};
      if (c.leftover == Leftover::TwoFiles) expected.push_back(second);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(FolderListing(out), expected);
    }
  }
}

// One damaged byte, the local name's length set to 0, makes a file entry name the output folder itself: that is
// no file, and the run fails there, not skipping it as if it were the folder's own entry.
TEST(ZipRepeat, FileEntryWithAnEmptyLocalNameFailsToCreate) {
  Entry nameless = Stored("LOGO.fsh", "logo");
  nameless.localName = "";
  ScratchFolder dir;
  fs::create_directory(dir.Path() / "out");
  EXPECT_EQ(Extract(dir, Build({Stored("first.txt", "1"), nameless, Stored("after.txt", "a")}).bytes),
            "Unable to create file \"" + (dir / "out") + "\\\"");
  EXPECT_EQ(FolderListing(dir.Path() / "out"), std::vector<std::string>{"first.txt"});
}

// An entry that is a folder by its attributes alone, named like a file that is there: the file keeps its time,
// its mode and its content, and the entries after it install as ever.
TEST(ZipRepeat, FolderEntryOverAFileLeavesTheFileAsItWas) {
  Entry unixFolder = Stored("data", "");
  unixFolder.versionMadeBy = 0x0314;
  unixFolder.externalAttributes = 0x416D0000u;  // a folder, r-xr-xr-x
  unixFolder.dosDate = 0x1421;                  // 1990-01-01
  Entry fatFolder = Stored("data", "");
  fatFolder.externalAttributes = 0x11;  // folder, read-only
  fatFolder.dosDate = 0x1421;
  for (const Entry& folder : {unixFolder, fatFolder}) {
    SCOPED_TRACE(folder.versionMadeBy);
    ScratchFolder dir;
    const fs::path file = dir.Path() / "out" / "data";
    fs::create_directory(dir.Path() / "out");
    WriteWholeFile(file, "player's");
    const auto time = fs::last_write_time(file);
    const fs::perms permissions = fs::status(file).permissions();
    ASSERT_EQ(Extract(dir, Build({folder, Stored("after.txt", "a")}).bytes), "");
    EXPECT_EQ(ReadWholeFile(file), "player's");
    EXPECT_EQ(fs::last_write_time(file), time);
    EXPECT_EQ(fs::status(file).permissions(), permissions);
    EXPECT_EQ(ExtractedContent(dir, "after.txt"), "a");
  }
}

}  // namespace
