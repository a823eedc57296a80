#!/usr/bin/env python3
"""Writes the benchmark archives.

  make_archive.py pack ARCHIVE   an archive shaped like the shipped pack: 802 root entries named as the pack's,
                                 about 195 MB unpacked and 18 MB of Deflate data, flags 0, version 20, no
                                 Zip64, no comments, no local extra fields, one NTFS extra block (0x000A) per
                                 central entry, external attributes 0x20
  make_archive.py big ARCHIVE    one 1 GiB Deflate entry, for the memory measurement
  make_archive.py deep ARCHIVE   one small entry under 29,997 one-letter folders, a name of 59,999 characters,
                                 for the cost of folder creation
  make_archive.py small ARCHIVE  2,000 small files (300 bytes to 12 KiB) in 40 folders, each folder's entry ahead of
                                 its 50 files, as a Unix archiver writes them: host 3, modes 0644 and 0755,
                                 a time of its own per entry; where the cost per file dominates
  make_archive.py trace ARCHIVE  40 small files in the one folder "data", no folder entry, host 3, for counting
                                 the file calls per entry in a folder that already exists
  make_archive.py folders ARCHIVE [COUNT]
                                 COUNT empty folders (default 10,000), nothing else: one top folder per hundred,
                                 each entry after its parent's, host 3, mode 0755, a time of its own per entry;
                                 where the cost of making a folder dominates
  make_archive.py tiny ARCHIVE   20,000 one-byte Deflate files, 1,000 in each of 20 folders that have no entry of
                                 their own, host 3, mode 0644, a time of its own per entry; where the cost per entry
                                 beyond its system calls shows

The content is a vocabulary of 20 random tiles of 256 bytes, each use followed by 16 fresh random bytes,
which Deflate packs about 11:1 like the pack's pictures and containers. A fixed seed makes every run write
the same archive.
"""
import os
import random
import sys

sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the writer
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from zipwriter import DEFLATED, STORED, ZipWriter, ntfs_times  # noqa: E402

UNPACKED_TARGET = 195_527_955


def pack_names():
    names = [".Install_Veda.bat", "!READ ME!.txt", "aidata.viv", "ScoreClockAptSetVar.big",
             "veda.fsh", "PC_title.fsh", "bootscreen.fsh", "trns.fsh"]
    names += [f"{kind}{lang}.bin" for kind in ("front", "game") for lang in ("English", "Czech", "Russian")]
    codes = [f"T{n:03d}" for n in range(204)]
    names += [f"LOGO_LRG_{c}.fsh" for c in codes]
    names += [f"LOGO_MED_{c}.fsh" for c in codes[:198]]
    names += [f"LOGO_CS_{c}.fsh" for c in codes[:8]]
    names += [f"LOGO_LRG_{c}.big" for c in codes[:188]]
    names += [f"LOGO_MED_{c}.big" for c in codes[:190]]
    assert len(names) == 802
    return names


def relative_size(name):
    if name == "aidata.viv":
        return 60.0
    if name.endswith(".bin"):
        return 8.0
    if name.startswith("LOGO_LRG"):
        return 1.6
    if name.startswith("LOGO_MED"):
        return 0.5
    if name.startswith("LOGO_CS"):
        return 0.3
    if name.endswith(".bat") or name.endswith(".txt"):
        return 0.2
    return 3.0


def content(rng, tiles, size):
    parts = []
    total = 0
    while total < size:
        part = rng.choice(tiles) + rng.randbytes(16)
        parts.append(part)
        total += len(part)
    return b"".join(parts)[:size]


# What the central directory says of the writer: version made by and external attributes.
NTFS_HOST = (0x0A3F, 0x20)
UNIX_FILE = (0x031E, 0o100644 << 16)
UNIX_FOLDER = (0x031E, 0o040755 << 16)


# The times that the NTFS extra block of every pack entry holds, as Windows FILETIME.
PACK_FILETIME = 0x01D9F0E2A5B3C000


def write_archive(path, entries, ntfs_extra):
    """entries: iterable of (name, chunks) where chunks yields the content piece by piece, or of
    (name, chunks, host, (dos_time, dos_date)) with host one of the pairs above. A name ending in "/" is a folder,
    stored with no data."""
    extra = ntfs_times(PACK_FILETIME, PACK_FILETIME, PACK_FILETIME) if ntfs_extra else b""
    with open(path, "wb") as out:
        archive = ZipWriter(out)
        for entry in entries:
            name, chunks = entry[:2]
            made_by, external = entry[2] if len(entry) > 2 else NTFS_HOST
            mod_time, mod_date = entry[3] if len(entry) > 3 else (0x5A3C, 0x5A8F)
            archive.add(name, chunks, method=STORED if name.endswith("/") else DEFLATED, dos_time=mod_time,
                        dos_date=mod_date, version_made_by=made_by, external_attributes=external,
                        central_extra=extra)
        archive.finish()


def dos_time(n):
    """A valid DOS time and date of its own for the n-th entry: spread over 2021-2022, even seconds."""
    seconds = n * 7919
    time = ((seconds // 3600) % 24) << 11 | ((seconds // 60) % 60) << 5 | (seconds % 60) // 2
    date = (41 + (n // 336) % 2) << 9 | ((n // 28) % 12 + 1) << 5 | (n % 28 + 1)
    return time, date


def pack(path):
    rng = random.Random(2022)
    tiles = [rng.randbytes(256) for _ in range(20)]
    names = pack_names()
    weights = [relative_size(n) for n in names]
    scale = UNPACKED_TARGET / sum(weights)
    sizes = [int(w * scale) for w in weights]
    sizes[names.index("aidata.viv")] += UNPACKED_TARGET - sum(sizes)
    write_archive(path, ((n, [content(rng, tiles, s)]) for n, s in zip(names, sizes)), True)


def big(path):
    rng = random.Random(1)
    tiles = [rng.randbytes(256) for _ in range(20)]
    piece = content(rng, tiles, 1 << 20)
    write_archive(path, [("big.bin", (piece for _ in range(1024)))], False)


def deep(path):
    write_archive(path, [("a/" * 29997 + "f.txt", [b"deep"])], False)


def small(path):
    rng = random.Random(2000)
    tiles = [rng.randbytes(256) for _ in range(20)]
    entries = []
    for folder in range(40):
        entries.append((f"dir{folder:02d}/", [], UNIX_FOLDER, dos_time(len(entries))))
        for n in range(50):
            data = content(rng, tiles, rng.randrange(300, 12 * 1024))
            entries.append((f"dir{folder:02d}/file{n:02d}.dat", [data], UNIX_FILE, dos_time(len(entries))))
    write_archive(path, entries, False)


def trace(path):
    rng = random.Random(40)
    tiles = [rng.randbytes(256) for _ in range(20)]
    write_archive(path, [(f"data/f{n:02d}.txt", [content(rng, tiles, rng.randrange(300, 4096))], UNIX_FILE,
                          dos_time(n)) for n in range(40)], False)


def folders(path, count=10_000):
    entries = []
    for n in range(count):
        top, below = divmod(n, 100)
        name = f"top{top:03d}/" if below == 0 else f"top{top:03d}/sub{below:02d}/"
        entries.append((name, [], UNIX_FOLDER, dos_time(n)))
    write_archive(path, entries, False)


def tiny(path):
    entries = [(f"t{n // 1000:02d}/f{n % 1000:03d}.txt", [bytes([65 + n % 26])], UNIX_FILE, dos_time(n))
               for n in range(20_000)]
    write_archive(path, entries, False)


if __name__ == "__main__":
    shape = {"pack": pack, "big": big, "deep": deep, "small": small, "trace": trace, "folders": folders,
             "tiny": tiny}[sys.argv[1]]
    shape(sys.argv[2], *map(int, sys.argv[3:]))
