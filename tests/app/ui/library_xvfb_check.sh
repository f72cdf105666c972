#!/usr/bin/env bash
# The design library of the real program on the X server given by xvfb-run (a
# 1280x1024 screen: the clicks below are at the places its menus and windows take),
# over a home folder whose "My Designs" holds a library of many designs (10,000 unless
# told), odd names and odd files among them: a new project, Window > Library, the
# folder chosen and filled into the grid, a search, and a design clicked onto the mat.
# Pictures of each step are left in the folder, and the largest pause of the UI
# thread (between the ticks of its 10 ms timer, MIVORA_UI_GAPS_LOG) in each step is
# printed and kept in <folder>/library_gaps.txt (each second's largest gap in
# library_gaps_per_second.log). Given a limit in ms, the run fails
# when the fill or the search paused longer (for a Release program; the check run
# with the tests only looks).
# Usage: library_xvfb_check.sh <mivora> <grabber> <folder> [designs] [limit-ms]
set -euo pipefail
source "$(dirname "$0")/../../support/wait_for_window.sh"
program=$1 grabber=$2 folder=$3 count=${4:-10000} limit=${5:-}
home=$(mktemp -d /tmp/mivora-library-XXXXXX)
pid=
cleanup() {
  local status=$?
  if ((status != 0)) && [[ -s $home/log ]]; then
    echo "--- the program's output:" >&2
    tail -n 60 "$home/log" >&2
  fi
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$folder"
shot() { "$grabber" "$folder/library_$1.png" >/dev/null 2>&1 || true; }
fail() {
  echo "$*" >&2
  shot failed
  exit 1
}

# The library: every other design titled "Rose" (a tenth of those in capitals), the
# rest "Leaf"; odd file names now and then; a named pipe, a broken and an empty
# drawing, a folder named as a drawing, a text file and a link to a design beside them.
library_title='^My Library$'
designs="$home/Documents/Orvane/My Designs"
mkdir -p "$designs"
python3 - "$designs" "$count" <<'PY'
import os, sys
folder, n = sys.argv[1], int(sys.argv[2])
odd = ["design %d.svg", "'design' \"%d\".svg", "design_100%%_%d.svg", "-design-%d.svg",
       "design \u00fc\u540d %d.svg", "design.%d.SVG"]
for i in range(n):
    title = "Leaf" if i % 2 else ("ROSE" if i % 10 == 4 else "Rose")
    name = odd[(i // 97) % len(odd)] % i if i % 97 == 0 else "d%05d.svg" % i
    with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="20mm" height="20mm" '
                'viewBox="0 0 20 20"><mivo_meta title="%s %d" category=""/>'
                '<circle cx="10" cy="10" r="%d" fill="#%02x4080"/></svg>\n' % (title, i, 3 + i % 6, (i * 37) % 256))
os.mkfifo(os.path.join(folder, "pipe.svg"))
open(os.path.join(folder, "broken.svg"), "w").write('<svg xmlns="http://www.w3.org/2000/svg"><circle r=')
open(os.path.join(folder, "empty.svg"), "w").close()
open(os.path.join(folder, "notes.txt"), "w").write("not a design\n")
os.mkdir(os.path.join(folder, "folder.svg"))
os.symlink(os.path.join(folder, "d00001.svg"), os.path.join(folder, "link.svg"))
PY

gaps=$home/gaps.log
start=$(date +%s.%N)
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state \
  XDG_CACHE_HOME=$home/.cache MIVORA_UI_GAPS_LOG=$gaps QT_QPA_PLATFORM=xcb "$program" >"$home/log" 2>&1 &
pid=$!
# The seconds since the program started, as its gap log counts them.
now() { awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { printf "%.2f", a - b }'; }
phases=()
mark() { phases+=("$1 $2 $(now)"); }

wait_for_window 60 '^(Mivora|Untitled).*$' || fail "no main window appeared"
sleep 3
mark start 0
window=$(xdotool search --onlyvisible --name '^(Mivora|Untitled).*$' | head -n1)
opened=0
for _ in 1 2 3 4; do
  xdotool mousemove --window "$window" 300 300 click 1
  xdotool windowfocus --sync "$window" || true
  xdotool key ctrl+n
  if wait_for_window 8 '^New Project$'; then
    opened=1
    break
  fi
done
((opened == 1)) || fail "the new project window did not open"
sleep 1
xdotool key Return
wait_for_window 20 'Untitled-1' || fail "no new project appeared"
sleep 2
shot 1_project
# The start-up indexing of the library runs on its worker meanwhile.
mark open "$(now)"
xdotool mousemove 415 8 click 1 && sleep 1                    # Window
shot 2_window_menu
xdotool mousemove 450 30 click 1                              # Library
if ! wait_for_window 20 "$library_title"; then
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do xdotool getwindowname "$w" 2>/dev/null; done >&2
  fail "the library window did not open"
fi
sleep 2
shot 3_library
library=$(xdotool search --onlyvisible --name "$library_title" | head -n1)
mark fill "$(now)"
xdotool mousemove 80 77 click 1                               # My Library (the user's designs), in the tree
for i in 1 2 3 4 5 6; do sleep 1; shot "4_filling_$i"; done
sleep 4
shot 5_filled
mark search "$(now)"
xdotool mousemove 550 49 click 1                              # the search box
xdotool type --delay 30 "rose" && xdotool key Return
for i in 1 2 3; do sleep 1; shot "6_search_$i"; done
sleep 5
shot 7_found
mark place "$(now)"
xdotool mousemove 245 94 click 1                              # the first design found
sleep 3
shot 8_placed
# The library window moved aside (there is no window manager): the design on the mat.
xdotool windowmove "$library" 600 420
sleep 2
shot 9_on_the_mat
mark end "$(now)"
kill -0 "$pid" || fail "the program ended"

# The largest gap logged in each step (the log has one line a second: its time, the
# largest gap of that second and when that gap ended, which places it in a step).
out=$folder/library_gaps.txt
: >"$out"
cp "$gaps" "$folder/library_gaps_per_second.log"
worst=0
for ((i = 1; i < ${#phases[@]}; i++)); do
  read -r name _ from <<<"${phases[i - 1]}"
  read -r _ _ to <<<"${phases[i]}"
  largest=$(awk -v a="$from" -v b="$to" '$3 >= a && $3 < b && $2 > m { m = $2 } END { print m + 0 }' "$gaps")
  echo "$name: largest UI-thread gap ${largest} ms (${from}-${to} s)" | tee -a "$out"
  if [[ -n $limit && ($name == fill || $name == search) ]] &&
    awk -v g="$largest" -v l="$limit" 'BEGIN { exit !(g > l) }'; then
    worst=1
  fi
done
echo "pictures and gaps of $count designs are in $folder"
((worst == 0)) || fail "a pause over $limit ms while the folder filled or the search ran"
