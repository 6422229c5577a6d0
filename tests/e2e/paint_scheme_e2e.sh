#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A paint scheme kept across a restart, under Xvfb and openbox: three panels painted, the
# booth's Save button and its dialog, quit, start again, File > Open Paint Scheme, and View
# Model shows the paint. Every step is checked on a screenshot.
#   paint_scheme_e2e.sh PROGRAM OUTPUT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
. "$here/app_lib.sh"
. "$here/app_steps.sh"

program=$1
out=$2
e2e_init paint_scheme "$out"
dir="$E2E_OUT/schemes"
rm -rf "$dir"
mkdir -p "$dir"
file="$dir/my_scheme.png"

# 1. Three panels of the fuselage image: upper white red, lower white and the wheel-pants
# swatch blue.
app_start "$program"
app_leave_welcome
step_leave_workshop s
app_key s
app_frames 2
app_shot s_side_default
step_open_booth s
app_shot s_booth
step_fill s1 150 132 '255,0,0' s_booth
step_choose_colour 0000ff
step_fill s2 150 161 '0,0,255' "$FILL_SHOT"
app_click $(($(booth_x) + 60)) $(($(booth_y) + 222))
app_shot_until s3_pants $(($(booth_x) + 58)) $(($(booth_y) + 224)) '=' '0,0,255' ||
  e2e_fail "the wheel-pants swatch did not fill"

# 2. The booth's Save button opens the save dialog; the scheme is written there.
from=$(e2e_mark)
app_click $(($(booth_x) + 159 + 20)) $(($(booth_y) + 268 + 11))
e2e_wait_log '^qt-trace: filedialog shown title "Save Paint Scheme"' 20 "$from" >/dev/null ||
  e2e_fail "the Save button did not open the save dialog"
e2e_wait_active 'QFileDialog "Save Paint Scheme"' 20 "$from" || e2e_fail "the save dialog is not active"
active=$E2E_ACTIVE_AT
app_shot s_save_dialog
xdotool type --delay 10 "$file"
xdotool key Return
e2e_wait_active 'QMainWindow' 20 "$active" || e2e_fail "the save dialog did not close"
end=$(($(date +%s) + 10))
while [ ! -s "$file" ] && [ "$(date +%s)" -lt "$end" ]; do sleep 0.05; done
[ "$(identify -format '%wx%h' "$file" 2>/dev/null)" = 768x512 ] || e2e_fail "no 768 x 512 sheet at $file"
app_key F3
app_shot_until s_view $(($(booth_x) + 2)) $(($(booth_y) + 2)) '=' "$view_blue" || e2e_fail "F3 did not close the booth"
# Saved: Q asks nothing.
quit_from=$(e2e_mark)
app_quit
e2e_no_log '^qt-trace: messagebox' "$quit_from"

# 3. Start again: the default paint; File > Open Paint Scheme brings the paint back.
app_start "$program"
app_leave_welcome
step_leave_workshop r
app_key s
app_frames 2
app_shot r_side_default
d=$(app_diff s_side_default r_side_default $(plane_area))
[ "$d" -lt 200 ] || e2e_fail "the restarted program does not show the default paint ($d pixels)"
from=$(e2e_mark)
app_key alt+f
e2e_wait_log '^qt-trace: popup "&File" item "Open &Paint Scheme..." at' 10 "$from" >/dev/null ||
  e2e_fail "Alt+F did not open the File menu"
app_key p
e2e_wait_log '^qt-trace: filedialog shown title "Open Paint Scheme"' 20 "$from" >/dev/null ||
  e2e_fail "no Open Paint Scheme dialog"
e2e_wait_active 'QFileDialog "Open Paint Scheme"' 20 "$from" || e2e_fail "the open dialog is not active"
active=$E2E_ACTIVE_AT
xdotool type --delay 10 "$file"
xdotool key Return
e2e_wait_active 'QMainWindow' 20 "$active" || e2e_fail "the open dialog did not close"
e2e_no_log '^qt-trace: messagebox' "$from"
# shellcheck disable=SC2046
app_shot_until_diff r_opened r_side_default $(plane_area) '>' 200 || e2e_fail "View Model does not show the opened paint"
# The struts, spinner and canopy now wear their swatches' colours, so the two differ a little:
# the opened paint is far nearer the painted plane than the default one.
near=$(app_diff s_view r_opened $(plane_area))
far=$(app_diff r_side_default r_opened $(plane_area))
[ "$near" -lt $((far / 2)) ] || e2e_fail "the opened plane is not the painted one ($near vs $far pixels)"

# 4. The booth's Trim button puts the fuselage picture in its next trim; Undo (F8) brings the
# opened paint back.
step_open_booth t
app_click $(($(booth_x) + 5 + 20)) $(($(booth_y) + 160 + 136 + 10))
# shellcheck disable=SC2046
app_shot_until_diff t_trimmed t_booth $(booth_image_area) '>' 500 || e2e_fail "Trim did not change the picture"
step_undo t t_booth
app_quit
echo "PASS: paint_scheme"
