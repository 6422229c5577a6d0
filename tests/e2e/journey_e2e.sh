#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A new user's way through the program, under Xvfb and openbox: the welcome screen, a design
# in the workshop, paint in the booth, the views, a flight, the Control Panel, a saved file that
# comes back after a restart. Every step is checked on a screenshot.
#   journey_e2e.sh PROGRAM OUTPUT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
. "$here/app_lib.sh"
. "$here/app_steps.sh"

program=$1
out=$2
e2e_init journey "$out"
dir="$E2E_OUT/planes"
rm -rf "$dir"
mkdir -p "$dir"
file="$dir/my_biplane.akf"

# 1. The welcome screen: the logo, then "Press To Start" with the three part pictures.
app_start "$program"
e2e_wait_log '^app: welcome waits for a key' 30 >/dev/null || e2e_fail "no \"Press To Start\""
app_frames 1
app_shot j1_welcome
[ "$(app_px j1_welcome 10 300)" = '80,80,96' ] || e2e_fail "welcome colour $(app_px j1_welcome 10 300)"
app_has_colour j1_welcome $((CW / 2 - 118)) 15 256 60 'F' || e2e_fail "no logo"
app_has_colour j1_welcome $((CW / 2 - 50)) 640 110 16 'E0FFE0' || e2e_fail "no \"Press To Start\" at y 640"
for x in $((CW / 2 - 460)) $((CW / 2 - 128)) $((CW / 2 + 204)); do
  [ "$(app_px j1_welcome $((x + 2)) 200)" != '80,80,96' ] || e2e_fail "no part picture at x $x"
done

# 2. The Design Workshop: the wing of model 5, four steps wider.
app_leave_welcome
app_shot_until j2_workshop 10 300 '=' "$workshop_grey" || e2e_fail "no Design Workshop after the key"
step_wing_to_model_5 j2
step_wing_wider j2 4
step_ws_settle_shot j2_designed

# 3. Next Step: the Paint Booth, with the picture of the fuselage side on the right.
app_click $(($(ws_v) + 294)) $((548 - $(ws_o)))
app_shot_until j3_booth $(($(booth_x) + 2)) $(($(booth_y) + 2)) '=' '220,227,234' ||
  e2e_fail "Next Step did not open the Paint Booth"
app_shot_until j3_booth 10 300 '=' "$view_blue" || e2e_fail "the booth is not over the 3D view"

# 4. Paint: the upper and the lower white of the fuselage red, undo the second, then the lower
# one in a colour from the colour dialog.
app_key s
app_frames 2
app_shot j4_side
step_fill j4a 150 132 '255,0,0' j4_side
upper=$FILL_SHOT
step_fill j4b 150 161 '255,0,0' "$upper"
step_undo j4b "$upper"
step_choose_colour 0000ff
step_fill j4c 150 161 '0,0,255' "$upper"

# 5. View Model: the booth closes; the four presets each turn the plane; side by side shows
# two planes and goes back.
app_key F3
app_shot_until j5_view $(($(booth_x) + 2)) $(($(booth_y) + 2)) '=' "$view_blue" || e2e_fail "F3 did not close the booth"
prev=j5_view
for key in t s b r; do
  app_key "$key"
  # shellcheck disable=SC2046
  app_shot_until_diff "j5_preset_$key" "$prev" $(plane_area) '>' 2000 || e2e_fail "preset $key did not turn the plane"
  prev="j5_preset_$key"
done
app_key F10
app_shot_until_diff j5_side_by_side j5_preset_r 0 40 "$CW" $((CH - 130)) '>' 5000 || e2e_fail "F10 did not show two planes"
[ "$(app_diff j5_preset_r j5_side_by_side 0 40 $((CW / 3)) $((CH - 130)))" -gt 1000 ] || e2e_fail "no plane on the left"
[ "$(app_diff j5_preset_r j5_side_by_side $((CW * 2 / 3)) 40 $((CW / 3)) $((CH - 130)))" -gt 1000 ] || e2e_fail "no plane on the right"
app_key F10
app_shot_until_diff j5_single j5_preset_r 0 40 "$CW" $((CH - 130)) '<' 100 || e2e_fail "F10 again did not bring the one plane back"

# 6. Fly: F11, SPACE, the arrow keys, ESC back to the start.
step_flight j6 arrows

# 7. The Control Panel over the simulator: the speed arrows, OK; F11 ends the flight.
step_open_panel j7
step_panel_speed j7
step_panel_ok j7
app_key F11
app_wait_title 'Default\.akf$' 10 || e2e_fail "F11 did not end the simulator"
app_shot_until j7_view 10 300 '=' "$view_blue" || e2e_fail "no View Model screen after the flight"

# 8. Save with V, then Plane #1 shows the new name in the title; quit.
step_save "$file"
app_key 1
app_wait_title '^Wingloft - Plane #1  my_biplane\.akf$' 10 || e2e_fail "the title does not name the saved file"
[ "$(akf_record "$file" 2)" = 005 ] || e2e_fail "wing model: $(akf_record "$file" 2)"
[ "$(akf_record "$file" 8)" = 004 ] || e2e_fail "wing width: $(akf_record "$file" 8)"
app_quit

# 9. Restart, open with O in the workshop: the same wing, the same width, the same preview.
app_start "$program"
app_leave_welcome
app_shot_until j9_workshop 10 300 '=' "$workshop_grey" || e2e_fail "no Design Workshop after the restart"
step_open "$file"
app_click $(($(ws_v) - 330)) $((333 - $(ws_o)))
step_ws_settle_shot j9_reopened
d=$(app_diff j2_designed j9_reopened $(($(ws_v) + 10)) $((126 - $(ws_o))) 30 20)
[ "$d" = 0 ] || e2e_fail "the Width value differs after opening ($d pixels)"
d=$(app_diff j2_designed j9_reopened 0 0 "$CW" "$CH")
[ "$d" -lt 400 ] || e2e_fail "the reopened design differs in $d pixels"
app_quit
echo "PASS: journey"
