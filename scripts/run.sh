#!/usr/bin/env bash
# Builds the project and writes the bundled sample statement in the designer's layout.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDRAVEL_BUILD_TESTS=OFF -DDRAVEL_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)" --target dravel-sql
build/tools/dravel-sql format --keywords upper --lf tools/sample.sql
