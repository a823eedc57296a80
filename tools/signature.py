#!/usr/bin/env python3
"""Reads the structure of an Authenticode signature (a PKCS#7 SignedData, DER), for tools/build-proof.sh.

  tools/signature.py read SIGNATURE FOLDER

Refuses, with the reason on standard output and exit 1, a signature with other than exactly one signer or with a
second signature nested in it. Otherwise writes to FOLDER, as PEM: chain-1.pem, the signer's certificate, then
chain-2.pem, ... its issuers as far as the signature carries them (each the certificate whose subject is the
previous one's issuer); carried-1.pem, ... every certificate that the signature carries, its time stamp's
included. Prints the extended key usages of the signer's certificate, one object identifier a line, as they
stand in it: a name that merely contains "Code Signing" is no match for the code-signing usage.

Whether the signature's value holds and whether it signs the file is osslsigncode's to say; this reads only what
osslsigncode does not report in a form that can be checked exactly.
"""
import base64
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from der import (INTEGER, OCTET_STRING, OID, SEQUENCE, SET, Damaged, children, element, expect,  # noqa: E402
                 first_child, oid)

SIGNED_DATA = '1.2.840.113549.1.7.2'
NESTED_SIGNATURE = '1.3.6.1.4.1.311.2.4.1'
TIME_STAMP = '1.3.6.1.4.1.311.3.3.1'  # an RFC 3161 time-stamp token, as Authenticode carries it
EXTENDED_KEY_USAGE = '2.5.29.37'
CONTEXT_0, CONTEXT_1, CONTEXT_3 = 0xA0, 0xA1, 0xA3
MAX_SIZE = 1 << 20  # far above any real signature


def signed_data(data, info, what):
    """The certificates and the signer infos of the ContentInfo INFO, which must hold a SignedData."""
    content = list(children(data, expect(info, SEQUENCE, what)))
    if oid(data, expect(content[0] if content else None, OID, f'the type of {what}')) != SIGNED_DATA:
        raise Damaged(f'{what} is no PKCS#7 SignedData')
    inner = expect(content[1] if len(content) > 1 else None, CONTEXT_0, f'the content of {what}')
    parts = list(children(data, first_child(data, inner, SEQUENCE, what)))
    certificates = next((p for p in parts[3:5] if p.tag == CONTEXT_0), None)
    signers = expect(parts[-1] if len(parts) >= 4 else None, SET, f'the signers of {what}')
    return ([c for c in children(data, certificates) if c.tag == SEQUENCE] if certificates else [],
            list(children(data, signers)))


class Certificate:
    """What the chain and the usage check need of one certificate: the raw names, the serial and the usages."""

    def __init__(self, data, item):
        self.der = data[item.start:item.end]
        tbs = list(children(data, first_child(data, item, SEQUENCE, 'a certificate')))
        if tbs and tbs[0].tag == CONTEXT_0:  # the version
            tbs = tbs[1:]
        if len(tbs) < 6:
            raise Damaged('a certificate of the signature is cut short')
        serial, _, issuer, _, subject = tbs[:5]
        self.serial = data[serial.content:serial.end]
        self.issuer = data[issuer.start:issuer.end]
        self.subject = data[subject.start:subject.end]
        self.usages = []
        for extensions in (part for part in tbs[6:] if part.tag == CONTEXT_3):
            for extension in children(data, first_child(data, extensions, SEQUENCE, 'the extensions')):
                fields = list(children(data, expect(extension, SEQUENCE, 'an extension')))
                if fields and fields[0].tag == OID and oid(data, fields[0]) == EXTENDED_KEY_USAGE:
                    value = expect(fields[-1], OCTET_STRING, 'the extended key usage of a certificate')
                    usages = expect(element(data, value.content, value.end), SEQUENCE, 'the extended key usages')
                    self.usages = [oid(data, expect(u, OID, 'a usage')) for u in children(data, usages)]

    def pem(self):
        text = base64.b64encode(self.der).decode()
        lines = [text[i:i + 64] for i in range(0, len(text), 64)]
        return '-----BEGIN CERTIFICATE-----\n' + '\n'.join(lines) + '\n-----END CERTIFICATE-----\n'


def read(data, folder):
    """The usages of the signer's certificate; the certificates written to FOLDER."""
    certificates, signers = signed_data(data, element(data, 0, len(data)), 'the signature')
    if len(signers) != 1:
        raise Damaged(f'it has {len(signers)} signers, not one')
    signer = list(children(data, expect(signers[0], SEQUENCE, 'the signer')))
    names = list(children(data, expect(signer[1] if len(signer) > 1 else None, SEQUENCE,
                                       "the name of the signer's certificate")))
    if len(names) != 2 or names[1].tag != INTEGER:
        raise Damaged("the name of the signer's certificate is damaged")
    wanted = (data[names[0].start:names[0].end], data[names[1].content:names[1].end])

    own_set = [Certificate(data, c) for c in certificates]
    carried = list(own_set)
    for attributes in (part for part in signer[4:] if part.tag == CONTEXT_1):
        for attribute in children(data, attributes):
            fields = list(children(data, expect(attribute, SEQUENCE, 'an attribute of the signer')))
            kind = oid(data, expect(fields[0] if fields else None, OID, 'the type of an attribute'))
            if kind == NESTED_SIGNATURE:
                raise Damaged('it holds a second signature nested in it')
            if kind == TIME_STAMP and len(fields) == 2:
                for token in children(data, expect(fields[1], SET, 'the time stamp')):
                    carried += [Certificate(data, c) for c in signed_data(data, token, 'its time stamp')[0]]

    # The signer's chain from the signature's own certificates; the time stamp's are its authority's.
    own = next((c for c in own_set if (c.issuer, c.serial) == wanted), None)
    if own is None:
        raise Damaged("it does not carry its signer's certificate")
    chain = [own]
    while chain[-1].issuer != chain[-1].subject:
        issuer = next((c for c in own_set if c.subject == chain[-1].issuer and c not in chain), None)
        if issuer is None:
            break
        chain.append(issuer)

    os.makedirs(folder, exist_ok=True)
    for kind, written in (('chain', chain), ('carried', carried)):
        for number, certificate in enumerate(written, 1):
            with open(os.path.join(folder, f'{kind}-{number}.pem'), 'w') as f:
                f.write(certificate.pem())
    return own.usages


def main(arguments):
    if len(arguments) != 3 or arguments[0] != 'read':
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    with open(arguments[1], 'rb') as f:
        data = f.read(MAX_SIZE + 1)
    try:
        if len(data) > MAX_SIZE:
            raise Damaged('it is larger than 1 MiB')
        usages = read(data, arguments[2])
    except Damaged as failure:
        print(f'its signature is refused: {failure}')
        return 1
    print('\n'.join(usages))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
