#!/bin/sh
# Runs a Windows program under 64-bit Wine in the project's own prefix (see tools/wine-env.sh).
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/wine/prefix}"
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
export WINELOADER=/usr/lib/wine/wine64
exec /usr/lib/wine/wine64 "$@"
