#include "graphics/m_disc_store.h"

#include "disc_chain.h"
#include "pc_data_objects.h"
#include "pc_rel_overlay.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::string num(unsigned long long v) { return std::to_string(v); }
u32 low32(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }

// The pointer fields the map writes, apart from every store.
alignas(16) void* ds_pointers[3];
PC_DATA_OBJECT(ds_pointers);

struct Store {
    const char* name;
    u8* begin;
    size_t size;
};

// Built when the test runs, so that the stores are reached the way the
// program's own code reaches them.
std::vector<Store> stores() {
    return {
        {"lists", reinterpret_cast<u8*>(disc_gfx_store), sizeof disc_gfx_store},
        {"vertices", reinterpret_cast<u8*>(disc_vtx_store), sizeof disc_vtx_store},
        {"skeletons", reinterpret_cast<u8*>(disc_skeleton_store), sizeof disc_skeleton_store},
        {"joints", reinterpret_cast<u8*>(disc_joint_store), sizeof disc_joint_store},
        {"animations", reinterpret_cast<u8*>(disc_animation_store), sizeof disc_animation_store},
        {"channel flags", disc_anime_flag_store, sizeof disc_anime_flag_store},
        {"keys", reinterpret_cast<u8*>(disc_key_store), sizeof disc_key_store},
        {"material animations", disc_evw_store, sizeof disc_evw_store},
        {"textures", disc_texture_store, sizeof disc_texture_store},
        {"palettes", reinterpret_cast<u8*>(disc_palette_store), sizeof disc_palette_store},
    };
}

// The disc's bytes: sixteen numbers at 0x80001000, then three pointers:
// into them, just past them, and into nothing the map holds.
const char kSection[] =
    "data0=0x80001000:hex:"
    "101112131415161718191a1b1c1d1e1f"
    "0000000000000000"
    "8000100400000000"
    "8000101000000000"
    "8000200000000000";

// The registry's name of each store, as a line of the loader names it.
const std::map<std::string, std::string> kStoreSymbols = {
    {"lists", "disc_gfx_store"},         {"vertices", "disc_vtx_store"},
    {"skeletons", "disc_skeleton_store"}, {"joints", "disc_joint_store"},
    {"animations", "disc_animation_store"}, {"channel flags", "disc_anime_flag_store"},
    {"keys", "disc_key_store"},          {"material animations", "disc_evw_store"},
    {"textures", "disc_texture_store"},  {"palettes", "disc_palette_store"},
};

Bytes main_image() {
    EXPECT_EQ(pi_test::run_tool("make_disc.py", {"dol.iso", "--dol-section", kSection}), 0);
    Bytes img = pi_test::read_file("dol.iso");
    if (img.size() < 0x424) return {};
    return Bytes(img.begin() + pc_be32(&img[0x420]), img.end());
}

// A map with the numbers bound for `dest` and the three pointers.
Bytes map_for(const u8* dest) {
    std::vector<std::string> a = {"PellavineIvra.relmap", "--anchor", num(low32(&pc_rel_overlay_anchor))};
    auto record = [&](u32 kind, u32 source, u32 size, const void* to) {
        a.push_back("--record");
        a.push_back("0,0," + num(kind) + ",1," + num(source) + "," + num(size) + "," + num(low32(to)));
    };
    record(0, 0x80001000u, 16, dest);
    for (u32 i = 0; i < 3; i++) record(4, 0x80001018u + 8 * i, 8, &ds_pointers[i]);
    EXPECT_EQ(pi_test::run_tool("make_relmap.py", a), 0);
    return pi_test::read_file("PellavineIvra.relmap");
}

std::string refusal(const void* field, u32 address) {
    char line[160];
    snprintf(line, sizeof line, "[PC] relocation map: the pointer for 0x%08X points at 0x%08X, which no record holds\n",
             low32(field), address);
    return line;
}

struct Source {
    Bytes image;
    static u8* load(void* ctx, u32 module, const char*, u32* size) {
        const Bytes& img = static_cast<Source*>(ctx)->image;
        if (module != 0) return nullptr;
        *size = static_cast<u32>(img.size());
        u8* p = static_cast<u8*>(malloc(img.size()));
        memcpy(p, img.data(), img.size());
        return p;
    }
};

}  // namespace

// Each store takes a piece at its very end byte for byte, and a pointer
// into the piece lands the same distance into the store; a pointer just
// past the piece, or into nothing the map holds, is refused with one line
// each. A piece that would cross a store's end is not written at all.
TEST(DiscStores, PiecesAndPointersLandInEveryStoreAndNothingPastItsEnd) {
    pi_test::ScratchDir dir;
    Source src{main_image()};
    ASSERT_FALSE(src.image.empty());
    PCRelSource source{Source::load, &src};
    for (const Store& s : stores()) {
        SCOPED_TRACE(s.name);
        u8* last = s.begin + s.size - 16;
        memset(last, 0, 16);
        memset(ds_pointers, 0xEE, sizeof ds_pointers);
        const Bytes map = map_for(last);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const s32 r = pc_rel_overlay_run(map.data(), map.size(), &source, 0, nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, PC_REL_ASSETS_MISSING);
        for (int i = 0; i < 16; i++) EXPECT_EQ(last[i], 0x10 + i);
        EXPECT_EQ(ds_pointers[0], static_cast<void*>(last + 4));
        void* untouched;
        memset(&untouched, 0xEE, sizeof untouched);
        EXPECT_EQ(ds_pointers[1], untouched);
        EXPECT_EQ(ds_pointers[2], untouched);
        EXPECT_EQ(err, refusal(&ds_pointers[1], 0x80001010u) + refusal(&ds_pointers[2], 0x80002000u));

        // Eight bytes before the end: the piece would leave the store. It
        // alone is left out, named once, and nothing is written; the
        // pointers into it then find no record.
        memset(last, 0, 16);
        const Bytes past = map_for(last + 8);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const s32 past_result = pc_rel_overlay_run(past.data(), past.size(), &source, 0, nullptr);
        const std::string past_err = testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(past_result, PC_REL_ASSETS_MISSING);
        for (int i = 0; i < 16; i++) EXPECT_EQ(last[i], 0);
        char line[200];
        snprintf(line, sizeof line,
                 "[PC] relocation map: %s (%zu bytes) cannot take a record of 16 bytes at +%zu; the record is left "
                 "out\n",
                 kStoreSymbols.at(s.name).c_str(), s.size, s.size - 8);
        EXPECT_EQ(past_err, line + refusal(&ds_pointers[0], 0x80001004u) + refusal(&ds_pointers[1], 0x80001010u) +
                                refusal(&ds_pointers[2], 0x80002000u));
    }
}

// A list is walked only when it starts on a command inside a registered
// object and ends there.
TEST(DiscStores, AListFitsWhenItEndsInsideItsObject) {
    Gfx* end_of_store = disc_gfx_store + DISC_GFX_STORE;
    end_of_store[-2] = Gfx{0xE7000000u, 0};
    end_of_store[-1] = Gfx{0xDF000000u, 0};
    EXPECT_TRUE(disc_list_fits(end_of_store - 2));
    EXPECT_TRUE(disc_list_fits(end_of_store - 1));
    end_of_store[-1] = Gfx{0, 0};
    EXPECT_FALSE(disc_list_fits(end_of_store - 2));  // runs off the store's end
    EXPECT_FALSE(disc_list_fits(reinterpret_cast<const Gfx*>(reinterpret_cast<const u8*>(end_of_store - 2) + 8)));
    static Gfx unregistered[2] = {{0xDF000000u, 0}, {0, 0}};
    EXPECT_FALSE(disc_list_fits(unregistered));
    EXPECT_FALSE(disc_list_fits(nullptr));
}

// Tables that lie in the disc's data objects must hold what the skeleton's
// and the animation's counts read from them; the program's own are taken as
// they are. Two joints, joint 1's y rotation keyed by two keys, the other
// eight channels constant, unless a case says otherwise.
TEST(DiscStores, SkeletonAndAnimationCountsReadWithinTheDiscsTables) {
    alignas(16) static cKF_Joint_R disc_joints[3];
    alignas(16) static u8 disc_flags[2];
    alignas(16) static s16 disc_counts[1];
    alignas(16) static s16 disc_keys[6];
    alignas(16) static s16 disc_consts[8];
    static const PCDataObjectRegistration r1(disc_joints, sizeof disc_joints, 0), r2(disc_flags, sizeof disc_flags, 0),
        r3(disc_counts, sizeof disc_counts, 0), r4(disc_keys, sizeof disc_keys, 0),
        r5(disc_consts, sizeof disc_consts, 0);
    auto fits = [](const cKF_Skeleton_R& s, const cKF_Animation_R& a, u32 capacity) {
        return disc_skeleton_fits(&s, capacity, capacity) && disc_animation_fits(&a, s.num_joints);
    };
    static cKF_Joint_R own_joints[16];
    static u8 own_flags[16];
    static s16 own_counts[8], own_keys[64], own_consts[64];
    struct Case {
        const char* what;
        u8 joints;
        s32 capacity;
        bool own;          // the program's tables instead of the disc's
        u8 root_flags;     // the root's translation keyed too
        s16 keys;          // keys of the first keyed channel
        bool fits;
    };
    const Case cases[] = {
        {"the disc's tables, just big enough", 2, 10, false, 0, 2, true},
        {"one key more than the key table holds", 2, 10, false, 0, 3, false},
        {"a third joint past the joint, flag and constant tables", 3, 10, false, 0, 2, false},
        {"a keyed root asks a second count", 2, 10, false, 0x20, 1, false},
        {"joints and the root fill the capacity", 2, 3, false, 0, 2, true},
        {"one joint past the capacity", 2, 2, false, 0, 2, false},
        {"the program's own tables", 3, 10, true, 0x20, 9, true},
        {"no joints", 0, 10, false, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u8* flags = c.own ? own_flags : disc_flags;
        s16* counts = c.own ? own_counts : disc_counts;
        flags[0] = c.root_flags;
        flags[1] = 0x02;
        counts[0] = c.keys;
        cKF_Skeleton_R s = {c.joints, 1, c.own ? own_joints : disc_joints};
        cKF_Animation_R a = {flags, c.own ? own_keys : disc_keys, counts, c.own ? own_consts : disc_consts, 0, 30};
        EXPECT_EQ(fits(s, a, c.capacity), c.fits);
    }
    // Without flags or constants the animation is never played.
    cKF_Skeleton_R s = {2, 1, disc_joints};
    cKF_Animation_R a = {nullptr, disc_keys, disc_counts, disc_consts, 0, 30};
    EXPECT_TRUE(fits(s, a, 10));
    // Keys asked of no key table.
    disc_flags[0] = 0;
    disc_counts[0] = 2;
    a = {disc_flags, nullptr, disc_counts, disc_consts, 0, 30};
    EXPECT_FALSE(fits(s, a, 10));
}

// A skeleton is taken only when it fits the user's work table (the root and
// one record a joint) and matrices and its tables and lists their rooms. The
// disc's record lies in the store of skeletons, its joints at the end of the
// store of joints, its lists at the end of the store of lists.
TEST(DiscStores, ASkeletonFitsTheUsersTablesAndItsRooms) {
    Gfx* const lists = disc_gfx_store + DISC_GFX_STORE - 8;
    const pi_test::KeptBytes kept_lists(lists, 8 * sizeof(Gfx));
    const pi_test::KeptBytes kept_joints(disc_joint_store + DISC_JOINT_STORE - 4, 4 * sizeof(cKF_Joint_R));
    lists[0] = {0xE7000000u, 0};
    lists[1] = {0xDF000000u, 0};                             // lists[0..1]: ends
    lists[2] = {0xDE010000u, reinterpret_cast<uintptr_t>(lists)};  // a branch to one that ends
    lists[3] = {0xDE010000u, reinterpret_cast<uintptr_t>(lists + 4)};
    lists[4] = {0xDE010000u, reinterpret_cast<uintptr_t>(lists + 3)};  // lists[3..4]: a loop of branches
    lists[5] = {0xDE010000u, reinterpret_cast<uintptr_t>(lists + 7)};  // a branch to one that never ends
    lists[6] = {0xDF000000u, 0};
    lists[7] = {0xE7000000u, 0};
    cKF_Joint_R* const end = disc_joint_store + DISC_JOINT_STORE;
    static cKF_Joint_R own[4];
    struct Case {
        const char* what;
        u8 joints, drawn;
        u32 work, matrices;
        u8 with_list;      // the first joints wearing `list`
        const Gfx* list;
        bool own_table;    // the table is the program's (outside every object)
        bool own_record;   // and so is the record
        bool fits;
    } cases[] = {
        {"the root and three joints fill the work table", 3, 2, 4, 2, 2, lists, false, false, true},
        {"a joint past the work table", 4, 2, 4, 2, 2, lists, false, false, false},
        {"a drawn joint past the matrices", 3, 3, 4, 2, 3, lists, false, false, false},
        {"more drawn joints than joints", 3, 4, 8, 8, 2, lists, false, false, false},
        {"more joints with a list than drawn", 3, 1, 4, 2, 2, lists, false, false, false},
        {"a joint table past its store", 5, 1, 8, 8, 1, lists, false, false, false},
        {"a list that ends by a branch", 3, 1, 4, 2, 1, lists + 2, false, false, true},
        {"a loop of branches", 3, 1, 4, 2, 1, lists + 3, false, false, false},
        {"a branch to a list that never ends", 3, 1, 4, 2, 1, lists + 5, false, false, false},
        {"a list that never ends", 3, 1, 4, 2, 1, lists + 7, false, false, false},
        {"a list between commands", 3, 1, 4, 2, 1, reinterpret_cast<const Gfx*>(
                                                       reinterpret_cast<const u8*>(lists) + 8), false, false, false},
        {"the disc's record, the program's table", 3, 2, 4, 2, 2, lists, true, false, false},
        {"the program's record and table", 3, 2, 4, 2, 2, lists, true, true, true},
        {"no joints", 0, 0, 4, 2, 0, lists, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cKF_Joint_R* table = c.own_table ? own : end - 4;
        for (u8 j = 0; j < 4; j++)
            table[j] = {j < c.with_list ? const_cast<Gfx*>(c.list) : nullptr, static_cast<u8>(j < 3 ? 1 : 0), 0, {}};
        cKF_Skeleton_R program = {c.joints, c.drawn, table};
        cKF_Skeleton_R* skeleton = c.own_record ? &program : &disc_skeleton_store[DISC_SKELETON_STORE - 1];
        *skeleton = program;
        EXPECT_EQ(disc_skeleton_fits(skeleton, c.work, c.matrices), c.fits);
    }
    disc_skeleton_store[DISC_SKELETON_STORE - 1] = {};
}

// What does not fit is named on one line, once for what the object holds:
// refused again as it is, it stays quiet; changed, it is named again. A
// skeleton of no joints (what the disc has not filled) is refused quietly.
TEST(DiscStores, ARefusedObjectIsNamedOnceForWhatItHolds) {
    cKF_Skeleton_R& skeleton = disc_skeleton_store[DISC_SKELETON_STORE - 2];
    skeleton = {12, 1, disc_joint_store};
    disc_chain::RefusalLog log;
    EXPECT_FALSE(disc_keyframe_fits(&skeleton, nullptr, 10, 12, "test user"));
    EXPECT_FALSE(disc_keyframe_fits(&skeleton, nullptr, 10, 12, "test user"));
    skeleton.num_joints = 11;
    EXPECT_FALSE(disc_keyframe_fits(&skeleton, nullptr, 10, 12, "test user"));
    skeleton.num_joints = 0;
    EXPECT_FALSE(disc_keyframe_fits(&skeleton, nullptr, 10, 12, "test user"));
    EXPECT_EQ(log.refusals(), (std::vector<std::string>{"[PC] test user's skeleton does not fit its tables; not used",
                                                        "[PC] test user's skeleton does not fit its tables; not used"}));
    skeleton = {};
}

// Where a list's own commands start: through the branches it leads by, in
// registered objects only; a list that leads nowhere is its own start.
TEST(DiscStores, AListsHomeIsWhereItLeads) {
    alignas(16) static Gfx head[1];
    static const PCDataObjectRegistration head_reg(head, sizeof head, 0, "home_head");
    alignas(16) static Gfx second[1];
    static const PCDataObjectRegistration second_reg(second, sizeof second, 0, "home_second");
    static Gfx outside[1] = {{0xDF000000u, 0}};
    Gfx* const rest = disc_gfx_store + 5000;
    auto branch = [](const void* to) { return Gfx{0xDE010000u, static_cast<u64>(reinterpret_cast<uintptr_t>(to))}; };
    struct Case {
        const char* name;
        Gfx head0, second0;
        const Gfx* home;
    };
    const Case cases[] = {
        {"a list of its own", {0xE7000000u, 0}, {0, 0}, head},
        {"one lead", branch(rest), {0, 0}, rest},
        {"a lead into a lead", branch(second), branch(rest), rest},
        {"a call is no lead", {0xDE000000u, reinterpret_cast<uintptr_t>(rest)}, {0, 0}, head},
        {"a branch out of every object", branch(outside), {0, 0}, head},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        head[0] = c.head0;
        second[0] = c.second0;
        rest[0] = Gfx{0xDF000000u, 0};
        EXPECT_EQ(disc_list_home(head), c.home);
    }
    // A loop of leads ends after a few, on one of its lists.
    head[0] = branch(second);
    second[0] = branch(head);
    const Gfx* looped = disc_list_home(head);
    EXPECT_TRUE(looped == head || looped == second);
    EXPECT_EQ(disc_list_home(nullptr), nullptr);
    EXPECT_EQ(disc_list_home(outside), outside);
}

// A list that leads elsewhere branches (a call that does not come back) to
// the rest of itself, which must fit in turn; a loop of branches, or a
// branch out of the registered objects, does not fit.
TEST(DiscStores, AListFitsThroughTheBranchesItLeadsBy) {
    alignas(16) static Gfx head[2];
    static const PCDataObjectRegistration head_reg(head, sizeof head, 0, "head");
    static Gfx outside[2] = {{0xDF000000u, 0}, {0, 0}};
    // The rest of the list in an object of its own, as a store piece is.
    alignas(16) static Gfx rest[2];
    static const PCDataObjectRegistration rest_reg(rest, sizeof rest, 0, "rest");
    auto branch = [](const void* to) { return Gfx{0xDE010000u, static_cast<u64>(reinterpret_cast<uintptr_t>(to))}; };
    struct Case {
        const char* name;
        Gfx head0, rest0, rest1;
        bool fits;
    };
    const Case cases[] = {
        {"into an ended list", branch(rest), {0xE7000000u, 0}, {0xDF000000u, 0}, true},
        {"into a list that never ends", branch(rest), {0xE7000000u, 0}, {0xE7000000u, 0}, false},
        {"a call, which comes back, is no lead", {0xDE000000u, reinterpret_cast<uintptr_t>(rest)}, {0xDF000000u, 0},
         {0, 0}, false},
        {"a loop of branches", branch(rest), branch(head), {0, 0}, false},
        {"into the middle of a command", branch(reinterpret_cast<const u8*>(rest) + 8), {0xDF000000u, 0},
         {0xDF000000u, 0}, false},
        {"out of every object", branch(outside), {0, 0}, {0, 0}, false},
        {"two branches", branch(rest), branch(rest + 1), {0xDF000000u, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        head[0] = c.head0;
        head[1] = Gfx{0, 0};
        rest[0] = c.rest0;
        rest[1] = c.rest1;
        EXPECT_EQ(disc_list_fits(head), c.fits);
    }
}
