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
MIVORA_SECRET_SERVICE_TEST=1 "$@"
