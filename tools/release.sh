#!/usr/bin/env bash
# The release command: builds the installer from a clean Release tree, builds it a second time in another folder,
# and when both give the same bytes writes dist/DorarAddons.exe and dist/SHA256SUMS.
#   tools/release.sh [-DDORAR_PACK_ARCHIVE=PACK.zip] [-DDORAR_ABOUT_DOCUMENT=NOTES.rtf] [-DDORAR_PUBLISHER_URL=URL]
#                                                                            (passed on to CMake)
# Signed, when the environment names the publisher's certificate: dist/ then holds the executable signed with
# Authenticode (SHA-256), its detached signature DorarAddons.sig, and SHA256SUMS covering both.
#   DORAR_SIGN_PKCS12          the certificate with its private key, a PKCS#12 file (.p12, .pfx)
#   DORAR_SIGN_PASSWORD_FILE   a file whose first line is the certificate's password
#   DORAR_SIGN_TIMESTAMP_URL   optional: an RFC 3161 time-stamp server, used as given
# The certificate and its password are checked before anything is built. The password goes to the tools as the
# file's name only, never on a command line or into the output. The signature attached to the second build must
# give the signed executable byte for byte, as it will for anyone who builds the same commit with the same
# settings.
#   DORAR_BUILD   build root (default: build in the repository)
#   DORAR_DIST    output folder (default: dist in the repository)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DORAR_BUILD:-$root/build}
dist=${DORAR_DIST:-$root/dist}

fail() {
  echo "release.sh: $*" >&2
  exit 1
}

# Whatever an earlier release left goes first, so that a failure leaves no executable to be mistaken for this one.
mkdir -p "$dist"
rm -f "$dist/DorarAddons.exe" "$dist/DorarAddons.sig" "$dist/SHA256SUMS"

"$root/tools/setup.sh" release

open_certificate() {
  openssl pkcs12 -in "$certificate" -passin "file:$password" -noout "$@" 2>&1
}

signing=0
if [ -n "${DORAR_SIGN_PKCS12:-}${DORAR_SIGN_PASSWORD_FILE:-}${DORAR_SIGN_TIMESTAMP_URL:-}" ]; then
  signing=1
  certificate=${DORAR_SIGN_PKCS12:-}
  password=${DORAR_SIGN_PASSWORD_FILE:-}
  [ -n "$certificate" ] || fail "DORAR_SIGN_PKCS12 is not set: name the certificate file to sign with"
  [ -n "$password" ] || fail "DORAR_SIGN_PASSWORD_FILE is not set: name the file holding the certificate's password"
  [ -f "$certificate" ] && [ -r "$certificate" ] || fail "DORAR_SIGN_PKCS12: no certificate file at $certificate"
  [ -f "$password" ] && [ -r "$password" ] || fail "DORAR_SIGN_PASSWORD_FILE: no password file at $password"
  # Opening the certificate with the password tells a wrong password (the file's integrity check fails) from a
  # file that is no PKCS#12 certificate. Certificates exported with older ciphers need OpenSSL's legacy provider.
  if ! answer=$(open_certificate) && ! answer=$(open_certificate -legacy); then
    case "$answer" in
      *"invalid password"*) fail "DORAR_SIGN_PASSWORD_FILE: the password in $password does not open $certificate" ;;
      *) fail "DORAR_SIGN_PKCS12: $certificate is not a PKCS#12 certificate file that OpenSSL can read" ;;
    esac
  fi
fi

trees=("$build/release" "$build/release-again")
for tree in "${trees[@]}"; do
  rm -rf "$tree"
  cmake -S "$root" --preset release -B "$tree" "$@" >/dev/null
  cmake --build "$tree" --target DorarAddons
done

if ! cmp "${trees[0]}/DorarAddons.exe" "${trees[1]}/DorarAddons.exe"; then
  fail "the two builds differ; the executable is not reproducible"
fi

if [ "$signing" -eq 0 ]; then
  cp "${trees[0]}/DorarAddons.exe" "$dist/DorarAddons.exe"
  (cd "$dist" && sha256sum DorarAddons.exe >SHA256SUMS)
  cat "$dist/SHA256SUMS"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timestamp=()
[ -z "${DORAR_SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$DORAR_SIGN_TIMESTAMP_URL")
echo "Signing with $certificate"
osslsigncode sign -pkcs12 "$certificate" -readpass "$password" -h sha256 "${timestamp[@]}" \
  -in "${trees[0]}/DorarAddons.exe" -out "$work/DorarAddons.exe" >"$work/sign.log" 2>&1 ||
  { cat "$work/sign.log" >&2; fail "osslsigncode could not sign the executable"; }
osslsigncode extract-signature -in "$work/DorarAddons.exe" -out "$work/DorarAddons.sig" >"$work/extract.log" 2>&1 ||
  { cat "$work/extract.log" >&2; fail "osslsigncode could not extract the signature"; }
# attach-signature also checks the signature's chain against the system's list of authorities and reports a
# failure for a certificate outside it; the bytes it writes are what this check is about.
osslsigncode attach-signature -sigin "$work/DorarAddons.sig" -in "${trees[1]}/DorarAddons.exe" \
  -out "$work/attached.exe" >"$work/attach.log" 2>&1 || true
if ! cmp -s "$work/attached.exe" "$work/DorarAddons.exe"; then
  cat "$work/attach.log" >&2
  fail "the signature attached to the second build does not give the signed executable"
fi

cp "$work/DorarAddons.exe" "$work/DorarAddons.sig" "$dist/"
(cd "$dist" && sha256sum DorarAddons.exe DorarAddons.sig >SHA256SUMS)
cat "$dist/SHA256SUMS"
