#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Real flight in the real window: the option from the Control Panel, full throttle, SPACE; the
# plane rolls, lifts off and climbs, seen from the pilot's spot beside the runway.
#   real_flight_e2e.sh PROGRAM OUTPUT_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_lib.sh"
. "$here/app_lib.sh"
. "$here/app_steps.sh"

program=$1
out=$2
e2e_init real_flight "$out"

# Green well above red and blue: the lit grass of the field.
is_grass() {
  local r g b
  IFS=, read -r r g b <<<"$1"
  [ "$g" -gt $((r + 30)) ] && [ "$g" -gt $((b + 30)) ]
}

app_start "$program"
app_leave_welcome
step_leave_workshop r
app_key F11
app_wait_title '  -  R/C Flight Simulator $' 10 || e2e_fail "F11: no simulator title"
step_open_panel r
x0=$(panel_x)
y0=$(panel_y)
app_click $((x0 + 296)) $((y0 + 397))
# The tick appears in the Real flight box.
app_shot_until_diff r_ticked r_panel $((x0 + 290)) $((y0 + 392)) 12 11 '>' 10 ||
  e2e_fail "the Real flight box did not take its tick"
step_panel_ok r

# The pilot's view: the field fills the lower part of the picture.
app_frames 2
app_shot r_ready
is_grass "$(app_px r_ready 20 $((CH - 20)))" || e2e_fail "no field below the pilot"
is_grass "$(app_px r_ready 20 20)" && e2e_fail "the field reaches the top of the picture"
# Full throttle (level 10), then SPACE.
for _ in 1 2 3 4; do app_key KP_Add; done
from=$(e2e_mark)
app_key space
e2e_wait_log '^app: real flight lift-off after' 40 "$from" >/dev/null || e2e_fail "the plane never lifted off"
app_shot r_lift_off
e2e_wait_log '^app: real flight climbing through 10 m' 40 "$from" >/dev/null ||
  e2e_fail "the plane did not climb"
app_shot r_climbing
grep -q '^app: real flight crash' "$E2E_LOG" && e2e_fail "the plane crashed"
d=$(app_diff r_ready r_climbing 0 0 "$CW" "$CH")
[ "$d" -gt 300 ] || e2e_fail "the picture did not change as the plane climbed ($d pixels)"
app_quit
echo "PASS: real_flight"
