#pragma once
// The bytes the process holds on the C heap, as glibc's allocator counts
// them (small blocks and mapped large ones), for tests that bound what a
// structure costs. nullopt where the allocator does not tell (a sanitizer
// brings its own): such a test has nothing to measure there.
//
//   auto before = qk::testing::HeapInUse();
//   auto tree = Build();
//   if (before) EXPECT_LE(*qk::testing::HeapInUse() - *before, limit);
#include <malloc.h>

#include <cstdlib>
#include <optional>

namespace qk::testing {

inline size_t HeapCounted() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

inline std::optional<size_t> HeapInUse() {
    static const bool counts = [] {
        const size_t before = HeapCounted();
        void* probe = std::malloc(1 << 20);
        const size_t during = HeapCounted();
        std::free(probe);
        return probe && during >= before + (1 << 20);
    }();
    if (!counts) return std::nullopt;
    return HeapCounted();
}

} // namespace qk::testing
