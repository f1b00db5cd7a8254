#!/usr/bin/env bash
# Installs what is missing, builds the demo and opens it on the bundled sample database.
# Extra arguments go to the demo (--data-dir FOLDER, --connections FILE, --database NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target dravel-demo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the window on: set DISPLAY (or run under xvfb-run)." >&2
  exit 1
fi
exec build/demo/dravel-demo --database Sample "$@"
