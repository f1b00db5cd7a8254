#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need; does nothing for what is there.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libpq-dev nlohmann-json3-dev libpg-query-dev
  clang-14 libclang-rt-14-dev valgrind
  qt6-base-dev qt6-tools-dev libqt6sql6-sqlite libqt6sql6-psql libqscintilla2-qt6-dev
  postgresql fonts-liberation2
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
