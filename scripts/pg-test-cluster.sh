#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests, in a folder of its own:
# socket only (no TCP), locale C.UTF-8, run as the `postgres` system user,
# durability off (it is thrown away), no autovacuum (a worker in a test's
# database would keep the test's role from dropping it), a small WAL (every
# clone of a template is written to it whole; the disk stays free). The tests
# connect as `quirmak`, a role that is not a superuser but may create
# databases, with a random password kept in a libpq password file in the
# folder; the templates make it a member of TALVO_USER, as an administrator
# makes each person who uses the system.
#
#   dir=$(mktemp -d)
#   bash scripts/pg-test-cluster.sh start "$dir"
#   eval "$(bash scripts/pg-test-cluster.sh env "$dir")"     # QUIRMAK_TEST_PG, PGPASSFILE
#   bash scripts/pg-test-cluster.sh templates "$dir" build/host/quirmak-host
#   (cd build && ctest -L embedded_db)                      # now against the server
#   bash scripts/pg-test-cluster.sh stop "$dir"             # stops it and removes the folder
#
# templates builds, as tests/support/test_server.h expects:
#   quirmak_orafce    an empty database where an administrator ran the
#                     administrator's script (CREATE EXTENSION orafce, the
#                     role TALVO_USER, …)
#   quirmak_template  a copy of it where `quirmak-host init-db` installed
#                     TALVO with the demo data
# and closes both to connections: a template cannot be cloned while anyone is
# connected to it.
#
# Run as root (as CI does) or as a user who may run `sudo` without a password
# prompt (for `sudo -u postgres` and for making the folders of the cluster).
#
# QUIRMAK_TEST_PG names the database `quirmak` (owned by the role, with
# orafce): the tests clone the templates from there, and tests that need only
# a scratch schema make it there.
set -euo pipefail

PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}
ROLE=quirmak
here=$(cd "$(dirname "$0")/.." && pwd)

as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else sudo -n -u postgres -- "$@"; fi
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}
usage() {
  echo "uso: $0 start DIR | env DIR | templates DIR QUIRMAK_HOST | stop DIR" >&2
  exit 2
}
# psql as the superuser (peer authentication over the cluster's socket).
psql_admin() {
  local db=$1
  shift
  as_postgres "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir/sock" -d "$db" "$@"
}

[ $# -ge 2 ] || usage
cmd=$1
if [ "$cmd" = stop ] && [ ! -d "$2" ]; then exit 0; fi
dir=$(cd "$2" && pwd)

case "$cmd" in
start)
  if [ ! -x "$PGBIN/initdb" ]; then
    echo "PostgreSQL 15 não está instalado ($PGBIN/initdb): rode scripts/install-deps.sh" >&2
    exit 1
  fi
  chmod 755 "$dir"
  as_root install -d -o postgres -g postgres -m 700 "$dir/data"
  as_root install -d -o postgres -g postgres -m 755 "$dir/sock"
  as_postgres "$PGBIN/initdb" -D "$dir/data" -U postgres --locale=C.UTF-8 --encoding=UTF8 \
    --auth-local=peer --auth-host=reject >/dev/null
  # The superuser by the system user's name; everyone else by password.
  printf 'local all postgres peer\nlocal all all scram-sha-256\n' | as_postgres tee "$dir/data/pg_hba.conf" >/dev/null
  as_postgres tee -a "$dir/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/sock'
unix_socket_permissions = 0777
max_connections = 300
fsync = off
synchronous_commit = off
autovacuum = off
max_wal_size = 48MB
min_wal_size = 32MB
log_checkpoints = off
full_page_writes = off
log_min_messages = warning
EOF
  as_postgres "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/data/server.log" -w -t 60 start >/dev/null
  password=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
  # The password goes through standard input, never on a command line.
  printf "CREATE ROLE %s LOGIN CREATEDB PASSWORD '%s';\n" "$ROLE" "$password" | psql_admin postgres -f -
  umask 077
  printf '*:*:*:%s:%s\n' "$ROLE" "$password" >"$dir/pgpass"
  # The tests' own database (QUIRMAK_TEST_PG): where they clone the templates
  # from and where the translator's and the driver's tests make scratch
  # schemas; orafce as an administrator creates it.
  psql_admin postgres -c "CREATE DATABASE $ROLE OWNER $ROLE"
  psql_admin "$ROLE" -c "CREATE EXTENSION orafce"
  ;;
env)
  echo "export QUIRMAK_TEST_PG='host=$dir/sock dbname=$ROLE user=$ROLE'"
  echo "export PGPASSFILE='$dir/pgpass'"
  ;;
templates)
  [ $# -eq 3 ] || usage
  host_exe=$3
  psql_admin postgres -c "CREATE DATABASE quirmak_orafce OWNER $ROLE"
  psql_admin quirmak_orafce -f - <"$here/embedded_db/sql/postgres/admin_00_superuser.sql"
  # The administrator's script makes the role that the libraries set
  # (TALVO_USER); the tests' role is one of the people who use the system.
  psql_admin postgres -c "GRANT talvo_user TO $ROLE"
  psql_admin postgres -c "CREATE DATABASE quirmak_template TEMPLATE quirmak_orafce OWNER $ROLE"
  PGPASSFILE="$dir/pgpass" "$host_exe" init-db "host=$dir/sock dbname=quirmak_template user=$ROLE"
  psql_admin postgres -c "ALTER DATABASE quirmak_orafce WITH IS_TEMPLATE true ALLOW_CONNECTIONS false" \
    -c "ALTER DATABASE quirmak_template WITH IS_TEMPLATE true ALLOW_CONNECTIONS false"
  ;;
stop)
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_postgres "$PGBIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
  fi
  as_root rm -rf "$dir"
  ;;
*)
  usage
  ;;
esac
