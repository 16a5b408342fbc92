#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UBSan, and runs
# each for a while, several at once. Usage:
#   tools/fuzz.sh [--seconds N] [--jobs J] [name ...]
# Names are the targets without "_fuzz" (all when none is given). Each target starts from
# its seeds in fuzz/corpus/<name>/ and keeps what it finds in build-fuzz/corpus/<name>/.
# Without a limit of its own libFuzzer takes the largest seed's length (at least 4096), so a
# target whose limits lie further out has a seed that long, or sets its own -max_len in
# fuzz/<name>_fuzz.options ("max_len = N" under "[libfuzzer]", as OSS-Fuzz reads it).
# A crash, leak or sanitizer report fails the run and leaves the input in build-fuzz/crashes/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=3
jobs=$(nproc)
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) names+=("${1%_fuzz}"); shift ;;
  esac
done

build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVANE_FUZZ=ON >/dev/null
if [ ${#names[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*_fuzz.cpp; do [ -e "$f" ] && names+=("$(basename "$f" _fuzz.cpp)"); done
fi
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
targets=()
for n in "${names[@]}"; do targets+=("${n}_fuzz"); done
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

mkdir -p "$build/crashes" "$build/logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local n=$1 corpus="$build/corpus/$1" log="$build/logs/$1.log"
  mkdir -p "$corpus"
  local seeds=()
  [ -d "$root/fuzz/corpus/$n" ] && seeds=("$root/fuzz/corpus/$n")
  local limit=() max_len
  max_len=$(sed -n 's/^max_len *= *\([0-9][0-9]*\) *$/\1/p' "$root/fuzz/${n}_fuzz.options" 2>/dev/null || true)
  if [ -n "$max_len" ]; then limit=(-max_len="$max_len"); fi
  if "$build/fuzz/${n}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 ${limit[@]+"${limit[@]}"} \
       -print_final_stats=1 -artifact_prefix="$build/crashes/$n-" "$corpus" "${seeds[@]}" \
       >"$log" 2>&1; then
    local execs size
    execs=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    size=$(find "$corpus" -type f | wc -l)
    printf '%-28s ok   %8s execs/s  corpus %6s files  %ss\n' "$n" "$execs" "$size" "$seconds"
  else
    printf '%-28s FAILED (see %s)\n' "$n" "$log"
    grep -m 20 -E 'ERROR|SUMMARY|runtime error|#[0-9]+ 0x' "$log" || tail -n 20 "$log"
    return 1
  fi
}
export -f run_one
export build root seconds

printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
