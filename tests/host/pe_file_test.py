"""Checks how tools/pe_file.py tells a build plus a signature from any other file, on a small PE file made here and
signed the way a signing tool does it; and that it takes a resource back out byte for byte.

  python3 pe_file_test.py
"""
import pathlib
import struct
import sys
import unittest

sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the tool
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import pe_file  # noqa: E402

PE = 0x40
OPTIONAL = PE + 24
SECTIONS = OPTIONAL + 240
TEXT, RSRC = 0x200, 0x400  # file offsets; the sections' addresses are 0x1000 and 0x2000
LENGTH = 0x5FB  # no multiple of 8, so that a signing tool pads before its table


def build(resources=b''):
    """A 64-bit PE file with a .text section and a .rsrc section holding RESOURCES (at address 0x2000)."""
    data = bytearray(LENGTH)
    data[0:2] = b'MZ'
    struct.pack_into('<I', data, 0x3C, PE)
    data[PE:PE + 4] = b'PE\0\0'
    struct.pack_into('<HH12xH', data, PE + 4, 0x8664, 2, 240)
    struct.pack_into('<H', data, OPTIONAL, pe_file.PE32_PLUS)
    struct.pack_into('<II', data, OPTIONAL + 112 + 8 * pe_file.RESOURCE_TABLE, 0x2000, len(resources))
    struct.pack_into('<8sIIII', data, SECTIONS, b'.text', 0x200, 0x1000, 0x200, TEXT)
    struct.pack_into('<8sIIII', data, SECTIONS + 40, b'.rsrc', LENGTH - RSRC, 0x2000, LENGTH - RSRC, RSRC)
    data[TEXT:TEXT + 0x200] = bytes((i * 7 + 1) % 256 for i in range(0x200))
    data[RSRC:RSRC + len(resources)] = resources
    return bytes(data)


def sign(data, table=b'\x30\x82signature' * 9):
    """DATA as a signing tool leaves it: checksum and table entry filled in, zeros to 8 bytes, the table."""
    signed = bytearray(data + bytes(-len(data) % 8))
    struct.pack_into('<I', signed, OPTIONAL + 64, 0x1234)
    struct.pack_into('<II', signed, OPTIONAL + 112 + 8 * pe_file.CERTIFICATE_TABLE, len(signed), len(table))
    return bytes(signed + table)


def patched(data, offset, value):
    return data[:offset] + bytes([value]) + data[offset + 1:]


class CompareTest(unittest.TestCase):
    def test_the_build_signed_is_accepted(self):
        self.assertEqual(pe_file.differences(build(), sign(build())), [])

    def test_other_files_are_refused_naming_what_differs(self):
        signed = sign(build())
        table = (LENGTH + 7) & ~7
        shorter = sign(build()[:0x500])
        cases = [
            ("a byte of code", patched(signed, TEXT + 0x10, 0), [
                f'bytes that differ from the build: 1, the first at offset 0x{TEXT + 0x10:x}, in section .text']),
            ("a header byte beside the checksum", patched(signed, OPTIONAL + 68, 1), [
                f'bytes that differ from the build: 1, the first at offset 0x{OPTIONAL + 68:x}, in the headers']),
            ("bytes in two sections", patched(patched(signed, TEXT, 0xFF), RSRC, 0xFF), [
                f'bytes that differ from the build: 2, the first at offset 0x{TEXT:x}, in section .text, '
                'section .rsrc']),
            ("data after the signature", signed + b'tail', ['bytes after its signature: 4']),
            ("padding that is not zeros", patched(signed, LENGTH, 1),
             ["the bytes between the build's end and its signature are not zeros"]),
            ("the build unsigned", build(), ['it carries no signature']),
            ("unsigned, a byte of code changed", patched(build(), TEXT, 0), [
                f'bytes that differ from the build: 1, the first at offset 0x{TEXT:x}, in section .text',
                'it carries no signature']),
            ("a shorter file", shorter, [f"it has {len(shorter)} bytes, fewer than the build's {LENGTH}"]),
        ]
        moved = bytearray(signed + bytes(8))
        struct.pack_into('<I', moved, OPTIONAL + 112 + 8 * pe_file.CERTIFICATE_TABLE, table + 8)
        cases.append(("a signature not at the build's end", bytes(moved),
                      [f"its signature starts at offset 0x{table + 8:x}, not at the build's end 0x{table:x}"]))
        for name, file, expected in cases:
            with self.subTest(name):
                self.assertEqual(pe_file.differences(build(), file), expected)

    def test_not_an_executable(self):
        with self.assertRaisesRegex(pe_file.NotExecutable, 'the file is not a Windows executable'):
            pe_file.differences(build(), b'{\\rtf1 not a program}' * 10)


def win_certificate(pkcs7, after=b''):
    """A certificate table of one WIN_CERTIFICATE holding PKCS7 and AFTER, its length counting both, then zeros
    up to 8 bytes."""
    entry = struct.pack('<IHH', 8 + len(pkcs7) + len(after), pe_file.WIN_CERT_REVISION_2_0,
                        pe_file.WIN_CERT_TYPE_PKCS_SIGNED_DATA) + pkcs7 + after
    return entry + bytes(-len(entry) % 8)


class SignatureTableTest(unittest.TestCase):
    PKCS7 = b'\x30\x82\x00\x0b' + b'signed data'  # a DER SEQUENCE of 11 bytes, whose length takes two bytes

    def test_the_pkcs7_and_its_padding_are_the_signature(self):
        signed = sign(build(), win_certificate(self.PKCS7))
        start, end = pe_file.signature(signed, 'x')
        self.assertEqual(signed[start:end], self.PKCS7)
        self.assertIsNone(pe_file.signature(build(), 'x'))

    def test_anything_else_in_the_table_is_refused(self):
        signed = sign(build(), win_certificate(self.PKCS7))
        entry, table, size = pe_file.PeFile(signed, 'x').directory(pe_file.CERTIFICATE_TABLE)
        revision_1 = bytearray(signed)
        struct.pack_into('<H', revision_1, table + 4, 0x0100)
        cases = [
            ("data after the PKCS#7, both lengths grown", sign(build(), win_certificate(self.PKCS7, b'hidden' * 4)),
             'its certificate table holds 25 bytes after the signature, more than the zeros up to 8 bytes'),
            ("padding that is not zeros", sign(build(), win_certificate(self.PKCS7, b'\x01')),
             'its certificate table holds 1 byte after the signature, more than the zeros up to 8 bytes'),
            ("bytes after the table", signed + bytes(8),
             'its certificate table does not end with the file but 8 bytes before its end'),
            ("a table past the end", signed[:-8], 'its certificate table does not end with the file but beyond its end'),
            ("another kind of certificate", bytes(revision_1),
             'its certificate table holds no Authenticode signature first'),
            ("a PKCS#7 longer than its entry", sign(build(), win_certificate(b'\x30\x82\x01\x00' + b'short')),
             'its signature is damaged (the element at offset'),
        ]
        for name, file, message in cases:
            with self.subTest(name):
                with self.assertRaises(pe_file.NotExecutable) as refused:
                    pe_file.signature(file, 'x')
                self.assertIn(message, str(refused.exception))


class ResourceTest(unittest.TestCase):
    def test_named_and_numbered_rcdata_come_out_unchanged(self):
        pack, document = bytes(range(256)), b'{\\rtf1 about}'
        executable = build(resource_directory(pack, document))
        for name, content in (('DADI21_22', pack), ('400', document)):
            start, end = pe_file.resource(executable, name, 'x')
            self.assertEqual(executable[start:end], content)
        with self.assertRaisesRegex(pe_file.NotExecutable, 'x has no RCDATA resource 401'):
            pe_file.resource(executable, '401', 'x')


def resource_directory(named, numbered):
    """A resource section at address 0x2000: type RCDATA with a named entry DADI21_22 and a numbered entry 400,
    each in one language."""
    def directory(named_count, entries):
        return struct.pack('<IIHHHH', 0, 0, 0, 0, named_count, len(entries) - named_count) + b''.join(
            struct.pack('<II', key, target) for key, target in entries)

    name = 'DADI21_22'.encode('utf-16-le')
    # Layout: root (at 0), type directory (24), two language directories (56, 80), two data entries (104, 120), the
    # name (136), then the data.
    name_at, data_at = 136, 136 + 2 + len(name)
    data_at += -data_at % 8
    second = data_at + len(named) + (-len(named) % 8)
    return (directory(0, [(pe_file.RT_RCDATA, 0x80000000 | 24)])
            + directory(1, [(0x80000000 | name_at, 0x80000000 | 56), (400, 0x80000000 | 80)])
            + directory(0, [(0x405, 104)]) + directory(0, [(0x405, 120)])
            + struct.pack('<IIII', 0x2000 + data_at, len(named), 0, 0)
            + struct.pack('<IIII', 0x2000 + second, len(numbered), 0, 0)
            + struct.pack('<H', len('DADI21_22')) + name + bytes(data_at - name_at - 2 - len(name))
            + named + bytes(second - data_at - len(named)) + numbered)


if __name__ == '__main__':
    unittest.main()
