#!/usr/bin/env bash
# Rewrites, from the program at $1 (default build/release/wedge), the golden
# screens and reports of the end-to-end tests and the outputs of every input
# file in examples/. Read the differences before committing them: these are
# what the tests hold the program to.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
wedge=$(realpath "${1:-build/release/wedge}")
golden=$root/tests/end_to_end/golden
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The page header's stamps become 10-JUN-08 and 09:05:07.
mask() {
  python3 - "$1" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
data = re.sub(rb'\A\n\d\d-[A-Z]{3}-\d\d ', b'\n10-JUN-08 ', data)
data = re.sub(rb'\r\n\d\d:\d\d:\d\d  ', b'\r\n09:05:07  ', data, count=1)
sys.stdout.buffer.write(data)
PY
}

mkdir -p "$golden"
(cd "$work" && printf '\n\nREPORT.OUT\n' | "$wedge" >keyboard.screen)
cp "$work/keyboard.screen" "$golden/keyboard_default.screen"
mask "$work/REPORT.OUT" >"$golden/keyboard_default.report"

# Each example names its report in its third record.
for input in "$root"/examples/*.dat; do
  name=$(basename "$input" .dat)
  report=$(sed -n 3p "$input" | cut -c1-24 | sed 's/ *$//')
  cp "$input" "$work/$name.dat"
  (cd "$work" && printf '%s\n' "$name.dat" | "$wedge" >"$name.screen")
  cp "$work/$name.screen" "$root/examples/$name.screen"
  mask "$work/$report" >"$root/examples/$name.report"
done
