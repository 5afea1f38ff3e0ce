#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test twice:
# once in a plain build, once under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELCARO_SANITIZE=ON -DVELCARO_BENCHMARKS=OFF
cmake --build build-asan -j"$jobs"
# intercept_tls_get_addr=0: the leak checker of this compiler crashes at exit on the thread-local
# storage of libraries loaded at run time (Qt's image plugins); leaks are still checked.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
