#!/usr/bin/env bash
# Installs what is missing, builds what the README tells a user about (the demo, dravel-sql, the
# drawing tools and, where Qt Designer is installed, its plugin) and opens the demo on the
# bundled sample database. Extra arguments go to the demo (--data-dir FOLDER,
# --connections FILE, --database NAME).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
targets=(dravel-demo dravel-sql render-diagram render-criteria)
if cmake --build build --target help | grep -w dravel_designer_plugin >/dev/null; then
  targets+=(dravel_designer_plugin)
fi
cmake --build build -j"$(nproc)" --target "${targets[@]}"
echo "Built build/demo/dravel-demo and build/tools/dravel-sql; README.md tells how to run them."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show the window on: set DISPLAY (or run under xvfb-run)." >&2
  exit 1
fi
exec build/demo/dravel-demo --database Sample "$@"
