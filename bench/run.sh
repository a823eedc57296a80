#!/usr/bin/env bash
# The ZIP reader's benchmark: builds a Release host tree without sanitizers and the Windows driver, writes the
# benchmark archives once, and times the host driver against the plain zlib loop, with the Windows driver under
# Wine in the same rotation, counts the system calls per entry of the host driver and of the loop, then measures
# the driver's peak memory on a 1 GiB entry and both drivers' time on a name of thousands of folders; last the host
# driver against bsdtar on the pack into output folders of every name length from 12 to 22 characters, on 10,000
# empty folders and on 20,000 one-byte files, with their instructions (callgrind) and system calls per entry.
#   bench/run.sh [RUNS]          default 11 runs per program: fewer leave the medians at the mercy of a
#                                 single slow run on a shared machine
#   DORAR_BUILD   build root (default: build); the trees go to $DORAR_BUILD/bench and $DORAR_BUILD/bench-win
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh bench

root=${DORAR_BUILD:-build}
build=$root/bench
cmake --preset host -B "$build" -DCMAKE_BUILD_TYPE=Release -DDORAR_SANITIZE=OFF >/dev/null
cmake --build "$build" --target unzipper zlib_loop
win=$root/bench-win
cmake --preset windows -B "$win" >/dev/null
cmake --build "$win" --target unzipper

data=$build/data
mkdir -p "$data"
[ -f "$data/pack.zip" ] || python3 bench/make_archive.py pack "$data/pack.zip"
[ -f "$data/big.zip" ] || python3 bench/make_archive.py big "$data/big.zip"
[ -f "$data/deep.zip" ] || python3 bench/make_archive.py deep "$data/deep.zip"
[ -f "$data/folders.zip" ] || python3 bench/make_archive.py folders "$data/folders.zip"
[ -f "$data/tiny.zip" ] || python3 bench/make_archive.py tiny "$data/tiny.zip"
export WINEPREFIX=${WINEPREFIX:-$(realpath -ms "$root")/wine/prefix}
tools/with-wine.sh python3 bench/measure.py "$build" "$data/pack.zip" "$data/big.zip" "$data/deep.zip" \
  "$data/folders.zip" "$data/tiny.zip" "$data" \
  "${1:-11}" "$win/unzipper.exe"
