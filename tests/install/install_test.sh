#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop gets: the programs in bin/,
# its data in share/wingloft/, a valid desktop entry that opens .akf files, the design file
# type and the icon in the hicolor theme.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*"; exit 1; }

[ -x "$prefix/bin/wingloft" ] || fail "no bin/wingloft"
# The installed export runs from any folder with no environment: a model and a picture. (A
# sanitized build keeps the sanitizers' own settings, which are not the program's environment.)
keep=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS LD_PRELOAD; do
  [ -n "${!v:-}" ] && keep+=("$v=${!v}")
done
(cd "$prefix/share" && env -i PATH=/usr/bin:/bin "${keep[@]}" "$prefix/bin/wingloft-export" --default \
   -o "$prefix/plane.glb" --png "$prefix/plane.png" --size 64x48) || fail "bin/wingloft-export"
[ -s "$prefix/plane.glb" ] || fail "no model exported"
[ "$(identify -format '%wx%h' "$prefix/plane.png")" = "64x48" ] || fail "no picture exported"
for f in bkgimg.bmp required.bmp required1.bmp required2.bmp; do
  [ -s "$prefix/share/wingloft/$f" ] || fail "no share/wingloft/$f"
done
desktop="$prefix/share/applications/wingloft.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop entry invalid: $out"
[ -z "$out" ] || fail "desktop entry warnings: $out"
grep -q '^Exec=wingloft %f$' "$desktop" || fail "desktop entry does not pass the file"
grep -q '^MimeType=application/x-wingloft-aircraft;$' "$desktop" || fail "no design file type"
for size in 16 32 48 64; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/wingloft.png"
  [ -s "$icon" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon is not ${size}px"
done

# The shared MIME database built from the installed entry knows *.akf.
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q 'application/x-wingloft-aircraft:\*\.akf' "$prefix/share/mime/globs" || fail "*.akf not mapped"
echo "install layout OK in $prefix"
