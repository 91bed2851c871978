#!/bin/sh
# Regenerates every figure, table and example of docs/ that comes from the
# program or its solver.
#
#   docs/tools/make_figures.sh BUILD_DIR           rewrite them in docs/
#   docs/tools/make_figures.sh BUILD_DIR --check   regenerate them in a
#       temporary directory and fail if any differs from docs/
#
# BUILD_DIR is a configured and built tree: BUILD_DIR/wedge and
# BUILD_DIR/docs/wedge_figures must exist. PYTHON names the interpreter
# (python3 by default).
set -eu
python=${PYTHON:-python3}
# Leave no byte-code behind in the source tree.
export PYTHONDONTWRITEBYTECODE=1

if [ $# -lt 1 ] || [ $# -gt 2 ] || { [ $# -eq 2 ] && [ "$2" != --check ]; }; then
  echo "usage: $0 BUILD_DIR [--check]" >&2
  exit 2
fi
build=$1
tools=$(cd "$(dirname "$0")" && pwd)
docs=$(dirname "$tools")
generated="method.md wedge.1 figures/wedge_geometry.svg figures/thrust_against_theta.svg"

out=$docs
if [ $# -eq 2 ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  mkdir "$out/figures"
  cp "$docs/method.md" "$docs/wedge.1" "$out/"
fi

"$python" "$tools/draw_figures.py" "$build/docs/wedge_figures" "$out"
"$python" "$tools/validation.py" "$build/wedge" "$out"
"$python" "$tools/man_example.py" "$build/wedge" "$out"

if [ "$out" != "$docs" ]; then
  status=0
  for file in $generated; do
    if ! diff -u "$docs/$file" "$out/$file"; then
      status=1
    fi
  done
  if [ $status -ne 0 ]; then
    echo "docs/ is out of date: run docs/tools/make_figures.sh $build" >&2
  fi
  exit $status
fi
