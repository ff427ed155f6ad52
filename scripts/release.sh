# The release build, as run.sh starts it and as the Debian package is made
# from it. Usage: build_release ROOT JOBS
build_release() {
  local build="$1/build/release"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$1" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTELLARA_WERROR=OFF \
      -DTELLARA_TESTS=OFF -DTELLARA_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" -j"$2" --target tellara >/dev/null
}
