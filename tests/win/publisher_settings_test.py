"""The publisher's settings, built in a scratch tree of the release preset (kept between runs, so that only the
first run configures it). The pack: an archive that the installer can install goes into the resource unchanged;
one that it could not install, or not twice, or not alike on Windows and Linux, stops the build, naming the archive
and the entry, or the missing install script. The about document: an RTF file goes into the resource unchanged; a
file that is not RTF stops the build naming it. The web page: a URL goes into the program exactly as written; one
that is no plain web address stops the configure step, and none runs anything.

  publisher_settings_test.py SOURCE-DIR SCRATCH-DIR ABOUT-DOCUMENT
"""
import os
import struct
import subprocess
import sys
import unittest
import zipfile
import zlib

SOURCE_DIR, SCRATCH, ABOUT_DOCUMENT = sys.argv[1:4]
sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the writer
sys.path.insert(0, os.path.join(SOURCE_DIR, 'tools'))
from zipwriter import (CENTRAL_HEADER, CENTRAL_SIGNATURE, END_RECORD, END_SIGNATURE, LOCAL_HEADER,  # noqa: E402
                       LOCAL_SIGNATURE)
TREE = os.path.join(SCRATCH, 'tree')
PACKS = os.path.join(SCRATCH, 'packs')
DOCUMENTS = os.path.join(SCRATCH, 'documents')
SCRIPT = '.Install_Veda.bat'
RT_RCDATA = 10
IDR_ABOUT_DOCUMENT = 400


FAT, UNIX = 0, 3


def write_pack(name, entries):
    """entries: (name, bytes or None for a folder, compression[, (host, external attributes)])"""
    path = os.path.join(PACKS, name)
    with zipfile.ZipFile(path, 'w') as archive:
        for entry, data, method, *attributes in entries:
            info = zipfile.ZipInfo(entry)
            info.compress_type = method
            if data is None:
                info.external_attr = (0o40755 << 16) | 0x10  # a Unix folder, and FAT's folder bit
            else:
                info.external_attr = 0o100644 << 16
            if attributes:
                info.create_system, info.external_attr = attributes[0]
            archive.writestr(info, b'' if data is None else data)
    return path


def write_raw_pack(name, entries):
    """A pack written record by record in the ZIP writer's layouts, for sizes and names that lie: entries are
    (name, method, data, crc, the local header's size, the central directory's size[, the local header's name])."""
    path = os.path.join(PACKS, name)
    local, central = b'', b''
    for entry, method, data, crc, local_size, central_size, *local_name in entries:
        raw = entry.encode()
        raw_local = local_name[0].encode() if local_name else raw
        header = LOCAL_HEADER.pack(LOCAL_SIGNATURE, 20, 0, method, 0, 0x21, crc, len(data), local_size,
                                   len(raw_local), 0)
        central += CENTRAL_HEADER.pack(CENTRAL_SIGNATURE, 20, 20, 0, method, 0, 0x21, crc, len(data), central_size,
                                       len(raw), 0, 0, 0, 0, 0, len(local)) + raw
        local += header + raw_local + data
    end = END_RECORD.pack(END_SIGNATURE, 0, 0, len(entries), len(entries), len(central), len(local), 0)
    with open(path, 'wb') as f:
        f.write(local + central + end)
    return path


def zeros_deflated(mebibytes):
    """Raw Deflate of that many MiB of zeros, made fast: after a full flush the compressor starts afresh, so each
    MiB compresses to the same bytes, written once and repeated; an empty final block ends the stream."""
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    piece = compressor.compress(bytes(1 << 20)) + compressor.flush(zlib.Z_FULL_FLUSH)
    return piece * mebibytes + b'\x03\x00'


GOOD_ENTRIES = [
    (SCRIPT, b'@echo off\r\necho installed\r\n', zipfile.ZIP_DEFLATED),
    ('\u010ce\u0161tina/', None, zipfile.ZIP_STORED),
    ('\u010ce\u0161tina/P\u0159ehled.txt', 'Ji\u017e hotovo.\r\n'.encode() * 50, zipfile.ZIP_STORED),
    ('\u0161\u010d\u0165.bin', bytes(range(256)) * 400, zipfile.ZIP_DEFLATED),
]


DEFAULT_URL = 'https://example.com/dorar-addons/'


def configure_and_build(archive='', document='', url=DEFAULT_URL, target='dorar_resources'):
    """Both steps' output, and whether both succeeded. Every run gives every setting, empty for the built-in."""
    configure = ['cmake', '-S', SOURCE_DIR, '-B', TREE, f'-DDORAR_PACK_ARCHIVE={archive}',
                 f'-DDORAR_ABOUT_DOCUMENT={document}', f'-DDORAR_PUBLISHER_URL={url}']
    if not os.path.exists(os.path.join(TREE, 'CMakeCache.txt')):
        configure += ['--preset', 'release']
    steps = [configure, ['cmake', '--build', TREE, '--target', target]]
    output = ''
    for step in steps:
        done = subprocess.run(step, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        output += done.stdout
        if done.returncode != 0:
            return output, False
    return output, True


def embedded_resource(wanted):
    """An RCDATA resource, by name or number, of the compiled resource object (COFF), read back as a .res file."""
    obj = os.path.join(TREE, 'resources', 'CMakeFiles', 'dorar_resources.dir', 'DorarAddons.rc.res')
    res = os.path.join(SCRATCH, 'resources.res')
    subprocess.run(['x86_64-w64-mingw32-windres', '-J', 'coff', '-O', 'res', '-i', obj, '-o', res], check=True)
    with open(res, 'rb') as f:
        data = f.read()
    position = 0
    while position < len(data):
        size, header_size = struct.unpack_from('<II', data, position)
        cursor = position + 8

        def ident():
            nonlocal cursor
            if struct.unpack_from('<H', data, cursor)[0] == 0xFFFF:
                value = struct.unpack_from('<H', data, cursor + 2)[0]
                cursor += 4
                return value
            end = cursor
            while data[end:end + 2] != b'\0\0':
                end += 2
            value = data[cursor:end].decode('utf-16-le')
            cursor = end + 2
            return value

        kind, name = ident(), ident()
        start = position + header_size
        if kind == RT_RCDATA and name == wanted:
            return data[start:start + size]
        position = (start + size + 3) & ~3
    return None


def read(path):
    with open(path, 'rb') as f:
        return f.read()


class PackSetting(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(PACKS, exist_ok=True)

    def test_refused_packs_stop_the_build(self):
        missing = os.path.join(PACKS, 'missing.zip')
        not_zip = os.path.join(PACKS, 'notes.zip')
        with open(not_zip, 'w') as f:
            f.write('not an archive\n' * 10)
        # zipfile cuts a name at a NUL byte, so the name is written with a stand-in that is then replaced.
        nul_name = write_pack('nul.zip', GOOD_ENTRIES + [('ok#../../x.txt', b'x', zipfile.ZIP_STORED)])
        with open(nul_name, 'r+b') as f:
            data = f.read().replace(b'ok#../../x.txt', b'ok\0../../x.txt')
            f.seek(0)
            f.write(data)
        cases = [
            ('unsafe name', write_pack('unsafe.zip', GOOD_ENTRIES + [('../escape.txt', b'x', zipfile.ZIP_STORED)]),
             ['{archive}: entry "../escape.txt": Cannot unzip item "../escape.txt" : unsafe file name.']),
            ('NUL in a name', nul_name,
             ['{archive}: entry "ok?../../x.txt": Cannot unzip item "ok?../../x.txt" : unsafe file name.']),
            ('script in a folder only', write_pack('noscript.zip', GOOD_ENTRIES[1:] + [
                ('data/' + SCRIPT, b'@echo off\r\n', zipfile.ZIP_DEFLATED)]),
             ['{archive}: the install script ".Install_Veda.bat" is not a file at the archive\'s root']),
            ('unsupported method', write_pack('bzip2.zip', GOOD_ENTRIES + [
                ('packed.bin', b'bzip2 data' * 100, zipfile.ZIP_BZIP2)]),
             ['{archive}: entry "packed.bin": Unsupported compression format 12']),
            ('no ZIP archive', not_zip, ['{archive}: Corrupt ZIP file {archive}.']),
            ('no file', missing, ['DORAR_PACK_ARCHIVE: no archive at {archive}']),
            ('name ending in a dot', write_pack('dot.zip', GOOD_ENTRIES + [('notes.txt.', b'x', zipfile.ZIP_STORED)]),
             ['{archive}: entry "notes.txt.": Cannot unzip item "notes.txt." : unsafe file name.']),
            # A damaged local header whose name is empty: the file would be the game folder itself.
            ('file entry without a local name', write_raw_pack('empty-name.zip', [
                (SCRIPT, 0, b'@echo off\r\n', zlib.crc32(b'@echo off\r\n'), 11, 11),
                ('notes.txt', 0, b'x', zlib.crc32(b'x'), 1, 1, '')]),
             ['{archive}: entry "notes.txt": a file entry cannot be named as the game folder itself']),
            # Packs that install once and block every later run, or that Windows and Linux install differently.
            ('read-only file, FAT attribute', write_pack('readonly-fat.zip', GOOD_ENTRIES + [
                ('Readme.txt', b'x', zipfile.ZIP_STORED, (FAT, 0x21))]),
             ['{archive}: entry "Readme.txt": it is read-only, so a second installation could not write over it']),
            ('read-only file, Unix mode without the owner\'s write bit', write_pack('readonly-unix.zip', GOOD_ENTRIES + [
                ('tools/run.sh', b'x', zipfile.ZIP_DEFLATED, (UNIX, 0o100555 << 16))]),
             ['{archive}: entry "tools/run.sh": it is read-only, so a second installation could not write over it']),
            ('folder names equal ignoring letter case', write_pack('case-folder.zip', GOOD_ENTRIES + [
                ('\u010de\u0161tina/Sez\u00f3na.txt', b'x', zipfile.ZIP_STORED)]),
             ['{archive}: entry "\u010de\u0161tina/Sez\u00f3na.txt": "\u010de\u0161tina" and "\u010ce\u0161tina" of entry '
              '"\u010ce\u0161tina/" differ only in letter case: Windows would install them as one, Linux as two']),
            ('file names equal ignoring letter case', write_pack('case-file.zip', GOOD_ENTRIES + [
                ('\u0160\u010c\u0164.BIN', b'x', zipfile.ZIP_STORED)]),
             ['{archive}: entry "\u0160\u010c\u0164.BIN": "\u0160\u010c\u0164.BIN" and "\u0161\u010d\u0165.bin" of entry '
              '"\u0161\u010d\u0165.bin" differ only in letter case']),
            ('a file named like a folder entry', write_pack('file-folder.zip', GOOD_ENTRIES + [
                ('\u010ce\u0161tina', b'x', zipfile.ZIP_STORED)]),
             ['{archive}: entry "\u010ce\u0161tina": "\u010ce\u0161tina" is a file here and a folder in entry '
              '"\u010ce\u0161tina/": no folder can hold both']),
            ('a file in a folder named like a file', write_pack('folder-file.zip', GOOD_ENTRIES + [
                (SCRIPT + '/x.txt', b'x', zipfile.ZIP_STORED)]),
             ['{archive}: entry "' + SCRIPT + '/x.txt": "' + SCRIPT + '" is a folder here and a file in entry "'
              + SCRIPT + '": no folder can hold both']),
            ('a name longer than Windows takes', write_pack('long.zip', GOOD_ENTRIES + [
                ('data/' + '\u010d' * 256, b'x', zipfile.ZIP_STORED)]),
             ['{archive}: entry "data/' + '\u010d' * 256 + '": "' + '\u010d' * 256 + '" is longer than the 255 '
              'UTF-16 units that Windows takes in one name']),
            # A pack of 4 MiB that inflates past 4 GiB: refused from the directory's sizes before anything is
            # decoded, or while decoding when the sizes lie, and in neither case written anywhere.
            ('directory sizes past 4 GiB', write_raw_pack('sizes.zip', [
                (SCRIPT, 0, b'@echo off\r\n', zlib.crc32(b'@echo off\r\n'), 11, 11),
                ('a.bin', 0, b'a', zlib.crc32(b'a'), 1, 0xC0000000),
                ('b.bin', 0, b'b', zlib.crc32(b'b'), 1, 0x40000000)]),
             ['{archive}: the central directory\'s sizes add up to more than 4294967296 bytes (4 GiB), more than a '
              'pack may hold']),
            ('data past 4 GiB where the sizes lie', write_raw_pack('zeros.zip', [
                (SCRIPT, 0, b'@echo off\r\n', zlib.crc32(b'@echo off\r\n'), 11, 11),
                ('zeros.bin', 8, zeros_deflated(4097), 0, 1 << 20, 1 << 20)]),
             ['{archive}: entry "zeros.bin": the entries unpack to more than 4294967296 bytes (4 GiB), more than a '
              'pack may hold']),
        ]
        for name, archive, expected in cases:
            with self.subTest(name):
                output, built = configure_and_build(archive)
                self.assertFalse(built, output)
                # CMake wraps the lines of its messages.
                for fragment in expected:
                    self.assertIn(fragment.format(archive=archive), ' '.join(output.split()))

    def test_installable_pack_is_embedded_unchanged(self):
        archive = write_pack('good.zip', GOOD_ENTRIES)
        output, built = configure_and_build(archive)
        self.assertTrue(built, output)
        expected = read(archive)
        self.assertIn(f'{archive}: 4 entries, {sum(len(d or b"") for _, d, _ in GOOD_ENTRIES)} bytes unpacked, '
                      f'{len(expected)} bytes', output)
        self.assertEqual(embedded_resource('DADI21_22'), expected)
        # Built again unchanged, the archive is not checked again.
        output, built = configure_and_build(archive)
        self.assertTrue(built, output)
        self.assertNotIn('entries,', output)


    def test_packs_that_install_twice_alike_are_embedded(self):
        # A read-only folder takes files on Windows and gets no attributes on Linux; the same name twice, however
        # its separators are written, is one file replaced on both.
        archive = write_pack('twice.zip', GOOD_ENTRIES + [
            ('data/', None, zipfile.ZIP_STORED, (FAT, 0x11)),
            ('data/a.txt', b'first', zipfile.ZIP_STORED),
            ('./data//a.txt', b'second', zipfile.ZIP_DEFLATED)])
        output, built = configure_and_build(archive)
        self.assertTrue(built, output)
        self.assertEqual(embedded_resource('DADI21_22'), read(archive))


class AboutSetting(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(DOCUMENTS, exist_ok=True)

    def write(self, name, data):
        path = os.path.join(DOCUMENTS, name)
        with open(path, 'wb') as f:
            f.write(data)
        return path

    def test_refused_documents_stop_the_build(self):
        rtf = read(ABOUT_DOCUMENT)
        not_rtf = 'DORAR_ABOUT_DOCUMENT: {document} is not an RTF document (it must begin with {{\\rtf)'
        cases = [
            ('plain text', self.write('notes.txt', b'Season notes\r\n'), not_rtf),
            # As some editors save it: the RTF reader would take the whole file for plain text.
            ('byte-order mark first', self.write('bom.rtf', b'\xef\xbb\xbf' + rtf), not_rtf),
            ('empty file', self.write('empty.rtf', b''), not_rtf),
            ('no file', os.path.join(DOCUMENTS, 'missing.rtf'), 'DORAR_ABOUT_DOCUMENT: no file at {document}'),
        ]
        for name, document, expected in cases:
            with self.subTest(name):
                output, built = configure_and_build(document=document)
                self.assertFalse(built, output)
                # CMake wraps the lines of its messages.
                self.assertIn(expected.format(document=document), ' '.join(output.split()))

    def test_document_is_embedded_unchanged(self):
        document = self.write('season.rtf', read(ABOUT_DOCUMENT))
        output, built = configure_and_build(document=document)
        self.assertTrue(built, output)
        self.assertEqual(embedded_resource(IDR_ABOUT_DOCUMENT), read(document))
        # Changed after the configure step, it is checked again by the build.
        self.write('season.rtf', b'Season notes\r\n')
        output, built = configure_and_build(document=document)
        self.assertFalse(built, output)
        self.assertIn(f'{document} is not an RTF document', ' '.join(output.split()))

    def test_empty_setting_is_the_built_in_document(self):
        output, built = configure_and_build()
        self.assertTrue(built, output)
        self.assertEqual(embedded_resource(IDR_ABOUT_DOCUMENT),
                         read(os.path.join(TREE, 'resources', 'builtin', 'about.rtf')))


def planted_files():
    """Files that a URL's commands would have made, anywhere in the tree or beside it."""
    found = []
    for folder in (SCRATCH, SOURCE_DIR):
        for root, _, files in os.walk(folder):
            found += [os.path.join(root, f) for f in files if f.startswith('pwned')]
    return found


class PublisherUrlSetting(unittest.TestCase):
    REFUSAL = ('DORAR_PUBLISHER_URL: "{shown}" is not an http or https URL of printable ASCII without quotes, '
               'backslashes, backticks, spaces or control characters')

    def test_urls_are_built_in_exactly_as_written(self):
        urls = [
            "https://example.org/pack;v=2/?season=2021-22&lang=cs#notes%20'21'",
            # Shell syntax that a build line would have run; as data it is only text.
            'https://example.org/a;$(touch${IFS}pwned1)&&touch${IFS}pwned2;|touch${IFS}pwned3',
        ]
        for url in urls:
            with self.subTest(url):
                output, built = configure_and_build(url=url, target='installation')
                self.assertTrue(built, output)
                objects = [os.path.join(root, f) for root, _, files in os.walk(os.path.join(TREE, 'install'))
                           for f in files if f == 'publisher_url.cpp.obj']
                self.assertEqual(len(objects), 1, objects)
                # The literal, as the program hands it to the browser: these bytes and a NUL.
                self.assertIn(url.encode() + b'\0', read(objects[0]))
                self.assertEqual(planted_files(), [])

    def test_urls_that_are_no_plain_web_address_stop_the_configure_step(self):
        cases = [
            ('the quote and backticks that once ran a command', 'https://example.org/pack/";`touch pwned`;x="',
             'https://example.org/pack/";`touch pwned`;x="'),
            ('a space', 'https://example.org/a b', 'https://example.org/a b'),
            ('a backslash', 'https://example.org\\pack', 'https://example.org\\pack'),
            ('a control character', 'https://example.org/\tpack', 'https://example.org/?pack'),
            ('a letter beyond ASCII', 'https://\u00e9xample.org/', 'https://??xample.org/'),
            ('another scheme', 'file:///etc/passwd', 'file:///etc/passwd'),
            ('a script', 'javascript:alert(1)', 'javascript:alert(1)'),
            ('nothing after the scheme', 'https://', 'https://'),
            ('empty', '', ''),
        ]
        for name, url, shown in cases:
            with self.subTest(name):
                output, built = configure_and_build(url=url)
                self.assertFalse(built, output)
                self.assertIn(self.REFUSAL.format(shown=shown), ' '.join(output.split()))
                self.assertNotIn('Build files have been written', output)
                self.assertEqual(planted_files(), [])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
