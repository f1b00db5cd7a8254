#!/usr/bin/env bash
# Fuzzing of the SQL text core.
#
# Usage: scripts/fuzz.sh [SECONDS]     (default 60)
#
# Builds build-fuzz/ with clang-14 (sanitizers and libFuzzer), runs the deep-input check, then
# fuzzes the SELECT reader and writer for SECONDS on a working copy of fuzz/seeds/ kept in
# build-fuzz/ (fuzz/seeds/ is never written). Inputs that crash, time out or run out of memory
# are saved in build-fuzz/fuzz-artifacts/.
#
# Environment:
#   FUZZ_JOBS=N      parallel fuzzing processes (default: number of cores)
#   FUZZ_FRESH=1     start again from the seeds instead of the working corpus of earlier runs
#   FUZZ_DEEP_BUDGET=S   processor seconds allowed for each deep-input case (default 20)
#   FUZZ_DEEP_ASAN=1     also run the deep-input check built with the sanitizers (a few minutes)
#
# Exit code: 0 when nothing was found, 1 when the deep-input check failed or the fuzzer found a
# crash, a timeout or an out-of-memory input.
set -euo pipefail

SECS="${1:-60}"
if ! [[ "$SECS" =~ ^[0-9]+$ ]] || [ "$SECS" -lt 1 ]; then
  echo "usage: $0 [SECONDS]" >&2
  exit 2
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
JOBS="${FUZZ_JOBS:-$(nproc)}"

echo "== configure $BUILD"
CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" \
  -DCMAKE_BUILD_TYPE=Release \
  -DDRAVEL_BUILD_FUZZ=ON -DDRAVEL_BUILD_TESTS=OFF -DDRAVEL_BUILD_BENCH=OFF >/dev/null

echo "== build"
cmake --build "$BUILD" -j"$(nproc)" --target dravel_select_fuzzer deep_input_check deep_input_check_asan

echo "== deep-input check (optimised build)"
deep_ok=1
"$BUILD/fuzz/deep_input_check" "${FUZZ_DEEP_BUDGET:-20}" || deep_ok=0
if [ "${FUZZ_DEEP_ASAN:-0}" = 1 ]; then
  echo "== deep-input check (sanitizers)"
  "$BUILD/fuzz/deep_input_check_asan" 120 || deep_ok=0
fi

CORPUS="$BUILD/fuzz-corpus"
ARTIFACTS="$BUILD/fuzz-artifacts"
if [ "${FUZZ_FRESH:-0}" = 1 ]; then rm -rf "$CORPUS"; fi
mkdir -p "$CORPUS" "$ARTIFACTS"
cp "$ROOT"/fuzz/seeds/* "$CORPUS"/
LOG="$BUILD/fuzz-$(date +%Y%m%d-%H%M%S).log"
STAMP="$BUILD/.fuzz-start"
touch "$STAMP"

echo "== fuzz for ${SECS}s, $JOBS job(s); log $LOG"
set +e
# Fork mode: a crashing input is saved and fuzzing goes on, so one run can find several.
(cd "$BUILD" && "$BUILD/fuzz/dravel_select_fuzzer" \
  -fork="$JOBS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$SECS" \
  -dict="$ROOT/fuzz/sql.dict" \
  -max_len=4096 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$ARTIFACTS/" \
  -print_final_stats=1 \
  "$CORPUS") >"$LOG" 2>&1
fuzz_rc=$?
set -e
grep -E '^#[0-9]+' "$LOG" | tail -n 3 || true

# Executions: the last progress line of fork mode ("#RUNS: cov: ...").
runs="$(grep -oE '^#[0-9]+' "$LOG" | tail -n 1 | tr -d '#')"
runs="${runs:-0}"
mapfile -t found < <(find "$ARTIFACTS" -maxdepth 1 -type f \
  \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
  ! -name '*.txt' -newer "$STAMP" | sort)
crashes=0 timeouts=0 ooms=0
declare -A kinds=()
for f in "${found[@]}"; do
  case "$(basename "$f")" in
    timeout-*) timeouts=$((timeouts + 1)) ;;
    oom-*) ooms=$((ooms + 1)) ;;
    *) crashes=$((crashes + 1)) ;;
  esac
  # Run the input again to keep its full report beside it (fork mode keeps only one line).
  ASAN_OPTIONS="dedup_token_length=3${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    timeout 60 "$BUILD/fuzz/dravel_select_fuzzer" -timeout=10 -rss_limit_mb=2048 "$f" \
    >"$f.txt" 2>&1 || true
  # Kind of failure: the round-trip message, else the sanitizer's summary (place and function).
  kind="$(grep -m1 -E '^==== SQL round trip failure' "$f.txt" || true)"
  [ -n "$kind" ] || kind="$(grep -m1 -E '^SUMMARY:' "$f.txt" || true)"
  [ -n "$kind" ] || kind="$(grep -m1 -E 'ERROR:' "$f.txt" | sed -E 's/==[0-9]+==//; s/0x[0-9a-f]+//g' || true)"
  kinds["${kind:-unknown}"]=1
  echo "found: $f"
  echo "  ${kind:-no report; see $f.txt}"
done
if [ "$fuzz_rc" -ne 0 ] && [ "${#found[@]}" -eq 0 ]; then
  echo "fuzzer exited with $fuzz_rc without saving an input; see $LOG"
  crashes=$((crashes + 1))
fi
echo "corpus: $(find "$CORPUS" -type f | wc -l) inputs in $CORPUS"
[ "$deep_ok" = 1 ] || echo "deep-input check FAILED"
if [ "${#found[@]}" -gt 0 ]; then
  echo "kinds of failure: ${#kinds[@]}; reports in $ARTIFACTS/*.txt"
  for k in "${!kinds[@]}"; do echo "  $k"; done
fi
echo "fuzz: $runs runs, $crashes crashes, $timeouts timeouts, $ooms ooms"
if [ "$deep_ok" != 1 ] || [ $((crashes + timeouts + ooms)) -ne 0 ]; then exit 1; fi
exit 0
