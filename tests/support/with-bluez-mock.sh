#!/usr/bin/env bash
# Runs a test program with a private message bus standing in for the system bus and
# python3-dbusmock's BlueZ template on it: the program adds adapters and devices
# through the mock's own methods. Exit 77 (skipped) only when a tool is missing; the
# install script installs them.
set -u
if ! command -v dbus-daemon >/dev/null || ! /usr/bin/python3 -c "import dbusmock" 2>/dev/null; then
  echo "skipped: dbus-daemon or python3-dbusmock is not installed (scripts/install-deps.sh installs them)"
  exit 77
fi
dir=$(mktemp -d /tmp/mivora-bluez-XXXXXX)
bus_pid=
mock_pid=
finish() {
  [ -n "$mock_pid" ] && kill "$mock_pid" 2>/dev/null && wait "$mock_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
. "$(dirname "$0")/private-system-bus.sh"
start_private_system_bus "$dir"
/usr/bin/python3 -m dbusmock --system --template bluez5 >"$dir/mock.log" 2>&1 &
mock_pid=$!
for _ in $(seq 100); do
  dbus-send --system --print-reply --dest=org.bluez / org.freedesktop.DBus.ObjectManager.GetManagedObjects \
    >/dev/null 2>&1 && break
  sleep 0.1
done
"$@"
