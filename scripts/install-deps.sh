#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Safe to run again: apt-get only installs what is missing. clang and its
# run-time libraries build the fuzzers (scripts/fuzz.sh); PostgreSQL 15 with
# orafce runs the server half of the tests (scripts/pg-test-cluster.sh).
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev sqlite3 libpq-dev libqrencode-dev nlohmann-json3-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth poppler-utils zbar-tools
  qt6-translations-l10n
  desktop-file-utils
  clang libclang-rt-14-dev
  postgresql-15 postgresql-15-orafce
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
