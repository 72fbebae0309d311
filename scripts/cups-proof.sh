#!/usr/bin/env bash
# Runs the tests on a machine whose default printer is a CUPS queue, as an
# office desktop's is, and counts the jobs that reached that queue: there must
# be none. Installs cups and cups-pdf through apt-get when missing, starts a
# cupsd of its own (settings, spool, logs and socket in a temporary folder; the
# system's cupsd and its settings are left alone) whose default queue is a
# cups-pdf printer, and runs the command given, scripts/test.sh by default,
# with CUPS_SERVER pointing at that cupsd.
#   scripts/cups-proof.sh
#   scripts/cups-proof.sh ctest --test-dir build-test --parallel 3
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
export PATH="$PATH:/usr/sbin:/sbin"

if ! command -v cupsd >/dev/null || [ ! -e "$ppd" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends cups printer-driver-cups-pdf
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/cups-proof.XXXXXX")
chmod 755 "$root" # the print filters run as another user
socket="$root/cups.sock"
cupsd_pid=""
stop_cupsd() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$root"
}
trap stop_cupsd EXIT

mkdir -p "$root"/{spool,tmp,cache,state,log}
cat >"$root/cupsd.conf" <<EOF
Listen $socket
Browsing No
WebInterface No
LogLevel warn
<Policy default>
<Limit All>
Order deny,allow
</Limit>
</Policy>
EOF
cat >"$root/cups-files.conf" <<EOF
ServerRoot $root
RequestRoot $root/spool
TempDir $root/tmp
CacheDir $root/cache
StateDir $root/state
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
EOF
# No system bus: the private cupsd announces nothing to the desktop's services.
DBUS_SYSTEM_BUS_ADDRESS="unix:path=$root/no-system-bus" \
  cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" &
cupsd_pid=$!
for _ in $(seq 100); do
  [ -S "$socket" ] && break
  sleep 0.1
done

export CUPS_SERVER="$socket"
lpadmin -p VodiPdf -E -v cups-pdf:/ -P "$ppd"
lpadmin -d VodiPdf
lpstat -d
lpstat -d | grep -q VodiPdf || { echo "the private cupsd has no default queue" >&2; exit 1; }

count_jobs() { lpstat -W all -o | grep -c . || true; }

[ $# -gt 0 ] || set -- "$top/scripts/test.sh"
status=0
"$@" || status=$?
jobs=$(count_jobs)

# A held job of our own shows that the count sees what reaches the queue.
lp -d VodiPdf -H hold -t cups-proof "$root/cupsd.conf" >/dev/null
seen=$(count_jobs)
cancel -a VodiPdf
if [ "$seen" -ne $((jobs + 1)) ]; then
  echo "the job count does not see the queue's jobs" >&2
  exit 1
fi

echo "Jobs that reached the default queue VodiPdf while the tests ran: $jobs"
[ "$jobs" -eq 0 ] || status=1
exit "$status"
