"""Checks the generators' ZIP writer against Python's own zipfile: what it writes reads back entry for entry, and
what the plain records cannot hold is refused.

  python3 tools_zipwriter_test.py
"""
import io
import pathlib
import sys
import unittest
import zipfile

sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the writer
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import zipwriter  # noqa: E402


class ZipWriterTest(unittest.TestCase):
    def test_entries_read_back_as_written(self):
        entries = [
            ("deflated.txt", [b"line\n" * 2000], zipwriter.DEFLATED),
            ("stored.bin", [bytes(range(256))], zipwriter.STORED),
            ("in/pieces.txt", [b"first ", b"", b"second"], zipwriter.DEFLATED),
            ("empty.txt", [], zipwriter.DEFLATED),
            ("folder/", [], zipwriter.STORED),
        ]
        out = io.BytesIO()
        archive = zipwriter.ZipWriter(out)
        for name, chunks, method in entries:
            archive.add(name, chunks, method=method, dos_time=0x5A3C, dos_date=0x5A8F, version_made_by=0x031E,
                        external_attributes=0o100644 << 16, central_extra=zipwriter.ntfs_times(1, 2, 3))
        archive.finish()

        with zipfile.ZipFile(out) as written:
            self.assertIsNone(written.testzip())
            infos = written.infolist()
            self.assertEqual([info.filename for info in infos], [name for name, _, _ in entries])
            for info, (name, chunks, method) in zip(infos, entries):
                with self.subTest(name):
                    self.assertEqual(written.read(info), b"".join(chunks))
                    self.assertEqual(info.compress_type, method)
                    self.assertEqual(info.date_time, (2025, 4, 15, 11, 17, 56))
                    self.assertEqual((info.create_system, info.external_attr), (3, 0o100644 << 16))
                    self.assertEqual(len(info.extra), 36)

    def test_refuses_what_needs_zip64(self):
        archive = zipwriter.ZipWriter(io.BytesIO())
        for n in range(zipwriter.MAX_ENTRIES + 1):
            archive.add(f"{n}", [], method=zipwriter.STORED)
        with self.assertRaises(zipwriter.NeedsZip64):
            archive.finish()


if __name__ == "__main__":
    unittest.main()
