#!/usr/bin/env bash
# The verifier: shows that a downloaded DorarAddons.exe is the build of the commit that the release's BUILDINFO
# names, with BUILDINFO's settings, plus its signature; or says what differs: a commit that this clone lacks, other
# toolchain versions than BUILDINFO's (named), other bytes (where), a signature that does not hold.
#   tools/verify.sh [--signer SHA256] DorarAddons.exe BUILDINFO
#     --signer   the SHA-256 fingerprint of the certificate that the publisher announces: any other signer, or no
#                signature, is a failure
# Exit 0 when the download is that build (and signed by that certificate), 1 when it is not or is refused.
#
# The download and BUILDINFO are a stranger's: each BUILDINFO line must have its form (tools/buildinfo.py) before
# any value of it is used, the download is read through bounds-checked parsers, nothing of either reaches a command
# line as an option or the terminal with its control characters, and the first fault stops it, naming the line or
# the part of the file. Only then does it install what the build needs (tools/setup.sh release), take the commit
# out of this clone into a scratch folder and build once with the pack and the about document taken out of the
# download (they are embedded unchanged, and their SHA-256 are BUILDINFO's), and compare: byte for byte for an
# unsigned download; for a signed one, it must differ only where a signing tool writes, and its signature must hold
# (tools/build-proof.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dorar_root=$root
source "$root/tools/build-proof.sh"

say() {
  visible "verify.sh: $*"
}
fail() {
  say "$@" >&2
  exit 1
}

# --- the arguments -------------------------------------------------------------------------------------------------
usage="usage: tools/verify.sh [--signer SHA256] DorarAddons.exe BUILDINFO"
wanted_signer=
while [ $# -gt 0 ]; do
  case "$1" in
    --signer)
      [ $# -ge 2 ] || fail "$usage"
      wanted_signer=$(tr -d ':' <<<"${2^^}")
      [[ "$wanted_signer" =~ ^[0-9A-F]{64}$ ]] ||
        fail "--signer $2: a certificate's SHA-256 fingerprint is 64 hexadecimal digits (colons allowed)"
      shift 2
      ;;
    --) shift; break ;;
    -?*) fail "$1: no such option; $usage" ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || fail "$usage"
# Each file under a name that no command takes for an option; messages name it as it was given.
as_path() {
  case "$1" in
    -*) printf './%s' "$1" ;;
    *) printf '%s' "$1" ;;
  esac
}
download_name=$1
buildinfo_name=$2
download=$(as_path "$1")
buildinfo=$(as_path "$2")
[ -f "$download" ] || fail "no file at $download_name"
[ -f "$buildinfo" ] || fail "no file at $buildinfo_name"
command -v python3 >/dev/null || fail "reading BUILDINFO needs python3: install it (tools/setup.sh does)"

# --- BUILDINFO, as data with a grammar -------------------------------------------------------------------------------
answer=$(python3 "$root/tools/buildinfo.py" "$buildinfo") || fail "$buildinfo_name is refused: $answer"
commit=
publisher_url=
pack_sha256=
about_sha256=
wanted_packages=()
# Every value has passed its grammar: no spaces, quotes or control characters in any of them.
while read -r key value rest; do
  case "$key" in
    commit) commit=$value ;;
    publisher-url) publisher_url=$value ;;
    pack-sha256) pack_sha256=$value ;;
    about-sha256) about_sha256=$value ;;
    package) wanted_packages+=("$value $rest") ;;
  esac
done <<<"$answer"

git -C "$root" cat-file -e "$commit^{commit}" 2>/dev/null ||
  fail "commit $commit, which $buildinfo_name names, is not in the clone at $root: fetch it, then try again"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- the download: its pack and about document, as BUILDINFO names them ------------------------------------------
# taken_out WHAT NAME WANTED FILE: the resource NAME of the download to FILE; its SHA-256 printed, and compared with
# WANTED when BUILDINFO gives one.
taken_out() {
  local what=$1 name=$2 wanted=$3 file=$4 answer sha256
  answer=$(python3 "$root/tools/pe_file.py" resource "$download" "$name" "$file") ||
    fail "$answer, so it is not the build that $buildinfo_name describes"
  sha256=$(sha256sum <"$file" | cut -d' ' -f1)
  [ -z "$wanted" ] || [ "$sha256" = "$wanted" ] ||
    fail "the $what inside $download_name is not the one that $buildinfo_name names (its SHA-256 is $sha256)"
  echo "$sha256"
}
# The document's resource number, as that commit defines it.
about_id=$(git -C "$root" show "$commit:resources/resource_ids.h" 2>/dev/null |
           sed -n 's/^#define IDR_ABOUT_DOCUMENT \([0-9]*\).*/\1/p')
[ -n "$about_id" ] || fail "commit $commit defines no IDR_ABOUT_DOCUMENT in resources/resource_ids.h"
pack_taken=$(taken_out pack DADI21_22 "$pack_sha256" "$work/Dadi21_22.zip") || exit 1
about_taken=$(taken_out "about document" "$about_id" "$about_sha256" "$work/about.rtf") || exit 1

# --- what the build needs, then the signature ---------------------------------------------------------------------
echo "Installing what the build and the signature check need, where missing (tools/setup.sh release)"
"$root/tools/setup.sh" release

# The toolchain: other versions may give other bytes, so they are named whatever the comparison shows.
toolchain=()
for entry in "${wanted_packages[@]}"; do
  read -r package version <<<"$entry"
  here=$(installed_version "$package")
  [ "$here" = "$version" ] || toolchain+=("$package is $here here, $version in BUILDINFO")
done
for package in "${toolchain[@]}"; do
  say "toolchain: $package" >&2
done

signature=
signed=0
if answer=$(python3 "$root/tools/pe_file.py" signature "$download" "$work/signature.der"); then
  signed=1
elif [ $? -ne 3 ]; then
  fail "$download_name is refused: $answer"
fi
if [ "$signed" -eq 1 ]; then
  signature=$(check_signature "$download" "$work/signature") ||
    fail "$download_name is refused: $signature"
  fingerprint=$(sed -n 's/^fingerprint: //p' <<<"$signature" | tr -d ':')
  [ -z "$wanted_signer" ] || [ "$fingerprint" = "$wanted_signer" ] ||
    fail "$download_name is signed by another certificate than the one --signer names:
$(sed 's/^/  /' <<<"$signature")"
elif [ -n "$wanted_signer" ]; then
  fail "$download_name carries no signature, and --signer asks for one"
fi

# --- the build -------------------------------------------------------------------------------------------------------
settings=("-DDORAR_PUBLISHER_URL=$publisher_url")
[ -z "$pack_sha256" ] || settings+=("-DDORAR_PACK_ARCHIVE=$work/Dadi21_22.zip")
[ -z "$about_sha256" ] || settings+=("-DDORAR_ABOUT_DOCUMENT=$work/about.rtf")
mkdir "$work/source"
git -C "$root" archive "$commit" | tar -x -C "$work/source"
echo "Building commit $commit in $work (its output: $work/build.log while it runs)"
if ! { cmake -S "$work/source" --preset release -B "$work/build" "${settings[@]}" &&
       cmake --build "$work/build" --target DorarAddons; } >"$work/build.log" 2>&1; then
  # The build's messages may quote the download's pack, names of its entries included.
  tail -n 30 "$work/build.log" | LC_ALL=C cat -v >&2
  fail "commit $commit does not build here with the settings of $buildinfo_name"
fi
rebuilt=$work/build/DorarAddons.exe

# --- the comparison and the verdict ---------------------------------------------------------------------------------
if [ "$signed" -eq 0 ] && cmp -s -- "$rebuilt" "$download"; then
  differences=
elif [ "$signed" -eq 1 ] && differences=$(same_build_plus_signature "$rebuilt" "$download" "$work"); then
  differences=
elif [ "$signed" -eq 0 ]; then
  differences=$(python3 "$root/tools/pe_file.py" compare "$rebuilt" "$download") || true
fi
if [ -n "$differences" ]; then
  {
    say "$download_name is not the build of commit $commit with the settings of $buildinfo_name:"
    visible "$(sed 's/^/  /' <<<"$differences")"
    for package in "${toolchain[@]}"; do
      visible "  the toolchain differs from BUILDINFO's: $package"
    done
  } >&2
  exit 1
fi

if [ "$signed" -eq 1 ]; then
  say "$download_name is the build of commit $commit with the settings of $buildinfo_name, plus its signature"
else
  say "$download_name is the build of commit $commit with the settings of $buildinfo_name, byte for byte (unsigned)"
fi
contained=()
git -C "$root" merge-base --is-ancestor "$commit" origin/main 2>/dev/null && contained+=("origin/main")
while IFS= read -r tag; do
  contained+=("tag $tag")
done < <(git -C "$root" tag --contains "$commit" 2>/dev/null | head -n 5)
proven=(
  "commit: $commit, $(if [ ${#contained[@]} -gt 0 ]; then
    printf 'in %s' "$(IFS=,; echo "${contained[*]}" | sed 's/,/, /g')"
  else
    echo "in neither origin/main nor a tag of this clone"
  fi)"
  "web page: $publisher_url"
  "pack: SHA-256 $pack_taken, $([ -n "$pack_sha256" ] && echo "as BUILDINFO names it" || echo "the commit's stand-in")"
  "about document: SHA-256 $about_taken, $([ -n "$about_sha256" ] && echo "as BUILDINFO names it" ||
    echo "the commit's own")"
)
if [ "$signed" -eq 1 ]; then
  while IFS= read -r line; do
    proven+=("$line")
  done <<<"$signature"
  [ -n "$wanted_signer" ] && proven+=("the certificate is the one that --signer names") ||
    proven+=("compare the fingerprint with the one the publisher announces, or give it with --signer")
else
  proven+=("signer: none; who published it, only the place it came from can tell")
fi
for line in "${proven[@]}"; do
  visible "  $line"
done
