#!/usr/bin/env bash
# Builds TELLARA when needed and starts it in its TELLARA directory.
# The directory is $TELLARA_DIR, or else $XDG_DATA_HOME/tellara
# (~/.local/share/tellara). Arguments go to the program (CHECK, --dates, --help).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/scripts/deps.sh"
ensure_packages build

build="$here/build/release"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTELLARA_WERROR=OFF \
    -DTELLARA_TESTS=OFF -DTELLARA_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target tellara >/dev/null

dir="${TELLARA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/tellara}"
mkdir -p "$dir"
# The support files are delivered with the program and only read by it.
for f in zeb.err zeb.hlp zeb.idx; do
  cmp -s "$build/support/$f" "$dir/$f" || cp "$build/support/$f" "$dir/$f"
done
cd "$dir"
exec "$build/tellara" "$@"
