// The Windows benchmark's baseline: a plain Win32 loop over an archive's entries, with the fewest file calls an
// extraction can make. It reads the central directory itself, inflates each entry with bare zlib (or copies it
// when stored), checks its CRC-32, writes it with CreateFileW and WriteFile in pieces of 256 KiB, and sets the
// modification time and the attributes through the handle that wrote the data, in one call, before closing it.
// A file whose folder is missing gets its folders from CreateDirectoryW and a second try.
// Written for the benchmark's own archives: no Zip64, no encryption, no data descriptors, no checks of the names.
//   win32_loop ARCHIVE OUTDIR
#include "base/handles.h"

#include <windows.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWritePiece = 256 * 1024;
constexpr DWORD kReadPiece = 64 * 1024;

struct Entry {
  std::wstring name;  // as in the archive, "/" separated
  uint16_t flags = 0;
  uint16_t method = 0;
  uint16_t dosTime = 0;
  uint16_t dosDate = 0;
  uint32_t crc = 0;
  uint32_t packedSize = 0;
  uint8_t host = 0;
  uint32_t external = 0;
  uint32_t localHeader = 0;
};

uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const unsigned char* p) { return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16; }

[[noreturn]] void Fail(const std::wstring& what) {
  std::fwprintf(stderr, L"win32_loop: %ls (error %lu)\n", what.c_str(), GetLastError());
  std::exit(1);
}

// One positioned read: the archive's handle is synchronous, so the offset travels in the OVERLAPPED.
void ReadAt(HANDLE file, uint64_t offset, void* buffer, DWORD size) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  if (!ReadFile(file, buffer, size, &got, &at) || got != size) Fail(L"archive read");
}

std::vector<Entry> ReadDirectory(HANDLE archive) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(archive, &size)) Fail(L"archive size");
  // The end record is 22 bytes, followed by a comment of at most 65,535.
  const DWORD tail = static_cast<DWORD>(std::min<LONGLONG>(size.QuadPart, 22 + 65535));
  std::vector<unsigned char> end(tail);
  ReadAt(archive, size.QuadPart - tail, end.data(), tail);
  size_t at = tail - 22;
  while (Le32(&end[at]) != 0x06054B50) {
    if (at == 0) Fail(L"no end of central directory record");
    --at;
  }
  const uint16_t count = Le16(&end[at + 10]);
  std::vector<unsigned char> directory(Le32(&end[at + 12]));
  ReadAt(archive, Le32(&end[at + 16]), directory.data(), static_cast<DWORD>(directory.size()));

  std::vector<Entry> entries(count);
  const unsigned char* p = directory.data();
  for (Entry& entry : entries) {
    entry.host = p[5];
    entry.flags = Le16(p + 8);
    entry.method = Le16(p + 10);
    entry.dosTime = Le16(p + 12);
    entry.dosDate = Le16(p + 14);
    entry.crc = Le32(p + 16);
    entry.packedSize = Le32(p + 20);
    const uint16_t nameLength = Le16(p + 28);
    entry.external = Le32(p + 38);
    entry.localHeader = Le32(p + 42);
    // The name's code page: UTF-8 when flag bit 11 says so, the system's ANSI one otherwise.
    const UINT codePage = (entry.flags & 0x0800) ? CP_UTF8 : CP_ACP;
    const char* name = reinterpret_cast<const char*>(p + 46);
    entry.name.resize(MultiByteToWideChar(codePage, 0, name, nameLength, nullptr, 0));
    MultiByteToWideChar(codePage, 0, name, nameLength, entry.name.data(), static_cast<int>(entry.name.size()));
    p += 46 + nameLength + Le16(p + 30) + Le16(p + 32);
  }
  return entries;
}

// The FAT attributes the entry asks for; 0 leaves the system's own.
DWORD Attributes(const Entry& entry) {
  switch (entry.host) {
    case 0:   // FAT
    case 6:   // HPFS
    case 10:  // NTFS
    case 14:  // VFAT
      return entry.external;
    case 3: {  // Unix: the mode in the high half
      const uint32_t mode = entry.external >> 16;
      const size_t slash = entry.name.find_last_of(L'/', entry.name.size() - 2);
      const wchar_t first = entry.name[slash == std::wstring::npos ? 0 : slash + 1];
      DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
      if ((mode & 0xF000) == 0x4000) attributes |= FILE_ATTRIBUTE_DIRECTORY;
      if (first == L'.') attributes |= FILE_ATTRIBUTE_HIDDEN;
      if (!(mode & 0200)) attributes |= FILE_ATTRIBUTE_READONLY;
      return attributes;
    }
    default:
      return 0;
  }
}

// Time and attributes in one call through an open handle: the DOS time is local time.
void SetTimeAndAttributes(HANDLE file, const Entry& entry) {
  FILETIME local{}, utc{};
  FILE_BASIC_INFO info{};
  if (DosDateTimeToFileTime(entry.dosDate, entry.dosTime, &local) && LocalFileTimeToFileTime(&local, &utc)) {
    info.LastWriteTime.LowPart = utc.dwLowDateTime;
    info.LastWriteTime.HighPart = static_cast<LONG>(utc.dwHighDateTime);
  }
  info.FileAttributes = Attributes(entry);
  SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info);
}

// Every folder on the way to the name's last separator, below the output folder, which exists.
void CreateFolders(const std::wstring& path, size_t below) {
  for (size_t sep = path.find(L'\\', below + 1); sep != std::wstring::npos; sep = path.find(L'\\', sep + 1)) {
    CreateDirectoryW(path.substr(0, sep).c_str(), nullptr);
  }
}

class Writer {
public:
  explicit Writer(HANDLE file) : file_(file) {}
  void Write(const unsigned char* data, DWORD size) {
    if (size == 0) return;
    DWORD written = 0;
    if (!WriteFile(file_, data, size, &written, nullptr) || written != size) Fail(L"write");
    crc_ = crc32(crc_, data, size);
  }
  uLong Crc() const { return crc_; }

private:
  HANDLE file_;
  uLong crc_ = crc32(0, nullptr, 0);
};

void CopyStored(HANDLE archive, uint64_t data, uint32_t size, std::vector<unsigned char>& out, Writer& writer) {
  while (size > 0) {
    const DWORD piece = std::min<DWORD>(size, kWritePiece);
    ReadAt(archive, data, out.data(), piece);
    writer.Write(out.data(), piece);
    data += piece;
    size -= piece;
  }
}

// A raw Deflate decoder, ended on every path.
class Decoder {
public:
  Decoder() {
    if (inflateInit2(&zs_, -MAX_WBITS) != Z_OK) Fail(L"inflateInit2");
  }
  ~Decoder() { inflateEnd(&zs_); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  z_stream& get() { return zs_; }

private:
  z_stream zs_{};
};

void Inflate(HANDLE archive, uint64_t data, uint32_t packedSize, std::vector<unsigned char>& in,
             std::vector<unsigned char>& out, Writer& writer) {
  Decoder decoder;
  z_stream& zs = decoder.get();
  int result = Z_OK;
  zs.next_out = out.data();
  zs.avail_out = kWritePiece;
  while (result != Z_STREAM_END) {
    if (zs.avail_in == 0 && packedSize > 0) {
      const DWORD piece = std::min<DWORD>(packedSize, kReadPiece);
      ReadAt(archive, data, in.data(), piece);
      data += piece;
      packedSize -= piece;
      zs.next_in = in.data();
      zs.avail_in = piece;
    }
    result = inflate(&zs, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) Fail(L"inflate");
    if (zs.avail_out == 0 || result == Z_STREAM_END) {
      writer.Write(out.data(), kWritePiece - zs.avail_out);
      zs.next_out = out.data();
      zs.avail_out = kWritePiece;
    }
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fwprintf(stderr, L"usage: %ls ARCHIVE OUTDIR\n", argv[0]);
    return 2;
  }
  const FileHandle archive(
      CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!archive) Fail(std::wstring(L"cannot open ") + argv[1]);
  const std::wstring folder = argv[2];
  std::vector<unsigned char> in(kReadPiece), out(kWritePiece);
  for (const Entry& entry : ReadDirectory(archive.get())) {
    std::wstring path = folder + L'\\' + entry.name;
    for (wchar_t& c : path) {
      if (c == L'/') c = L'\\';
    }
    if (path.back() == L'\\') {
      CreateFolders(path, folder.size());
      path.pop_back();
      const FileHandle made(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
      if (made) SetTimeAndAttributes(made.get(), entry);
      continue;
    }
    unsigned char local[30];
    ReadAt(archive.get(), entry.localHeader, local, sizeof local);
    const uint64_t data = entry.localHeader + 30ull + Le16(local + 26) + Le16(local + 28);

    const auto create = [&path] {
      return FileHandle(
          CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    FileHandle file = create();
    if (!file && GetLastError() == ERROR_PATH_NOT_FOUND) {
      CreateFolders(path, folder.size());
      file = create();
    }
    if (!file) Fail(L"cannot create " + path);
    Writer writer(file.get());
    if (entry.method == 0) {
      CopyStored(archive.get(), data, entry.packedSize, out, writer);
    } else {
      Inflate(archive.get(), data, entry.packedSize, in, out, writer);
    }
    if (writer.Crc() != entry.crc) Fail(L"CRC mismatch in " + path);
    SetTimeAndAttributes(file.get(), entry);
  }
  return 0;
}
