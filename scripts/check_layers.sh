#!/usr/bin/env bash
# Keeps the layers in one direction: a file under src/ (or under the tests/
# folder that mirrors its layer) may include headers of its own layer and of
# the layers before it, never of a later one. Prints every include that breaks
# the order and fails; prints nothing and succeeds when there is none.
#
# The layers, from the bottom up. A folder of src/ that is not listed here is
# refused too, so that a new folder gets its place in the order; so is a
# folder of tests/ that mirrors no layer and is none of the folders without
# one (the help compiler's tests, the end-to-end tests).
set -euo pipefail
layers=(platform core screen data exchange select reports options app)
unlayered_tests=(tools e2e)

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# The position of a layer in the order, or nothing for a folder that is none.
rank() {
  local i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$1" ]; then
      echo "$i"
      return
    fi
  done
}

# The layer of a file by its folder: src/<layer>/... or tests/<layer>/...;
# src/main.cpp belongs to the top. Nothing for the shared test support at the
# top of tests/, tools and the end-to-end tests, which have no layer.
layer_of_file() {
  local path="$1" top rest
  top="${path%%/*}"
  rest="${path#*/}"
  if [ "$path" = "src/main.cpp" ]; then
    echo app
  elif [ "$rest" != "${rest#*/}" ] && { [ "$top" = src ] || [ "$top" = tests ]; }; then
    echo "${rest%%/*}"
  fi
}

# The layer of the header `name` included by `file`: found beside the file,
# then in src/ or tests/ as the build's include path has it.
layer_of_include() {
  local file="$1" name="$2"
  if [ -f "$(dirname "$file")/$name" ] && [ "$name" = "${name#*/}" ]; then
    layer_of_file "$(dirname "$file")/$name"
  elif [ -f "src/$name" ]; then
    layer_of_file "src/$name"
  elif [ -f "tests/$name" ]; then
    layer_of_file "tests/$name"
  fi
}

status=0
for dir in src/*/; do
  folder="$(basename "$dir")"
  if [ -z "$(rank "$folder")" ]; then
    echo "src/$folder/ is not a layer: add it to the layers of scripts/check_layers.sh"
    status=1
  fi
done
for dir in tests/*/; do
  folder="$(basename "$dir")"
  if [ -z "$(rank "$folder")" ] && [[ " ${unlayered_tests[*]} " != *" $folder "* ]]; then
    echo "tests/$folder/ mirrors no layer of src/: name it after one, or add it to the folders without one in scripts/check_layers.sh"
    status=1
  fi
done

while IFS= read -r file; do
  own="$(layer_of_file "$file")"
  [ -n "$own" ] || continue
  ownRank="$(rank "$own")"
  [ -n "$ownRank" ] || continue  # tests/tools, tests/e2e: not a layer
  while IFS= read -r name; do
    used="$(layer_of_include "$file" "$name")"
    [ -n "$used" ] || continue
    usedRank="$(rank "$used")"
    [ -n "$usedRank" ] || continue
    if [ "$usedRank" -gt "$ownRank" ]; then
      echo "$file ($own) includes $name ($used), a later layer"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src tests -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$status" -ne 0 ]; then
  echo "Layers, from the bottom up: ${layers[*]}; a file includes only its own and earlier ones."
fi
exit "$status"
