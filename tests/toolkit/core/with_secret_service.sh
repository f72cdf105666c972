#!/bin/sh
# Runs a test program inside a session bus of its own with the desktop's secret
# service (gnome-keyring, its login keyring unlocked with a throw-away password),
# in a home folder of its own that goes afterwards.
# usage: dbus-run-session -- sh with_secret_service.sh <program> [arguments]
set -eu
home=$(mktemp -d /tmp/mivora-keyring-XXXXXX)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home"
printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
# The daemon takes its bus name after it has gone to the background. Asking
# before that makes the bus start a second daemon, outside this home, whose
# keyring is locked: wait until the name is owned (up to ten seconds).
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
  tries=$((tries + 1))
  [ "$tries" -le 100 ] || { echo "the keyring daemon did not take its bus name" >&2; exit 1; }
  sleep 0.1
done
MIVORA_SECRET_SERVICE_TEST=1 "$@"
