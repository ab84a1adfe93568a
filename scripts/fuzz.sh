#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang in the sanitizer tree that
# scripts/sanitize.sh builds its tests in (${FUZZ_BUILD_DIR:-build-asan}, see
# scripts/sanitizer-tree.sh: the libraries are compiled once for both) and runs
# each one for FUZZ_SECONDS (default 20) on its seed corpus, after replaying the
# inputs that once found a fault (fuzz/<target>/regressions).
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh            # longer
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh translator # one target
# New corpus entries go to ${FUZZ_BUILD_DIR}/corpus/<target> (not into the repo);
# a crash leaves its input in ${FUZZ_BUILD_DIR}/artifacts and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ not found, the fuzzers are skipped (scripts/install-deps.sh installs clang)."
  exit 0
fi
source scripts/sanitizer-tree.sh
BUILD_DIR=${FUZZ_BUILD_DIR:-$SANITIZER_BUILD_DIR}
SECONDS_EACH=${FUZZ_SECONDS:-20}
JOBS=${FUZZ_BUILD_JOBS:-$(nproc)}
targets=(translator filter_criterion cnab_return format_masks soap_reply)
[ $# -gt 0 ] && targets=("$@")

configure_sanitizer_tree "$BUILD_DIR"
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$BUILD_DIR/artifacts"
pids=()
for t in "${targets[@]}"; do
  exe="$BUILD_DIR/fuzz/fuzz_$t"
  if [ -d "fuzz/$t/regressions" ] && [ -n "$(ls -A "fuzz/$t/regressions")" ]; then
    echo "== $t: replaying fuzz/$t/regressions"
    "$exe" -runs=1 -timeout=10 "fuzz/$t/regressions"/* >"$BUILD_DIR/fuzz_$t.regressions.log" 2>&1 ||
      { cat "$BUILD_DIR/fuzz_$t.regressions.log"; echo "fuzz.sh: $t fails on a kept regression input"; exit 1; }
  fi
  mkdir -p "$BUILD_DIR/corpus/$t"
  echo "== $t: ${SECONDS_EACH} s"
  "$exe" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$BUILD_DIR/artifacts/$t-" "$BUILD_DIR/corpus/$t" "fuzz/$t/corpus" \
    >"$BUILD_DIR/fuzz_$t.log" 2>&1 &
  pids+=("$!")
done
status=0
for i in "${!pids[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "== $t: $(grep -E '^Done [0-9]+ runs' "$BUILD_DIR/fuzz_$t.log" || echo done)"
  else
    status=1
    tail -n 60 "$BUILD_DIR/fuzz_$t.log"
    echo "fuzz.sh: $t found a fault; the input is in $BUILD_DIR/artifacts/"
  fi
done
exit $status
