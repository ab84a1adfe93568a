# The sanitizer build tree that scripts/sanitize.sh and scripts/fuzz.sh share
# (sourced by both): ${ASAN_BUILD_DIR:-build-asan}, every object compiled once
# with AddressSanitizer and UndefinedBehaviorSanitizer. Built by clang, the
# objects also carry libFuzzer's coverage (-fsanitize=fuzzer-no-link, set by
# QUIRMAK_BUILD_FUZZ), so the fuzz targets link the very libraries the
# sanitized tests ran; without clang the tree is built by g++ and has no fuzz
# targets. -O1 and line tables only: what the reports need (a file and line
# for each frame), at a third of the compile time of -O2 -g under the sanitizers.
SANITIZER_BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}

configure_sanitizer_tree() {
  local dir=$1 launcher=() compiler=() fuzz=() flags debug
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if command -v clang++ >/dev/null 2>&1; then
    compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    fuzz=(-DQUIRMAK_BUILD_FUZZ=ON)
    debug="-O1 -gline-tables-only -DNDEBUG"
  else
    compiler=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++)
    fuzz=(-DQUIRMAK_BUILD_FUZZ=OFF)
    debug="-O1 -g1 -DNDEBUG"
  fi
  # A tree configured for another compiler (an older build-asan made by g++) starts afresh.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*${compiler[1]#*=}\$" "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRMAK_BUILD_TESTS=ON -DQUIRMAK_BUILD_BENCH=OFF \
    "${launcher[@]}" "${compiler[@]}" "${fuzz[@]}" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$debug" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$debug" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
}
