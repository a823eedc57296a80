#!/usr/bin/env python3
"""Builds the stand-in add-on archive from the files of one folder.

  tools/make_pack.py SOURCE-DIR OUTPUT.zip

The archive keeps to exactly the ZIP subset of the publisher's pack, so the reader meets nothing the real pack
would not give it: entries in the root only, ASCII names of at most 23 characters, Deflate everywhere, flags 0,
version needed 2.0, host byte 0 (MS-DOS), external attributes 0x20 (archive), no Zip64, no comments, no local
extra fields, and one NTFS extra field (0x000A) with three file times in each central directory entry.
Every time stored is fixed, so the same sources always give the same bytes.
"""
import os
import struct
import sys
import zlib

MAX_NAME = 23
VERSION_MADE_BY = 63        # 6.3, host byte 0
VERSION_NEEDED = 20
METHOD_DEFLATE = 8
ATTRIBUTE_ARCHIVE = 0x20

# 2021-09-01 12:00:00, the stand-in's release time; DOS form and Windows FILETIME (100 ns since 1601).
DOS_TIME = (12 << 11) | (0 << 5) | 0
DOS_DATE = ((2021 - 1980) << 9) | (9 << 5) | 1
FILETIME = (1630497600 + 11644473600) * 10_000_000


def deflate(data):
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return compressor.compress(data) + compressor.flush()


def ntfs_extra():
    times = struct.pack('<QQQ', FILETIME, FILETIME, FILETIME)  # modified, accessed, created
    body = b'\0' * 4 + struct.pack('<HH', 0x0001, len(times)) + times
    return struct.pack('<HH', 0x000A, len(body)) + body


def check_name(name):
    if len(name) > MAX_NAME or not name.isascii() or '/' in name or '\\' in name:
        raise SystemExit(f'make_pack.py: "{name}" is not a root ASCII name of at most {MAX_NAME} characters')


def build(entries):
    """entries: list of (name, bytes) -> archive bytes."""
    archive, directory = b'', b''
    for name, data in entries:
        check_name(name)
        raw_name = name.encode('ascii')
        packed = deflate(data)
        crc = zlib.crc32(data)
        offset = len(archive)
        archive += struct.pack('<IHHHHHIIIHH', 0x04034B50, VERSION_NEEDED, 0, METHOD_DEFLATE, DOS_TIME, DOS_DATE,
                               crc, len(packed), len(data), len(raw_name), 0) + raw_name + packed
        extra = ntfs_extra()
        directory += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, VERSION_MADE_BY, VERSION_NEEDED, 0,
                                 METHOD_DEFLATE, DOS_TIME, DOS_DATE, crc, len(packed), len(data), len(raw_name),
                                 len(extra), 0, 0, 0, ATTRIBUTE_ARCHIVE, offset) + raw_name + extra
    if len(entries) > 0xFFFF or len(archive) + len(directory) > 0xFFFFFFFF:
        raise SystemExit('make_pack.py: the archive would need Zip64')
    end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(entries), len(entries), len(directory), len(archive), 0)
    return archive + directory + end


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    source, output = sys.argv[1], sys.argv[2]
    entries = []
    for name in sorted(os.listdir(source)):
        path = os.path.join(source, name)
        if not os.path.isfile(path):
            raise SystemExit(f'make_pack.py: "{name}" is not a file; the pack has no folders')
        with open(path, 'rb') as f:
            entries.append((name, f.read()))
    data = build(entries)
    with open(output + '.tmp', 'wb') as f:
        f.write(data)
    os.replace(output + '.tmp', output)


if __name__ == '__main__':
    main()
