// The C heap's allocations counted while a benchmark's frame is measured:
// the benchmark links with -Wl,--wrap=malloc, sets g_count_heap around the
// frame and reads g_heap_calls. Include it in one file of a benchmark only.
#pragma once

#include <cstddef>
#include <cstdint>

inline bool g_count_heap = false;
inline std::uint64_t g_heap_calls = 0;

extern "C" {
void* __real_malloc(std::size_t size);
void* __wrap_malloc(std::size_t size) {
    if (g_count_heap) g_heap_calls++;
    return __real_malloc(size);
}
}
