#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The print files as outside tools see them: admesh finds no open or non-manifold edge and
# no facet to turn over in the STL of every base model and of a changed design; PrusaSlicer
# slices the STL to G-code and reads every object of the 3MF as manifold, neither reporting a
# repair. Skipped (77) where the tools are not installed.
set -euo pipefail
exporter=$1
command -v admesh >/dev/null && command -v prusa-slicer >/dev/null || {
  echo "SKIP: admesh or prusa-slicer is not installed"
  exit 77
}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

design() {  # design FILE FUSELAGE WING STAB [15 records]
  local file=$1; shift
  : > "$file"
  for r in "$@"; do printf '%03d\r\n' "$r" >> "$file"; done
}
for m in 1 2 3 4 5 6 7 8; do design "$dir/model$m.akf" $m $m $m 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0; done
design "$dir/changed.akf" 3 5 8 5 10 2 3 8 104 0 102 2 0 0 1 4 203 0

stat() {  # stat REPORT NAME: the first figure of admesh's line NAME (as read, before repairs)
  grep -E "^$2 *:" "$1" | sed -E 's/^[^:]*: *([-0-9.]+).*/\1/'
}
for f in "$dir"/*.akf; do
  base=${f%.akf}
  name=$(basename "$base")
  "$exporter" "$f" -o "$base.stl" --span 120 || fail "export of $name"
  "$exporter" "$f" -o "$base.3mf" --span 120 || fail "export of $name as 3mf"
  # Every check and repair admesh has: as read, no facet has an unmatched edge, and it found
  # nothing to mend (an edge of three facets would leave one unmatched).
  admesh "$base.stl" > "$base.admesh" 2>&1 || fail "admesh on $name"
  for line in "Facets with 1 disconnected edge" "Facets with 2 disconnected edges" \
    "Facets with 3 disconnected edges" "Degenerate facets" "Edges fixed" "Facets removed" \
    "Facets added" "Facets reversed" "Backwards edges" "Normals fixed"; do
    v=$(stat "$base.admesh" "$line")
    [ "${v:-x}" = 0 ] || fail "$name: admesh: $line: ${v:-missing}"
  done
  volume=$(grep -o "Volume *: *[-0-9.]*" "$base.admesh" | awk '{print $NF}')
  awk -v v="$volume" 'BEGIN { exit !(v > 0) }' || fail "$name: admesh volume $volume"

  prusa-slicer --export-gcode "$base.stl" -o "$base.gcode" > "$base.slice" 2>&1 ||
    fail "$name: prusa-slicer: $(tail -3 "$base.slice")"
  [ -s "$base.gcode" ] || fail "$name: no G-code"
  ! grep -qiE "repair|fixed|error|warning" "$base.slice" || fail "$name: $(grep -iE "repair|fixed|error|warning" "$base.slice")"
  prusa-slicer --info "$base.3mf" > "$base.info" 2>&1 || fail "$name: prusa-slicer --info on the 3mf"
  objects=$(grep -c "^manifold = " "$base.info")
  [ "$objects" -ge 15 ] || fail "$name: the 3mf holds $objects objects"
  ! grep -q "^manifold = no" "$base.info" || fail "$name: a 3mf object is not manifold"
  ! grep -qiE "repair|open edges|errors" "$base.info" || fail "$name: $(grep -iE "repair|open edges|errors" "$base.info")"
done
echo "print check OK"
