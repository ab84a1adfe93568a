#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test; then the
# database-facing tests again against a throwaway PostgreSQL server; then the
# non-GUI tests under AddressSanitizer + UndefinedBehaviorSanitizer, then each
# fuzzer for a short time (when clang is installed).
#
# The server (scripts/pg-test-cluster.sh) is started, and its templates built,
# before the tests start, and removed at the end even when a test fails. It
# needs root (as CI runs) or sudo without a password prompt; QUIRMAK_TEST_SERVER=0
# leaves the server half out.
#
# TEST_JOBS (default: every processor) limits how many tests run at once, as
# BUILD_JOBS, ASAN_BUILD_JOBS and FUZZ_BUILD_JOBS limit the builds, on a shared
# machine: BUILD_JOBS=4 ASAN_BUILD_JOBS=4 FUZZ_BUILD_JOBS=4 TEST_JOBS=4 bash scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
export TEST_JOBS=${TEST_JOBS:-$(nproc)}
bash scripts/install-deps.sh
bash scripts/build.sh

# The labels whose tests take their database from the fixture of the
# configured kind, or speak to the server themselves.
server_labels='^(db|sqlite|translator|embedded_db|frame|framework|catalogue|host|postgres|purchase_request|invoice_print|libs)$'
pg_dir=""
if [ "${QUIRMAK_TEST_SERVER:-1}" != 0 ]; then
  pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/quirmak-pg.XXXXXX")
  trap 'bash scripts/pg-test-cluster.sh stop "$pg_dir"' EXIT
  bash scripts/pg-test-cluster.sh start "$pg_dir"
  bash scripts/pg-test-cluster.sh templates "$pg_dir" "$BUILD_DIR/host/quirmak-host"
fi

(cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$TEST_JOBS" --timeout 600)

if [ -n "$pg_dir" ]; then
  echo "== the database-facing tests against the PostgreSQL server"
  (eval "$(bash scripts/pg-test-cluster.sh env "$pg_dir")"
   cd "$BUILD_DIR" &&
   QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$TEST_JOBS" --timeout 120 -L "$server_labels")
fi

bash scripts/sanitize.sh
FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash scripts/fuzz.sh
