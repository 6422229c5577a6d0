#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The file writer seen from the kernel: the calls a save makes, in order (the file synced before
# it gets its name, the folder after), and what a real SIGKILL at each call leaves, injected by
# strace into the export command, which writes its output through the routine. Each save's calls
# are printed for the record.
# Usage: file_replace_trace_test.sh WINGLOFT-EXPORT
set -euo pipefail
export_cmd=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/wingloft-trace-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
# LeakSanitizer cannot run under a tracer (a sanitized build's runs here check no leaks).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

calls='trace=%file,write,fsync,rename,linkat,ftruncate,fchown,fchmod,flock,unlink,lseek'
# The calls of one save to $2 (the program's start-up left out), as user ${as:-}.
traced() {
  local folder=$1 out=$2 trace=$work/trace.txt
  shift 2
  strace -f -qq -o "$trace" -e "$calls" ${as:-} "$export_cmd" --default -o "$out" "$@" >/dev/null
  # From the walk along the output's path on: its look at the first folder of it.
  local top=/${work#/}
  top=${top%"${top#/*/}"}
  sed -E 's/^[0-9]+ +//; s/"glTF[^"]*"(\.\.\.)?/"glTF..."/; s/0x[0-9a-f]+/0x.../g' "$trace" |
    awk -v w="newfstatat(AT_FDCWD, \"${top%/}\"," 'index($0, w) == 1 { on = 1 } on' |
    grep -v -E '^(exit_group|\+\+\+)' || true
}
show() {
  echo "--- $1"
  sed 's/^/    /' <<<"$2"
}
# Line number of the first call matching $2 in trace $1 (0 if none).
at() { grep -n -m 1 -E "$2" <<<"$1" | cut -d: -f1 || echo 0; }
before() {
  local a b
  a=$(at "$1" "$2")
  b=$(at "$1" "$3")
  [ "${a:-0}" -gt 0 ] && [ "${b:-0}" -gt 0 ] && [ "$a" -lt "$b" ] || fail "$4: '$2' not before '$3'"
}
names() { ls -A "$1" | tr '\n' ' '; }

# New file: unnamed, written, synced, linked under its name, folder synced.
d=$work/new
mkdir "$d"
t=$(traced "$d" "$d/plane.glb")
show "new file" "$t"
before "$t" 'O_TMPFILE' '^write\(' "new file"
before "$t" '^fsync\([0-9]+\)' "linkat\(.*\"$d/plane.glb\"" "new file"
before "$t" "linkat\(.*\"$d/plane.glb\"" "O_RDONLY\\|O_CLOEXEC\\|O_DIRECTORY\\) = [0-9]+\$" "new file"
synced=$(grep -A 1 -F 'O_RDONLY|O_CLOEXEC|O_DIRECTORY)' <<<"$t" | tail -n 1)
[[ "$synced" =~ ^fsync\([0-9]+\)\ +=\ 0$ ]] || fail "new file: the folder is not synced: $synced"
[ "$(names "$d")" = "plane.glb " ] || fail "new file: $(names "$d")"

# Overwrite: same, under a hidden name, then renamed over the old file; mode kept.
chmod 640 "$d/plane.glb"
t=$(traced "$d" "$d/plane.glb")
show "overwrite" "$t"
grep -q -E '^fchmod\([0-9]+, 0640\)' <<<"$t" || fail "overwrite: mode not kept"
before "$t" '^fsync\([0-9]+\)' 'linkat\(.*\.wingloft-save-' "overwrite"
before "$t" 'linkat\(.*\.wingloft-save-' "rename\(.*\"$d/plane.glb\"" "overwrite"
before "$t" "rename\(" "O_RDONLY\\|O_CLOEXEC\\|O_DIRECTORY\\) = [0-9]+\$" "overwrite"
[ "$(stat -c %a "$d/plane.glb")" = 640 ] || fail "overwrite: mode $(stat -c %a "$d/plane.glb")"

# A link: the walk reads it and the save goes to its target.
mkdir "$work/real"
cp "$d/plane.glb" "$work/real/plane.glb"
ln -s ../real/plane.glb "$d/link.glb"
t=$(traced "$d" "$d/link.glb")
show "link" "$t"
grep -q "readlink(\"$d/link.glb\"" <<<"$t" || fail "link: not read"
grep -q -E "rename\(.*\"$work/real/plane.glb\"" <<<"$t" || fail "link: target not replaced"
[ -L "$d/link.glb" ] || fail "link: replaced"

# A hard-linked file: backup beside it, written in place, cut to size, synced, backup removed.
ln "$d/plane.glb" "$d/other.glb"
t=$(traced "$d" "$d/plane.glb")
show "hard-linked file" "$t"
before "$t" "openat\(AT_FDCWD, \"$d/plane.glb\", O_RDWR" "rename\(.*\"$d/plane.glb~\"" "hard link"
before "$t" "rename\(.*\"$d/plane.glb~\"" '^ftruncate' "hard link"
before "$t" '^ftruncate' "unlink\(\"$d/plane.glb~\"" "hard link"
[ "$(stat -c %h "$d/plane.glb")" = 2 ] || fail "hard link: the names were split"
cmp -s "$d/plane.glb" "$d/other.glb" || fail "hard link: the other name differs"
[ "$(names "$d")" = "link.glb other.glb plane.glb " ] || fail "hard link: $(names "$d")"
rm "$d/other.glb"

# Folders another user cannot write to: in place, the backup in that user's cache.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  c=$work/closed
  mkdir -p "$c" "$work/cache"
  cp "$d/plane.glb" "$c/plane.glb"
  chmod 666 "$c/plane.glb"
  chown nobody "$work/cache"
  as="setpriv --reuid=nobody --regid=nogroup --clear-groups env XDG_CACHE_HOME=$work/cache"
  t=$(traced "$c" "$c/plane.glb")
  as=
  show "non-writable folder (user nobody)" "$t"
  grep -q -E "O_TMPFILE.*EACCES" <<<"$t" || fail "closed folder: no refused temporary"
  grep -q -E "rename\(.*\"$work/cache/wingloft/backups/%" <<<"$t" || fail "closed folder: no backup"
  [ "$(stat -c %U "$c/plane.glb")" = root ] || fail "closed folder: owner changed"
  [ "$(names "$c")" = "plane.glb " ] || fail "closed folder: $(names "$c")"
fi

# A SIGKILL at each call of an overwrite: the old file whole, and after the next save nothing
# but the file. A kill after the hidden name is given leaves the only stray file, which that
# next save removes. (CALL:NTH: the routine's NTH call of that kind; its first open in the
# folder is the look for stale temporaries, the second the new file.)
for step in openat:2 fchmod:1 write:1 fsync:1 linkat:1 rename:1 openat:3 fsync:2; do
  call=${step%:*}
  nth=${step#*:}
  k=$work/kill-$call-$nth
  mkdir "$k"
  "$export_cmd" --default -o "$k/plane.glb"
  echo "x" >>"$k/plane.glb"  # the old file differs from the new one
  cp "$k/plane.glb" "$work/old.glb"
  only=()
  [ "$call" = openat ] && only=(-P "$k")
  rc=$({ strace -f -qq -o /dev/null "${only[@]}" -e trace="$call" \
    -e "inject=$call:signal=SIGKILL:when=$nth" "$export_cmd" --default -o "$k/plane.glb" \
    >/dev/null 2>&1; echo $?; } 2>/dev/null)
  [ "$rc" = 137 ] || fail "$step: not killed ($rc)"
  left=$(names "$k")
  if [ "$step" = openat:3 ] || [ "$step" = fsync:2 ]; then
    # After the rename: the new file, whole.
    [ "$(stat -c %s "$k/plane.glb")" -lt "$(stat -c %s "$work/old.glb")" ] ||
      fail "killed at $step: not the new file"
  else
    cmp -s "$k/plane.glb" "$work/old.glb" || fail "killed at $step: the old file changed"
  fi
  case "$step" in
    rename:1) [[ "$left" =~ ^\.wingloft-save-[0-9a-f]+\.tmp\ plane\.glb\ $ ]] ||
      fail "killed at $step: $left" ;;
    *) [ "$left" = "plane.glb " ] || fail "killed at $step: $left" ;;
  esac
  "$export_cmd" --default -o "$k/plane.glb"
  [ "$(names "$k")" = "plane.glb " ] || fail "after the save that follows a kill at $step: $(names "$k")"
  echo "killed at $step: left '$left'; the next save left '$(names "$k")'"
done

# Killed half-way through writing a hard-linked file in place: the backup holds the old content.
k=$work/kill-inplace
mkdir "$k"
"$export_cmd" --default -o "$k/plane.glb"
echo "old tail" >>"$k/plane.glb"
cp "$k/plane.glb" "$work/old.glb"
ln "$k/plane.glb" "$k/other.glb"
rc=$({ strace -f -qq -o /dev/null -e trace=ftruncate -e inject=ftruncate:signal=SIGKILL:when=1 \
  "$export_cmd" --default -o "$k/plane.glb" >/dev/null 2>&1; echo $?; } 2>/dev/null)
[ "$rc" = 137 ] || fail "in place: not killed ($rc)"
cmp -s "$k/plane.glb~" "$work/old.glb" || fail "in place: the backup is not the old file"
"$export_cmd" --default -o "$k/plane.glb"
[ "$(names "$k")" = "other.glb plane.glb " ] || fail "in place, next save: $(names "$k")"
echo "killed in place before the cut: the backup held the old content; the next save left '$(names "$k")'"
echo "PASS"
