#!/usr/bin/env bash
# The ZIP reader's benchmark: builds a Release host tree without sanitizers, writes the benchmark archives
# once, and times the host driver against the plain zlib loop, bsdtar and Info-ZIP unzip, then measures the
# driver's peak memory on a 1 GiB entry.
#   bench/run.sh [RUNS]          default 5 runs per tool
#   DORAR_BUILD   build root (default: build); the tree goes to $DORAR_BUILD/bench
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh bench

build=${DORAR_BUILD:-build}/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDORAR_SANITIZE=OFF >/dev/null
cmake --build "$build" --target unzipper zlib_loop

data=$build/data
mkdir -p "$data"
[ -f "$data/pack.zip" ] || python3 bench/make_archive.py pack "$data/pack.zip"
[ -f "$data/big.zip" ] || python3 bench/make_archive.py big "$data/big.zip"
python3 bench/measure.py "$build" "$data/pack.zip" "$data/big.zip" "$data" "${1:-5}"
