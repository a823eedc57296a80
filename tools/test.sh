#!/usr/bin/env bash
# The test command: installs what is missing, builds both trees and runs every test, host-native ones first,
# then the Windows ones under Wine (GUI tests on a private Xvfb display).
#   DORAR_BUILD   build root (default: build; a relative one lies in the repository)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build=$(realpath -ms "${DORAR_BUILD:-build}")
export WINEPREFIX=${WINEPREFIX:-$build/wine/prefix}

# The presets of CMakePresets.json, in the build root's folders (-B and --test-dir name them, the same as the
# presets' own when DORAR_BUILD is not set). The tests run without their preset, with its settings: ctest --preset
# runs the preset's own tree, whatever --test-dir says.
cmake --preset host -B "$build/host"
cmake --build "$build/host"
ctest --test-dir "$build/host" --output-on-failure -j2

cmake --preset windows -B "$build/win"
cmake --build "$build/win"
tools/with-wine.sh ctest --test-dir "$build/win" --output-on-failure
