"""Hostile BUILDINFOs and downloads given to tools/verify.sh, each with the refusal it must get before anything is
installed or built: the line or the part of the file named, nothing of the input run or printed raw, nothing
left behind. The downloads are small PE files made by pe_file_test's helpers. And the web-page rule, which the
release's BUILDINFO check and the configure step each write in their own language, the same in both.

  python3 tools_verify_test.py
"""
import hashlib
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the tools
ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / 'tools'))
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pe_file  # noqa: E402
from pe_file_test import OPTIONAL, RSRC, build, resource_directory  # noqa: E402

COMMIT = subprocess.run(['git', '-C', str(ROOT), 'rev-parse', 'HEAD'], capture_output=True, text=True,
                        check=True).stdout.strip()
PACK, ABOUT = b'PK\x05\x06' + bytes(18), b'{\\rtf1 about}'
DOWNLOAD = build(resource_directory(PACK, ABOUT))
GOOD = (f'# How DorarAddons.exe was built\ncommit {COMMIT}\npublisher-url https://example.org/pack/\n'
        f'pack-sha256 {hashlib.sha256(PACK).hexdigest()}\nabout-sha256 {hashlib.sha256(ABOUT).hexdigest()}\n'
        'package cmake 3.25.1-1\n').encode()
OTHER_SHA256 = '0' * 64


def replaced(old, new, data=GOOD):
    assert old in data
    return data.replace(old, new)


def patched(data, offset, layout, *values):
    data = bytearray(data)
    struct.pack_into(layout, data, offset, *values)
    return bytes(data)


class VerifyRefusesTest(unittest.TestCase):
    def run_verify(self, folder, download, buildinfo, *options, download_name='DorarAddons.exe'):
        (folder / download_name).write_bytes(download)
        if buildinfo is not None:
            (folder / 'BUILDINFO').write_bytes(buildinfo)
        done = subprocess.run([str(ROOT / 'tools/verify.sh'), *options, download_name, 'BUILDINFO'], cwd=folder,
                              capture_output=True, timeout=60)
        return done.returncode, (done.stdout + done.stderr).decode('ascii', errors='replace')

    def test_hostile_buildinfos_are_refused_naming_the_line(self):
        pwned = 'pwned'
        cases = [
            ('a command in the web page',
             replaced(b'https://example.org/pack/', b'https://example.org/pack/";`touch pwned`;x="'),
             'line 3 ("publisher-url https://example.org/pack/";`touch pwned`;x="") gives no web page'),
            ('a web page with a space', replaced(b'/pack/', b'/pack/ x'), 'line 3 ("publisher-url https://example.org'
                                                                          '/pack/ x") gives no web page'),
            ('a web page of another scheme', replaced(b'https:', b'file:'), 'line 3 ("publisher-url file://example.org'
                                                                            '/pack/") gives no web page'),
            ('escape sequences in a version', replaced(b'3.25.1-1', b'3.25\x1b[2J\x1b[1;1H'),
             'line 6 ("package cmake 3.25\\x1b[2J\\x1b[1;1H") holds a character that is not printable ASCII'),
            ('a package starting with -', replaced(b'package cmake', b'package --admindir=/tmp'),
             'line 6 ("package --admindir=/tmp 3.25.1-1") names no Debian package'),
            ('extra words', replaced(b'3.25.1-1', b'3.25.1-1 and more'),
             'line 6 ("package cmake 3.25.1-1 and more") gives no Debian version'),
            ('a duplicate key', GOOD + b'publisher-url https://example.net/\n',
             'line 7 ("publisher-url https://example.net/") gives publisher-url a second time'),
            ('a package twice', GOOD + b'package cmake 3.25.1-2\n',
             'line 7 ("package cmake 3.25.1-2") names the package cmake a second time'),
            ('an unknown key', GOOD + b'run rm -rf /\n', 'line 7 ("run rm -rf /") is no line of a BUILDINFO'),
            ('a short commit', replaced(COMMIT.encode(), COMMIT[:12].encode()), 'line 2 ("commit'),
            ('a SHA-256 in capitals', replaced(hashlib.sha256(PACK).hexdigest().encode(),
                                               hashlib.sha256(PACK).hexdigest().upper().encode()),
             'line 4 ("pack-sha256'),
            ('no commit', b'publisher-url https://example.org/\n', 'it has no commit line'),
            ('a line of 5 KiB', GOOD + b'#' + b'x' * 5000 + b'\n', 'line 7 ("#xxxx'),
            ('a line of 5 KiB', GOOD + b'#' + b'x' * 5000 + b'\n', '...") is longer than 4 KiB'),
            ('a byte above ASCII', replaced(b'built', b'b\xc3\xbcilt'), 'line 1 ("# How DorarAddons.exe was b\\xc3\\xbc'),
            ('a commit that the clone lacks', replaced(COMMIT.encode(), b'0123456789' * 4),
             'commit 0123456789012345678901234567890123456789, which BUILDINFO names, is not in the clone'),
        ]
        for name, buildinfo, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as scratch:
                status, output = self.run_verify(pathlib.Path(scratch), DOWNLOAD, buildinfo)
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)
                self.assertNotIn('\x1b', output)
                self.assertFalse((pathlib.Path(scratch) / pwned).exists())
                self.assertEqual(sorted(os.listdir(scratch)), ['BUILDINFO', 'DorarAddons.exe'])

    def test_a_huge_buildinfo_is_refused_without_reading_it(self):
        with tempfile.TemporaryDirectory() as scratch:
            # 300 MB on one line, a sparse file: only the first 64 KiB and a byte are read.
            with open(pathlib.Path(scratch) / 'BUILDINFO', 'wb') as f:
                f.truncate(300 << 20)
            status, output = self.run_verify(pathlib.Path(scratch), DOWNLOAD, None)
        self.assertEqual(status, 1, output)
        self.assertIn('verify.sh: BUILDINFO is refused: it is larger than 64 KiB', output)

    def test_hostile_downloads_are_refused_naming_the_fault(self):
        # The resource section's layout, as resource_directory writes it: the name of DADI21_22 at 136, the data
        # entries at 104 and 120.
        cases = [
            ('no executable', b'{\\rtf1 not a program}' * 10, GOOD, 'DorarAddons.exe is not a Windows executable'),
            ('an empty file', b'', GOOD, 'DorarAddons.exe is not a Windows executable'),
            ('a name past the end of the file', patched(DOWNLOAD, RSRC + 136, '<H', 0x7FFF), GOOD,
             'DorarAddons.exe: its resource directory is damaged: the name at offset'),
            ('a resource past the end of the file', patched(DOWNLOAD, RSRC + 108, '<I', 0x100000), GOOD,
             'DorarAddons.exe: its resource directory is damaged: the resource DADI21_22 runs past the end'),
            ('a directory past the end of the file', patched(DOWNLOAD, RSRC + 20, '<I', 0x80000000 | 0x100000), GOOD,
             'DorarAddons.exe: its resource directory is damaged: a directory at offset'),
            ('no resources', patched(DOWNLOAD, OPTIONAL + 112 + 8 * pe_file.RESOURCE_TABLE, '<II', 0, 0), GOOD,
             'DorarAddons.exe has no resources'),
            ('another pack', DOWNLOAD, replaced(hashlib.sha256(PACK).hexdigest().encode(), OTHER_SHA256.encode()),
             f'the pack inside DorarAddons.exe is not the one that BUILDINFO names (its SHA-256 is '
             f'{hashlib.sha256(PACK).hexdigest()})'),
            ('another about document', DOWNLOAD,
             replaced(hashlib.sha256(ABOUT).hexdigest().encode(), OTHER_SHA256.encode()),
             'the about document inside DorarAddons.exe is not the one that BUILDINFO names'),
        ]
        for name, download, buildinfo, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as scratch:
                status, output = self.run_verify(pathlib.Path(scratch), download, buildinfo)
                self.assertEqual(status, 1, output)
                self.assertIn(f'verify.sh: {message}', output)
                self.assertNotIn('Traceback', output)

    def test_arguments_that_look_like_options(self):
        with tempfile.TemporaryDirectory() as scratch:
            status, output = self.run_verify(pathlib.Path(scratch), b'MZ not a program', GOOD, '--',
                                             download_name='-n')
        self.assertEqual(status, 1, output)
        self.assertIn('verify.sh: ./-n is not a Windows executable', output)
        cases = [(['--signer', 'ab:cd'], 'verify.sh: --signer ab:cd: a certificate\'s SHA-256 fingerprint is 64'),
                 (['--other'], 'verify.sh: --other: no such option')]
        for options, message in cases:
            with self.subTest(options), tempfile.TemporaryDirectory() as scratch:
                status, output = self.run_verify(pathlib.Path(scratch), DOWNLOAD, GOOD, *options)
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)


class WebPageRuleTest(unittest.TestCase):
    def test_the_release_and_the_configure_step_take_the_same_web_pages(self):
        # The rule is written twice, as CMake cannot run Python's and Python cannot read CMake's: a page that one
        # took and the other refused would be a release that BUILDINFO cannot describe, or the other way round.
        import buildinfo
        cmake = (ROOT / 'install' / 'CMakeLists.txt').read_text(encoding='utf-8')
        rule = re.compile(re.search(r'if\(NOT DORAR_PUBLISHER_URL MATCHES "([^"]+)"\)', cmake).group(1))
        for code in range(256):
            for url in (f'https://example.org/{chr(code)}', f'http{chr(code)}://example.org/'):
                with self.subTest(url=url):
                    self.assertEqual(bool(rule.fullmatch(url)), bool(buildinfo.URL.fullmatch(url)))


if __name__ == '__main__':
    unittest.main()
