#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang's libFuzzer and the address and
# undefined-behaviour sanitizers, and runs each for SECONDS seconds (5 when
# not given), starting from its seed corpus in fuzz/corpus/<target>. The
# inputs each run adds are kept in build/fuzz/corpus/<target> for the next
# run; an input that makes a target fail is saved in build/fuzz/artifacts/
# and the script fails. Prints one line per target: the inputs it ran.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-5}"
build="$here/build/fuzz"
targets=(options_reader data_scan help error_messages key_decoder import contact_uids card_patch
  sync_state)

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLARA_SANITIZE=ON -DTELLARA_FUZZ=ON -DTELLARA_TESTS=OFF -DTELLARA_BENCH=OFF >/dev/null
cmake --build "$build" -j"${TELLARA_JOBS:-$(nproc)}" --target "${targets[@]/%/_fuzz}" >/dev/null

mkdir -p "$build/artifacts"
# The targets' TELLARA directories, which a fuzzing process does not remove
# when it ends.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
failed=0
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  log="$build/$target.log"
  # Data files of a few dozen records; everything else a few KB.
  max_len=4096
  [ "$target" = data_scan ] && max_len=20000
  if "$build/${target}_fuzz" "$build/corpus/$target" "$here/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no failure"
  else
    echo "fuzz $target: FAILED (the input is in $build/artifacts/, the log in $log)"
    tail -n 30 "$log"
    failed=1
  fi
done
exit "$failed"
