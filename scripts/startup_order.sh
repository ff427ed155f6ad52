#!/usr/bin/env bash
# Writes packaging/startup.order: the functions of the release build that run
# from exec to the first full screen (installed, with sound on and off, and
# from the build), one symbol a line. The release build's linker places them side by side at the start of
# the program's code, so that a start brings in about 110 kB of code pages
# instead of nearly all of them (the kernel maps the pages around each page
# a program first touches). A name the code no longer has is passed over,
# and a function missing from the list only lies elsewhere: the list needs
# renewing after large changes, never for the program to work.
#
# Needs valgrind (callgrind) and the benchmark's packages: it starts the
# program through the first-screen benchmark, under callgrind at its third
# start (the first ones make the files a start finds from then on).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build/order"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v valgrind >/dev/null || { echo "startup_order.sh: valgrind is needed" >&2; exit 1; }

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTELLARA_BENCH=ON \
  -DTELLARA_STARTUP_ORDER=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tellara tellara_bench >/dev/null
# Started as an installed program (it compares its support files with the
# installed ones), and from the build as well (it has none to compare with).
cmake --install "$build" --prefix "$work/prefix" >/dev/null

cat >"$work/wrap.sh" <<WRAP
#!/bin/bash
n=\$(cat "$work/count" 2>/dev/null || echo 0); n=\$((n + 1)); echo \$n >"$work/count"
if [ "\$n" = 3 ]; then
  exec valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/cg.\$RUN" "\$BINARY" "\$@"
fi
exec "\$BINARY" "\$@"
WRAP
chmod +x "$work/wrap.sh"
for run in installed:on installed:off build:on; do
  sound=${run#*:}
  binary="$build/tellara"
  [ "${run%:*}" = installed ] && binary="$work/prefix/bin/tellara"
  rm -f "$work/count"
  RUN=${run/:/-} BINARY=$binary TELLARA_BENCH_PROGRAM="$work/wrap.sh" "$build/tellara_bench" \
    --benchmark_filter="BM_FirstScreen/tmux_sound_$sound/" >"$work/bench.log" 2>&1 ||
    { cat "$work/bench.log" >&2; exit 1; }
  [ -s "$work/cg.${run/:/-}" ] || { echo "startup_order.sh: callgrind wrote nothing" >&2; exit 1; }
done

# The functions callgrind saw that are the program's own (its code and the
# C++ runtime linked into it).
nm --defined-only "$build/tellara" | awk '$2 ~ /^[tTwW]$/ {print $3}' | sort -u >"$work/defined"
sed -n 's/^c\?fn=([0-9]*) //p' "$work"/cg.* | sort -u >"$work/seen"
comm -12 "$work/defined" "$work/seen" >"$here/packaging/startup.order"
echo "packaging/startup.order: $(wc -l <"$here/packaging/startup.order") functions"
