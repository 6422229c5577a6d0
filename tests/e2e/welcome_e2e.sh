#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end cases of the welcome screen and the first screens after it, under Xvfb.
#   welcome_e2e.sh CASE PROGRAM CLOSE_HELPER OUTPUT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"

case_name=$1
program=$2
close_helper=$3
out=$4
e2e_init "welcome_$case_name" "$out"

CLIENT_X=0
CLIENT_Y=0
CLIENT_W=0

start_program() {
  e2e_start_display
  WINGLOFT_TRACE=1 WINGLOFT_QT_TRACE=1 e2e_start_app "$E2E_OUT/app.log" "$program"
  main_window=$(e2e_wait_window '^Wingloft' 30) || e2e_fail "the window did not appear"
  e2e_wait_log '^shell: created' 30 >/dev/null || e2e_fail "start-up did not finish"
  local line
  line=$(e2e_wait_log '^qt-trace: window [0-9]+ title .* client origin' 10) ||
    e2e_fail "no window geometry in the trace"
  read -r CLIENT_X CLIENT_Y CLIENT_W <<<"$(sed -E 's/.*client origin ([0-9]+) ([0-9]+) size ([0-9]+) .*/\1 \2 \3/' <<<"$line")"
  # Keys reach the window only once it has the focus.
  e2e_wait_active 'QMainWindow ' 20 || e2e_fail "the window never became active"
}

# Screenshots until a client rectangle holds the colour (the frame that draws it may still be
# on its way to the screen); the last shot stays.
shot_until_colour() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 colour=$6 end
  end=$(($(date +%s%N) + 20000000000))
  while :; do
    e2e_shot "$shot"
    client_has_colour "$shot" "$x" "$y" "$w" "$h" "$colour" && return 0
    [ "$(date +%s%N)" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# The colour of a client-area pixel in a screenshot, as R,G,B.
client_pixel() { e2e_pixel "$E2E_OUT/$1.png" $((CLIENT_X + $2)) $((CLIENT_Y + $3)); }

# True when a client-area rectangle of a screenshot holds a pixel of the colour.
client_has_colour() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 colour=$6
  convert "$E2E_OUT/$shot.png" -crop "${w}x${h}+$((CLIENT_X + x))+$((CLIENT_Y + y))" +repage \
    -format %c histogram:info:- | grep -q -i "$colour"
}

case "$case_name" in
  sequence)
    start_program
    title=$(xdotool getwindowname "$main_window")
    [ "$title" = "Wingloft - Plane #1  Default.akf" ] || e2e_fail "title: $title"

    # The welcome screen: its own clear colour, the orange logo at (W/2 - 118, 15).
    # (The first frame may still be on its way to the screen: shoot until it is there.)
    e2e_shot_until welcome $((CLIENT_X + 10)) $((CLIENT_Y + 300)) = 80,80,96 10 ||
      e2e_fail "welcome colour $(client_pixel welcome 10 300)"
    half=$((CLIENT_W / 2))
    client_has_colour welcome $((half - 118)) 15 256 60 "#F" ||
      e2e_fail "no logo at the top"

    # After 1.5 s without a key: "Press To Start" at y 640 and the three part pictures.
    e2e_wait_log '^app: welcome waits for a key' 30 >/dev/null || e2e_fail "no \"Press To Start\""
    # The pictures come in the same frame as the text.
    shot_until_colour press_to_start $((half - 50)) 640 110 16 "#E0FFE0" ||
      e2e_fail "no \"Press To Start\" at y 640"
    for x in $((half - 460)) $((half - 128)) $((half + 204)); do
      [ "$(client_pixel press_to_start $((x + 2)) 200)" != "80,80,96" ] ||
        e2e_fail "no part picture at x $x"
    done

    # A key ends it: the Design Workshop on plane 1, drawn by the workshop screen.
    from=$(e2e_mark)
    xdotool key Return
    e2e_wait_log '^app: welcome ended' 15 "$from" >/dev/null || e2e_fail "the key did not end it"
    e2e_shot_until first_after_key $((CLIENT_X + 10)) $((CLIENT_Y + 300)) = 144,144,160 10 ||
      e2e_fail "no Design Workshop after the key: $(client_pixel first_after_key 10 300)"
    # The accelerators act again: D leaves the workshop for the view of plane 1 on the
    # program's blue.
    xdotool key d
    e2e_shot_until view_model $((CLIENT_X + 10)) $((CLIENT_Y + 300)) = 80,112,168 10 ||
      e2e_fail "view colour $(client_pixel view_model 10 300)"
    centre=$(client_pixel view_model "$half" 356)
    [ "$centre" != "80,112,168" ] || e2e_fail "no plane in the middle of the view"
    title=$(xdotool getwindowname "$main_window")
    [ "$title" = "Wingloft - Plane #1  Default.akf" ] || e2e_fail "title after the workshop: $title"

    xdotool key q
    e2e_wait_exit 15 || e2e_fail "the program did not end after Q"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    ;;

  close)
    # Closed while "Press To Start" waits: the program ends cleanly with code 0.
    [ -n "$close_helper" ] || { echo "SKIP: x_close_window was not built"; exit 77; }
    start_program
    e2e_wait_log '^app: welcome waits for a key' 30 >/dev/null || e2e_fail "no \"Press To Start\""
    "$close_helper" "$main_window" || e2e_fail "close request not sent"
    e2e_wait_exit 15 || e2e_fail "the program did not end after the close request"
    grep -q '^app: welcome closed' "$E2E_LOG" || e2e_fail "the welcome screen did not see the close"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    ;;

  *)
    e2e_fail "unknown case $case_name"
    ;;
esac
echo "PASS: welcome_$case_name"
