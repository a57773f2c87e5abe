# Shared by the run and test scripts: packages and the build.
set -euo pipefail

QUELVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${QUELVO_BUILD_DIR:-$QUELVO_ROOT/build}"

# Debian 12 packages the station needs to build and run.
RUN_PACKAGES=(build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  unixodbc tdsodbc libbenchmark-dev sqlite3 libsqlite3-dev libpq-dev
  qt6-serialport-dev libcups2-dev libzint-dev libxlsxwriter-dev fonts-liberation
  libfprint-2-dev libglib2.0-dev qt6-charts-dev libqt6opengl6-dev)
# And what the test suite needs on top.
TEST_PACKAGES=(postgresql odbc-postgresql socat cups zbar-tools poppler-utils python3-openpyxl)
# Node.js and npm for the T-SQL parsers of the tests, from Debian when the
# machine has no npm of its own (a Node.js installed some other way brings
# its npm, and Debian's would clash with it).
NODE_PACKAGES=(nodejs npm)

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_quelvo() {
  echo "== building in $BUILD_DIR"
  cmake -S "$QUELVO_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)"
}

# Starts a throw-away PostgreSQL cluster on 127.0.0.1 for this script's run
# and stops it when the script ends. Sets PG_PORT, PG_USER and PG_PASSWORD
# (a superuser with a password, checked over TCP).
#
#   start_pg_cluster USER [durable]
#
# Without "durable" the cluster runs with fsync off: it lives for one run and
# holds nothing worth keeping, and the tests commit a lot. "durable" keeps the
# server's own defaults (fsync and synchronous_commit on), so that a commit
# costs what it costs on a shop's server: the benchmarks run that way.
start_pg_cluster() {
  PG_USER="$1"
  local durability="-c fsync=off"
  if [ "${2:-}" = durable ]; then
    durability="-c fsync=on -c synchronous_commit=on"
  fi
  PG_PASSWORD="$PG_USER-$RANDOM-$RANDOM"
  PG_BIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
  PG_DIR="$(mktemp -d /tmp/quelvo-pg.XXXXXX)"
  as_pg=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres: "$PG_DIR"
    as_pg=(runuser -u postgres --)
  fi
  PG_PORT=55432
  while (exec 3<>"/dev/tcp/127.0.0.1/$PG_PORT") 2>/dev/null; do PG_PORT=$((PG_PORT + 1)); done
  trap stop_pg_cluster EXIT

  echo "== PostgreSQL on 127.0.0.1:$PG_PORT"
  echo "$PG_PASSWORD" >"$PG_DIR/pw"
  [ ${#as_pg[@]} -eq 0 ] || chown postgres: "$PG_DIR/pw"
  "${as_pg[@]}" "$PG_BIN/initdb" -D "$PG_DIR/data" -U "$PG_USER" --pwfile="$PG_DIR/pw" \
    --auth-host=scram-sha-256 --auth-local=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
  "${as_pg[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/log" -w -o \
    "-c listen_addresses=127.0.0.1 -p $PG_PORT -c unix_socket_directories=$PG_DIR $durability -c max_connections=200" \
    start >/dev/null
}

stop_pg_cluster() {
  "${as_pg[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
}

# The T-SQL parsers the SQL Server test reads the station's statements with
# (tests/sqlserver/tsql), installed from the npm registry into $BUILD_DIR/tsql.
install_tsql_parsers() {
  command -v npm >/dev/null 2>&1 || install_packages "${NODE_PACKAGES[@]}"
  local dir="$BUILD_DIR/tsql"
  mkdir -p "$dir"
  cp "$QUELVO_ROOT/tests/sqlserver/tsql/package.json" "$QUELVO_ROOT/tests/sqlserver/tsql/package-lock.json" "$dir/"
  if ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.package-lock.json.quelvo" 2>/dev/null; then
    echo "== installing the T-SQL parsers into $dir"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$dir/node_modules/.package-lock.json.quelvo"
  fi
}
