#!/bin/sh
# Regenerates the verification manual, docs/verification.md, and its
# figures from the cases in docs/verification/cases.toml and both programs.
#
#   docs/tools/make_verification.sh BUILD_DIR           rewrite them in docs/
#   docs/tools/make_verification.sh BUILD_DIR --check   regenerate them in a
#       temporary directory and fail if any differs from docs/, or if a case
#       leaves its tolerance
#
# BUILD_DIR is a configured and built tree: BUILD_DIR/wedge and
# BUILD_DIR/wedge-check must exist. PYTHON names the interpreter (Debian's
# /usr/bin/python3 by default).
set -eu
python=${PYTHON:-/usr/bin/python3}
# Leave no byte-code behind in the source tree.
export PYTHONDONTWRITEBYTECODE=1

if [ $# -lt 1 ] || [ $# -gt 2 ] || { [ $# -eq 2 ] && [ "$2" != --check ]; }; then
  echo "usage: $0 BUILD_DIR [--check]" >&2
  exit 2
fi
build=$1
tools=$(cd "$(dirname "$0")" && pwd)
docs=$(dirname "$tools")
generated="verification.md figures/verification_coefficients.svg
figures/verification_examples.svg figures/verification_closed_forms.svg
figures/verification_limitation.svg figures/verification_walls.svg
figures/verification_line_load.svg"

out=$docs
if [ $# -eq 2 ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  mkdir "$out/figures" "$out/verification"
  cp "$docs/verification/cases.toml" "$docs/verification/wall_cases.toml" \
    "$out/verification/"
fi

"$python" "$tools/verification.py" "$build/wedge" "$build/wedge-check" "$out"

if [ "$out" != "$docs" ]; then
  status=0
  for file in $generated; do
    if [ -e "$docs/$file" ] || [ -e "$out/$file" ]; then
      if ! diff -u "$docs/$file" "$out/$file"; then
        status=1
      fi
    fi
  done
  if [ $status -ne 0 ]; then
    echo "docs/verification.md is out of date: run $0 $build" >&2
  fi
  exit $status
fi
