// Archives made to hurt an extractor: seeks beyond the file system, device names, entries sharing bytes; and the
// honest oddities that must still extract.
#include "tests/support/zip_fixture.h"
#include "tests/support/zip_test_support.h"
#include "zip/unzipper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using namespace fixture;

constexpr uint64_t kBeyondFileSystems = uint64_t{1} << 50;

std::string Overlapping(const std::string& name) {
  return "Cannot unzip item \"" + name + "\" : its data overlaps another entry or the central directory.";
}

// Rewrites the central directory with its headers in another order (order[i]: the header that goes i-th); the
// records keep their bytes and the directory its place and size.
void ReorderDirectory(Archive& archive, const std::vector<size_t>& order) {
  const size_t start = archive.central.front();
  const size_t end = archive.zip64Record != 0 ? archive.zip64Record : archive.endRecord;
  std::vector<std::string> records;
  for (size_t i = 0; i < archive.central.size(); ++i) {
    const size_t next = i + 1 < archive.central.size() ? archive.central[i + 1] : end;
    records.push_back(archive.bytes.substr(archive.central[i], next - archive.central[i]));
  }
  std::string directory;
  for (const size_t i : order) directory += records[i];
  archive.bytes.replace(start, end - start, directory);
}

TEST(ZipHostile, SeekBeyondTheFileSystemIsAReadError) {
  Options zip64;
  zip64.zip64 = true;
  Archive farDirectory = Build({Stored("a.txt", "a")}, zip64);
  Patch(farDirectory, field::kZip64DirectoryOffset, kBeyondFileSystems);

  Entry far = Stored("far.txt", "far");
  far.centralExtra = ExtraBlock(0x0001, Le64(kBeyondFileSystems));
  Archive farLocalHeader = Build({Stored("before.txt", "ok"), far});
  Patch(farLocalHeader, field::kCentralLocalHeaderOffset, 0xFFFFFFFF, 1);

  for (const std::string& archive : {farDirectory.bytes, farLocalHeader.bytes}) {
    ScratchFolder dir;
    EXPECT_EQ(Extract(dir, archive), "Stream read error");
    EXPECT_FALSE(Extracted(dir, "far.txt"));
  }
  ScratchFolder dir;
  Extract(dir, farLocalHeader.bytes);
  EXPECT_EQ(ExtractedContent(dir, "before.txt"), "ok");
}

TEST(ZipHostile, DeviceNamesAreUnsafeInEveryComponent) {
  const std::vector<std::string> devices = {
      "NUL",
      "nul.txt",
      "Con",
      "aux.tar.gz",
      "PRN",
      "COM1",
      "com9.log",
      "LPT1",
      "lpt9",
      "CONIN$",
      "conout$.txt",
      "NUL.",
      "nul . ",
      "PRN  .txt",
      "CON:",
      "COM\xC2\xB9",
      "lpt\xC2\xB3.txt",
      "dir/NUL/file.txt",
      "aux/x.txt",
  };
  for (const std::string& name : devices) {
    SCOPED_TRACE(name);
    ScratchFolder dir;
    const Archive archive = Build({Stored("before.txt", "ok"), Stored(name, "lost"), Stored("after.txt", "x")});
    EXPECT_EQ(Extract(dir, archive.bytes), "Cannot unzip item \"" + name + "\" : unsafe file name.");
    EXPECT_EQ(ExtractedContent(dir, "before.txt"), "ok");
    EXPECT_FALSE(Extracted(dir, name));
    EXPECT_FALSE(Extracted(dir, "after.txt"));
  }

  // Names that only look like devices: Windows opens COM0 and LPT0, the superscript 4 and longer names as
  // plain files.
  const std::vector<std::string> plain = {
      "COM0", "LPT0", "COM10", "NULL", "CONSOLE.txt", "nul_x", "a.nul", "xcon", "COM", "COM\xE2\x81\xB4", "CON-IN$",
  };
  for (const std::string& name : plain) {
    SCOPED_TRACE(name);
    ScratchFolder dir;
    ASSERT_EQ(Extract(dir, Build({Stored(name, "kept")}).bytes), "");
    EXPECT_EQ(ExtractedContent(dir, name), "kept");
  }
}

// Entry i of 250 stores as its data the local records of every entry after it, so each later local header lies
// inside the data of the one before: written in full, the entries repeat the innermost data 250 times.
Archive NestedEntries(size_t count, const std::string& kernel) {
  std::vector<Entry> entries;
  std::string tail = kernel;
  for (size_t i = count; i-- > 0;) {
    std::string name = std::to_string(1000 + i);
    name[0] = 'q';
    entries.insert(entries.begin(), Stored(name, tail));
    tail = Build({entries.front()}).bytes.substr(0, 30 + name.size() + tail.size());
  }
  // The records follow one another as written; every directory entry is then pointed into the first one.
  Archive archive = Build(entries);
  for (size_t i = 0, at = 0; i < count; at += 30 + entries[i].name.size(), ++i) {
    Patch(archive, field::kCentralLocalHeaderOffset, at, i);
  }
  return archive;
}

TEST(ZipHostile, EntriesSharingBytesAreRefused) {
  const std::string kernel(5000, 'k');

  // Outermost first: the second entry's header lies inside the first one's data. Innermost first: the second
  // entry's data holds the first one's header.
  const Archive nested = NestedEntries(250, kernel);
  Archive nestedInnermostFirst = nested;
  std::vector<size_t> reversed;
  for (size_t i = 250; i-- > 0;) reversed.push_back(i);
  ReorderDirectory(nestedInnermostFirst, reversed);

  // 300 directory entries, one local header.
  Archive shared = Build(std::vector<Entry>(300, Deflated("shared.bin", kernel)));
  for (size_t i = 0; i < shared.central.size(); ++i) Patch(shared, field::kCentralLocalHeaderOffset, 0, i);

  // A deflated entry whose stream opens with a stored block quoting the next entry's local header, then runs
  // on through that entry's own Deflate data: it decodes fine, but from bytes another entry owns.
  const Entry inner = Deflated("inner.txt", kernel);
  const std::string innerHeader = Build({inner}).bytes.substr(0, 30 + inner.name.size());
  Entry quoting = Deflated("quoting.txt", innerHeader + kernel);
  quoting.payload = std::string("\x00", 1) + Le16(uint16_t(innerHeader.size())) + Le16(uint16_t(~innerHeader.size()));
  Archive quotingFirst = Build({quoting, inner});
  Archive quotingLast = quotingFirst;
  ReorderDirectory(quotingLast, {1, 0});

  // An entry pointed into the central directory; once more where the directory's bytes, read as a local header,
  // hold no valid date (the first entry's time 12:30:02 stands where a local header keeps its date).
  Archive intoDirectory = Build({Stored("before.txt", "ok"), Stored("dir.txt", "x")});
  Patch(intoDirectory, field::kCentralLocalHeaderOffset, intoDirectory.central[0], 1);
  Entry dateless = Stored("before.txt", "ok");
  dateless.dosTime = 0x63C1;
  Archive intoDirectoryNoDate = Build({dateless, Stored("dir.txt", "x")});
  Patch(intoDirectoryNoDate, field::kCentralLocalHeaderOffset, intoDirectoryNoDate.central[0], 1);

  struct Case {
    const char* shape;
    std::string archive;
    std::string extracted;  // the entry that stays
    std::string refused;    // the directory's name, which the error gives
  };
  const std::vector<Case> cases = {
      {"nested, outermost first", nested.bytes, "q000", "q001"},
      {"nested, innermost first", nestedInnermostFirst.bytes, "q249", "q248"},
      {"one local header for 300 entries", shared.bytes, "shared.bin", "shared.bin"},
      {"quoting entry decoded first", quotingFirst.bytes, "quoting.txt", "inner.txt"},
      {"quoting entry decoded last", quotingLast.bytes, "inner.txt", "quoting.txt"},
      // The local header read there is a central header's bytes: the directory's name is the entry's.
      {"an entry pointed into the central directory", intoDirectory.bytes, "before.txt", "dir.txt"},
      {"the same where no valid date stands", intoDirectoryNoDate.bytes, "before.txt", "dir.txt"},
  };
  for (const Case& c : cases) {
    // A file of the refused entry's name that stood there before survives the refusal, even one found only
    // after the entry was decoded.
    for (const bool earlierFile : {false, true}) {
      SCOPED_TRACE(std::string(c.shape) + (earlierFile ? ", over an earlier file" : ""));
      ScratchFolder dir;
      if (earlierFile) {
        fs::create_directory(dir.Path() / "out");
        WriteWholeFile(dir.Path() / "out" / c.refused, "old");
      }
      EXPECT_EQ(Extract(dir, c.archive), Overlapping(c.refused));
      EXPECT_TRUE(Extracted(dir, c.extracted));
      if (c.refused != c.extracted) {
        EXPECT_EQ(Extracted(dir, c.refused), earlierFile);
        EXPECT_EQ(ExtractedContent(dir, c.refused), earlierFile ? "old" : "");
      }
    }
  }
}

TEST(ZipHostile, HonestArchiveWithTheDirectoryOutOfFileOrderExtracts) {
  const std::string text(30000, 't');
  Entry described = Deflated("descriptor.txt", text);
  described.dataDescriptor = true;
  Archive archive = Build({Stored("a.txt", "first"), Deflated("b/c.txt", text), described, Stored("d/", "")});
  ReorderDirectory(archive, {2, 0, 3, 1});
  ScratchFolder dir;
  ASSERT_EQ(Extract(dir, archive.bytes), "");
  EXPECT_EQ(ExtractedContent(dir, "a.txt"), "first");
  EXPECT_EQ(ExtractedContent(dir, "b/c.txt"), text);
  EXPECT_EQ(ExtractedContent(dir, "descriptor.txt"), text);
  EXPECT_TRUE(fs::is_directory(dir.Path() / "out" / "d"));
}

TEST(ZipHostile, UnknownMethodLeavesAnExistingFileAlone) {
  Entry unknown = Stored("keep.txt", "new content");
  unknown.method = 12;
  ScratchFolder dir;
  fs::create_directory(dir.Path() / "out");
  WriteWholeFile(dir.Path() / "out" / "keep.txt", "old content");
  EXPECT_EQ(Extract(dir, Build({unknown}).bytes), "Unsupported compression format 12");
  EXPECT_EQ(ExtractedContent(dir, "keep.txt"), "old content");
}

TEST(ZipHostile, FolderEntriesCarryingDataMakeOnlyTheFolder) {
  ScratchFolder dir;
  const Archive archive =
      Build({Stored("stored/", "ignored"), Deflated("deflated/", std::string(20000, 'z')), Stored("after.txt", "a")});
  ASSERT_EQ(Extract(dir, archive.bytes), "");
  EXPECT_TRUE(fs::is_directory(dir.Path() / "out" / "stored"));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "out" / "deflated"));
  EXPECT_TRUE(fs::is_empty(dir.Path() / "out" / "stored"));
  EXPECT_EQ(ExtractedContent(dir, "after.txt"), "a");
}

}  // namespace
