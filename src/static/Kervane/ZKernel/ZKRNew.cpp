// Global new and delete. Plain `new` on the thread that built the root heap
// allocates from the current heap; every other allocation of the process
// (before the root exists, on the port's own threads, when no current heap
// is set, when the heap is full, or made by a library the program loaded) is
// host memory. delete tells the two
// apart by address: blocks inside the root heap's area go back to their
// heap, anything else to the host allocator.
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Kervane/ZKernel/ZKRHeap.h"
#include "pc_main.h"

namespace {

// Host code may keep any fundamental type in what new returns.
const s32 kNewAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

pthread_t s_heap_thread;
std::atomic<bool> s_have_heap_thread{false};

// Framework blocks deleted off the heap thread, chained through their first
// word (every block holds at least eight bytes).
std::atomic<void*> s_deferred{nullptr};

bool on_heap_thread() {
    return s_have_heap_thread.load(std::memory_order_acquire) && pthread_equal(pthread_self(), s_heap_thread);
}

void defer_free(void* ptr) {
    void* head = s_deferred.load(std::memory_order_relaxed);
    do {
        *static_cast<void**>(ptr) = head;
    } while (!s_deferred.compare_exchange_weak(head, ptr, std::memory_order_release, std::memory_order_relaxed));
}

void* host_alloc(size_t size, size_t alignment, bool nothrow) {
    if (size == 0) size = 1;
    void* p;
    if (alignment <= static_cast<size_t>(kNewAlignment)) {
        p = malloc(size);
    } else {
        p = aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    if (p == nullptr && !nothrow) {
        fputs("out of host memory\n", stderr);
        abort();
    }
    return p;
}

// The program exports its symbols, so the libraries it loads call this new
// too: the graphics driver's shader compiler, for one, on the main thread
// while a frame draws. Their blocks must not come from the game's heaps: they
// would fill them, and what the game can allocate would then depend on when
// the driver happens to compile. Only calls from the program's own image
// (when its extent is known) take heap memory.
bool from_program(const void* caller) {
    if (pc_image_base == nullptr || pc_image_end == nullptr) return true;
    return pc_in_image(caller);
}

void* route_alloc(size_t size, size_t alignment, bool nothrow, const void* caller) {
    if (on_heap_thread() && from_program(caller)) {
        ZKRDrainDeferredFrees();
        if (ZKRHeap::getCurrentHeap() != nullptr && size <= 0x7FFFFFFFu) {
            s32 align = alignment > static_cast<size_t>(kNewAlignment) ? static_cast<s32>(alignment) : kNewAlignment;
            if (void* p = ZKRHeap::alloc(static_cast<u32>(size), align, nullptr)) return p;
            // The heap has reported the failure; host memory keeps the
            // caller alive, since a plain new-expression may not yield null.
        }
    }
    return host_alloc(size, alignment, nothrow);
}

void route_free(void* ptr) {
    if (ptr == nullptr) return;
    if (ZKRIsHeapMemory(ptr)) {
        if (on_heap_thread()) {
            ZKRDrainDeferredFrees();
            ZKRHeap::free(ptr, nullptr);
        } else {
            // The heaps are not locked against other threads.
            defer_free(ptr);
        }
        return;
    }
    free(ptr);
}

}  // namespace

bool ZKRIsHeapMemory(const void* ptr) {
    ZKRHeap* root = ZKRHeap::getRootHeap();
    if (root == nullptr) return false;
    const u8* p = static_cast<const u8*>(ptr);
    return p >= root->mStart && p < root->mEnd;
}

void ZKRSetHeapThread() {
    s_heap_thread = pthread_self();
    s_have_heap_thread.store(true, std::memory_order_release);
}

void ZKRDrainDeferredFrees() {
    // Only the heap thread touches the heaps.
    if (s_deferred.load(std::memory_order_relaxed) == nullptr || !on_heap_thread()) return;
    void* p = s_deferred.exchange(nullptr, std::memory_order_acquire);
    while (p != nullptr) {
        void* next = *static_cast<void**>(p);
        ZKRHeap::free(p, nullptr);
        p = next;
    }
}

ZKRHeap* ZKRGetCurrentHeap() { return ZKRHeap::getCurrentHeap(); }
ZKRHeap* ZKRGetSystemHeap() { return ZKRHeap::getSystemHeap(); }

void* ZKRAllocFromSysHeap(u32 size, s32 alignment) {
    ZKRHeap* heap = ZKRHeap::getSystemHeap();
    return heap != nullptr ? heap->alloc(size, alignment) : nullptr;
}

void* ZKRAllocFromHeap(ZKRHeap* heap, u32 size, s32 alignment) { return ZKRHeap::alloc(size, alignment, heap); }

void ZKRFree(void* ptr) { ZKRHeap::free(ptr, nullptr); }

void ZKRFreeToHeap(ZKRHeap* heap, void* ptr) { ZKRHeap::free(ptr, heap); }

void ZKRFreeToSysHeap(void* ptr) {
    ZKRHeap* heap = ZKRHeap::getSystemHeap();
    if (heap != nullptr) heap->free(ptr);
}

void* operator new(size_t size, ZKRHeap* heap, int alignment) noexcept {
    if (size > 0xFFFFFFFFu) return nullptr;
    return ZKRHeap::alloc(static_cast<u32>(size), alignment, heap);
}
void* operator new[](size_t size, ZKRHeap* heap, int alignment) noexcept {
    if (size > 0xFFFFFFFFu) return nullptr;
    return ZKRHeap::alloc(static_cast<u32>(size), alignment, heap);
}
void operator delete(void* ptr, ZKRHeap*, int) { ZKRHeap::free(ptr, nullptr); }
void operator delete[](void* ptr, ZKRHeap*, int) { ZKRHeap::free(ptr, nullptr); }

// The code that called the new below.
#define NEW_CALLER __builtin_return_address(0)

void* operator new(size_t size) { return route_alloc(size, kNewAlignment, false, NEW_CALLER); }
void* operator new[](size_t size) { return route_alloc(size, kNewAlignment, false, NEW_CALLER); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return route_alloc(size, kNewAlignment, true, NEW_CALLER); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return route_alloc(size, kNewAlignment, true, NEW_CALLER); }
void* operator new(size_t size, std::align_val_t al) { return route_alloc(size, static_cast<size_t>(al), false, NEW_CALLER); }
void* operator new[](size_t size, std::align_val_t al) { return route_alloc(size, static_cast<size_t>(al), false, NEW_CALLER); }
void* operator new(size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return route_alloc(size, static_cast<size_t>(al), true, NEW_CALLER);
}
void* operator new[](size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return route_alloc(size, static_cast<size_t>(al), true, NEW_CALLER);
}

void operator delete(void* ptr) noexcept { route_free(ptr); }
void operator delete[](void* ptr) noexcept { route_free(ptr); }
void operator delete(void* ptr, size_t) noexcept { route_free(ptr); }
void operator delete[](void* ptr, size_t) noexcept { route_free(ptr); }
void operator delete(void* ptr, const std::nothrow_t&) noexcept { route_free(ptr); }
void operator delete[](void* ptr, const std::nothrow_t&) noexcept { route_free(ptr); }
void operator delete(void* ptr, std::align_val_t) noexcept { route_free(ptr); }
void operator delete[](void* ptr, std::align_val_t) noexcept { route_free(ptr); }
void operator delete(void* ptr, size_t, std::align_val_t) noexcept { route_free(ptr); }
void operator delete[](void* ptr, size_t, std::align_val_t) noexcept { route_free(ptr); }
void operator delete(void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { route_free(ptr); }
void operator delete[](void* ptr, std::align_val_t, const std::nothrow_t&) noexcept { route_free(ptr); }
