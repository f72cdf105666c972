#!/usr/bin/env bash
# Writes expected.txt from operators.txt with Ghostscript: for each program, the
# operand stack it leaves, printed bottom first as one array with ==, or
# "error:<name>" when Ghostscript stops it with a PostScript error.
set -uo pipefail
cd "$(dirname "$0")"
out=expected.txt.tmp
: > "$out"
while IFS=$'\t' read -r name program; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  result=$(printf '%s\ncount array astore ==\n' "$program" |
    gs -q -dNODISPLAY -dSAFER -dBATCH -dNOPAUSE - 2>&1 < /dev/stdin | tr '\n' ' ' | sed 's/ *$//')
  if [[ "$result" =~ ^Error:\ /([A-Za-z]+) ]]; then
    result="error:${BASH_REMATCH[1]}"
  fi
  printf '%s\t%s\n' "$name" "$result" >> "$out"
done < operators.txt
mv "$out" expected.txt
