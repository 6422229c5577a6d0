#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every tracked source file that lacks one the project's SPDX licence line: first in C,
# C++ and JavaScript files and CMake files, after the "#!" line in shell scripts (test fixtures
# left as they are). Idempotent; run it after adding files.
set -euo pipefail
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: GPL-3.0-or-later"
git ls-files -z -- '*.cpp' '*.h' '*.c' '*.js' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' |
  while IFS= read -r -d '' f; do
    [ -L "$f" ] && continue
    # Test fixtures are data: their line numbers are part of what the tests expect.
    case "$f" in */fixtures/*) continue ;; esac
    head -n 3 "$f" | grep -q 'SPDX-License-Identifier' && continue
    case "$f" in
      *.cpp | *.h | *.c | *.js) sed -i "1i // $tag" "$f" ;;
      *.sh)
        if head -n 1 "$f" | grep -q '^#!'; then sed -i "1a # $tag" "$f"; else sed -i "1i # $tag" "$f"; fi ;;
      *) sed -i "1i # $tag" "$f" ;;
    esac
    echo "$f"
  done
