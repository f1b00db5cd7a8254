#!/usr/bin/env bash
# Counts the instructions of SetSQL + full repaint of a chain of n joined tables (n = 50, 100,
# 200, 400) with callgrind, and prints them per round with the ratio of each doubling and a
# PASS/FAIL line (every doubling at most 2.5 times). The same work as dravel_diagram_bench, but
# without the noise of timings.
#
#   scripts/diagram-instructions.sh
#
# BUILD_DIR (default: build-diagram-bench) names the Release build folder, JOBS the parallel
# build jobs.
# Needs valgrind. Exits 0 when every doubling is met, 1 when one is missed, 2 on a setup error.
set -u -o pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-diagram-bench}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

command -v valgrind >/dev/null || { echo "valgrind not found" >&2; exit 2; }
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DDRAVEL_BUILD_BENCH=ON \
  -DDRAVEL_BUILD_TESTS=OFF -DDRAVEL_BUILD_DESIGNER=ON >/dev/null || exit 2
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target dravel_diagram_instructions || exit 2

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
  --callgrind-out-file="$out/callgrind.out" \
  "$BUILD_DIR/component/diagram-bench/dravel_diagram_instructions" >/dev/null 2>"$out/log" || {
  cat "$out/log" >&2
  exit 2
}

echo "SetSQL + repaint of a chain of n tables (instructions per round):"
status=0
previous=
for dump in $(ls "$out"/callgrind.out.* | sort -t. -k3 -n); do
  name="$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")"
  n="${name%%/*}"
  rounds="${name##*rounds=}"
  total="$(sed -n 's/^\(summary\|totals\): \([0-9]*\).*/\2/p' "$dump" | head -1)"
  count=$((total / rounds))
  if [ -n "$previous" ]; then
    ratio="$(awk -v a="$count" -v b="$previous" 'BEGIN { printf "%.2f", a / b }')"
    awk -v r="$ratio" 'BEGIN { exit !(r > 2.5) }' && status=1
    printf '  %-6s %12d   ratio to the half: %s\n' "$n" "$count" "$ratio"
  else
    printf '  %-6s %12d\n' "$n" "$count"
  fi
  previous=$count
done
[ "$status" = 0 ] && echo "PASS diagram instructions (every doubling at most 2.5 times)" ||
  echo "FAIL diagram instructions (every doubling at most 2.5 times)"
exit "$status"
