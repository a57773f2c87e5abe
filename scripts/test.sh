#!/usr/bin/env bash
# Installs what is missing, builds, starts a throw-away PostgreSQL cluster on
# 127.0.0.1 and runs the whole suite on SQLite and on PostgreSQL.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_quelvo

PG_BIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
PG_DIR="$(mktemp -d /tmp/quelvo-pg.XXXXXX)"
PG_USER=quelvo_test
PG_PASSWORD="test-$RANDOM-$RANDOM"
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$PG_DIR"
  as_pg=(runuser -u postgres --)
fi

PG_PORT=55432
while (exec 3<>"/dev/tcp/127.0.0.1/$PG_PORT") 2>/dev/null; do PG_PORT=$((PG_PORT + 1)); done

stop_cluster() {
  "${as_pg[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
}
trap stop_cluster EXIT

echo "== PostgreSQL on 127.0.0.1:$PG_PORT"
echo "$PG_PASSWORD" >"$PG_DIR/pw"
[ ${#as_pg[@]} -eq 0 ] || chown postgres: "$PG_DIR/pw"
"${as_pg[@]}" "$PG_BIN/initdb" -D "$PG_DIR/data" -U "$PG_USER" --pwfile="$PG_DIR/pw" \
  --auth-host=scram-sha-256 --auth-local=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
"${as_pg[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/log" -w -o \
  "-c listen_addresses=127.0.0.1 -p $PG_PORT -c unix_socket_directories=$PG_DIR -c fsync=off -c max_connections=200" \
  start >/dev/null

export QUELVO_TEST_PG_HOST=127.0.0.1 QUELVO_TEST_PG_PORT="$PG_PORT"
export QUELVO_TEST_PG_USER="$PG_USER" QUELVO_TEST_PG_PASSWORD="$PG_PASSWORD"

cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 900
