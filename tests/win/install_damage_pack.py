#!/usr/bin/env python3
"""Writes a copy of a ZIP archive in which one entry's CRC-32 is wrong, in its local header and in the central
directory alike, so that the entry decodes completely and then fails its check.

  install_damage_pack.py ARCHIVE.zip DAMAGED.zip ENTRY-NAME
"""
import struct
import sys


def main():
    source, output, wanted = sys.argv[1], sys.argv[2], sys.argv[3].encode('ascii')
    data = bytearray(open(source, 'rb').read())
    end = data.rfind(b'PK\x05\x06')
    count, _, directory = struct.unpack_from('<HII', data, end + 10)
    at = directory
    for _ in range(count):
        name_length, extra_length, comment_length = struct.unpack_from('<HHH', data, at + 28)
        local = struct.unpack_from('<I', data, at + 42)[0]
        if bytes(data[at + 46:at + 46 + name_length]) == wanted:
            crc = struct.unpack_from('<I', data, at + 16)[0] ^ 0xFFFFFFFF
            struct.pack_into('<I', data, at + 16, crc)
            struct.pack_into('<I', data, local + 14, crc)
            open(output, 'wb').write(data)
            return
        at += 46 + name_length + extra_length + comment_length
    raise SystemExit(f'install_damage_pack.py: no entry "{sys.argv[3]}"')


if __name__ == '__main__':
    main()
