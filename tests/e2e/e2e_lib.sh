# SPDX-License-Identifier: GPL-3.0-or-later
# Pieces for end-to-end tests of a real window under a virtual X display (Xvfb).
# Source this file, then:
#   e2e_init NAME OUTDIR          checks the tools (exit 77 = skipped when one is missing),
#                                 makes OUTDIR/NAME for logs and screenshots, sets the cleanup
#   e2e_start_display [WxHxD]     starts Xvfb on a free display and exports DISPLAY
#   e2e_start_display_with_wm     the same plus openbox when installed (WM_PID), started again
#                                 together when openbox goes away at once
#   e2e_start_app LOG CMD...      starts the program in the background (APP_PID), output in LOG;
#                                 a display that refuses its connection is replaced (said so)
#   e2e_wait_window REGEX [SECS]  waits for a visible window whose title matches; prints its id
#   e2e_mark                      prints the log's line count, to search only what comes after
#   e2e_wait_log ERE [SECS] [FROM] waits for a log line (after line FROM) matching; prints it
#   e2e_no_log ERE [FROM]         fails when a line after FROM matches
#   e2e_shot NAME                 screenshot of the whole screen into OUTDIR/NAME/NAME.png
#   e2e_pixel FILE X Y            prints a pixel as R,G,B
#   e2e_shot_until NAME X Y OP RGB [SECS]  screenshots until the pixel at X Y is (OP "=") or
#                                 is not (OP "!=") the colour R,G,B; the last shot stays
#   e2e_wait_windows REGEX N [SECS] waits until N visible windows have a matching title
#   e2e_wait_windows_at_most REGEX N [SECS]  ... until no more than N have
#   e2e_wait_active REGEX [SECS] [FROM] waits for the backend's report that a window whose
#                                 "Class \"title\"" matches became active (keys reach it);
#                                 E2E_ACTIVE_AT is then that report's line, a mark for what
#                                 can only come after it (the owner's activation once it closes)
#   e2e_wait_exit [SECS]          waits for the program to end and sets APP_STATUS
#   e2e_fail MESSAGE              reports and exits 1 (the cleanup stops Xvfb and the program)
#   e2e_menu_centre TITLE         prints the centre and bottom of a menu-bar title (X Y BOTTOM),
#                                 from the backend's trace (WINGLOFT_QT_TRACE=1)
# Every wait is bounded; CTest adds its own timeout on top.

# The background of Qt's dialogs and message boxes (the style's window colour).
dialog_colour='239,239,239'

E2E_OUT=""
E2E_LOG=""
APP_PID=""
XVFB_PID=""
WM_PID=""
APP_STATUS=""

e2e_init() {
  E2E_NAME=$1
  E2E_OUT=$2/$1
  mkdir -p "$E2E_OUT"
  rm -f "$E2E_OUT"/*.png
  local tool
  for tool in Xvfb xdotool import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
  trap e2e_cleanup EXIT
  # A test stopped from outside (CTest's timeout, Ctrl-C) still stops its Xvfb and program.
  trap 'exit 143' TERM INT
}

e2e_cleanup() {
  if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
    kill "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
  fi
  if [ -n "$WM_PID" ] && kill -0 "$WM_PID" 2>/dev/null; then
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
  fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
}

e2e_fail() {
  echo "FAIL: $*"
  # What the platform was doing: a client refused by a display that answered before is the
  # X server's doing, not the program's.
  [ -z "$XVFB_PID" ] || echo "X server on ${DISPLAY:-?} (pid $XVFB_PID) alive: $(kill -0 "$XVFB_PID" 2>/dev/null && echo yes || echo no)"
  if [ -n "$E2E_LOG" ] && [ -f "$E2E_LOG" ]; then
    echo "--- last lines of $E2E_LOG"
    tail -n 40 "$E2E_LOG"
  fi
  exit 1
}

# True when our Xvfb holds the listening socket of display number $1.
e2e_owns_display() {
  local path="/tmp/.X11-unix/X$1" inode
  for inode in $(awk -v p="$path" '$8 == p || $8 == "@" p {print $7}' /proc/net/unix); do
    ls -l "/proc/$XVFB_PID/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && return 0
  done
  return 1
}

e2e_start_display() {
  local geometry=${1:-1280x1024x24}
  local numberFile="$E2E_OUT/display"
  local attempt i
  # A display number freed by another test's server can be taken while that server is still
  # going (its socket then goes with it): a new server that takes no client, or that is not
  # the one answering on its number, is replaced.
  for attempt in 1 2 3 4 5; do
    rm -f "$numberFile"
    # A number of our own, drawn at random from a wide range and not in use, rather than the
    # lowest free one that every test takes: a server that just gave up a low number may still
    # remove its socket, and the next test would take that number at once.
    local pick tries
    for tries in $(seq 50); do
      pick=$((100 + RANDOM % 800))  # 900 and above stay free for tests that want no server
      [ -e "/tmp/.X$pick-lock" ] || [ -e "/tmp/.X11-unix/X$pick" ] || break
    done
    # -displayfd: Xvfb writes the number once it is ready for clients.
    Xvfb ":$pick" -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$numberFile" \
      >"$E2E_OUT/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for i in $(seq 400); do
      [ -s "$numberFile" ] && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    if [ ! -s "$numberFile" ]; then
      echo "SKIP: Xvfb did not start"
      cat "$E2E_OUT/xvfb.log"
      exit 77
    fi
    local number
    number=$(head -n 1 "$numberFile" | tr -d '[:space:]')
    export DISPLAY=":$number"
    for i in $(seq 100); do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      if xdpyinfo >/dev/null 2>&1; then
        # Two servers starting at once can both report one number; the one that lost
        # ("server already running") exits, and the display answering is the other test's,
        # which goes away with that test. Ours holds the display's listening socket.
        e2e_owns_display "$number" && return 0
        break
      fi
      sleep 0.05
    done
    echo "Xvfb on $DISPLAY is not ours or takes no client (attempt $attempt); starting another"
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  done
  echo "SKIP: no Xvfb display took a client"
  exit 77
}

# On a loaded machine a fresh openbox now and then goes away at once; then the pair is started
# again. Called again with both running, it keeps them.
e2e_start_display_with_wm() {
  local attempt end
  for attempt in 1 2 3; do
    if [ -z "$XVFB_PID" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
      XVFB_PID=""
      e2e_start_display
    fi
    command -v openbox >/dev/null 2>&1 && command -v wmctrl >/dev/null 2>&1 || return 0
    [ -z "$WM_PID" ] || return 0
    openbox >"$E2E_OUT/openbox.log" 2>&1 &
    WM_PID=$!
    end=$(($(date +%s) + 40))
    until timeout 5 wmctrl -m >/dev/null 2>&1; do
      kill -0 "$WM_PID" 2>/dev/null || break
      [ "$(date +%s)" -lt "$end" ] || e2e_fail "openbox did not start: $(cat "$E2E_OUT/openbox.log")"
      sleep 0.05
    done
    kill -0 "$WM_PID" 2>/dev/null && return 0
    echo "openbox ended (attempt $attempt): $(cat "$E2E_OUT/openbox.log")"
    wait "$WM_PID" 2>/dev/null
    WM_PID=""
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  done
  e2e_fail "no virtual display with a window manager after three attempts"
}

# Now and then, on a loaded machine, a virtual display that has just served xdpyinfo and the
# window manager refuses the next client outright (the program's first call, "could not
# connect to display"), while the server runs on. That is the X server's fault, not the
# program's: the display is replaced, saying so, and the program started again on the new one
# (twice at most). Any other early end is the program's and stays for the test to judge.
e2e_start_app() {
  E2E_LOG=$1
  shift
  local attempt i withWm
  for attempt in 1 2 3; do
    "$@" >"$E2E_LOG" 2>&1 &
    APP_PID=$!
    # Until the program shows it connected (a trace line) or ends; 10 s at most.
    for i in $(seq 200); do
      grep -qE '^(qt-trace|shell|proc|app):' "$E2E_LOG" 2>/dev/null && return 0
      kill -0 "$APP_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$APP_PID" 2>/dev/null && return 0
    grep -q 'could not connect to display' "$E2E_LOG" || return 0
    [ "$attempt" -lt 3 ] || return 0
    echo "e2e: the X server on $DISPLAY (pid $XVFB_PID, running: $(kill -0 "$XVFB_PID" 2>/dev/null && echo yes || echo no)) refused the program's connection; an X server fault, so a new display is started and the program again"
    wait "$APP_PID" 2>/dev/null
    withWm=${WM_PID:+yes}
    [ -z "$WM_PID" ] || { kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null; }
    WM_PID=""
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    if [ -n "$withWm" ]; then e2e_start_display_with_wm; else e2e_start_display; fi
  done
}

# Polls rather than xdotool's --sync: on a loaded machine a search can end at once with an
# error (the display busy), and one failed search must not end the wait.
e2e_wait_window() {
  local pattern=$1 secs=${2:-20} id end
  end=$(($(date +%s%N) + secs * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

e2e_mark() { wc -l <"$E2E_LOG" | tr -d ' '; }

e2e_wait_log() {
  local pattern=$1 secs=${2:-20} from=${3:-0} line end
  end=$(($(date +%s%N) + secs * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    line=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -E -m 1 -e "$pattern")
    if [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# The program draws only when something changed or moves; once it has drawn what there is to
# draw, the shell reports "idle after frame K". Waits (up to SECS) until it has drawn a frame
# after log line FROM and gone idle after it.
e2e_wait_drawn() {
  local from=$1 secs=${2:-30} k0 end line
  k0=$(head -n "$from" "$E2E_LOG" | grep -E '^shell: (frames|idle after frame) [0-9]+$' | tail -n 1 | sed -E 's/.* //')
  k0=${k0:-0}
  end=$(($(date +%s%N) + secs * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    line=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -E '^shell: idle after frame [0-9]+$' | tail -n 1)
    [ -n "$line" ] && [ "${line##* }" -gt "$k0" ] && return 0
    sleep 0.05
  done
  return 1
}

e2e_no_log() {
  local pattern=$1 from=${2:-0}
  if tail -n +"$((from + 1))" "$E2E_LOG" | grep -E -q -e "$pattern"; then
    e2e_fail "unexpected log line matching: $pattern"
  fi
}

e2e_shot() { import -window root "$E2E_OUT/$1.png"; }

e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

e2e_shot_until() {
  local name=$1 x=$2 y=$3 op=$4 rgb=$5 secs=${6:-20} end px
  end=$(($(date +%s%N) + secs * 1000000000))
  while :; do
    e2e_shot "$name"
    px=$(e2e_pixel "$E2E_OUT/$name.png" "$x" "$y")
    if [ "$op" = "=" ] && [ "$px" = "$rgb" ]; then return 0; fi
    if [ "$op" = "!=" ] && [ "$px" != "$rgb" ]; then return 0; fi
    [ "$(date +%s%N)" -lt "$end" ] || break
    sleep 0.05
  done
  echo "pixel $x $y of $name is $px" >&2
  return 1
}

e2e_wait_windows() {
  local pattern=$1 count=$2 secs=${3:-20} end n
  end=$(($(date +%s%N) + secs * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    n=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | wc -l)
    [ "$n" -ge "$count" ] && return 0
    sleep 0.05
  done
  return 1
}

e2e_wait_windows_at_most() {
  local pattern=$1 count=$2 secs=${3:-20} end n
  end=$(($(date +%s%N) + secs * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    n=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | wc -l)
    [ "$n" -le "$count" ] && return 0
    sleep 0.05
  done
  return 1
}

E2E_ACTIVE_AT=0
e2e_wait_active() {
  local from=${3:-0} end n
  end=$(($(date +%s%N) + ${2:-20} * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    n=$(tail -n +"$((from + 1))" "$E2E_LOG" | grep -n -E -m 1 -e "^qt-trace: activated $1" | cut -d: -f1)
    if [ -n "$n" ]; then
      E2E_ACTIVE_AT=$((from + n))
      return 0
    fi
    sleep 0.05
  done
  return 1
}

e2e_wait_exit() {
  local secs=${1:-10} i
  for i in $(seq $((secs * 20))); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$APP_PID" 2>/dev/null; then
    APP_STATUS=timeout
    return 1
  fi
  wait "$APP_PID"
  APP_STATUS=$?
  APP_PID=""
  return 0
}

e2e_menu_centre() {
  local line x y w h
  line=$(grep -F "qt-trace: menubar \"$1\" at" "$E2E_LOG" | head -n 1)
  [ -n "$line" ] || e2e_fail "menu bar has no item $1"
  read -r x y w h <<<"$(sed -E 's/.* at ([-0-9]+) ([-0-9]+) ([0-9]+) ([0-9]+)$/\1 \2 \3 \4/' <<<"$line")"
  echo "$((x + w / 2)) $((y + h / 2)) $((y + h))"
}
