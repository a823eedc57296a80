#!/usr/bin/env bash
# The signed release and its verifier end to end, with throw-away keys made here with OpenSSL: a root, an
# intermediate authority and certificates that it issues, a time-stamp authority on the loopback address
# (timestamp_server.py), and a SoftHSM2 token whose key is made inside it (OpenSC's pkcs11-tool puts the
# certificate in):
# - refused before anything is built, with a message saying why, leaving no executable in the output folder: a
#   missing or unreadable certificate, a missing password file, a wrong password or PIN, a certificate that is not
#   the key's, an expired, a not yet valid and a server-only certificate, a signature that does not carry the
#   intermediate, a chain that does not reach the signer, a PIN written into a URI, a file to adopt that was
#   changed after it was signed, an untracked file in resources/pack/ and a web page outside BUILDINFO's grammar;
# - a release killed while it builds leaves no file that holds the password;
# - a PKCS#12 password file with CRLF line ends passes every check (the release then stops at a missing pack);
# - a release signed through the token, with the intermediate from DORAR_SIGN_CHAIN and a time stamp, verifies up
#   to the root and names the program and the web page; its sums hold for the executable, the detached signature
#   and BUILDINFO, whose commit and toolchain versions are this clone's and this machine's; the signature attached
#   to the second build gives the signed executable; neither the password nor the PIN shows in the output or on
#   any command line of OpenSSL or osslsigncode; the signed executable starts under Wine and shows its main window;
# - this commit's build signed by a plain osslsigncode with other options (page hashes, a name) is adopted and
#   published as it is;
# - tools/verify.sh, run from another clone, confirms the token-signed release under --signer with its
#   certificate's fingerprint, rebuilding it in a folder of its own, and names what it proved; it refuses another
#   fingerprint, a commit that the clone lacks, an about document other than BUILDINFO's, and a download with one
#   byte of code changed, naming the byte and a toolchain version that differs.
# It builds the installer six times (about half an hour on two cores), so this is a command of its own, not part
# of tools/test.sh. Everything it makes goes to a scratch folder, which it removes. The work tree must hold its
# commit unchanged, as for any release.
#   tests/release/signing_test.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/setup.sh" release || exit 1
source "$root/tests/release/support.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/dorar signing.XXXXXX")
timestamp_server=
untracked=
stop() {
  [ -z "$timestamp_server" ] || kill "$timestamp_server" 2>/dev/null
  [ -z "$untracked" ] || rm -f "$untracked"
  rm -rf "$scratch"
}
trap stop EXIT
export DORAR_BUILD="$scratch/build" DORAR_DIST="$scratch/dist"
unset DORAR_SIGN_PKCS12 DORAR_SIGN_PKCS11_MODULE DORAR_SIGN_PKCS11_KEY DORAR_SIGN_PKCS11_CERT DORAR_SIGN_PASSWORD_FILE \
  DORAR_SIGN_CHAIN DORAR_SIGN_TIMESTAMP_URL DORAR_SIGN_ADOPT
commit=$(git -C "$root" rev-parse HEAD)

# --- the keys -------------------------------------------------------------------------------------------------------
# The PKCS#12 password (spaces and a shell character in it) and the token's PIN, each in a file with Windows line
# ends for the release, and with Unix ones for the OpenSSL commands that make the keys.
keys="$scratch/keys"
mkdir -p "$keys"
password='correct horse $battery'
pin='token pin 4711'
printf '%s\r\n' "$password" >"$keys/password.txt"
printf '%s\n' "$password" >"$keys/password-unix.txt"
printf '%s\r\n' "$pin" >"$keys/pin.txt"
printf '%s\n' "$pin" >"$keys/pin-unix.txt"
printf 'not the password\n' >"$keys/wrong.txt"
printf 'not a certificate\n' >"$keys/notes.p12"

throwaway_authority "$keys"
openssl req -newkey rsa:2048 -nodes -keyout "$keys/intermediate.key" -out "$keys/intermediate.csr" \
  -subj "/CN=Dorar Throw-away Intermediate" 2>/dev/null
openssl x509 -req -in "$keys/intermediate.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -CAcreateserial -days 2 \
  -extfile "$keys/intermediate.ext" -out "$keys/intermediate.pem" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' \
  >"$keys/server.ext"
# issue NAME USAGE FROM UNTIL: NAME.pem for the request NAME.csr, issued by the intermediate
issue() {
  openssl ca -batch -notext -config "$keys/issuer.cnf" -cert "$keys/intermediate.pem" \
    -keyfile "$keys/intermediate.key" -in "$keys/$1.csr" -extfile "$keys/$2.ext" -startdate "$(day "$3")" \
    -enddate "$(day "$4")" -out "$keys/$1.pem" 2>/dev/null
}
# PKCS#12 certificates: the publisher's, and the ones that no release may sign with.
for certificate in "publisher code -1day +2days" "expired code 2020-01-01 2021-01-01" \
                   "future code +10days +1year" "server server -1day +2days"; do
  read -r name usage from until <<<"$certificate"
  openssl req -newkey rsa:2048 -nodes -keyout "$keys/$name.key" -out "$keys/$name.csr" \
    -subj "/CN=Dorar Throw-away ${name^}" 2>/dev/null
  issue "$name" "$usage" "$from" "$until"
  openssl pkcs12 -export -inkey "$keys/$name.key" -in "$keys/$name.pem" -passout "file:$keys/password-unix.txt" \
    -out "$keys/$name.p12"
done

# The token: its key made inside it, the request signed there through OpenSSL's PKCS#11 engine, the certificate
# written back beside the key.
module=/usr/lib/softhsm/libsofthsm2.so
export SOFTHSM2_CONF="$keys/softhsm2.conf"
mkdir "$keys/tokens"
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$keys/tokens" >"$SOFTHSM2_CONF"
softhsm2-util --init-token --free --label dorar-test --so-pin 'so pin 0815' --pin "$pin" >/dev/null
pkcs11-tool --module "$module" --token-label dorar-test --login --pin "$pin" --keypairgen --key-type rsa:2048 \
  --id 01 --label publisher >/dev/null 2>&1
token_key='pkcs11:token=dorar-test;object=publisher;type=private'
token_certificate='pkcs11:token=dorar-test;object=publisher;type=cert'
openssl req -new -engine pkcs11 -keyform engine -key "$token_key" -passin "file:$keys/pin-unix.txt" \
  -subj "/CN=Dorar Throw-away Token Publisher" -out "$keys/token.csr" 2>/dev/null
issue token code -1day +2days
openssl x509 -in "$keys/token.pem" -outform DER -out "$keys/token.der"
pkcs11-tool --module "$module" --token-label dorar-test --login --pin "$pin" --write-object "$keys/token.der" \
  --type cert --id 01 --label publisher >/dev/null 2>&1

openssl req -newkey rsa:2048 -nodes -keyout "$keys/tsa.key" -out "$keys/tsa.csr" -subj "/CN=Dorar Throw-away Clock" \
  2>/dev/null
openssl x509 -req -in "$keys/tsa.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -CAcreateserial -days 2 \
  -extfile "$keys/tsa.ext" -out "$keys/tsa.pem" 2>/dev/null
python3 "$root/tests/release/timestamp_server.py" "$keys" &
timestamp_server=$!
for _ in $(seq 50); do [ -s "$keys/port" ] && break; sleep 0.1; done

# The tools that the release hands the secrets to, as stand-ins that write down their command lines first.
shims="$scratch/shims"
mkdir "$shims"
for tool in openssl osslsigncode; do
  printf '#!/bin/sh\nprintf "%%s\\n" "$0 $*" >>"%s/command-lines.log"\nexec %s "$@"\n' "$scratch" "$(command -v $tool)" \
    >"$shims/$tool"
  chmod +x "$shims/$tool"
done

# The pack and the about document that the releases embed, so that the verifier takes them out of the download.
python3 "$root/tools/make_pack.py" "$root/resources/pack" "$scratch/Dadi21_22.zip"
settings=("-DDORAR_PACK_ARCHIVE=$scratch/Dadi21_22.zip" "-DDORAR_ABOUT_DOCUMENT=$root/tests/win/about_setting.rtf"
          "-DDORAR_PUBLISHER_URL=https://example.org/pack/")

# Runs the release with the given signing settings (and the arguments after --); its output goes to
# $scratch/release.log, and is kept with every other release's in $scratch/releases.log.
release() {
  local environment=() status=0
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  [ $# -eq 0 ] || shift
  env PATH="$shims:$PATH" "${environment[@]}" "$root/tools/release.sh" "$@" >"$scratch/release.log" 2>&1 || status=$?
  cat "$scratch/release.log" >>"$scratch/releases.log"
  return "$status"
}
said() { grep -qF -- "$1" "$scratch/release.log"; }
not() { ! "$@"; }

# --- refusals before building: signing settings, what the message must say --------------------------------------------
p12="DORAR_SIGN_PKCS12=$keys/publisher.p12"
token=("DORAR_SIGN_PKCS11_MODULE=$module" "DORAR_SIGN_PKCS11_KEY=$token_key")
refusals=(
  "wrong password|DORAR_SIGN_PASSWORD_FILE: the password in $keys/wrong.txt does not open $keys/publisher.p12|$p12|DORAR_SIGN_PASSWORD_FILE=$keys/wrong.txt"
  "missing certificate|DORAR_SIGN_PKCS12: no certificate file at $keys/missing.p12|DORAR_SIGN_PKCS12=$keys/missing.p12|DORAR_SIGN_PASSWORD_FILE=$keys/password.txt"
  "no certificate file|DORAR_SIGN_PKCS12: $keys/notes.p12 is not a PKCS#12 certificate file|DORAR_SIGN_PKCS12=$keys/notes.p12|DORAR_SIGN_PASSWORD_FILE=$keys/password.txt"
  "missing password file|DORAR_SIGN_PASSWORD_FILE: no password file at $keys/missing.txt|$p12|DORAR_SIGN_PASSWORD_FILE=$keys/missing.txt"
  "password file not named|DORAR_SIGN_PASSWORD_FILE is not set|$p12"
  "wrong PIN|DORAR_SIGN_PASSWORD_FILE: the PIN in $keys/wrong.txt is not the token's|${token[0]}|${token[1]}|DORAR_SIGN_PKCS11_CERT=$token_certificate|DORAR_SIGN_PASSWORD_FILE=$keys/wrong.txt"
  "certificate of another key|DORAR_SIGN_PKCS11_CERT: the certificate does not belong to the key $token_key|${token[0]}|${token[1]}|DORAR_SIGN_PKCS11_CERT=$keys/publisher.pem|DORAR_SIGN_PASSWORD_FILE=$keys/pin.txt"
  "PIN in the URI|DORAR_SIGN_PKCS11_KEY: the URI holds the PIN; put it in DORAR_SIGN_PASSWORD_FILE instead|${token[0]}|${token[1]};pin-value=1234|DORAR_SIGN_PKCS11_CERT=$token_certificate|DORAR_SIGN_PASSWORD_FILE=$keys/pin.txt"
  "expired certificate|DORAR_SIGN_PKCS12: the certificate CN=Dorar Throw-away Expired expired on Jan  1 00:00:00 2021 GMT|DORAR_SIGN_PKCS12=$keys/expired.p12|DORAR_SIGN_PASSWORD_FILE=$keys/password.txt"
  "certificate not valid yet|DORAR_SIGN_PKCS12: the certificate CN=Dorar Throw-away Future is not valid yet|DORAR_SIGN_PKCS12=$keys/future.p12|DORAR_SIGN_PASSWORD_FILE=$keys/password.txt"
  "server-only certificate|DORAR_SIGN_PKCS12: the certificate CN=Dorar Throw-away Server is not for code signing (its extended key usages: 1.3.6.1.5.5.7.3.1)|DORAR_SIGN_PKCS12=$keys/server.p12|DORAR_SIGN_PASSWORD_FILE=$keys/password.txt"
  "no intermediate carried|DORAR_SIGN_PKCS12: it does not carry the certificate of CN=Dorar Throw-away Intermediate, which issued CN=Dorar Throw-away Publisher, and this system's authorities do not hold it either: name the intermediate certificates with DORAR_SIGN_CHAIN|$p12|DORAR_SIGN_PASSWORD_FILE=$keys/password.txt"
  "chain that misses the intermediate|DORAR_SIGN_CHAIN: $keys/ca.pem does not lead from CN=Dorar Throw-away Token Publisher up to CN=Dorar Throw-away Root: unable to get local issuer certificate|${token[0]}|${token[1]}|DORAR_SIGN_PKCS11_CERT=$token_certificate|DORAR_SIGN_PASSWORD_FILE=$keys/pin.txt|DORAR_SIGN_CHAIN=$keys/ca.pem"
)
# refused NAME MESSAGE SETTING...: the release stops with "release.sh: MESSAGE", builds nothing (the build trees
# keep a file put there) and leaves no executable, not even an earlier release's.
refused() {
  local name=$1 message=$2
  shift 2
  mkdir -p "$DORAR_DIST" "$DORAR_BUILD/release" && printf 'old release\n' >"$DORAR_DIST/DorarAddons.exe"
  : >"$DORAR_BUILD/release/untouched"
  check "$name: refused" not release "$@" -- "${settings[@]}"
  check "$name: says so" said "release.sh: $message"
  check "$name: nothing built" test -e "$DORAR_BUILD/release/untouched"
  check "$name: no executable left" test ! -e "$DORAR_DIST/DorarAddons.exe"
}
for refusal in "${refusals[@]}"; do
  IFS='|' read -r -a fields <<<"$refusal"
  refused "${fields[@]}"
done

# --- refusals before building: the work tree and the settings -------------------------------------------------------
untracked="$root/resources/pack/untracked by the signing test.txt"
printf 'not in the commit\n' >"$untracked"
check "an untracked pack file: refused" not release -- "${settings[@]}"
check "an untracked pack file: named" \
  said "release.sh: resources/pack/ holds files that the commit lacks, which the stand-in pack would take in:"
check "an untracked pack file: its name" said "  resources/pack/untracked by the signing test.txt"
rm -f "$untracked"
check "a web page outside BUILDINFO's grammar: refused" \
  not release -- "${settings[@]:0:2}" '-DDORAR_PUBLISHER_URL=https://example.org/"`id`'
check "a web page outside BUILDINFO's grammar: named" \
  said 'release.sh: DORAR_PUBLISHER_URL: https://example.org/"`id` is not an http or https URL'

# --- a CRLF password passes every check; the missing pack then stops the release -------------------------------------
release "$p12" "DORAR_SIGN_PASSWORD_FILE=$keys/password.txt" "DORAR_SIGN_CHAIN=$keys/intermediate.pem" -- \
  "-DDORAR_PACK_ARCHIVE=$scratch/missing.zip"
check "CRLF password: every check passed" said "DORAR_PACK_ARCHIVE: no archive at $scratch/missing.zip"
check "CRLF password: no refusal" not said "release.sh: DORAR_SIGN"
check "without a time stamp: warned" \
  said "release.sh: warning: no DORAR_SIGN_TIMESTAMP_URL: without a time stamp the signature stops being valid"

# --- a release signed through the token ---------------------------------------------------------------------------------
check "token-signed release" release "${token[@]}" "DORAR_SIGN_PKCS11_CERT=$token_certificate" \
  "DORAR_SIGN_PASSWORD_FILE=$keys/pin.txt" "DORAR_SIGN_CHAIN=$keys/intermediate.pem" \
  "DORAR_SIGN_TIMESTAMP_URL=http://127.0.0.1:$(cat "$keys/port")/" -- "${settings[@]}"
check "expiry within 30 days: warned" said "release.sh: warning: the certificate CN=Dorar Throw-away Token Publisher expires on"
check "the executable, its signature, BUILDINFO and the sums" \
  test "$(cd "$DORAR_DIST" && ls | tr '\n' ' ')" = "BUILDINFO DorarAddons.exe DorarAddons.sig SHA256SUMS "
sums_hold() { (cd "$DORAR_DIST" && sha256sum --quiet -c SHA256SUMS && test "$(wc -l <SHA256SUMS)" -eq 3); }
check "the sums hold for the three files" sums_hold
verifies() {
  osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/ca.pem" -in "$DORAR_DIST/DorarAddons.exe" \
    >"$scratch/verify.log" 2>&1
}
check "verifies up to the root through the intermediate of DORAR_SIGN_CHAIN" verifies
check "time-stamped" grep -q "Timestamp Server Signature verification: ok" "$scratch/verify.log"
check "names the program" grep -q "Text description: DorarAddons" "$scratch/verify.log"
check "names the web page" grep -q "URL description: https://example.org/pack/" "$scratch/verify.log"
# attach-signature checks the chain against the system's authorities, which lack the throw-away one; the bytes
# it writes are what counts.
osslsigncode attach-signature -sigin "$DORAR_DIST/DorarAddons.sig" -in "$DORAR_BUILD/release-again/DorarAddons.exe" \
  -out "$scratch/attached.exe" >/dev/null 2>&1
check "the signature attached to the second build gives the signed executable" \
  cmp "$scratch/attached.exe" "$DORAR_DIST/DorarAddons.exe"
buildinfo_holds() {
  local expected
  expected=$(
    echo "commit $commit"
    echo "publisher-url https://example.org/pack/"
    echo "pack-sha256 $(sha256sum <"$scratch/Dadi21_22.zip" | cut -d' ' -f1)"
    echo "about-sha256 $(sha256sum <"$root/tests/win/about_setting.rtf" | cut -d' ' -f1)"
    for package in g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev \
                   cmake ninja-build; do
      echo "package $package $(dpkg-query -W -f='${Version}' "$package")"
    done
  )
  diff <(echo "$expected") <(grep -v '^#' "$DORAR_DIST/BUILDINFO")
}
check "BUILDINFO: the commit, the settings and the installed toolchain's versions" buildinfo_holds
cp -r "$DORAR_DIST" "$scratch/token-release"

# --- the signed executable under Wine -----------------------------------------------------------------------------
cmake --build "$DORAR_BUILD/release-again" --target window_shot >/dev/null
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
shot() {
  "$root/tools/with-wine.sh" /usr/lib/wine/wine64 "$DORAR_BUILD/release-again/tests/win/window_shot.exe" \
    "$(windows_path "$DORAR_DIST/DorarAddons.exe")" TForm1 "$(windows_path "$scratch/main-window.bmp")" \
    >"$scratch/shot.log" 2>&1
}
check "starts under Wine and shows its main window, which closes with exit code 0" shot
check "the main window's picture" test -s "$scratch/main-window.bmp"

# --- adopting a file signed elsewhere -------------------------------------------------------------------------------
# This commit's build, signed the way a publisher's other tool might: page hashes, a name of its own, no time stamp.
osslsigncode sign -pkcs12 "$keys/publisher.p12" -readpass "$keys/password.txt" -ac "$keys/intermediate.pem" -h sha256 \
  -ph -n "Dorar add-ons" \
  -in "$DORAR_BUILD/release-again/DorarAddons.exe" -out "$scratch/elsewhere.exe" >/dev/null
# one_byte_changed FILE OUT: FILE with one byte of code in .text changed.
one_byte_changed() {
  python3 - "$1" "$2" "$root/tools" <<'EOF'
import sys
sys.dont_write_bytecode = True  # the source tree keeps no bytecode cache of the tool
sys.path.insert(0, sys.argv[3])
import pe_file
data = bytearray(open(sys.argv[1], 'rb').read())
text = next(section for section in pe_file.PeFile(data, sys.argv[1]).sections if section[0] == '.text')
data[text[3] + 0x100] ^= 0xFF
open(sys.argv[2], 'wb').write(data)
EOF
}
one_byte_changed "$scratch/elsewhere.exe" "$scratch/elsewhere-changed.exe"
refused "adopted file changed after signing" \
  "DORAR_SIGN_ADOPT: $scratch/elsewhere-changed.exe is not this commit's build with a signature" \
  "DORAR_SIGN_ADOPT=$scratch/elsewhere-changed.exe"
check "adopted release" release "DORAR_SIGN_ADOPT=$scratch/elsewhere.exe" -- "${settings[@]}"
check "adopted: says it is this commit's build" said "$scratch/elsewhere.exe is this commit's build with a signature"
check "adopted: warns that it has no time stamp" said "release.sh: warning: $scratch/elsewhere.exe carries no time stamp"
check "adopted: published as it is" cmp "$scratch/elsewhere.exe" "$DORAR_DIST/DorarAddons.exe"
check "adopted: the executable, its signature, BUILDINFO and the sums" \
  test "$(cd "$DORAR_DIST" && ls | tr '\n' ' ')" = "BUILDINFO DorarAddons.exe DorarAddons.sig SHA256SUMS "
check "adopted: the sums hold" sums_hold
check "the command lines were written down" grep -q "osslsigncode sign .*-readpass" "$scratch/command-lines.log"
check "no password or PIN in the output or on a command line" \
  not grep -qF -e "$password" -e "$pin" "$scratch/command-lines.log" "$scratch/releases.log"

# --- a release killed while it builds leaves no secret behind ----------------------------------------------------------
mkdir "$scratch/tmp"
rm -rf "$DORAR_BUILD/release"
TMPDIR="$scratch/tmp" setsid env PATH="$shims:$PATH" "$p12" "DORAR_SIGN_PASSWORD_FILE=$keys/password.txt" \
  "DORAR_SIGN_CHAIN=$keys/intermediate.pem" "$root/tools/release.sh" "${settings[@]}" >"$scratch/killed.log" 2>&1 &
killed=$!
for _ in $(seq 600); do [ -e "$DORAR_BUILD/release/build.ninja" ] && break; sleep 0.5; done
kill -KILL -- "-$killed" 2>/dev/null
wait "$killed" 2>/dev/null
check "killed while building: it had checked the key" grep -q "^Certificate: CN=Dorar Throw-away Publisher" \
  "$scratch/killed.log"
check "killed while building: its scratch folder is left" test -n "$(ls "$scratch/tmp")"
check "killed while building: no file holds the password" not grep -rqaF -e "$password" "$scratch/tmp" "$DORAR_BUILD" \
  "$DORAR_DIST"

# --- the verifier -----------------------------------------------------------------------------------------------------
# The verifier as a stranger runs it: from a clone of its own.
git clone -q "$root" "$scratch/clone"
# verify NAME EXE BUILDINFO [OPTION...]: runs the verifier; its output goes to $scratch/NAME.log.
verify() {
  local name=$1 file=$2 buildinfo=$3
  shift 3
  "$scratch/clone/tools/verify.sh" "$@" "$file" "$buildinfo" >"$scratch/$name.log" 2>&1
}
verifier_said() { grep -qF -- "$2" "$scratch/$1.log"; }
download="$scratch/token-release/DorarAddons.exe"
buildinfo="$scratch/token-release/BUILDINFO"
fingerprint=$(openssl x509 -in "$keys/token.pem" -noout -fingerprint -sha256 | sed 's/^.*=//')
check "verifier: confirms the token-signed release, signed by the certificate that --signer names" \
  verify verified "$download" "$buildinfo" --signer "$fingerprint"
check "verifier: says so" verifier_said verified \
  "verify.sh: $download is the build of commit $commit with the settings of $buildinfo, plus its signature"
for proven in "web page: https://example.org/pack/" \
              "pack: SHA-256 $(sha256sum <"$scratch/Dadi21_22.zip" | cut -d' ' -f1), as BUILDINFO names it" \
              "about document: SHA-256 $(sha256sum <"$root/tests/win/about_setting.rtf" | cut -d' ' -f1), as BUILDINFO names it" \
              "signer: CN=Dorar Throw-away Token Publisher" \
              "issued by: CN=Dorar Throw-away Intermediate (the top certificate that the signature carries)" \
              "fingerprint: $fingerprint" "the certificate is the one that --signer names"; do
  check "verifier: names $proven" verifier_said verified "  $proven"
done
check "verifier: names the time stamp" grep -q "^  time stamp: .* GMT, by CN=Dorar Throw-away Clock" \
  "$scratch/verified.log"
check "verifier: refuses another signer's fingerprint" not verify other-signer "$download" "$buildinfo" \
  --signer "$(printf '0%.0s' {1..64})"
check "verifier: says it is another certificate" verifier_said other-signer \
  "verify.sh: $download is signed by another certificate than the one --signer names:"

one_byte_changed "$download" "$scratch/changed-signed.exe"
# The same build unsigned, as the release built it a second time, with one byte of code changed.
one_byte_changed "$DORAR_BUILD/release-again/DorarAddons.exe" "$scratch/changed.exe"
text_byte=$(python3 -c "import sys; sys.dont_write_bytecode = True; sys.path.insert(0, sys.argv[1]); import pe_file
print(hex(next(s[3] for s in pe_file.PeFile(open(sys.argv[2], 'rb').read(), '').sections if s[0] == '.text') + 0x100))" \
  "$root/tools" "$download")
cmake_here=$(dpkg-query -W -f='${Version}' cmake)
# Refusals: a BUILDINFO edited by sed, the download, what the verifier must say.
refused_downloads=(
  "another commit|s/^commit .*/commit 0123456789abcdef0123456789abcdef01234567/|$download|verify.sh: commit 0123456789abcdef0123456789abcdef01234567, which"
  "another about document|s/^about-sha256 .*/about-sha256 $(printf '0%.0s' {1..64})/|$download|verify.sh: the about document inside $download is not the one that"
  "a signed download changed|s/^package cmake .*/package cmake 0.1-other/|$scratch/changed-signed.exe|verify.sh: $scratch/changed-signed.exe is refused: the digest that its signature signs is not the file's own"
  "a byte of code changed|s/^package cmake .*/package cmake 0.1-other/|$scratch/changed.exe|  bytes that differ from the build: 1, the first at offset $text_byte, in section .text"
)
for refusal in "${refused_downloads[@]}"; do
  IFS='|' read -r name edit file message <<<"$refusal"
  sed "$edit" "$buildinfo" >"$scratch/BUILDINFO-edited"
  check "verifier refuses $name" not verify refused "$file" "$scratch/BUILDINFO-edited"
  check "verifier names $name" verifier_said refused "$message"
done
check "verifier names the toolchain version that differs" verifier_said refused \
  "the toolchain differs from BUILDINFO's: cmake is $cmake_here here, 0.1-other in BUILDINFO"

report_checks
