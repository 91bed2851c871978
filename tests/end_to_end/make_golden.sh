#!/usr/bin/env bash
# Rewrites the golden screens and reports of the end-to-end tests from the
# program at $1 (default build/release/wedge). Read the differences before
# committing them: the goldens are what the tests hold the program to.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wedge=$(realpath "${1:-build/release/wedge}")
golden=$here/golden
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

cp "$here/../../examples/two_problems.dat" "$work/WALL.DAT"
(cd "$work" && printf 'WALL.DAT\n' | "$wedge" >two.screen)
cp "$work/two.screen" "$golden/two_problems.screen"
mask "$work/SAMPLE.OUT" >"$golden/two_problems.report"
