#!/bin/bash
# private_radicale.sh — a private CardDAV server (Radicale) for tests.
#
#   private_radicale.sh start DIR        start a server living in DIR on a free port of
#                                        127.0.0.1; prints URL=... USER=... PASSWORD=...
#   private_radicale.sh book  DIR NAME   make the address book NAME; prints its URL
#   private_radicale.sh stop  DIR        stop the server by its PID and wait for it
#   private_radicale.sh status DIR       exit 0 if the server of DIR is running
#
# Everything the server touches is inside DIR: its config, its password file (one
# user, a password made at start, MD5 hashed as Radicale reads it without
# python3-bcrypt), its collections, its log and its PID. Radicale's own config of
# the system is not read (--config replaces it).
# Exit codes: 0 ok, 1 usage or setup error, 2 the server did not answer in time.

set -u
PROG=${0##*/}
LC_ALL=C; export LC_ALL
USER_NAME=alice

die() { echo "$PROG: $*" >&2; exit 1; }

abs_dir() { # make DIR absolute; never the root directory
    local d
    case $1 in /*) d=${1%/} ;; *) d=$PWD/${1%/} ;; esac
    [ -n "$1" ] && [ -n "$d" ] && [ "$d" != / ] || die "bad DIR: '$1'"
    echo "$d"
}

# pid of DIR's server if it is alive and really is ours
live_pid() {
    local dir=$1 pid
    [ -r "$dir/radicale.pid" ] || return 1
    read -r pid < "$dir/radicale.pid" || return 1
    [[ $pid =~ ^[0-9]+$ ]] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "--config $dir/config" || return 1
    echo "$pid"
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# curl against DIR's server as its user; prints the HTTP status
request() { # request DIR METHOD PATH [curl args...]
    local dir=$1 method=$2 path=$3; shift 3
    curl -s -o /dev/null -w '%{http_code}' --max-time 5 -u "$USER_NAME:$(cat "$dir/password")" \
        -X "$method" "http://127.0.0.1:$(cat "$dir/port")$path" "$@"
}

start() {
    local dir; dir=$(abs_dir "$1")
    command -v radicale >/dev/null || die "radicale is not installed"
    command -v htpasswd >/dev/null || die "htpasswd (apache2-utils) is not installed"
    live_pid "$dir" >/dev/null && die "a server runs in $dir already"
    mkdir -p "$dir/collections" || die "cannot make $dir"
    head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' > "$dir/password"
    chmod 600 "$dir/password"
    htpasswd -c -m -b "$dir/users" "$USER_NAME" "$(cat "$dir/password")" 2>/dev/null ||
        die "htpasswd failed"
    local port; port=$(free_port) || die "no free port"
    echo "$port" > "$dir/port"
    cat > "$dir/config" <<EOF
[server]
hosts = 127.0.0.1:$port
[auth]
type = htpasswd
htpasswd_filename = $dir/users
htpasswd_encryption = md5
[rights]
type = owner_only
[storage]
filesystem_folder = $dir/collections
[logging]
level = warning
EOF
    radicale --config "$dir/config" > "$dir/radicale.log" 2>&1 < /dev/null &
    local pid=$!
    echo "$pid" > "$dir/radicale.pid"
    # Ready when it answers its user (207 for PROPFIND of the user's collection).
    # Until the child has become radicale its command line is still this
    # shell's, so here only whether it lives is asked, not what it runs.
    local i code
    for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || die "radicale ended at start: $(tail -3 "$dir/radicale.log")"
        code=$(request "$dir" PROPFIND "/$USER_NAME/" -H 'Depth: 0')
        [ "$code" = 207 ] && break
        sleep 0.1
    done
    [ "$code" = 207 ] || { stop "$dir"; echo "$PROG: radicale did not answer (HTTP $code)" >&2; exit 2; }
    echo "URL=http://127.0.0.1:$port/$USER_NAME/ USER=$USER_NAME PASSWORD=$(cat "$dir/password")"
}

book() {
    local dir name=$2
    dir=$(abs_dir "$1")
    [[ $name =~ ^[A-Za-z0-9_-]+$ ]] || die "bad book name: '$name'"
    live_pid "$dir" >/dev/null || die "no server runs in $dir"
    local code
    code=$(request "$dir" MKCOL "/$USER_NAME/$name/" -H 'Content-Type: application/xml' \
        --data '<?xml version="1.0" encoding="utf-8"?>
<mkcol xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/><CR:addressbook/></resourcetype><displayname>'"$name"'</displayname></prop></set></mkcol>')
    [ "$code" = 201 ] || die "MKCOL of $name answered HTTP $code"
    echo "http://127.0.0.1:$(cat "$dir/port")/$USER_NAME/$name/"
}

stop() {
    local dir pid i
    dir=$(abs_dir "$1")
    pid=$(live_pid "$dir") || return 0
    kill "$pid" 2>/dev/null
    for i in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    return 0
}

case ${1:-} in
    start) [ $# -eq 2 ] || die "usage: $PROG start DIR"; start "$2" ;;
    book) [ $# -eq 3 ] || die "usage: $PROG book DIR NAME"; book "$2" "$3" ;;
    stop) [ $# -eq 2 ] || die "usage: $PROG stop DIR"; stop "$2" ;;
    status) [ $# -eq 2 ] || die "usage: $PROG status DIR"; live_pid "$(abs_dir "$2")" >/dev/null ;;
    *) die "usage: $PROG start|book|stop|status DIR [NAME]" ;;
esac
