#!/bin/sh
# Runs a Windows program under 64-bit Wine in the project's own prefix (see tools/wine-env.sh).
# The program's output goes through a file: Wine's background processes (services, the desktop), when a program
# happens to start them, inherit its output, and a pipe held open by them would keep ctest waiting.
here=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:=$here/build/wine/prefix}"
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
export WINELOADER=/usr/lib/wine/wine64
output=$(mktemp)
/usr/lib/wine/wine64 "$@" </dev/null >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
exit $status
