// The ZIP reader's Windows side under Wine: the Win32 file stream, long paths, read-only targets, attributes,
// modification times, and what the Win32 path makes of hostile archives.
#include "base/errors.h"
#include "base/handles.h"
#include "base/utf16.h"
#include "tests/support/zip_fixture.h"
#include "tests/support/zip_test_support.h"
#include "zip/file_system.h"
#include "zip/long_path_win32.h"
#include "zip/unzipper.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace fixture;

std::wstring Wide(const std::string& text) { return Utf8ToUtf16(FixLongFilename(text)); }

DWORD Attributes(const std::string& name) { return GetFileAttributesW(Wide(name).c_str()); }

// Without the prefix Windows stops a folder's name at 247 UTF-16 units and a file's at 259; Wine takes longer
// ones, so the rule itself is what shows it.
TEST(ZipWin32, LongPathRule) {
  const auto drive = [](size_t units, const std::string& unit = "a") {
    std::string name = "C:\\";
    for (size_t i = 3; i < units; i += unit == "\xF0\x9F\x8F\x92" ? 2 : 1) name += unit;
    return name;
  };
  const std::string server = "\\\\server\\share\\" + std::string(250, 'b');
  struct Case {
    std::string name, fixed;
  };
  const std::vector<Case> cases = {
      {"C:\\short.txt", "C:\\short.txt"},
      {drive(247), drive(247)},
      {drive(248), "\\\\?\\" + drive(248)},
      {drive(259), "\\\\?\\" + drive(259)},
      {drive(260), "\\\\?\\" + drive(260)},
      {drive(261), "\\\\?\\" + drive(261)},
      // Counted in UTF-16 units, not bytes: two bytes of UTF-8 are one unit, four bytes two.
      {drive(247, "\xC3\xA9"), drive(247, "\xC3\xA9")},
      {drive(248, "\xC3\xA9"), "\\\\?\\" + drive(248, "\xC3\xA9")},
      {drive(247, "\xF0\x9F\x8F\x92"), drive(247, "\xF0\x9F\x8F\x92")},
      {drive(249, "\xF0\x9F\x8F\x92"), "\\\\?\\" + drive(249, "\xF0\x9F\x8F\x92")},
      {"\\\\?\\" + drive(261), "\\\\?\\" + drive(261)},
      {"\\\\.\\" + drive(261), "\\\\.\\" + drive(261)},
      {server, "\\\\?\\UNC\\" + server.substr(2)},
  };
  for (const Case& c : cases) EXPECT_EQ(FixLongFilename(c.name), c.fixed) << c.name.size();
}

// Folders are made from below the root on: a drive, or a network server and share, is no folder to make, and
// stopping there would leave a network game folder without its entries' folders.
TEST(ZipWin32, FolderWalkStartsBelowTheRoot) {
  struct Case {
    std::wstring name, root;
  };
  const std::vector<Case> cases = {
      {L"C:\\Games\\NHL", L"C:"},
      {L"\\\\?\\C:\\Games", L"\\\\?\\C:"},
      {L"\\\\.\\C:\\Games", L"\\\\.\\C:"},
      {L"\\\\server\\share\\Games", L"\\\\server\\share"},
      {L"\\\\?\\UNC\\server\\share\\Games", L"\\\\?\\UNC\\server\\share"},
      {L"\\\\server\\share", L"\\\\server\\share"},
      {L"\\\\server", L"\\\\server"},
      {L"\\Games", L""},
      {L"Games\\NHL", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name.substr(0, RootLength(c.name)), c.root) << Utf16ToUtf8(c.name);
}

TEST(ZipWin32, FileStreamReadsWritesAndSharesAsItShould) {
  ScratchFolder dir;
  const std::string name = dir / "stream.bin";
  {
    OutputFile output(name);
    TStream& file = output.Stream();
    file.WriteBuffer("0123456789", 10);
    EXPECT_EQ(file.Size(), 10);
    EXPECT_EQ(file.Position(), 10);
    file.SetPosition(3);
    char bytes[4] = {};
    EXPECT_EQ(file.Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "3456");
    // Output files are shared with nobody while open.
    const FileHandle other(CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(other);
    output.Commit(std::nullopt, 0);
  }
  {
    // The archive is shared with readers, not with writers.
    TFileStream archive(name, FileMode::OpenRead);
    const FileHandle reader(
        CreateFileW(Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(reader);
    const FileHandle writer(CreateFileW(Wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(writer);
    char byte = 0;
    archive.SetPosition(10);
    EXPECT_EQ(archive.Read(&byte, 1), 0u);
  }
  EXPECT_EQ(ErrorOf<EFOpenError>([&] { TFileStream(dir / "missing.zip", FileMode::OpenRead); }),
            "Unable to open file \"" + (dir / "missing.zip") + "\"");
  EXPECT_EQ(ErrorOf<EFCreateError>([&] { OutputFile(dir / "no\\such\\folder.txt"); }),
            "Unable to create file \"" + (dir / "no\\such\\folder.txt") + "\"");
}

// The time and the attributes go through the handle that wrote the data, before it closes; the close must not
// move the time again, and a read-only bit set while the handle writes must not cut its data short. Whether the
// file is new or replaces one through its partial file, what stays on disk is the same.
TEST(ZipWin32, TimeAndAttributesSetThroughTheWritingHandleSurviveTheClose) {
  const std::string data(1 << 20, 'd');
  const LocalDateTime time{2025, 4, 15, 11, 17, 56};
  for (const bool replacing : {false, true}) {
    SCOPED_TRACE(replacing ? "replacing a file" : "a new file");
    ScratchFolder dir;
    const std::string name = dir / "timed.bin";
    if (replacing) WriteWholeFile(dir.Path() / "timed.bin", "old");
    {
      OutputFile output(name);
      output.Stream().WriteBuffer(data.data(), data.size());
      output.Commit(LocalTimeRule().SystemTime(time), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    }
    EXPECT_EQ(ReadWholeFile(dir.Path() / "timed.bin"), data);
    EXPECT_EQ(Attributes(name), DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE});
    WIN32_FILE_ATTRIBUTE_DATA info{};
    ASSERT_TRUE(GetFileAttributesExW(Wide(name).c_str(), GetFileExInfoStandard, &info));
    FILETIME local{};
    SYSTEMTIME written{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&info.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &written));
    EXPECT_EQ((std::vector<WORD>{written.wYear, written.wMonth, written.wDay, written.wHour, written.wMinute,
                                 written.wSecond}),
              (std::vector<WORD>{2025, 4, 15, 11, 17, 56}));
    EXPECT_EQ(FolderListing(dir.Path()), std::vector<std::string>{"timed.bin"});
  }
}

TEST(ZipWin32, ExtractsBelowPathsLongerThanMaxPath) {
  ScratchFolder dir;
  const std::string deep = std::string(90, 'd') + "/" + std::string(90, 'e') + "/" + std::string(90, 'f') + "/";
  Entry file = Deflated(deep + "file.txt", "deep content");
  file.externalAttributes = 0x21;
  const std::string archive = Build({Stored(deep, ""), file}).bytes;
  ASSERT_EQ(Extract(dir, archive), "");
  std::string onDisk = dir / "out\\" + deep + "file.txt";
  for (char& c : onDisk) c = c == '/' ? '\\' : c;
  ASSERT_GT(onDisk.size(), 260u);
  EXPECT_EQ(ReadWholeFile(Wide(onDisk)), "deep content");
  EXPECT_EQ(Attributes(onDisk), DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE});
}

// The long form of a name below the output folder, for names too long for the plain one.
std::wstring BelowOutput(const ScratchFolder& dir, std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return Wide(dir / "out\\" + name);
}

// A target that cannot be made ends the run with the create error naming it; what stood there stays.
TEST(ZipWin32, TargetsThatCannotBeMadeFailToCreate) {
  // A name of 16,000 folders fits the longest name that Windows takes. Its 300th level is a file that the entry
  // before it left: the walk stops there, and the file's creation fails at once. Walking on, each of the 15,700
  // levels below would cost Wine a lookup through the 300 above, a minute in all; where the file system's own
  // path limit stops the walk, two thousand levels down, the tries go on for well over a quarter of an hour.
  std::string fileInTheWay = "a";
  for (int level = 1; level < 300; ++level) fileInTheWay += "/a";
  std::string deep = fileInTheWay;
  for (int level = 300; level < 16000; ++level) deep += "/a";
  deep += "/f.txt";
  std::string deepShown = deep;
  std::replace(deepShown.begin(), deepShown.end(), '/', '\\');

  struct Case {
    const char* fault;
    std::vector<Entry> entries;  // the last one fails
    std::string shownName;       // its output name below the output folder, as the message shows it
    std::string readOnlyFile;    // made before the run, holding "old"; "" for none
    std::string kept;            // a file that stays with its content
    std::string keptContent;
  };
  const std::vector<Case> cases = {
      {"a read-only file",
       {Stored("first.txt", "1"), Stored("locked.txt", "new")},
       "locked.txt",
       "locked.txt",
       "locked.txt",
       "old"},
      {"a file where a folder of 16,000 levels is needed",
       {Stored(fileInTheWay, "in the way"), Stored(deep, "deep")},
       deepShown,
       "",
       fileInTheWay,
       "in the way"},
      // Windows takes no control character in a name; the message shows it as "?".
      {"a control character",
       {Stored("first.txt", "1"), Stored("a\x01\x1b[2J.txt", "x")},
       "a??[2J.txt",
       "",
       "first.txt",
       "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchFolder dir;
    if (!c.readOnlyFile.empty()) {
      CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
      WriteWholeFile(dir.Path() / "out" / c.readOnlyFile, "old");
      SetFileAttributesW(BelowOutput(dir, c.readOnlyFile).c_str(), FILE_ATTRIBUTE_READONLY);
    }
    EXPECT_EQ(Extract(dir, Build(c.entries).bytes), "Unable to create file \"" + (dir / "out\\") + c.shownName + "\"");
    EXPECT_EQ(ReadWholeFile(BelowOutput(dir, c.kept)), c.keptContent);
  }
}

// A second install over the first one meets the hidden and system files that the first one made (a Unix dot
// name becomes hidden): they are replaced like any other file, not refused.
TEST(ZipWin32, HiddenAndSystemTargetsAreReplaced) {
  for (const DWORD old : {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
                          DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
    SCOPED_TRACE(old);
    ScratchFolder dir;
    CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
    WriteWholeFile(dir.Path() / "out" / ".Install.bat", "old");
    SetFileAttributesW(Wide(dir / "out\\.Install.bat").c_str(), old);
    EXPECT_EQ(Extract(dir, Build({Stored(".Install.bat", "new")}).bytes), "");
    EXPECT_EQ(ExtractedContent(dir, ".Install.bat"), "new");
    // The new file has the entry's attributes (none here), not the old file's; Wine shows every dot name hidden.
    EXPECT_EQ(Attributes(dir / "out\\.Install.bat") & FILE_ATTRIBUTE_SYSTEM, 0u);
  }
}

TEST(ZipWin32, AttributesByHost) {
  const auto entry = [](const std::string& name, uint16_t madeBy, uint32_t external) {
    Entry e = Stored(name, "x");
    e.versionMadeBy = madeBy;
    e.externalAttributes = external;
    return e;
  };
  struct Case {
    Entry entry;
    DWORD attributes;
  };
  const std::vector<Case> cases = {
      {entry("dos-archive.txt", 0x0014, 0x20), FILE_ATTRIBUTE_ARCHIVE},
      {entry("dos-readonly.txt", 0x0014, 0x21), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
      {entry("ntfs-hidden.txt", 0x0A14, 0x22), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
      {entry("unix-writable.txt", 0x0314, 0x81A40000u), FILE_ATTRIBUTE_ARCHIVE},
      {entry("unix-readonly.txt", 0x0314, 0x81240000u), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
      {entry(".unix-dotfile", 0x0314, 0x81A40000u), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
      {entry("osx-readonly.txt", 0x1314, 0x81240000u), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
  };
  std::vector<Entry> entries;
  for (const Case& c : cases) entries.push_back(c.entry);
  ScratchFolder dir;
  ASSERT_EQ(Extract(dir, Build(entries).bytes), "");
  for (const Case& c : cases) EXPECT_EQ(Attributes(dir / "out\\" + c.entry.name), c.attributes) << c.entry.name;
}

// Archive times are local times. The test runs nine hours east of UTC (its ctest environment sets TZ), and each
// file's time is read back as UTC: a time taken as UTC, or converted the wrong way, shows.
TEST(ZipWin32, ModificationTimeIsTheArchivesLocalTime) {
  Entry file = Stored("timed.txt", "x");
  file.dosDate = 0x5A8F;  // 2025-04-15
  file.dosTime = 0x5A3C;  // 11:17:56
  Entry folder = Stored("timed-folder/", "");
  folder.dosDate = 0x4E21;  // 2019-01-01
  folder.dosTime = 0x0000;
  Entry old = Stored("old.txt", "x");
  old.dosDate = 0x0021;  // 1980-01-01
  old.dosTime = 0x0001;  // 00:00:02
  struct Case {
    Entry entry;
    SYSTEMTIME utc;  // year, month, day of week (not compared), day, hour, minute, second, milliseconds
  };
  const Case cases[] = {
      {file, {2025, 4, 0, 15, 2, 17, 56, 0}},
      {folder, {2018, 12, 0, 31, 15, 0, 0, 0}},
      {old, {1979, 12, 0, 31, 15, 0, 2, 0}},
  };
  ScratchFolder dir;
  ASSERT_EQ(Extract(dir, Build({file, folder, old}).bytes), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.name);
    std::string name = dir / "out\\" + c.entry.name;
    if (name.back() == '/') name.pop_back();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(Wide(name).c_str(), GetFileExInfoStandard, &data));
    SYSTEMTIME utc{};
    ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &utc));
    const auto fields = [](const SYSTEMTIME& t) {
      return std::vector<WORD>{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
    };
    EXPECT_EQ(fields(utc), fields(c.utc));
  }
}

TEST(ZipWin32, Utf8NamesBecomeUnicodeFileNames) {
  Entry world = Stored("\xE4\xB8\x96\xE7\x95\x8C.txt", "hello");
  world.flags = 0x0800;
  ScratchFolder dir;
  ASSERT_EQ(Extract(dir, Build({world}).bytes), "");
  const std::wstring expected = Utf8ToUtf16(dir / "out\\") + L"\u4E16\u754C.txt";
  EXPECT_NE(GetFileAttributesW(expected.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A device name would send the entry's data to the device, or block on a serial port; a colon would name a stream
// of a file or of a folder: refused before any file.
TEST(ZipWin32, DeviceAndStreamNamesAreRefused) {
  for (const std::string& name :
       {std::string("NUL"), std::string("con.txt"), std::string("dir/COM1/x.txt"), std::string("dir/ads.txt:evil"),
        std::string("dir/a::$DATA"), std::string("..::$INDEX_ALLOCATION/..::$INDEX_ALLOCATION/x.txt")}) {
    SCOPED_TRACE(name);
    ScratchFolder dir;
    EXPECT_EQ(Extract(dir, Build({Stored("before.txt", "ok"), Stored(name, "lost")}).bytes),
              "Cannot unzip item \"" + name + "\" : unsafe file name.");
    EXPECT_EQ(FolderListing(dir.Path() / "out"), std::vector<std::string>{"before.txt"});
  }
}

// The output folder is the player's game folder: an entry for it, with its own time and attributes, leaves both.
TEST(ZipWin32, EntriesNamingTheOutputFolderChangeNothing) {
  for (const std::string name : {"./", "", "./."}) {
    SCOPED_TRACE("\"" + name + "\"");
    Entry own = Stored(name, "");
    own.externalAttributes = 0x17;  // folder, system, hidden, read-only
    own.dosDate = 0x1421;           // 1990-01-01
    ScratchFolder dir;
    CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
    const DWORD attributes = Attributes(dir / "out");
    ASSERT_EQ(Extract(dir, Build({own}).bytes), "");
    EXPECT_EQ(Attributes(dir / "out"), attributes);
    WIN32_FILE_ATTRIBUTE_DATA info{};
    ASSERT_TRUE(GetFileAttributesExW(Wide(dir / "out").c_str(), GetFileExInfoStandard, &info));
    SYSTEMTIME written{};
    ASSERT_TRUE(FileTimeToSystemTime(&info.ftLastWriteTime, &written));
    EXPECT_GT(written.wYear, 2000);
  }
}

// A failing entry leaves no file of its own, and a file that stood under its name as it was.
TEST(ZipWin32, FailingEntriesLeaveNoFileAndTheOldOneAsItWas) {
  Entry badCrc = Deflated("bad.txt", std::string(50000, 'b'));
  badCrc.crc = 0x78787878;
  Entry damaged = Deflated("bad.txt", std::string(50000, 'b'));
  damaged.payload = std::string("\xFF\xFF\xFF\xFF", 4) + Deflate(std::string(50000, 'b'));
  Entry distant = Stored("bad.txt", "far");
  distant.centralExtra = ExtraBlock(0x0001, Le64(uint64_t{1} << 50));
  Archive farArchive = Build({Stored("before.txt", "ok"), distant});
  Patch(farArchive, field::kCentralLocalHeaderOffset, 0xFFFFFFFF, 1);
  Archive cutArchive = Build({Stored("before.txt", "ok"), Stored("bad.txt", std::string(50000, 'c'))});
  Patch(cutArchive, field::kLocalCompressedSize, 0x7FFFFFFF, 1);
  struct Case {
    const char* fault;
    std::string archive, message;
  };
  const std::vector<Case> cases = {
      {"a wrong CRC", Build({Stored("before.txt", "ok"), badCrc}).bytes,
       "Invalid CRC checksum while unzipping bad.txt."},
      {"damaged Deflate data", Build({Stored("before.txt", "ok"), damaged}).bytes, "data error"},
      // A seek beyond what the file system takes reads nothing, as reading there would.
      {"a header beyond the file system's reach", farArchive.bytes, "Stream read error"},
      {"stored data cut by the archive's end", cutArchive.bytes, "Stream read error"},
  };
  for (const Case& c : cases) {
    for (const bool earlierFile : {false, true}) {
      SCOPED_TRACE(std::string(c.fault) + (earlierFile ? ", over an earlier file" : ""));
      ScratchFolder dir;
      CreateDirectoryW(Wide(dir / "out").c_str(), nullptr);
      DWORD earlierAttributes = INVALID_FILE_ATTRIBUTES;
      if (earlierFile) {
        WriteWholeFile(dir.Path() / "out" / "bad.txt", "old");
        SetFileAttributesW(Wide(dir / "out\\bad.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
        earlierAttributes = Attributes(dir / "out\\bad.txt");
      }
      EXPECT_EQ(Extract(dir, c.archive), c.message);
      EXPECT_EQ(ExtractedContent(dir, "before.txt"), "ok");
      ExpectFailedEntryLeftNothing(dir, "bad.txt", "before.txt", earlierFile);
      EXPECT_EQ(Attributes(dir / "out\\bad.txt"), earlierAttributes);
    }
  }
}

}  // namespace
