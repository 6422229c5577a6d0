#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a desktop user meets it, under Xvfb and openbox: keys after a menu, the window
# behind a box, the smallest window.
#   desktop_e2e.sh CASE PROGRAM OUTPUT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
. "$here/app_lib.sh"
. "$here/app_steps.sh"

case_name=$1
program=$2
out=$3
e2e_init "desktop_$case_name" "$out"

# A menu-bar title's centre now: the trace placed it before openbox framed the window.
menu_centre_now() {
  local x y _ x0 y0
  read -r x y _ <<<"$(e2e_menu_centre "$1")"
  read -r x0 y0 <<<"$(grep -E -m 1 '^qt-trace: window 1 title .* client origin' "$E2E_LOG" |
    sed -E 's/.*client origin ([-0-9]+) ([-0-9]+).*/\1 \2/')"
  app_geometry
  echo "$((x + CX - x0)) $((y + CY - y0))"
}

# Opens the Help menu from the keyboard and waits until it is up.
open_help_by_key() {
  local from
  from=$(e2e_mark)
  app_key alt+h
  e2e_wait_log '^qt-trace: popup "&Help" item "&About" at' 10 "$from" >/dev/null ||
    e2e_fail "Alt+H did not open the Help menu"
}

# Leaves the open menu one way; waits for the end of the menu loop (and of what a chosen item
# opened).
leave_menu() {
  local how=$1 from
  from=$(e2e_mark)
  case "$how" in
    esc) app_key Escape ;;
    esc_esc) app_key Escape Escape ;;
    alt) app_key Alt_L ;;
    # The plane's area of the workshop takes no click.
    click) app_click $((CW / 2)) $((CH / 2)) ;;
    # About, then its OK (Return) closes the dialog again.
    choose)
      app_key Return
      e2e_wait_log '^qt-trace: dialog [0-9]+ shown' 10 "$from" >/dev/null || e2e_fail "About did not open"
      e2e_wait_active 'QDialog' 10 "$from" || e2e_fail "About is not active"
      app_key Return
      e2e_wait_log '^qt-trace: dialog [0-9]+ result 1' 10 "$from" >/dev/null || e2e_fail "About did not close"
      e2e_wait_active 'QMainWindow' 10 "$E2E_ACTIVE_AT" || e2e_fail "the main window did not get the keys back"
      ;;
  esac
  e2e_wait_log '^qt-trace: menu loop ended' 10 "$from" >/dev/null || e2e_fail "the menu stayed open ($how)"
}

# Presses KEY and expects the run loop to have translated it (hex virtual key).
expect_accelerator() {
  local key=$1 code=$2 from=$3
  app_key "$key"
  e2e_wait_log "^qt-trace: accelerator key 0x$code\$" 10 "$from" >/dev/null ||
    e2e_fail "after leaving the menu ($how), $key did not reach the program as its command"
}

# A dialog or box the key opened: cancel it and wait until the main window has the keys back.
close_with_escape() {
  local what=$1 from=$2
  e2e_wait_active "$what" 10 "$from" || e2e_fail "$what did not open"
  app_key Escape
  e2e_wait_active 'QMainWindow' 10 "$E2E_ACTIVE_AT" || e2e_fail "$what did not give the keys back"
}

case "$case_name" in
  # Every letter accelerator after leaving a menu one way (the case's suffix); Q last ends the
  # program. Plane #2 refuses O with its box, which names the plane.
  keys_after_*)
    how=${case_name#keys_after_}
    app_start "$program"
    app_leave_welcome
    plane=1
    # Letters and what they open: O and V their file dialogs, I the data sheet; L twice turns
    # Real flight on and off.
    for key in o v d 2 o 1 t s b r p n l l i m; do
      open_help_by_key
      leave_menu "$how"
      from=$(e2e_mark)
      code=$(printf '%02x' "'${key^^}")
      expect_accelerator "$key" "$code" "$from"
      case "$key" in
        o)
          if [ "$plane" = 2 ]; then
            e2e_wait_log '^qt-trace: messagebox caption .* text ".*PLANE #2 IS CURRENTLY SELECTED' 10 "$from" >/dev/null ||
              e2e_fail "O on plane 2 did not refuse"
            close_with_escape 'QMessageBox' "$from"
          else
            e2e_wait_log '^qt-trace: filedialog open' 10 "$from" >/dev/null || e2e_fail "O opened no dialog"
            close_with_escape 'QFileDialog' "$from"
          fi
          ;;
        v)
          e2e_wait_log '^qt-trace: filedialog save' 10 "$from" >/dev/null || e2e_fail "V opened no dialog"
          close_with_escape 'QFileDialog' "$from"
          ;;
        i)
          e2e_wait_log '^qt-trace: messagebox caption "Design Data Sheet"' 10 "$from" >/dev/null ||
            e2e_fail "I showed no data sheet"
          close_with_escape 'QMessageBox' "$from"
          ;;
        [12])
          plane=$key
          app_wait_title "^Wingloft - Plane #$key" 10 || e2e_fail "$key did not choose plane $key"
          ;;
      esac
    done
    open_help_by_key
    leave_menu "$how"
    from=$(e2e_mark)
    expect_accelerator q 51 "$from"
    e2e_wait_exit 20 || e2e_fail "the program did not end after Q"
    [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
    ;;

  # The Models menu, then the question its item asks on the View Model screen: around the box
  # the window shows the frame it showed before the menu, not the menu's pixels.
  box_after_menu)
    app_start "$program"
    app_leave_welcome
    step_leave_workshop m
    expect_still m_before "0 0 $CW $CH"
    from=$(e2e_mark)
    read -r mx my <<<"$(menu_centre_now 'M&odels')"
    xdotool mousemove "$mx" "$my" click 1
    line=$(e2e_wait_log '^qt-trace: popup "M&odels" item "RC &Trainer" at' 10 "$from") || e2e_fail "no Models menu"
    read -r ix iy iw ih <<<"$(sed -E 's/.* at ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+) .*/\1 \2 \3 \4/' <<<"$line")"
    top=$(e2e_wait_log '^qt-trace: popup "M&odels" item "&Cap 232" at' 10 "$from" |
      sed -E 's/.* at [-0-9]+ ([-0-9]+) .*/\1/')
    # The menu's items, in client coordinates.
    area="$((ix - CX)) $((top - CY)) $iw $((iy + ih - top))"
    # shellcheck disable=SC2086
    app_shot_until_diff m_menu m_before_b $area '>' $((iw * (iy + ih - top) / 4)) ||
      e2e_fail "the Models menu is not on screen"
    xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 1
    box=$(e2e_wait_log '^qt-trace: messagebox shown title .* client ' 10 "$from") || e2e_fail "no question after the model"
    e2e_wait_active 'QMessageBox' 10 "$from" || e2e_fail "the question is not active"
    read -r bx _ _ _ <<<"$(sed -E 's/.* client ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)$/\1 \2 \3 \4/' <<<"$box")"
    # The part of the menu left of the box (less its frame) is the window again.
    left=$((bx - 8 - ix))
    [ "$left" -gt 20 ] || e2e_fail "the box covers the menu ($bx, menu at $ix)"
    [ "$left" -le "$iw" ] || left=$iw
    area="$((ix - CX)) $((top - CY)) $left $((iy + ih - top))"
    # shellcheck disable=SC2086
    app_shot_until_diff m_box m_before_b $area '<' 20 5 ||
      e2e_fail "the window behind the box still shows the menu"
    app_key Escape
    e2e_wait_active 'QMainWindow' 10 "$E2E_ACTIVE_AT" || e2e_fail "the box did not give the keys back"
    app_quit
    ;;

  # Shrunk to 200 x 150, the window stops at the least client area the program asks for; there
  # every screen's buttons are whole on screen and take their clicks.
  smallest_window)
    app_start "$program"
    line=$(e2e_wait_log '^shell: minimum client [0-9]+x[0-9]+' 10) || e2e_fail "no minimum size reported"
    read -r mw mh <<<"$(sed -E 's/.*minimum client ([0-9]+)x([0-9]+).*/\1 \2/' <<<"$line")"
    app_leave_welcome
    from=$(e2e_mark)
    app_input windowsize "$MAIN_WINDOW" 200 150
    e2e_wait_log '^shell: device reset to [0-9]+x[0-9]+' 20 "$from" >/dev/null || e2e_fail "the window kept its size"
    app_geometry
    [ "$CW" = "$mw" ] && [ "$CH" = "$mh" ] || e2e_fail "shrunk to ${CW}x$CH, least ${mw}x$mh"
    app_frames 2
    # The workshop's Next Step (v + 230..358, 532 - o..564 - o) is inside and opens the booth.
    nx=$((CW / 2 + 294)) ny=$((548 - $(ws_o)))
    [ $((CW / 2 + 358)) -le "$CW" ] && [ $((564 - $(ws_o))) -le "$CH" ] || e2e_fail "Next Step is cut off"
    app_shot s_workshop
    [ "$(app_px s_workshop "$nx" "$ny")" != "$workshop_grey" ] || e2e_fail "no Next Step button drawn"
    app_click "$nx" "$ny"
    app_shot_until s_booth $(($(booth_x) + 2)) $(($(booth_y) + 2)) '!=' "$view_blue" ||
      e2e_fail "Next Step did not open the Paint Booth"
    # The booth's Help and Next Step on the line h + h/2 + 20..40 (h = H/2).
    by=$((CH / 2 + CH / 4 + 30))
    [ $((CH / 2 + CH / 4 + 40)) -le "$CH" ] || e2e_fail "the booth's buttons are cut off"
    from=$(e2e_mark)
    app_click $((CW - 226)) "$by"
    e2e_wait_log '^qt-trace: dialog [0-9]+ shown' 10 "$from" >/dev/null || e2e_fail "the booth's Help did not open"
    e2e_wait_active 'QDialog' 10 "$from" || e2e_fail "the help is not active"
    app_shot s_booth_help
    app_key Return
    e2e_wait_active 'QMainWindow' 10 "$E2E_ACTIVE_AT" || e2e_fail "the help did not close"
    app_click $((CW - 103)) "$by"
    app_shot_until s_view $(($(booth_x) + 2)) $(($(booth_y) + 2)) '=' "$view_blue" ||
      e2e_fail "the booth's Next Step did not lead to the View Model screen"
    # The strip's PB (W - 295..278, H - 43..32) opens the booth again.
    app_click $((CW - 287)) $((CH - 38))
    app_shot_until s_booth_again $(($(booth_x) + 2)) $(($(booth_y) + 2)) '!=' "$view_blue" ||
      e2e_fail "the strip's PB did not open the booth"
    app_key F3
    app_shot_until s_view_again $(($(booth_x) + 2)) $(($(booth_y) + 2)) '=' "$view_blue" ||
      e2e_fail "F3 did not close the booth"
    # The Control Panel, whole, and its OK.
    [ $((CH / 2 - 225)) -ge 0 ] && [ $((CW / 2 + 167)) -le "$CW" ] || e2e_fail "the Control Panel is cut off"
    step_open_panel s
    step_panel_ok s
    app_quit
    ;;

  *)
    e2e_fail "unknown case $case_name"
    ;;
esac
echo "PASS: desktop_$case_name"
