#!/usr/bin/env bash
# The release command: builds the installer from a clean Release tree, builds it a second time in another folder,
# and when both give the same bytes writes dist/DorarAddons.exe and dist/SHA256SUMS.
#   tools/release.sh [-DDORAR_PACK_ARCHIVE=PACK.zip] [-DDORAR_PUBLISHER_URL=URL]   (passed on to CMake)
# Anyone can build the same commit with the same settings and check the download against SHA256SUMS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"

trees=("$root/build/release" "$root/build/release-again")
for tree in "${trees[@]}"; do
  rm -rf "$tree"
  cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "$@" >/dev/null
  cmake --build "$tree" --target DorarAddons
done

if ! cmp "${trees[0]}/DorarAddons.exe" "${trees[1]}/DorarAddons.exe"; then
  echo "release.sh: the two builds differ; the executable is not reproducible" >&2
  exit 1
fi
mkdir -p "$root/dist"
cp "${trees[0]}/DorarAddons.exe" "$root/dist/DorarAddons.exe"
(cd "$root/dist" && sha256sum DorarAddons.exe >SHA256SUMS)
cat "$root/dist/SHA256SUMS"
