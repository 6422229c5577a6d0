#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Contact sheet of the eight base models in four views, rendered by wingloft-export, and the
# same as black-on-white silhouettes (no paint) for naming the types by outline alone.
#   scripts/art_contact_sheet.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:-build}
out=${2:-$build/art-sheet}
export_bin="$build/export/wingloft-export"
mkdir -p "$out/views" "$out/silhouettes"
views=(side top front three-quarter)
for m in 1 2 3 4 5 6 7 8; do
  design="$out/views/model$m.akf"
  # Three group models, then fifteen unchanged sizes and positions.
  { printf '%03d\r\n' "$m" "$m" "$m"; for _ in $(seq 15); do printf '000\r\n'; done; } > "$design"
  for v in "${views[@]}"; do
    "$export_bin" "$design" --png "$out/views/m$m-$v.png" --view "$v" --size 480x360
    # Anything drawn, the glass included, is black; the rest white.
    convert "$out/views/m$m-$v.png" -alpha extract -threshold 0 -negate \
      "$out/silhouettes/m$m-$v.png"
  done
done
# One row per model: side, top, front, three-quarter.
rows=()
srows=()
for m in 1 2 3 4 5 6 7 8; do
  convert \( "$out/views/m$m-side.png" -background white -flatten \) \
    \( "$out/views/m$m-top.png" -background white -flatten \) \
    \( "$out/views/m$m-front.png" -background white -flatten \) \
    \( "$out/views/m$m-three-quarter.png" -background white -flatten \) +append "$out/row$m.png"
  convert "$out/silhouettes/m$m-side.png" "$out/silhouettes/m$m-top.png" \
    "$out/silhouettes/m$m-front.png" "$out/silhouettes/m$m-three-quarter.png" +append \
    "$out/silhouettes/row$m.png"
  rows+=("$out/row$m.png")
done
convert "${rows[@]}" -append "$out/contact_sheet.png"
# The silhouettes in a shuffled order, rows lettered A to H, for someone who has not seen the
# art to name the types; the key goes to its own file.
order=(6 3 8 1 5 7 2 4)
letters=(A B C D E F G H)
quiz=()
: > "$out/silhouettes/key.txt"
for i in "${!order[@]}"; do
  convert "$out/silhouettes/row${order[$i]}.png" -gravity West -background white -splice 60x0 \
    -pointsize 40 -annotate +12+0 "${letters[$i]}" "$out/silhouettes/quiz_${letters[$i]}.png"
  quiz+=("$out/silhouettes/quiz_${letters[$i]}.png")
  echo "${letters[$i]} model ${order[$i]}" >> "$out/silhouettes/key.txt"
done
convert "${quiz[@]}" -append "$out/silhouettes/quiz.png"
echo "$out/contact_sheet.png"
echo "$out/silhouettes/quiz.png (key: $out/silhouettes/key.txt)"
