"""Reads DER, the encoding of signatures and certificates, for tools/pe_file.py and tools/signature.py.

Only what those two need: an element's tag and bounds, checked against the bytes that hold it, the children of a
constructed element, and object identifiers as dotted text. Every length is checked before it is used, so a
damaged or hostile signature gives Damaged with a reason, never a read outside its bytes.
"""
import collections

SEQUENCE = 0x30
SET = 0x31
INTEGER = 0x02
OCTET_STRING = 0x04
OID = 0x06


class Damaged(Exception):
    pass


# An element: its tag, where it starts (its tag byte), where its content starts and where it ends.
Element = collections.namedtuple('Element', 'tag start content end')


def element(data, at, end):
    """The element at AT, which must end by END."""
    if at + 2 > end:
        raise Damaged(f'an element at offset {at} is cut short')
    tag, first = data[at], data[at + 1]
    if tag & 0x1F == 0x1F:
        raise Damaged(f'the element at offset {at} has a tag of several bytes')
    content = at + 2
    if first < 0x80:
        length = first
    else:
        count = first & 0x7F
        if count == 0 or count > 4 or content + count > end:
            raise Damaged(f'the element at offset {at} has no valid length')
        length = int.from_bytes(data[content:content + count], 'big')
        content += count
    if content + length > end:
        raise Damaged(f'the element at offset {at} runs past its end')
    return Element(tag, at, content, content + length)


def children(data, parent):
    """The elements that fill PARENT's content."""
    at = parent.content
    while at < parent.end:
        child = element(data, at, parent.end)
        yield child
        at = child.end


def expect(child, tag, what):
    """CHILD, when it has TAG; a Damaged naming WHAT otherwise."""
    if child is None or child.tag != tag:
        raise Damaged(f'{what} is missing')
    return child


def first_child(data, parent, tag, what):
    return expect(next(children(data, parent), None), tag, what)


def oid(data, item):
    """The object identifier ITEM, as dotted text."""
    numbers, value = [], 0
    for byte in data[item.content:item.end]:
        value = value << 7 | byte & 0x7F
        if not byte & 0x80:
            numbers.append(value)
            value = 0
    if not numbers or data[item.end - 1] & 0x80:
        raise Damaged(f'the object identifier at offset {item.start} is cut short')
    first = min(numbers[0] // 40, 2)
    return '.'.join(str(n) for n in [first, numbers[0] - 40 * first] + numbers[1:])
