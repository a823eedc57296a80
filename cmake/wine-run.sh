#!/bin/sh
# Runs a Windows program under 64-bit Wine in the project's own prefix, with the variables of tools/wine-env.sh
# (sourced for them alone: the session, X server included, is the caller's, tools/with-wine.sh under ctest).
# The program's output goes through a file: Wine's background processes (services, the desktop), when a program
# happens to start them, inherit its output, and a pipe held open by them would keep ctest waiting.
dorar_root=$(cd "$(dirname "$0")/.." && pwd)
. "$dorar_root/tools/wine-env.sh"
output=$(mktemp)
"$wine64" "$@" </dev/null >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
exit $status
