#!/usr/bin/env bash
# A private CUPS server for tests: its own configuration, socket, spool and logs under one
# directory, and one cups-pdf queue that writes every job as a PDF file into that directory.
#
#   cups-fixture.sh start DIR [QUEUE]   start cupsd and add QUEUE (default "Welmor-PDF");
#                                       prints CUPS_SERVER=<socket> for the caller's environment
#   cups-fixture.sh add-queue DIR QUEUE another cups-pdf queue, writing into the same directory
#   cups-fixture.sh default DIR QUEUE   make QUEUE the server's default printer
#   cups-fixture.sh reject DIR QUEUE    make QUEUE refuse new jobs (cupsreject)
#   cups-fixture.sh wait DIR COUNT [SECONDS]
#                                       wait until no job is pending and COUNT PDF files are
#                                       written; prints their paths, oldest first
#   cups-fixture.sh stop DIR            stop that cupsd and remove what start put outside DIR
#
# cupsd must run as root here: the cups-pdf backend only runs with root's rights. cups-pdf reads
# its settings from /etc/cups/cups-pdf-<instance>.conf (the path is built into it), so start
# writes one such file with a name of its own and stop removes it; no existing file is touched.
set -euo pipefail

die() { echo "cups-fixture: $*" >&2; exit 1; }

command=${1:-}
dir=${2:-}
[ -n "$command" ] && [ -n "$dir" ] || die "usage: $0 start|add-queue|default|reject|wait|stop DIR ..."

socket="$dir/cups.sock"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

add_queue() {
  CUPS_SERVER="$socket" lpadmin -p "$1" -v "cups-pdf:/$(cat "$dir/instance")" -P "$ppd" -E \
    2>"$dir/log/lpadmin.out" || { cat "$dir/log/lpadmin.out" >&2; return 1; }
}

stop_server() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    if kill "$pid" 2>/dev/null; then
      for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
      done
      kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/cupsd.pid"
  fi
  if [ -f "$dir/instance" ]; then
    rm -f "/etc/cups/cups-pdf-$(cat "$dir/instance").conf"
    rm -f "$dir/instance"
  fi
}

case "$command" in
start)
  queue=${3:-Welmor-PDF}
  [ "$(id -u)" -eq 0 ] || die "needs root (the cups-pdf backend runs only as root)"
  command -v cupsd >/dev/null || die "cupsd is not installed"
  [ -x /usr/lib/cups/backend/cups-pdf ] || die "printer-driver-cups-pdf is not installed"
  [ -f "$ppd" ] || die "$ppd is missing"
  [ "${#socket}" -lt 100 ] || die "socket path too long: $socket"

  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  socket="$dir/cups.sock"
  # Filters run as the user lp and must reach the spool below this directory.
  chmod 0755 "$dir"
  mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/pdf" "$dir/pdf-spool"
  chmod 0777 "$dir/pdf" "$dir/pdf-spool"

  # Instances left by a run that died before its stop are removed when their directory is gone.
  for stale in /etc/cups/cups-pdf-welmor-*.conf; do
    [ -e "$stale" ] || continue
    out=$(sed -n 's/^Out //p' "$stale")
    if [ -n "$out" ] && [ ! -d "$out" ]; then rm -f "$stale"; fi
  done
  instance="welmor-$$-$RANDOM"
  echo "$instance" >"$dir/instance"
  cat >"/etc/cups/cups-pdf-$instance.conf" <<CONF
Out $dir/pdf
AnonDirName $dir/pdf
Spool $dir/pdf-spool
GSTmp $dir/pdf-spool
Grp root
Log $dir/log
LogType 3
UserUMask 0000
CONF

  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
User lp
Group lp
FileDevice No
Printcap $dir/state/printcap
CONF
  cat >"$dir/cupsd.conf" <<CONF
LogLevel info
Listen $socket
Browsing No
DefaultShared No
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

  cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  echo "$cupsd_pid" >"$dir/cupsd.pid"
  # Should the caller die without stopping the server (a crashed test), the server goes too.
  owner=${WELMOR_CUPS_OWNER_PID:-$PPID}
  (
    while kill -0 "$owner" 2>/dev/null && kill -0 "$cupsd_pid" 2>/dev/null; do sleep 1; done
    if kill -0 "$cupsd_pid" 2>/dev/null; then
      kill "$cupsd_pid" 2>/dev/null || true
      rm -f "/etc/cups/cups-pdf-$instance.conf"
    fi
  ) </dev/null >/dev/null 2>&1 &

  export CUPS_SERVER="$socket"
  ready=0
  for _ in $(seq 200); do
    if lpstat -r 2>/dev/null | grep -q "is running"; then ready=1; break; fi
    kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
    sleep 0.05
  done
  if [ "$ready" -ne 1 ]; then
    cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    stop_server
    die "cupsd did not start"
  fi
  if ! add_queue "$queue"; then
    stop_server
    die "lpadmin could not add the queue $queue"
  fi
  echo "CUPS_SERVER=$socket"
  ;;
add-queue)
  add_queue "${3:?QUEUE}"
  ;;
default)
  CUPS_SERVER="$socket" lpadmin -d "${3:?QUEUE}"
  ;;
reject)
  CUPS_SERVER="$socket" cupsreject "${3:?QUEUE}"
  ;;
wait)
  count=${3:?COUNT}
  seconds=${4:-60}
  export CUPS_SERVER="$socket"
  deadline=$((SECONDS + seconds))
  while :; do
    pending=$(lpstat -W not-completed -o 2>/dev/null || true)
    mapfile -t files < <(ls -1tr "$dir"/pdf/*.pdf "$dir"/pdf/*/*.pdf 2>/dev/null || true)
    if [ -z "$pending" ] && [ "${#files[@]}" -ge "$count" ]; then
      printf '%s\n' "${files[@]}"
      exit 0
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "cups-fixture: after ${seconds}s: ${#files[@]} of $count PDF files; pending jobs:" >&2
      echo "$pending" >&2
      tail -n 30 "$dir/log/error_log" >&2 2>/dev/null || true
      exit 1
    fi
    sleep 0.1
  done
  ;;
stop)
  stop_server
  ;;
*)
  die "unknown command: $command"
  ;;
esac
