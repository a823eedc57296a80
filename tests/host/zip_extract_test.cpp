// Extraction: local headers over the directory, names, folders, stored and deflated data, checks and refusals.
#include "tests/support/time_zone.h"
#include "tests/support/zip_fixture.h"
#include "tests/support/zip_test_support.h"
#include "zip/unzipper.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using namespace fixture;

std::string Text(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
  text.resize(size);
  return text;
}

TEST(ZipExtract, WritesStoredDeflatedAndFolderEntries) {
  const std::string big = Text(40000);
  const std::string twoChunks = Text(2 * 16384);
  const Archive archive = Build({
      Stored("empty.txt", ""),
      Stored("stored.txt", "stored content"),
      Deflated("deep/er/deflated.txt", big),
      Deflated("chunks.bin", twoChunks),
      Deflated("empty-deflated.txt", ""),
      Stored("folder/", ""),
      Stored("back\\slash.txt", "b"),
  });
  ScratchFolder dir;
  fs::create_directory(dir.Path() / "out");
  TUnZipper zip;
  ASSERT_EQ(Extract(dir, archive.bytes, &zip), "");
  EXPECT_EQ(ExtractedContent(dir, "empty.txt"), "");
  EXPECT_EQ(ExtractedContent(dir, "stored.txt"), "stored content");
  EXPECT_EQ(ExtractedContent(dir, "deep/er/deflated.txt"), big);
  EXPECT_EQ(ExtractedContent(dir, "chunks.bin"), twoChunks);
  EXPECT_EQ(ExtractedContent(dir, "empty-deflated.txt"), "");
  EXPECT_TRUE(fs::is_directory(dir.Path() / "out" / "folder"));
  EXPECT_EQ(ExtractedContent(dir, "back/slash.txt"), "b");
  EXPECT_FALSE(zip.Unzipping());
  EXPECT_EQ(zip.Entries().GetFZ(6).DiskFileName, "back\\slash.txt");
  EXPECT_EQ(zip.Entries().GetFZ(6).ArchiveFileName, "back/slash.txt");
}

// Bytes that an entry's data holds after its Deflate stream ends are read with it, but they belong to no entry: the
// decoder that the next entry's data goes through starts without them.
TEST(ZipExtract, BytesAfterADeflateStreamReachNoEntry) {
  Entry first = Deflated("first.txt", Text(3000));
  first.payload = Deflate(first.data) + "bytes after the stream";
  ScratchFolder dir;
  ASSERT_EQ(Extract(dir, Build({first, Deflated("second.txt", "second"), Deflated("third.txt", "")}).bytes), "");
  EXPECT_EQ(ExtractedContent(dir, "first.txt"), Text(3000));
  EXPECT_EQ(ExtractedContent(dir, "second.txt"), "second");
  EXPECT_EQ(ExtractedContent(dir, "third.txt"), "");
}

// A folder is made in one try when its parent is there; else the missing levels are made above it, a few by
// walking up and a longer stretch from the top, for files and folder entries alike.
TEST(ZipExtract, MakesEveryMissingLevelOfAFolder) {
  for (const int missing : {1, 2, 8, 9, 40}) {
    SCOPED_TRACE(missing);
    std::string levels;
    for (int level = 0; level < missing; ++level) levels += "l" + std::to_string(level) + "/";
    ScratchFolder dir;
    fs::create_directory(dir.Path() / "out");
    ASSERT_EQ(Extract(dir, Build({Stored("file/" + levels + "f.txt", "f"), Stored("folder/" + levels, "")}).bytes), "");
    EXPECT_EQ(ExtractedContent(dir, "file/" + levels + "f.txt"), "f");
    EXPECT_TRUE(fs::is_directory(dir.Path() / "out" / ("folder/" + levels)));
  }
}

TEST(ZipExtract, ExamineThenExtractReadsTheDirectoryAfresh) {
  const Archive archive = Build({Stored("a.txt", "a"), Stored("b.txt", "b")});
  ScratchFolder dir;
  TUnZipper zip;
  ASSERT_EQ(Examine(dir, archive.bytes, zip), "");
  ASSERT_EQ(Extract(dir, archive.bytes, &zip), "");
  EXPECT_EQ(zip.Entries().Count(), 2u);
}

struct FailureCase {
  const char* fault;
  std::string archive;
  std::string message;
};

// Every failure ends the run at that entry: the entry before it stays, the failing one leaves no file, the
// one after it is not reached.
TEST(ZipExtract, FailingEntryLeavesNothingAndEndsTheRun) {
  const std::string content = Text(5000);
  const auto around = [](Entry failing) {
    return Build({Stored("before.txt", "ok"), failing, Stored("after.txt", "x")});
  };

  Entry deflatedBadCrc = Deflated("bad.txt", content);
  deflatedBadCrc.crc = 0x78787878;
  Entry storedBadCrc = Stored("bad.txt", content);
  storedBadCrc.crc = 0x78787878;
  Entry damaged = Deflated("bad.txt", content);
  damaged.payload = std::string("\xFF\xFF\xFF\xFF", 4) + Deflate(content);
  Entry method12 = Stored("bad.txt", content);
  method12.method = 12;
  Entry method14 = Stored("bad.txt", content);
  method14.method = 14;
  Entry encrypted = Stored("bad.txt", content);
  encrypted.localFlags = 0x0001;
  Entry patch = Stored("bad.txt", content);
  patch.flags = 0x0020;
  Entry storedCut = Stored("bad.txt", content);
  const std::string storedCutArchive = Patched(around(storedCut), field::kLocalCompressedSize, 0x7FFFFFFF, 1);
  const std::string badLocalTimeArchive = Patched(around(Stored("bad.txt", content)), field::kLocalTime, 24 << 11, 1);

  // A Deflate stream cut by the end of the archive: the entry's local header and half its data appended after
  // the end record, where the directory entry is pointed.
  Archive cut = around(Deflated("bad.txt", content));
  const std::string localPart = cut.bytes.substr(cut.local[1], cut.local[2] - cut.local[1]);
  Patch(cut, field::kCentralLocalHeaderOffset, cut.bytes.size(), 1);
  cut.bytes += localPart.substr(0, localPart.size() / 2);

  const std::vector<FailureCase> cases = {
      {"deflated data with a wrong CRC", around(deflatedBadCrc).bytes, "Invalid CRC checksum while unzipping bad.txt."},
      {"stored data with a wrong CRC", around(storedBadCrc).bytes, "Invalid CRC checksum while unzipping bad.txt."},
      {"damaged Deflate data", around(damaged).bytes, "data error"},
      {"Deflate data cut by the archive's end", cut.bytes, "buffer error"},
      {"stored data cut by the archive's end", storedCutArchive, "Stream read error"},
      {"method 12", around(method12).bytes, "Unsupported compression format 12"},
      {"method 14", around(method14).bytes, "Unsupported compression format 14"},
      {"encryption in the local flags only", around(encrypted).bytes,
       "Cannot unzip item \"bad.txt\" : encryption is not supported."},
      {"patch data", around(patch).bytes, "Cannot unzip item \"bad.txt\" : Patch sets are not supported."},
      {"invalid local time", badLocalTimeArchive, "24:0:0.0 is not a valid time specification"},
  };
  for (const FailureCase& c : cases) {
    // Into an empty folder, and over an earlier install whose files the entries would replace: the player's
    // file survives the failing entry as it was, and nothing else is left beside it.
    for (const bool earlierInstall : {false, true}) {
      SCOPED_TRACE(std::string(c.fault) + (earlierInstall ? ", over an earlier install" : ""));
      ScratchFolder dir;
      if (earlierInstall) {
        fs::create_directory(dir.Path() / "out");
        for (const char* name : {"before.txt", "bad.txt"}) WriteWholeFile(dir.Path() / "out" / name, "old");
      }
      TUnZipper zip;
      EXPECT_EQ(Extract(dir, c.archive, &zip), c.message);
      EXPECT_EQ(ExtractedContent(dir, "before.txt"), "ok");
      ExpectFailedEntryLeftNothing(dir, "bad.txt", "before.txt", earlierInstall);
      EXPECT_FALSE(zip.Unzipping());
    }
  }
}

TEST(ZipExtract, RefusesUnsafeNamesBeforeWritingAnything) {
  struct Case {
    std::string name;
    std::string shownAs;
  };
  const std::vector<Case> cases = {
      {"../evil.txt", "../evil.txt"},
      {"a/../../evil.txt", "a/../../evil.txt"},
      {"a\\..\\..\\evil.txt", "a/../../evil.txt"},
      {"a/..", "a/.."},
      {"/evil.txt", "/evil.txt"},
      {"\\evil.txt", "/evil.txt"},
      {"C:evil.txt", "C:evil.txt"},
      {"C:\\evil.txt", "C:/evil.txt"},
      {".../evil.txt", ".../evil.txt"},
      {"a/.. /evil.txt", "a/.. /evil.txt"},
      // A colon names an NTFS stream or stream type, never a file.
      {"ads.txt:evil", "ads.txt:evil"},
      {"a::$DATA", "a::$DATA"},
      {"..::$INDEX_ALLOCATION/..::$INDEX_ALLOCATION/x.txt", "..::$INDEX_ALLOCATION/..::$INDEX_ALLOCATION/x.txt"},
      {"a/b:c/evil.txt", "a/b:c/evil.txt"},
      // Windows drops a trailing dot or space below the long-name length and keeps it above; POSIX always keeps it.
      {"x.txt.", "x.txt."},
      {"x.txt ", "x.txt "},
      {"dir./x.txt", "dir./x.txt"},
      {"dir /x.txt", "dir /x.txt"},
      // The name of a partial file, which replaces a target only once it is whole and checked.
      {"game.dat~DorarAddons.part", "game.dat~DorarAddons.part"},
      {"a/X~dorarADDONS.PART. /evil.txt", "a/X~dorarADDONS.PART. /evil.txt"},
      // Control characters show as "?": a NUL would cut the message short, line breaks would forge lines.
      {std::string("ok\0../../evil.txt", 17), "ok?../../evil.txt"},
      {"../\x1b[2J\r\nevil.txt", "../?[2J??evil.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownAs);
    ScratchFolder dir;
    fs::create_directories(dir.Path() / "out" / "a");
    const Archive archive = Build({Stored("before.txt", "ok"), Stored(c.name, "evil"), Stored("after.txt", "x")});
    EXPECT_EQ(Extract(dir, archive.bytes), "Cannot unzip item \"" + c.shownAs + "\" : unsafe file name.");
    EXPECT_EQ(ExtractedContent(dir, "before.txt"), "ok");
    EXPECT_FALSE(Extracted(dir, "after.txt"));
    EXPECT_FALSE(fs::exists(dir.Path() / "evil.txt"));
    EXPECT_FALSE(fs::exists(dir.Path() / "out" / "evil.txt"));
  }

  // The same refusal when the name arrives through a Unicode path field of a nameless local header.
  Entry viaUnicode = Stored("named.txt", "evil");
  viaUnicode.localName = "";
  viaUnicode.localExtra = UnicodePathBlock("", "../evil.txt");
  ScratchFolder dir;
  EXPECT_EQ(Extract(dir, Build({viaUnicode}).bytes), "Cannot unzip item \"../evil.txt\" : unsafe file name.");
  EXPECT_FALSE(fs::exists(dir.Path() / "evil.txt"));

  // Dots inside names are no escape.
  ScratchFolder safe;
  ASSERT_EQ(Extract(safe, Build({Stored("a..b/c..txt", "fine"), Stored(".hidden", "h")}).bytes), "");
  EXPECT_EQ(ExtractedContent(safe, "a..b/c..txt"), "fine");
}

TEST(ZipExtract, LocalHeaderDecidesNameFlagsAndSizes) {
  const std::string content = Text(3000);
  Entry renamed = Stored("central-name.txt", "local wins");
  renamed.localName = "local-name.txt";
  Entry described = Deflated("described.txt", content);
  described.dataDescriptor = true;
  Entry storedDescribed = Stored("stored-described.txt", content);
  storedDescribed.dataDescriptor = true;
  Entry centralEncrypted = Stored("central-flag.txt", "plain");
  centralEncrypted.flags = 0x0001;
  centralEncrypted.localFlags = 0x0000;
  Entry zip64Local = Stored("zip64-local.txt", content);
  zip64Local.localExtra = ExtraBlock(0x0001, Le64(content.size()) + Le64(content.size()) + Le64(0) + Le32(0));
  Archive archive = Build({renamed, described, storedDescribed, centralEncrypted, zip64Local});
  Patch(archive, field::kLocalCompressedSize, 0xFFFFFFFF, 4);
  Patch(archive, field::kLocalSize, 0xFFFFFFFF, 4);

  ScratchFolder dir;
  TUnZipper zip;
  ASSERT_EQ(Extract(dir, archive.bytes, &zip), "");
  EXPECT_EQ(ExtractedContent(dir, "local-name.txt"), "local wins");
  EXPECT_FALSE(Extracted(dir, "central-name.txt"));
  EXPECT_EQ(ExtractedContent(dir, "described.txt"), content);
  // Stored behind a data descriptor: copied with the directory's size, not as an empty file.
  EXPECT_EQ(ExtractedContent(dir, "stored-described.txt"), content);
  EXPECT_EQ(ExtractedContent(dir, "central-flag.txt"), "plain");
  EXPECT_EQ(ExtractedContent(dir, "zip64-local.txt"), content);
  EXPECT_EQ(zip.Entries().GetFZ(0).ArchiveFileName, "local-name.txt");
  EXPECT_EQ(zip.Entries().GetFZ(1).Crc32, Crc(content));
  EXPECT_EQ(zip.Entries().GetFZ(1).Size, 0);  // the local header's size, 0 behind a descriptor
}

// The directory alone says where an entry starts, and the local header's signature is read, never compared: a
// header whose signature is another record's, or none, extracts all the same.
TEST(ZipExtract, LocalHeaderSignatureIsNotCompared) {
  for (const uint32_t signature : {0x02014B50u, 0x00000000u}) {
    SCOPED_TRACE(signature);
    ScratchFolder dir;
    Archive archive = Build({Stored("stored.txt", "kept"), Deflated("deflated.txt", "kept too")});
    Patch(archive, field::kLocalSignature, signature, 0);
    Patch(archive, field::kLocalSignature, signature, 1);
    ASSERT_EQ(Extract(dir, archive.bytes), "");
    EXPECT_EQ(ExtractedContent(dir, "stored.txt"), "kept");
    EXPECT_EQ(ExtractedContent(dir, "deflated.txt"), "kept too");
  }
}

TEST(ZipExtract, DuplicateNamesReplaceTheEarlierFile) {
  ScratchFolder dir;
  ASSERT_EQ(Extract(dir, Build({Stored("same.txt", "first version"), Deflated("same.txt", "second")}).bytes), "");
  EXPECT_EQ(ExtractedContent(dir, "same.txt"), "second");
}

// A target that cannot be made ends the run with the create error naming it; what stood there stays as it was.
TEST(ZipExtract, TargetsThatCannotBeMadeFailToCreate) {
  // A Unix entry named like a folder whose mode says "no folder" is written as a file, which cannot be.
  Entry notAFolder = Stored("dir2/", "");
  notAFolder.versionMadeBy = 0x0314;
  notAFolder.externalAttributes = 0x01ED0000u;
  // Deeper than the file system goes, though within the longest name that Windows takes.
  std::string deep;
  for (int level = 0; level < 16000; ++level) deep += "a/";
  deep += "f.txt";
  std::string deepOutput = deep;
  std::replace(deepOutput.begin(), deepOutput.end(), '/', '\\');

  enum class InTheWay { Nothing, ReadOnlyFile, Folder, Pipe };
  struct Case {
    const char* fault;
    Entry entry;
    std::string outputName;  // below the output folder, as the message gives it
    InTheWay inTheWay;       // what stands under that name before the run (a read-only file holds "old")
  };
  const std::vector<Case> cases = {
      {"a folder entry whose mode is no folder's", notAFolder, "dir2\\", InTheWay::Nothing},
      // The tests run as root, whom the system would let write.
      {"a read-only file", Stored("locked.txt", "new"), "locked.txt", InTheWay::ReadOnlyFile},
      {"a folder", Stored("folder", "new"), "folder", InTheWay::Folder},
      {"a pipe", Stored("pipe", "new"), "pipe", InTheWay::Pipe},
      {"a name of 16,000 folders", Stored(deep, "deep"), deepOutput, InTheWay::Nothing},
  };
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchFolder dir;
    const fs::path target = dir.Path() / "out" / c.outputName;
    fs::create_directory(dir.Path() / "out");
    switch (c.inTheWay) {
      case InTheWay::Nothing:
        break;
      case InTheWay::ReadOnlyFile:
        WriteWholeFile(target, "old");
        fs::permissions(target, readOnly);
        break;
      case InTheWay::Folder:
        fs::create_directory(target);
        break;
      case InTheWay::Pipe:
        ASSERT_EQ(mkfifo(target.c_str(), 0666), 0);
        break;
    }
    EXPECT_EQ(Extract(dir, Build({Stored("first.txt", "1"), c.entry}).bytes),
              "Unable to create file \"" + (dir / "out") + "\\" + c.outputName + "\"");
    EXPECT_EQ(ExtractedContent(dir, "first.txt"), "1");
    if (c.inTheWay == InTheWay::ReadOnlyFile) {
      EXPECT_EQ(ReadWholeFile(target), "old");
      EXPECT_EQ(fs::status(target).permissions(), readOnly);
    }
    if (c.inTheWay == InTheWay::Folder) {
      EXPECT_TRUE(fs::is_empty(target));
    }
    if (c.inTheWay == InTheWay::Pipe) {
      EXPECT_TRUE(fs::is_fifo(target));
    }
  }
}

// A target that is a symbolic link is replaced as a link, never written through: a failing entry leaves both the
// link and what it leads to as they were, a good one puts a file in the link's place.
TEST(ZipExtract, LinksInTheWayAreNeverWrittenThrough) {
  Entry bad = Stored("linked.txt", "new");
  bad.crc = 0x78787878;
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "failing entry" : "good entry");
    ScratchFolder dir;
    fs::create_directory(dir.Path() / "out");
    WriteWholeFile(dir.Path() / "outside.txt", "outside");
    fs::create_symlink(dir.Path() / "outside.txt", dir.Path() / "out" / "linked.txt");
    EXPECT_EQ(Extract(dir, Build({fails ? bad : Stored("linked.txt", "new")}).bytes),
              fails ? "Invalid CRC checksum while unzipping linked.txt." : "");
    EXPECT_EQ(ReadWholeFile(dir.Path() / "outside.txt"), "outside");
    EXPECT_EQ(fs::is_symlink(dir.Path() / "out" / "linked.txt"), fails);
    EXPECT_EQ(ExtractedContent(dir, "linked.txt"), fails ? "outside" : "new");
    EXPECT_EQ(FolderListing(dir.Path() / "out"), std::vector<std::string>{"linked.txt"});
  }
}

// An entry for the output folder itself, the player's game folder, changes nothing of it: neither its time nor
// its attributes. It is no error.
TEST(ZipExtract, EntriesNamingTheOutputFolderChangeNothing) {
  for (const std::string name : {"", ".", "./", "./.", ".//./"}) {
    SCOPED_TRACE("\"" + name + "\"");
    Entry own = Stored(name, "");
    own.versionMadeBy = 0x0314;
    own.externalAttributes = 0x41000000u;  // a folder that nobody may write or enter
    own.dosDate = 0x1421;                  // 1990-01-01
    ScratchFolder dir;
    const fs::path out = dir.Path() / "out";
    fs::create_directory(out);
    const fs::perms permissions = fs::status(out).permissions();
    // After a file that has just moved the folder's time to now.
    ASSERT_EQ(Extract(dir, Build({Stored("before.txt", "b"), own}).bytes), "");
    EXPECT_GT(fs::last_write_time(out), fs::last_write_time(out / "before.txt") - std::chrono::seconds(1));
    EXPECT_EQ(fs::status(out).permissions(), permissions);
  }
}

// Archive times are local times: the test runs in a zone of its own, away from UTC, so that a time taken as UTC
// shows.
TEST(ZipExtract, SetsModificationTimeAndReadOnlyState) {
  const TimeZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const auto unixEntry = [](const std::string& name, uint32_t mode) {
    Entry e = Stored(name, "x");
    e.versionMadeBy = 0x0314;
    e.externalAttributes = mode << 16;
    return e;
  };
  Entry dosReadOnly = Stored("dos-readonly.txt", "x");
  dosReadOnly.externalAttributes = 0x21;
  Entry folder = Stored("timed/", "");
  ScratchFolder dir;
  ASSERT_EQ(
      Extract(dir,
              Build({unixEntry("writable.txt", 0x81A4), unixEntry("readonly.txt", 0x8124), dosReadOnly, folder}).bytes),
      "");
  const auto mode = [&dir](const std::string& name) {
    struct stat info {};
    stat((dir.Path() / "out" / name).c_str(), &info);
    return info;
  };
  EXPECT_NE(mode("writable.txt").st_mode & 0200, 0u);
  EXPECT_EQ(mode("readonly.txt").st_mode & 0222, 0u);
  EXPECT_EQ(mode("dos-readonly.txt").st_mode & 0222, 0u);

  // The fixture's 2025-04-15 11:17:56, local summer time in Central Europe (UTC+2).
  const std::time_t expected = 1744708676;
  EXPECT_EQ(mode("writable.txt").st_mtime, expected);
  EXPECT_EQ(mode("timed").st_mtime, expected);
}

// A subclass that tries to change the settings from inside the run.
class MeddlingUnZipper : public TUnZipper {
public:
  void UnZipOneFile(TFullZipFileEntry& entry) override {
    for (const auto& change :
         {+[](TUnZipper& z) { z.SetFileName("other.zip"); }, +[](TUnZipper& z) { z.SetOutputPath("other"); }}) {
      messages.push_back(ErrorOf<EZipError>([&] { change(*this); }));
    }
    TUnZipper::UnZipOneFile(entry);
  }
  std::vector<std::string> messages;
};

TEST(ZipExtract, SettingsAreRefusedWhileUnzipping) {
  ScratchFolder dir;
  MeddlingUnZipper zip;
  ASSERT_EQ(Extract(dir, Build({Stored("a.txt", "a")}).bytes, &zip), "");
  const std::string refusal = "Changing output file name is not allowed while (un)zipping.";
  EXPECT_EQ(zip.messages, (std::vector<std::string>{refusal, refusal}));
  EXPECT_EQ(zip.FileName(), dir / "archive.zip");
  EXPECT_EQ(ExtractedContent(dir, "a.txt"), "a");
  EXPECT_FALSE(zip.Unzipping());
}

TEST(ZipExtract, EmptyFileNameFailsToOpen) {
  TUnZipper zip;
  EXPECT_EQ(ErrorOf<EFOpenError>([&] { zip.UnZipAllFiles(); }), "Unable to open file \"\"");
  EXPECT_FALSE(zip.Unzipping());
}

// A file-size limit makes writes fail as a full disk would.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

private:
  rlimit saved_{};
  void (*previousHandler_)(int);
};

TEST(ZipExtract, WriteFailureLeavesNoPartialFile) {
  const std::string big = Text(200000);
  for (const Entry& entry : {Stored("big.txt", big), Deflated("big.txt", big)}) {
    // Into an empty folder, and over a file of the player's that the entry would replace.
    for (const bool earlierFile : {false, true}) {
      SCOPED_TRACE(std::to_string(entry.method) + (earlierFile ? ", over an earlier file" : ""));
      ScratchFolder dir;
      const Archive archive = Build({Stored("small.txt", "s"), entry});
      WriteWholeFile(dir.Path() / "archive.zip", archive.bytes);
      fs::create_directory(dir.Path() / "out");
      if (earlierFile) WriteWholeFile(dir.Path() / "out" / "big.txt", "old");
      TUnZipper zip;
      zip.SetFileName(dir / "archive.zip");
      zip.SetOutputPath(dir / "out");
      std::string error;
      {
        FileSizeLimit limit(100000);
        error = OutcomeOf<Exception>([&] { zip.UnZipAllFiles(); });
      }
      EXPECT_EQ(error, "Stream write error");
      EXPECT_EQ(ExtractedContent(dir, "small.txt"), "s");
      ExpectFailedEntryLeftNothing(dir, "big.txt", "small.txt", earlierFile);
    }
  }
}

}  // namespace
