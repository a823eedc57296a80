#!/usr/bin/env python3
"""Reads a release's BUILDINFO as data with a grammar, for tools/verify.sh and tools/release.sh.

  tools/buildinfo.py BUILDINFO
  tools/buildinfo.py --url URL    exit 0 when URL is a web page that a BUILDINFO may name (the release's check)

BUILDINFO comes with a download, so every byte of it may be an attacker's: each line must have its form before
anything uses a value of it, and the first that does not is refused, with its number and what is wrong, on
standard output and exit 1. A good file is printed back in one fixed order, a line per key ("commit ...",
"publisher-url ...", "pack-sha256 ...", "about-sha256 ...", "package NAME VERSION"), each value of characters
that no shell, CMake or terminal takes for syntax.

The lines: "KEY VALUE" with one space between, "package NAME VERSION" alike; blank lines and lines starting with
"#"; printable ASCII only, LF or CRLF line ends. Every key at most once (a package: each name once); commit and
publisher-url must be there. At most 64 KiB, 4 KiB a line: only that much is ever read.
"""
import re
import sys

MAX_SIZE = 64 * 1024
MAX_LINE = 4 * 1024

# A web page: http or https, then printable ASCII without the characters that quote or escape in a shell, in
# CMake or in C, and without spaces. The configure step's check of DORAR_PUBLISHER_URL (install/CMakeLists.txt)
# is its twin, in CMake's syntax: the two change together (tests/host/tools_verify_test.py holds them alike).
URL = re.compile(r'https?://[!#-\[\]-_a-~]+')
SHA256 = re.compile(r'[0-9a-f]{64}')
VALUES = {
    'commit': re.compile(r'[0-9a-f]{40}'),
    'publisher-url': URL,
    'pack-sha256': SHA256,
    'about-sha256': SHA256,
}
REQUIRED = ('commit', 'publisher-url')
# Debian's own character sets: a package name as Debian policy allows it; a version with its epoch, its upstream
# part starting with a digit and its revision.
PACKAGE = re.compile(r'[a-z0-9][a-z0-9+.-]+')
VERSION = re.compile(r'([0-9]+:)?[0-9][A-Za-z0-9.+~-]*')


class Refused(Exception):
    pass


def visible(raw):
    """RAW (bytes) as text that shows every byte: printable ASCII as it is, anything else as \\xNN; cut at 80."""
    text = ''.join(chr(b) if 0x20 <= b < 0x7F and b != 0x5C else f'\\x{b:02x}' for b in raw[:80])
    return text + ('...' if len(raw) > 80 else '')


def parse(data):
    """The values of the BUILDINFO DATA (bytes): a dict of the keys, and the packages as (name, version) pairs."""
    if len(data) > MAX_SIZE:
        raise Refused(f'it is larger than {MAX_SIZE // 1024} KiB')
    values, packages = {}, {}
    lines = data.split(b'\n')
    if lines[-1] == b'':
        lines.pop()
    for number, raw in enumerate(lines, 1):
        if raw.endswith(b'\r'):
            raw = raw[:-1]

        def refuse(why):
            raise Refused(f'line {number} ("{visible(raw)}") {why}')

        if len(raw) > MAX_LINE:
            refuse(f'is longer than {MAX_LINE // 1024} KiB')
        if any(not 0x20 <= b < 0x7F for b in raw):
            refuse('holds a character that is not printable ASCII')
        line = raw.decode('ascii')
        if line == '' or line.startswith('#'):
            continue
        key, _, rest = line.partition(' ')
        if key == 'package':
            name, _, version = rest.partition(' ')
            if not PACKAGE.fullmatch(name):
                refuse('names no Debian package')
            if not VERSION.fullmatch(version):
                refuse('gives no Debian version (one word)')
            if name in packages:
                refuse(f'names the package {name} a second time')
            packages[name] = version
        elif key in VALUES:
            if not VALUES[key].fullmatch(rest):
                refuse({'commit': 'gives no commit (40 hexadecimal digits, in lower case)',
                        'publisher-url': 'gives no web page (http or https, printable ASCII without spaces, quotes, '
                                         'backslashes or backticks)'}.get(key, 'gives no SHA-256 (64 hexadecimal '
                                                                                'digits, in lower case)'))
            if key in values:
                refuse(f'gives {key} a second time')
            values[key] = rest
        else:
            refuse('is no line of a BUILDINFO')
    for key in REQUIRED:
        if key not in values:
            raise Refused(f'it has no {key} line')
    return values, list(packages.items())


def main(arguments):
    if len(arguments) == 2 and arguments[0] == '--url':
        return 0 if URL.fullmatch(arguments[1]) else 1
    if len(arguments) != 1:
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    try:
        with open(arguments[0], 'rb') as f:
            data = f.read(MAX_SIZE + 1)
        values, packages = parse(data)
    except Refused as failure:
        print(failure)
        return 1
    except OSError as failure:
        print(f'it cannot be read ({failure.strerror})')
        return 1
    for key in VALUES:
        if key in values:
            print(key, values[key])
    for name, version in packages:
        print('package', name, version)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
