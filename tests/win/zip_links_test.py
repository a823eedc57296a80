"""Leftovers at a partial name that a Windows program under Wine cannot make itself: links and pipes, made here on the
Linux side, then the reader's driver run under Wine over an earlier install. Whatever stands there is neither
followed nor removed, and the run takes the next free name: a link leads to the same place, the file or folder it
leads to is as it was (under Wine, DeleteFileW on a link removes the file it leads to), and the target is replaced,
or kept as it was when the entry fails.

  zip_links_test.py WINE-RUN DRIVER
"""
import io
import os
import stat
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

WINE_RUN, DRIVER = sys.argv[1:3]
PARTIAL = 'game.dat~DorarAddons.part'


def archive(content, crc=None):
    """One stored entry "game.dat"; `crc` in both headers in place of the content's own."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_STORED) as out:
        out.writestr('game.dat', content)
    data = bytearray(buffer.getvalue())
    if crc is not None:
        central = data.rfind(b'PK\x01\x02')
        struct.pack_into('<I', data, 14, crc)
        struct.pack_into('<I', data, central + 16, crc)
    return bytes(data)


def windows(path):
    return 'Z:' + path.replace('/', '\\')


class LinksAndPipesAtThePartialName(unittest.TestCase):
    def test_leftovers(self):
        kinds = {
            'a link to a file outside': lambda place, root: os.symlink(os.path.join(root, 'outside.txt'), place),
            'a dangling link': lambda place, root: os.symlink(os.path.join(root, 'nowhere'), place),
            'a link to a folder outside': lambda place, root: os.symlink(os.path.join(root, 'outside'), place),
            'a pipe': lambda place, root: os.mkfifo(place),
        }
        for kind, make in kinds.items():
            for fails in (False, True):
                with self.subTest(kind=kind, fails=fails), tempfile.TemporaryDirectory() as root:
                    out = os.path.join(root, 'out')
                    os.makedirs(os.path.join(root, 'outside'))
                    os.makedirs(out)
                    with open(os.path.join(root, 'outside.txt'), 'w') as file:
                        file.write('outside')
                    with open(os.path.join(out, 'game.dat'), 'w') as file:
                        file.write('old')
                    leftover = os.path.join(out, PARTIAL)
                    make(leftover, root)
                    before = os.lstat(leftover)
                    leads_to = os.readlink(leftover) if stat.S_ISLNK(before.st_mode) else None
                    with open(os.path.join(root, 'archive.zip'), 'wb') as file:
                        file.write(archive(b'new', 0x78787878 if fails else None))
                    run = subprocess.run([WINE_RUN, DRIVER, windows(os.path.join(root, 'archive.zip')), windows(out)],
                                         stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
                    self.assertEqual(run.returncode, 1 if fails else 0, run.stdout + run.stderr)
                    if fails:
                        self.assertIn('Invalid CRC checksum while unzipping game.dat.', run.stdout + run.stderr)
                    with open(os.path.join(out, 'game.dat')) as file:
                        self.assertEqual(file.read(), 'old' if fails else 'new')
                    after = os.lstat(leftover)
                    self.assertEqual(stat.S_IFMT(after.st_mode), stat.S_IFMT(before.st_mode))
                    if leads_to is not None:
                        self.assertEqual(os.readlink(leftover), leads_to)
                    with open(os.path.join(root, 'outside.txt')) as file:
                        self.assertEqual(file.read(), 'outside')
                    self.assertEqual(os.listdir(os.path.join(root, 'outside')), [])
                    self.assertEqual(sorted(os.listdir(out)), ['game.dat', PARTIAL])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
