#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs it. Any address error, undefined behaviour or leak of ours fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-asan

# The art generator runs sanitized at build time too: the same options apply to it.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0

# Debug: on two cores the optimiser costs more build time than it saves in the tests.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWINGLOFT_SANITIZE=ON \
  -DWINGLOFT_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# Keeps Mesa's driver and Qt's plugins loaded until the leak check (tests/lsan_keep_loaded.c);
# the sanitizer runtime need not come first, since this library intercepts nothing it uses.
export LD_PRELOAD=$build/libwingloft_keep_loaded.so
bash "$root/scripts/run_suite.sh" "$build"
