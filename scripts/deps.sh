# Makes sure the Debian packages a step needs are installed: installs them
# through apt-get when running as root, otherwise says which to install.
# Usage: ensure_packages build|test
ensure_packages() {
  # libasound2-dev: the header of ALSA, whose library the tone player loads
  # when it plays its first tone.
  # lld: the release build's linker, which places the start-up code together.
  local wanted=(cmake g++ make pkg-config libncurses-dev libasound2-dev lld)
  if [ "${1:-build}" = test ]; then
    # faketime sets the date the end-to-end tests run the program on;
    # clang with its runtime libraries builds the fuzz targets (libFuzzer).
    wanted+=(libgtest-dev libbenchmark-dev tmux faketime clang-14 libclang-rt-14-dev)
    # The terminal matrix: a terminal emulator library that reads what the
    # program writes, and the locale sources its Latin-1 locale is made from.
    wanted+=(libvterm-dev locales)
    # The printing tests: a private print scheduler whose jobs become PDF
    # files (cups, its client and text filter), read back with poppler's
    # pdftotext, in the font the text filter picks.
    wanted+=(cups cups-client cups-filters poppler-utils fonts-dejavu-core)
    # The installation and the Debian package: dpkg-shlibdeps (for CPack),
    # lintian, groff to check the manual page, bash-completion beside which
    # the completion is used; abook, which the interop tests hand the
    # exported cards to and the benchmarks measure beside TELLARA.
    wanted+=(dpkg-dev lintian groff-base bash-completion abook)
    # The other programs the exported cards are handed to in the interop
    # tests (and GNU time for the peak memory of the exchange benchmark).
    wanted+=(khard python3-vobject time)
    # The sync tests: a private CardDAV server (Radicale, its passwords made
    # with apache2-utils' htpasswd), vdirsyncer between it and a vdir (khard,
    # above, reads it too), curl putting cards on the server.
    wanted+=(radicale vdirsyncer apache2-utils curl)
  fi
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing ${missing[*]} ..." >&2
    # Package scripts must not start the system's own print scheduler (or any
    # other service): a policy-rc.d that says no, unless one is there already.
    local policy=/usr/sbin/policy-rc.d made_policy=
    if [ ! -e "$policy" ]; then
      printf '#!/bin/sh\nexit 101\n' >"$policy" && chmod 755 "$policy" && made_policy=1
    fi
    local status=0
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2 &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >&2 || status=$?
    [ -n "$made_policy" ] && rm -f "$policy"
    return "$status"
  else
    echo "TELLARA needs these packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}
