#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster on
# 127.0.0.1 and runs the whole suite on SQLite and on PostgreSQL.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_quelvo
install_tsql_parsers

start_pg_cluster quelvo_test

export QUELVO_TEST_PG_HOST=127.0.0.1 QUELVO_TEST_PG_PORT="$PG_PORT"
export QUELVO_TEST_PG_USER="$PG_USER" QUELVO_TEST_PG_PASSWORD="$PG_PASSWORD"

cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 900
