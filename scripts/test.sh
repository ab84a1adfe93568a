#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test; then the
# non-GUI tests under AddressSanitizer + UndefinedBehaviorSanitizer, then each
# fuzzer for a short time (when clang is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
(cd "${BUILD_DIR:-build}" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${TEST_JOBS:-$(nproc)}" --timeout 600)
bash scripts/sanitize.sh
FUZZ_SECONDS=${FUZZ_SECONDS:-20} bash scripts/fuzz.sh
