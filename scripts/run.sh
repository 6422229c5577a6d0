#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds, and starts the program. Without a display the program is
# started on a virtual one: a screenshot of its window is saved after start-up, then it is
# closed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
program=./build/app/wingloft

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program" "$@"
fi

shot=${WINGLOFT_SCREENSHOT:-$PWD/build/wingloft-screenshot.png}
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# A window manager gives the window its title bar, icon and close box.
if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm=$!
  trap 'kill $wm $xvfb 2>/dev/null || true' EXIT
  sleep 0.5
fi

echo "No display: running on the virtual display $display."
"$program" "$@" &
app=$!
if win=$(timeout 20 xdotool search --sync --name '^Wingloft' 2>/dev/null | head -1) && [ -n "$win" ]; then
  sleep 3
  # WINGLOFT_SCREENSHOT_KEYS: keys to press first, each followed by a second's pause (e.g.
  # "Return F3" ends the welcome screen and opens the Paint Booth). WINGLOFT_SCREENSHOT_WINDOW=1
  # takes the program's window alone instead of the whole screen.
  for key in ${WINGLOFT_SCREENSHOT_KEYS:-}; do
    xdotool key --clearmodifiers "$key" 2>/dev/null || true
    sleep 1
  done
  if [ -n "${WINGLOFT_SCREENSHOT_WINDOW:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell "$(xdotool search --onlyvisible --name '^Wingloft' | head -1)")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
  else
    import -window root "$shot"
  fi
  echo "Screenshot of the window after start-up: $shot"
  # A start-up message box, if one is up, takes Return; then Q is the Exit accelerator.
  xdotool key --clearmodifiers Return 2>/dev/null || true
  sleep 1
  xdotool key --clearmodifiers q 2>/dev/null || true
else
  echo "The program showed no window within 20 seconds."
fi
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
if kill -0 $app 2>/dev/null; then
  echo "The program did not close; stopping it."
  kill $app 2>/dev/null || true
fi
wait $app || true
