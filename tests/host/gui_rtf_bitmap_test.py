"""The bitmap that Windows 7's rich edit gets for a picture, decoded as the bitmap format defines it and compared
with the picture, pixel for pixel. The decoding here is Python's own reading of the format (struct), not the
program's: the header's fields, the colour table that it declares, the rows that follow it, bottom-up for a
positive height, each padded to four bytes.

    gui_rtf_bitmap_test.py WRITER    (WRITER: the gui_rtf_bitmap_writer host program)
"""

import random
import re
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

WRITER = None

# The about document's picture sizes, and small ones whose rows need 1, 2 and 3 bytes of padding.
SIZES = [(125, 125), (300, 105), (151, 64), (277, 102), (1, 1), (2, 3), (3, 2), (5, 1)]


def make_picture(width, height, seed):
    """Straight (not premultiplied) RGBA rows top-down: opaque, fully transparent and partly transparent pixels."""
    rng = random.Random(seed)
    pixels = []
    for _ in range(width * height):
        alpha = rng.choice([0, 255, 255, rng.randrange(1, 255)])
        pixels.append((rng.randrange(256), rng.randrange(256), rng.randrange(256), alpha))
    return pixels


def picture_file(width, height, pixels):
    """What the writer reads: width, height, then blue, green, red, alpha a pixel, colours premultiplied."""
    out = bytearray(struct.pack("<II", width, height))
    for red, green, blue, alpha in pixels:
        out += bytes(round(c * alpha / 255) for c in (blue, green, red)) + bytes([alpha])
    return bytes(out)


def over_white(pixels):
    return [tuple(round(c * alpha / 255 + 255 - alpha) for c in (red, green, blue))
            for red, green, blue, alpha in pixels]


def decode_dib(dib):
    """A packed device-independent bitmap: (width, height, RGB rows top-down)."""
    (size, width, height, planes, bit_count, compression, image_size, _, _, colours_used,
     _) = struct.unpack_from("<IiiHHIIiiII", dib, 0)
    assert size == 40, f"header size {size}: not a BITMAPINFOHEADER"
    assert planes == 1 and compression == 0, f"planes {planes}, compression {compression}"
    assert bit_count == 24, f"{bit_count} bits a pixel"
    # A 24-bit bitmap has a colour table only where the header gives its length.
    pixels_at = size + 4 * colours_used
    stride = (width * 3 + 3) // 4 * 4
    rows = abs(height)
    assert image_size in (0, stride * rows), f"image size {image_size}, rows of {stride} x {rows}"
    assert len(dib) == pixels_at + stride * rows, f"{len(dib)} bytes for {pixels_at} + {stride} x {rows}"
    decoded = []
    for row in range(rows):
        at = pixels_at + stride * row
        decoded.append([(dib[at + 3 * x + 2], dib[at + 3 * x + 1], dib[at + 3 * x]) for x in range(width)])
    if height > 0:
        decoded.reverse()
    return width, rows, [pixel for row in decoded for pixel in row]


class StandardBitmapTest(unittest.TestCase):
    def test_every_size_decodes_to_the_picture_over_white(self):
        with tempfile.TemporaryDirectory() as scratch:
            for index, (width, height) in enumerate(SIZES):
                with self.subTest(size=f"{width} x {height}"):
                    pixels = make_picture(width, height, index)
                    source = Path(scratch, f"{index}.picture")
                    target = Path(scratch, f"{index}.rtf")
                    source.write_bytes(picture_file(width, height, pixels))
                    subprocess.run([WRITER, source, target], check=True)
                    rtf = target.read_text("ascii")
                    found = re.fullmatch(r"\{\\rtf1\{\\pict\\picwgoal1875\\pichgoal1875\\dibitmap0\n([0-9a-f\n]*)\}\}",
                                         rtf)
                    self.assertIsNotNone(found, "the picture is no \\dibitmap0 group with its display size kept")
                    dib = bytes.fromhex(found.group(1).replace("\n", ""))
                    self.assertEqual(decode_dib(dib), (width, height, over_white(pixels)))


if __name__ == "__main__":
    WRITER = sys.argv.pop(1)
    unittest.main()
