#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End-to-end cases of the real program under Xvfb.
#   program_e2e.sh CASE PROGRAM OUTPUT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"

case_name=$1
program=$2
out=$3
e2e_init "program_$case_name" "$out"

start_program() {
  e2e_start_display
  WINGLOFT_TRACE=1 WINGLOFT_QT_TRACE=1 e2e_start_app "$E2E_OUT/app.log" "$program"
  main_window=$(e2e_wait_window '^Wingloft' 30) || e2e_fail "the window did not appear"
  e2e_wait_log '^shell: created' 30 >/dev/null || e2e_fail "start-up did not finish"
  e2e_wait_log '^shell: first frame corner' 30 >/dev/null || e2e_fail "no frames are presented"
  e2e_wait_log '^qt-trace: menubar "&Help" at' 15 >/dev/null || e2e_fail "no menu bar"
  # Keys reach the window only once it has the focus.
  e2e_wait_log '^qt-trace: activated QMainWindow ' 20 >/dev/null || e2e_fail "the window never became active"
  local shown
  shown=$(e2e_wait_log '^qt-trace: window 1 .* client origin' 15) || e2e_fail "no window report"
  read -r client_x client_y client_w client_h <<<"$(sed -E 's/.*client origin ([-0-9]+) ([-0-9]+) size ([0-9]+) ([0-9]+).*/\1 \2 \3 \4/' <<<"$shown")"
  # Start-up needs no box (the art has everything), so none may have come up.
  e2e_no_log '^qt-trace: messagebox'
}

# A device frame has reached the window: its top-left corner shows what the device drew
# there in the first frame (the shell's trace reads it back; the welcome screen's background
# stays there until a key or a click).
expect_device_frame() {
  local line argb rgb
  line=$(e2e_wait_log "^shell: ${2:-first frame} corner 0x" 20 "${3:-0}") || e2e_fail "no ${2:-first frame}"
  argb=$(sed -E 's/.* 0x([0-9A-F]{8})$/\1/' <<<"$line")
  rgb="$((16#${argb:2:2})),$((16#${argb:4:2})),$((16#${argb:6:2}))"
  e2e_shot_until "$1" $((client_x + 2)) $((client_y + 2)) '=' "$rgb" ||
    e2e_fail "the window does not show the device's frame ($rgb)"
}

# Screenshot once a traced box is painted: the inside of its bottom-left corner shows the
# dialog background.
shot_dialog() {
  local name=$1 id=$2 from=$3 line x y w h
  line=$(e2e_wait_log "^qt-trace: dialog $id shown title .* client " 20 "$from") || e2e_fail "dialog $id not shown"
  read -r x y w h <<<"$(sed -E 's/.* client ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)$/\1 \2 \3 \4/' <<<"$line")"
  e2e_shot_until "$name" $((x + 3)) $((y + h - 3)) '=' "$dialog_colour" ||
    e2e_fail "dialog $id is not on screen"
}

# The welcome screen takes the first key without acting on it; Return ends it.
leave_welcome() {
  local from
  from=$(e2e_mark)
  xdotool key Return
  e2e_wait_log '^app: welcome ended' 15 "$from" >/dev/null || e2e_fail "the welcome screen did not end"
}

open_help() {
  local from cx cy
  from=$(e2e_mark)
  read -r cx cy _ <<<"$(e2e_menu_centre '&Help')"
  xdotool mousemove "$cx" "$cy" click 1
  e2e_wait_log '^qt-trace: popup "&Help"' 15 "$from" >/dev/null || e2e_fail "Help did not open"
}

case "$case_name" in
  start)
    start_program
    title=$(xdotool getwindowname "$main_window")
    [ "$title" = "Wingloft" ] || [[ "$title" == "Wingloft - Plane #1"* ]] || e2e_fail "title: $title"
    # Under Xvfb the display's OpenGL is Mesa's llvmpipe: the hardware device, labelled with
    # its renderer string.
    grep -q -E '^shell: created, device "HAL \((sw|hw|mixed|pure hw) vp\): llvmpipe \(' "$E2E_LOG" ||
      e2e_fail "device label: $(grep -m 1 '^shell: created' "$E2E_LOG")"
    expect_device_frame started
    ;;

  about)
    start_program
    open_help
    from=$(e2e_mark)
    xdotool key a
    e2e_wait_log '^qt-trace: dialog 145 button "OK" default 1' 20 "$from" >/dev/null ||
      e2e_fail "About box not shown"
    grep -q '^qt-trace: dialog 145 shown title "Wingloft"' "$E2E_LOG" || e2e_fail "About title"
    texts=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep '^qt-trace: dialog 145 text ')
    [ "$texts" = 'qt-trace: dialog 145 text "Wingloft  Demo \nVersion 1.3"' ] ||
      e2e_fail "About texts: $texts"
    e2e_wait_log '^qt-trace: activated QDialog "Wingloft"' 20 "$from" >/dev/null ||
      e2e_fail "About box not active"
    shot_dialog about 145 "$from"
    ok=$(grep -m 1 '^qt-trace: dialog 145 button "OK"' "$E2E_LOG" | sed -E 's/.* at ([0-9]+) ([0-9]+)$/\1 \2/')
    read -r bx by <<<"$ok"
    closing=$(e2e_mark)
    xdotool mousemove "$bx" "$by" click 1
    e2e_wait_log '^qt-trace: dialog 145 result 1' 15 "$from" >/dev/null || e2e_fail "OK did not close"
    # The pause around the box has ended: the window is drawn again.
    e2e_wait_drawn "$closing" || e2e_fail "no frame after the box"
    ;;

  help)
    start_program
    for pair in "d 148 16" "e 147 15"; do
      read -r key id count <<<"$pair"
      open_help
      from=$(e2e_mark)
      xdotool key "$key"
      e2e_wait_log "^qt-trace: dialog $id button \"OK\" default 1" 20 "$from" >/dev/null ||
        e2e_fail "dialog $id not shown"
      n=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -c "^qt-trace: dialog $id text ")
      [ "$n" = "$count" ] || e2e_fail "dialog $id shows $n texts, not $count"
      e2e_wait_log '^qt-trace: activated QDialog ' 20 "$from" >/dev/null ||
        e2e_fail "dialog $id not active"
      shot_dialog "dialog_$id" "$id" "$from"
      xdotool key Escape
      e2e_wait_log "^qt-trace: dialog $id result 2" 15 "$from" >/dev/null ||
        e2e_fail "Escape did not close dialog $id"
    done
    ;;

  quit)
    start_program
    leave_welcome
    xdotool key q
    e2e_wait_exit 15 || e2e_fail "the program did not end after Q"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    ;;

  resize)
    start_program
    from=$(e2e_mark)
    xdotool windowsize "$main_window" 900 640
    e2e_wait_log '^shell: device reset to [0-9]+x[0-9]+' 15 "$from" >/dev/null ||
      e2e_fail "resizing did not reset the device"
    size=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -m 1 '^shell: device reset to' | sed -E 's/.* to //')
    [ "$size" != "1150x712" ] || e2e_fail "reset kept the old size"
    e2e_wait_drawn "$from" || e2e_fail "no frame after the reset"
    # The new back buffer fills the new client area.
    line=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -m 1 '^shell: device reset to')
    read -r rw rh <<<"$(sed -E 's/.* to ([0-9]+)x([0-9]+)$/\1 \2/' <<<"$line")"
    [ "$rw" = 900 ] || e2e_fail "reset to width $rw, not 900"
    client_h=$rh
    expect_device_frame resized "frame after reset" "$from"
    leave_welcome
    xdotool key q
    e2e_wait_exit 15 || e2e_fail "the program did not end after Q"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    ;;

  minimise)
    # Under a window manager: minimised, the frames stop; restored, the window is drawn again
    # without a key or a mouse move to wake the loop.
    for tool in openbox wmctrl; do
      command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    e2e_start_display_with_wm
    WINGLOFT_TRACE=1 WINGLOFT_QT_TRACE=1 e2e_start_app "$E2E_OUT/app.log" "$program"
    main_window=$(e2e_wait_window '^Wingloft' 30) || e2e_fail "the window did not appear"
    e2e_wait_log '^shell: first frame corner' 30 >/dev/null || e2e_fail "no frames are presented"
    e2e_wait_log '^qt-trace: activated QMainWindow ' 20 >/dev/null || e2e_fail "never active"
    leave_welcome
    # Polls the window manager's state of the window until it is $1.
    wm_state_until() {
      local i
      for i in $(seq 400); do
        xprop -id "$main_window" WM_STATE | grep -q "window state: $1" && return 0
        sleep 0.05
      done
      return 1
    }
    for round in 1 2; do
      xdotool windowminimize "$main_window"
      wm_state_until Iconic || e2e_fail "the window was not minimised (round $round)"
      restoring=$(e2e_mark)
      wmctrl -i -a "$main_window"
      wm_state_until Normal || e2e_fail "the window was not restored (round $round)"
      # The Q below needs the focus back, which the manager gives after the restore. (Qt
      # need not report a new activation: a quick restore comes back before it lets go.)
      for i in $(seq 400); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_window" ] && break
        sleep 0.05
      done
      [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main_window" ] || e2e_fail "no focus after restoring (round $round)"
      # Nothing else touches the window: restored, it is drawn again by itself.
      e2e_wait_drawn "$restoring" || e2e_fail "no frame after restoring (round $round)"
    done
    xdotool key q
    e2e_wait_exit 15 || e2e_fail "the program did not end after Q"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    ;;

  *)
    e2e_fail "unknown case $case_name"
    ;;
esac
echo "PASS: program_$case_name"
