#!/usr/bin/env bash
# The README's picture of the main window, docs/main-window.png, made from the real program: the installer built
# as the run command builds it, started under Wine on a private display in the run command's prefix, with the game
# registered at its usual place; window_shot (tests/win) saves the window, frame and title bar included, and closes
# it. The PNG carries no time stamp, so the same picture gives the same file.
#   DORAR_BUILD   build root (default: build; a relative one lies in the repository)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build=$(realpath -ms "${DORAR_BUILD:-build}")
cmake --preset windows -B "$build/win"
cmake --build "$build/win" --target DorarAddons window_shot

export WINEPREFIX=$build/wine/run-prefix
source tools/wine-env.sh
wine_prefix_create
xvfb_start
trap wine_session_stop EXIT
wine_session_start
"$wine64" reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\nhl2009.exe' /ve \
  /d 'C:\Program Files (x86)\EA SPORTS\NHL 09\nhl2009.exe' /f >/dev/null 2>&1

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
shot="$build/main-window.bmp"
"$wine64" "$build/win/tests/win/window_shot.exe" "$(windows_path "$build/win/DorarAddons.exe")" TForm1 \
  "$(windows_path "$shot")"
mkdir -p docs
convert "$shot" -strip -define png:exclude-chunks=date,time docs/main-window.png
echo "The main window: $PWD/docs/main-window.png"
