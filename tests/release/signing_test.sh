#!/usr/bin/env bash
# The signed release end to end, with a throw-away authority, a code-signing certificate and a time-stamp authority
# on the loopback address (timestamp_server.py), all made here with OpenSSL:
# - a missing or unreadable certificate, a missing password file and a wrong password stop tools/release.sh before
#   anything is built, with a message saying which, and leave no executable in the output folder;
# - a release signed and time-stamped verifies against the authority, its SHA256SUMS holds, its detached
#   signature attached to the release's second, independent build gives the signed executable byte for byte, and
#   the password shows nowhere in the output;
# - the signed executable starts under Wine and shows its main window.
# The release builds the installer twice (several minutes on two cores), so this is a command of its own, not part
# of tools/test.sh. Everything it makes goes to a scratch folder, which it removes.
#   tests/release/signing_test.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/setup.sh" release || exit 1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/dorar signing.XXXXXX")
timestamp_server=
stop() {
  [ -z "$timestamp_server" ] || kill "$timestamp_server" 2>/dev/null
  rm -rf "$scratch"
}
trap stop EXIT
export DORAR_BUILD="$scratch/build" DORAR_DIST="$scratch/dist"
unset DORAR_SIGN_PKCS12 DORAR_SIGN_PASSWORD_FILE DORAR_SIGN_TIMESTAMP_URL

passed=0
failed=0
check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    failed=$((failed + 1))
  fi
}

# The authority, and a code-signing certificate that it issued, with its key in a PKCS#12 file whose password
# (spaces and a shell character in it) sits in a file.
keys="$scratch/keys"
mkdir -p "$keys"
password='correct horse $battery'
printf '%s\n' "$password" >"$keys/password.txt"
printf 'not the password\n' >"$keys/wrong.txt"
printf 'not a certificate\n' >"$keys/notes.p12"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/ca.key" -out "$keys/ca.pem" -days 2 \
  -subj "/CN=Dorar Throw-away Authority" -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout "$keys/publisher.key" -out "$keys/publisher.csr" \
  -subj "/CN=Dorar Throw-away Publisher" 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
  >"$keys/publisher.ext"
openssl x509 -req -in "$keys/publisher.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -CAcreateserial -days 2 \
  -extfile "$keys/publisher.ext" -out "$keys/publisher.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$keys/publisher.key" -in "$keys/publisher.pem" -certfile "$keys/ca.pem" \
  -passout "file:$keys/password.txt" -out "$keys/publisher.p12"
openssl req -newkey rsa:2048 -nodes -keyout "$keys/tsa.key" -out "$keys/tsa.csr" -subj "/CN=Dorar Throw-away Clock" \
  2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n' \
  >"$keys/tsa.ext"
openssl x509 -req -in "$keys/tsa.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -CAcreateserial -days 2 \
  -extfile "$keys/tsa.ext" -out "$keys/tsa.pem" 2>/dev/null
python3 "$root/tests/release/timestamp_server.py" "$keys" &
timestamp_server=$!
for _ in $(seq 50); do [ -s "$keys/port" ] && break; sleep 0.1; done

# Runs the release with the given signing settings; its output goes to $scratch/release.log.
release() {
  env "$@" "$root/tools/release.sh" >"$scratch/release.log" 2>&1
}
said() { grep -qF -- "$1" "$scratch/release.log"; }
not() { ! "$@"; }

# --- refusals: setting, what the message must say ---------------------------------------------------------------
refusals=(
  "wrong password|DORAR_SIGN_PKCS12=$keys/publisher.p12|DORAR_SIGN_PASSWORD_FILE=$keys/wrong.txt|DORAR_SIGN_PASSWORD_FILE: the password in $keys/wrong.txt does not open $keys/publisher.p12"
  "missing certificate|DORAR_SIGN_PKCS12=$keys/missing.p12|DORAR_SIGN_PASSWORD_FILE=$keys/password.txt|DORAR_SIGN_PKCS12: no certificate file at $keys/missing.p12"
  "no certificate file|DORAR_SIGN_PKCS12=$keys/notes.p12|DORAR_SIGN_PASSWORD_FILE=$keys/password.txt|DORAR_SIGN_PKCS12: $keys/notes.p12 is not a PKCS#12 certificate file"
  "missing password file|DORAR_SIGN_PKCS12=$keys/publisher.p12|DORAR_SIGN_PASSWORD_FILE=$keys/missing.txt|DORAR_SIGN_PASSWORD_FILE: no password file at $keys/missing.txt"
  "password file not named|DORAR_SIGN_PKCS12=$keys/publisher.p12|DORAR_SIGN_PASSWORD_FILE=|DORAR_SIGN_PASSWORD_FILE is not set"
)
for refusal in "${refusals[@]}"; do
  IFS='|' read -r name certificate password_file message <<<"$refusal"
  # An executable of an earlier release, which must not survive a refused one.
  mkdir -p "$DORAR_DIST" && printf 'old release\n' >"$DORAR_DIST/DorarAddons.exe"
  check "$name: refused" not release "$certificate" "$password_file"
  check "$name: says so" said "release.sh: $message"
  check "$name: nothing built" test ! -e "$DORAR_BUILD/release"
  check "$name: no executable left" test ! -e "$DORAR_DIST/DorarAddons.exe"
done

# --- a signed release ---------------------------------------------------------------------------------------------
check "signed release" release DORAR_SIGN_PKCS12="$keys/publisher.p12" DORAR_SIGN_PASSWORD_FILE="$keys/password.txt" \
  DORAR_SIGN_TIMESTAMP_URL="http://127.0.0.1:$(cat "$keys/port")/"
check "no password in the output" not said "$password"
check "the executable, its signature and the sums" \
  test "$(cd "$DORAR_DIST" && ls | tr '\n' ' ')" = "DorarAddons.exe DorarAddons.sig SHA256SUMS "
sums_hold() { (cd "$DORAR_DIST" && sha256sum --quiet -c SHA256SUMS && test "$(wc -l <SHA256SUMS)" -eq 2); }
check "the sums hold for both files" sums_hold
verifies() {
  osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/ca.pem" -in "$DORAR_DIST/DorarAddons.exe" \
    >"$scratch/verify.log" 2>&1
}
check "verifies against the authority" verifies
check "time-stamped" grep -q "Timestamp Server Signature verification: ok" "$scratch/verify.log"
# attach-signature checks the chain against the system's authorities, which lack the throw-away one; the bytes
# it writes are what counts.
osslsigncode attach-signature -sigin "$DORAR_DIST/DorarAddons.sig" -in "$DORAR_BUILD/release-again/DorarAddons.exe" \
  -out "$scratch/attached.exe" >/dev/null 2>&1
check "the signature attached to the second build gives the signed executable" \
  cmp "$scratch/attached.exe" "$DORAR_DIST/DorarAddons.exe"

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

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
