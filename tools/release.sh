#!/usr/bin/env bash
# The release command: builds the installer from a clean Release tree, builds it a second time in another folder,
# and when both give the same bytes writes dist/DorarAddons.exe, dist/BUILDINFO (the commit, the settings and the
# toolchain's Debian versions, from which tools/verify.sh rebuilds the same bytes) and dist/SHA256SUMS.
#   tools/release.sh [-DDORAR_PACK_ARCHIVE=PACK.zip] [-DDORAR_ABOUT_DOCUMENT=NOTES.rtf] [-DDORAR_PUBLISHER_URL=URL]
#                                                (passed on to CMake; no other argument, so that BUILDINFO is whole)
# The work tree must hold its commit unchanged. Signed when the environment names the publisher's key in one of
# three ways; dist/ then holds the executable signed with Authenticode (SHA-256), its detached signature
# DorarAddons.sig, and SHA256SUMS covering all three files.
#   DORAR_SIGN_PKCS12           a PKCS#12 file (.p12, .pfx) holding the certificate and its private key
#   DORAR_SIGN_PKCS11_MODULE    or a key in a token or HSM: its PKCS#11 module (a .so),
#   DORAR_SIGN_PKCS11_KEY       a PKCS#11 URI naming the private key,
#   DORAR_SIGN_PKCS11_CERT      and the certificate: a PKCS#11 URI in the token, or a certificate file
#   DORAR_SIGN_PASSWORD_FILE    for both: a file whose first line is the PKCS#12 password or the token's PIN; its line
#                               end, LF or CRLF, is no part of it
#   DORAR_SIGN_CHAIN            for both, optional: a PEM file of the intermediate certificates, put into the
#                               signature so that it verifies up to the root
#   DORAR_SIGN_TIMESTAMP_URL    for both, optional: an RFC 3161 time-stamp server, used as given
#   DORAR_SIGN_ADOPT            or an executable that the publisher signed with another tool: published as it is
#                               once it is shown to be this build plus a signature, refused otherwise
# Before anything is built, the key signs a small script with these settings, and the certificate that signed it
# pass the check that the verifier makes of a download (tools/build-proof.sh: one signer, SHA-256, the code-signing
# usage, valid now) and, with a chain, lead up through it; one that expires within 30 days is a warning. The secret
# is held in this process's memory and reaches each tool through a pipe (/dev/fd/N), never in a file, on a command
# line or in the output, so nothing of it outlives the command, not even when it is killed. After signing, the
# executable passes that check, and the signature attached to the second build must give the signed executable
# byte for byte, as it will for anyone who builds the same commit with the same settings.
#   DORAR_BUILD   build root (default: build in the repository)
#   DORAR_DIST    output folder (default: dist in the repository)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DORAR_BUILD:-$root/build}
dist=${DORAR_DIST:-$root/dist}
dorar_root=$root
source "$root/tools/build-proof.sh"

fail() {
  visible "release.sh: $*" >&2
  exit 1
}
warnings=()
expires=
warn() {
  echo "release.sh: warning: $*" >&2
  warnings+=("$*")
}

# Whatever an earlier release left goes first, so that a failure leaves no executable to be mistaken for this one.
mkdir -p "$dist"
rm -f "$dist/DorarAddons.exe" "$dist/DorarAddons.sig" "$dist/BUILDINFO" "$dist/SHA256SUMS"

for argument in "$@"; do
  case "$argument" in
    -DDORAR_PACK_ARCHIVE=* | -DDORAR_ABOUT_DOCUMENT=* | -DDORAR_PUBLISHER_URL=*) ;;
    *) fail "$argument: a release takes only -DDORAR_PACK_ARCHIVE=, -DDORAR_ABOUT_DOCUMENT= and -DDORAR_PUBLISHER_URL=,
which dist/BUILDINFO records for anyone who rebuilds it" ;;
  esac
done
commit=$(git -C "$root" rev-parse --verify HEAD 2>/dev/null) ||
  fail "$root is not a git clone: a release is built from a commit"
[ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] ||
  fail "the work tree has changes that are not committed: a release is built from the commit that dist/BUILDINFO names"
# The stand-in pack is made from every file of resources/pack/, so one that the commit lacks would ship unverifiable.
untracked=$(git -C "$root" ls-files --others -- resources/pack)
[ -z "$untracked" ] || fail "resources/pack/ holds files that the commit lacks, which the stand-in pack would take in:
$(sed 's/^/  /' <<<"$untracked" | LC_ALL=C cat -v)"
# The web page goes into BUILDINFO, whose grammar the verifier holds every download's to.
for argument in "$@"; do
  case "$argument" in
    -DDORAR_PUBLISHER_URL=*)
      python3 "$root/tools/buildinfo.py" --url "${argument#*=}" || fail "DORAR_PUBLISHER_URL:\
 $(LC_ALL=C cat -v <<<"${argument#*=}") is not an http or https URL of printable ASCII without spaces, quotes,\
 backslashes or backticks"
      ;;
  esac
done

"$root/tools/setup.sh" release

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

readable() { [ -f "$1" ] && [ -r "$1" ]; }

# --- the way to sign, from the environment -------------------------------------------------------------------------
way=unsigned
if [ -n "${DORAR_SIGN_ADOPT:-}" ]; then
  way=adopt
  for setting in DORAR_SIGN_PKCS12 DORAR_SIGN_PKCS11_MODULE DORAR_SIGN_PKCS11_KEY DORAR_SIGN_PKCS11_CERT \
                 DORAR_SIGN_PASSWORD_FILE DORAR_SIGN_CHAIN DORAR_SIGN_TIMESTAMP_URL; do
    [ -z "${!setting:-}" ] ||
      fail "DORAR_SIGN_ADOPT publishes a file signed elsewhere as it is, so $setting has no part in it: unset it"
  done
elif [ -n "${DORAR_SIGN_PKCS11_MODULE:-}${DORAR_SIGN_PKCS11_KEY:-}${DORAR_SIGN_PKCS11_CERT:-}" ]; then
  way=pkcs11
  [ -z "${DORAR_SIGN_PKCS12:-}" ] || fail "DORAR_SIGN_PKCS12 and DORAR_SIGN_PKCS11_*: name one key, not two"
elif [ -n "${DORAR_SIGN_PKCS12:-}${DORAR_SIGN_PASSWORD_FILE:-}${DORAR_SIGN_CHAIN:-}${DORAR_SIGN_TIMESTAMP_URL:-}" ]
then
  way=pkcs12
fi
# The check before building signs a PowerShell script, and the proofs read osslsigncode's report of a signature:
# both as the version that the release is tested with does them.
if [ "$way" != unsigned ]; then
  version=$(osslsigncode --version | sed -n '1s/^osslsigncode \([0-9.]*\).*/\1/p')
  dpkg --compare-versions "${version:-0}" ge 2.9 ||
    fail "osslsigncode ${version:-of an unknown version} is installed; signing needs 2.9 or later (bookworm-backports)"
fi

# The osslsigncode options that name the key and its certificate; the setting that names the certificate.
signer=()
chain=()
if [ "$way" = pkcs12 ] || [ "$way" = pkcs11 ]; then
  password=${DORAR_SIGN_PASSWORD_FILE:-}
  if [ "$way" = pkcs12 ]; then
    certificate=${DORAR_SIGN_PKCS12:-}
    [ -n "$certificate" ] ||
      fail "DORAR_SIGN_PKCS12 is not set: name the certificate file to sign with (or the token's DORAR_SIGN_PKCS11_*)"
    [ -n "$password" ] || fail "DORAR_SIGN_PASSWORD_FILE is not set: name the file holding the certificate's password"
    readable "$certificate" || fail "DORAR_SIGN_PKCS12: no certificate file at $certificate"
    certificate_setting=DORAR_SIGN_PKCS12
    signing_with=$certificate
    key_name="in $certificate"
  else
    module=${DORAR_SIGN_PKCS11_MODULE:-}
    for setting in DORAR_SIGN_PKCS11_MODULE DORAR_SIGN_PKCS11_KEY DORAR_SIGN_PKCS11_CERT; do
      [ -n "${!setting:-}" ] ||
        fail "$setting is not set: a key in a token needs the module, the key and the certificate"
    done
    [ -n "$password" ] || fail "DORAR_SIGN_PASSWORD_FILE is not set: name the file holding the token's PIN"
    readable "$module" || fail "DORAR_SIGN_PKCS11_MODULE: no PKCS#11 module at $module"
    case "$DORAR_SIGN_PKCS11_KEY" in
      pkcs11:*) ;;
      *) fail "DORAR_SIGN_PKCS11_KEY: $DORAR_SIGN_PKCS11_KEY is not a PKCS#11 URI (pkcs11:...)" ;;
    esac
    # The URIs go on osslsigncode's command line, where every user of the machine can read them.
    for setting in DORAR_SIGN_PKCS11_KEY DORAR_SIGN_PKCS11_CERT; do
      case "${!setting}" in
        *pin-value=*) fail "$setting: the URI holds the PIN; put it in DORAR_SIGN_PASSWORD_FILE instead" ;;
      esac
    done
    signer=(-pkcs11module "$module" -key "$DORAR_SIGN_PKCS11_KEY")
    case "$DORAR_SIGN_PKCS11_CERT" in
      pkcs11:*) signer+=(-pkcs11cert "$DORAR_SIGN_PKCS11_CERT") ;;
      *)
        readable "$DORAR_SIGN_PKCS11_CERT" ||
          fail "DORAR_SIGN_PKCS11_CERT: no certificate file at $DORAR_SIGN_PKCS11_CERT"
        signer+=(-certs "$DORAR_SIGN_PKCS11_CERT")
        ;;
    esac
    certificate_setting=DORAR_SIGN_PKCS11_CERT
    signing_with="$DORAR_SIGN_PKCS11_KEY through $module"
    key_name=$DORAR_SIGN_PKCS11_KEY
  fi
  readable "$password" || fail "DORAR_SIGN_PASSWORD_FILE: no password file at $password"

  # The secret as every tool reads it: the first line without its line end, kept in this process's memory only.
  # Each tool reads it from a pipe of its own, <(printf ...), a /dev/fd/N that bash makes for that one command
  # (printf is bash's own, so the secret is on no command line either): no file holds it, and nothing of it is
  # left behind however the release ends.
  secret=
  IFS= read -r secret <"$password" || true
  secret=${secret%$'\r'}

  if [ "$way" = pkcs12 ]; then
    open_certificate() {
      openssl pkcs12 -in "$certificate" -passin "file:"<(printf '%s' "$secret") -noout "$@" 2>&1
    }
    # Opening the certificate with the password tells a wrong password (the file's integrity check fails) from a
    # file that is no PKCS#12 certificate. Certificates exported with older ciphers need OpenSSL's legacy provider.
    if ! answer=$(open_certificate) && ! answer=$(open_certificate -legacy); then
      case "$answer" in
        *"invalid password"*) fail "DORAR_SIGN_PASSWORD_FILE: the password in $password does not open $certificate" ;;
        *) fail "DORAR_SIGN_PKCS12: $certificate is not a PKCS#12 certificate file that OpenSSL can read" ;;
      esac
    fi
    signer=(-pkcs12 "$certificate" "${signer[@]}")
  fi

  if [ -n "${DORAR_SIGN_CHAIN:-}" ]; then
    readable "$DORAR_SIGN_CHAIN" || fail "DORAR_SIGN_CHAIN: no certificate file at $DORAR_SIGN_CHAIN"
    mkdir "$work/chain"
    awk -v folder="$work/chain" '/BEGIN CERTIFICATE/ { n++ } n { print >(folder "/" n ".pem") }' "$DORAR_SIGN_CHAIN"
    # The topmost certificate: the root, or the one whose issuer is no other certificate of the file.
    chain_top=
    for candidate in "$work/chain"/*.pem; do
      [ -e "$candidate" ] || fail "DORAR_SIGN_CHAIN: $DORAR_SIGN_CHAIN holds no PEM certificate"
      openssl x509 -in "$candidate" -noout 2>/dev/null ||
        fail "DORAR_SIGN_CHAIN: $DORAR_SIGN_CHAIN holds something that is not a certificate"
      issuer=$(openssl x509 -in "$candidate" -noout -issuer -nameopt RFC2253 | sed 's/^issuer=//')
      issued_here=0
      for other in "$work/chain"/*.pem; do
        [ "$other" != "$candidate" ] && [ "$(certificate_subject "$other")" = "$issuer" ] && issued_here=1
      done
      [ "$issued_here" -eq 1 ] || { chain_top=$candidate; break; }
    done
    [ -n "$chain_top" ] || fail "DORAR_SIGN_CHAIN: the certificates of $DORAR_SIGN_CHAIN issue one another in a circle"
    chain=(-ac "$DORAR_SIGN_CHAIN")
  fi
fi

# --- checks of a signature, before building and after signing --------------------------------------------------------
# Whether the certificates of a signature, as check_signature wrote them to FOLDER, lead from its signer's
# certificate up to the topmost one of DORAR_SIGN_CHAIN, each issued and signed by the next and valid now.
check_chain() {
  local folder=$1 leaf=$1/chain-1.pem answer
  [ -n "${DORAR_SIGN_CHAIN:-}" ] || return 0
  cat "$folder"/carried-*.pem >"$folder/all.pem"
  if ! answer=$(openssl verify -partial_chain -trusted "$chain_top" -untrusted "$folder/all.pem" "$leaf" 2>&1); then
    fail "DORAR_SIGN_CHAIN: $DORAR_SIGN_CHAIN does not lead from $(certificate_subject "$leaf") up to\
 $(certificate_subject "$chain_top"): $(sed -n 's/^error [0-9]* at [0-9]* depth lookup: //p' <<<"$answer" | head -n 1)"
  fi
  echo "Chain: from $(certificate_subject "$leaf") up to $(certificate_subject "$chain_top")"
}

# The check of a signature that the verifier makes (check_signature), and that the certificate is valid now; a
# warning when it expires soon. Prints what was proven. SETTING names the key's setting in a message.
check_certificate() {
  local file=$1 setting=$2 folder=$3 proof leaf subject not_before not_after
  proof=$(check_signature "$file" "$folder") || {
    # A chain that does not lead up is named as such.
    [ ! -e "$folder/chain-1.pem" ] || check_chain "$folder" >/dev/null
    case "$proof" in
      *"does not carry the certificate of"*) proof+=": name the intermediate certificates with DORAR_SIGN_CHAIN" ;;
    esac
    fail "$setting: $proof"
  }
  leaf=$folder/chain-1.pem
  subject=$(certificate_subject "$leaf")
  not_before=$(certificate_date "$leaf" startdate)
  not_after=$(certificate_date "$leaf" enddate)
  [ "$(date -d "$not_before" +%s)" -le "$(date +%s)" ] ||
    fail "$setting: the certificate $subject is not valid yet: it starts on $not_before"
  openssl x509 -in "$leaf" -noout -checkend 0 >/dev/null ||
    fail "$setting: the certificate $subject expired on $not_after"
  openssl x509 -in "$leaf" -noout -checkend $((30 * 24 * 3600)) >/dev/null ||
    warn "the certificate $subject expires on $not_after, within 30 days: renew it before the next release"
  expires=$not_after
  echo "Certificate: $subject, for code signing, valid until $not_after"
  sed 's/^/  /' <<<"$proof"
}

# --- before building: the key signs a small script, and its certificate is checked -----------------------------------
case "$way" in
  pkcs12 | pkcs11)
    printf 'Write-Output "DorarAddons: the release checks its signing settings"\r\n' >"$work/check.ps1"
    if ! osslsigncode sign "${signer[@]}" -readpass <(printf '%s' "$secret") "${chain[@]}" -h sha256 \
         -in "$work/check.ps1" -out "$work/check-signed.ps1" >"$work/check.log" 2>&1; then
      case "$(cat "$work/check.log")" in
        *"PIN incorrect"*)
          fail "DORAR_SIGN_PASSWORD_FILE: the PIN in $password is not the token's" ;;
        *"Unable to load module"*)
          fail "DORAR_SIGN_PKCS11_MODULE: $module is not a PKCS#11 module" ;;
        *"private key was not found"*)
          fail "DORAR_SIGN_PKCS11_KEY: the token has no private key $DORAR_SIGN_PKCS11_KEY" ;;
        *"certificate was not found"*)
          fail "DORAR_SIGN_PKCS11_CERT: the token has no certificate $DORAR_SIGN_PKCS11_CERT" ;;
        *"consistency of a private key"*)
          fail "$certificate_setting: the certificate does not belong to the key $key_name" ;;
        *)
          cat "$work/check.log" >&2
          fail "osslsigncode could not sign with these settings"
          ;;
      esac
    fi
    check_certificate "$work/check-signed.ps1" "$certificate_setting" "$work/check-certificates"
    check_chain "$work/check-certificates"
    [ -n "${DORAR_SIGN_TIMESTAMP_URL:-}" ] || warn "no DORAR_SIGN_TIMESTAMP_URL: without a time stamp the signature\
 stops being valid when the certificate expires ($expires)"
    ;;
  adopt)
    adopted=$DORAR_SIGN_ADOPT
    readable "$adopted" || fail "DORAR_SIGN_ADOPT: no file at $adopted"
    # A file changed after signing is no build with a signature at all; this needs no build to see.
    proof=$(check_signature "$adopted" "$work/adopted-certificates") ||
      fail "DORAR_SIGN_ADOPT: $adopted is not this commit's build with a signature: $proof"
    check_certificate "$adopted" DORAR_SIGN_ADOPT "$work/adopted-certificates"
    ! grep -q "^time stamp: none" <<<"$proof" ||
      warn "$adopted carries no time stamp: its signature stops being valid when the certificate expires ($expires)"
    ;;
esac

# --- two builds ----------------------------------------------------------------------------------------------------
trees=("$build/release" "$build/release-again")
for tree in "${trees[@]}"; do
  rm -rf "$tree"
  cmake -S "$root" --preset release -B "$tree" "$@" >/dev/null
  cmake --build "$tree" --target DorarAddons
done

if ! cmp "${trees[0]}/DorarAddons.exe" "${trees[1]}/DorarAddons.exe"; then
  fail "the two builds differ; the executable is not reproducible"
fi

# --- the executable --------------------------------------------------------------------------------------------------
published=(DorarAddons.exe)
case "$way" in
  unsigned)
    cp "${trees[0]}/DorarAddons.exe" "$work/DorarAddons.exe"
    ;;
  pkcs12 | pkcs11)
    timestamp=()
    [ -z "${DORAR_SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$DORAR_SIGN_TIMESTAMP_URL")
    publisher_url=$(sed -n 's/^DORAR_PUBLISHER_URL:[A-Z]*=//p' "${trees[0]}/CMakeCache.txt")
    echo "Signing with $signing_with"
    osslsigncode sign "${signer[@]}" -readpass <(printf '%s' "$secret") "${chain[@]}" -h sha256 -n DorarAddons \
      -i "$publisher_url" "${timestamp[@]}" -in "${trees[0]}/DorarAddons.exe" -out "$work/DorarAddons.exe" \
      >"$work/sign.log" 2>&1 ||
      { cat "$work/sign.log" >&2; fail "osslsigncode could not sign the executable"; }
    proof=$(check_signature "$work/DorarAddons.exe" "$work/signed") ||
      fail "the signed executable does not pass the verifier's check of a signature: $proof"
    echo "Signed: the signature holds and signs the executable"
    sed 's/^/  /' <<<"$proof"
    check_chain "$work/signed"
    cp "$work/signed/signature.der" "$work/DorarAddons.sig"
    # attach-signature also checks the signature's chain against the system's list of authorities and reports a
    # failure for a certificate outside it; the bytes it writes are what this check is about.
    osslsigncode attach-signature -sigin "$work/DorarAddons.sig" -in "${trees[1]}/DorarAddons.exe" \
      -out "$work/attached.exe" >"$work/attach.log" 2>&1 || true
    if ! cmp -s "$work/attached.exe" "$work/DorarAddons.exe"; then
      cat "$work/attach.log" >&2
      fail "the signature attached to the second build does not give the signed executable"
    fi
    published+=(DorarAddons.sig)
    ;;
  adopt)
    mkdir "$work/adopt"
    if ! differences=$(same_build_plus_signature "${trees[1]}/DorarAddons.exe" "$adopted" "$work/adopt"); then
      fail "DORAR_SIGN_ADOPT: $adopted is not this commit's build ($commit) with a signature:
$(sed 's/^/  /' <<<"$differences")"
    fi
    echo "$adopted is this commit's build with a signature"
    cp "$adopted" "$work/DorarAddons.exe"
    cp "$work/adopted-certificates/signature.der" "$work/DorarAddons.sig"
    published+=(DorarAddons.sig)
    ;;
esac

# --- BUILDINFO and the sums ------------------------------------------------------------------------------------------
cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" "${trees[0]}/CMakeCache.txt"
}
{
  echo "# How DorarAddons.exe was built: tools/verify.sh DorarAddons.exe BUILDINFO rebuilds it and compares."
  echo "commit $commit"
  echo "publisher-url $(cache_value DORAR_PUBLISHER_URL)"
  pack=$(cache_value DORAR_PACK_ARCHIVE)
  [ -z "$pack" ] || echo "pack-sha256 $(sha256sum <"$pack" | cut -d' ' -f1)"
  about=$(cache_value DORAR_ABOUT_DOCUMENT)
  [ -z "$about" ] || echo "about-sha256 $(sha256sum <"$about" | cut -d' ' -f1)"
  for package in "${toolchain_packages[@]}"; do
    echo "package $package $(installed_version "$package")"
  done
} >"$work/BUILDINFO"
published+=(BUILDINFO)

for file in "${published[@]}"; do
  cp "$work/$file" "$dist/"
done
(cd "$dist" && sha256sum "${published[@]}" >SHA256SUMS)
cat "$dist/SHA256SUMS"
for warning in "${warnings[@]}"; do
  echo "release.sh: warning: $warning" >&2
done
