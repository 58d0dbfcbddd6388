// Furniture drawn from the display lists the disc links: which linked lists
// the binding takes, and the fossil room's fossil drawn from its list.
#include "room_fixture.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"

#include <cstring>

using namespace room_test;

namespace {

constexpr u64 END = 0xDF000000u;
constexpr u64 SYNC = 0xE7000000u;

// Data objects as the disc's: a list that ends at once, one that ends on
// its object's last command, one that runs to its object's end unended,
// and, outside the registry, a list that ends.
alignas(16) Gfx ends_at_once[2] = {{END, 0}, {SYNC, 0}};
const PCDataObjectRegistration ends_at_once_reg(ends_at_once, sizeof(ends_at_once), 0);
alignas(16) Gfx ends_last[4] = {{SYNC, 0}, {SYNC, 0}, {SYNC, 0}, {END, 0}};
const PCDataObjectRegistration ends_last_reg(ends_last, sizeof(ends_last), 0);
alignas(16) Gfx never_ends[4] = {{SYNC, 0}, {SYNC, 0}, {SYNC, 0}, {SYNC, 0}};
const PCDataObjectRegistration never_ends_reg(never_ends, sizeof(never_ends), 0);
// Right after the unended list, so that a walk past its object's end
// would find an end command.
alignas(16) Gfx after_never_ends[1] = {{END, 0}};
const PCDataObjectRegistration after_never_ends_reg(after_never_ends, sizeof(after_never_ends), 0);
alignas(16) Gfx unregistered[1] = {{END, 0}};

constexpr u16 FOSSIL = 971;  // the first fossil's furniture index

class RoomDiscModels : public RoomFixture {
protected:
    void TearDown() override {
        std::memset(aMR_ftr_model_table, 0, sizeof(aMR_ftr_model_table));
        RoomFixture::TearDown();
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
    }
};

}  // namespace

TEST(DiscModelFits, ListsStartingAlignedInTheDataAndEndingThere) {
    struct Case {
        const char* what;
        const Gfx* list;
        bool fits;
    };
    const Case cases[] = {
        {"no list", nullptr, false},
        {"ends at once", ends_at_once, true},
        {"ends on its object's last command", ends_last, true},
        {"from within, ends on the last command", ends_last + 3, true},
        {"runs to its object's end unended", never_ends, false},
        {"from within, unended", never_ends + 3, false},
        {"outside the program's data", unregistered, false},
        {"half a command in", reinterpret_cast<const Gfx*>(reinterpret_cast<const u8*>(ends_at_once) + 8), false},
    };
    for (const Case& c : cases) EXPECT_EQ(aMR_DiscModelFits(c.list), c.fits) << c.what;
}

TEST_F(RoomDiscModels, LinkedListsThatFitReachTheProfilesOthersAreLeftOut) {
    aMR_ftr_model_table[ONE] = {ends_at_once, nullptr, nullptr, ends_last};
    aMR_ftr_model_table[TWO] = {never_ends, ends_last, unregistered, nullptr};
    // An index the disc links nothing for keeps the models it has.
    aMR_profile_part_table[BIG].model_xlu = ends_last;
    aMR_BindFurnitureKinds();
    const aMR_profile_parts& one = aMR_profile_part_table[ONE];
    EXPECT_EQ(one.model_opa, ends_at_once);
    EXPECT_EQ(one.model_opa2, nullptr);
    EXPECT_EQ(one.model_xlu, nullptr);
    EXPECT_EQ(one.model_xlu2, ends_last);
    const aMR_profile_parts& two = aMR_profile_part_table[TWO];
    EXPECT_EQ(two.model_opa, nullptr);
    EXPECT_EQ(two.model_opa2, ends_last);
    EXPECT_EQ(two.model_xlu, nullptr);
    EXPECT_EQ(aMR_profile_part_table[BIG].model_xlu, ends_last);
    // The first and the last index are linked as any other.
    for (s32 i : {0, aMR_FTR_INDEX_NUM - 1}) {
        aMR_ftr_model_table[i].opa = ends_last;
        aMR_BindDiscModels();
        EXPECT_EQ(aMR_profile_part_table[i].model_opa, ends_last) << i;
    }
    // The profile the manager and the catalog read carries them.
    aMR_RefreshProfiles(-1);
    EXPECT_EQ(aMR_GetFurnitureProfile(ONE)->model_opa, ends_at_once);
    EXPECT_EQ(aMR_GetFurnitureProfile(ONE)->model_xlu2, ends_last);
}

TEST_F(RoomDiscModels, TheFossilRoomDrawsAShownFossilFromItsLinkedList) {
    common_data.save.save.scene_no = 37;
    set_row(FOSSIL, 4, aMR_FLAG_FOSSIL);
    aMR_ftr_model_table[FOSSIL].opa = ends_at_once;
    put(FOSSIL, 5, 2, 2);
    make_room();
    ASSERT_EQ(aMR_CountFurniture(), 1);
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    const Gfx* start = THA_GA_getHeadPtr(opa);
    My_Room_Actor_draw(&room_actor_->actor, play());
    s32 calls = 0;
    for (const Gfx* g = start; g < THA_GA_getHeadPtr(opa); g++)
        if ((u32)g->w0 == 0xDE000000u && g->w1 == gfx_addr(ends_at_once)) calls++;
    EXPECT_EQ(calls, 1);
}
