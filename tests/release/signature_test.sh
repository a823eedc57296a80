#!/usr/bin/env bash
# The one check of a signature (tools/build-proof.sh's check_signature), which the release and the verifier share,
# on a small executable signed here with throw-away keys: a root, an intermediate that issues the publisher's
# certificate, a time-stamp authority that osslsigncode itself plays. The genuine signature passes and is named
# (signer, issuers, fingerprint, time stamp); each of these fails, with the reason it must give: a changed
# signature byte, a changed byte of code, an MD5 digest, a second signer nested in the signature, data hidden in
# the certificate table after the PKCS#7, a certificate whose only usage merely has "Code Signing" in its name, an
# expired certificate without a time stamp, and with one from while it was valid but by an authority that the
# signature brings itself (anybody can stamp any time so), a signature that does not carry its issuer, a time stamp
# that does not hold. tools/verify.sh refuses each of them, and a self-signed impostor with
# the publisher's name under --signer, before it builds anything. It needs osslsigncode 2.9 (tools/setup.sh
# release, which it runs) and takes seconds; everything goes to a scratch folder, which it removes.
#   tests/release/signature_test.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/setup.sh" release || exit 1
dorar_root=$root
source "$root/tools/build-proof.sh"
source "$root/tests/release/support.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

not() { ! "$@"; }

# --- the keys ---------------------------------------------------------------------------------------------------------
throwaway_authority "$scratch"
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=1.3.6.1.4.1.311.2.1.22\n' \
  >lookalike.ext
# issue NAME SUBJECT ISSUER EXTENSIONS FROM UNTIL: NAME.key and NAME.pem, issued by ISSUER (ca or intermediate)
issue() {
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$2" 2>/dev/null
  openssl ca -batch -notext -config issuer.cnf -cert "$3.pem" -keyfile "$3.key" -in "$1.csr" -extfile "$4.ext" \
    -startdate "$(day "$5")" -enddate "$(day "$6")" -out "$1.pem" 2>/dev/null
}
issue intermediate "Dorar Throw-away Intermediate" ca intermediate 2020-01-01 +2days
issue publisher "Dorar Throw-away Publisher" intermediate code -1day +2days
issue expired "Dorar Throw-away Expired" intermediate code 2021-01-01 2022-01-01
issue lookalike "Dorar Throw-away Lookalike" intermediate lookalike -1day +2days
issue tsa "Dorar Throw-away Clock" intermediate tsa 2020-01-01 +2days
openssl req -x509 -newkey rsa:2048 -nodes -keyout impostor.key -out impostor.pem -days 2 \
  -subj "/CN=Dorar Throw-away Publisher" -addext "extendedKeyUsage=codeSigning" 2>/dev/null

# --- the executable: a small program with the pack and the about document as resources, as the verifier finds them
printf 'int main(void) { return 0; }\n' >program.c
printf 'PK\005\006%018d' 0 >pack.zip
printf '{\\rtf1 about}' >about.rtf
printf 'DADI21_22 RCDATA "pack.zip"\n400 RCDATA "about.rtf"\n' >program.rc
x86_64-w64-mingw32-windres program.rc -O coff -o program.res &&
  x86_64-w64-mingw32-gcc -s -o program.exe program.c program.res || exit 1

# signed OUT NAME [OPTION...]: program.exe signed with NAME's key and certificate, the intermediate carried
signed() {
  local out=$1 name=$2
  shift 2
  osslsigncode sign -certs "$name.pem" -key "$name.key" -ac intermediate.pem "$@" -in program.exe -out "$out" \
    >/dev/null || echo "could not sign $out"
}
stamp=(-TSA-certs tsa.pem -TSA-key tsa.key -TSA-time)
signed genuine.exe publisher -h sha256 "${stamp[@]}" "$(date +%s)"
signed md5.exe publisher -h md5
signed lookalike.exe lookalike -h sha256
signed expired.exe expired -h sha256
signed expired-stamped.exe expired -h sha256 "${stamp[@]}" "$(date -d 2021-06-01 +%s)"
# A time stamp whose authority's certificate is not valid at the time it gives.
signed misdated.exe publisher -h sha256 "${stamp[@]}" "$(date -d 2019-06-01 +%s)"
osslsigncode sign -certs publisher.pem -key publisher.key -h sha256 -in program.exe -out alone.exe >/dev/null
osslsigncode sign -certs impostor.pem -key impostor.key -h sha256 -in program.exe -out impostor.exe >/dev/null
osslsigncode sign -certs publisher.pem -key publisher.key -ac intermediate.pem -nest -h sha256 -in genuine.exe \
  -out nested.exe >/dev/null
# The RSA value is the last 256 bytes of the publisher's SignerInfo: before the time stamp, an unsigned attribute.
python3 - "$root/tools" <<'EOF'
import struct, sys
sys.path.insert(0, sys.argv[1])
import pe_file
data = bytearray(open('genuine.exe', 'rb').read())
pe = pe_file.PeFile(data, 'genuine.exe')
value = data.index(b'\x04\x82\x01\x00', pe.directory(pe_file.CERTIFICATE_TABLE)[1]) + 4
changed = bytearray(data)
changed[value + 100] ^= 0x01
open('signature-byte.exe', 'wb').write(changed)
code = bytearray(data)
code[next(s[3] for s in pe.sections if s[0] == '.text') + 0x40] ^= 0xFF
open('code-byte.exe', 'wb').write(code)
# 40 bytes hidden after the PKCS#7, the table's entry and WIN_CERTIFICATE's own length grown to hold them.
entry, table, size = pe.directory(pe_file.CERTIFICATE_TABLE)
hidden = data + b'hidden, and no part of the digest!!!!!!!'
struct.pack_into('<II', hidden, entry, table, size + 40)
struct.pack_into('<I', hidden, table, struct.unpack_from('<I', hidden, table)[0] + 40)
open('hidden.exe', 'wb').write(hidden)
open('hidden.count', 'w').write(str(table + size + 40 - pe_file.signature(data, '')[1]))
EOF

# --- the check -----------------------------------------------------------------------------------------------------
proof() {
  rm -rf "$scratch/proof"
  check_signature "$1" "$scratch/proof" >"$scratch/proof.log"
}
proof_says() { grep -qxF -- "$1" "$scratch/proof.log"; }
fingerprint=$(openssl x509 -in publisher.pem -noout -fingerprint -sha256 | sed 's/^.*=//')
check "genuine: passes" proof genuine.exe
check "genuine: names the signer" proof_says "signer: CN=Dorar Throw-away Publisher"
check "genuine: names the issuers up to the top one carried" \
  proof_says "issued by: CN=Dorar Throw-away Intermediate (the top certificate that the signature carries)"
check "genuine: names the fingerprint" proof_says "fingerprint: $fingerprint"
check "genuine: names the time stamp" grep -q "^time stamp: .* GMT, by CN=Dorar Throw-away Clock" proof.log
check "genuine: the time stamp's authority is no system's, so validity is checked now" \
  grep -q "^time stamp: .*, which no authority of this system vouches for, so the certificate was checked as valid now$" \
  proof.log

failures=(
  "a changed signature byte|signature-byte.exe|osslsigncode does not accept its signature (signature failure)"
  "a changed byte of code|code-byte.exe|the digest that its signature signs is not the file's own: the file was changed after it was signed"
  "an MD5 digest|md5.exe|its digest is MD5, not SHA-256"
  "a nested signer|nested.exe|its signature is refused: it holds a second signature nested in it"
  "data after the PKCS#7|hidden.exe|its certificate table holds $(cat hidden.count) bytes after the signature, more than the zeros up to 8 bytes"
  "a lookalike usage|lookalike.exe|the certificate CN=Dorar Throw-away Lookalike is not for code signing (its extended key usages: 1.3.6.1.4.1.311.2.1.22)"
  "expired, no time stamp|expired.exe|the certificate CN=Dorar Throw-away Expired expired on Jan  1 00:00:00 2022 GMT"
  "expired, time-stamped while valid by an authority of its own|expired-stamped.exe|the certificate CN=Dorar Throw-away Expired expired on Jan  1 00:00:00 2022 GMT (its time stamp, Jun  1 00:00:00 2021 GMT, is by CN=Dorar Throw-away Clock, which no authority of this system vouches for)"
  "no issuer carried|alone.exe|it does not carry the certificate of CN=Dorar Throw-away Intermediate, which issued CN=Dorar Throw-away Publisher, and this system's authorities do not hold it either"
  "a time stamp that does not hold|misdated.exe|osslsigncode does not accept its time stamp (certificate is not yet valid)"
  "unsigned|program.exe|it carries no signature"
)
for failure in "${failures[@]}"; do
  IFS='|' read -r name file message <<<"$failure"
  check "$name: fails" not proof "$file"
  check "$name: says why" proof_says "$message"
done

# --- the verifier refuses them before it builds -------------------------------------------------------------------
{
  echo "commit $(git -C "$root" rev-parse HEAD)"
  echo "publisher-url https://example.org/pack/"
  echo "pack-sha256 $(sha256sum <pack.zip | cut -d' ' -f1)"
  echo "about-sha256 $(sha256sum <about.rtf | cut -d' ' -f1)"
} >BUILDINFO
# verify_refuses FILE MESSAGE [OPTION...]
verify_refuses() {
  local file=$1 message=$2
  shift 2
  ! "$root/tools/verify.sh" "$@" "$file" BUILDINFO >verify.log 2>&1 && grep -qF -- "$message" verify.log &&
    ! grep -q "^Building" verify.log
}
for failure in "${failures[@]:0:10}"; do
  IFS='|' read -r name file message <<<"$failure"
  check "verifier refuses $name" verify_refuses "$file" "verify.sh: $file is refused: $message"
done
check "verifier refuses an impostor under --signer" verify_refuses impostor.exe \
  "verify.sh: impostor.exe is signed by another certificate than the one --signer names:" --signer "$fingerprint"
check "verifier names the impostor's certificate" grep -qF "  issued by: itself (self-signed)" verify.log
check "verifier refuses an unsigned download under --signer" verify_refuses program.exe \
  "verify.sh: program.exe carries no signature, and --signer asks for one" --signer "$fingerprint"

report_checks
