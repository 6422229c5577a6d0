#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's screens as a user drives them, under Xvfb and openbox, checked on screenshots.
#   modes_e2e.sh CASE PROGRAM OUTPUT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
. "$here/app_lib.sh"
. "$here/app_steps.sh"

case_name=$1
program=$2
out=$3
e2e_init "modes_$case_name" "$out"

# The point of the fuselage picture (surface 0) on the upper white of the body.
fill_x=150
fill_y=132

case "$case_name" in
  view_flight)
    app_start "$program"
    app_leave_welcome
    step_leave_workshop v
    step_arrow_turn v Left
    step_arrow_turn v2 Up
    step_flight v
    app_quit
    ;;

  idle_cpu)
    # Nothing moves: the program sleeps. Its CPU over 5 s idle in the Design Workshop and in
    # View Model (a coarse bound; the exact figure is a benchmark).
    hz=$(getconf CLK_TCK)
    cpu_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
    idle_cpu_in() {
      local screen=$1 t0 t1 pct
      app_frames 1
      t0=$(cpu_ticks)
      sleep 5
      t1=$(cpu_ticks)
      pct=$(((t1 - t0) * 100 * 100 / (5 * hz)))
      echo "idle CPU in $screen: $((pct / 100)).$(printf %02d $((pct % 100))) %"
      [ "$pct" -lt 500 ] || e2e_fail "idle in $screen the program used $((pct / 100)) % CPU"
    }
    app_start "$program"
    app_leave_welcome
    idle_cpu_in "the Design Workshop"
    step_leave_workshop i
    idle_cpu_in "View Model"
    app_quit
    ;;

  booth)
    app_start "$program"
    app_leave_welcome
    step_open_booth b
    [ "$(app_px b_booth $(($(booth_x) + fill_x)) $(($(booth_y) + fill_y)))" = '244,244,244' ] ||
      e2e_fail "the booth does not show the white fuselage side"
    # From the side the model shows the painted side of the fuselage.
    app_key s
    app_frames 2
    app_shot b_side
    step_fill b1 "$fill_x" "$fill_y" '255,0,0' b_side
    step_undo b1 b_side
    step_choose_colour 00ff00
    step_fill b2 "$fill_x" "$fill_y" '0,255,0' b_side
    step_surfaces b "$FILL_SHOT"
    app_quit
    ;;

  export)
    # File > Export Model (E) to a .glb through the real save dialog, before and after a white
    # panel is painted red: the second file's fuselage texture holds the red panel too.
    dir="$E2E_OUT/exported"
    rm -rf "$dir"
    mkdir -p "$dir"
    export_glb() {  # export_glb NAME: writes $dir/NAME.glb and $dir/NAME.png (its fuselage paint)
      file_dialog_type "Export Model" e 0 "$dir/$1.glb" key "$1_dialog"
      e2e_wait_active 'QMainWindow' 20 "$DIALOG_ACTIVE" || e2e_fail "the export dialog did not close"
      local end=$(($(date +%s) + 20))
      while [ ! -s "$dir/$1.glb" ] && [ "$(date +%s)" -lt "$end" ]; do sleep 0.1; done
      [ -s "$dir/$1.glb" ] || e2e_fail "no file at $dir/$1.glb"
      e2e_no_log '^qt-trace: messagebox' "$DIALOG_FROM"
      # The PNG the node "Fuselage" wears, out of the binary buffer.
      python3 - "$dir/$1.glb" "$dir/$1.png" <<'PY' || e2e_fail "no fuselage texture in $1.glb"
import json, struct, sys
data = open(sys.argv[1], "rb").read()
length = struct.unpack_from("<I", data, 12)[0]
doc = json.loads(data[20:20 + length])
binary = data[20 + length + 8:]
node = next(n for n in doc["nodes"] if n.get("name") == "Fuselage")
material = doc["materials"][doc["meshes"][node["mesh"]]["primitives"][0]["material"]]
texture = doc["textures"][material["pbrMetallicRoughness"]["baseColorTexture"]["index"]]
view = doc["bufferViews"][doc["images"][texture["source"]]["bufferView"]]
start = view.get("byteOffset", 0)
open(sys.argv[2], "wb").write(binary[start:start + view["byteLength"]])
PY
    }
    red_pixels() {
      convert "$1" -alpha off -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
    }
    app_start "$program"
    app_leave_welcome
    step_open_booth x
    app_key s
    # shellcheck disable=SC2046
    app_shot_until_diff x_side x_booth $(booth_model_area) '>' 200 || e2e_fail "S did not turn the model"
    # The writers' large libraries load with the first export that needs them, not at start.
    ! grep -q -E 'libassimp|lib3MF|libcairo' "/proc/$APP_PID/maps" ||
      e2e_fail "the export libraries were loaded before any export"
    export_glb unpainted
    step_fill x1 "$fill_x" "$fill_y" '255,0,0' x_side
    export_glb painted
    before=$(red_pixels "$dir/unpainted.png")
    after=$(red_pixels "$dir/painted.png")
    [ "$((after - before))" -gt 1000 ] ||
      e2e_fail "the exported fuselage texture went from $before to $after red pixels"
    app_quit
    ;;

  panel)
    app_start "$program"
    app_leave_welcome
    step_leave_workshop c
    step_open_panel c
    step_panel_speed c
    step_panel_fly c
    step_panel_ok c
    app_wait_title '  -  R/C Flight Simulator $' 5 || e2e_fail "OK left the simulator"
    # Out of the simulator, back on the View Model screen with its button strip.
    app_key F11
    app_wait_title 'Default\.akf$' 10 || e2e_fail "F11 did not end the simulator"
    app_shot_until c_view 10 300 '=' "$view_blue" || e2e_fail "no View Model screen"
    step_rotation_pad c
    app_quit
    ;;

  file)
    dir="$E2E_OUT/planes"
    rm -rf "$dir"
    mkdir -p "$dir"
    app_start "$program"
    app_leave_welcome
    step_wing_to_model_5 f
    step_wing_wider f 4
    step_ws_settle_shot f_designed
    step_save "$dir/biplane_wing.akf" button
    app_wait_title '^Wingloft - Plane #1  biplane_wing\.akf$' 10 || e2e_fail "the title does not name the saved file"
    # Models 1, 5, 1; the wing four steps wider.
    [ "$(akf_record "$dir/biplane_wing.akf" 2)" = 005 ] || e2e_fail "wing model: $(akf_record "$dir/biplane_wing.akf" 2)"
    [ "$(akf_record "$dir/biplane_wing.akf" 8)" = 004 ] || e2e_fail "wing width: $(akf_record "$dir/biplane_wing.akf" 8)"
    app_quit

    app_start "$program"
    app_leave_welcome
    app_shot f_fresh
    step_open "$dir/biplane_wing.akf" button
    # The workshop shows the fuselage's Replace with the note; the Wing's Change size then
    # shows the width that was saved, on the same preview.
    app_click $(($(ws_v) - 330)) $((333 - $(ws_o)))
    step_ws_settle_shot f_reopened
    # The same value in the Width box, the same preview (the file holds no paint: opening
    # reloads the default colours, which may tint a few pixels of the spinner).
    d=$(app_diff f_designed f_reopened $(($(ws_v) + 10)) $((126 - $(ws_o))) 30 20)
    [ "$d" = 0 ] || e2e_fail "the Width value differs after opening ($d pixels)"
    d=$(app_diff f_designed f_reopened 0 0 "$CW" "$CH")
    [ "$d" -lt 400 ] || e2e_fail "the reopened design differs in $d pixels"
    d=$(app_diff f_fresh f_reopened $(ws_middle))
    [ "$d" -gt 2000 ] || e2e_fail "the reopened screen looks like a fresh start"
    app_quit
    ;;

  *)
    e2e_fail "unknown case $case_name"
    ;;
esac
echo "PASS: modes_$case_name"
