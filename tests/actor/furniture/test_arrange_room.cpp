// The villager room shell: carpet and wallpaper numbers from the room value
// (clamped to the last pattern), its clip for the bank reload, its buffers
// and what it draws; and the do-nothing kinds beside it.
#include "../structures/structure_bench.h"

#include "actor/furniture/ac_arrange_room.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "villagers/m_npc_record.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
#include "villagers/m_npc_record_types.h"

using namespace structure_bench;

extern Actor_profile actor_profile_14, actor_profile_15, actor_profile_16, actor_profile_17, actor_profile_18,
    actor_profile_180;
extern Gfx rom_myhome2_floor_model[], rom_myhome2_wall_model[], rom_myhome2_wall_modelT[];

namespace {

// Slot 2 ties the scene together: the owner id is stored in animals[2], room_owner names the same
// id, and room() writes the patterns into npc_list[2]. The three must agree for the actor to find
// its numbers.
class ArrangeRoom : public StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        actor_dlftbls[aAR_PROFILE_ID].profile = &actor_profile_17;
        field_->id(0x4001);
        std::memset(Save_Get(animals), 0, sizeof(Save_Get(animals)));
        Save_Get(animals)[2].id.npc_id = 0xE007;
        common_data.room_owner = 0xE007;
        // Emptied so that a clip found here later can only come from the actor the test makes.
        CLIP(aAR_CLIP_SLOT) = nullptr;
    }
    void TearDown() override {
        common_data.room_owner = 0xFFFF;
        std::memset(Save_Get(animals), 0, sizeof(Save_Get(animals)));
        std::memset(&common_data.npc_list[2], 0, sizeof(common_data.npc_list[2]));
        StructureBench::TearDown();
    }
    // The record is filled before the actor is made, because the constructor takes the room value
    // from it. Changing npc_list afterwards is not how these cases vary a room; each makes a new
    // one.
    Arrange_Room_actor* room(u8 wall, u8 floor) {
        common_data.npc_list[2].wall = wall;
        common_data.npc_list[2].floor = floor;
        return reinterpret_cast<Arrange_Room_actor*>(make(aAR_PROFILE_ID, 0x8006, -1, -1, 0.0f, 0.0f));
    }
};

// The last pattern is 68 for both surfaces. Wall 0x45 is 69 and comes down to 68, 0x44 is 68 and
// stays, 0x43 gives 67, and floor 0xFF (255) also ends at 68.
TEST_F(ArrangeRoom, PatternsComeFromTheRoomValueClampedToTheLast) {
    struct Case {
        u8 wall, floor;
        s32 wallpaper, carpet;
    } cases[] = {{0x45, 0xFF, 68, 68}, {0x44, 0x44, 68, 68}, {0x43, 0x00, 67, 0}, {0x10, 0x20, 16, 32}};
    for (const Case& c : cases) {
        Arrange_Room_actor* r = room(c.wall, c.floor);
        ASSERT_NE(r, nullptr);
        // The argument keeps the raw bytes, wall high and floor low: the first case holds 0x45FF
        // although both pattern numbers are 68.
        EXPECT_EQ((u16)r->actor.arg, (u16)(c.wall << 8 | c.floor));
        EXPECT_EQ(r->wallpaper, c.wallpaper) << (int)c.wall;
        EXPECT_EQ(r->carpet, c.carpet) << (int)c.floor;
        // The floor sound index follows the clamped carpet, not the raw byte.
        EXPECT_EQ(common_data.floor_se_idx, c.carpet);
        ASSERT_NE(r->wall_buffer, nullptr);
        ASSERT_NE(r->floor_buffer, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(r->wall_buffer) % 32, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(r->floor_buffer) % 32, 0u);
        // Deleted inside the loop so that the next case builds its own actor and buffers from the
        // new record.
        Actor_info_delete(info(), &r->actor, play());
    }
}

TEST_F(ArrangeRoom, TheClipLivesWithTheActorAndReloadsTheStoredNumbers) {
    Arrange_Room_actor* r = room(0x45, 0xFF);
    auto* c = static_cast<Arrange_Room_clip*>(CLIP(aAR_CLIP_SLOT));
    // The clip is a member of the actor, so the published pointer is good only while the actor
    // lives. That is why the slot must be null again after the delete below.
    ASSERT_EQ(c, &r->clip);
    EXPECT_EQ(c->owner, &r->actor);
    ASSERT_NE(c->reload, nullptr);
    // Without a texture archive a copy only turns the palette's byte order:
    // two reloads bring the palette back, each one touches it.
    std::memset(r->wall_buffer, 0, aAR_WALL_SIZE);
    // A single nonzero byte shows the swap: the pair 12 00 becomes 00 12 after one reload. An even
    // number of reloads would hide it.
    r->wall_buffer[0] = 0x12;
    c->reload();
    EXPECT_EQ(r->wall_buffer[0], 0x00);
    EXPECT_EQ(r->wall_buffer[1], 0x12);
    Actor_info_delete(info(), &r->actor, play());
    EXPECT_EQ(CLIP(aAR_CLIP_SLOT), nullptr);
}

TEST_F(ArrangeRoom, DrawsFloorThenWallsOnTheBuffers) {
    Arrange_Room_actor* r = room(1, 2);
    THA_GA* bg = gfx_buf_bg(play()->game.graph);
    // The head is taken before the draw, so only records the draw itself adds are read back.
    const Gfx* start = THA_GA_getHeadPtr(bg);
    r->actor.draw(&r->actor, play());
    // The segment and call records in order.
    std::vector<std::pair<u64, u64>> got;
    for (const Gfx& g : records(start, bg)) {
        // Display list calls count only when they go to one of the three room models; calls to
        // other lists are left out of the comparison.
        const bool model = g.w1 == gfx_addr(rom_myhome2_floor_model) || g.w1 == gfx_addr(rom_myhome2_wall_model) ||
                           g.w1 == gfx_addr(rom_myhome2_wall_modelT);
        if ((g.w0 >> 24) == 0xDB || ((g.w0 >> 24) == 0xDE && model)) got.push_back({g.w0, g.w1});
    }
    const u8* f = r->floor_buffer;
    const u8* w = r->wall_buffer;
    // In a segment record the low byte is four times the segment: 0x20 is segment 8 and 0x30 is
    // segment 12. The palette fills the buffer's first 0x20 bytes and the texture parts follow
    // 0x800 apart. The walls set segments 8 to 10 again, so the floor model has to be called
    // before them or it would draw with wall data.
    const std::vector<std::pair<u64, u64>> want = {
        {0xDB060030u, gfx_addr(f)},          {0xDB060020u, gfx_addr(f + 0x20)},
        {0xDB060024u, gfx_addr(f + 0x820)},  {0xDB060028u, gfx_addr(f + 0x1020)},
        {0xDB06002Cu, gfx_addr(f + 0x1820)}, {0xDE000000u, gfx_addr(rom_myhome2_floor_model)},
        {0xDB060020u, gfx_addr(w + 0x20)},   {0xDB060024u, gfx_addr(w + 0x820)},
        {0xDB060028u, gfx_addr(w)},          {0xDE000000u, gfx_addr(rom_myhome2_wall_model)},
        {0xDE000000u, gfx_addr(rom_myhome2_wall_modelT)},
    };
    EXPECT_EQ(got, want);
    Actor_info_delete(info(), &r->actor, play());
}

TEST(ArrangeRoomKinds, TheDoNothingKindsHaveTheirRows) {
    struct Case {
        Actor_profile* p;
        s16 id;
        u16 name;
        u32 flags;
        // The cases that leave this out expect the background part; only 180 names another.
        u8 part = ACTOR_PART_BG;
    } cases[] = {{&actor_profile_14, 14, 0x8005, 0x30}, {&actor_profile_15, 15, 0, 0},
                 {&actor_profile_16, 16, 0x8004, 0x30}, {&actor_profile_18, 18, 0x8007, 0x30},
                 {&actor_profile_180, 180, 0, 0x30, ACTOR_PART_CONTROL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.p->id, c.id);
        EXPECT_EQ(c.p->part, c.part);
        EXPECT_EQ(c.p->bank, 3);
        EXPECT_EQ(c.p->name, c.name);
        EXPECT_EQ(c.p->flags, c.flags);
        // These kinds have no fields beyond the common actor.
        EXPECT_EQ(c.p->class_size, sizeof(Actor));
        // The table's row of the id is the kind's own.
        EXPECT_EQ(actor_dlftbls[c.id].profile, c.p);
    }
}

}  // namespace
