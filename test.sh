#!/usr/bin/env bash
# Checks that the layers include one another in one direction, builds TELLARA
# and runs every test: unit, scenario and end-to-end, then all of them again
# under the address and undefined-behaviour sanitizers, the end-to-end tests
# on the sanitizer build of tellara with the leak checker on at its exit; then
# the Debian package of the release build with lintian's report on it, and
# each fuzz target for a few seconds (scripts/fuzz.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/scripts/check_layers.sh"
. "$here/scripts/deps.sh"
. "$here/scripts/release.sh"
ensure_packages test
jobs="${TELLARA_JOBS:-$(nproc)}"  # TELLARA_JOBS=2 on a shared machine

cmake -S "$here" -B "$here/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build/test" -j"$jobs"
(cd "$here/build/test" && ctest --output-on-failure -j"$jobs" --timeout 120)

cmake -S "$here" -B "$here/build/asan" -DCMAKE_BUILD_TYPE=Debug -DTELLARA_SANITIZE=ON \
  -DTELLARA_BENCH=OFF >/dev/null
cmake --build "$here/build/asan" -j"$jobs" --target tellara_tests tellara_e2e
# Some end-to-end tests set the program's clock with faketime, a preloaded
# library that comes before the sanitizers' own.
(cd "$here/build/asan" &&
  ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" -L "unit|e2e" --timeout 300)

# The package as a user gets it: made by CPack from the release build, then
# lintian (once: it is slow) and the program unpacked from it, started as an
# installed one.
build_release "$here" "$jobs"
rm -f "$here"/build/release/tellara_*.deb
(cd "$here/build/release" && cpack -G DEB >/dev/null)
packages=("$here"/build/release/tellara_*.deb)
TELLARA_PACKAGE="${packages[0]}" "$here/build/test/tellara_e2e" --gtest_filter='PackageE2e.*'

"$here/scripts/fuzz.sh" 5
