#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
#   tools/setup.sh            build, test and run
#   tools/setup.sh fuzz       adds clang with libFuzzer
#   tools/setup.sh bench      adds GNU time, strace and valgrind for the benchmark's peak-memory, system-call and
#                             instruction figures, and bsdtar as a peer to time the reader against
#   tools/setup.sh release    adds what signs and checks the release: osslsigncode, OpenSSL and its PKCS#11 engine
#                             for keys in a token or HSM, SoftHSM2 and OpenSC's pkcs11-tool for a token made in
#                             software (the README's example and the signing test)
set -euo pipefail

packages=(cmake ninja-build g++ googletest zlib1g-dev python3
          g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 fonts-wine xvfb imagemagick)
# Packages that must be at least this version; Debian 12 has it in bookworm-backports only.
backports=()
for extra in "$@"; do
  case "$extra" in
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    bench) packages+=(time strace libarchive-tools valgrind) ;;
    release) packages+=(openssl libengine-pkcs11-openssl softhsm2 opensc) backports+=(osslsigncode=2.9) ;;
    *) echo "setup.sh: unknown extra '$extra'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
missing_backports=()
for entry in "${backports[@]}"; do
  version=$(dpkg-query -W -f='${Version}' "${entry%=*}" 2>/dev/null || true)
  dpkg --compare-versions "${version:-0}" ge "${entry#*=}" || missing_backports+=("${entry%=*}")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_backports[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
if [ ${#missing_backports[@]} -gt 0 ] &&
   ! grep -rqs '^[^#]*bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding bookworm-backports to the package sources"
  echo "deb http://deb.debian.org/debian bookworm-backports main" |
    "${sudo[@]}" tee /etc/apt/sources.list.d/bookworm-backports.list >/dev/null
fi
echo "Installing: ${missing[*]} ${missing_backports[*]}"
"${apt[@]}" update -qq
if [ ${#missing[@]} -gt 0 ]; then
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ${#missing_backports[@]} -gt 0 ]; then
  "${apt[@]}" install -y -qq --no-install-recommends -t bookworm-backports "${missing_backports[@]}" >/dev/null
fi
