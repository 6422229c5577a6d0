#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process figures of the real program on Xvfb under openbox, each beside a reference
# build of it in the same run (runs alternate, medians printed):
#   idle CPU over 10 s on each screen (the program, and the X server beside it), motion steps
#   per second of flight in a window shrunk towards 400x300 (as far as the build lets it) and
#   on a 1920x1080 screen (a build without motion step reports counts frames: one step
#   each), start to the first presented frame, resident memory once the welcome screen waits
#   (and what it is made of) and once the Design Workshop after it is drawn.
#   bench/loop_bench.sh PROGRAM [REFERENCE_PROGRAM] [RUNS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/e2e/e2e_lib.sh"
after=$1
before=${2:-}
runs=${3:-3}
# A folder of this run's own: two runs at once must not share the program's log.
e2e_init loop_bench "$(mktemp -d "${TMPDIR:-/tmp}/loop_bench.XXXXXX")"
hz=$(getconf CLK_TCK)

now_ns() { date +%s%N; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Polls the log every 2 ms for a line; prints the time it was seen (ns).
seen_at() {
  local pattern=$1 secs=${2:-30} end
  end=$(($(now_ns) + secs * 1000000000))
  while [ "$(now_ns)" -lt "$end" ]; do
    grep -q -E -e "$pattern" "$E2E_LOG" && { now_ns; return 0; }
    sleep 0.002
  done
  return 1
}
stop_all() {
  e2e_cleanup
  APP_PID="" XVFB_PID="" WM_PID=""
  trap e2e_cleanup EXIT
}
start() {  # PROGRAM GEOMETRY
  e2e_start_display "$2"
  e2e_start_display_with_wm
  local t0
  t0=$(now_ns)
  WINGLOFT_TRACE=1 WINGLOFT_QT_TRACE=1 e2e_start_app "$E2E_OUT/app.log" "$1"
  local t1
  # The first line a build writes once its first frame is on screen.
  t1=$(seen_at '^shell: first frame (presented|corner)' 30) || return 1
  START_MS=$(((t1 - t0) / 1000000))
  e2e_wait_log '^qt-trace: activated .*"Wingloft' 20 >/dev/null
}
cpu_over() {  # SECONDS: percent of one core, the program's and the X server's
  local a0 x0 a1 x1
  a0=$(ticks "$APP_PID"); x0=$(ticks "$XVFB_PID")
  sleep "$1"
  a1=$(ticks "$APP_PID"); x1=$(ticks "$XVFB_PID")
  echo "$(((a1 - a0) * 1000 / ($1 * hz))) $(((x1 - x0) * 1000 / ($1 * hz)))"  # per mille
}
key() { xdotool key "$@"; sleep 1.5; }  # then let what it started finish

# What the resident memory is made of, in MiB: anonymous, file-backed and shared pages, and
# by mapping the heap, the other anonymous mappings, the GL driver's compiler library
# (libLLVM), the art file and every other file.
rss_parts() {
  awk '/^(RssAnon|RssFile|RssShmem):/ {sub(":", "", $1); printf "%s %d\n", tolower(substr($1, 4)), $2 / 1024}' \
    "/proc/$1/status"
  awk 'BEGIN {split("heap anon_maps libLLVM art_file other_files", kinds); for (i in kinds) kib[kinds[i]] = 0}
       /^[0-9a-f]+-[0-9a-f]+ / {
         name = $6
         if (name == "[heap]") kind = "heap"; else if (name == "") kind = "anon_maps"
         else if (name ~ /libLLVM/) kind = "libLLVM"; else if (name ~ /art\.bin$/) kind = "art_file"
         else if (name ~ /^\//) kind = "other_files"; else kind = "other"
       }
       /^Rss:/ {kib[kind] += $2}
       END {for (k in kib) if (k != "other") printf "%s %d\n", k, kib[k] / 1024}' "/proc/$1/smaps"
}

declare -A results
add() { results[$1]="${results[$1]:-} $2"; }

start_run() {  # LABEL PROGRAM: start to the first frame, resident memory once the welcome waits
  local l=$1 p=$2
  start "$p" 1280x1024x24 || { echo "$l: no first frame"; stop_all; return 1; }
  add "$l start_ms" "$START_MS"
  e2e_wait_log '^app: welcome waits for a key' 20 >/dev/null
  sleep 1
  add "$l rss_MiB" $(($(awk '/^VmRSS/ {print $2}' "/proc/$APP_PID/status") / 1024))
  local kind value
  while read -r kind value; do add "$l rss_$kind" "$value"; done < <(rss_parts "$APP_PID")
}
workshop_rss() {  # LABEL: resident memory once the Design Workshop after the welcome is drawn
  xdotool key Return
  e2e_wait_log '^app: welcome ended' 20 >/dev/null || return
  sleep 1
  add "$1 rss_workshop_MiB" $(($(awk '/^VmRSS/ {print $2}' "/proc/$APP_PID/status") / 1024))
}

idle_run() {  # LABEL PROGRAM
  local l=$1 p=$2 c
  start_run "$l" "$p" || return
  c=$(cpu_over 10); add "$l idle_welcome" "${c% *}"; add "$l xvfb_welcome" "${c#* }"
  key Return; c=$(cpu_over 10); add "$l idle_workshop" "${c% *}"; add "$l xvfb_workshop" "${c#* }"
  key d; c=$(cpu_over 10); add "$l idle_view" "${c% *}"; add "$l xvfb_view" "${c#* }"
  key F3; c=$(cpu_over 10); add "$l idle_booth" "${c% *}"; add "$l xvfb_booth" "${c#* }"
  key F3; key F11; c=$(cpu_over 10); add "$l idle_flight_parked" "${c% *}"; add "$l xvfb_flight_parked" "${c#* }"
  stop_all
}

steps_run() {  # LABEL PROGRAM GEOMETRY NAME [WINDOW_SIZE]
  local l=$1 p=$2 g=$3 n=$4 size=${5:-} pattern per t0 t1 k window
  start "$p" "$g" || { stop_all; return; }
  key Return
  if [ -n "$size" ]; then  # the window shrunk as far as it goes towards this
    window=$(e2e_wait_window '^Wingloft' 10)
    xdotool windowsize "$window" ${size/x/ }
    sleep 2
  fi
  key d; key F11
  xdotool key space
  if grep -q '^shell: motion steps' "$E2E_LOG" || seen_at '^shell: motion steps' 3 >/dev/null; then
    pattern='^shell: motion steps' per=60
  else
    pattern='^shell: frames' per=30
  fi
  k=$(grep -c -E "$pattern" "$E2E_LOG")
  # The line after the current count, then 600 steps later.
  k=$((k + 1))
  t0=$(while :; do [ "$(grep -c -E "$pattern" "$E2E_LOG")" -ge "$k" ] && { now_ns; break; }; sleep 0.002; done)
  k=$((k + 600 / per))
  t1=$(timeout 60 bash -c "while :; do [ \"\$(grep -c -E '$pattern' '$E2E_LOG')\" -ge $k ] && { date +%s%N; break; }; sleep 0.002; done")
  [ -n "$t1" ] && add "$l steps_per_s_$n" $((600 * 1000000000 / (t1 - t0)))
  [ -n "$size" ] && add "$l client_$n" "$(grep -E '^(shell: device reset to|qt-trace: window 1 title)' "$E2E_LOG" | tail -n 1 | sed -E 's/.*(to |size )([0-9]+)[x ]([0-9]+).*/\2x\3/')"
  stop_all
}

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "-"}'; }

for run in $(seq "$runs"); do
  for side in after before; do
    prog=$after
    [ "$side" = before ] && prog=$before
    [ -n "$prog" ] || continue
    # LOOP_BENCH_PARTS: "start" (start and memory alone), "idle", "steps"; idle and steps by
    # default.
    case " ${LOOP_BENCH_PARTS:-idle steps} " in *" start "*) start_run "$side" "$prog" && workshop_rss "$side"; stop_all ;; esac
    case " ${LOOP_BENCH_PARTS:-idle steps} " in *" idle "*) idle_run "$side" "$prog" ;; esac
    case " ${LOOP_BENCH_PARTS:-idle steps} " in *" steps "*) ;; *) continue ;; esac
    steps_run "$side" "$prog" 1280x1024x24 small 400x300
    steps_run "$side" "$prog" 1920x1080x24 1920x1080
  done
done

printf '%-22s %12s %12s\n' figure before after
for f in start_ms rss_MiB rss_workshop_MiB rss_anon rss_file rss_shmem rss_heap rss_anon_maps rss_libLLVM \
         rss_art_file rss_other_files idle_welcome idle_workshop idle_view idle_booth idle_flight_parked \
         xvfb_welcome xvfb_workshop xvfb_view xvfb_booth xvfb_flight_parked \
         steps_per_s_small steps_per_s_1920x1080 client_small; do
  b=$(echo "${results[before $f]:-}" | median)
  a=$(echo "${results[after $f]:-}" | median)
  case $f in idle_* | xvfb_*) f="$f (%CPU x10)" ;; rss_*MiB) ;; rss_*) f="$f (MiB)" ;; esac
  printf '%-30s %12s %12s\n' "$f" "$b" "$a"
done
