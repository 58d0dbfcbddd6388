// The one rule for what a registered object points at: a display list of
// the disc's data is walked only where it ends inside its object, and
// everything it calls, branches to or reads by a host address lies in
// registered objects.
#include "pc_data_checks.h"

#include "pc_data_objects.h"
#include "pc_main.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct Cmd {
    u64 w0, w1;
};

u64 at(const void* p) { return static_cast<u64>(reinterpret_cast<uintptr_t>(p)); }

constexpr u64 kEnd = 0xDF000000u, kSync = 0xE7000000u, kCall = 0xDE000000u, kBranch = 0xDE010000u;
constexpr u64 kNative = 0xDE020000u, kMatrix = 0xDA380003u, kImage = 0xFD100000u, kSegment8 = 0xDB060020u;
constexpr u64 kHalf1 = 0xE1000000u, kBranchZ = 0x04000000u, kViewport = 0xDC080008u, kLight = 0xDC08060Au;
u64 vertices(u32 n) { return 0x01000000u | n << 12 | (2 * n); }

// The disc's data, each an object of its own.
alignas(16) Cmd head[4];
alignas(16) Cmd ends[2];
alignas(16) Cmd never_ends[2];
alignas(16) u8 verts[3 * 16];
alignas(16) u8 matrix[64];
alignas(16) u8 texels[32];
const PCDataObjectRegistration head_reg(head, sizeof head, PC_DATA_OBJECT_LIST, "checks_head"),
    ends_reg(ends, sizeof ends, PC_DATA_OBJECT_LIST, "checks_ends"),
    never_reg(never_ends, sizeof never_ends, PC_DATA_OBJECT_LIST, "checks_never_ends"),
    verts_reg(verts, sizeof verts, 0, "checks_verts"), matrix_reg(matrix, sizeof matrix, 0, "checks_matrix"),
    texels_reg(texels, sizeof texels, 0, "checks_texels");
// The program's own, in no object.
alignas(16) Cmd own_list[1] = {{kEnd, 0}};
alignas(16) u8 own_data[64];

// A chain of lists, each calling the next, the last ending.
constexpr int kChain = 21;
alignas(16) Cmd chain[kChain][2];
const PCDataObjectRegistration chain_reg(chain, sizeof chain, PC_DATA_OBJECT_LIST, "checks_chain");

// A list of 2^17 commands.
constexpr u32 kBig = 1u << 17;
alignas(16) Cmd big[kBig];
const PCDataObjectRegistration big_reg(big, sizeof big, PC_DATA_OBJECT_LIST, "checks_big");

}  // namespace

TEST(DataChecks, AListFitsWhenWhatItCallsAndReadsLiesInRegisteredObjects) {
    ends[0] = {kSync, 0};
    ends[1] = {kEnd, 0};
    never_ends[0] = never_ends[1] = {kSync, 0};
    struct Case {
        const char* what;
        Cmd first, second;
        bool fits;
    };
    const Case cases[] = {
        {"it ends", {kSync, 0}, {kEnd, 0}, true},
        {"it never ends", {kSync, 0}, {kSync, 0}, false},
        {"it calls a list that ends", {kCall, at(ends)}, {kEnd, 0}, true},
        {"it calls a list that never ends", {kCall, at(never_ends)}, {kEnd, 0}, false},
        {"it calls a list in no object", {kCall, at(own_list)}, {kEnd, 0}, false},
        {"it calls itself", {kCall, at(head)}, {kEnd, 0}, false},
        {"it calls through a segment, which the walk resolves", {kCall, 0x08000000u}, {kEnd, 0}, true},
        {"it calls through the first segment the walk resolves", {kCall, 0x03000000u}, {kEnd, 0}, true},
        {"it calls the last address of the segments", {kCall, 0x0FFFFFF0u}, {kEnd, 0}, true},
        {"it calls just below the segments, no object", {kCall, 0x02FFFFF0u}, {kEnd, 0}, false},
        {"it calls just above the segments, no object", {kCall, 0x10000000u}, {kEnd, 0}, false},
        {"it calls nothing, which the walk drops", {kCall, 0}, {kEnd, 0}, true},
        {"it branches to a list that ends", {kBranch, at(ends)}, {kSync, 0}, true},
        {"it branches to a list in no object", {kBranch, at(own_list)}, {kSync, 0}, false},
        {"its depth test branches to a list that ends", {kHalf1, at(ends)}, {kBranchZ, 0}, true},
        {"its depth test branches to a list in no object", {kHalf1, at(own_list)}, {kBranchZ, 0}, false},
        {"it hands the native lists all of an object", {kNative | 32, at(texels)}, {kEnd, 0}, true},
        {"it hands them more than the object holds", {kNative | 33, at(texels)}, {kEnd, 0}, false},
        {"it loads the vertices of their object", {vertices(3), at(verts)}, {kEnd, 0}, true},
        {"it loads a vertex past them", {vertices(3), at(verts + 16)}, {kEnd, 0}, false},
        {"it loads vertices of no object", {vertices(1), at(own_data)}, {kEnd, 0}, false},
        {"it loads no vertices from its object's last byte", {vertices(0), at(verts + 47)}, {kEnd, 0}, true},
        {"it loads no vertices from no object", {vertices(0), at(own_data)}, {kEnd, 0}, false},
        {"it loads vertices through a segment", {vertices(30), 0x0A000000u}, {kEnd, 0}, true},
        {"its matrix lies in its object", {kMatrix, at(matrix)}, {kEnd, 0}, true},
        {"its matrix runs past its object", {kMatrix, at(matrix + 8)}, {kEnd, 0}, false},
        {"its matrix lies in no object", {kMatrix, at(own_data)}, {kEnd, 0}, false},
        {"its viewport lies in no object", {kViewport, at(own_data)}, {kEnd, 0}, false},
        {"its light lies in an object", {kLight, at(texels)}, {kEnd, 0}, true},
        {"its light runs past its object", {kLight, at(texels + 24)}, {kEnd, 0}, false},
        {"its light lies in no object", {kLight, at(own_data)}, {kEnd, 0}, false},
        {"its texture image lies in an object", {kImage, at(texels + 31)}, {kEnd, 0}, true},
        {"its texture image lies in no object", {kImage, at(own_data)}, {kEnd, 0}, false},
        {"it points segment 8 into an object", {kSegment8, at(texels)}, {kEnd, 0}, true},
        {"it points segment 8 at no object", {kSegment8, at(own_data)}, {kEnd, 0}, false},
        {"its palette lies in no object", {0xF0800010u, at(own_data)}, {kEnd, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        head[0] = c.first;
        head[1] = c.second;
        head[2] = head[3] = {kSync, 0};
        EXPECT_EQ(pc_data_list_fits(head) != 0, c.fits);
    }
    // A list of the program's own, in no object, is not the disc's to check.
    EXPECT_FALSE(pc_data_list_fits(own_list));
    EXPECT_FALSE(pc_data_list_fits(nullptr));
}

// Calls nest as deep as the walk's stack holds them, and no deeper.
TEST(DataChecks, CallsNestAsDeepAsTheWalkHoldsThem) {
    for (int depth : {18, 19}) {
        SCOPED_TRACE(depth);
        for (int i = 0; i < kChain; i++) chain[i][0] = chain[i][1] = {kEnd, 0};
        for (int i = 0; i < depth; i++) chain[i][0] = {kCall, at(chain[i + 1])};
        EXPECT_EQ(pc_data_list_fits(chain[0]) != 0, depth <= 18);
    }
}

// A tree of calls is walked up to a number of commands far past any the
// disc holds: a list that calls a list of 2^17 commands seven times fits,
// eight times does not.
TEST(DataChecks, ATreeOfCallsPastAnyTheDiscHoldsDoesNotFit) {
    for (u32 i = 0; i + 1 < kBig; i++) big[i] = {kSync, 0};
    big[kBig - 1] = {kEnd, 0};
    for (int calls : {7, 8}) {
        SCOPED_TRACE(calls);
        for (int i = 0; i < kChain; i++) chain[i][0] = chain[i][1] = {kEnd, 0};
        // chain[0..4] as one list of eight calls and its end.
        Cmd* list = chain[0];
        for (int i = 0; i < calls; i++) list[i] = {kCall, at(big)};
        EXPECT_EQ(pc_data_list_fits(list) != 0, calls == 7);
    }
}

// An object refused is named once, however many others are refused before
// it is refused again (every refused call of a list asks each frame).
TEST(DataChecks, ARefusalStaysNamedAmongThousandsOfOthers) {
    static u8 objects[3000];
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    for (int round = 0; round < 2; round++)
        for (u8& o : objects) pc_data_refuse(&o, 1, "checks object");
    const std::string out = testing::internal::GetCapturedStdout();
    g_pc_verbose = verbose;
    size_t lines = 0;
    for (char c : out) lines += c == '\n';
    EXPECT_EQ(lines, sizeof objects);
}
