#!/usr/bin/env bash
# The test command: installs what is missing, builds both trees and runs every test, host-native ones first,
# then the Windows ones under Wine (GUI tests on a private Xvfb display).
#   DORAR_BUILD   build root (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build=${DORAR_BUILD:-build}
export WINEPREFIX=${WINEPREFIX:-$PWD/$build/wine/prefix}

cmake -S . -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build/host"
ctest --test-dir "$build/host" --output-on-failure -j2

cmake -S . -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build "$build/win"
tools/with-wine.sh ctest --test-dir "$build/win" --output-on-failure
