#!/usr/bin/env bash
# Refreshes the translation sources of the layouts and compiles them:
#   resources/translations/mivora_<lang>.ts  (edited by translators)
#   resources/translations/mivora_<lang>.qm  (loaded by the program)
# Usage: scripts/update-translations.sh de fr ...
# Menu files (*.menus.xml and the main menu) are not read by lupdate: their
# texts are added by menu-texts.py, in the contexts the program looks them up in.
set -euo pipefail
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
LRELEASE=${LRELEASE:-/usr/lib/qt6/bin/lrelease}
mkdir -p resources/translations
for lang in "$@"; do
  ts="resources/translations/mivora_${lang}.ts"
  "$LUPDATE" -silent resources/ui/en -extensions ui -ts "$ts" -target-language "$lang"
  python3 scripts/menu-texts.py resources "$ts"
  "$LRELEASE" -silent "$ts" -qm "resources/translations/mivora_${lang}.qm"
done
