#!/bin/bash
# private_cups.sh — a private print scheduler for tests, whose jobs become PDF files.
#
#   private_cups.sh start DIR [QUEUE...]   start a scheduler living in DIR; prints CUPS_SERVER=...
#   private_cups.sh wait  DIR [SECONDS]    wait until no job is not-completed (default 30 s)
#   private_cups.sh pdfs  DIR              list the produced PDFs, one path a line, in job order
#   private_cups.sh stop  DIR              stop the scheduler, wait for it, leave nothing running
#   private_cups.sh status DIR             exit 0 if the scheduler of DIR is running
#
# Layout of DIR (everything the scheduler touches is inside it):
#   cupsd.conf cups-files.conf   configuration        cups.sock   the only place it listens
#   cupsd.pid                    scheduler's pid      log/        error_log, cupsd.out
#   out/job-NNNNNN-QUEUE.pdf     one PDF per job      out/job-NNNNNN-QUEUE.options  lp's options
#   lib/                         ServerBin: symlinks to the system's filters + the "pdfdir" backend
#   pdfdir.ppd                   the driver: whole-sheet printable area, final format PDF
#
# Each queue's filter chain is texttopdf -> pdftopdf -> backend "pdfdir", which rewrites
# the PDF with pdftocairo (so that pdftotext reads the exact text back) into out/.
# The first QUEUE (default "pdf") is the server's default queue.
# Environment: PRIVATE_CUPS_MEDIA (default A4) the queues' default paper size,
#              PRIVATE_CUPS_LOGLEVEL (default info).
# Needs root.  The scheduler runs its filters as user lp, never as root, so DIR and its
# parents must be traversable by lp (a DIR under /tmp is).  DIR at most 90 characters.
# Exit codes: 0 ok, 1 usage/setup error, 2 deadline passed, 3 a job ended without a PDF.

set -u
PROG=${0##*/}
LC_ALL=C; export LC_ALL

die() { echo "$PROG: $*" >&2; exit 1; }

# run a client command with a deadline, against DIR's scheduler only
client() { # client DIR SECONDS CMD...
    local dir=$1 secs=$2; shift 2
    CUPS_SERVER="$dir/cups.sock" timeout -k 1 "$secs" "$@"
}

alive() { # alive PID: running and not a zombie
    local state
    state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# pid of DIR's scheduler if it is alive (not a zombie) and really is ours
live_pid() { # live_pid DIR -> prints pid, returns 0 if alive
    local dir=$1 pid
    [ -r "$dir/cupsd.pid" ] || return 1
    read -r pid < "$dir/cupsd.pid" || return 1
    [[ $pid =~ ^[0-9]+$ ]] || return 1
    alive "$pid" || return 1
    tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "-c $dir/cupsd.conf" || return 1
    echo "$pid"
}

abs_dir() { # make DIR absolute (it may not exist yet); never the root directory
    local d
    case $1 in /*) d=${1%/} ;; *) d=$PWD/${1%/} ;; esac
    [ -n "$1" ] && [ -n "$d" ] && [ "$d" != / ] || die "bad DIR: '$1'"
    echo "$d"
}

write_ppd() { # write_ppd FILE DEFAULT_MEDIA
    local f=$1 def=$2 name w h
    {
    cat <<EOF
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PDFDIR.PPD"
*Manufacturer: "Test"
*Product: "(PDF directory)"
*ModelName: "PDF directory"
*ShortNickName: "PDF directory"
*NickName: "PDF directory, whole sheet printable"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*cupsVersion: 2.4
*HWMargins: 0 0 0 0
*VariablePaperSize: True
*MaxMediaWidth: "100000"
*MaxMediaHeight: "100000"
*NonUIOrderDependency: 10 AnySetup *CustomPageSize
*CustomPageSize True: "pop pop pop <</PageSize [ 5 -2 roll ] /ImagingBBox null>>setpagedevice"
*End
*ParamCustomPageSize Width: 1 points 36 100000
*ParamCustomPageSize Height: 2 points 36 100000
*ParamCustomPageSize Orientation: 3 int 0 3
*ParamCustomPageSize WidthOffset: 4 points 0 0
*ParamCustomPageSize HeightOffset: 5 points 0 0
EOF
    local sizes="Letter:612:792 A4:595:842 Legal:612:1008 Env10:297:684 EnvDL:312:624"
    for kw in PageSize PageRegion; do
        echo "*OpenUI *$kw: PickOne"
        echo "*OrderDependency: 10 AnySetup *$kw"
        echo "*Default$kw: $def"
        for s in $sizes; do
            IFS=: read -r name w h <<<"$s"
            echo "*$kw $name: \"<</PageSize[$w $h]/ImagingBBox null>>setpagedevice\""
        done
        echo "*CloseUI: *$kw"
    done
    echo "*DefaultImageableArea: $def"
    for s in $sizes; do IFS=: read -r name w h <<<"$s"; echo "*ImageableArea $name: \"0 0 $w $h\""; done
    echo "*DefaultPaperDimension: $def"
    for s in $sizes; do IFS=: read -r name w h <<<"$s"; echo "*PaperDimension $name: \"$w $h\""; done
    cat <<'EOF'
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
EOF
    } > "$f"
}

write_backend() { # write_backend FILE
    cat > "$1" <<'EOF'
#!/bin/sh
# CUPS backend "pdfdir": DEVICE_URI is pdfdir:/ABSOLUTE/DIR; the job's data (a PDF)
# becomes DIR/job-NNNNNN-QUEUE.pdf, lp's options go to DIR/job-NNNNNN-QUEUE.options.
if [ $# -eq 0 ]; then
    echo 'file pdfdir "Unknown" "PDF files in a directory"'
    exit 0
fi
if [ $# -lt 5 ]; then echo "ERROR: usage: pdfdir job user title copies options [file]" >&2; exit 1; fi
dir=${DEVICE_URI#pdfdir:}
case $dir in /*) ;; *) echo "ERROR: bad device URI $DEVICE_URI" >&2; exit 1 ;; esac
base=$(printf '%s/job-%06d-%s' "$dir" "$1" "${PRINTER:-queue}")
part="$dir/.part-$1"
if [ $# -ge 6 ]; then in=$6; else in="$part.in"; cat > "$in" || { echo "ERROR: cannot write $in" >&2; exit 1; }; fi
# The job arrives as the PDF made by texttopdf and pdftopdf.  Its font has no map back
# to characters, so pdftotext could not read it: pdftocairo (poppler's cairo renderer,
# the renderer the queue's pdftops-renderer-default names) writes the same pages again
# with a font that maps to Unicode, box-drawing characters included.
pdftocairo -pdf "$in" "$part" >&2 || { echo "ERROR: pdftocairo could not make $part" >&2; rm -f "$part" "$part.in"; exit 1; }
rm -f "$part.in"
printf '%s\n' "$5" > "$base.options"
chmod 0644 "$part" "$base.options"
mv -f -- "$part" "$base.pdf" || exit 1
echo "INFO: wrote $base.pdf" >&2
exit 0
EOF
    chmod 0700 "$1"   # owner-only: the scheduler runs it as root
}

cmd_start() {
    [ $# -ge 1 ] || die "usage: $PROG start DIR [QUEUE...]"
    local dir; dir=$(abs_dir "$1") || exit 1; shift
    local queues=("$@"); [ ${#queues[@]} -gt 0 ] || queues=(pdf)
    local media=${PRIVATE_CUPS_MEDIA:-A4} loglevel=${PRIVATE_CUPS_LOGLEVEL:-info}
    local q
    for q in "${queues[@]}"; do [[ $q =~ ^[A-Za-z0-9_]+$ ]] || die "bad queue name: $q"; done
    [ "$(id -u)" = 0 ] || die "must run as root"
    command -v cupsd >/dev/null || die "cupsd not found (see deps.txt)"
    command -v lpadmin >/dev/null || die "lpadmin not found (see deps.txt)"
    [ -x /usr/lib/cups/filter/texttopdf ] || die "texttopdf not found (see deps.txt)"
    [ ${#dir} -le 90 ] || die "DIR path too long for a unix socket (${#dir} > 90 chars): $dir"
    if live_pid "$dir" >/dev/null; then die "a scheduler is already running in $dir"; fi
    if [ -e "$dir" ] && [ ! -e "$dir/.private_cups" ] && [ -n "$(ls -A "$dir" 2>/dev/null)" ]; then
        die "$dir exists, is not empty and was not made by $PROG"
    fi
    mkdir -p "$dir" || die "cannot create $dir"
    # start from a clean state: no jobs, printers or PDFs of an earlier run
    rm -rf "${dir:?}"/{spool,tmp,cache,state,log,out,lib,ppd} "$dir"/printers.conf* "$dir"/classes.conf* \
           "$dir"/subscriptions.conf* "$dir"/cups.sock "$dir"/cupsd.pid "$dir"/pdfdir.ppd
    touch "$dir/.private_cups"
    chmod 0755 "$dir"
    mkdir -p "$dir"/{spool,tmp,cache,state,log,out,ppd} "$dir"/lib/backend
    chown root:lp "$dir"/{spool,tmp,cache,state,ppd} && chmod 0710 "$dir/spool" && chmod 1770 "$dir/tmp" \
        && chmod 0770 "$dir/cache" && chmod 0755 "$dir/state" "$dir/ppd" || die "cannot set permissions in $dir"
    # the filters run as user lp: every directory above DIR must let lp through
    if command -v setpriv >/dev/null; then
        setpriv --reuid=lp --regid=lp --clear-groups test -x "$dir/tmp" 2>/dev/null \
            || die "user lp cannot reach $dir (a parent directory is not traversable); use a DIR under /tmp"
    fi
    local d
    for d in filter daemon cgi-bin notifier monitor driver; do
        [ -e "/usr/lib/cups/$d" ] && ln -s "/usr/lib/cups/$d" "$dir/lib/$d"
    done
    write_backend "$dir/lib/backend/pdfdir"
    write_ppd "$dir/pdfdir.ppd" "$media"

    cat > "$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/lib
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
FileDevice No
EOF
    cat > "$dir/cupsd.conf" <<EOF
# private test scheduler: a unix socket only, no browsing, sharing or web interface
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
LogLevel $loglevel
MaxLogSize 0
ErrorPolicy abort-job
JobRetryLimit 0
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
# only processes that can open the socket inside DIR get here: let them do anything
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
    # start it in its own session so that stop can reach all it started
    setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
        </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! > "$dir/cupsd.pid"
    local deadline=$((SECONDS + 10)) up=
    while [ $SECONDS -lt $deadline ]; do
        if ! live_pid "$dir" >/dev/null; then
            sleep 0.2   # it may only have started to exec
            live_pid "$dir" >/dev/null || { cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null; die "cupsd exited at start"; }
        fi
        if [ -S "$dir/cups.sock" ] && client "$dir" 3 lpstat -r 2>/dev/null | grep -q '^scheduler is running'; then
            up=1; break
        fi
        sleep 0.05
    done
    [ -n "$up" ] || { cmd_stop "$dir" >/dev/null 2>&1; die "scheduler did not come up within 10 s (see $dir/log)"; }
    for q in "${queues[@]}"; do
        client "$dir" 10 lpadmin -p "$q" -E -v "pdfdir:$dir/out" -P "$dir/pdfdir.ppd" \
            -o pdftops-renderer-default=pdftocairo -o printer-error-policy=abort-job \
            > "$dir/log/lpadmin.out" 2>&1 \
            || { cat "$dir/log/lpadmin.out" >&2; cmd_stop "$dir" >/dev/null 2>&1; die "lpadmin failed for queue $q"; }
    done
    client "$dir" 10 lpadmin -d "${queues[0]}" >>"$dir/log/lpadmin.out" 2>&1 \
        || { cmd_stop "$dir" >/dev/null 2>&1; die "cannot make ${queues[0]} the default queue"; }
    echo "CUPS_SERVER=$dir/cups.sock"
}

cmd_wait() {
    [ $# -ge 1 ] || die "usage: $PROG wait DIR [SECONDS]"
    local dir; dir=$(abs_dir "$1") || exit 1
    local secs=${2:-30}
    [[ $secs =~ ^[0-9]+$ ]] || die "bad SECONDS: $secs"
    live_pid "$dir" >/dev/null || die "no scheduler running in $dir"
    local deadline=$((SECONDS + secs)) left pending
    while :; do
        left=$((deadline - SECONDS)); [ $left -ge 1 ] || left=1
        if pending=$(client "$dir" "$(( left < 5 ? left : 5 ))" lpstat -W not-completed -o 2>&1); then
            [ -z "$pending" ] && break
        else
            pending="lpstat failed: $pending"
        fi
        if [ $SECONDS -ge $deadline ]; then
            echo "$PROG: deadline of $secs s passed; still not completed:" >&2
            printf '%s\n' "$pending" >&2
            return 2
        fi
        sleep 0.05
    done
    # every finished job must have left a PDF; one that did not was aborted or canceled
    local missing=() id num q
    while read -r id _; do
        [ -n "$id" ] || continue
        q=${id%-*}; num=${id##*-}
        [ -e "$(printf '%s/out/job-%06d-%s.pdf' "$dir" "$num" "$q")" ] || missing+=("$id")
    done < <(client "$dir" 5 lpstat -W completed -o 2>/dev/null)
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$PROG: jobs ended without a PDF (aborted or canceled): ${missing[*]}; see $dir/log/error_log" >&2
        return 3
    fi
    return 0
}

cmd_pdfs() {
    [ $# -eq 1 ] || die "usage: $PROG pdfs DIR"
    local dir; dir=$(abs_dir "$1") || exit 1
    [ -d "$dir/out" ] || die "no output directory $dir/out"
    # names carry the job number zero-padded to 6 digits: name order is job order
    find "$dir/out" -maxdepth 1 -name 'job-*.pdf' -printf '%p\n' | sort
}

descendants() { # descendants PID: the pids of all processes below PID
    ps -e -o pid=,ppid= | awk -v root="$1" '
        { parent[$1] = $2 }
        END { n = 1; list[1] = root
              for (k = 1; k <= n; k++) for (c in parent) if (parent[c] == list[k]) list[++n] = c
              for (k = 2; k <= n; k++) print list[k] }'
}

cmd_stop() {
    [ $# -eq 1 ] || die "usage: $PROG stop DIR"
    local dir; dir=$(abs_dir "$1") || exit 1
    local pid kids k deadline
    if pid=$(live_pid "$dir"); then
        # the filters and backends of jobs in progress: cupsd stops them itself on TERM,
        # but not if it has to be killed
        kids=$(descendants "$pid")
        kill -TERM "$pid" 2>/dev/null
        deadline=$((SECONDS + 5))
        while live_pid "$dir" >/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
        if live_pid "$dir" >/dev/null; then
            kill -KILL "$pid" 2>/dev/null
            deadline=$((SECONDS + 3))
            while live_pid "$dir" >/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
        fi
        live_pid "$dir" >/dev/null && die "scheduler $pid of $dir would not die"
        deadline=$((SECONDS + 3))
        for k in $kids; do
            alive "$k" || continue
            kill -KILL "$k" 2>/dev/null
            while alive "$k" && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
            alive "$k" && die "process $k of the scheduler of $dir would not die"
        done
    fi
    rm -f "$dir/cupsd.pid" "$dir/cups.sock"
    return 0
}

cmd_status() {
    [ $# -eq 1 ] || die "usage: $PROG status DIR"
    local dir; dir=$(abs_dir "$1") || exit 1
    live_pid "$dir" >/dev/null
}

case ${1:-} in
    start)  shift; cmd_start "$@" ;;
    wait)   shift; cmd_wait "$@" ;;
    pdfs)   shift; cmd_pdfs "$@" ;;
    stop)   shift; cmd_stop "$@" ;;
    status) shift; cmd_status "$@" ;;
    *) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 1 ;;
esac
