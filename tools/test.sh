#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== include directions"
python3 "$root/tools/check-includes.py"

echo "== plain build"
"$root/tools/build.sh" build
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

echo "== sanitizer build"
"$root/tools/build.sh" build-asan -DTOLVANE_SANITIZE=ON -DTOLVANE_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-asan" && ctest --output-on-failure --parallel "$jobs" --timeout 600)

echo "== fuzz targets, a few seconds each (tools/fuzz.sh --seconds N for a longer run)"
"$root/tools/fuzz.sh" --seconds 4
