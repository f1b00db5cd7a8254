#!/usr/bin/env bash
# The whole `dravel-sql format --lines` process against one process that compiles the same
# statements with sqlite3_prepare_v2 (bench/sqlite_lines.cpp), as users run the tool.
#
#   scripts/cli-throughput.sh [COPIES] [REPEATS] [RUNS]
#
# The input is the round-trip corpus (tests/roundtrip/statements.sql without its comment
# lines), COPIES times over (default 5: a few thousand ordinary statements), the whole
# repeated REPEATS times (default 20). Each process runs RUNS times (default 5); the least
# CPU time (user + system) of each counts. Prints both and their ratio.
# BUILD_DIR (default: build-bench) names the build folder.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
COPIES="${1:-5}"
REPEATS="${2:-20}"
RUNS="${3:-5}"

cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DDRAVEL_BUILD_BENCH=ON \
  -DDRAVEL_BUILD_TESTS=OFF -DDRAVEL_BUILD_FUZZ=OFF -DDRAVEL_BUILD_DESIGNER=OFF >/dev/null
cmake --build "$BUILD_DIR" --target dravel-sql dravel_sqlite_lines >/dev/null

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
grep -v -e '^--' -e '^[[:space:]]*$' "$ROOT/tests/roundtrip/statements.sql" >"$TMP/corpus.sql"
for ((i = 0; i < COPIES; i++)); do cat "$TMP/corpus.sql"; done >"$TMP/once.sql"
for ((i = 0; i < REPEATS; i++)); do cat "$TMP/once.sql"; done >"$TMP/input.sql"
echo "input: $(wc -l <"$TMP/once.sql") statements, $REPEATS times: $(wc -l <"$TMP/input.sql") lines, $(wc -c <"$TMP/input.sql") bytes"

# The least CPU time in seconds of RUNS runs of a command.
least_cpu() {
  local best="" t
  for ((r = 0; r < RUNS; r++)); do
    /usr/bin/time -o "$TMP/time" -f '%U %S' "$@" >/dev/null 2>&1
    t=$(awk '{print $1 + $2}' "$TMP/time")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

"$BUILD_DIR/bench/dravel_sqlite_lines" "$ROOT/tests/roundtrip/fixture.sql" "$TMP/input.sql"
ours=$(least_cpu "$BUILD_DIR/tools/dravel-sql" format --lines "$TMP/input.sql")
sqlite=$(least_cpu "$BUILD_DIR/bench/dravel_sqlite_lines" "$ROOT/tests/roundtrip/fixture.sql" "$TMP/input.sql")
echo "dravel-sql format --lines: ${ours} s CPU"
echo "sqlite3_prepare_v2 process: ${sqlite} s CPU"
awk -v a="$ours" -v b="$sqlite" 'BEGIN { printf "ratio dravel-sql / sqlite3_prepare_v2: %.3f\n", a / b }'
