#!/usr/bin/env bash
# Runs a test program with a private message bus standing in for the system bus and
# an Avahi daemon on it that uses only the loopback interface. Both end with the test.
# Exit 77 (skipped) only when a daemon program is missing; the install script
# installs both.
set -u
for tool in dbus-daemon avahi-daemon avahi-publish; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
dir=$(mktemp -d /tmp/mivora-avahi-XXXXXX)
cat >"$dir/avahi.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=lo
enable-dbus=yes
ratelimit-interval-usec=1000000
ratelimit-burst=1000
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
bus_pid=
avahi_pid=
finish() {
  [ -n "$avahi_pid" ] && kill "$avahi_pid" 2>/dev/null && wait "$avahi_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
. "$(dirname "$0")/private-system-bus.sh"
start_private_system_bus "$dir"
avahi-daemon -f "$dir/avahi.conf" --no-drop-root --no-chroot --no-rlimits --no-proc-title >"$dir/avahi.log" 2>&1 &
avahi_pid=$!
for _ in $(seq 100); do grep -q "Server startup complete" "$dir/avahi.log" && break; sleep 0.1; done
if ! grep -q "Server startup complete" "$dir/avahi.log"; then
  echo "avahi-daemon did not start:"; cat "$dir/avahi.log"
  exit 1
fi
"$@"
