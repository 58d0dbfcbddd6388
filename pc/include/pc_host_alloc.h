// An allocator for the port's own containers that must not draw on the
// game's heaps. Plain new on the game's thread takes memory from the game's
// current heap, which keeps only a small reserve beside the game's arenas;
// what the port keeps across calls (a card write's saved bytes, say) would
// eat that reserve, and the game's own allocations after it would fail.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

template <class T>
struct PcHostAllocator {
    using value_type = T;
    PcHostAllocator() = default;
    template <class U>
    PcHostAllocator(const PcHostAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = std::malloc(n ? n * sizeof(T) : 1);
        if (p == nullptr) {
            std::fputs("out of host memory\n", stderr);
            std::abort();
        }
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { std::free(p); }
};

template <class T, class U>
bool operator==(const PcHostAllocator<T>&, const PcHostAllocator<U>&) {
    return true;
}
template <class T, class U>
bool operator!=(const PcHostAllocator<T>&, const PcHostAllocator<U>&) {
    return false;
}
