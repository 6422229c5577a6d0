# SPDX-License-Identifier: GPL-3.0-or-later
# Pieces for walking the real program as a user does, on top of e2e_lib.sh (source that first).
#   app_start PROGRAM [ARGS]      Xvfb, openbox when installed, the program with its traces; waits
#                                 for the first frames and sets CX CY CW CH (the client area)
#   app_geometry                  re-reads the client area from the backend's trace
#   app_leave_welcome             Return ends the welcome screen (the Design Workshop follows)
#   app_key KEYS...               keys to the program's window, once it has the focus
#   app_click X Y [BUTTON]        a click at a client position
#   app_input XDOTOOL-ARGS        input to the program (keys, clicks, moves), remembered by
#                                 app_frames
#   app_frames [N]                waits until the program has taken the latest input, drawn it
#                                 and gone idle; while something moves, N (default 2) more
#                                 frame reports (30 frames each)
#   app_shot NAME                 screenshot once the latest frames are on screen
#   app_px SHOT X Y               R,G,B of a client pixel of a screenshot
#   app_diff A B X Y W H          number of pixels of a client rectangle that differ between two
#                                 screenshots by more than 8 % in some channel
#   app_shot_until_diff NAME REF X Y W H OP N [SECS]  screenshots until the rectangle differs
#                                 from REF in more (OP ">") or fewer (OP "<") than N pixels
#   app_has_colour SHOT X Y W H RRGGBB  true when the rectangle holds that colour
#   app_title                     the main window's title
#   app_quit                      Q, then waits for a clean end

CX=0
CY=0
CW=0
CH=0
MAIN_WINDOW=""
APP_RUNS=0
APP_INPUT_MARK=0    # the log line count before the latest input
APP_INPUT_TRACED=0  # 1 when that input was a key or a button, which the shell reports

app_geometry() {
  local line
  line=$(grep -E '^qt-trace: window 1 (title .* )?(moved )?client origin' "$E2E_LOG" | tail -n 1)
  [ -n "$line" ] || return 1
  read -r CX CY <<<"$(sed -E 's/.*client origin ([-0-9]+) ([-0-9]+).*/\1 \2/' <<<"$line")"
  local size
  size=$(grep -E '^qt-trace: window 1 title .* size [0-9]+ [0-9]+' "$E2E_LOG" | tail -n 1)
  read -r CW CH <<<"$(sed -E 's/.* size ([0-9]+) ([0-9]+).*/\1 \2/' <<<"$size")"
  local reset
  reset=$(grep -E '^shell: device reset to [0-9]+x[0-9]+' "$E2E_LOG" | tail -n 1)
  [ -z "$reset" ] || read -r CW CH <<<"$(sed -E 's/.* to ([0-9]+)x([0-9]+)$/\1 \2/' <<<"$reset")"
}

app_start() {
  local program=$1
  shift
  e2e_start_display_with_wm
  APP_RUNS=$((APP_RUNS + 1))
  local log="$E2E_OUT/app_$APP_RUNS.log"
  # One rasterizer thread per program: the loop draws as fast as it can, and the cases run side
  # by side on few cores.
  LP_NUM_THREADS=${LP_NUM_THREADS:-1} WINGLOFT_TRACE=1 WINGLOFT_QT_TRACE=1 e2e_start_app "$log" "$program" "$@"
  MAIN_WINDOW=$(e2e_wait_window '^Wingloft' 40) || e2e_fail "the window did not appear"
  e2e_wait_log '^shell: created' 40 >/dev/null || e2e_fail "start-up did not finish"
  e2e_wait_log '^qt-trace: window 1 title .* client origin' 20 >/dev/null || e2e_fail "no window report"
  e2e_wait_log '^shell: first frame corner' 40 >/dev/null || e2e_fail "no frames are presented"
  # Keys go to the focused window: wait until the window system gave it to the program.
  e2e_wait_log '^qt-trace: activated .*"Wingloft' 20 >/dev/null || e2e_fail "the window never became active"
  # Openbox frames the window after it was shown and moves the client area.
  if [ -n "$WM_PID" ]; then
    e2e_wait_log '^qt-trace: window 1 moved client origin' 20 >/dev/null || e2e_fail "openbox did not frame the window"
  fi
  app_geometry || e2e_fail "no window geometry"
}

app_leave_welcome() {
  local from
  from=$(e2e_mark)
  app_input key Return
  e2e_wait_log '^app: welcome ended' 20 "$from" >/dev/null || e2e_fail "the welcome screen did not end"
  app_frames 1
}

app_input() {
  APP_INPUT_MARK=$(e2e_mark)
  case " $* " in
    *" key "* | *" keydown "* | *" keyup "* | *" click "* | *" mousedown "* | *" mouseup "*) APP_INPUT_TRACED=1 ;;
    *) APP_INPUT_TRACED=0 ;;
  esac
  xdotool "$@"
}

app_key() { app_input key "$@"; }

app_click() {
  app_input mousemove $((CX + $1)) $((CY + $2)) click "${3:-1}"
}

# The last frame count reported so far.
app_frame_count() {
  local n
  n=$(grep -E '^shell: (frames|idle after frame) [0-9]+$' "$E2E_LOG" | tail -n 1 | sed -E 's/.* //')
  echo "${n:-0}"
}

app_frames() {
  local want=${1:-2} start target end last n
  start=$(app_frame_count)
  target=$((start + want * 30))
  end=$(($(date +%s%N) + 60 * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    # Idle after the input: the input's frame is on the screen and nothing else moves. (An
    # idle report from before the input cannot pass: a report is the last line only once
    # the frames it ends have been drawn.)
    last=$(tail -n +"$((APP_INPUT_MARK + 1))" "$E2E_LOG" |
      grep -E '^shell: (frames [0-9]+|idle after frame [0-9]+|input 0x[0-9A-F]+|device reset to .*)$' | tail -n 1)
    if [[ "$last" == "shell: idle after frame "* ]]; then
      [ "$APP_INPUT_TRACED" = 0 ] && return 0
      tail -n +"$((APP_INPUT_MARK + 1))" "$E2E_LOG" | grep -q -E '^shell: input ' && return 0
    fi
    # Something moves: the frames go on.
    n=$(app_frame_count)
    [ "$n" -ge "$target" ] && return 0
    sleep 0.05
  done
  e2e_fail "the program neither settled nor drew $((want * 30)) frames (from frame $start)"
}

app_shot() {
  app_geometry
  e2e_shot "$1"
}

app_px() { e2e_pixel "$E2E_OUT/$1.png" $((CX + $2)) $((CY + $3)); }

app_diff() {
  local a=$1 b=$2 x=$3 y=$4 w=$5 h=$6 crop
  crop="${w}x${h}+$((CX + x))+$((CY + y))"
  compare -metric AE -fuzz 8% \
    \( "$E2E_OUT/$a.png" -crop "$crop" +repage \) \( "$E2E_OUT/$b.png" -crop "$crop" +repage \) \
    null: 2>&1 | sed -E 's/[^0-9].*//'
}

app_shot_until_diff() {
  local name=$1 ref=$2 x=$3 y=$4 w=$5 h=$6 op=$7 n=$8 secs=${9:-20} end d
  end=$(($(date +%s%N) + secs * 1000000000))
  while :; do
    e2e_shot "$name"
    d=$(app_diff "$ref" "$name" "$x" "$y" "$w" "$h")
    if [ "$op" = ">" ] && [ "${d:-0}" -gt "$n" ]; then return 0; fi
    if [ "$op" = "<" ] && [ "${d:-0}" -lt "$n" ]; then return 0; fi
    [ "$(date +%s%N)" -lt "$end" ] || break
    sleep 0.05
  done
  echo "$name against $ref: $d pixels differ in ${w}x${h}+$x+$y" >&2
  return 1
}

app_has_colour() {
  convert "$E2E_OUT/$1.png" -crop "${4}x${5}+$((CX + $2))+$((CY + $3))" +repage \
    -format %c histogram:info:- | grep -q -i "#$6"
}

app_title() { xdotool getwindowname "$MAIN_WINDOW"; }

app_quit() {
  local from end
  from=$(e2e_mark)
  app_input key q
  # Paint neither saved nor opened is asked about first, once per plane: Discard (Alt+D).
  end=$(($(date +%s) + 20))
  while kill -0 "$APP_PID" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
    if tail -n +"$((from + 1))" "$E2E_LOG" |
      grep -q '^qt-trace: messagebox caption "Wingloft - Plane #[12]" text "Save the paint scheme?"'; then
      e2e_wait_active 'QMessageBox' 20 "$from" || e2e_fail "the paint question is not active"
      from=$(e2e_mark)
      xdotool key alt+d
    fi
    sleep 0.05
  done
  e2e_wait_exit 20 || e2e_fail "the program did not end after Q"
  [ "$APP_STATUS" = 0 ] || e2e_fail "exit code $APP_STATUS"
}

# Screenshots until a client pixel is (OP "=") or is not (OP "!=") the colour R,G,B.
app_shot_until() {
  app_geometry
  e2e_shot_until "$1" $((CX + $2)) $((CY + $3)) "$4" "$5" "${6:-20}"
}

# Waits until the title matches the ERE.
app_wait_title() {
  local pattern=$1 secs=${2:-20} end
  end=$(($(date +%s%N) + secs * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    app_title | grep -E -q -e "$pattern" && return 0
    sleep 0.05
  done
  echo "title: $(app_title)" >&2
  return 1
}
