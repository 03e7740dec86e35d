#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# With --programs only those that building the programs needs (what
# scripts/run-sample calls it with): no fuzzing compiler, formatter, X server, tmux or
# man.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev libpng-dev libsdl2-dev libchafa-dev)
[ "${1:-}" = "--programs" ] || packages+=(clang libclang-rt-14-dev clang-format xvfb xauth tmux man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
