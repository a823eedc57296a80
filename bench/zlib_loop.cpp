// The benchmark's baseline: a plain zlib inflate-and-write loop over an archive's entries, in the manner of
// zlib's own zpipe example (16 KiB in, 16 KiB out, crc32() on the output). It takes the entry list from the
// reader's directory read and does everything after that with bare zlib and POSIX calls.
//   zlib_loop ARCHIVE OUTDIR
#include "zip/unzipper.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>

namespace {

constexpr size_t kChunk = 16384;

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool InflateEntry(int archive, off_t data, int out, uint32_t expectedCrc) {
  unsigned char in[kChunk], buffer[kChunk];
  z_stream zs{};
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
  uLong crc = crc32(0, nullptr, 0);
  int result = Z_OK;
  do {
    const ssize_t got = pread(archive, in, kChunk, data);
    if (got <= 0) break;
    data += got;
    zs.next_in = in;
    zs.avail_in = static_cast<uInt>(got);
    do {
      zs.next_out = buffer;
      zs.avail_out = kChunk;
      result = inflate(&zs, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END) break;
      const size_t have = kChunk - zs.avail_out;
      crc = crc32(crc, buffer, static_cast<uInt>(have));
      if (write(out, buffer, have) != static_cast<ssize_t>(have)) result = Z_ERRNO;
    } while (zs.avail_out == 0 && result == Z_OK);
  } while (result == Z_OK);
  inflateEnd(&zs);
  return result == Z_STREAM_END && crc == expectedCrc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ARCHIVE OUTDIR\n", argv[0]);
    return 2;
  }
  TUnZipper zip;
  zip.SetFileName(argv[1]);
  zip.Examine();
  const int archive = open(argv[1], O_RDONLY);
  for (size_t i = 0; i < zip.Entries().Count(); ++i) {
    const TFullZipFileEntry& entry = zip.Entries().GetFZ(i);
    unsigned char header[30];
    if (pread(archive, header, sizeof header, entry.LocalHeaderOffset) != sizeof header) return 1;
    const off_t data = entry.LocalHeaderOffset + 30 + Le16(header + 26) + Le16(header + 28);
    const std::string name = std::string(argv[2]) + "/" + entry.ArchiveFileName;
    const int out = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || !InflateEntry(archive, data, out, entry.Crc32)) {
      std::fprintf(stderr, "failed: %s\n", name.c_str());
      return 1;
    }
    close(out);
  }
  close(archive);
  return 0;
}
