// Test support for the framework heaps: a root heap over a block the test
// owns, and capture of the heaps' report and warning text.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "pc_main.h"

namespace heap_test {

// A root heap over a fresh block. The current heap is left unset so that
// plain new in the test (and in GoogleTest) keeps using host memory; tests
// that exercise the routing set it for the lines that need it.
class RootArena {
public:
    explicit RootArena(u32 size = 0x40000) : mSize(size) {
        mBlock = static_cast<u8*>(std::aligned_alloc(32, size));
        const u32 obj = (sizeof(ZKRExpHeap) + 31) & ~31u;
        root = new (mBlock) ZKRExpHeap(mBlock + obj, size - obj, nullptr, false);
        root->mIsRoot = true;
        ZKRHeap::sCurrentHeap = nullptr;
    }
    ~RootArena() {
        if (ZKRHeap::sRootHeap == root) root->destroy();
        ZKRHeap::sRootHeap = nullptr;
        ZKRHeap::sSystemHeap = nullptr;
        ZKRHeap::sCurrentHeap = nullptr;
        ZKRHeap::mErrorHandler = nullptr;
        std::free(mBlock);
    }
    RootArena(const RootArena&) = delete;
    RootArena& operator=(const RootArena&) = delete;

    ZKRExpHeap* root;

private:
    u8* mBlock;
    u32 mSize;
};

// Runs f with the terminal report switched on and returns what it printed.
inline std::string captureText(const std::function<void()>& f) {
    s32 old = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    f();
    std::string out = testing::internal::GetCapturedStdout();
    g_pc_verbose = old;
    return out;
}

inline std::string hex8(const void* p) {
    char buf[16];
    snprintf(buf, sizeof buf, "%08x", static_cast<u32>(reinterpret_cast<uintptr_t>(p)));
    return buf;
}

inline std::string hex8(u32 v) {
    char buf[16];
    snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

}  // namespace heap_test
