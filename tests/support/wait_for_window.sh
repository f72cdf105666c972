# wait_for_window SECONDS PATTERN: waits until a visible window whose name
# matches PATTERN exists. A window that goes while the tree is read (the splash
# screen closing) makes one xdotool search die of an X error, so each search is
# repeated until the time is up rather than trusted once with --sync.
wait_for_window() {
  local end=$((SECONDS + $1)) pattern=$2
  while ((SECONDS < end)); do
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
