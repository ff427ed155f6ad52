#!/usr/bin/env bash
# Builds TELLARA when needed and starts it in its TELLARA directory.
# The directory is $TELLARA_DIR, or else $XDG_DATA_HOME/tellara
# (~/.local/share/tellara). Arguments go to the program (CHECK, --dates, --help,
# --export, --import, --query, --sync).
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

# The FILE of --import FILE and of --export FORMAT FILE, and the VDIR of
# --sync VDIR, are where the user is, not in the TELLARA directory the
# program runs in: a relative one becomes a full path.
args=("$@")
absolute() { case "$1" in /* | -*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
if [ "${args[0]:-}" = --import ]; then
  for ((i = 1; i < ${#args[@]}; i++)); do args[i]="$(absolute "${args[i]}")"; done
elif [ "${args[0]:-}" = --export ] && [ "${#args[@]}" -ge 3 ]; then
  args[2]="$(absolute "${args[2]}")"
elif [ "${args[0]:-}" = --sync ] && [ "${#args[@]}" -ge 2 ]; then
  args[1]="$(absolute "${args[1]}")"
fi
# So is the vdir a running TELLARA keeps in step.
if [ -n "${TELLARA_VDIR:-}" ]; then export TELLARA_VDIR="$(absolute "$TELLARA_VDIR")"; fi

dir="${TELLARA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/tellara}"
mkdir -p "$dir"
# The support files are delivered with the program and only read by it.
for f in zeb.err zeb.hlp zeb.idx; do
  cmp -s "$build/support/$f" "$dir/$f" || cp "$build/support/$f" "$dir/$f"
done
cd "$dir"
exec "$build/tellara" ${args[@]+"${args[@]}"}
