#!/usr/bin/env bash
# The Windows benchmark: builds the Windows driver and the plain Win32 loop in a Release tree of the windows preset,
# writes the benchmark archives once, and inside one Wine session (one wineserver for every run) times the driver
# against the loop on the pack-shaped archive, on 2,000 small files and on 2,000 empty folders, then counts the Win32
# file calls per entry
# of each from Wine's relay trace (bench/wine_measure.py says how).
#   bench/wine.sh [RUNS]          default 11 runs per program and archive
#   DORAR_BUILD   build root (default: build); the tree goes to $DORAR_BUILD/bench-win, the archives and the
#                 output folders to $DORAR_BUILD/bench/data (shared with bench/run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

root=${DORAR_BUILD:-build}
win=$root/bench-win
cmake --preset windows -B "$win" >/dev/null
cmake --build "$win" --target unzipper win32_loop

data=$root/bench/data
mkdir -p "$data"
for shape in pack small trace; do
  [ -f "$data/$shape.zip" ] || python3 bench/make_archive.py "$shape" "$data/$shape.zip"
done
[ -f "$data/folders-2000.zip" ] || python3 bench/make_archive.py folders "$data/folders-2000.zip" 2000
[ -f "$data/trace-folders.zip" ] || python3 bench/make_archive.py folders "$data/trace-folders.zip" 40
export WINEPREFIX=${WINEPREFIX:-$(realpath -ms "$root")/wine/prefix}
tools/with-wine.sh python3 bench/wine_measure.py "$win/unzipper.exe" "$win/win32_loop.exe" "$data" "${1:-11}"
