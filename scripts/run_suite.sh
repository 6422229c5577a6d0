#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the CTest suite of one build folder: everything but the end-to-end tests, then those.
# An end-to-end test drives a real window on a virtual display in its own process. There is
# no retry: a failure fails the run. A test whose failures come from outside the program (a
# platform flake) is quarantined by name in tests/e2e/quarantine.txt with its reason; it
# still runs, its result is printed, and it does not decide the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
quarantine_file="$here/../tests/e2e/quarantine.txt"
cd "$1"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -LE '^e2e$'

names=()
if [ -f "$quarantine_file" ]; then
  while IFS=$'\t' read -r name reason; do
    [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
    names+=("$name")
    reasons+=("$reason")
  done <"$quarantine_file"
fi
echo "Quarantined end-to-end tests: ${#names[@]}"
for i in "${!names[@]}"; do echo "  ${names[$i]}: ${reasons[$i]}"; done

if [ "${#names[@]}" -eq 0 ]; then
  ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L '^e2e$'
  exit 0
fi
pattern="^($(IFS='|'; echo "${names[*]}"))\$"
status=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L '^e2e$' -E "$pattern" || status=$?
if ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L '^e2e$' -R "$pattern"; then
  echo "Quarantined end-to-end tests: all passed"
else
  echo "Quarantined end-to-end tests: some failed (see above; not counted)"
fi
exit "$status"
