#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test twice:
# once in a plain build, once under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# The locales the tests run under (a test fails, never skips, when one is missing). When the
# system has them, nothing to do; otherwise (no root to add them) they are compiled from the
# `locales` package's sources into the build folder, and LOCPATH points there. glibc then
# looks only in LOCPATH, so C.UTF-8 is compiled there too.
have_locale() { locale -a 2>/dev/null | grep -qiE "^$1\.utf-?8$"; }
if ! have_locale it_IT || ! have_locale fr_FR; then
  mkdir -p build/locale
  for loc in C it_IT fr_FR; do
    [ -f "build/locale/$loc.UTF-8/LC_NUMERIC" ] || localedef -i "$loc" -f UTF-8 "build/locale/$loc.UTF-8" || true
  done
  export LOCPATH="$PWD/build/locale"
fi

# The whole tree in one format (.clang-format, clang-format 14 as Debian 12 ships it): a file
# out of format fails here, before the builds. `clang-format-14 -i FILE` mends it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
else
  find . \( -name 'build*' -prune \) -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format-14 --dry-run --Werror
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
# Every target includes only the headers of libraries it links.
python3 tools/check_includes.py build
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELCARO_SANITIZE=ON -DVELCARO_BENCHMARKS=OFF
cmake --build build-asan -j"$jobs"
# intercept_tls_get_addr=0: the leak checker of this compiler crashes at exit on the thread-local
# storage of libraries loaded at run time (Qt's image plugins); leaks are still checked.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
