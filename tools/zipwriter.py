"""Writes ZIP archives record by record: each entry's local header and data, stored or raw Deflate, then the central
directory and the end record. Only the plain form that the project's generators need: no Zip64, no data
descriptors, no comments, no local extra fields; an extra field in the central directory where the caller gives
one. The stand-in pack (tools/make_pack.py) and the benchmark's archives (bench/make_archive.py) are written with
it; the same entries and settings always give the same bytes.

    with open(path, 'wb') as out:
        archive = ZipWriter(out)
        archive.add('readme.txt', [b'text'], dos_time=..., dos_date=...)
        archive.finish()
"""
import struct
import zlib

STORED = 0
DEFLATED = 8

LOCAL_HEADER = struct.Struct('<IHHHHHIIIHH')
CENTRAL_HEADER = struct.Struct('<IHHHHHHIIIHHHHHII')
END_RECORD = struct.Struct('<IHHHHIIH')
LOCAL_SIGNATURE = 0x04034B50
CENTRAL_SIGNATURE = 0x02014B50
END_SIGNATURE = 0x06054B50

# Where the plain records end: beyond these the archive would need Zip64.
MAX_ENTRIES = 0xFFFF
MAX_OFFSET = 0xFFFFFFFF


class NeedsZip64(ValueError):
    """The entries do not fit the plain records."""


def ntfs_times(modified, accessed, created):
    """The NTFS extra block (0x000A): four reserved bytes, then attribute 0x0001 with the three file times as
    Windows FILETIME values (100 ns since 1601)."""
    times = struct.pack('<QQQ', modified, accessed, created)
    body = b'\0' * 4 + struct.pack('<HH', 0x0001, len(times)) + times
    return struct.pack('<HH', 0x000A, len(body)) + body


class ZipWriter:
    """Entries go to `out`, a binary file open for writing and seeking, in the order they are added."""

    def __init__(self, out):
        self._out = out
        self._central = []

    def add(self, name, chunks, *, method=DEFLATED, level=6, mem_level=8, dos_time=0, dos_date=0,
            version_made_by=20, version_needed=20, external_attributes=0, central_extra=b''):
        """One entry: `name` in ASCII, its content as an iterable of byte strings, taken one at a time. Deflate
        runs at `level` and `mem_level` with a 32 KiB window. `version_made_by` carries the host in its high byte,
        `external_attributes` what that host writes there."""
        raw_name = name.encode('ascii')
        offset = self._out.tell()
        if offset > MAX_OFFSET:
            raise NeedsZip64(f'entry "{name}" would start beyond 4 GiB')
        # The header's sizes and CRC are known only after the data: room first, the header once the data is out.
        self._out.write(b'\0' * (LOCAL_HEADER.size + len(raw_name)))
        compressor = zlib.compressobj(level, zlib.DEFLATED, -15, mem_level) if method == DEFLATED else None
        crc = size = packed = 0
        for chunk in chunks:
            crc = zlib.crc32(chunk, crc)
            size += len(chunk)
            data = compressor.compress(chunk) if compressor else chunk
            packed += len(data)
            self._out.write(data)
        if compressor:
            data = compressor.flush()
            packed += len(data)
            self._out.write(data)
        if size > MAX_OFFSET or packed > MAX_OFFSET:
            raise NeedsZip64(f'entry "{name}" is larger than 4 GiB')
        end = self._out.tell()
        self._out.seek(offset)
        self._out.write(LOCAL_HEADER.pack(LOCAL_SIGNATURE, version_needed, 0, method, dos_time, dos_date, crc, packed,
                                          size, len(raw_name), 0) + raw_name)
        self._out.seek(end)
        self._central.append(CENTRAL_HEADER.pack(CENTRAL_SIGNATURE, version_made_by, version_needed, 0, method,
                                                 dos_time, dos_date, crc, packed, size, len(raw_name),
                                                 len(central_extra), 0, 0, 0, external_attributes, offset)
                             + raw_name + central_extra)

    def finish(self):
        """The central directory and the end record, after the last entry."""
        directory_offset = self._out.tell()
        directory = b''.join(self._central)
        if len(self._central) > MAX_ENTRIES or directory_offset + len(directory) > MAX_OFFSET:
            raise NeedsZip64(f'{len(self._central)} entries, directory ending at {directory_offset + len(directory)}')
        self._out.write(directory)
        self._out.write(END_RECORD.pack(END_SIGNATURE, 0, 0, len(self._central), len(self._central), len(directory),
                                        directory_offset, 0))
