"""The executable's form that a player and a publisher rely on, read from the built file.

  executable_form_test.py EXE SOURCE-DIR BUILD-DIR    (OBJDUMP names the MinGW objdump)

- It imports only libraries on Windows' KnownDLLs list, which the system always takes from its own folder.
- It is the same wherever and whenever it is built: no link time in the file header, no build path inside.
"""
import os
import struct
import subprocess
import sys
import unittest

EXE, SOURCE_DIR, BUILD_DIR = sys.argv[1:4]

KNOWN_DLLS = {'advapi32.dll', 'comdlg32.dll', 'gdi32.dll', 'imm32.dll', 'kernel32.dll', 'msvcrt.dll', 'ole32.dll',
              'oleaut32.dll', 'rpcrt4.dll', 'shell32.dll', 'shlwapi.dll', 'user32.dll', 'ws2_32.dll'}


class ExecutableForm(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(EXE, 'rb') as f:
            cls.data = f.read()

    def test_imports_only_known_dlls(self):
        dump = subprocess.run([os.environ.get('OBJDUMP', 'objdump'), '-p', EXE], check=True, capture_output=True,
                              text=True).stdout
        imported = {line.split(':', 1)[1].strip().lower() for line in dump.splitlines() if 'DLL Name:' in line}
        self.assertIn('kernel32.dll', imported, 'the import table was not read')
        self.assertEqual(imported - KNOWN_DLLS, set())

    def test_no_link_time_stamp(self):
        pe = struct.unpack_from('<I', self.data, 0x3C)[0]
        self.assertEqual(self.data[pe:pe + 4], b'PE\0\0')
        self.assertEqual(struct.unpack_from('<I', self.data, pe + 8)[0], 0)

    def test_no_build_paths(self):
        for path in (SOURCE_DIR, BUILD_DIR):
            for encoded in (path.encode(), path.encode('utf-16-le')):
                self.assertNotIn(encoded, self.data, path)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
