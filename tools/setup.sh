#!/usr/bin/env bash
# Installs, through Debian packages, whatever this machine lacks to build and
# test the program. Does nothing when everything is already there.
set -euo pipefail

packages=(cmake ninja-build g++ make libgtest-dev libgmock-dev googletest
          libbenchmark-dev libgmp-dev clang libclang-rt-dev groff-base man-db
          python3 clang-format libcli11-dev libtinyxml2-dev pybind11-dev
          python3-dev python3-numpy python3-pytest python3-matplotlib
          python3-mypy emscripten binaryen nodejs chromium python3-websocket
          libtomlplusplus-dev python3-markdown libdragonbox-dev
          libfast-float-dev unicode-data librsvg2-dev libcairo2-dev nettle-dev
          pkg-config fonts-dejavu-core poppler-utils)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
