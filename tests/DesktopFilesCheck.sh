#!/usr/bin/env bash
# The desktop entry validates, names an icon that is installed, and the MIME
# entry gives project files of the version read their type, and no others.
# Run by ctest: DesktopFilesCheck.sh <source dir>
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop=$src/resources/mivora.desktop
desktop-file-validate "$desktop" > "$tmp/validate.txt" 2>&1 || { cat "$tmp/validate.txt"; fail "desktop-file-validate"; }
if grep -qi "error" "$tmp/validate.txt"; then cat "$tmp/validate.txt"; fail "desktop-file-validate reports errors"; fi

icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -n "$icon" ] || fail "the desktop entry names no icon"
[ -f "$src/resources/icons/$icon.svg" ] || fail "no icon file resources/icons/$icon.svg"
grep -q "resources/icons/$icon.svg DESTINATION share/icons/hicolor/scalable/apps" "$src/app/CMakeLists.txt" ||
  fail "the icon is not installed where the desktop finds it"
rsvg-convert -w 64 -h 64 "$src/resources/icons/$icon.svg" -o "$tmp/icon.png" || fail "the icon is no readable SVG"

type=application/x-mivora-project
grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not open $type"
mkdir -p "$tmp/share/mime/packages" "$tmp/share/applications"
cp "$src/resources/mime/mivora.xml" "$tmp/share/mime/packages/"
cp "$desktop" "$tmp/share/applications/"
export XDG_DATA_HOME=$tmp/share XDG_DATA_DIRS=$tmp/share:/usr/share XDG_CURRENT_DESKTOP=X-Generic
update-mime-database "$tmp/share/mime"

project=$src/tests/fuzz/corpus/vesk/seed-bare.vesk5
check() { # file expected
  local got
  got=$(xdg-mime query filetype "$1")
  [ "$got" = "$2" ] || fail "$(basename "$1"): $got, expected $2"
}
cp "$project" "$tmp/Project.vesk5"
check "$tmp/Project.vesk5" "$type"
# Older versions are not read: their names are not claimed.
cp "$project" "$tmp/Older.vesk4"
got=$(xdg-mime query filetype "$tmp/Older.vesk4")
[ "$got" != "$type" ] || fail "Older.vesk4 is claimed as $type"
# A project file is no XML document to other programs.
grep -q "sub-class-of" "$src/resources/mime/mivora.xml" && fail "the project type still subclasses another"
check "$src/tests/app/files/data/svg/shapes.svg" image/svg+xml
echo "desktop files: ok"
