# The one Wine environment, sourced by the scripts that run Windows programs: one Wine prefix of the project's
# own, an X server and a long-lived wineserver with its virtual desktop, so that every program and test starts fast
# and cannot hold ctest's output pipe open with Wine's background processes. Sourcing sets the variables only; the
# functions below start and stop things when called.
#   WINEPREFIX   the prefix (default: build/wine/prefix in the repository)
#   xvfb_start runs Xvfb on a free display of its own, whatever DISPLAY says.
# Written for sh as well: cmake/wine-run.sh, an sh script, sources it after setting dorar_root, the repository,
# which a bash caller leaves to be found from this file's path.

dorar_root=${dorar_root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$dorar_root/build/wine/prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINELOADER=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
wine64=/usr/lib/wine/wine64
# The screen and virtual desktop: large enough for the about window, whose client area of 1096 x 536 at 256, 145
# the system would otherwise squeeze into a smaller screen.
desktop_size=1440x900

# Creates the prefix once: Wine's own fonts (Tahoma, Marlett for the caption buttons) and a virtual desktop,
# which gives windows title bars and borders without a window manager and avoids Wine's close stalls.
wine_prefix_create() {
  [ -f "$WINEPREFIX/.dorar-ready" ] && return 0
  mkdir -p "$WINEPREFIX"
  DISPLAY= "$wine64" wineboot -i </dev/null >/dev/null 2>&1
  "$WINESERVER" -w
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  DISPLAY= "$wine64" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  DISPLAY= "$wine64" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop_size" /f >/dev/null 2>&1
  "$WINESERVER" -w
  touch "$WINEPREFIX/.dorar-ready"
}

# Starts Xvfb on a free display and exports DISPLAY.
xvfb_start() {
  local fifo
  fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${desktop_size}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r display_number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display_number"
}

# Starts the wineserver, boots the prefix and keeps the virtual desktop alive, all detached, with DISPLAY set.
# The shell that calls it holds file descriptor 9 until wine_session_stop.
wine_session_start() {
  "$WINESERVER" -p
  # The desktop takes its size from the prefix, which may predate the size above.
  "$wine64" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop_size" /f >/dev/null 2>&1
  # The desktop closes, its explorer and X window gone, once no program but its own has been on it for a second:
  # right after the boot below, between two tests, or while a test's thread is on a desktop of its own. A program
  # that starts meanwhile fails: a window's with BadWindow for the X window that went, a console program's with
  # exit code 1 and no word. A command prompt that reads from a pipe held open by this shell stays on it,
  # windowless, until the session ends; it is on the desktop from its start, before it says anything, so the
  # session goes on once it has answered.
  local fifo answer
  fifo=$(mktemp -u) && mkfifo "$fifo"
  answer=$(mktemp)
  "$wine64" cmd <"$fifo" >"$answer" 2>&1 &
  exec 9>"$fifo"
  rm -f "$fifo"
  echo "echo on the desktop" >&9
  local waited=0
  while [ ! -s "$answer" ]; do
    if [ "$waited" -ge 300 ]; then
      echo "wine-env.sh: the command prompt that keeps the desktop did not answer" >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  rm -f "$answer"
  "$wine64" wineboot </dev/null >/dev/null 2>&1
  "$wine64" explorer /desktop="Default,$desktop_size" </dev/null >/dev/null 2>&1 &
  sleep 1
}

# Ends every Wine process of the prefix (started scripts' consoles included) and the X server.
wine_session_stop() {
  exec 9>&-
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
