#!/usr/bin/env bash
# Starts the real program on the X server given by xvfb-run with a home folder
# of its own, waits for its main window, saves a picture of the screen and ends
# the program. Usage: main_window_xvfb_check.sh <mivora> <grabber> <picture.png>
set -euo pipefail
source "$(dirname "$0")/../../support/wait_for_window.sh"
program=$1 grabber=$2 picture=$3
home=$(mktemp -d /tmp/mivora-xvfb-XXXXXX)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state \
  XDG_CACHE_HOME=$home/.cache "$program" &
pid=$!
# The main window carries the menu bar; the splash screen comes first and goes.
if ! wait_for_window 60 '^(Mivora|Untitled).*$'; then
  echo "no main window appeared" >&2
  exit 1
fi
sleep 2
"$grabber" "$picture"
kill -0 "$pid"  # still running: nothing crashed while it was shown
echo "saved $picture"

# File > New Project by its key: the new project appears on the mat.
window=$(xdotool search --onlyvisible --name '^(Mivora|Untitled).*$' | head -n1)
xdotool mousemove --window "$window" 300 300 click 1
# The new project window asks first; its OK takes what it offers. On a loaded machine the
# key can reach the window before it takes focus, so it is pressed again, up to four times.
opened=0
for _ in 1 2 3 4; do
  xdotool windowfocus --sync "$window" || true
  xdotool key ctrl+n
  if wait_for_window 8 '^New Project$'; then
    opened=1
    break
  fi
done
if ((opened == 0)); then
  echo "the new project window did not open" >&2
  exit 1
fi
sleep 1
dialog_shot=${picture%.png}_new_project_dialog.png
"$grabber" "$dialog_shot"
echo "saved $dialog_shot"
xdotool key Return
if ! wait_for_window 20 'Untitled-1'; then
  echo "no new project appeared" >&2
  exit 1
fi
sleep 2
second=${picture%.png}_new_project.png
"$grabber" "$second"
kill -0 "$pid"
echo "saved $second"
