"""The executable's form that a player and a publisher rely on, read from the built file.

  executable_form_test.py EXE SOURCE-DIR BUILD-DIR CONFIG    (OBJDUMP names the MinGW objdump; DORAR_EMBEDDED_PACK
                                                            and DORAR_EMBEDDED_ABOUT the files the build embedded)

- It imports only libraries on Windows' KnownDLLs list, which the system always takes from its own folder, and
  no function that an un-updated Windows 7 SP1 lacks, which would keep the loader from starting it there.
- It is the same wherever and whenever it is built: no link time in the file header, no build path inside.
- Built for release, it carries no symbol table and no debug sections.
- Its pack and about document come back out of it byte for byte, as the verifier takes them out of a download.
"""
import os
import struct
import subprocess
import sys
import unittest

EXE, SOURCE_DIR, BUILD_DIR, CONFIG = sys.argv[1:5]
sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the tool
sys.path.insert(0, os.path.join(SOURCE_DIR, 'tools'))
import pe_file  # noqa: E402

KNOWN_DLLS = {'advapi32.dll', 'comdlg32.dll', 'gdi32.dll', 'imm32.dll', 'kernel32.dll', 'msvcrt.dll', 'ole32.dll',
              'oleaut32.dll', 'rpcrt4.dll', 'shell32.dll', 'shlwapi.dll', 'user32.dll', 'ws2_32.dll'}

# Functions that the toolchain's run-time libraries or the program's own code might import, by the system that
# brought them.
NEWER_THAN_WINDOWS_7 = {
    # Windows 7 has them only with its loader update (KB2533623).
    'SetDefaultDllDirectories': 'the loader update', 'AddDllDirectory': 'the loader update',
    'RemoveDllDirectory': 'the loader update',
    'GetSystemTimePreciseAsFileTime': 'Windows 8', 'CreateFile2': 'Windows 8', 'CopyFile2': 'Windows 8',
    'GetCurrentThreadStackLimits': 'Windows 8', 'GetOverlappedResultEx': 'Windows 8',
    'PrefetchVirtualMemory': 'Windows 8', 'WaitOnAddress': 'Windows 8', 'WakeByAddressSingle': 'Windows 8',
    'WakeByAddressAll': 'Windows 8',
    'SetThreadDescription': 'Windows 10', 'GetThreadDescription': 'Windows 10', 'GetDpiForWindow': 'Windows 10',
    'SetProcessDpiAwarenessContext': 'Windows 10', 'AdjustWindowRectExForDpi': 'Windows 10',
    'GetSystemMetricsForDpi': 'Windows 10',
}


def imports():
    """{library, lower case: set of imported function names}, from objdump's reading of the import table."""
    dump = subprocess.run([os.environ.get('OBJDUMP', 'objdump'), '-p', EXE], check=True, capture_output=True,
                          text=True).stdout
    tables, library = {}, None
    for line in dump.splitlines():
        if 'DLL Name:' in line:
            library = line.split(':', 1)[1].strip().lower()
            tables[library] = set()
        elif library and line.startswith('\t') and len(line.split()) == 3:
            # "\t<hint-name address>\t <hint> <name>"
            tables[library].add(line.split()[2])
        elif not line.strip():
            continue
        elif not line.startswith('\t'):
            library = None
    return tables


class ExecutableForm(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(EXE, 'rb') as f:
            cls.data = f.read()
        cls.pe = struct.unpack_from('<I', cls.data, 0x3C)[0]
        cls.imports = imports()

    def test_pe_file(self):
        self.assertEqual(self.data[self.pe:self.pe + 4], b'PE\0\0')

    def test_imports_only_known_dlls(self):
        self.assertIn('kernel32.dll', self.imports, 'the import table was not read')
        self.assertEqual(set(self.imports) - KNOWN_DLLS, set())

    def test_imports_nothing_newer_than_windows_7(self):
        self.assertIn('GetLastError', self.imports['kernel32.dll'], 'the imported functions were not read')
        newer = {f'{library}!{name} ({NEWER_THAN_WINDOWS_7[name]})'
                 for library, names in self.imports.items() for name in names if name in NEWER_THAN_WINDOWS_7}
        self.assertEqual(newer, set())

    def test_no_link_time_stamp(self):
        self.assertEqual(struct.unpack_from('<I', self.data, self.pe + 8)[0], 0)

    def test_no_build_paths(self):
        for path in (SOURCE_DIR, BUILD_DIR):
            for encoded in (path.encode(), path.encode('utf-16-le')):
                self.assertNotIn(encoded, self.data, path)

    @unittest.skipUnless(CONFIG == 'Release', 'only the release build is stripped')
    def test_stripped(self):
        symbol_table, symbol_count, sections_size = struct.unpack_from('<IIH', self.data, self.pe + 12)
        self.assertEqual((symbol_table, symbol_count), (0, 0), 'a symbol table')
        section_count = struct.unpack_from('<H', self.data, self.pe + 6)[0]
        first = self.pe + 24 + sections_size
        names = [self.data[at:at + 8].rstrip(b'\0').decode() for at in range(first, first + 40 * section_count, 40)]
        self.assertIn('.text', names, 'the section table was not read')
        # A name longer than eight letters (.debug_info) stands in the symbol table's strings as "/<offset>".
        self.assertEqual([name for name in names if name.startswith(('.debug', '/'))], [])

    def test_pack_and_about_document_come_back_out(self):
        for name, path in (('DADI21_22', os.environ['DORAR_EMBEDDED_PACK']),
                           ('400', os.environ['DORAR_EMBEDDED_ABOUT'])):
            with open(path, 'rb') as f:
                start, end = pe_file.resource(self.data, name, EXE)
                self.assertEqual(self.data[start:end], f.read(), name)


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
