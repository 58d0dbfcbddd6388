// The calls of new and new[] a benchmark makes, counted. The program defines
// new itself (its heaps), so a second definition would not link: the count
// goes through link wrappers instead, and a benchmark that includes this
// header (in one file) links with -Wl,--wrap=_Znwm -Wl,--wrap=_Znam.
#pragma once

#include <cstddef>

#include "pc_types.h"

u64 l_heap_allocations = 0;
extern "C" {
void* __real__Znwm(std::size_t size);
void* __real__Znam(std::size_t size);
void* __wrap__Znwm(std::size_t size) {
    l_heap_allocations++;
    return __real__Znwm(size);
}
void* __wrap__Znam(std::size_t size) {
    l_heap_allocations++;
    return __real__Znam(size);
}
}
