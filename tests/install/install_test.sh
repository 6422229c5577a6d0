#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build as a user and as a distribution would, and checks what each gets with the
# real tools: a stripped install (cmake --install --strip) whose programs run from any folder;
# the Debian package (cpack -G DEB) that lintian passes with no error or warning, unpacked in a
# scratch root, its programs run from there, its desktop entry, AppStream metainfo, design file
# type (recognised with and without the extension), icons, thumbnailer, manual pages, licence
# and changelog; and the command lines of both installed programs.
#   install_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_dir=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A sanitized build keeps the sanitizers' own settings, which are not the program's environment.
keep=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS LD_PRELOAD; do
  [ -n "${!v:-}" ] && keep+=("$v=${!v}")
done
sanitized=$(grep -qs '^WINGLOFT_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt" && echo 1 || true)

# --- cmake --install --strip --------------------------------------------------------------
prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" --strip >/dev/null
for p in wingloft wingloft-export; do
  [ -x "$prefix/bin/$p" ] || fail "no bin/$p"
  grep -q ', stripped' <<< "$(file -L "$prefix/bin/$p")" || fail "bin/$p is not stripped"
done
# The installed export runs from any folder with no environment: a model and a picture.
(cd "$prefix/share" && env -i PATH=/usr/bin:/bin "${keep[@]}" "$prefix/bin/wingloft-export" --default \
   -o "$prefix/plane.glb" --png "$prefix/plane.png" --size 64x48) || fail "bin/wingloft-export"
[ -s "$prefix/plane.glb" ] || fail "no model exported"
[ "$(identify -format '%wx%h' "$prefix/plane.png")" = "64x48" ] || fail "no picture exported"
# One copy of the art, in the data folder; the programs do not carry it.
[ -s "$prefix/share/wingloft/art.bin" ] || fail "no share/wingloft/art.bin"
art_size=$(stat -c %s "$prefix/share/wingloft/art.bin")
# Every mesh of the art names its material list; the programs name it only in their reader
# (a size check would misjudge a sanitized build, which is large by itself).
meshes=$(grep -a -o 'MeshMaterialList' "$prefix/share/wingloft/art.bin" | wc -l)
[ "$meshes" -ge 100 ] || fail "share/wingloft/art.bin holds $meshes meshes"
for p in wingloft wingloft-export; do
  [ "$(grep -a -o 'MeshMaterialList' "$prefix/bin/$p" | wc -l)" -lt 10 ] || fail "bin/$p still holds the art"
done
echo "installed size: $(du -sb "$prefix" | cut -f1) bytes (art $art_size, programs" \
     "$(stat -c %s "$prefix/bin/wingloft") + $(stat -c %s "$prefix/bin/wingloft-export"))"

# --- the Debian package -------------------------------------------------------------------
(cd "$build_dir" && cpack -G DEB -B "$scratch/deb" >/dev/null) || fail "cpack -G DEB"
# The programs (this architecture) and their shared data (every architecture).
deb=$(ls "$scratch"/deb/wingloft_*.deb | head -1)
data_deb=$(ls "$scratch"/deb/wingloft-data_*_all.deb)
[ -n "$deb" ] || fail "no wingloft package"
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "the data package is not for all"
grep -q "wingloft-data (= $(dpkg-deb -f "$deb" Version))" <<< "$(dpkg-deb -f "$deb" Depends)" ||
  fail "wingloft does not depend on its data"
if [ -z "$sanitized" ]; then
  # The sanitized build is not what is shipped: its binaries are instrumented, not hardened.
  lintian_out=$(lintian --display-info --pedantic --tag-display-limit 0 "$deb" "$data_deb" 2>&1 |
                grep -v 'running with root privileges' || true)
  echo "lintian: ${lintian_out:-(nothing)}"
  ! grep -q '^[EW]:' <<< "$lintian_out" || fail "lintian errors or warnings"
fi
grep -q 'libqt6widgets' <<< "$(dpkg-deb -f "$deb" Depends)" ||
  fail "no dependencies from dpkg-shlibdeps"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$data_deb" "$root"
grep -q '^usr/share/wingloft/art.bin$' <<< "$(dpkg-deb -c "$data_deb" | awk '{print substr($6, 3)}')" ||
  fail "the art is not in the data package"
! grep -q 'usr/share/wingloft/' <<< "$(dpkg-deb -c "$deb")" || fail "the programs' package holds data"
usr=$root/usr
for p in wingloft wingloft-export; do
  grep -q ', stripped' <<< "$(file -L "$usr/bin/$p")" || fail "the package's $p is not stripped"
  [ -n "$sanitized" ] && continue
  # Hardened: position-independent, relocations read-only and bound at start, fortified calls.
  # (Each output read whole: grep -q stopping early would fail the pipe under pipefail.)
  grep -q 'Type: *DYN' <<< "$(readelf -h "$usr/bin/$p")" || fail "$p is not PIE"
  grep -q GNU_RELRO <<< "$(readelf -lW "$usr/bin/$p")" || fail "$p has no RELRO"
  grep -q BIND_NOW <<< "$(readelf -d "$usr/bin/$p")" || fail "$p is not bound at start"
  grep -q '__[a-z]*printf_chk' <<< "$(readelf --dyn-syms -W "$usr/bin/$p")" ||
    fail "$p is not fortified"
done
echo "packages: $(stat -c %s "$deb") + $(stat -c %s "$data_deb") bytes, installed $(du -sb "$root" | cut -f1) bytes"

# The programs of the unpacked package run from there: their own data, no environment.
(cd / && env -i PATH=/usr/bin:/bin "${keep[@]}" "$usr/bin/wingloft-export" --default \
   --png "$scratch/from-deb.png" --size 96x72) || fail "the package's wingloft-export"
[ "$(identify -format '%wx%h' "$scratch/from-deb.png")" = 96x72 ] || fail "no picture from the package"
bash "$here/command_line_test.sh" "$usr/bin/wingloft" "$usr/bin/wingloft-export" >/dev/null ||
  fail "command lines of the installed programs: $(bash "$here/command_line_test.sh" \
        "$usr/bin/wingloft" "$usr/bin/wingloft-export" | tail -1)"

# Licence and changelog as Debian ships them.
doc=$usr/share/doc/wingloft
grep -q '^License: GPL-3.0+' "$doc/copyright" || fail "copyright: no GPL-3.0+"
gzip -t "$doc/changelog.gz" || fail "changelog.gz"
[ "$(zcat "$doc/changelog.gz" | head -1 | cut -d' ' -f1,2)" = "wingloft ($(dpkg-deb -f "$deb" Version))" ] ||
  fail "the changelog's version is not the package's"

# Desktop entry and AppStream metainfo, one reverse-DNS id.
id=org.wingloft.Wingloft
desktop=$usr/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop entry invalid: $out"
[ -z "$out" ] || fail "desktop entry warnings: $out"
grep -q '^Exec=wingloft %f$' "$desktop" || fail "desktop entry does not pass the file"
grep -q "^Icon=$id$" "$desktop" || fail "desktop entry icon"
grep -q '^MimeType=application/x-wingloft-aircraft;$' "$desktop" || fail "no design file type"
metainfo=$usr/share/metainfo/$id.metainfo.xml
# --strict fails on any issue but the pedantic ones; the network is not needed for the check.
appstream_out=$(appstreamcli validate --strict --no-net --pedantic "$metainfo" 2>&1) ||
  fail "appstreamcli: $appstream_out"
echo "appstreamcli: $(tr '\n' ' ' <<< "$appstream_out")"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id"
# The window says which entry it belongs to.
grep -q "$id" <<< "$(strings -el "$usr/bin/wingloft")" || fail "the program names no desktop entry"

# Icons: every size of the theme, the program's and the design file's, and the scalable ones,
# the SVG drawing the same picture as the pixels.
hicolor=$usr/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256 512; do
  for icon in "apps/$id" mimetypes/application-x-wingloft-aircraft; do
    png="$hicolor/${size}x${size}/$icon.png"
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "$png"
  done
done
for icon in "apps/$id" mimetypes/application-x-wingloft-aircraft; do
  svg="$hicolor/scalable/$icon.svg"
  rsvg-convert -w 64 -h 64 "$svg" -o "$scratch/svg.png" || fail "$svg does not render"
  # compare exits 1 on any difference; the measure is what counts.
  rmse=$( (compare -metric RMSE "$scratch/svg.png" "$hicolor/64x64/$icon.png" null: 2>&1 || true) |
         sed 's/.*(\(.*\))/\1/')
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.05) }' || fail "$svg differs from its 64 px icon ($rmse)"
done

# The design file type, known by its extension and by its content alone.
mime=$usr/share/mime
update-mime-database "$mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -q 'application/x-wingloft-aircraft:\*\.akf' "$mime/globs" || fail "*.akf not mapped"
{
  printf '001\r\n005\r\n001\r\n'
  for _ in $(seq 15); do printf '000\r\n'; done
} > "$scratch/biplane wing.akf"
cp "$scratch/biplane wing.akf" "$scratch/no-extension"
for f in "$scratch/biplane wing.akf" "$scratch/no-extension"; do
  type=$(XDG_DATA_HOME=$scratch/none XDG_DATA_DIRS=$usr/share:/usr/share \
         gio info -a standard::content-type "$f" | sed -n 's/.*standard::content-type: //p')
  [ "$type" = application/x-wingloft-aircraft ] || fail "$(basename "$f") is $type"
done
grep -q '<sub-class-of type="text/plain"/>' "$mime/packages/$id.xml" || fail "not a kind of text"
grep -q '<generic-icon name=' "$mime/packages/$id.xml" || fail "no generic icon"

# The thumbnailer, called the way a file manager calls it: its Exec line with the size, the
# design's path and the output's path put in.
thumbnailer=$usr/share/thumbnailers/wingloft.thumbnailer
grep -q '^MimeType=application/x-wingloft-aircraft;$' "$thumbnailer" || fail "thumbnailer type"
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
thumb=$scratch/thumb.png
command=${exec_line//%s/128}
command=${command//%i/\"$scratch/biplane wing.akf\"}
command=${command//%o/\"$thumb\"}
(cd / && env -i PATH="$usr/bin:/usr/bin:/bin" "${keep[@]}" bash -c "$command") ||
  fail "thumbnailer: $command"
[ "$(identify -format '%wx%h %m' "$thumb")" = "128x128 PNG" ] || fail "the thumbnail is no 128 px PNG"
# A picture of the plane: a good part covered, on a transparent background.
covered=$(convert "$thumb" -alpha extract -threshold 50% -format '%[fx:mean]' info:)
corner=$(convert "$thumb" -format '%[fx:p{0,0}.a]' info:)
awk -v c="$covered" -v k="$corner" 'BEGIN { exit !(c > 0.08 && c < 0.9 && k == 0) }' ||
  fail "the thumbnail shows no plane (covered $covered, corner alpha $corner)"

# Manual pages: both, compressed, lint-free with mandoc and with man's own formatter.
for page in wingloft wingloft-export; do
  man1="$usr/share/man/man1/$page.1.gz"
  gzip -t "$man1" || fail "$man1"
  lint=$(mandoc -Tlint "$man1" 2>&1) || [ -z "$lint" ] || fail "mandoc: $lint"
  [ -z "$lint" ] || fail "mandoc: $lint"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
  grep -q -- '--version' <<< "$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man1" 2>/dev/null)" ||
    fail "man $page does not describe --version"
done
echo "install layout OK"
