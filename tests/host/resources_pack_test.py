"""Checks the built stand-in pack record by record against the ZIP subset of the publisher's pack, and the
generator's refusals. The archive is parsed here on its own, without zipfile or the project's reader.

  DORAR_STANDIN_PACK=<build>/resources/standin/Dadi21_22.zip python3 resources_pack_test.py
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_PACK = os.path.join(HERE, '..', '..', 'tools', 'make_pack.py')
PACK_SOURCES = os.path.join(HERE, '..', '..', 'resources', 'pack')

LOCAL = struct.Struct('<IHHHHHIIIHH')
CENTRAL = struct.Struct('<IHHHHHHIIIHHHHHII')
END = struct.Struct('<IHHHHIIH')

GAME_ARCHIVES = [r'fe\local.viv', r'fe\bgapt.viv', r'fe\pnapt.viv', r'fe\gameapt.viv', r'fe\tlogoapt.viv',
                 r'gamedata\misc.viv', r'preload\fboot.viv', r'preload\fmisc.viv', r'preload\czone.viv',
                 r'preload\gmisc.viv', r'preload\fapt.viv', r'preload\gloadscr.viv', r'preload\faudio.viv',
                 r'preload\gaudio.viv', r'preload\gaudiofa.viv']


def parse(data):
    """-> (locals, centrals, end) as lists of dicts; raises AssertionError on a structural fault."""
    end = dict(zip(('sig', 'disk', 'cd_disk', 'disk_entries', 'entries', 'cd_size', 'cd_offset', 'comment'),
                   END.unpack_from(data, len(data) - END.size)))
    assert end['sig'] == 0x06054B50, 'the archive does not end with a bare end record'
    locals_, pos = [], 0
    while pos < end['cd_offset']:
        fields = dict(zip(('sig', 'needed', 'flags', 'method', 'time', 'date', 'crc', 'csize', 'usize', 'nlen',
                           'xlen'), LOCAL.unpack_from(data, pos)))
        assert fields['sig'] == 0x04034B50, f'no local header at {pos}'
        fields['offset'] = pos
        pos += LOCAL.size
        fields['name'] = data[pos:pos + fields['nlen']]
        pos += fields['nlen'] + fields['xlen']
        fields['packed'] = data[pos:pos + fields['csize']]
        pos += fields['csize']
        locals_.append(fields)
    assert pos == end['cd_offset'], 'entry data runs into the central directory'
    centrals = []
    while pos < end['cd_offset'] + end['cd_size']:
        fields = dict(zip(('sig', 'made_by', 'needed', 'flags', 'method', 'time', 'date', 'crc', 'csize', 'usize',
                           'nlen', 'xlen', 'clen', 'disk', 'internal', 'external', 'offset'),
                          CENTRAL.unpack_from(data, pos)))
        assert fields['sig'] == 0x02014B50, f'no central directory entry at {pos}'
        pos += CENTRAL.size
        fields['name'] = data[pos:pos + fields['nlen']]
        pos += fields['nlen']
        fields['extra'] = data[pos:pos + fields['xlen']]
        pos += fields['xlen'] + fields['clen']
        centrals.append(fields)
    assert pos == len(data) - END.size, 'bytes between the central directory and the end record'
    return locals_, centrals, end


class BuiltPack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.environ['DORAR_STANDIN_PACK'], 'rb') as f:
            cls.data = f.read()
        cls.locals, cls.centrals, cls.end = parse(cls.data)

    def test_end_record_single_disk_no_comment_no_zip64(self):
        self.assertEqual((self.end['disk'], self.end['cd_disk'], self.end['comment']), (0, 0, 0))
        self.assertEqual(self.end['disk_entries'], len(self.centrals))
        self.assertEqual(self.end['entries'], len(self.centrals))
        for signature in (b'PK\x06\x06', b'PK\x06\x07'):
            self.assertNotIn(signature, self.data[self.end['cd_offset']:])

    def test_local_headers_keep_to_the_subset(self):
        self.assertGreater(len(self.locals), 2)
        for entry in self.locals:
            with self.subTest(name=entry['name']):
                self.assertEqual((entry['needed'], entry['flags'], entry['method'], entry['xlen']), (20, 0, 8, 0))
                unpacked = zlib.decompressobj(-15)
                content = unpacked.decompress(entry['packed']) + unpacked.flush()
                self.assertTrue(unpacked.eof, 'deflate stream not complete within the compressed size')
                self.assertEqual(len(content), entry['usize'])
                self.assertEqual(zlib.crc32(content), entry['crc'])

    def test_names_are_short_ascii_root_names(self):
        for entry in self.locals:
            name = entry['name']
            with self.subTest(name=name):
                self.assertTrue(0 < len(name) <= 23)
                self.assertTrue(all(0x20 <= b < 0x7F for b in name))
                self.assertNotIn(b'/', name)
                self.assertNotIn(b'\\', name)

    def test_central_directory_matches_local_headers(self):
        self.assertEqual(len(self.centrals), len(self.locals))
        for local, central in zip(self.locals, self.centrals):
            with self.subTest(name=central['name']):
                self.assertEqual(central['made_by'] >> 8, 0, 'host byte')
                self.assertEqual((central['needed'], central['flags'], central['method']), (20, 0, 8))
                self.assertEqual((central['clen'], central['disk'], central['internal'], central['external']),
                                 (0, 0, 0, 0x20))
                for key in ('time', 'date', 'crc', 'csize', 'usize', 'name', 'offset'):
                    self.assertEqual(central[key], local[key], key)

    def test_each_central_entry_has_exactly_one_ntfs_extra_field(self):
        for central in self.centrals:
            with self.subTest(name=central['name']):
                extra = central['extra']
                self.assertEqual(len(extra), 36)
                tag, size, reserved, attr_tag, attr_size = struct.unpack_from('<HHIHH', extra)
                self.assertEqual((tag, size, reserved, attr_tag, attr_size), (0x000A, 32, 0, 0x0001, 24))
                times = struct.unpack_from('<QQQ', extra, 12)
                # 1980 .. 2107 as FILETIME: a real date, not a zero or garbage value
                self.assertTrue(all(119_600_064_000_000_000 < t < 159_992_000_000_000_000 for t in times))

    def test_holds_the_script_and_the_notes(self):
        names = [c['name'] for c in self.centrals]
        self.assertIn(b'.Install_Veda.bat', names)
        self.assertIn(b'!READ ME!.txt', names)


class StandInScript(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.path.join(PACK_SOURCES, '.Install_Veda.bat'), 'rb') as f:
            cls.script = f.read()

    def test_crlf_line_ends_only(self):
        self.assertTrue(self.script.endswith(b'\r\n'))
        self.assertEqual(self.script.count(b'\n'), self.script.count(b'\r\n'))
        self.assertEqual(self.script.count(b'\r'), self.script.count(b'\r\n'))

    def test_checks_everything_the_real_script_needs(self):
        text = self.script.decode('ascii')
        for tool in ('ImpBIG', 'genbhnhl'):
            self.assertIn(f'call :tool {tool}', text)
        for archive in GAME_ARCHIVES:
            self.assertIn(archive, text)

    def test_deletes_itself_as_its_last_action_after_the_pause(self):
        lines = self.script.decode('ascii').split('\r\n')
        main_part = lines[:lines.index(':tool') if ':tool' in lines else len(lines)]
        commands = [line for line in main_part if line and not line.startswith('rem ')]
        self.assertEqual(commands[-2:], ['pause', 'del "%~f0" & exit /b'])


class Generator(unittest.TestCase):
    def run_generator(self, files):
        with tempfile.TemporaryDirectory() as scratch:
            source = os.path.join(scratch, 'src')
            os.mkdir(source)
            for name, content in files.items():
                path = os.path.join(source, name)
                if content is None:
                    os.mkdir(path)
                else:
                    with open(path, 'wb') as f:
                        f.write(content)
            out = os.path.join(scratch, 'out.zip')
            result = subprocess.run([sys.executable, MAKE_PACK, source, out], capture_output=True)
            data = open(out, 'rb').read() if result.returncode == 0 else None
            return result.returncode, data

    def test_refuses_what_the_subset_does_not_allow(self):
        cases = [('name of 24 characters', {'a' * 20 + '.txt': b'x'}),
                 ('non-ASCII name', {'m\u00e9nu.fsh': b'x'}),
                 ('a folder', {'fe': None})]
        for label, files in cases:
            with self.subTest(label):
                self.assertNotEqual(self.run_generator(files)[0], 0)

    def test_accepts_23_characters_and_an_empty_file(self):
        code, data = self.run_generator({'a' * 19 + '.txt': b'x', 'empty.bin': b''})
        self.assertEqual(code, 0)
        locals_, centrals, _ = parse(data)
        self.assertEqual([c['name'] for c in centrals], [b'a' * 19 + b'.txt', b'empty.bin'])
        self.assertEqual(locals_[1]['usize'], 0)

    def test_same_sources_give_the_same_bytes(self):
        files = {'veda.fsh': b'picture' * 100, '.Install_Veda.bat': b'@echo off\r\n'}
        self.assertEqual(self.run_generator(files), self.run_generator(files))


if __name__ == '__main__':
    unittest.main()
