#!/usr/bin/env bash
# Cuts a two-shape page with the real program on the X server given by xvfb-run (a
# 1280x1024 screen: the clicks below are at the places its menus and windows take)
# to a fake first Karto on a pseudo-terminal, and saves pictures of what it says.
# The cutter and its port come from the preferences the program reads at start.
# Scenarios: success (the fake answers), notfound (no port chosen), cancel (the fake
# leaves the page end unanswered; Cancel is pressed in the progress window).
# Usage: cut_road_xvfb_check.sh <mivora> <grabber> <folder> <scenario>
set -euo pipefail
source "$(dirname "$0")/../../support/wait_for_window.sh"
program=$1 grabber=$2 folder=$3 scenario=$4
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d /tmp/mivora-cut-XXXXXX)
pid= fake=
cleanup() {
  local status=$?
  # A failed run says what the program itself printed (an abort at start, say).
  if ((status != 0)) && [[ -s $home/log ]]; then
    echo "--- the program's output:" >&2
    tail -n 100 "$home/log" >&2
  fi
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  [[ -n $fake ]] && kill "$fake" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$folder" "$home/.config"
received=$folder/received_$scenario.txt
rm -f "$received"
shot() { "$grabber" "$folder/cut_${scenario}_$1.png" >/dev/null 2>&1; }

port=""
if [[ $scenario != notfound ]]; then
  flags=()
  [[ $scenario == cancel ]] && flags=(--no-page-end)
  python3 "$here/../../support/fake_karto.py" "$received" "${flags[@]}" >"$home/pty" &
  fake=$!
  for _ in $(seq 50); do [[ -s $home/pty ]] && break; sleep 0.1; done
  port=$(head -n1 "$home/pty")
fi
# The first Karto as the current cutter, on its own connection record.
conf=$home/.config/com.orvane.pexa3.conf
{
  printf '# Mivora preferences 1\n'
  printf 'integer\ttotal_cutters\t1\ntext\tcutter0_company\tdovrelkarto\ntext\tcutter_current\tdovrelkarto\n'
  printf 'text\tDovrelKarto_last_connection_type\tusb\ntext\tDovrelKarto_last_bsd_path_usb\t%s\n' "$port"
} >"$conf"
cat >"$home/shapes.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="6in" height="4in" viewBox="0 0 576 384">
  <rect x="96" y="96" width="96" height="96" fill="none" stroke="black"/>
  <path d="M288 96 L384 96 L288 192 Z" fill="none" stroke="black"/>
</svg>
SVG

HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state \
  XDG_CACHE_HOME=$home/.cache QT_QPA_PLATFORM=xcb "$program" >"$home/log" 2>&1 &
pid=$!
wait_for_window 60 '^(Mivora|Untitled).*$'
sleep 3
# New Project: on a loaded machine the welcome view may not take the first click yet.
for _ in 1 2 3 4; do
  xdotool mousemove 357 359 click 1
  wait_for_window 6 '^New Project$' && break
done
wait_for_window 1 '^New Project$'
sleep 1
xdotool key Return && sleep 2                                 # OK in the new project window
xdotool mousemove 75 8 click 1 && sleep 1                     # File
xdotool mousemove 114 187 click 1 && sleep 2                  # Import...
xdotool type --delay 20 "$home/shapes.svg" && xdotool key Return && sleep 3
xdotool mousemove 346 8 click 1 && sleep 1                    # Cutter
xdotool mousemove 415 97 click 1 && sleep 3                   # Cut with Dovrel karto
shot 1_window
xdotool mousemove 848 617 click 1                             # Cut
case $scenario in
success)
  for i in 1 2 3 4 5 6 7 8; do sleep 0.4; shot "2_progress_$i"; done
  grep -q 'PU0,0;PG;$' "$received"
  ;;
notfound)
  sleep 3
  shot 2_not_found
  [[ ! -e $received ]]
  ;;
cancel)
  sleep 2
  shot 2_progress
  xdotool mousemove 758 505 click 1                           # Cancel
  start=$(date +%s)
  shot 3_parking
  sleep 6
  shot 4_cancelled
  grep -q '!CAN;' "$received"
  (($(date +%s) - start < 10))
  ;;
esac
kill -0 "$pid"  # still running: nothing crashed
echo "pictures of the $scenario cut are in $folder"
