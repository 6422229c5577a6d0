#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the software-centre screenshots (packaging/screenshots/) with the run command's own
# screenshot step: the welcome screen, the Design Workshop, the Paint Booth.
set -euo pipefail
cd "$(dirname "$0")/.."
for shot in "welcome:" "workshop:Return" "paint-booth:Return F3"; do
  WINGLOFT_SCREENSHOT_WINDOW=1 WINGLOFT_SCREENSHOT_KEYS="${shot#*:}" \
    WINGLOFT_SCREENSHOT="$PWD/packaging/screenshots/${shot%%:*}.png" bash scripts/run.sh
done
