#!/usr/bin/env bash
# Refreshes the translation sources of the layouts and compiles them:
#   resources/translations/mivora_<lang>.ts  (edited by translators)
#   resources/translations/mivora_<lang>.qm  (loaded by the program)
# Usage: scripts/update-translations.sh de fr ...
# Menu files (*.menus.xml) are not read by lupdate: their texts are added to
# the .ts files by hand, in the context of the layout's controller class.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
LRELEASE=${LRELEASE:-/usr/lib/qt6/bin/lrelease}
mkdir -p resources/translations
for lang in "$@"; do
  ts="resources/translations/mivora_${lang}.ts"
  "$LUPDATE" -silent resources/ui/en -extensions ui -ts "$ts" -target-language "$lang"
  "$LRELEASE" -silent "$ts" -qm "resources/translations/mivora_${lang}.qm"
done
