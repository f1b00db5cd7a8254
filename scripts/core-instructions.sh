#!/usr/bin/env bash
# Counts with callgrind the instructions of SQL Dravel's parse + generate (SetSQL + GetSQL)
# against its peers on the corpus of dravel_peers_bench, and the growth of the generated
# statements of dravel_scaling_bench (n = 100 to 12800). It prints the ratios of instructions to
# the peers (INFO lines: the targets of 1/3 of sqlite3_prepare_v2 and 1/10 of libpg_query's parse
# + deparse are on time, and the peers run more instructions per cycle than ours, so
# scripts/bench.sh judges them) and a PASS/FAIL line per family for the growth: every doubling of
# n at most 2.3 times. The same work as the two benchmarks without the noise of timings.
#
#   scripts/core-instructions.sh [--max-n=N]
#
# BUILD_DIR (default: build-bench) names the Release build folder, JOBS the parallel build jobs.
# Needs valgrind and libpg_query. Exits 0 when every growth target is met, 1 when one is missed,
# 2 on a setup error.
set -u -o pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build-bench}"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

command -v valgrind >/dev/null || { echo "valgrind not found" >&2; exit 2; }
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DDRAVEL_BUILD_BENCH=ON \
  -DDRAVEL_BUILD_TESTS=OFF -DDRAVEL_BUILD_FUZZ=OFF -DDRAVEL_BUILD_DESIGNER=OFF >/dev/null || exit 2
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target dravel_core_instructions || exit 2

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/callgrind.out" \
  "$BUILD_DIR/bench/dravel_core_instructions" "$@" >"$out/stdout" 2>"$out/log" || {
  cat "$out/stdout" "$out/log" >&2
  exit 2
}
grep '^corpus:' "$out/stdout"

# One line per dump: its name and its instructions per unit of work (a statement of the corpus,
# or one parse + generate of a generated statement).
for dump in $(ls "$out"/callgrind.out.* | awk -F. '{ print $NF, $0 }' | sort -n | cut -d' ' -f2-); do
  name="$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")"
  total="$(sed -n 's/^\(summary\|totals\): \([0-9]*\).*/\2/p' "$dump" | head -1)"
  echo "$name $total"
done | awk '
  function field(name, key,   parts, i, kv) {
    split(name, parts, "/")
    for (i in parts) { split(parts[i], kv, "="); if (kv[1] == key) return kv[2] }
    return ""
  }
  {
    split($1, p, "/")
    if (p[1] == "peers") {
      peer[p[2]] = $2 / (field($1, "rounds") * field($1, "statements"))
    } else {
      fam = p[2]; n = field($1, "n")
      if (!(fam in seen)) { seen[fam] = 1; order[++families] = fam }
      count[fam, ++steps[fam]] = $2 / field($1, "rounds")
      size[fam, steps[fam]] = n
    }
  }
  END {
    status = 0
    printf "instructions per statement: ours %d, sqlite %d, pg_query %d\n", peer["ours"], peer["sqlite"], peer["pg_query"]
    lite = peer["ours"] / peer["sqlite"]; pg = peer["ours"] / peer["pg_query"]
    printf "  ours/sqlite %.3f (= 1/%.2f), ours/pg_query %.3f (= 1/%.2f)\n", lite, 1 / lite, pg, 1 / pg
    # The peers run more of their instructions per cycle than ours: the targets on time are
    # judged by scripts/bench.sh, the counts here show where the instructions go.
    verdict[++lines] = sprintf("INFO instructions ours/sqlite: %.3f (the target of 1/3 is on time, see scripts/bench.sh)", lite)
    verdict[++lines] = sprintf("INFO instructions ours/pg_query: %.3f (the target of 1/10 is on time, see scripts/bench.sh)", pg)
    print "instructions of one parse + generate of a generated statement, and the ratio to the half:"
    for (f = 1; f <= families; ++f) {
      fam = order[f]; worst = 0
      for (k = 1; k <= steps[fam]; ++k) {
        if (k == 1) { printf "  %-11s %6d %12d\n", fam, size[fam, k], count[fam, k]; continue }
        r = count[fam, k] / count[fam, k - 1]
        if (r > worst) worst = r
        printf "  %-11s %6d %12d   %.2f\n", fam, size[fam, k], count[fam, k], r
      }
      verdict[++lines] = sprintf("%s instructions scaling %s: largest doubling %.2f, limit < 2.3", worst < 2.3 ? "PASS" : "FAIL", fam, worst)
      if (worst >= 2.3) status = 1
    }
    for (i = 1; i <= lines; ++i) print verdict[i]
    exit status
  }'
