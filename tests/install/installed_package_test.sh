#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds and runs a project
# outside the tree against the installed solver package. The consumer is
# compiled by the build's own compiler with the build's own flags, so a
# sanitizer build links its sanitizer runtime too.
#
# Usage: installed_package_test.sh BUILD_DIR CONSUMER_DIR CXX MAKE_PROGRAM
#                                  BUILD_TYPE CXX_FLAGS
set -euo pipefail

build=$1 consumer=$2 cxx=$3 make_program=$4 build_type=$5 cxx_flags=$6

work=$(mktemp -d "${TMPDIR:-/tmp}/wedge-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$consumer" -B "$work/build" -G Ninja \
  -DCMAKE_MAKE_PROGRAM="$make_program" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE="$build_type" -DCMAKE_CXX_FLAGS="$cxx_flags" \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null

# The numbers wedge prints for this problem in its README session, and the
# largest thrust that wedge-check gives beside them.
expected="11 trials, THETA 36.1000, PAH 7.6081, MOT 41.5274, largest 9.9829"
got=$("$work/build/consumer")
if [ "$got" != "$expected" ]; then
  echo "consumer printed: $got"
  echo "expected:         $expected"
  exit 1
fi
echo "consumer: $got"
