#!/usr/bin/env bash
# Builds TELLARA when needed, installs it into build/release/stage as
# `cmake --install` installs it into any prefix, and starts it there. The
# program chooses its TELLARA directory itself ($TELLARA_DIR, or else
# $XDG_DATA_HOME/tellara, that is ~/.local/share/tellara) and copies its
# support files into it. Arguments go to the program (CHECK, --dates, --help,
# --export, --import, --query, --sync).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/scripts/deps.sh"
. "$here/scripts/release.sh"
ensure_packages build

build_release "$here" "$(nproc)"
cmake --install "$here/build/release" --prefix "$here/build/release/stage" >/dev/null
exec "$here/build/release/stage/bin/tellara" "$@"
