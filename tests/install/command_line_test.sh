#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line conventions of both programs, each with its exit status: --help and
# --version before anything else and without a display, unknown options refused with the usage
# on standard error, "--", no display or a failed start as an error, '-' as standard input,
# '-o -' / '--png -' as standard output (never a terminal), --default, range warnings.
#   command_line_test.sh WINGLOFT WINGLOFT_EXPORT
set -uo pipefail
wingloft=$(realpath "$1")
exporter=$(realpath "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# run STATUS ARGS...: runs with no display and standard input from /dev/null unless given;
# keeps standard output and error in $dir/out and $dir/err.
run() {
  local want=$1; shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" > "$dir/out" 2> "$dir/err" < "${stdin:-/dev/null}"
  local got=$?
  [ "$got" = "$want" ] || fail "'$*' exited $got, not $want (stderr: $(head -c 400 "$dir/err"))"
}
out_has() { grep -q -- "$1" "$dir/out" || fail "standard output lacks '$1': $(head -c 300 "$dir/out")"; }
err_has() { grep -q -- "$1" "$dir/err" || fail "standard error lacks '$1': $(head -c 300 "$dir/err")"; }
out_empty() { [ ! -s "$dir/out" ] || fail "standard output not empty: $(head -c 300 "$dir/out")"; }
err_empty() { [ ! -s "$dir/err" ] || fail "standard error not empty: $(head -c 300 "$dir/err")"; }

design() {  # design FILE RECORDS...
  : > "$1"
  local f=$1; shift
  for r in "$@"; do printf '%03d\r\n' "$r" >> "$f"; done
}
design "$dir/plane.akf" 3 5 8 5 10 2 3 8 104 0 102 2 0 0 1 4 203 0

for program in "$wingloft" "$exporter"; do
  name=$(basename "$program")
  for help in --help -h; do
    run 0 "$program" $help
    out_has "^Usage: $name "; out_has "--version"; err_empty
  done
  for version in --version -V; do
    run 0 "$program" $version
    out_has "^$name (Wingloft) [0-9]"; out_has "GPL"; err_empty
  done
  # They win over anything else on the line, a wrong option included.
  run 0 "$program" --bogus --help
  out_has "^Usage: "
  run 2 "$program" --bogus
  out_empty; err_has "unknown option --bogus"; err_has "^Usage: $name "; err_has "Try '$name --help'"
  run 2 "$program" -Z
  err_has "unknown option -Z"
  # After "--", --help is an operand.
  run "$([ "$name" = wingloft ] && echo 1 || echo 2)" "$program" -- --help
done

# wingloft: no display is an error; "--bogus" after "--" is a design, not an option.
run 1 "$wingloft"
err_has "no display"
run 1 "$wingloft" -- --bogus
err_has "no display"
run 2 "$wingloft" a.akf b.akf
err_has "more than one design"
# A display that cannot be reached: the start fails with a message, not a core dump.
run 1 env DISPLAY=:987 "$wingloft"
err_has "could not be started"

# wingloft-export: the design from standard input, the outputs to standard output.
stdin="$dir/plane.akf" run 0 "$exporter" - -o -
[ "$(head -c 4 "$dir/out")" = glTF ] || fail "-o - wrote no binary glTF"
err_empty
stdin="$dir/plane.akf" run 0 "$exporter" - --png - --size 64x48
[ "$(identify -format '%wx%h' "$dir/out")" = 64x48 ] || fail "--png - wrote no picture"
head -c 60 "$dir/plane.akf" > "$dir/short.akf"
stdin="$dir/short.akf" run 1 "$exporter" - -o "$dir/x.glb"
err_has "standard input: The aircraft file is corrupt"
[ ! -e "$dir/x.glb" ] || fail "a failed export left a file"
run 2 "$exporter" --default -o - --png -
err_has "only one output"
# Binary output is not written to a terminal.
script -qec "$exporter --default --png -" /dev/null > "$dir/tty" 2>&1
status=$?
[ "$status" = 1 ] || fail "--png - on a terminal exited $status"
grep -q "terminal" "$dir/tty" || fail "--png - on a terminal said: $(head -c 300 "$dir/tty")"
! grep -q PNG "$dir/tty" || fail "PNG bytes reached the terminal"

# --default is the all-defaults design, and stands alone.
run 0 "$exporter" --default -o "$dir/default.glb"
[ -s "$dir/default.glb" ] || fail "--default wrote nothing"
run 2 "$exporter" --default "$dir/plane.akf" -o "$dir/y.glb"
err_has "--default takes no"
# "--" ends the options: a design whose name starts with a dash.
cp "$dir/plane.akf" "$dir/-odd.akf"
(cd "$dir" && run 0 "$exporter" -o odd.glb -- -odd.akf) || exit 1
[ -s "$dir/odd.glb" ] || fail "the design after -- was not exported"
# Options in --name=value form.
run 0 "$exporter" --default --png="$dir/eq.png" --size=40x30 --view=side
[ "$(identify -format '%wx%h' "$dir/eq.png")" = 40x30 ] || fail "--size=40x30"

# Out-of-range records: read as the program reads them, each named on standard error.
design "$dir/odd.akf" 9 1 1 75 0 0 0 0 0 0 0 0 0 0 0 0 0 0
run 0 "$exporter" "$dir/odd.akf" -o "$dir/odd2.glb"
err_has 'warning: record 1 "009" is out of range; read as 008'
err_has 'warning: record 4 "075" is out of range; read as 000'
[ "$(grep -c warning "$dir/err")" = 2 ] || fail "warnings: $(cat "$dir/err")"
run 0 "$exporter" "$dir/plane.akf" -o "$dir/plane.glb"
err_empty

# The exit statuses stay: an unreadable design or output is 1, a usage error 2.
run 1 "$exporter" "$dir/missing.akf" -o "$dir/z.glb"
err_has "Unable to open the file"
run 1 "$exporter" --default -o "$dir/no/such/folder/z.glb"
run 2 "$exporter" "$dir/plane.akf"
err_has "nothing to do"
echo "command lines OK"
