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
# The steps are below, the signing ways and their checks in tools/signing.sh, what the verifier shares in
# tools/build-proof.sh.
#   DORAR_BUILD   build root (default: build in the repository)
#   DORAR_DIST    output folder (default: dist in the repository)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DORAR_BUILD:-$root/build}
dist=${DORAR_DIST:-$root/dist}
dorar_root=$root
source "$root/tools/build-proof.sh"
source "$root/tools/signing.sh"

fail() {
  visible "release.sh: $*" >&2
  exit 1
}
warnings=()
warn() {
  echo "release.sh: warning: $*" >&2
  warnings+=("$*")
}

# The arguments: the three settings that BUILDINFO records, the web page in BUILDINFO's grammar.
check_arguments() {
  local argument
  for argument in "$@"; do
    case "$argument" in
      -DDORAR_PACK_ARCHIVE=* | -DDORAR_ABOUT_DOCUMENT=*) ;;
      -DDORAR_PUBLISHER_URL=*)
        python3 "$root/tools/buildinfo.py" --url "${argument#*=}" || fail "DORAR_PUBLISHER_URL:\
 $(LC_ALL=C cat -v <<<"${argument#*=}") is not an http or https URL of printable ASCII without spaces, quotes,\
 backslashes or backticks"
        ;;
      *) fail "$argument: a release takes only -DDORAR_PACK_ARCHIVE=, -DDORAR_ABOUT_DOCUMENT= and -DDORAR_PUBLISHER_URL=,
which dist/BUILDINFO records for anyone who rebuilds it" ;;
    esac
  done
}

# Prints the commit that the work tree holds unchanged, the one that BUILDINFO names.
clean_commit() {
  local commit untracked
  commit=$(git -C "$root" rev-parse --verify HEAD 2>/dev/null) ||
    fail "$root is not a git clone: a release is built from a commit"
  [ -z "$(git -C "$root" status --porcelain --untracked-files=no)" ] || fail "the work tree has changes that are\
 not committed: a release is built from the commit that dist/BUILDINFO names"
  # The stand-in pack is made from every file of resources/pack/: one that the commit lacks would ship unverifiable.
  untracked=$(git -C "$root" ls-files --others -- resources/pack)
  [ -z "$untracked" ] || fail "resources/pack/ holds files that the commit lacks, which the stand-in pack would take in:
$(sed 's/^/  /' <<<"$untracked")"
  echo "$commit"
}

# build_twice TREE AGAIN SETTING...: two clean Release builds of the executable, which must give the same bytes.
build_twice() {
  local tree
  for tree in "$1" "$2"; do
    rm -rf "$tree"
    cmake -S "$root" --preset release -B "$tree" "${@:3}" >/dev/null
    cmake --build "$tree" --target DorarAddons
  done
  cmp "$1/DorarAddons.exe" "$2/DorarAddons.exe" || fail "the two builds differ; the executable is not reproducible"
}

# cache_value TREE NAME: the value of the CMake setting NAME in the build tree TREE.
cache_value() {
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

# write_buildinfo TREE COMMIT: prints BUILDINFO for the build in TREE.
write_buildinfo() {
  local tree=$1 commit=$2 pack about package
  echo "# How DorarAddons.exe was built: tools/verify.sh DorarAddons.exe BUILDINFO rebuilds it and compares."
  echo "commit $commit"
  echo "publisher-url $(cache_value "$tree" DORAR_PUBLISHER_URL)"
  pack=$(cache_value "$tree" DORAR_PACK_ARCHIVE)
  [ -z "$pack" ] || echo "pack-sha256 $(sha256sum <"$pack" | cut -d' ' -f1)"
  about=$(cache_value "$tree" DORAR_ABOUT_DOCUMENT)
  [ -z "$about" ] || echo "about-sha256 $(sha256sum <"$about" | cut -d' ' -f1)"
  for package in "${toolchain_packages[@]}"; do
    echo "package $package $(installed_version "$package")"
  done
}

# 1. Whatever an earlier release left goes first, so that a failure leaves no executable to be mistaken for this one.
mkdir -p "$dist"
rm -f "$dist/DorarAddons.exe" "$dist/DorarAddons.sig" "$dist/BUILDINFO" "$dist/SHA256SUMS"

# 2. The settings: the arguments, the work tree's commit, the tools, the way to sign.
check_arguments "$@"
commit=$(clean_commit) || exit 1
"$root/tools/setup.sh" release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
way=$(signing_way) || exit 1
[ "$way" = unsigned ] || require_osslsigncode

# 3. The key, before anything is built: it signs a small script, whose signature and certificate are checked; or
#    the file to adopt is checked as a download is.
key=()
secret=
chain_top=
case "$way" in
  pkcs12 | pkcs11)
    key_options "$way" key
    secret=$(read_secret)
    [ -z "${DORAR_SIGN_CHAIN:-}" ] || chain_top=$(chain_top "$work/chain") || exit 1
    check_key "$way" key "$secret" "$work/key" "$chain_top"
    ;;
  adopt)
    mkdir "$work/adopt"
    check_adopted "$DORAR_SIGN_ADOPT" "$work/adopt"
    ;;
esac

# 4. Two builds, which must give the same bytes.
trees=("$build/release" "$build/release-again")
build_twice "${trees[@]}" "$@"

# 5. Signed, adopted or as built.
published=(DorarAddons.exe)
case "$way" in
  unsigned)
    mkdir "$work/out"
    cp "${trees[0]}/DorarAddons.exe" "$work/out/DorarAddons.exe"
    ;;
  pkcs12 | pkcs11)
    mkdir "$work/out"
    publisher_url=$(cache_value "${trees[0]}" DORAR_PUBLISHER_URL)
    echo "Signing with $(
      [ "$way" = pkcs12 ] && echo "$DORAR_SIGN_PKCS12" || echo "$DORAR_SIGN_PKCS11_KEY through $DORAR_SIGN_PKCS11_MODULE")"
    sign_release key "$secret" "$chain_top" "${trees[0]}/DorarAddons.exe" "${trees[1]}/DorarAddons.exe" "$work/out" \
      "$publisher_url"
    published+=(DorarAddons.sig)
    ;;
  adopt)
    adopt_release "$DORAR_SIGN_ADOPT" "${trees[1]}/DorarAddons.exe" "$commit" "$work/adopt"
    mkdir "$work/out"
    cp "$work/adopt/DorarAddons.exe" "$work/adopt/DorarAddons.sig" "$work/out/"
    published+=(DorarAddons.sig)
    ;;
esac

# 6. BUILDINFO, held to the grammar that the verifier reads it by, and the sums.
write_buildinfo "${trees[0]}" "$commit" >"$work/out/BUILDINFO"
answer=$(python3 "$root/tools/buildinfo.py" "$work/out/BUILDINFO") ||
  fail "the BUILDINFO of this release would be refused by the verifier: $answer"
published+=(BUILDINFO)
for file in "${published[@]}"; do
  cp "$work/out/$file" "$dist/"
done
(cd "$dist" && sha256sum "${published[@]}" >SHA256SUMS)
cat "$dist/SHA256SUMS"
for warning in "${warnings[@]}"; do
  echo "release.sh: warning: $warning" >&2
done
