#!/usr/bin/env bash
# wingloft-export as a user runs it: every base model and a changed design to .glb and .gltf,
# each checked by the Khronos glTF validator (no errors, no warnings); a picture; clear errors
# with a non-zero status and no partial file.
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
  files+=("$base.glb" "$base.gltf")
done
node "$validator" "${files[@]}" || fail "the validator found errors or warnings"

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
expect_error 1 "Unable to open the file" "$dir/missing.akf" -o "$dir/out.glb"
head -c 89 "$dir/model1.akf" > "$dir/short.akf"
expect_error 1 "The aircraft file is corrupt" "$dir/short.akf" -o "$dir/out.glb"
[ ! -e "$dir/out.glb" ] || fail "a failed export left a file"
expect_error 1 "cannot write" "$dir/model1.akf" -o "$dir/no/such/folder/out.glb"
expect_error 2 "unknown option" "$dir/model1.akf" --colour
expect_error 2 "nothing to do" "$dir/model1.akf"
expect_error 2 ".glb or .gltf" "$dir/model1.akf" -o "$dir/out.obj"
expect_error 2 "WxH" --default --png "$dir/p.png" --size 10x10

help=$("$exporter" --help)
for option in -o --png --view --size --default --help --version side top front three-quarter "'-'"; do
  grep -q -- "$option" <<< "$help" || fail "--help does not describe $option"
done
echo "export command OK"
