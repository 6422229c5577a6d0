#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every end-to-end test of a build folder ROUNDS times (default 10), 4 at a time on 2
# cores with a busy loop beside them on the same cores, with no retry, and prints how often
# each passed and failed.
#   scripts/e2e_stress.sh BUILD [ROUNDS] [CPUS]     CPUS: the two cores, default the last two
set -uo pipefail
build=$1
rounds=${2:-10}
last=$(($(nproc) - 1))
cpus=${3:-$((last - 1)),$last}
out=${E2E_STRESS_OUT:-$(mktemp -d)}
mkdir -p "$out"
cd "$build"

taskset -c "$cpus" sh -c 'while :; do :; done' &
hog=$!
trap 'kill "$hog" 2>/dev/null' EXIT

for round in $(seq "$rounds"); do
  taskset -c "$cpus" ctest --parallel 4 --timeout 600 -L '^e2e$' --output-on-failure \
    >"$out/round_$round.log" 2>&1
  passed=$(grep -cE 'Test +#[0-9]+: .* Passed' "$out/round_$round.log")
  failed=$(grep -cE 'Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)' "$out/round_$round.log")
  echo "round $round: $passed passed, $failed failed"
done

echo "per test (passed / failed / skipped of $rounds):"
cat "$out"/round_*.log | grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) [ .]*(\*\*\*)?([A-Za-z]+).*/\1 \3/' |
  awk '{n[$1]++; if ($2 == "Passed") p[$1]++; else if ($2 == "Skipped" || $2 == "Not") s[$1]++; else f[$1]++}
       END {for (t in n) printf "  %-40s %d / %d / %d\n", t, p[t], f[t], s[t]}' | sort
total_failed=$(cat "$out"/round_*.log | grep -cE 'Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)')
echo "logs in $out; failures: $total_failed"
[ "$total_failed" = 0 ]
