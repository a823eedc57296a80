"""Small raster toolkit for drawing the project's own pictures with the standard library only.

Shapes are signed distance functions (negative inside); painting one blends its colour by the pixel's coverage,
which gives anti-aliased edges without supersampling. Files are written deterministically, so regenerating a
picture from unchanged code yields the same bytes.
"""
import math
import struct
import zlib


def clamp(value, low=0.0, high=1.0):
    return low if value < low else high if value > high else value


def hex_colour(text, alpha=255):
    """'#rrggbb' -> (r, g, b, a)."""
    text = text.lstrip('#')
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def mix(c1, c2, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(c1, c2))


# --- shapes: each returns f(x, y) -> signed distance in pixels, measured at pixel centres -----------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def segment(x1, y1, x2, y2, width):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy or 1e-9

    def sdf(x, y):
        t = clamp(((x - x1) * dx + (y - y1) * dy) / length2)
        return math.hypot(x - x1 - t * dx, y - y1 - t * dy) - width / 2
    return sdf


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return sdf


def polygon(points):
    """Convex polygon, points in either winding order."""
    n = len(points)
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
    sign = 1.0 if area > 0 else -1.0
    edges = []
    for i in range(n):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        # outward normal for this winding
        edges.append((ax, ay, sign * (by - ay) / length, -sign * (bx - ax) / length))

    def sdf(x, y):
        return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
    return sdf


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


# --- canvas ---------------------------------------------------------------------------------------------------

class Canvas:
    """RGBA pixels, straight (not premultiplied) alpha."""

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(background) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage):
        a = colour[3] / 255 * coverage
        if a <= 0:
            return
        p = self.pixels[y * self.width + x]
        dst_a = p[3] / 255
        out_a = a + dst_a * (1 - a)
        for i in range(3):
            p[i] = round((colour[i] * a + p[i] * dst_a * (1 - a)) / out_a)
        p[3] = round(out_a * 255)

    def paint(self, sdf, fill, bounds=None):
        """Paints a shape; fill is a colour or a function (x, y) -> colour."""
        x0, y0, x1, y1 = bounds or (0, 0, self.width, self.height)
        for y in range(max(0, int(y0)), min(self.height, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.width, int(math.ceil(x1)))):
                cx, cy = x + 0.5, y + 0.5
                coverage = clamp(0.5 - sdf(cx, cy))
                if coverage > 0:
                    self.blend(x, y, fill(cx, cy) if callable(fill) else fill, coverage)

    def grain(self, amplitude, seed):
        """Fine deterministic texture on the fully opaque parts, like scratches on ice."""
        state = seed
        for p in self.pixels:
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            if p[3] == 255:
                delta = (state >> 16) % (2 * amplitude + 1) - amplitude
                for i in range(3):
                    p[i] = int(clamp(p[i] + delta, 0, 255))

    def rgba_bytes(self):
        return bytes(v for p in self.pixels for v in p)

    def rgb_bytes(self):
        return bytes(v for p in self.pixels for v in p[:3])


# --- file writers ---------------------------------------------------------------------------------------------

def _chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png_bytes(width, height, colour_type, rows, palette=None, level=9):
    """rows: raw scanline bytes without filter bytes. colour_type 2 (RGB), 3 (palette) or 6 (RGBA), 8 bits."""
    raw = b''.join(b'\x00' + row for row in rows)
    data = b'\x89PNG\r\n\x1a\n'
    data += _chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0))
    if palette is not None:
        data += _chunk(b'PLTE', b''.join(bytes(c[:3]) for c in palette))
    data += _chunk(b'IDAT', zlib.compress(raw, level))
    data += _chunk(b'IEND', b'')
    return data


def canvas_png(canvas, alpha=True, level=9):
    stride = canvas.width * (4 if alpha else 3)
    pixels = canvas.rgba_bytes() if alpha else canvas.rgb_bytes()
    rows = [pixels[i:i + stride] for i in range(0, len(pixels), stride)]
    return png_bytes(canvas.width, canvas.height, 6 if alpha else 2, rows, level=level)


def canvas_palette_png(canvas, level=9):
    """Opaque palette PNG; colour precision drops until at most 256 colours remain."""
    for bits in range(8, 0, -1):
        shift = 8 - bits
        quantised = [tuple((v >> shift) << shift for v in p[:3]) for p in canvas.pixels]
        colours = sorted(set(quantised))
        if len(colours) <= 256:
            break
    index = {c: i for i, c in enumerate(colours)}
    indices = bytes(index[c] for c in quantised)
    rows = [indices[i:i + canvas.width] for i in range(0, len(indices), canvas.width)]
    return png_bytes(canvas.width, canvas.height, 3, rows, palette=colours, level=level)


def ppm_bytes(canvas):
    return b'P6\n%d %d\n255\n' % (canvas.width, canvas.height) + canvas.rgb_bytes()
