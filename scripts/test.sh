#!/usr/bin/env bash
# Installs what is missing, builds everything in Release and runs every test. The demo's tests
# run against a throw-away PostgreSQL cluster started here and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDRAVEL_BUILD_TESTS=ON -DDRAVEL_BUILD_BENCH=ON
cmake --build build -j"$(nproc)"

pg_dir="$(mktemp -d /tmp/dravel-pg.XXXXXX)"
trap 'scripts/pg-cluster.sh stop "$pg_dir"' EXIT
cluster="$(scripts/pg-cluster.sh start "$pg_dir")"
read -r DRAVEL_PG_HOST DRAVEL_PG_PORT <<<"$cluster"
export DRAVEL_PG_HOST DRAVEL_PG_PORT
ctest --test-dir build --output-on-failure -j"$(nproc)"
