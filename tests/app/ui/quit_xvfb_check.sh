#!/usr/bin/env bash
# Quit with the real program on the X server given by xvfb-run, by its key Ctrl+Q.
#  welcome: at the welcome view the program ends with code 0 and writes its settings;
#    it wrote nothing to the terminal, its log went to its log file.
#  projects: two projects named on the command line and an SVG imported into the
#    second, so that one is modified: Ctrl+Q asks once; Cancel keeps both open and a
#    later Save does not quit; after a second import Ctrl+Q asks again, Save saves the project
#    and the program ends with code 0.
#  svg: an SVG named alone on the command line goes into a new project.
# Pictures of each step are left in the folder.
# Usage: quit_xvfb_check.sh <mivora> <grabber> <folder> <welcome|projects|svg>
set -euo pipefail
source "$(dirname "$0")/../../support/wait_for_window.sh"
program=$1 grabber=$2 folder=$3 scenario=$4
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d /tmp/mivora-quit-XXXXXX)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$folder" "$home/.config"
shot() { "$grabber" "$folder/quit_${scenario}_$1.png" >/dev/null 2>&1 || true; }
# The program's own output goes with a failure: its log is removed with the folder.
fail() {
  echo "$scenario: $*" >&2
  shot failed
  tail -n 40 "$home/log" >&2 2>/dev/null || true
  exit 1
}
settings=$home/.config/com.orvane.pexa3.conf

# Waits up to $1 seconds for the program to end; its exit code goes to $code.
code=
ended() {
  local i
  for ((i = 0; i < $1 * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      code=0
      wait "$pid" || code=$?
      pid=
      return 0
    fi
    sleep 0.1
  done
  return 1
}
# A key to the main window: the menu bar's empty end takes the focus first.
key_to_main() {
  xdotool mousemove 880 10 click 1
  sleep 0.5
  xdotool key "$1"
}
# Waits up to 20 seconds for a visible window titled so: on a loaded machine the
# files given at the start are still being read when the window appears.
title_shown() {
  local i
  for ((i = 0; i < 200; i++)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

args=()
if [[ $scenario == projects || $scenario == svg ]]; then
  cp "$here/../../fuzz/corpus/vesk/seed-bare.vesk5" "$home/saved.vesk5"
  cp "$here/../../fuzz/corpus/vesk/seed-bare.vesk5" "$home/edited.vesk5"
  cat >"$home/shapes.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="6in" height="4in" viewBox="0 0 576 384">
  <rect x="96" y="96" width="96" height="96" fill="none" stroke="black"/>
</svg>
SVG
  args=("$home/saved.vesk5" "$home/edited.vesk5" "$home/shapes.svg")
  [[ $scenario == svg ]] && args=("$home/shapes.svg")
fi

HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state \
  XDG_CACHE_HOME=$home/.cache QT_QPA_PLATFORM=xcb "$program" "${args[@]}" >"$home/log" 2>&1 &
pid=$!
wait_for_window 60 '^Mivora' || fail "no main window appeared"
sleep 3

case $scenario in
welcome)
  title_shown '^Mivora$' || fail "the title is not the program's name alone: $(xdotool getactivewindow getwindowname 2>/dev/null)"
  shot 1_welcome
  # Help > Language: the languages of the resource folders, the current one ticked.
  xdotool mousemove 589 8 click 1 && sleep 1                  # Help
  xdotool mousemove 629 189 && sleep 1.5                      # Language
  shot 2_language_menu
  xdotool key Escape && sleep 0.3 && xdotool key Escape && sleep 0.5
  # The start may write the settings too; only the exit marks the first run done.
  ! grep -qP '^bool\tfirst_run\t(false|0)$' "$settings" 2>/dev/null || fail "the first run was over before the quit"
  key_to_main ctrl+q
  ended 20 || fail "Ctrl+Q at the welcome view did not end the program"
  [[ $code == 0 ]] || fail "the program ended with code $code"
  grep -qP '^bool\tfirst_run\t(false|0)$' "$settings" || fail "the exit did not write the settings"
  # Nothing went to the terminal: the program's messages are in its log file.
  [[ ! -s $home/log ]] || fail "the program wrote to the terminal: $(head -c 600 "$home/log")"
  grep -qs 'startUpCompletionOperation' "$home"/.local/state/Orvane/Logs/mivora*.log ||
    fail "the program's log file holds no start-up line"
  ;;
projects)
  # The SVG went into the current (second) project, which is now modified.
  title_shown 'edited\*$' || fail "the modified project's title has no mark"
  shot 1_two_projects
  before=$(md5sum <"$home/edited.vesk5")
  key_to_main ctrl+q
  sleep 2
  shot 2_prompt
  xdotool key Escape
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "Cancel in the prompt ended the program"
  title_shown 'edited\*$' || fail "Cancel did not keep the modified project"
  shot 3_cancelled
  # Both projects are still open, in the order the command line named them.
  xdotool mousemove 402 8 click 1 && sleep 1                  # Window
  shot 3_window_menu
  xdotool key Escape && sleep 0.5
  # Save: the project loses its mark, the program goes on.
  key_to_main ctrl+s
  sleep 3
  kill -0 "$pid" 2>/dev/null || fail "a save after the cancelled quit ended the program"
  title_shown 'edited$' || fail "the saved project still carries the modified mark"
  [[ $(md5sum <"$home/edited.vesk5") != "$before" ]] || fail "Save did not write the project"
  grep -q '<rect\|<path\|<shape' "$home/edited.vesk5" || fail "the saved project holds no imported shape"
  shot 4_saved
  # A second import makes it modified again; Quit asks, Save saves and the program
  # ends.
  xdotool mousemove 75 8 click 1 && sleep 1                   # File
  xdotool mousemove 114 187 click 1 && sleep 2                # Import...
  xdotool type --delay 20 "$home/shapes.svg" && xdotool key Return && sleep 3
  title_shown 'edited\*$' || fail "the second import did not mark the project modified"
  saved=$(md5sum <"$home/edited.vesk5")
  key_to_main ctrl+q
  sleep 2
  shot 5_prompt_again
  xdotool key Return
  ended 20 || fail "Save in the quit prompt did not end the program"
  [[ $code == 0 ]] || fail "the program ended with code $code"
  [[ $(md5sum <"$home/edited.vesk5") != "$saved" ]] || fail "the quit's Save did not write the project"
  grep -qP '^bool\tfirst_run\t(false|0)$' "$settings" || fail "the exit did not write the settings"
  ;;
svg)
  # With no project open the picture goes into a new one, which is then modified.
  title_shown 'Untitled-1\*$' || fail "the SVG did not go into a new project"
  shot 1_svg_in_new_project
  # Quit asks for it; Cancel keeps it.
  key_to_main ctrl+q
  sleep 2
  xdotool key Escape
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "Cancel in the prompt ended the program"
  title_shown 'Untitled-1\*$' || fail "Cancel did not keep the new project"
  ;;
*)
  fail "unknown scenario"
  ;;
esac
echo "$scenario: ok"
