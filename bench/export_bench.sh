#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process figures of the export command, each beside a reference build of it in the same
# run (runs alternate, medians printed): the default design to a .glb on disk (the folder of
# TMPDIR) and on tmpfs (/dev/shm, where the syncs of a safe save cost next to nothing), the
# process alone (--version), and peak resident memory. Beside them, the general asset
# library's command-line tool on the same model: importing the OBJ (with its MTL and PNG
# files) that the program writes and exporting it as a .glb, and the same from the program's
# own .glb.
#   bench/export_bench.sh PROGRAM [REFERENCE_PROGRAM] [RUNS]
set -u
after=$1
before=${2:-}
runs=${3:-30}
work=$(mktemp -d "${TMPDIR:-/tmp}/export_bench.XXXXXX")
shm=$(mktemp -d /dev/shm/export_bench.XXXXXX)
trap 'rm -rf "$work" "$shm"' EXIT

# Builds a command per label; "$label" runs are timed with the shell's clock (no extra process).
declare -A cmd results
labels=()
add() {  # LABEL COMMAND...
  labels+=("$1")
  local l=$1
  shift
  cmd[$l]=$(printf '%q ' "$@")
}
for side in after before; do
  p=${!side}
  [ -n "$p" ] || continue
  add "$side glb to disk" "$p" --default -o "$work/$side.glb"
  add "$side glb to tmpfs" "$p" --default -o "$shm/$side.glb"
  add "$side --version" "$p" --version
done
have_assimp=""
if command -v assimp >/dev/null; then
  "$after" --default -o "$work/plane.obj" && "$after" --default -o "$work/plane.glb" || exit 1
  add "assimp obj to glb" assimp export "$work/plane.obj" "$work/assimp_obj.glb" -fglb2
  add "assimp glb to glb" assimp export "$work/plane.glb" "$work/assimp_glb.glb" -fglb2
  have_assimp=1
fi

for ((i = 0; i < runs; ++i)); do
  for l in "${labels[@]}"; do
    t0=$EPOCHREALTIME
    eval "${cmd[$l]}" >/dev/null 2>&1 || { echo "failed: $l"; exit 1; }
    t1=$EPOCHREALTIME
    results[$l]+=" $((${t1//[.,]/} - ${t0//[.,]/}))"
  done
done

median_ms() {  # microseconds... -> the median in milliseconds
  tr ' ' '\n' <<< "$1" | grep . | sort -n | awk '{v[NR] = $1} END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f", m / 1000 }'
}
peak_mib() {  # PROGRAM
  [ -x /usr/bin/time ] || { echo "-"; return; }
  local kb
  kb=$(/usr/bin/time -f %M "$1" --default -o "$work/peak.glb" 2>&1 >/dev/null | tail -1)
  echo $((kb / 1024))
}
echo "wingloft-export --default -o plane.glb, medians of $runs runs, alternating (ms)"
printf '  %-28s %12s %12s\n' "" "this build" "reference"
for what in "glb to disk" "glb to tmpfs" "--version"; do
  printf '  %-28s %12s %12s\n' "$what" "$(median_ms "${results[after $what]}")" \
         "$([ -n "$before" ] && median_ms "${results[before $what]}" || echo -)"
done
printf '  %-28s %12s %12s\n' "peak resident (MiB)" "$(peak_mib "$after")" \
       "$([ -n "$before" ] && peak_mib "$before" || echo -)"
if [ -n "$have_assimp" ]; then
  echo "assimp export, the same model (ms)"
  printf '  %-28s %12s\n' "plane.obj+mtl+png -> .glb" "$(median_ms "${results[assimp obj to glb]}")"
  printf '  %-28s %12s\n' "plane.glb -> .glb" "$(median_ms "${results[assimp glb to glb]}")"
else
  echo "  (no assimp command: apt-get install assimp-utils)"
fi
