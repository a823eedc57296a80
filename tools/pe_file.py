#!/usr/bin/env python3
"""Reads the installer's executable as a PE file, for the release command and the verifier.

  tools/pe_file.py compare BUILD SIGNED    whether SIGNED is BUILD plus an Authenticode signature: exit 0 when it
                                           is, else exit 1 with what differs on standard output
  tools/pe_file.py resource EXE NAME OUT   writes the RCDATA resource NAME (a name, or a number) of EXE to OUT
  tools/pe_file.py signature EXE OUT       writes the signature (PKCS#7, DER) of EXE to OUT; exit 1 with the reason
                                           when its certificate table holds anything but that and its padding, or
                                           exit 3 when EXE carries no signature

A signing tool changes three things of the file it signs, and nothing else: it fills in the header's checksum and
the certificate table's entry in the data directories, and appends the table (after zeros up to an 8-byte
boundary). The signature's digest leaves out exactly these, so "the same build plus a signature" is decided by
the bytes; whether the signature's digest is this build's, osslsigncode tells. The table itself is read here: the
digest leaves it out, so any byte in it beside the signature would ride along unsigned.

The files are mapped, not read: a download is hostile and may be of any size, and every offset in it is checked
before it is used, so a damaged file gives a reason, never a read outside it.
"""
import mmap
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import der  # noqa: E402

RT_RCDATA = 10
PE32_PLUS = 0x20B
CERTIFICATE_TABLE = 4  # the data directory's entry for the signature
RESOURCE_TABLE = 2
WIN_CERT_REVISION_2_0 = 0x0200
WIN_CERT_TYPE_PKCS_SIGNED_DATA = 0x0002


class NotExecutable(Exception):
    pass


class PeFile:
    """The headers' places and the section table of a 64-bit PE file (its bytes, or its mapping)."""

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
        return 'the headers' if offset < min((s[3] for s in self.sections), default=0) else 'no section'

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


def signature(data, name):
    """Where the signature (the PKCS#7) lies in DATA, as (start, end), after checking that the certificate table
    holds that one certificate and nothing but zeros to its 8-byte end; None when DATA is unsigned."""
    pe = PeFile(data, name)
    _, table, size = pe.directory(CERTIFICATE_TABLE)
    if size == 0:
        return None
    if table + size != len(data):
        end = 'beyond its end' if table + size > len(data) else f'{len(data) - table - size} bytes before its end'
        raise NotExecutable(f'its certificate table does not end with the file but {end}')
    if table % 8 or size % 8 or size < 16:
        raise NotExecutable(f'its certificate table is not of 8-byte units')
    length, revision, kind = struct.unpack_from('<IHH', data, table)
    if revision != WIN_CERT_REVISION_2_0 or kind != WIN_CERT_TYPE_PKCS_SIGNED_DATA:
        raise NotExecutable(f'its certificate table holds no Authenticode signature first')
    if not 8 < length <= size:
        raise NotExecutable(f'its certificate table gives its signature {length} bytes, in a table of {size}')
    try:
        pkcs7 = der.element(data, table + 8, table + length)
    except der.Damaged as failure:
        raise NotExecutable(f'its signature is damaged ({failure})')
    after = table + size - pkcs7.end
    if after >= 8 or any(data[pkcs7.end:table + size]):
        raise NotExecutable(f'its certificate table holds {after} byte{"s" if after != 1 else ""} after the '
                            'signature, more than the zeros up to 8 bytes')
    return pkcs7.start, pkcs7.end


def resource(data, wanted, name):
    """The RCDATA resource named WANTED (a name, or a number as text), in its first language, as (start, end)."""
    pe = PeFile(data, name)
    _, rva, size = pe.directory(RESOURCE_TABLE)
    if size == 0:
        raise NotExecutable(f'{name} has no resources')
    base = pe.file_offset(rva)

    def damaged(what):
        return NotExecutable(f'{name}: its resource directory is damaged: {what}')

    def field(at, layout, what):
        if not 0 <= at <= len(data) - struct.calcsize(layout):
            raise damaged(f'{what} at offset 0x{at:x} lies outside the file')
        return struct.unpack_from(layout, data, at)

    def entries(directory):
        """The (id or name, offset, is a subdirectory) of one resource directory."""
        named, numbered = field(base + directory + 12, '<HH', 'a directory')
        for at in range(base + directory + 16, base + directory + 16 + 8 * (named + numbered), 8):
            key, target = field(at, '<II', 'a directory entry')
            if key & 0x80000000:
                start = base + (key & 0x7FFFFFFF)
                length, = field(start, '<H', 'a name')
                if start + 2 + 2 * length > len(data):
                    raise damaged(f'the name at offset 0x{start:x} runs past the end of the file')
                key = bytes(data[start + 2:start + 2 + 2 * length]).decode('utf-16-le', errors='replace')
            yield str(key), target & 0x7FFFFFFF, bool(target & 0x80000000)

    for kind, kinds, below in entries(0):
        if kind != str(RT_RCDATA):
            continue
        if not below:
            raise damaged('the RCDATA entry is no directory')
        for key, languages, below in entries(kinds):
            if key != wanted:
                continue
            language = next(entries(languages), None) if below else None
            if language is None or language[2]:
                raise damaged(f'the resource {wanted} has no data entry')
            data_rva, data_size = field(base + language[1], '<II', 'a data entry')
            start = pe.file_offset(data_rva)
            if start + data_size > len(data):
                raise damaged(f'the resource {wanted} runs past the end of the file')
            return start, start + data_size
    raise NotExecutable(f'{name} has no RCDATA resource {wanted}')


def write(data, span, path):
    """Writes DATA[SPAN] to PATH a piece at a time: a resource may be as large as the file."""
    with open(path, 'wb') as f:
        for at in range(span[0], span[1], 1 << 20):
            f.write(data[at:min(at + (1 << 20), span[1])])


def mapped(path):
    """PATH's bytes, mapped read-only (an empty file as empty bytes, which mmap refuses)."""
    with open(path, 'rb') as f:
        if os.fstat(f.fileno()).st_size == 0:
            return b''
        return mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)


def main(arguments):
    try:
        if arguments[:1] == ['compare'] and len(arguments) == 3:
            lines = differences(mapped(arguments[1]), mapped(arguments[2]))
            print('\n'.join(lines) if lines else 'the same build plus a signature')
            return 1 if lines else 0
        if arguments[:1] == ['resource'] and len(arguments) == 4:
            data = mapped(arguments[1])
            write(data, resource(data, arguments[2], arguments[1]), arguments[3])
            return 0
        if arguments[:1] == ['signature'] and len(arguments) == 3:
            data = mapped(arguments[1])
            span = signature(data, arguments[1])
            if span is None:
                return 3
            write(data, span, arguments[2])
            return 0
    except (NotExecutable, struct.error) as failure:
        print(failure if isinstance(failure, NotExecutable) else f'not a whole Windows executable ({failure})')
        return 1
    except OSError as failure:
        print(f'{failure.filename}: {failure.strerror}')
        return 1
    print(__doc__.split('\n\n')[1], file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
