#!/usr/bin/env python3
"""Writes the about window's RTF document from its readable source.

  tools/make_about.py SOURCE.txt OUTPUT.rtf

SOURCE.txt holds one paragraph a line (its header explains the markup); pictures are read from the folder of
SOURCE.txt. The RTF is the form a word processor saves: code page 1250 with \\'xx escapes, Times New Roman
12 pt body text, bold runs, non-breaking spaces, PNG pictures as hexadecimal data, CRLF line ends.
"""
import os
import re
import struct
import sys

HEADER = (r'{\rtf1\ansi\ansicpg1250\deff0\deflang1029\deflangfe1029\deftab708'
          r'{\fonttbl{\f0\froman\fprq2\fcharset238 Times New Roman;}{\f1\fswiss\fprq2\fcharset238 Arial;}'
          r'{\f2\fswiss\fprq2\fcharset238 Calibri;}}' '\r\n'
          r'{\colortbl ;\red0\green0\blue255;}' '\r\n'
          r'{\*\generator make_about.py;}\viewkind4\uc1 ' '\r\n')
BODY = r'\pard\widctlpar\sb100\sa100\f0\fs24 '
END = r'\pard\widctlpar\sa200\sl276\slmult1\f2\fs22 '
SEPARATOR = '-' * 105
PICPROP = r'{\*\picprop{\sp{\sn wzDescription}{\sv Image}}{\sp{\sn posv}{\sv 1}}}'
HEX_LINE = 128

TOKEN = re.compile(r'\*\*|~|\{picture (\d+) (\d+)x(\d+)\}')


def escape_text(text):
    out = []
    for ch in text:
        if ch in '\\{}':
            out.append('\\' + ch)
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            try:
                out.append("\\'%02x" % ch.encode('cp1250')[0])
            except UnicodeEncodeError:  # outside the code page: Unicode escape with one fallback character
                out.append('\\u%d?' % (ord(ch) if ord(ch) < 0x8000 else ord(ch) - 0x10000))
    return ''.join(out)


def png_header(data, name):
    if data[:8] != b'\x89PNG\r\n\x1a\n' or data[12:16] != b'IHDR':
        raise SystemExit(f'make_about.py: {name} is not a PNG file')
    width, height, depth, colour_type = struct.unpack('>IIBB', data[16:26])
    return width, height, colour_type


def picture(folder, number, goal_w, goal_h):
    name = os.path.join(folder, f'picture{number}.png')
    with open(name, 'rb') as f:
        data = f.read()
    png_header(data, name)
    # The picture's own size in hundredths of a millimetre, as word processors derive it from the display size.
    pic_w, pic_h = round(goal_w * 2540 / 1440), round(goal_h * 2540 / 1440)
    hexdata = data.hex()
    lines = '\r\n'.join(hexdata[i:i + HEX_LINE] for i in range(0, len(hexdata), HEX_LINE))
    return (r'{\pict' + PICPROP + r'\picw%d\pich%d\picwgoal%d\pichgoal%d\pngblip' % (pic_w, pic_h, goal_w, goal_h)
            + '\r\n' + lines + '\r\n}')


def paragraph(line, folder):
    out, bold, pos = [], False, 0
    for m in TOKEN.finditer(line):
        out.append(escape_text(line[pos:m.start()]))
        if m.group(0) == '**':
            bold = not bold
            out.append(r'\b ' if bold else r'\b0 ')
        elif m.group(0) == '~':
            out.append(r'\~')
        else:
            out.append(picture(folder, int(m.group(1)), int(m.group(2)), int(m.group(3))))
        pos = m.end()
    out.append(escape_text(line[pos:]))
    if bold:
        raise SystemExit(f'make_about.py: unclosed bold run in "{line}"')
    return BODY + ''.join(out) + r'\par' + '\r\n'


def document(source):
    folder = os.path.dirname(os.path.abspath(source))
    with open(source, encoding='utf-8') as f:
        lines = [line.rstrip('\n') for line in f]
    body = []
    for line in lines:
        if not line.strip() or line.startswith('#'):
            continue
        if line == '{empty}':
            body.append(BODY + r'\par' + '\r\n')
        elif line == '{end}':
            body.append(END + r'\par' + '\r\n')
        elif line == '---':
            body.append(paragraph(SEPARATOR, folder))
        else:
            body.append(paragraph(line, folder))
    return (HEADER + ''.join(body) + '}\r\n').encode('ascii')


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    data = document(sys.argv[1])
    with open(sys.argv[2] + '.tmp', 'wb') as f:
        f.write(data)
    os.replace(sys.argv[2] + '.tmp', sys.argv[2])


if __name__ == '__main__':
    main()
