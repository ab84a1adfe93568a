#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo database if missing and
# starts the demo host on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
DB=${QUIRMAK_DB:-$HOME/.local/share/quirmak/demo.db}
mkdir -p "$(dirname "$DB")"
[ -f "$DB" ] || "${BUILD_DIR:-build}/host/quirmak-host" init-db "$DB"
exec "${BUILD_DIR:-build}/host/quirmak-host" gui "$DB" "$@"
