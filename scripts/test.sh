#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds, and runs every test, then every test again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short fuzzing smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
bash scripts/run_suite.sh build
bash scripts/sanitize.sh
bash scripts/fuzz_smoke.sh
