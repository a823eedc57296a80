#!/usr/bin/env bash
# Runs a command inside a Wine session: the project's prefix, a private Xvfb display, a primed wineserver.
#   tools/with-wine.sh ctest --test-dir build/win --output-on-failure
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
wine_prefix_create
xvfb_start
trap wine_session_stop EXIT
wine_session_start
"$@"
