#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo database if missing and
# starts the demo host on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
DB=${QUIRMAK_DB:-$HOME/.local/share/quirmak/demo.db}
mkdir -p "$(dirname "$DB")"
if [ ! -f "$DB" ]; then
  "${BUILD_DIR:-build}/host/quirmak-host" init-db "$DB"
  # Enough materials to page through in the supplies catalogue.
  "${BUILD_DIR:-build}/host/quirmak-host" demo-materiais "$DB" 350
fi
exec "${BUILD_DIR:-build}/host/quirmak-host" gui "$DB" "$@"
