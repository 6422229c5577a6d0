#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wingloft-export as a user runs it: every base model and a changed design to .glb and .gltf
# (each checked by the Khronos glTF validator: no errors, no warnings) and at a chosen span;
# every other format and a drawing; a picture; clear errors with a non-zero status and no
# partial file; glTF from a copy of the program without its writer modules.
set -euo pipefail
exporter=$1
validator=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
export NODE_PATH=$root/.tools/node_modules
[ -d "$NODE_PATH/gltf-validator" ] || { echo "FAIL: gltf-validator is not installed (bash scripts/setup.sh)"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

design() {  # design FILE FUSELAGE WING STAB [15 records]
  local file=$1; shift
  : > "$file"
  for r in "$@"; do printf '%03d\r\n' "$r" >> "$file"; done
}

files=()
for m in 1 2 3 4 5 6 7 8; do
  design "$dir/model$m.akf" $m $m $m 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
done
# Other parts, wider, longer, moved up and back.
design "$dir/changed.akf" 3 5 8 5 10 2 3 8 104 0 102 2 0 0 1 4 203 0
for f in "$dir"/*.akf; do
  base=${f%.akf}
  "$exporter" "$f" -o "$base.glb" || fail "export of $f"
  "$exporter" "$f" -o "$base.gltf" || fail "export of $f as text"
  "$exporter" "$f" -o "$base-span.glb" --span 600 || fail "export of $f at a span"
  files+=("$base.glb" "$base.gltf" "$base-span.glb")
done
node "$validator" "${files[@]}" || fail "the validator found errors or warnings"

# Every other format in one run with a drawing; the OBJ's paint beside it.
"$exporter" "$dir/changed.akf" -o "$dir/c.obj" --drawing "$dir/c.pdf" --span 300 --paper letter ||
  fail "obj and drawing"
for f in c.obj c.mtl c_FSE.png c_LSB.png c.pdf; do [ -s "$dir/$f" ] || fail "$f not written"; done
grep -q "^mtllib c.mtl" "$dir/c.obj" || fail "the obj does not name its mtl"
"$exporter" --default -o "$dir/d.stl" --drawing "$dir/d.svg" && "$exporter" --default -o "$dir/d.3mf" ||
  fail "stl, 3mf, svg"
[ "$(head -c 5 "$dir/d.stl")" != "solid" ] || fail "the stl is not binary"
grep -q "<svg" "$dir/d.svg" || fail "the svg is no svg"

# The all-defaults design and a picture at a chosen size.
"$exporter" --default --png "$dir/side.png" --view side --size 320x200 || fail "picture"
[ "$(identify -format '%wx%h' "$dir/side.png")" = "320x200" ] || fail "picture size"

# Errors: the program's reason on standard error, status 1, nothing written.
expect_error() {  # expect_error STATUS TEXT ARGS...
  local want=$1 text=$2; shift 2
  set +e
  "$exporter" "$@" 2> "$dir/err"
  local got=$?
  set -e
  [ "$got" = "$want" ] || fail "'$*' exited $got, not $want"
  grep -q "$text" "$dir/err" || fail "'$*' said: $(cat "$dir/err")"
}

# A copy of the program without the writer modules beside it: glTF needs none of them; each
# other format says which cannot be loaded, and writes nothing.
mkdir "$dir/alone"
cp "$exporter" "$dir/alone/"
data=$(cd "$(dirname "$exporter")/.." && pwd)/data
export WINGLOFT_DATA_DIR=$data
saved=$exporter
exporter=$dir/alone/$(basename "$saved")
"$exporter" --default -o "$dir/alone/plane.glb" || fail "glTF without the writer modules"
node "$validator" "$dir/alone/plane.glb" >/dev/null || fail "the glTF written without the modules"
expect_error 1 "the OBJ and STL writers cannot be loaded: asset-writers.so is not installed" \
  --default -o "$dir/alone/plane.obj"
expect_error 1 "the 3MF writer cannot be loaded" --default -o "$dir/alone/plane.3mf"
expect_error 1 "the drawing writers cannot be loaded" --default --drawing "$dir/alone/plane.svg"
expect_error 1 "the picture renderer cannot be loaded" --default --png "$dir/alone/plane.png"
for f in plane.obj plane.mtl plane_FSE.png plane.3mf plane.svg plane.png; do
  [ ! -e "$dir/alone/$f" ] || fail "a format without its module left $f"
done
exporter=$saved
unset WINGLOFT_DATA_DIR
expect_error 1 "Unable to open the file" "$dir/missing.akf" -o "$dir/out.glb"
head -c 89 "$dir/model1.akf" > "$dir/short.akf"
expect_error 1 "The aircraft file is corrupt" "$dir/short.akf" -o "$dir/out.glb"
[ ! -e "$dir/out.glb" ] || fail "a failed export left a file"
expect_error 1 "cannot write" "$dir/model1.akf" -o "$dir/no/such/folder/out.glb"
expect_error 2 "unknown option" "$dir/model1.akf" --colour
expect_error 2 "nothing to do" "$dir/model1.akf"
expect_error 2 ".glb, .gltf, .obj, .stl or .3mf" "$dir/model1.akf" -o "$dir/out.fbx"
expect_error 2 ".glb, .gltf, .obj, .stl or .3mf" "$dir/model1.akf" -o "$dir/out.svg"
expect_error 2 ".svg or .pdf" "$dir/model1.akf" --drawing "$dir/out.png"
for span in 0 -5 abc 12x 1e9; do
  expect_error 2 "wing span in millimetres" "$dir/model1.akf" -o "$dir/out.stl" --span "$span"
done
expect_error 2 "a4 or letter" "$dir/model1.akf" --drawing "$dir/out.pdf" --paper legal
expect_error 1 "cannot write" "$dir/model1.akf" -o "$dir/no/such/folder/out.obj"
[ ! -e "$dir/out.stl" ] && [ ! -e "$dir/out.pdf" ] || fail "a refused export left a file"
expect_error 2 "WxH" --default --png "$dir/p.png" --size 10x10

# A paint scheme for changed.akf's parts (models 3, 5, 8) as an image program saves it: a
# palette image, its notes in a text chunk after the image data.
notes=$(printf 'format wingloft-paint-scheme\nversion 1\n'
        for s in FSE:3 RWT:5 RWB:5 LWT:5 LWB:5 RST:8 RSB:8 LST:8 LSB:8; do
          printf '%s model %s trim 0\n' "${s%:*}" "${s#*:}"
        done)
convert -size 768x512 xc:'#3366cc' -fill '#ff0000' -draw 'rectangle 0,0 255,255' \
  -set 'Wingloft paint scheme' "$notes" "$dir/scheme.png"
"$exporter" "$dir/changed.akf" --paint "$dir/scheme.png" -o "$dir/painted.glb" \
  --png "$dir/painted.png" 2> "$dir/err" || fail "export with --paint: $(cat "$dir/err")"
[ ! -s "$dir/err" ] || fail "export with --paint said: $(cat "$dir/err")"
node "$validator" "$dir/painted.glb" || fail "the validator found errors or warnings in the painted export"
expect_error 1 "painted on other parts than the design's: fuselage (painted on the Pattern's, this one is the Cap 232's); wing" \
  "$dir/model1.akf" --paint "$dir/scheme.png" -o "$dir/out.glb"
expect_error 1 "it is 320 x 200 pixels; a paint scheme is 768 x 512" \
  "$dir/model1.akf" --paint "$dir/side.png" -o "$dir/out.glb"
expect_error 1 "it is a folder" "$dir/model1.akf" --paint "$dir" -o "$dir/out.glb"
[ ! -e "$dir/out.glb" ] || fail "a refused paint scheme left a file"
convert -size 768x512 xc:'#3366cc' "$dir/bare.png"
"$exporter" "$dir/model1.akf" --paint "$dir/bare.png" -o "$dir/bare.glb" 2> "$dir/err" ||
  fail "a sheet without notes: $(cat "$dir/err")"
grep -q "note: .*has no notes" "$dir/err" || fail "no note for a sheet without notes"

help=$("$exporter" --help)
for option in -o --png --view --size --paint --data --default --help --version --span --drawing --paper .obj \
  .stl .3mf .svg .pdf side top front three-quarter "'-'"; do
  grep -q -- "$option" <<< "$help" || fail "--help does not describe $option"
done
echo "export command OK"
