#!/usr/bin/env bash
# Runs a test program with a private print service: cupsd on a socket of its own in a
# fresh folder, with raw queues whose backend appends each job's bytes to a file.
# The program finds the service through CUPS_SERVER and the folder through
# MIVORA_CUPS_DIR. Queues: "Cut;q$(id)&|*" (to <dir>/cut.out) and "Stopped" (held).
# Exit 77 (skipped) only when cupsd or lpadmin is missing; the install script
# installs both.
set -u
for tool in cupsd lpadmin cupsdisable; do
  if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
export PATH="$PATH:/usr/sbin"
dir=$(mktemp -d /tmp/mivora-cups-XXXXXX)
mkdir -p "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/root/ppd" "$dir/bin/backend"
cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir/root
ServerBin $dir/bin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
CONF
if [ "$(id -u)" = 0 ]; then
  printf 'User lp\nGroup lp\nSystemGroup root\n' >>"$dir/cups-files.conf"
fi
for entry in /usr/lib/cups/*; do
  [ "$(basename "$entry")" = backend ] || ln -s "$entry" "$dir/bin/"
done
cat >"$dir/bin/backend/capture" <<'BACKEND'
#!/bin/sh
# capture:<path> appends the job's bytes to the path.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture"'; exit 0; fi
out="${DEVICE_URI#capture:}"
if [ -n "${6:-}" ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
BACKEND
chmod 700 "$dir/bin/backend/capture"
chmod 777 "$dir" "$dir"/*
cupsd_pid=
finish() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null && wait "$cupsd_pid" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$dir/cups.sock"
export MIVORA_CUPS_DIR="$dir"
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
if ! lpstat -r >/dev/null 2>&1; then
  echo "cupsd did not start:"; cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null
  exit 1
fi
# Raw queues are what the program prints to; lpadmin warns that they are deprecated.
# On a loaded machine the fresh service may drop the first connections after it first
# answered: a queue is tried a few times before the run gives up.
queue() {
  for _ in $(seq 20); do
    lpadmin -p "$1" -E -v "capture:$dir/$2" -m raw 2>"$dir/log/lpadmin.err" && return 0
    sleep 0.25
  done
  echo "lpadmin could not make the queue $1:"; cat "$dir/log/lpadmin.err" "$dir/log/error_log" "$dir/log/cupsd.out"
  exit 1
}
queue 'Cut;q$(id)&|*' cut.out
queue Stopped stopped.out
cupsdisable Stopped || { echo "cupsdisable failed"; exit 1; }
for _ in $(seq 50); do
  lpstat -p Stopped 2>/dev/null | grep -q disabled && lpstat -a 'Cut;q$(id)&|*' 2>/dev/null | grep -q accepting &&
    break
  sleep 0.1
done
"$@"
