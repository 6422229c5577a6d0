# SPDX-License-Identifier: GPL-3.0-or-later
# The user's steps through the program, each checked on screenshots; shared by modes_e2e.sh and
# journey_e2e.sh. Source e2e_lib.sh and app_lib.sh first. Shots are named PREFIX_... so that a
# journey keeps every step's picture.

view_blue='80,112,168'
workshop_grey='144,144,160'

# The plane of the View Model screen lies around the centre; the strip is at the bottom right.
plane_area() { echo "$((CW / 2 - 300)) 40 600 $((CH - 140))"; }

# D leaves the Design Workshop for the View Model screen on the program's blue.
step_leave_workshop() {
  local p=$1
  app_key d
  app_shot_until "${p}_view" 10 300 '=' "$view_blue" || e2e_fail "no View Model screen after D"
  [ "$(app_px "${p}_view" $((CW / 2)) 356)" != "$view_blue" ] || e2e_fail "no plane in the middle"
  app_title | grep -q -F '  -  R/C Flight Simulator ' && e2e_fail "flight title outside the simulator"
  return 0
}

# An arrow key turns the plane while it is held; once released the plane stands still.
step_arrow_turn() {
  local p=$1 key=${2:-Left} area
  area=$(plane_area)
  app_frames 1
  app_shot "${p}_before_turn"
  app_input keydown "$key"
  # shellcheck disable=SC2086
  app_shot_until_diff "${p}_turned" "${p}_before_turn" $area '>' 2000 || {
    app_input keyup "$key"
    e2e_fail "$key did not turn the plane"
  }
  app_input keyup "$key"
  expect_still "${p}_after_$key" "$area"
}

# Two screenshots some frames apart show the rectangle unchanged.
expect_still() {
  local name=$1 area=$2 d
  app_frames 2
  app_shot "${name}_a"
  app_frames 2
  app_shot "${name}_b"
  # shellcheck disable=SC2086
  d=$(app_diff "${name}_a" "${name}_b" $area)
  [ "$d" -lt 50 ] || e2e_fail "$name: the plane still moves ($d pixels)"
}

# F11 starts the simulator: the plane at its start, the title with the suffix. Speed 1 (five
# presses of numeric-pad minus from 6) keeps it in view for a while.
step_flight() {
  local p=$1 d i
  app_key F11
  app_wait_title '  -  R/C Flight Simulator $' 10 || e2e_fail "F11: no simulator title"
  for i in 1 2 3 4 5; do app_key KP_Subtract; done
  app_frames 2
  app_shot "${p}_sim_start"
  app_frames 1
  app_shot "${p}_sim_start_again"
  d=$(app_diff "${p}_sim_start" "${p}_sim_start_again" 0 0 "$CW" "$CH")
  [ "$d" -lt 50 ] || e2e_fail "the plane moves before SPACE ($d pixels)"
  app_key space
  app_shot_until_diff "${p}_flying_1" "${p}_sim_start" 0 0 "$CW" "$CH" '>' 300 ||
    e2e_fail "SPACE did not start the flight"
  # Far enough from the start that a restart cannot be mistaken for a short flight.
  app_shot_until_diff "${p}_flying_2" "${p}_sim_start" 0 0 "$CW" "$CH" '>' 1500 ||
    e2e_fail "the plane does not move on"
  d=$(app_diff "${p}_flying_1" "${p}_flying_2" 0 0 "$CW" "$CH")
  [ "$d" -gt 300 ] || e2e_fail "the plane stood still between two screenshots ($d pixels)"
  [ "${2:-}" != arrows ] || {
    # The elevator and ailerons work while flying: the plane flies on under them.
    local key n=2
    for key in Up Right; do
      app_input keydown "$key"
      app_shot_until_diff "${p}_flying_$((n + 1))" "${p}_flying_$n" 0 0 "$CW" "$CH" '>' 300 || {
        app_input keyup "$key"
        e2e_fail "the plane stopped under $key"
      }
      app_input keyup "$key"
      n=$((n + 1))
    done
  }
  # ESC puts it back at the start, stopped.
  app_key Escape
  app_shot_until_diff "${p}_sim_restart" "${p}_sim_start" 0 0 "$CW" "$CH" '<' 100 ||
    e2e_fail "ESC did not put the plane back at the start"
  app_wait_title '  -  R/C Flight Simulator $' 10 || e2e_fail "ESC left the simulator"
}

# The Paint Booth's picture: its corner, a point on the upper white of the fuselage side
# (surface 0) and the button row.
booth_x() { echo $((CW - 300)); }
booth_y() { echo $((CH / 2 - 160)); }
booth_image_area() { echo "$(booth_x) $(booth_y) 256 256"; }
# The model stands to the left while the booth is shown.
booth_model_area() { echo "0 40 $((CW - 320)) $((CH - 60))"; }

step_open_booth() {
  local p=$1
  app_key F3
  # The caption strip is the booth's, the picture stands on the right.
  app_shot_until "${p}_booth" $(($(booth_x) + 2)) $(($(booth_y) + 2)) '!=' "$view_blue" ||
    e2e_fail "F3 did not open the Paint Booth"
  app_shot_until "${p}_booth" 10 300 '=' "$view_blue" || e2e_fail "the booth is not over the 3D view"
}

# One fill: a click on the picture at (ix, iy) turns the region to the paint colour on the
# picture and on the model in the next frames. Sets FILL_SHOT to the shot after the fill.
step_fill() {
  local p=$1 ix=$2 iy=$3 rgb=$4 ref=$5 area
  area=$(booth_model_area)
  app_click $(($(booth_x) + ix)) $(($(booth_y) + iy))
  app_shot_until "${p}_filled" $(($(booth_x) + ix)) $(($(booth_y) + iy)) '=' "$rgb" ||
    e2e_fail "the click did not fill with $rgb"
  # shellcheck disable=SC2086
  app_shot_until_diff "${p}_filled" "$ref" $area '>' 200 ||
    e2e_fail "the model does not show the fill"
  FILL_SHOT="${p}_filled"
}

# Undo restores the picture and the model as they were in REF.
step_undo() {
  local p=$1 ref=$2
  app_key F8
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_undone" "$ref" $(booth_image_area) '<' 1 ||
    e2e_fail "Undo did not restore the picture"
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_undone" "$ref" $(booth_model_area) '<' 20 ||
    e2e_fail "Undo did not restore the model"
}

# F4: the colour dialog; the colour goes in through its HTML field, then OK.
step_choose_colour() {
  local html=$1 from
  from=$(e2e_mark)
  app_key F4
  e2e_wait_log '^qt-trace: colordialog shown' 20 "$from" >/dev/null || e2e_fail "F4: no colour dialog"
  e2e_wait_active 'QColorDialog' 20 "$from" || e2e_fail "the colour dialog is not active"
  local shown=$E2E_ACTIVE_AT
  app_shot "colour_dialog_$html"
  xdotool key alt+h
  xdotool key ctrl+a
  xdotool type --delay 20 "#$html"
  xdotool key Return
  e2e_wait_log '^qt-trace: colordialog result 1 colour ' 15 "$from" >/dev/null ||
    e2e_fail "the colour dialog did not confirm"
  local line bgr
  line=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -m 1 '^qt-trace: colordialog result 1')
  bgr=$(sed -E 's/.*colour 0x00(..)(..)(..)$/\3\2\1/' <<<"$line")
  [ "$bgr" = "$html" ] || e2e_fail "the dialog chose $bgr, not $html"
  # Only an activation after the dialog's own gives the keys back.
  e2e_wait_active 'QMainWindow' 15 "$shown" || e2e_fail "the window did not get the keys back"
}

# Next steps through the nine surfaces and comes back to the first.
step_surfaces() {
  local p=$1 i prev="$2"
  for i in 1 2 3 4 5 6 7 8; do
    app_key F5
    # shellcheck disable=SC2046
    app_shot_until_diff "${p}_surface_$i" "$prev" $(booth_image_area) '>' 500 ||
      e2e_fail "Next did not show surface $i"
    prev="${p}_surface_$i"
  done
  app_key F5
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_surface_0" "$2" $(booth_image_area) '<' 1 ||
    e2e_fail "Next after surface 8 did not come back to surface 0"
}

# The Control Panel, at X0 = W/2 - 175, Y0 = H/2 - 225.
panel_x() { echo $((CW / 2 - 175)); }
panel_y() { echo $((CH / 2 - 225)); }

step_open_panel() {
  local p=$1 x0 y0
  x0=$(panel_x)
  y0=$(panel_y)
  app_click $((CW / 2)) $((CH - 30)) 3
  # Its dark title bar and light body at the origin the panel uses.
  app_shot_until "${p}_panel" $((x0 + 20)) $((y0 + 10)) '=' '22,36,100' ||
    e2e_fail "the right click did not open the Control Panel"
  [ "$(app_px "${p}_panel" $((x0 + 150)) $((y0 + 40)))" = '216,218,226' ] || e2e_fail "no panel body"
  [ "$(app_px "${p}_panel" $((x0 - 3)) $((y0 + 200)))" = "$view_blue" ] || e2e_fail "the panel is not alone"
}

# The speed number at (X0 + 263, Y0 + 363) and its arrows.
speed_area() { echo "$(($(panel_x) + 258)) $(($(panel_y) + 360)) 24 18"; }

step_panel_speed() {
  local p=$1 x0 y0
  x0=$(panel_x)
  y0=$(panel_y)
  # Up and down again; up once more shows the raised number again (the level may stand at 1,
  # where down does nothing).
  app_click $((x0 + 291)) $((y0 + 367))
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_faster" "${p}_panel" $(speed_area) '>' 5 || e2e_fail "speed up did not change the number"
  app_click $((x0 + 291)) $((y0 + 378))
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_slower" "${p}_panel" $(speed_area) '<' 1 || e2e_fail "speed down did not bring it back"
  app_click $((x0 + 291)) $((y0 + 367))
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_faster_again" "${p}_faster" $(speed_area) '<' 1 || e2e_fail "speed up did not raise it again"
}

step_panel_fly() {
  local p=$1
  app_click $(($(panel_x) + 92)) $(($(panel_y) + 216))
  app_wait_title '  -  R/C Flight Simulator $' 10 || e2e_fail "Fly Model did not start the simulator"
  # The selection frame moves to Fly Model: the panel stays open.
  app_shot_until_diff "${p}_panel_fly" "${p}_panel" "$(($(panel_x) + 50))" "$(($(panel_y) + 70))" 85 210 '>' 50 ||
    e2e_fail "the panel does not mark Fly Model"
}

step_panel_ok() {
  local p=$1
  app_click $(($(panel_x) + 277)) $(($(panel_y) + 110))
  app_shot_until "${p}_panel_closed" $(($(panel_x) + 20)) $(($(panel_y) + 10)) '!=' '22,36,100' ||
    e2e_fail "OK did not close the panel"
}

# A press on the rotation pad's LEFT arrow turns the plane while held, and stops at release.
step_rotation_pad() {
  local p=$1 area
  area=$(plane_area)
  app_frames 1
  app_shot "${p}_pad_before"
  app_input mousemove $((CX + CW - 105)) $((CY + CH - 57)) mousedown 1
  # shellcheck disable=SC2086
  app_shot_until_diff "${p}_pad_held_1" "${p}_pad_before" $area '>' 2000 || e2e_fail "the pad did not turn the plane"
  # shellcheck disable=SC2086
  app_shot_until_diff "${p}_pad_held_2" "${p}_pad_held_1" $area '>' 2000 || e2e_fail "the turn stopped while held"
  app_input mouseup 1
  expect_still "${p}_pad_released" "$area"
}

# The Design Workshop: v = W/2, o = 25 on windows lower than 650.
ws_v() { echo $((CW / 2)); }
ws_o() { if [ "$CH" -lt 650 ]; then echo 25; else echo 0; fi; }
# The middle column: the list, the note and the preview, the size panel.
ws_middle() { echo "$(($(ws_v) - 128)) 40 256 $((CH - 60))"; }

# Wing, Replace; the page arrows to page 2; the first row there (model 5, RC Biplane).
step_wing_to_model_5() {
  local p=$1 v o
  v=$(ws_v)
  o=$(ws_o)
  app_shot "${p}_ws_start"
  app_click $((v - 330)) $((305 - o))
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_ws_wing_list" "${p}_ws_start" $(ws_middle) '>' 2000 || e2e_fail "Wing Replace did not show the list"
  app_click $((v + 161)) $((500 - 2 * o))
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_ws_wing_page2" "${p}_ws_wing_list" $(ws_middle) '>' 2000 || e2e_fail "the page arrows did not turn the page"
  app_click "$v" $((130 - o))
  # The note and the live preview of plane 1 take the middle.
  # shellcheck disable=SC2046
  app_shot_until_diff "${p}_ws_wing_5" "${p}_ws_wing_page2" $(ws_middle) '>' 2000 || e2e_fail "picking the row showed no preview"
  app_frames 2
}

# Wing, Change size; Width up N times. The value box is at (w + 16, 130 - o).
step_wing_wider() {
  local p=$1 n=$2 v o i
  v=$(ws_v)
  o=$(ws_o)
  app_click $((v - 330)) $((333 - o))
  app_shot_until_diff "${p}_ws_size" "${p}_ws_wing_5" "$((v - 128))" $((60 - o)) 256 100 '>' 500 ||
    e2e_fail "Change size did not show the size panel"
  app_frames 1
  app_shot "${p}_ws_size"
  for i in $(seq "$n"); do app_click $((v + 69)) $((131 - o)); done
  app_shot_until_diff "${p}_ws_wider" "${p}_ws_size" $((v + 10)) $((126 - o)) 30 20 '>' 5 ||
    e2e_fail "Width up did not change the value"
}

# The workshop as it stands, from the top and with the mouse out of the way, to compare runs.
step_ws_settle_shot() {
  local name=$1
  app_key t
  app_input mousemove $((CX + 5)) $((CY + CH - 5))
  app_frames 2
  app_shot "$name"
}

# Opens a file dialog with its key, or with the workshop's button at (v + DX, 405), types a
# path into its name field and presses Enter. DIALOG_FROM: the log mark before the dialog;
# DIALOG_ACTIVE: the line of its activation (the main window's comes after it once it closed).
file_dialog_type() {
  local title=$1 key=$2 dx=$3 path=$4 how=$5
  DIALOG_FROM=$(e2e_mark)
  if [ "$how" = button ]; then
    app_click $(($(ws_v) + dx)) 405
  else
    app_key "$key"
  fi
  e2e_wait_log "^qt-trace: filedialog shown title \"$title\"" 20 "$DIALOG_FROM" >/dev/null ||
    e2e_fail "no dialog \"$title\""
  e2e_wait_active "QFileDialog \"$title\"" 20 "$DIALOG_FROM" || e2e_fail "\"$title\" is not active"
  DIALOG_ACTIVE=$E2E_ACTIVE_AT
  app_shot "$6"
  xdotool type --delay 10 "$path"
  xdotool key Return
}

# Save through the real save dialog: a path typed into its name field, then Enter.
step_save() {
  local path=$1
  file_dialog_type "Save Aircraft File" v 308 "$path" "${2:-}" save_dialog
  e2e_wait_active 'QMainWindow' 20 "$DIALOG_ACTIVE" || e2e_fail "the save dialog did not close"
  local end=$(($(date +%s) + 10))
  while [ "$(stat -c %s "$path" 2>/dev/null || echo 0)" != 90 ] && [ "$(date +%s)" -lt "$end" ]; do sleep 0.05; done
  [ "$(stat -c %s "$path" 2>/dev/null)" = 90 ] || e2e_fail "no 90-byte file at $path"
}

# Open through the real open dialog; the title then names the file.
step_open() {
  local path=$1
  file_dialog_type "Open Aircraft File" o 240 "$path" "${2:-}" open_dialog
  app_wait_title "^Wingloft - Plane #1  $(basename "$path")\$" 20 || e2e_fail "the title does not name the file"
  # The next keys go to the main window: the window manager hands it the focus back only
  # after the dialog has gone, which may be after the title changed.
  e2e_wait_active 'QMainWindow' 20 "$DIALOG_ACTIVE" || e2e_fail "the open dialog did not give the keys back"
  e2e_no_log '^qt-trace: messagebox' "$DIALOG_FROM"
}

# A record of the file (1-based), as its three characters.
akf_record() { dd if="$1" bs=1 skip=$((($2 - 1) * 5)) count=3 2>/dev/null; }
