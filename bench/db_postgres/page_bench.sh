#!/usr/bin/env bash
# Runs the server page benchmark (qk_page_postgres_bench) against the server of
# QUIRMAK_TEST_PG, or, when it is not set, against a throwaway cluster started
# here (scripts/pg-test-cluster.sh: root or sudo without a password prompt) and
# removed at the end, with its data.
#
#   bench/db_postgres/page_bench.sh [BUILD_DIR] [benchmark options…]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
shift || true
bench="$BUILD/bench/db_postgres/qk_page_postgres_bench"
if [ ! -x "$bench" ]; then
  echo "$bench not built" >&2
  exit 1
fi
if [ -z "${QUIRMAK_TEST_PG:-}" ]; then
  if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    echo "no server: QUIRMAK_TEST_PG is not set and a throwaway cluster needs root or sudo" >&2
    exit 0
  fi
  pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/quirmak-bench-pg.XXXXXX")
  trap 'bash scripts/pg-test-cluster.sh stop "$pg_dir"' EXIT
  echo "starting a throwaway server in $pg_dir ..." >&2
  bash scripts/pg-test-cluster.sh start "$pg_dir" >&2
  bash scripts/pg-test-cluster.sh templates "$pg_dir" "$BUILD/host/quirmak-host" >&2
  eval "$(bash scripts/pg-test-cluster.sh env "$pg_dir")"
fi
"$bench" "$@"
