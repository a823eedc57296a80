#!/usr/bin/env bash
# The run command: installs what is missing, builds the installer and starts it under Wine, in a prefix of the
# project's own (build/wine/run-prefix) where the game is registered under its App Paths key at a demo game
# folder (build/demo-game/NHL 09), so that the whole installation can be tried end to end.
# With a display the installer runs there until its window is closed. Without one it runs on a private Xvfb
# display; a screenshot of the screen goes to build/screenshot.png, its path is printed, and everything stops.
#   DORAR_BUILD   build root (default: build; a relative one lies in the repository)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build=$(realpath -ms "${DORAR_BUILD:-build}")
cmake --preset windows -B "$build/win"
cmake --build "$build/win" --target DorarAddons

export WINEPREFIX=$build/wine/run-prefix
source tools/wine-env.sh
wine_prefix_create

# The game archives that the pack's script works on, as empty placeholders; the stand-in script checks that
# they are there and reports the command-line tools, which the demo does not have, as missing.
game="$build/demo-game/NHL 09"
for archive in fe/local.viv fe/bgapt.viv fe/pnapt.viv fe/gameapt.viv fe/tlogoapt.viv gamedata/misc.viv \
               preload/fboot.viv preload/fmisc.viv preload/czone.viv preload/gmisc.viv preload/fapt.viv \
               preload/gloadscr.viv preload/faudio.viv preload/gaudio.viv preload/gaudiofa.viv; do
  mkdir -p "$(dirname "$game/$archive")"
  [ -e "$game/$archive" ] || : >"$game/$archive"
done
windows_game="Z:$(printf '%s' "$game" | tr / '\\')"

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  xvfb_start
fi
trap wine_session_stop EXIT
wine_session_start
"$wine64" reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\nhl2009.exe' /ve \
  /d "$windows_game\\nhl2009.exe" /f >/dev/null 2>&1

if [ "$headless" -eq 0 ]; then
  "$wine64" "$build/win/DorarAddons.exe"
  exit 0
fi

"$wine64" "$build/win/DorarAddons.exe" </dev/null >/dev/null 2>&1 &
installer=$!
sleep 5
import -window root "$build/screenshot.png"
kill "$installer" 2>/dev/null || true
echo "Screenshot of the installer: $build/screenshot.png"
