"""Checks the generated about document's form: header, fonts, colours, paragraphs with their spacing, the
sections in order with their headings, and the seven PNG pictures with their sizes and colour types.

  DORAR_BUILTIN_ABOUT=<build>/resources/builtin/about.rtf python3 resources_about_test.py
"""
import os
import re
import struct
import unittest
import zlib
from urllib.parse import urlsplit

NBSP = '\u00a0'
SEPARATOR = '-' * 105

# pixels, PNG colour type, size in 0.01 mm, display size in twips
PICTURES = [
    ((125, 125), 6, (3307, 3307), (1875, 1875)),
    ((125, 125), 6, (3307, 3307), (1875, 1875)),
    ((125, 125), 6, (3307, 3307), (1875, 1875)),
    ((300, 105), 6, (7936, 2778), (4499, 1575)),
    ((125, 125), 6, (3307, 3307), (1875, 1875)),
    ((151, 64), 3, (3995, 1693), (2265, 960)),
    ((277, 102), 6, (7327, 2699), (4154, 1530)),
]

TOKEN = re.compile(rb"\\([a-z]+)(-?\d+)? ?|\\'([0-9a-f]{2})|\\([^a-z])|([{}])|(\r\n|\n)|([^\\{}\r\n]+)")


class Paragraph:
    def __init__(self, props):
        self.props = dict(props)
        self.runs = []       # (text, bold)
        self.pictures = []   # dicts of the \pict group's control words plus 'data' and 'picprop'

    @property
    def text(self):
        return ''.join(t for t, _ in self.runs)

    @property
    def bold_only(self):
        return bool(self.text.strip()) and all(b for t, b in self.runs if t.strip())


def parse(data):
    """A small RTF reader: enough for the control words this document uses. -> (header words, groups, paragraphs)"""
    header, tables, paragraphs = [], {}, []
    stack = [{'dest': None, 'bold': False}]
    para_props, current, picture, colour, in_body = {}, None, None, {}, False
    char = {}

    def paragraph():
        nonlocal current
        if current is None:
            current = Paragraph({**para_props, **char})
        return current

    for m in TOKEN.finditer(data):
        word, arg, hexchar, symbol, brace, newline, text = m.groups()
        state = stack[-1]
        dest = state['dest']
        if brace == b'{':
            stack.append(dict(state))
        elif brace == b'}':
            closed = stack.pop()
            if closed['dest'] == 'pict' and (not stack or stack[-1]['dest'] != 'pict'):
                picture['raw'] = data[picture['raw']:m.end()]
                paragraph().pictures.append(picture)
                picture = None
        elif newline or symbol == b'*':
            continue
        elif word is not None:
            word = word.decode()
            value = int(arg) if arg is not None else None
            if word in ('fonttbl', 'colortbl', 'generator', 'pict', 'picprop'):
                state['dest'] = word
                if word == 'pict':
                    picture = {'data': b'', 'raw': m.start()}
                elif word in ('fonttbl', 'colortbl'):
                    tables[word] = []
            elif dest == 'fonttbl':
                if word == 'f':
                    tables['fonttbl'].append({'f': value, 'words': []})
                else:
                    tables['fonttbl'][-1]['words'].append((word, value))
            elif dest == 'colortbl':
                colour[word] = value
            elif dest == 'pict':
                picture[word] = value
            elif dest in ('picprop', 'generator'):
                continue
            elif word == 'pard':
                para_props, in_body = {}, True
            elif not in_body:
                header.append((word, value))
            elif word == 'par':
                paragraphs.append(paragraph())
                current = None
            elif word == 'b':
                state['bold'] = value != 0
            elif word in ('f', 'fs'):
                char[word] = value
                if current is not None:
                    current.props[word] = value
            else:
                para_props[word] = value
        elif dest == 'colortbl' and text:
            for _ in range(text.count(b';')):
                tables['colortbl'].append(colour)
                colour = {}
        elif dest == 'fonttbl' and text:
            tables['fonttbl'][-1]['name'] = text.decode('ascii').rstrip(';').strip()
        elif dest == 'pict' and text:
            picture['data'] += bytes.fromhex(text.decode('ascii'))
        elif dest is None and (text or hexchar or symbol):
            if symbol == b'~':
                piece = NBSP
            elif symbol:
                piece = symbol.decode()
            elif hexchar:
                piece = bytes.fromhex(hexchar.decode()).decode('cp1250')
            else:
                piece = text.decode('ascii')
            paragraph().runs.append((piece, state['bold']))
    return header, tables, paragraphs


def png_info(data):
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    width, height, depth, colour_type = struct.unpack('>IIBB', data[16:26])
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        assert struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])[0] == zlib.crc32(kind + body)
        if kind == b'IDAT':
            idat += body
        pos += 12 + length
    channels = {2: 3, 3: 1, 6: 4}[colour_type]
    assert len(zlib.decompress(idat)) == height * (1 + width * channels * depth // 8), 'picture data cut short'
    return width, height, colour_type


class AboutDocument(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(os.environ['DORAR_BUILTIN_ABOUT'], 'rb') as f:
            cls.data = f.read()
        cls.header, cls.tables, cls.paragraphs = parse(cls.data)

    def test_header(self):
        self.assertTrue(self.data.startswith(rb'{\rtf1\ansi\ansicpg1250\deff0'))
        for word in ('deflang1029', 'deflangfe1029', 'deftab708', 'uc1'):
            self.assertIn(word, [f'{w}{v if v is not None else ""}' for w, v in self.header])
        self.assertTrue(self.data.rstrip(b'\r\n').endswith(b'}'))

    def test_plain_7_bit_text_with_no_fields(self):
        self.assertTrue(all(b < 0x80 for b in self.data))
        self.assertNotIn(b'\\field', self.data)
        self.assertNotIn(b'HYPERLINK', self.data)

    def test_size_near_the_real_document(self):
        self.assertTrue(250_000 < len(self.data) < 310_000, len(self.data))

    def test_fonts_and_colours(self):
        fonts = [(f['f'], f['words'], f['name']) for f in self.tables['fonttbl']]
        self.assertEqual(fonts, [
            (0, [('froman', None), ('fprq', 2), ('fcharset', 238)], 'Times New Roman'),
            (1, [('fswiss', None), ('fprq', 2), ('fcharset', 238)], 'Arial'),
            (2, [('fswiss', None), ('fprq', 2), ('fcharset', 238)], 'Calibri')])
        self.assertEqual(self.tables['colortbl'], [{}, {'red': 0, 'green': 0, 'blue': 255}])

    def test_paragraphs_and_their_spacing(self):
        self.assertEqual(len(self.paragraphs), 53)
        for i, p in enumerate(self.paragraphs[:-1]):
            with self.subTest(paragraph=i + 1):
                self.assertEqual(p.props, {'widctlpar': None, 'sb': 100, 'sa': 100, 'f': 0, 'fs': 24})
        end = self.paragraphs[-1]
        self.assertEqual(end.props, {'widctlpar': None, 'sa': 200, 'sl': 276, 'slmult': 1, 'f': 2, 'fs': 22})
        self.assertEqual(end.text, '')

    def test_pictures_in_order_with_their_sizes(self):
        pictures = [pic for p in self.paragraphs for pic in p.pictures]
        self.assertEqual(len(pictures), len(PICTURES))
        for i, (pic, (pixels, colour_type, size, goal)) in enumerate(zip(pictures, PICTURES), start=1):
            with self.subTest(picture=i):
                self.assertIn('pngblip', pic)
                self.assertEqual((pic['picw'], pic['pich']), size)
                self.assertEqual((pic['picwgoal'], pic['pichgoal']), goal)
                self.assertEqual(png_info(pic['data']), pixels + (colour_type,))
                self.assertIn(rb'{\*\picprop{\sp{\sn wzDescription}{\sv Image}}{\sp{\sn posv}{\sv 1}}}', pic['raw'])

    def test_sections_in_order(self):
        sections, chunk = [], []
        for p in self.paragraphs:
            if p.text == SEPARATOR:
                sections.append(chunk)
                chunk = []
            else:
                chunk.append(p)
        sections.append(chunk)
        self.assertEqual(len(sections), 6, 'five separators')
        previews, donation, pack_page, stats, changes, progress = sections

        def headings(chunk):
            return [p.text for p in chunk if p.bold_only and not p.text.startswith('https://')]

        def pictures(chunk):
            return [len(p.pictures) for p in chunk if p.pictures]

        self.assertEqual(headings(previews), [
            'AVAILABLE LEAGUES:', f'DORAR{NBSP}ROSTER LINES PREVIEW:', f'DORAR{NBSP}TEAMS ID LIST PREVIEW:',
            f'DORAR{NBSP}FACEPLACE PREVIEW:'])
        logos = next(p for p in previews if p.pictures)
        self.assertEqual(len(logos.pictures), 5)
        self.assertEqual(logos.text, f'{NBSP} ' * 4, 'a non-breaking space and a space before pictures 2 to 5')
        self.assertEqual(headings(donation), ['DONATE LINK:'])
        self.assertEqual(pictures(donation), [1])
        plain = [p.text for p in donation if p.text.strip() and not any(b for _, b in p.runs)]
        self.assertEqual(len(plain), 3)
        self.assertTrue(all(any(ord(ch) > 0x7F for ch in line) for line in plain), 'Czech lines')
        self.assertEqual(len(headings(pack_page)), 1)
        self.assertEqual(pictures(stats), [1])
        self.assertEqual(headings(changes), ['DORAR ROSTER 2020-2021 THREAD:'])
        remarks = [p for p in changes if p.runs and p.runs[0][1] and not all(b for _, b in p.runs)]
        self.assertEqual(len(remarks), 18, 'change lines: a bold phrase, then a plain remark')
        worked_on = [p.text for p in progress if p.text and not p.runs[0][1]]
        self.assertEqual(len(worked_on), 5)
        self.assertTrue(all(re.search(r'[123]\.0$', line) for line in worked_on))

    def test_addresses_are_bold_lines_on_reserved_domains(self):
        addresses = [p for p in self.paragraphs if 'http' in p.text]
        self.assertEqual(len(addresses), 7)
        for p in addresses:
            with self.subTest(address=p.text):
                self.assertTrue(p.bold_only)
                host = urlsplit(p.text.strip()).hostname
                self.assertRegex(host, r'(^|\.)example\.(com|org|net)$')


if __name__ == '__main__':
    unittest.main()
