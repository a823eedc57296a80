#!/usr/bin/env python3
"""Draws the program's own pictures into resources/ (run by hand; the results are committed).

  tools/make_pictures.py [resources-dir]

Writes pack_picture.jpg (through ImageMagick's convert, for the progressive JPEG with 4:2:0 chroma and an
embedded colour profile of our own), folder_tree.bmp, DorarAddons.ico, glyph_ok.png, glyph_close.png and the
seven about pictures about/picture1.png ... picture7.png.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the drawing library
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from imagelib import (Canvas, box, canvas_palette_png, canvas_png, circle, hex_colour, mix, polygon,  # noqa: E402
                      ppm_bytes, ring, segment, subtract, union)

NAVY = hex_colour('#0b2545')
ICE_BLUE = hex_colour('#1d4f91')
RED = hex_colour('#c8102e')
WHITE = hex_colour('#ffffff')
BLACK = hex_colour('#111111')
GOLD = hex_colour('#f2b705')


# --- colour profile ---------------------------------------------------------------------------------------------

def s15f16(value):
    return struct.pack('>i', round(value * 65536))


def xyz_tag(x, y, z):
    return b'XYZ ' + b'\0' * 4 + s15f16(x) + s15f16(y) + s15f16(z)


def srgb_profile():
    """A small ICC v2 display profile: sRGB primaries adapted to D50 and a 2.2 gamma curve."""
    name = b'Dorar sRGB'
    desc = (b'desc' + b'\0' * 4 + struct.pack('>I', len(name) + 1) + name + b'\0'
            + struct.pack('>II', 0, 0) + struct.pack('>HB', 0, 0) + b'\0' * 67)
    cprt = b'text' + b'\0' * 4 + b'No copyright, use freely\0'
    curve = b'curv' + b'\0' * 4 + struct.pack('>IH', 1, round(2.2 * 256)) + b'\0' * 2
    tags = [(b'desc', desc), (b'cprt', cprt), (b'wtpt', xyz_tag(0.9642, 1.0, 0.8249)),
            (b'rXYZ', xyz_tag(0.4361, 0.2225, 0.0139)), (b'gXYZ', xyz_tag(0.3851, 0.7169, 0.0971)),
            (b'bXYZ', xyz_tag(0.1431, 0.0606, 0.7141)), (b'rTRC', curve), (b'gTRC', curve), (b'bTRC', curve)]
    table_size = 4 + 12 * len(tags)
    offset = 128 + table_size
    table, data, placed = struct.pack('>I', len(tags)), b'', {}
    for sig, body in tags:
        if body not in placed:  # the three curves share one copy
            placed[body] = offset + len(data)
            data += body + b'\0' * (-len(body) % 4)
        table += sig + struct.pack('>II', placed[body], len(body))
    size = 128 + table_size + len(data)
    header = (struct.pack('>I', size) + b'\0' * 4 + struct.pack('>I', 0x02100000) + b'mntrRGB XYZ '
              + struct.pack('>6H', 2021, 9, 1, 0, 0, 0) + b'acsp' + b'\0' * 24
              + struct.pack('>I', 0) + s15f16(0.9642) + s15f16(1.0) + s15f16(0.8249) + b'\0' * 48)
    return header + table + data


# --- the pack picture -------------------------------------------------------------------------------------------

def pack_picture():
    """A rink seen from above: lines, a face-off circle, a stick and a puck in flight."""
    c = Canvas(400, 400)
    top, bottom = hex_colour('#eef5fb'), hex_colour('#bcd3e8')
    c.paint(box(0, 0, 400, 400), lambda x, y: mix(top, bottom, y / 400))
    c.paint(box(56, -10, 72, 410), ICE_BLUE)
    c.paint(box(328, -10, 344, 410), ICE_BLUE)
    c.paint(box(192, -10, 208, 410), RED)
    c.paint(ring(200, 200, 118, 7), RED)
    c.paint(circle(200, 200, 11), ICE_BLUE)
    for i, (dx, dy) in enumerate(((0, 0), (14, 22), (30, 40))):
        c.paint(segment(150 - dx, 300 - dy, 250 - dx, 264 - dy, 9 - 2 * i), hex_colour('#5b6f86', 150 - 40 * i))
    c.paint(segment(30, 70, 230, 250, 16), hex_colour('#3b2a1a'))
    c.paint(polygon([(220, 242), (238, 258), (206, 300), (170, 296)]), hex_colour('#3b2a1a'))
    c.paint(circle(286, 262, 30), BLACK)
    c.paint(ring(286, 262, 22, 3), hex_colour('#4a4a4a'))
    return c


def write_jpeg(canvas, path, quality):
    with tempfile.TemporaryDirectory() as scratch:
        ppm, icc = os.path.join(scratch, 'p.ppm'), os.path.join(scratch, 'p.icc')
        with open(ppm, 'wb') as f:
            f.write(ppm_bytes(canvas))
        with open(icc, 'wb') as f:
            f.write(srgb_profile())
        subprocess.run(['convert', ppm, '-strip', '-profile', icc, '-interlace', 'Plane',
                        '-sampling-factor', '2x2,1x1,1x1', '-quality', str(quality), path], check=True)


# --- the folder-tree strip --------------------------------------------------------------------------------------

# Normal state; the disabled state is derived from it. '.' is the transparent olive.
FOLDER_TREE = [
    '................',
    '.KKK............',
    'KYYYKKKK........',
    'KYWYYYYK........',
    'KYYYYYYK........',
    'KKKKKKKK........',
    '..G.............',
    '..G.............',
    '..G.KKK.........',
    '..GKYYYKKKK.G.G.',
    '..GKYYYYYYK.....',
    '..GKKKKKKKK.....',
    '..G.KKK.........',
    '..GKYYYKKKK.G.G.',
    '...KYYYYYYK.....',
    '...KKKKKKKK.....',
]

# The standard 16-colour palette, in its usual order.
PALETTE16 = ['000000', '800000', '008000', '808000', '000080', '800080', '008080', 'c0c0c0',
             '808080', 'ff0000', '00ff00', 'ffff00', '0000ff', 'ff00ff', '00ffff', 'ffffff']
NORMAL_INDEX = {'.': 3, 'K': 0, 'Y': 11, 'W': 15, 'G': 8}


def disabled_state(rows):
    """The usual greyed look: outlines grey with a white copy one pixel down and right, fills silver."""
    grid = [[3] * 16 for _ in range(16)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in 'KG' and x + 1 < 16 and y + 1 < 16:
                grid[y + 1][x + 1] = 15
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                grid[y][x] = 8 if ch in 'KG' else 7
    return grid


def folder_tree_bmp():
    normal = [[NORMAL_INDEX[ch] for ch in row] for row in FOLDER_TREE]
    disabled = disabled_state(FOLDER_TREE)
    rows = [normal[y] + disabled[y] for y in range(16)]
    pixels = b''
    for row in reversed(rows):  # bottom-up
        pixels += bytes((row[x] << 4) | row[x + 1] for x in range(0, 32, 2))
    palette = b''.join(bytes((int(c[4:6], 16), int(c[2:4], 16), int(c[0:2], 16), 0)) for c in PALETTE16)
    info = struct.pack('<IiiHHIIiiII', 40, 32, 16, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(palette)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + palette + pixels


# --- the program icon -------------------------------------------------------------------------------------------

def icon_picture():
    c = Canvas(400, 400)
    c.paint(box(0, 0, 400, 400), lambda x, y: mix(hex_colour('#1b3a66'), NAVY, ((x - 200) ** 2 + (y - 160) ** 2)
                                                   ** 0.5 / 280))
    c.paint(ring(200, 200, 160, 18), WHITE)
    c.paint(ring(200, 200, 136, 6), RED)
    c.paint(segment(110, 90, 262, 290, 22), GOLD)
    c.paint(segment(290, 90, 138, 290, 22), GOLD)
    c.paint(polygon([(250, 276), (272, 300), (318, 292), (306, 268)]), GOLD)
    c.paint(polygon([(150, 276), (128, 300), (82, 292), (94, 268)]), GOLD)
    c.paint(circle(200, 228, 40), BLACK)
    c.paint(ring(200, 228, 30, 4), hex_colour('#555555'))
    return c


def icon_file(png):
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', 0, 0, 0, 0, 1, 32, len(png), 6 + 16)
    return directory + entry + png


# --- the stock-button glyphs ------------------------------------------------------------------------------------

def glyph_ok():
    c = Canvas(16, 16)
    c.paint(union(segment(3, 8.5, 6.5, 12, 2.8), segment(6.5, 12, 13, 4, 2.8)), hex_colour('#1e7b2f'))
    return c


def glyph_close():
    c = Canvas(16, 16)
    c.paint(union(segment(4, 4, 12, 12, 2.8), segment(12, 4, 4, 12, 2.8)), hex_colour('#c62828'))
    return c


# --- the about document's pictures ------------------------------------------------------------------------------

def sheen(face, cx, cy, r):
    """A face lit from the top left: light near the highlight, darker towards the far edge."""
    light, dark = mix(face, WHITE, 0.35), mix(face, BLACK, 0.45)
    return lambda x, y: mix(light, dark, min(1.0, math.hypot(x - cx + r / 3, y - cy + r / 3) / (1.6 * r)))


def badge(c, cx, cy, r, face, rim, motif):
    c.paint(circle(cx, cy, r), rim)
    c.paint(circle(cx, cy, r * 0.86), sheen(face, cx, cy, r))
    c.paint(ring(cx, cy, r * 0.74, r * 0.04), WHITE)
    motif(c, cx, cy, r * 0.6)


def crossed_sticks(c, cx, cy, s):
    for sign in (1, -1):
        c.paint(segment(cx - sign * s * 0.8, cy - s * 0.8, cx + sign * s * 0.55, cy + s * 0.6, s * 0.16), WHITE)
        c.paint(segment(cx + sign * s * 0.55, cy + s * 0.6, cx + sign * s * 0.9, cy + s * 0.6, s * 0.2), WHITE)
    c.paint(circle(cx, cy + s * 0.55, s * 0.2), BLACK)


def star(c, cx, cy, s):
    outer = [(cx + s * math.sin(2 * math.pi * i / 5), cy - s * math.cos(2 * math.pi * i / 5)) for i in range(5)]
    inner = [(cx + s * 0.4 * math.sin(2 * math.pi * (i + 0.5) / 5), cy - s * 0.4 * math.cos(2 * math.pi * (i + 0.5) / 5))
             for i in range(5)]
    tips = [polygon([outer[i], inner[i], inner[i - 1]]) for i in range(5)]
    c.paint(union(polygon(inner), *tips), GOLD)


def puck_and_lines(c, cx, cy, s):
    for dy in (-0.45, 0.45):
        c.paint(box(cx - s, cy + dy * s - s * 0.08, cx + s, cy + dy * s + s * 0.08), WHITE)
    c.paint(circle(cx, cy, s * 0.35), BLACK)
    c.paint(ring(cx, cy, s * 0.26, s * 0.05), hex_colour('#666666'))


def shield_shape(cx, cy, r):
    return polygon([(cx - r, cy - r * 0.9), (cx + r, cy - r * 0.9), (cx + r * 0.95, cy + r * 0.2),
                    (cx, cy + r), (cx - r * 0.95, cy + r * 0.2)])


def shield_logo(c, cx, cy, r, face, motif):
    c.paint(shield_shape(cx, cy, r), WHITE)
    c.paint(shield_shape(cx, cy, r * 0.88), sheen(face, cx, cy, r))
    motif(c, cx, cy - r * 0.1, r * 0.5)


def plate(c, width, height):
    """A light rounded plate behind a wide logo, shaded like brushed metal."""
    top, bottom = hex_colour('#f7f9fc'), hex_colour('#c9d3df')
    c.paint(box(1, 1, width - 1, height - 1, 12),
            lambda x, y: mix(top, bottom, 0.7 * y / height + 0.3 * (0.5 + 0.5 * math.sin(x / 9.0))))


def wordmark(c, x, y, widths, height, colour):
    """Rounded bars standing in for lettering."""
    for w in widths:
        c.paint(box(x, y, x + w, y + height, height / 2), colour)
        x += w + height * 0.6


def league_logo(kind):
    c = Canvas(125, 125)
    if kind == 1:
        badge(c, 62.5, 62.5, 58, ICE_BLUE, RED, crossed_sticks)
    elif kind == 2:
        shield_logo(c, 62.5, 62.5, 58, hex_colour('#15703b'), star)
    elif kind == 3:
        badge(c, 62.5, 62.5, 58, hex_colour('#5b2a86'), GOLD, puck_and_lines)
    else:
        shield_logo(c, 62.5, 62.5, 58, hex_colour('#d2591a'), crossed_sticks)
    return c


def sponsored_logo():
    c = Canvas(300, 105)
    plate(c, 300, 105)
    badge(c, 52, 52.5, 48, hex_colour('#0d5c63'), WHITE, star)
    wordmark(c, 112, 22, (38, 54, 30), 16, NAVY)
    wordmark(c, 112, 48, (70, 44), 12, hex_colour('#0d5c63'))
    c.paint(box(112, 72, 288, 90, 4), RED)
    wordmark(c, 120, 77, (30, 46, 22, 36), 8, WHITE)
    return c


def payment_logo():
    c = Canvas(151, 64, WHITE)
    c.paint(box(2, 2, 149, 62, 10), hex_colour('#eaf1fb'))
    p = union(segment(22, 14, 22, 50, 7), subtract(ring(30, 24, 10, 7), box(10, 10, 30, 40)), segment(22, 14, 30, 14, 7),
              segment(22, 34, 30, 34, 7))
    c.paint(p, hex_colour('#123c8c'))
    wordmark(c, 52, 18, (26, 34), 11, hex_colour('#123c8c'))
    wordmark(c, 52, 36, (40, 30), 11, hex_colour('#179bd7'))
    return c


def stats_logo():
    c = Canvas(277, 102)
    plate(c, 277, 102)
    for i, h in enumerate((30, 52, 40, 70, 84)):
        x = 10 + i * 19
        c.paint(box(x, 92 - h, x + 14, 92, 2), lambda px, py: mix(hex_colour('#2f80c0'), NAVY, (92 - py) / 90))
    trend = [(17, 56), (36, 36), (55, 46), (74, 20), (93, 10)]
    for a, b in zip(trend, trend[1:]):
        c.paint(segment(*a, *b, 4), RED)
    c.paint(circle(93, 10, 6), RED)
    wordmark(c, 118, 26, (44, 30, 52), 18, NAVY)
    wordmark(c, 118, 56, (66, 40), 12, hex_colour('#2f80c0'))
    c.paint(box(118, 78, 270, 84, 3), RED)
    return c


def about_pictures(grain):
    """Pictures 1-7 in document order; the grain keeps their size close to the real document's."""
    pictures = [league_logo(1), league_logo(2), league_logo(3), sponsored_logo(), league_logo(5)]
    for i, picture in enumerate(pictures):
        picture.grain(grain, seed=1 + i)
    stats = stats_logo()
    stats.grain(grain, seed=7)
    return [canvas_png(p) for p in pictures] + [canvas_palette_png(payment_logo()), canvas_png(stats)]


def write(path, data):
    with open(path, 'wb') as f:
        f.write(data)
    print(f'{path}: {len(data)} bytes')


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources')
    jpeg = os.path.join(out, 'pack_picture.jpg')
    write_jpeg(pack_picture(), jpeg, quality=62)
    print(f'{jpeg}: {os.path.getsize(jpeg)} bytes')
    write(os.path.join(out, 'folder_tree.bmp'), folder_tree_bmp())
    write(os.path.join(out, 'DorarAddons.ico'), icon_file(canvas_png(icon_picture(), alpha=False)))
    write(os.path.join(out, 'glyph_ok.png'), canvas_png(glyph_ok()))
    write(os.path.join(out, 'glyph_close.png'), canvas_png(glyph_close()))
    os.makedirs(os.path.join(out, 'about'), exist_ok=True)
    for i, png in enumerate(about_pictures(grain=3), start=1):
        write(os.path.join(out, 'about', f'picture{i}.png'), png)


if __name__ == '__main__':
    main()
