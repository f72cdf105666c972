#!/usr/bin/env bash
# How long the mat holds the window on a page of many objects, in the real program on
# an X server of its own: a page of one group of N shapes (default 50,000) is imported
# and the group selected and ungrouped (Ctrl+A, Ctrl+Shift+G), the ungroup undone and
# redone (Ctrl+Z, Ctrl+Shift+Z), the window resized (smaller, then larger again, at the
# first zoom and zoomed in), then the page zoomed (Ctrl+wheel), scrolled (wheel),
# selected and deselected (Ctrl+A, Ctrl+Shift+A), one object dragged and dropped and
# the drop undone and redone, and the page saved as a project (Ctrl+Shift+S). The
# program's 10 ms UI timer (MIVORA_UI_LATE_TICKS_LOG) logs every late tick and one on
# time twice a second; each action's largest gap is printed, and pictures of the screen
# after each action are left in the output folder.
# Usage: scripts/mat_gap_xvfb_run.sh <mivora> <output folder> [objects]
# Best with a Release build; runs itself under xvfb-run when no X server is given.
set -euo pipefail
program=$(realpath "$1") out=$(realpath -m "$2") count=${3:-50000}
here=$(cd "$(dirname "$0")" && pwd)
if [[ -z ${MIVORA_GAP_UNDER_XVFB:-} ]]; then
  MIVORA_GAP_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$@"
fi
mkdir -p "$out"
work=$(mktemp -d /tmp/mivora-gap-XXXXXX)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/../tests/support/wait_for_window.sh"

now() { python3 -c 'import time; print(f"{time.monotonic():.6f}")'; }
marks=$out/marks.txt gaps=$out/gaps.txt
: >"$marks"
# Waits until the UI timer has run on time for the given seconds (at most 120 s): the
# log has lines in that time (it writes one on time twice a second), none of them late.
settle() {
  local quiet=$1 start
  start=$(date +%s)
  while (($(date +%s) - start < 120)); do
    local before
    before=$(wc -l <"$gaps")
    sleep "$quiet"
    tail -n +$((before + 1)) "$gaps" | awk 'NF == 2 { n++; if ($2 > 15.0) late = 1 } END { exit !(n > 0 && !late) }' &&
      return 0
  done
}
shot() { import -window root "$out/$1.png"; }
# act <name> <command...>: the command between two marks, then the wait for calm.
act() {
  local name=$1
  shift
  echo "begin $name $(now)" >>"$marks"
  "$@"
  settle 1.5
  echo "end $name $(now)" >>"$marks"
}

python3 "$here/mat_gap_page.py" "$count" "$work/page.svg" group
home=$work/home
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state \
  XDG_CACHE_HOME=$home/.cache MIVORA_UI_LATE_TICKS_LOG=$gaps QT_QPA_PLATFORM=xcb "$program" "$work/page.svg" &
pid=$!
wait_for_window 90 '^(Mivora|Untitled).*$' || { echo "no main window appeared" >&2; exit 1; }
echo "begin open $(now)" >>"$marks"
sleep 3
# The import runs with its progress window; the page is there when that has gone. On a
# loaded machine the window may come late: it is waited for first.
for _ in $(seq 1 120); do
  xdotool search --onlyvisible --name '^Importing' >/dev/null 2>&1 && break
  sleep 0.5
done
for _ in $(seq 1 600); do
  xdotool search --onlyvisible --name '^Importing' >/dev/null 2>&1 || break
  sleep 0.5
done
settle 4
echo "end open $(now)" >>"$marks"
kill -0 "$pid"
# The largest window of the program is the main window (the splash screen has gone).
window= area=0
for w in $(xdotool search --onlyvisible --name '^(Mivora|Untitled).*$' 2>/dev/null); do
  geometry=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
  eval "$geometry"
  if ((WIDTH * HEIGHT > area)); then
    window=$w area=$((WIDTH * HEIGHT))
  fi
done
[[ -n $window ]] || { echo "the main window was not found" >&2; exit 1; }
xdotool windowsize "$window" 1500 1100 windowmove "$window" 0 0 || true
settle 2
eval "$(xdotool getwindowgeometry --shell "$window")"
shot opened
# The mat takes the window's width less the tools on its left and the panel on its right.
mx=$((X + (WIDTH - 300) / 2 + 20)) my=$((Y + HEIGHT / 2))
xdotool mousemove "$mx" "$my"
xdotool windowfocus --sync "$window" || true

# The import is a folder holding one group: Select All takes the group, and ungrouped,
# the folder holds the objects one by one.
act select_all_group xdotool key ctrl+a
shot group_selected
act ungroup xdotool key ctrl+shift+g
shot ungrouped
act undo_ungroup xdotool key ctrl+z
shot ungroup_undone
act redo_ungroup xdotool key ctrl+shift+z
act deselect_all xdotool key ctrl+shift+a
shot ungroup_redone
# The window made smaller and larger again, as a drag of its corner leaves it.
resize_window() {
  act "resize_smaller$1" xdotool windowsize "$window" 1380 1010
  act "resize_larger$1" xdotool windowsize "$window" 1500 1100
}
resize_window ""
shot resized

# Eight notches in, each its own action, until the mat is larger than the view.
for i in 1 2 3 4 5 6 7 8; do
  act "zoom_in_$i" xdotool mousemove "$mx" "$my" keydown ctrl click 4 keyup ctrl
done
shot zoomed_in
for i in 1 2 3; do
  act "scroll_down_$i" xdotool mousemove "$mx" "$my" click 5
done
shot scrolled
resize_window _zoomed
shot resized_zoomed
act scroll_right xdotool mousemove "$mx" "$my" keydown shift click 5 keyup shift
act zoom_out xdotool mousemove "$mx" "$my" keydown ctrl click 5 keyup ctrl
shot zoom_out

act select_all xdotool key ctrl+a
shot select_all
act deselect xdotool key ctrl+shift+a

# A drag of the object under the pointer: press, ten moves, release (the picture of
# the screen grabs the X server, so the measured drag takes none).
drag() {
  xdotool mousemove "$mx" "$my" mousedown 1
  for s in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.05
    xdotool mousemove $((mx + 8 * s)) $((my + 5 * s))
  done
  [[ -n ${1:-} ]] && shot "$1"
  xdotool mouseup 1
}
act drag_one drag
shot dropped
act undo_drop xdotool key ctrl+z
act redo_drop xdotool key ctrl+shift+z
act deselect_after_drag xdotool key ctrl+shift+a
my=$((my + 120))
drag dragging
settle 2
shot dropped_second
kill -0 "$pid"

# Save As: the path typed into the panel, the file then written behind the progress
# window (the time the panel is up holds no UI thread).
save_as() {
  xdotool key ctrl+shift+s
  for _ in $(seq 1 60); do
    xdotool search --onlyvisible --name '^Save' >/dev/null 2>&1 && break
    sleep 0.25
  done
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 2 "$work/saved.vesk5"
  xdotool key Return
}
act save_as save_as
shot saved
[[ -s $work/saved.vesk5 ]] || echo "the project was not saved" >&2
kill -0 "$pid"

python3 - "$marks" "$gaps" <<'EOF'
import sys
marks = [line.split() for line in open(sys.argv[1])]
gaps = [tuple(map(float, line.split())) for line in open(sys.argv[2]) if line.strip()]
spans = {}
for kind, name, t in marks:
    spans.setdefault(name, {})[kind] = float(t)
print(f"{'action':20s} {'largest UI gap (ms)':>20s} {'gaps over 100 ms':>17s}")
for name, s in spans.items():
    b, e = s.get("begin"), s.get("end")
    if b is None or e is None:
        continue
    # A gap ends at its tick and began gap ms before.
    inside = [g for t, g in gaps if t > b and t - g / 1000 < e]
    worst = max(inside, default=0.0)
    print(f"{name:20s} {worst:20.1f} {sum(1 for g in inside if g > 100):17d}")
EOF
