#!/usr/bin/env python3
"""Writes the benchmark archives.

  make_archive.py pack ARCHIVE   an archive shaped like the shipped pack: 802 root entries named as the pack's,
                                 about 195 MB unpacked and 18 MB of Deflate data, flags 0, version 20, no
                                 Zip64, no comments, no local extra fields, one NTFS extra block (0x000A) per
                                 central entry, external attributes 0x20
  make_archive.py big ARCHIVE    one 1 GiB Deflate entry, for the memory measurement
  make_archive.py deep ARCHIVE   one small entry under 29,997 one-letter folders, a name of 59,999 characters,
                                 for the cost of folder creation

The content is a vocabulary of 20 random tiles of 256 bytes, each use followed by 16 fresh random bytes,
which Deflate packs about 11:1 like the pack's pictures and containers. A fixed seed makes every run write
the same archive.
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from zipwriter import ZipWriter, ntfs_times  # noqa: E402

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


# The times that the NTFS extra block of every pack entry holds, as Windows FILETIME.
PACK_FILETIME = 0x01D9F0E2A5B3C000


def write_archive(path, entries, ntfs_extra):
    """entries: iterable of (name, chunks) where chunks yields the content piece by piece."""
    extra = ntfs_times(PACK_FILETIME, PACK_FILETIME, PACK_FILETIME) if ntfs_extra else b""
    with open(path, "wb") as out:
        archive = ZipWriter(out)
        for name, chunks in entries:
            archive.add(name, chunks, dos_time=0x5A3C, dos_date=0x5A8F, version_made_by=0x0A3F,
                        external_attributes=0x20, central_extra=extra)
        archive.finish()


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


if __name__ == "__main__":
    {"pack": pack, "big": big, "deep": deep}[sys.argv[1]](sys.argv[2])
