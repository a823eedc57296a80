// Writes the fuzz seeds, small archives that between them use every feature the reader parses:
//   fuzz_write_seeds FOLDER
#include "tests/support/files.h"
#include "tests/support/zip_fixture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using fixture::Entry;

// Builds the entries first, then groups them into archives by feature. The entries are copied into
// each list, so the stored one can serve in three archives.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string text = "The quick brown fox jumps over the lazy dog. 0123456789\n";
  std::string big;
  // 400 times 56 bytes gives 22400 bytes of repeating text, which deflates well.
  for (int i = 0; i < 400; ++i) big += text;

  Entry stored = fixture::Stored("stored.txt", text);
  Entry deflated = fixture::Deflated("folder/deflated.txt", big);
  Entry folder = fixture::Stored("folder/", "");
  Entry unixFile = fixture::Deflated("unix.sh", text);
  // The high byte 3 marks a Unix host, so the upper half of the attributes is a file mode: 0x81ED
  // is octal 100755, a regular executable file.
  unixFile.versionMadeBy = 0x0314;
  unixFile.externalAttributes = 0x81ED0000u;
  Entry dosFile = fixture::Stored("dos\\name.txt", text);
  // DOS attributes: read-only (0x01) plus archive (0x20).
  dosFile.externalAttributes = 0x21;
  Entry described = fixture::Deflated("described.bin", big);
  described.dataDescriptor = true;
  Entry storedDescribed = fixture::Stored("stored-described.txt", text);
  storedDescribed.dataDescriptor = true;
  Entry unicode = fixture::Stored("caf\x82.txt", text);
  // The raw name holds the single byte 0x82, while the block gives the same name in UTF-8. The
  // block is built from the raw name because it carries that name's checksum.
  unicode.centralExtra = fixture::UnicodePathBlock(unicode.name, "caf\xC3\xA9.txt");
  unicode.localExtra = unicode.centralExtra;
  Entry zip64Full = fixture::Stored("zip64-full.txt", text);
  // In order: size, compressed size, header offset, disk number. Both sizes are equal because the
  // entry is stored. Offset 0 holds only while this entry comes first in its archive.
  zip64Full.centralExtra = fixture::ExtraBlock(
      0x0001, fixture::Le64(text.size()) + fixture::Le64(text.size()) + fixture::Le64(0) + fixture::Le32(0));
  zip64Full.localExtra = zip64Full.centralExtra;
  Entry utf8 = fixture::Deflated("\xE4\xB8\x96\xE7\x95\x8C.txt", text);
  // Bit 11 declares the name to be UTF-8.
  utf8.flags = 0x0800;

  fixture::Options zip64Options;
  zip64Options.zip64 = true;
  fixture::Options commentOptions;
  commentOptions.comment = "an archive comment";
  commentOptions.trailing = "trailing";

  const std::vector<std::pair<std::string, fixture::Archive>> seeds = {
      {"basic.zip", fixture::Build({stored, folder, deflated})},
      {"hosts.zip", fixture::Build({unixFile, dosFile})},
      {"descriptors.zip", fixture::Build({described, storedDescribed})},
      {"names.zip", fixture::Build({unicode, utf8})},
      {"zip64.zip", fixture::Build({zip64Full, stored}, zip64Options)},
      {"comment.zip", fixture::Build({stored}, commentOptions)},
  };
  for (const auto& [name, zip] : seeds) {
    WriteWholeFile(std::filesystem::path(argv[1]) / name, zip.bytes);
  }
  return 0;
}
