#!/usr/bin/env bash
# Builds the SQL Dravel benchmarks in Release and runs them, printing Google
# Benchmark's own output followed by the ratio tables and a PASS/FAIL line for
# each target.
#
#   scripts/bench.sh [--rounds=N] [Google Benchmark flags...]
#
# Every argument is passed to both benchmark programs. By default 3 rounds are
# run, each repeating every benchmark 15 times for 0.1 s in random order
# (--benchmark_repetitions=15 --benchmark_min_time=0.1
# --benchmark_enable_random_interleaving=true); a benchmark counts with its
# fastest repetition of the round, the ratios are taken within a round and
# their medians over the rounds are judged. Both programs took about 5 minutes
# together on a 2-core machine.
# BUILD_DIR (default: build-bench) names the build folder.
# Exits 0 when every target is met, 1 when one is missed, 2 on a setup error.
set -u -o pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

ARGS=("$@")

cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
  -DDRAVEL_BUILD_BENCH=ON -DDRAVEL_BUILD_TESTS=OFF -DDRAVEL_BUILD_FUZZ=OFF -DDRAVEL_BUILD_DESIGNER=OFF || exit 2
targets=(dravel_scaling_bench)
have_peers=0
cache="$BUILD_DIR/CMakeCache.txt"
if [ "$(grep -cE '^PG_QUERY_(LIB|INCLUDE_DIR):[A-Z]+=.+' "$cache")" = 2 ] &&
  ! grep -qE '^PG_QUERY_(LIB|INCLUDE_DIR):[A-Z]+=.*NOTFOUND' "$cache"; then
  have_peers=1
  targets+=(dravel_peers_bench)
else
  echo "libpg_query not found: dravel_peers_bench is not built, the peer comparison is skipped" >&2
fi
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${targets[@]}" || exit 2

status=0
summary=()

run() {
  local name="$1"
  shift
  local log
  log="$(mktemp)"
  echo
  echo "################ $name ################"
  "$@" "${ARGS[@]}" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  while IFS= read -r line; do summary+=("$line"); done < <(grep -E '^(PASS|FAIL|NOT RUN) ' "$log")
  rm -f "$log"
  if [ "$rc" -ne 0 ]; then
    [ "$rc" -gt "$status" ] && status=$rc
    [ "$rc" -ge 2 ] && summary+=("FAIL $name: stopped with exit code $rc")
  fi
}

if [ "$have_peers" = 1 ]; then
  run "peers" "$BUILD_DIR/bench/dravel_peers_bench"
fi
run "scaling" "$BUILD_DIR/bench/dravel_scaling_bench"

echo
echo "################ summary ################"
printf '%s\n' "${summary[@]}"
exit "$status"
