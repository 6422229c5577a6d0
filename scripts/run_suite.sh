#!/usr/bin/env bash
# Runs the CTest suite of one build folder: everything but the end-to-end tests, then those.
# An end-to-end test drives a real window on a virtual display in its own process; one that
# fails is run once more, and the failure of its first run stays in the output.
set -euo pipefail
cd "$1"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -LE '^e2e$'
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L '^e2e$' --repeat until-pass:2
