#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program, started from an unrelated folder the way a file manager opens a
# design: "wingloft DESIGN.akf". It finds its data under its prefix (no working-directory
# trick, no environment) and opens the design once the welcome screen ends.
#   installed_program_e2e.sh BUILD_DIR OUTPUT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/e2e_lib.sh"
build_dir=$1
e2e_init installed_program "$2"

prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$prefix" "$elsewhere"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || e2e_fail "install"

# A design with the RC Biplane's wing, as the workshop would save it.
{
  printf '001\r\n005\r\n001\r\n'
  for _ in $(seq 15); do printf '000\r\n'; done
} > "$elsewhere/biplane wing.akf"

e2e_start_display
cd "$elsewhere"
unset WINGLOFT_DATA_DIR
WINGLOFT_TRACE=1 WINGLOFT_QT_TRACE=1 e2e_start_app "$E2E_OUT/app.log" "$prefix/bin/wingloft" "biplane wing.akf"
window=$(e2e_wait_window '^Wingloft - Plane #1  Default.akf$' 30) ||
  e2e_fail "the installed program showed no window (its data not found?)"
e2e_wait_log '^app: welcome' 30 >/dev/null || e2e_fail "no welcome screen"
opening=$(e2e_mark)
xdotool key --window "$window" Return
for _ in $(seq 600); do
  title=$(xdotool getwindowname "$window" 2>/dev/null)
  [ "$title" = "Wingloft - Plane #1  biplane wing.akf" ] && break
  sleep 0.05
done
[ "$title" = "Wingloft - Plane #1  biplane wing.akf" ] || e2e_fail "title: $title"
e2e_shot workshop_with_design
# No box came up, neither while the design opened nor in the frames after it (counting the
# windows alone could look before a box appears).
# (The first frame after the design opened, and the program idle after it.)
e2e_wait_drawn "$opening" || e2e_fail "no frame after the design opened"
e2e_no_log '^qt-trace: messagebox'
[ "$(xdotool search --onlyvisible --name '^(Wingloft|PELK)' 2>/dev/null | wc -l)" -le 1 ] ||
  e2e_fail "a message box is up"
echo "installed program OK"
