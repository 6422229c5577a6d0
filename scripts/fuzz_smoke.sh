#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzzers with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) in a
# build tree of their own, build-fuzz/, and gives each a short bounded run from its seed corpus:
# a smoke test that the readers of outside data survive a few thousand mutated inputs, not a
# fuzzing campaign. Arguments go to every fuzzer, e.g. -max_total_time=600 for a long run.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every fuzz/<name>_fuzz.cpp is a fuzzer with its seeds in fuzz/corpus/<name>/.
fuzzers=()
for source in fuzz/*_fuzz.cpp; do fuzzers+=("$(basename "$source" .cpp)"); done

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DWINGLOFT_BUILD_FUZZ=ON \
  -DWINGLOFT_BUILD_TESTS=OFF -DWINGLOFT_BUILD_BENCH=OFF -DWINGLOFT_BUILD_QT=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target "${fuzzers[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for fuzzer in "${fuzzers[@]}"; do
  corpus=fuzz/corpus/${fuzzer%_fuzz}
  echo "Fuzzing $fuzzer from $corpus"
  # New inputs go to the scratch folder: the seeds in the repository stay as they are.
  mkdir -p "$scratch/$fuzzer"
  # The whole program (open_aircraft_file) runs within a limit of its own, 512 MB: it starts
  # near 190 MB, with a smaller sanitizer quarantine than the default (see its source).
  limit=()
  [ "$fuzzer" = open_aircraft_file_fuzz ] && limit=(-rss_limit_mb=512)
  "build-fuzz/fuzz/$fuzzer" -runs=100000 -max_total_time=15 -max_len=8192 "${limit[@]}" \
    -print_final_stats=1 \
    "$@" "$scratch/$fuzzer" "$corpus" 2>&1 | tail -n 12
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$fuzzer found a fault"; exit 1; }
done
