#!/usr/bin/env bash
# Configures and builds one build folder.
# Usage: build.sh <folder> [cmake options...] [-- build options...]
# The build options go to `cmake --build`, e.g. `-- --target tolvane` for the program alone;
# without them every target is built, tests and benchmarks included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
configure=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  configure+=("$1")
  shift
done
[ $# -gt 0 ] && shift  # the "--"
cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${configure[@]+"${configure[@]}"} >/dev/null
# An existing folder can miss headers that joined a target since its last build;
# dropping the code generator's stamps makes it scan again (unchanged output is kept).
find "$root/$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$root/$dir" --parallel "$(nproc)" "$@"
