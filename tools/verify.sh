#!/usr/bin/env bash
# The verifier: shows that a downloaded DorarAddons.exe is the build of the commit that the release's BUILDINFO
# names, with BUILDINFO's settings, plus its signature; or says what differs: a commit that this clone lacks, other
# toolchain versions than BUILDINFO's (named), other bytes (where). It takes the commit out of this clone into a
# scratch folder, takes the pack and the about document out of the download's own resources (they are embedded
# unchanged, and BUILDINFO holds their SHA-256), builds once, and compares: byte for byte for an unsigned download;
# for a signed one, the download must differ only where a signing tool writes, and its signature, attached to the
# build, must sign the build's digest (the proof that the release command asks of an adopted file).
#   tools/verify.sh DorarAddons.exe BUILDINFO
# Exit 0 when the download is that build, 1 when it is not or cannot be checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dorar_root=$root
source "$root/tools/build-proof.sh"

fail() {
  echo "verify.sh: $*" >&2
  exit 1
}

[ $# -eq 2 ] || fail "usage: tools/verify.sh DorarAddons.exe BUILDINFO"
download=$1
buildinfo=$2
[ -f "$download" ] || fail "no file at $download"
[ -f "$buildinfo" ] || fail "no file at $buildinfo"

"$root/tools/setup.sh" release

# --- BUILDINFO, read as data ------------------------------------------------------------------------------------------
commit=
publisher_url=
pack_sha256=
about_sha256=
wanted_packages=()
number=0
# A BUILDINFO saved on Windows may end its lines with CRLF.
while IFS= read -r line || [ -n "$line" ]; do
  number=$((number + 1))
  read -r key value rest <<<"${line%$'\r'}"
  case "$key" in
    '' | '#'*) ;;
    commit) commit=$value ;;
    publisher-url) publisher_url=$value ;;
    pack-sha256) pack_sha256=$value ;;
    about-sha256) about_sha256=$value ;;
    package) wanted_packages+=("$value $rest") ;;
    *) fail "$buildinfo, line $number: '$key' is not a line of a BUILDINFO" ;;
  esac
done <"$buildinfo"
[[ "$commit" =~ ^[0-9a-f]{40}$ ]] || fail "$buildinfo names no commit"
[ -n "$publisher_url" ] || fail "$buildinfo names no publisher-url"

git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null ||
  fail "commit $commit, which $buildinfo names, is not in the clone at $root: fetch it, then try again"

# The toolchain: other versions may give other bytes, so they are named whatever the comparison shows.
toolchain=()
for entry in "${wanted_packages[@]}"; do
  read -r package version <<<"$entry"
  here=$(installed_version "$package")
  [ "$here" = "$version" ] || toolchain+=("$package is $here here, $version in BUILDINFO")
done
for package in "${toolchain[@]}"; do
  echo "verify.sh: toolchain: $package" >&2
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- the settings: the web page from BUILDINFO, the pack and the document from the download --------------------------
settings=("-DDORAR_PUBLISHER_URL=$publisher_url")
taken_out() {
  local what=$1 name=$2 wanted=$3 file=$4 answer
  answer=$(python3 "$root/tools/pe_file.py" resource "$download" "$name" "$file") ||
    fail "$download: $answer, so it is not the build that $buildinfo describes"
  [ "$(sha256sum <"$file" | cut -d' ' -f1)" = "$wanted" ] ||
    fail "the $what inside $download is not the one that $buildinfo names (its SHA-256 differs)"
}
if [ -n "$pack_sha256" ]; then
  taken_out pack DADI21_22 "$pack_sha256" "$work/Dadi21_22.zip"
  settings+=("-DDORAR_PACK_ARCHIVE=$work/Dadi21_22.zip")
fi
mkdir "$work/source"
git -C "$root" archive "$commit" | tar -x -C "$work/source"
if [ -n "$about_sha256" ]; then
  # The document's resource number, as that commit defines it.
  about_id=$(sed -n 's/^#define IDR_ABOUT_DOCUMENT \([0-9]*\).*/\1/p' "$work/source/resources/resource_ids.h")
  taken_out "about document" "$about_id" "$about_sha256" "$work/about.rtf"
  settings+=("-DDORAR_ABOUT_DOCUMENT=$work/about.rtf")
fi

# --- the build -------------------------------------------------------------------------------------------------------
echo "Building commit $commit in $work (its output: $work/build.log while it runs)"
if ! { cmake -S "$work/source" --preset release -B "$work/build" "${settings[@]}" &&
       cmake --build "$work/build" --target DorarAddons; } >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log" >&2
  fail "commit $commit does not build here with the settings of $buildinfo"
fi
rebuilt=$work/build/DorarAddons.exe

# --- the comparison --------------------------------------------------------------------------------------------------
if cmp -s "$rebuilt" "$download"; then
  echo "verify.sh: $download is the build of commit $commit with the settings of $buildinfo, byte for byte (unsigned)"
  exit 0
fi
mkdir "$work/proof"
if differences=$(same_build_plus_signature "$rebuilt" "$download" "$work/proof"); then
  signer=$(signature_certificates "$download" "$work/certificates") && signer=$(certificate_subject "$signer") ||
    signer="a certificate that osslsigncode does not report"
  echo "verify.sh: $download is the build of commit $commit with the settings of $buildinfo, plus its signature"
  echo "verify.sh: signed by $signer"
  exit 0
fi
{
  echo "verify.sh: $download is not the build of commit $commit with the settings of $buildinfo:"
  sed 's/^/  /' <<<"$differences"
  for package in "${toolchain[@]}"; do
    echo "  the toolchain differs from BUILDINFO's: $package"
  done
} >&2
exit 1
