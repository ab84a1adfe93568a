#!/usr/bin/env bash
# Builds the non-GUI tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into ${ASAN_BUILD_DIR:-build-asan} and runs them; any report stops the test
# that made it. The GUI tests (labels ui, frame, framework, host, libs, report:
# everything that needs a QApplication) are left to the normal suite. Only the
# test programs of these labels are built; the tree is the one the fuzzers use
# too (scripts/sanitizer-tree.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-tree.sh
BUILD_DIR=$SANITIZER_BUILD_DIR
labels='^(core|translator|sqlite|db|postgres|embedded_db|bank_slip_core|bank_slip_banks|bank_slip_layouts|bank_slip_pix|http|soap|cargo|transport|provider_server|freight_payment|other_services|risk_management|trip_monitoring)$'
targets=(core_tests translator_tests sqlite_tests db_postgres_tests sqlite_global_connection_exit qk_db_text_tests qk_db_tests embedded_db_tests embedded_db_server_tests bank_slip_core_tests bank_slip_banks_tests bank_slip_layouts_tests bank_slip_pix_tests http_tests soap_tests cargo_tests transport_tests
         provider_server_tests freight_payment_tests other_services_tests risk_management_tests trip_monitoring_tests)
configure_sanitizer_tree "$BUILD_DIR"
cmake --build "$BUILD_DIR" --parallel "${ASAN_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${TEST_JOBS:-$(nproc)}" --timeout 900 -L "$labels"
