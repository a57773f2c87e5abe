#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster on
# 127.0.0.1, generates the bench shop databases and runs every benchmark on
# SQLite and on PostgreSQL.
#
#   scripts/bench.sh [full|small] [benchmark options...]
#
# The SQLite databases are generated once and kept in $BUILD_DIR/bench-data;
# the PostgreSQL ones live as long as this run's cluster. QUELVO_BENCH_SEED
# picks another generated shop (default 1).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

export QUELVO_BENCH_SIZE="${1:-full}"
[ $# -eq 0 ] || shift
export QUELVO_BENCH_SEED="${QUELVO_BENCH_SEED:-1}"
export QUELVO_BENCH_DATA="$BUILD_DIR/bench-data"

install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_quelvo

# Durable commits, as on a shop's server (the test cluster runs with fsync off).
start_pg_cluster quelvo_bench durable

export QUELVO_BENCH_PG_HOST=127.0.0.1 QUELVO_BENCH_PG_PORT="$PG_PORT"
export QUELVO_BENCH_PG_USER="$PG_USER" QUELVO_BENCH_PG_PASSWORD="$PG_PASSWORD"

for engine in sqlite postgres; do
  echo "== bench database ($QUELVO_BENCH_SIZE, seed $QUELVO_BENCH_SEED) on $engine"
  "$BUILD_DIR/bench/quelvo-benchdb" --engine "$engine" --size "$QUELVO_BENCH_SIZE" --seed "$QUELVO_BENCH_SEED" \
    --data-dir "$QUELVO_BENCH_DATA"
done

for bench in "$BUILD_DIR"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
