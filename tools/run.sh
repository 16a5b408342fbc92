#!/usr/bin/env bash
# Installs what is missing, builds the program (its tests are tools/test.sh's), and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh" build -- --target tolvane
exec "$root/build/tolvane" "$@"
