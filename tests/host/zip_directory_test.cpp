// The directory read: end records, Zip64 records, central headers, names, extra fields, DOS times, entry rules.
#include "tests/support/zip_fixture.h"
#include "tests/support/zip_test_support.h"
#include "zip/dos_time.h"
#include "zip/unzipper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace fixture;

// One stored and one deflated entry, returned as an Archive and not as plain bytes so that Patched
// can still find its header fields by name.
Archive TwoEntries(const Options& options = {}) {
  return Build({Stored("one.txt", "first"), Deflated("two.txt", "second second second")}, options);
}
std::string TwoEntryArchive(const Options& options = {}) { return TwoEntries(options).bytes; }

// The message contains the full path of the archive, so it has to be built from the scratch folder
// of the case at hand.
std::string Corrupt(const ScratchFolder& dir) { return "Corrupt ZIP file " + (dir / "archive.zip") + "."; }

// The comment is compared only when the archive is expected to open; the corrupt rows leave it
// empty.
struct EndRecordCase {
  const char* fault;
  std::string archive;
  bool corrupt;
  std::string comment;
};

TEST(ZipDirectory, FindsTheEndRecordOrRefusesTheArchive) {
  Options comment;
  comment.comment = "pack comment";
  Options commentAndJunk = comment;
  commentAndJunk.trailing = "junk after the comment";
  Options junk;
  junk.trailing = std::string(300, 'j');
  // The record claims 10 bytes of comment while the archive ends right after it.
  const std::string overlongComment = Patched(TwoEntries(), field::kEndCommentLength, 10);
  // 4 bytes of signature and 18 zeros make the 22 bytes of an end record without a comment. It is
  // complete, yet the row expects a refusal because nothing stands before it.
  std::string endRecordOnly = Le32(0x06054B50) + std::string(18, '\0');
  // The same at offset 0 with a comment: 4 + 16 + 2 + 3 = 25 bytes, so the last 22 bytes do not
  // start at the signature.
  std::string endRecordAtZeroWithComment = Le32(0x06054B50) + std::string(16, '\0') + Le16(3) + "abc";

  const std::vector<EndRecordCase> cases = {
      {"last 22 bytes, no search", TwoEntryArchive(), false, ""},
      {"comment found by the search", TwoEntryArchive(comment), false, "pack comment"},
      {"bytes after the comment", TwoEntryArchive(commentAndJunk), false, "pack comment"},
      {"bytes after a record without comment", TwoEntryArchive(junk), false, ""},
      {"21 bytes", std::string(21, '\0'), true, ""},
      {"no signature", std::string(5000, 'x'), true, ""},
      {"only an end record, at offset 0", endRecordOnly, true, ""},
      {"end record at offset 0 with its comment", endRecordAtZeroWithComment, true, ""},
      {"comment longer than the archive", overlongComment, true, ""},
  };
  for (const EndRecordCase& c : cases) {
    SCOPED_TRACE(c.fault);
    ScratchFolder dir;
    TUnZipper zip;
    const std::string error = Examine(dir, c.archive, zip);
    if (c.corrupt) {
      EXPECT_EQ(error, Corrupt(dir));
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(zip.ArchiveComment(), c.comment);
      // An ASSERT, as GetFZ(1) below needs the second entry to exist. A failure here also ends the
      // test before the remaining rows.
      ASSERT_EQ(zip.Entries().Count(), 2u);
      EXPECT_EQ(zip.Entries().GetFZ(1).ArchiveFileName, "two.txt");
    }
  }
}

struct RefusalCase {
  const char* fault;
  std::string archive;
  std::string message;  // "%corrupt%" for the corrupt-file message of the test's archive

  // The marker stands for a message that cannot be written in the table, since it holds the path
  // of a scratch folder made later in ExpectRefusal.
  bool Corrupts() const { return message == "%corrupt%"; }
  // Reads the case's directory into the reader; expects the case's message.
  void ExpectRefusal(TUnZipper& zip) const {
    // The folder is local but the reader belongs to the caller, who can still look at the entries
    // that were read before the refusal.
    ScratchFolder dir;
    EXPECT_EQ(Examine(dir, archive, zip), Corrupts() ? Corrupt(dir) : message);
  }
};

TEST(ZipDirectory, Zip64EndRecordsAndCounts) {
  Options zip64;
  zip64.zip64 = true;
  const Archive good = Build({Stored("one.txt", "first"), Stored("two.txt", "second")}, zip64);
  {
    ScratchFolder dir;
    TUnZipper zip;
    ASSERT_EQ(Examine(dir, good.bytes, zip), "");
    EXPECT_EQ(zip.Entries().Count(), 2u);
  }

  // The record's real signature is 0x06064B50; a change in its last digit is enough for the
  // locator to point at something that is no Zip64 record.
  const std::string badTarget = Patched(good, field::kZip64Signature, 0x06064B51);
  const std::string hugeLocatorOffset = Patched(good, field::kLocatorZip64Offset, UINT64_MAX);
  // An offset equal to the archive's size is the first one with nothing behind it.
  const std::string locatorPastEnd = Patched(good, field::kLocatorZip64Offset, good.bytes.size());
  // 2^63 is one more than the largest int64, so this is the smallest offset that must be refused.
  const std::string hugeDirectoryOffset = Patched(good, field::kZip64DirectoryOffset, 0x8000000000000000ull);
  // The total still says 2, and two counts that differ mean that part of the directory is on
  // another disk.
  const std::string zip64Split = Patched(good, field::kZip64EntriesThisDisk, 1);
  // Sets both counts to the same value, because differing counts would end in the split-directory
  // error before the size of the count matters. Each call patches its own copy and leaves the good
  // archive as it is.
  const auto bothCounts = [&good](uint64_t count) {
    Archive archive = good;
    Patch(archive, field::kZip64EntriesThisDisk, count);
    return Patched(archive, field::kZip64TotalEntries, count);
  };
  const std::string tooMany = bothCounts(0x80000000ull);
  // 0x7FFFFFFF is 2147483647, the largest count supported, so it passes the limit and the failure
  // comes from the missing third header.
  const std::string hugeCountFewHeaders = bothCounts(0x7FFFFFFFull);
  // Built without Zip64 records, so the counts compared are those of the classic end record.
  const std::string classicSplit = Patched(TwoEntries(), field::kEndEntriesThisDisk, 1);

  const std::vector<RefusalCase> cases = {
      {"locator pointing at no Zip64 record", badTarget, "%corrupt%"},
      // Read where it points, as every other record is: the read fails.
      {"locator pointing past the end", locatorPastEnd, "Stream read error"},
      {"locator offset beyond int64", hugeLocatorOffset,
       "Position/offset 18446744073709551615 is larger than maximum supported 9223372036854775807."},
      {"directory offset beyond int64", hugeDirectoryOffset,
       "Position/offset 9223372036854775808 is larger than maximum supported 9223372036854775807."},
      {"Zip64 counts differ", zip64Split, "A central directory split over multiple disks is unsupported."},
      {"classic counts differ", classicSplit, "A central directory split over multiple disks is unsupported."},
      {"more entries than supported", tooMany, "Encountered 2147483648 file entries; maximum supported is 2147483647."},
      // The claimed count is never reserved: the headers simply run out.
      {"huge count, two headers", hugeCountFewHeaders, "%corrupt%"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.fault);
    TUnZipper zip;
    c.ExpectRefusal(zip);
  }
}

TEST(ZipDirectory, DamagedCentralHeadersKeepTheEntriesReadBeforeThem) {
  const Archive good = Build({Stored("one.txt", "first"), Stored("two.txt", "second")});
  // The last argument picks the second entry, which leaves the first header readable in all three
  // archives.
  const std::string badSignature = Patched(good, field::kCentralSignature, 0x02014B51, 1);
  const std::string cutName = Patched(good, field::kCentralNameLength, 0xFFFF, 1);
  // The low five bits of a DOS time count units of two seconds, so 0x1E, or 30, means second 60.
  const std::string badTime = Patched(good, field::kCentralTime, 0x001E, 1);

  const std::vector<RefusalCase> cases = {
      {"header without signature", badSignature, "%corrupt%"},
      {"name running past the end", cutName, "Stream read error"},
      {"seconds field of 30", badTime, "0:0:60.0 is not a valid time specification"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.fault);
    TUnZipper zip;
    c.ExpectRefusal(zip);
    // A header with a bad signature adds no entry, so one remains. The other two faults are met
    // after the second entry has joined the list, so it stays there half filled and the count is
    // 2.
    ASSERT_EQ(zip.Entries().Count(), c.Corrupts() ? 1u : 2u);
    EXPECT_EQ(zip.Entries().GetFZ(0).ArchiveFileName, "one.txt");
  }
}

TEST(ZipDirectory, EntryFieldsNamesAndHosts) {
  // The backslash is deliberate: the reader is expected to turn it into "/" in the archive name.
  Entry unix = Stored("dir\\unix.sh", "echo");
  // The high byte is the host system and the low byte the format version: 0x0314 gives host 3,
  // Unix, and 0x1314 below gives host 19.
  unix.versionMadeBy = 0x0314;
  // Unix hosts keep the mode in the upper 16 bits, so 0x81ED0000 must come out as 0x81ED. The DOS
  // entry below uses the low bits directly.
  unix.externalAttributes = 0x81ED0000u;
  Entry osx = Stored("osx.txt", "x");
  osx.versionMadeBy = 0x1314;
  osx.externalAttributes = 0x81A40000u;
  Entry dos = Stored("dos.txt", "x");
  dos.externalAttributes = 0x21;
  // Month 0 and day 0 are not a real date; the reader is expected to take them as 1 January 1980
  // and still keep the time. 0x5A3C splits into 11, 17 and 28, which is 11:17:56.
  dos.dosDate = 0;
  dos.dosTime = 0x5A3C;
  const Archive archive = Build({unix, osx, dos});

  ScratchFolder dir;
  TUnZipper zip;
  ASSERT_EQ(Examine(dir, archive.bytes, zip), "");
  const TFullZipFileEntry& u = zip.Entries().GetFZ(0);
  EXPECT_EQ(u.ArchiveFileName, "dir/unix.sh");
  // Examining fills in the archive name but leaves the disk name empty.
  EXPECT_EQ(u.DiskFileName, "");
  EXPECT_EQ(u.OS, 3);
  EXPECT_EQ(u.Attributes, 0x81EDu);
  EXPECT_EQ(u.Crc32, Crc("echo"));
  EXPECT_EQ(u.Size, 4);
  EXPECT_EQ(u.CompressedSize, 4u);
  EXPECT_EQ(u.LocalHeaderOffset, 0);
  EXPECT_EQ(zip.Entries().GetFZ(1).OS, 19);
  EXPECT_EQ(zip.Entries().GetFZ(1).Attributes, 0x81A4u);  // the Unix mode, as for host 3
  const TFullZipFileEntry& d = zip.Entries().GetFZ(2);
  EXPECT_EQ(d.Attributes, 0x21u);
  EXPECT_EQ(d.DateTime, (LocalDateTime{1980, 1, 1, 11, 17, 56}));
}

TEST(ZipDirectory, UnicodePathFieldsNeedTheStoredNamesCrc) {
  // The same name in two encodings: 0x82 is the accented e of code page 437, and C3 A9 is that
  // letter in UTF-8.
  const std::string stored = "caf\x82.txt";
  const std::string utf8 = "caf\xC3\xA9.txt";
  struct Case {
    const char* fault;
    std::string storedName;
    std::string extra;
    std::string archiveName;
    std::string utf8Name;
  };
  // A Unicode path counts only if the CRC in its block matches the stored name, which guards
  // against a name changed by a tool that did not know the block. In the last row version and CRC
  // are right, but the block claims 40 bytes and holds 5.
  const std::vector<Case> cases = {
      {"matching CRC", stored, UnicodePathBlock(stored, utf8), stored, utf8},
      {"CRC of another name", stored, UnicodePathBlock("other", utf8), stored, ""},
      {"version 2", stored, UnicodePathBlock(stored, utf8, 2), stored, ""},
      {"empty stored name takes the path", "", UnicodePathBlock("", utf8), utf8, utf8},
      {"block under 5 bytes skipped, next block read", stored,
       ExtraBlock(0x7075, "\x01\x02") + UnicodePathBlock(stored, utf8), stored, utf8},
      {"block longer than the field ignored", stored, Le16(0x7075) + Le16(40) + "\x01" + Le32(Crc(stored)), stored, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Entry entry = Stored(c.storedName, "x");
    entry.centralExtra = c.extra;
    ScratchFolder dir;
    TUnZipper zip;
    ASSERT_EQ(Examine(dir, Build({entry}).bytes, zip), "");
    const TFullZipFileEntry& e = zip.Entries().GetFZ(0);
    EXPECT_EQ(e.ArchiveFileName, c.archiveName);
    EXPECT_EQ(e.UTF8ArchiveFileName, c.utf8Name);
    // Without a usable Unicode path, the getter falls back to the plain archive name.
    EXPECT_EQ(e.GetUTF8ArchiveFileName(), c.utf8Name.empty() ? c.archiveName : c.utf8Name);
  }
}

TEST(ZipDirectory, Zip64ExtraBlocks) {
  struct Case {
    const char* fault;
    uint32_t headerCompressed, headerSize, headerOffset;
    std::string block;
    uint64_t compressed;
    int64_t size;
    int64_t offset;
    std::string message;
  };
  // All ones in a 32-bit header field says that the real value is in the Zip64 block.
  const uint32_t ones = 0xFFFFFFFF;
  // A full block has 28 bytes: size, compressed size, offset and disk number, with the size first.
  // Its zeros count as not given, so an offset of all ones stays 4294967295. A short block holds
  // just the values whose header fields are all ones, in the same order: Le64(9) is the compressed
  // size when that field alone is marked. Four bytes are too few for a value, and the header's own
  // number stays.
  const std::vector<Case> cases = {
      {"full block, zeros not given", 5, 5, 0, Le64(0) + Le64(0) + Le64(0) + Le32(0), 5, 5, 0, ""},
      {"full block replaces", ones, ones, ones, Le64(7) + Le64(6) + Le64(0) + Le32(0), 6, 7, ones, ""},
      {"full block offset beyond int64", 5, 5, ones, Le64(0) + Le64(0) + Le64(UINT64_MAX) + Le32(0), 5, 5, 0,
       "Position/offset 18446744073709551615 is larger than maximum supported 9223372036854775807."},
      {"short block, both sizes", ones, ones, 0, Le64(0x100000005ull) + Le64(5), 5, 0x100000005ll, 0, ""},
      {"short block, compressed size only", ones, 5, 0, Le64(9), 9, 5, 0, ""},
      {"short block, offset only", 5, 5, ones, Le64(0), 5, 5, 0, ""},
      {"short block cut before its value", ones, 5, 0, Le32(9), ones, 5, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Entry entry = Stored("big.bin", "12345");
    // A foreign block comes first, so the reader has to step over its 32 bytes to reach the Zip64
    // block.
    entry.centralExtra = ExtraBlock(0x000A, std::string(32, '\0')) + ExtraBlock(0x0001, c.block);
    Archive archive = Build({entry});
    // The fields are overwritten after the archive is built, as the case needs header values that
    // differ from the entry's real sizes.
    Patch(archive, field::kCentralCompressedSize, c.headerCompressed);
    Patch(archive, field::kCentralSize, c.headerSize);
    Patch(archive, field::kCentralLocalHeaderOffset, c.headerOffset);
    ScratchFolder dir;
    TUnZipper zip;
    ASSERT_EQ(Examine(dir, archive.bytes, zip), c.message);
    if (!c.message.empty()) continue;
    const TFullZipFileEntry& e = zip.Entries().GetFZ(0);
    EXPECT_EQ(e.CompressedSize, c.compressed);
    EXPECT_EQ(e.Size, c.size);
    EXPECT_EQ(e.LocalHeaderOffset, c.offset);
  }
}

TEST(ZipDirectory, DosDateAndTime) {
  struct Case {
    uint16_t date, time;
    LocalDateTime value;
    std::string message;
  };
  // A date packs years since 1980, month and day into 7, 4 and 5 bits: 0x5A8F is 45, 4 and 15,
  // thus 2025-4-15. The shifted rows spell out those fields to reach impossible dates, with 29
  // February valid in 1984 but not in 1981.
  const std::vector<Case> cases = {
      {0x0000, 0x0000, {1980, 1, 1, 0, 0, 0}, ""},
      {0x5A8F, 0x5A3C, {2025, 4, 15, 11, 17, 56}, ""},
      {0x0859, 0xBF7D, {1984, 2, 25, 23, 59, 58}, ""},
      {(4 << 9) | (2 << 5) | 29, 0, {1984, 2, 29, 0, 0, 0}, ""},
      {(1 << 9) | (2 << 5) | 29, 0, {}, "1981-2-29 is not a valid date specification"},
      {(0 << 9) | (13 << 5) | 1, 0, {}, "1980-13-1 is not a valid date specification"},
      {(0 << 9) | (4 << 5) | 31, 0, {}, "1980-4-31 is not a valid date specification"},
      {0x0021, 24 << 11, {}, "24:0:0.0 is not a valid time specification"},
      {0x0021, 60 << 5, {}, "0:60:0.0 is not a valid time specification"},
      {0x0021, 31, {}, "0:0:62.0 is not a valid time specification"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.date << " " << c.time);
    if (c.message.empty()) {
      EXPECT_EQ(ZipDateTimeToDateTime(c.date, c.time), c.value);
      // The way back is checked by decoding again and not by comparing raw numbers, because 0x0000
      // and 0x0021 both mean 1980-1-1.
      const auto back = DateTimeToZipDateTime(c.value);
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(ZipDateTimeToDateTime(back->Date, back->Time), c.value);
    } else {
      EXPECT_EQ(ErrorOf<EConvertError>([&] { ZipDateTimeToDateTime(c.date, c.time); }), c.message);
    }
  }
  EXPECT_FALSE(DateTimeToZipDateTime({1979, 12, 31, 23, 59, 58}).has_value());
  // The seven-bit year could reach 2107, but the supported range is expected to end with 2099.
  EXPECT_FALSE(DateTimeToZipDateTime({2100, 1, 1, 0, 0, 0}).has_value());
  EXPECT_TRUE(DateTimeToZipDateTime({2099, 12, 31, 23, 59, 58}).has_value());
}

TEST(ZipEntry, FolderAndLinkTests) {
  struct Case {
    const char* what;
    uint8_t os;
    uint32_t attributes;
    std::string diskName;
    bool directory, link;
  };
  // With host 0 or 3, attributes other than zero decide and the name is ignored: mode 0x01ED has
  // no type bits, so even "dir\" is no folder. With zero attributes or another host, the trailing
  // separator decides, which is why 0x10 has no effect for host 10.
  const std::vector<Case> cases = {
      {"name with trailing separator, no attributes", 0, 0, "dir\\", true, false},
      {"DOS attributes decide over the name", 0, 0x20, "dir\\", false, false},
      {"DOS folder bit without trailing separator", 0, 0x10, "dir", true, false},
      {"DOS link bit", 0, 0x400, "x", false, true},
      {"Unix folder mode", 3, 0x41ED, "dir", true, false},
      {"Unix mode without type over a folder name", 3, 0x01ED, "dir\\", false, false},
      {"Unix link", 3, 0xA1FF, "x", false, true},
      {"NTFS host keeps the name test", 10, 0x10, "file", false, false},
      {"macOS host keeps the name test", 19, 0x41ED, "dir\\", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFullZipFileEntries entries;
    TFullZipFileEntry& e = entries.Add();
    e.OS = c.os;
    e.Attributes = c.attributes;
    e.SetDiskFileName(c.diskName);
    EXPECT_EQ(e.IsDirectory(), c.directory);
    EXPECT_EQ(e.IsLink(), c.link);
  }
}

TEST(ZipEntry, NameRules) {
  TFullZipFileEntries entries;
  TFullZipFileEntry& e = entries.Add();
  EXPECT_EQ(e.OS, 0);
  EXPECT_EQ(e.Attributes, 0u);
  // An entry points back to the list that holds it.
  EXPECT_EQ(e.Collection(), &entries);
  e.SetDiskFileName("a/b/c.txt");
  EXPECT_EQ(e.DiskFileName, "a\\b\\c.txt");
  EXPECT_EQ(e.GetArchiveFileName(), "a\\b\\c.txt");  // falls back to the disk name
  e.SetArchiveFileName("a\\b\\c.txt");
  EXPECT_EQ(e.ArchiveFileName, "a/b/c.txt");
  // The plain disk name is already set, so this must change the UTF-8 name and nothing else.
  e.SetUTF8DiskFileName("other");
  EXPECT_EQ(e.DiskFileName, "a\\b\\c.txt");  // a present name stays
  EXPECT_EQ(e.GetUTF8DiskFileName(), "other");
  EXPECT_EQ(&entries.GetFZ(0), &e);
}

TEST(ZipReader, SettingsAndArchiveOpening) {
  TUnZipper zip;
  EXPECT_EQ(zip.ChunkSize(), 16384u);
  EXPECT_FALSE(zip.Unzipping());
  // An empty path stays empty, as a lone backslash would mean the drive's root. A backslash is
  // added unless one is there already; "/" does not count as one, so "out/" becomes "out/\".
  const std::vector<std::pair<std::string, std::string>> paths = {
      {"", ""}, {"C:\\Games", "C:\\Games\\"}, {"C:\\Games\\", "C:\\Games\\"}, {"out/", "out/\\"}};
  for (const auto& [given, stored] : paths) {
    zip.SetOutputPath(given);
    EXPECT_EQ(zip.OutputPath(), stored);
  }
  // Has to run before the loop below, which gives the reader a file name.
  EXPECT_EQ(ErrorOf<EZipError>([&] { zip.Examine(); }), "No archive filename for examine operation.");
  ScratchFolder dir;
  // A folder exists but cannot be opened as an archive, and it must give the same error as a
  // missing file. The one reader serves both, so a failed open must not block the next.
  for (const std::string& unreadable : {dir / "missing.zip", dir.Path().string()}) {
    zip.SetFileName(unreadable);
    EXPECT_EQ(ErrorOf<EFOpenError>([&] { zip.Examine(); }), "Unable to open file \"" + unreadable + "\"");
  }
}

}  // namespace
