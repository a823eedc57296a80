#!/usr/bin/env python3
"""Builds the stand-in add-on archive from the files of one folder.

  tools/make_pack.py SOURCE-DIR OUTPUT.zip

The archive keeps to exactly the ZIP subset of the publisher's pack, so the reader meets nothing the real pack
would not give it: entries in the root only, ASCII names of at most 23 characters, Deflate everywhere, flags 0,
version needed 2.0, host byte 0 (MS-DOS), external attributes 0x20 (archive), no Zip64, no comments, no local
extra fields, and one NTFS extra field (0x000A) with three file times in each central directory entry.
Every time stored is fixed, so the same sources always give the same bytes.
"""
import io
import os
import sys

sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the writer
from zipwriter import NeedsZip64, ZipWriter, ntfs_times  # noqa: E402

MAX_NAME = 23
VERSION_MADE_BY = 63        # 6.3, host byte 0
VERSION_NEEDED = 20
ATTRIBUTE_ARCHIVE = 0x20

# 2021-09-01 12:00:00, the stand-in's release time; DOS form and Windows FILETIME (100 ns since 1601).
DOS_TIME = (12 << 11) | (0 << 5) | 0
DOS_DATE = ((2021 - 1980) << 9) | (9 << 5) | 1
FILETIME = (1630497600 + 11644473600) * 10_000_000


def check_name(name):
    if len(name) > MAX_NAME or not name.isascii() or '/' in name or '\\' in name:
        raise SystemExit(f'make_pack.py: "{name}" is not a root ASCII name of at most {MAX_NAME} characters')


def build(entries):
    """entries: list of (name, bytes) -> archive bytes."""
    for name, _ in entries:
        check_name(name)
    archive = io.BytesIO()
    writer = ZipWriter(archive)
    for name, data in entries:
        writer.add(name, [data], level=9, mem_level=9, dos_time=DOS_TIME, dos_date=DOS_DATE,
                   version_made_by=VERSION_MADE_BY, version_needed=VERSION_NEEDED,
                   external_attributes=ATTRIBUTE_ARCHIVE, central_extra=ntfs_times(FILETIME, FILETIME, FILETIME))
    try:
        writer.finish()
    except NeedsZip64:
        raise SystemExit('make_pack.py: the archive would need Zip64')
    return archive.getvalue()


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
