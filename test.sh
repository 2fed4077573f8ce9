#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test; then the same tests built with
# the sanitizers (build-asan/), and every fuzz target for a fixed number of inputs (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tamblo_install_deps
tamblo_build build
ctest --test-dir build --output-on-failure -j"$(nproc)"

# Memory and undefined-behaviour errors stop a test at the first report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
tamblo_build build-asan -DTAMBLO_SANITIZE=ON -DTAMBLO_BENCH=OFF
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

CC=clang CXX=clang++ tamblo_build build-fuzz -DTAMBLO_FUZZ=ON
ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)"
