"""The publisher's two settings, built in a scratch tree of the release preset (kept between runs, so that only the
first run configures it). The pack: an archive that the installer can install goes into the resource unchanged;
one that it could not install stops the build, naming the archive and the entry, or the missing install script.
The about document: an RTF file goes into the resource unchanged; a file that is not RTF stops the build naming it.

  publisher_settings_test.py SOURCE-DIR SCRATCH-DIR ABOUT-DOCUMENT
"""
import os
import struct
import subprocess
import sys
import unittest
import zipfile

SOURCE_DIR, SCRATCH, ABOUT_DOCUMENT = sys.argv[1:4]
TREE = os.path.join(SCRATCH, 'tree')
PACKS = os.path.join(SCRATCH, 'packs')
DOCUMENTS = os.path.join(SCRATCH, 'documents')
SCRIPT = '.Install_Veda.bat'
RT_RCDATA = 10
IDR_ABOUT_DOCUMENT = 400


def write_pack(name, entries):
    """entries: (name, bytes or None for a folder, compression)"""
    path = os.path.join(PACKS, name)
    with zipfile.ZipFile(path, 'w') as archive:
        for entry, data, method in entries:
            if data is None:
                folder = zipfile.ZipInfo(entry)
                folder.external_attr = (0o40755 << 16) | 0x10  # a Unix folder, and FAT's folder bit
                archive.writestr(folder, b'')
            else:
                archive.writestr(entry, data, compress_type=method)
    return path


GOOD_ENTRIES = [
    (SCRIPT, b'@echo off\r\necho installed\r\n', zipfile.ZIP_DEFLATED),
    ('\u010ce\u0161tina/', None, zipfile.ZIP_STORED),
    ('\u010ce\u0161tina/P\u0159ehled.txt', 'Ji\u017e hotovo.\r\n'.encode() * 50, zipfile.ZIP_STORED),
    ('\u0161\u010d\u0165.bin', bytes(range(256)) * 400, zipfile.ZIP_DEFLATED),
]


def configure_and_build(archive='', document=''):
    """Both steps' output, and whether both succeeded. Every run gives both settings, empty for the built-in."""
    configure = ['cmake', '-S', SOURCE_DIR, '-B', TREE, f'-DDORAR_PACK_ARCHIVE={archive}',
                 f'-DDORAR_ABOUT_DOCUMENT={document}']
    if not os.path.exists(os.path.join(TREE, 'CMakeCache.txt')):
        configure += ['--preset', 'release']
    steps = [configure, ['cmake', '--build', TREE, '--target', 'dorar_resources']]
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


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
