#!/usr/bin/env python3
"""Reads the installer's executable as a PE file, for the release command and the verifier.

  tools/pe_file.py compare BUILD SIGNED    whether SIGNED is BUILD plus an Authenticode signature: exit 0 when it
                                           is, else exit 1 with what differs on standard output
  tools/pe_file.py resource EXE NAME OUT   writes the RCDATA resource NAME (a name, or a number) of EXE to OUT

A signing tool changes three things of the file it signs, and nothing else: it fills in the header's checksum and
the certificate table's entry in the data directories, and appends the table (after zeros up to an 8-byte
boundary). The signature's digest leaves out exactly these, so "the same build plus a signature" is decided by
the bytes; whether the signature's digest is this build's, osslsigncode tells.
"""
import struct
import sys

RT_RCDATA = 10
PE32_PLUS = 0x20B
CERTIFICATE_TABLE = 4  # the data directory's entry for the signature
RESOURCE_TABLE = 2


class NotExecutable(Exception):
    pass


class PeFile:
    """The headers' places and the section table of a 64-bit PE file held in memory."""

    def __init__(self, data, name):
        self.data = data
        if data[:2] != b'MZ' or len(data) < 0x40:
            raise NotExecutable(f'{name} is not a Windows executable')
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        if data[pe:pe + 4] != b'PE\0\0':
            raise NotExecutable(f'{name} is not a Windows executable')
        section_count, optional_size = struct.unpack_from('<H12xH', data, pe + 6)
        optional = pe + 24
        if struct.unpack_from('<H', data, optional)[0] != PE32_PLUS:
            raise NotExecutable(f'{name} is not a 64-bit Windows executable')
        self.checksum = optional + 64
        self.directories = optional + 112
        first = optional + optional_size
        self.sections = []
        for at in range(first, first + 40 * section_count, 40):
            name_bytes, virtual_size, rva, raw_size, raw_offset = struct.unpack_from('<8sIIII', data, at)
            self.sections.append((name_bytes.rstrip(b'\0').decode(errors='replace'), rva, virtual_size,
                                  raw_offset, raw_size))

    def directory(self, index):
        """(place of the entry, its address, its size)"""
        at = self.directories + 8 * index
        return (at, ) + struct.unpack_from('<II', self.data, at)

    def where(self, offset):
        """What a file offset belongs to, as a message names it."""
        for name, _, _, raw_offset, raw_size in self.sections:
            if raw_offset <= offset < raw_offset + raw_size:
                return f'section {name}'
        return 'the headers' if offset < min(s[3] for s in self.sections) else 'no section'

    def file_offset(self, rva):
        for _, section_rva, virtual_size, raw_offset, raw_size in self.sections:
            if section_rva <= rva < section_rva + max(virtual_size, raw_size):
                return raw_offset + rva - section_rva
        raise NotExecutable(f'address 0x{rva:x} is in no section')


def differences(build, signed):
    """What keeps SIGNED from being BUILD plus a signature, as lines; empty when nothing does."""
    build_pe, signed_pe = PeFile(build, 'the build'), PeFile(signed, 'the file')
    entry, table, table_size = signed_pe.directory(CERTIFICATE_TABLE)
    if len(signed) < len(build):
        return [f'it has {len(signed)} bytes, fewer than the build\'s {len(build)}']
    # What a signing tool writes into the build's own bytes; an unsigned file must match them all.
    allowed = set()
    if table_size:
        allowed = set(range(build_pe.checksum, build_pe.checksum + 4)) | set(range(entry, entry + 8))
    changed = []
    for start in range(0, len(build), 1 << 16):
        if build[start:start + (1 << 16)] != signed[start:start + (1 << 16)]:
            changed += [at for at in range(start, min(start + (1 << 16), len(build)))
                        if build[at] != signed[at] and at not in allowed]
    lines = []
    if changed:
        places = dict.fromkeys(build_pe.where(at) for at in changed)
        lines.append(f'bytes that differ from the build: {len(changed)}, the first at offset 0x{changed[0]:x}, in '
                     + ', '.join(places))
    if table_size == 0:
        if len(signed) > len(build):
            lines.append(f'bytes after the build\'s end: {len(signed) - len(build)}')
        return lines + ['it carries no signature']
    aligned = (len(build) + 7) & ~7
    if table != aligned:
        lines.append(f'its signature starts at offset 0x{table:x}, not at the build\'s end 0x{aligned:x}')
    elif any(signed[len(build):table]):
        lines.append('the bytes between the build\'s end and its signature are not zeros')
    if table + table_size != len(signed):
        lines.append(f'bytes after its signature: {len(signed) - table - table_size}')
    return lines


def resource(data, wanted, name):
    """The RCDATA resource named WANTED (a name, or a number as text), in its first language."""
    pe = PeFile(data, name)
    _, rva, size = pe.directory(RESOURCE_TABLE)
    if size == 0:
        raise NotExecutable(f'{name} has no resources')
    base = pe.file_offset(rva)

    def entries(directory):
        """The (id or name, offset, is a subdirectory) of one resource directory."""
        named, numbered = struct.unpack_from('<HH', data, base + directory + 12)
        for at in range(base + directory + 16, base + directory + 16 + 8 * (named + numbered), 8):
            key, target = struct.unpack_from('<II', data, at)
            if key & 0x80000000:
                length = struct.unpack_from('<H', data, base + (key & 0x7FFFFFFF))[0]
                start = base + (key & 0x7FFFFFFF) + 2
                key = data[start:start + 2 * length].decode('utf-16-le')
            yield str(key), target & 0x7FFFFFFF, bool(target & 0x80000000)

    for kind, kinds, _ in entries(0):
        if kind != str(RT_RCDATA):
            continue
        for key, languages, _ in entries(kinds):
            if key == wanted:
                _, entry, _ = next(entries(languages))
                data_rva, data_size = struct.unpack_from('<II', data, base + entry)
                start = pe.file_offset(data_rva)
                return data[start:start + data_size]
    raise NotExecutable(f'{name} has no RCDATA resource {wanted}')


def main(arguments):
    def read(path):
        with open(path, 'rb') as f:
            return f.read()

    try:
        if arguments[:1] == ['compare'] and len(arguments) == 3:
            lines = differences(read(arguments[1]), read(arguments[2]))
            print('\n'.join(lines) if lines else 'the same build plus a signature')
            return 1 if lines else 0
        if arguments[:1] == ['resource'] and len(arguments) == 4:
            with open(arguments[3], 'wb') as f:
                f.write(resource(read(arguments[1]), arguments[2], arguments[1]))
            return 0
    except (NotExecutable, struct.error) as failure:
        print(failure if isinstance(failure, NotExecutable) else f'not a whole Windows executable ({failure})')
        return 1
    print(__doc__.split('\n\n')[1], file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
