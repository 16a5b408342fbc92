#!/usr/bin/env bash
# Configures and builds one build folder. Usage: build.sh <folder> [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# An existing folder can miss headers that joined a target since its last build;
# dropping the code generator's stamps makes it scan again (unchanged output is kept).
find "$root/$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$root/$dir" --parallel "$(nproc)"
