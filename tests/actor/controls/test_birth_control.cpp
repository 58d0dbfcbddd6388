// Birth control on a small field: roaming lists made once per block entry
// and given back, the kind-0xA table, buildings through a recording
// structure manager that refuses its first calls, seamless neighbours, and
// card data that names nothing.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/controls/ac_birth_control.h"
#include "actor/structures/ac_structure.h"
#include "actor/villagers/ac_npc.h"
#include "actors/m_clip.h"
#include "field/m_field_actor_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc.h"
#include "pc_settings.h"

#include <iterator>
#include <vector>
#include "villagers/m_npc_record_types.h"
#include "player_records/m_home_info_types.h"

using namespace actor_test;

namespace {

// A structure manager that answers none for its first `refuse` calls and
// then makes an actor, writing 0xFFFF on the unit as the real one does.
struct StructureLog {
    struct Call {
        u16 item;
        s16 arg;
        f32 x, z;
        s32 quiet;
    };
    static inline std::vector<Call> calls;
    static inline s32 refuse = 0;
    static inline Actor dummy;
    static Actor* setup(Game_play*, u16 item, s16 arg, f32 x, f32 z) {
        calls.push_back({item, arg, x, z, pc_mp_fg_quiet});
        if (refuse > 0) {
            refuse--;
            return nullptr;
        }
        xyz_t pos = {x, 0.0f, z};
        if (u16* unit = mFI_GetUnitFG(pos)) *unit = 0xFFFF;
        return &dummy;
    }
};

// The villager engine's maker: records and makes a plain actor that keeps
// its list index and block, as the engine's does.
struct NpcLog {
    struct Call {
        u16 id;
        s32 villager;
        s16 list_idx;
        s16 arg;
        s32 bx, bz, ux, uz;
    };
    static inline std::vector<Call> calls;
    static s32 setup(Game_play* p, u16 id, s32 villager, s16 list_idx, s16 arg, s32 bx, s32 bz, s32 ux, s32 uz) {
        calls.push_back({id, villager, list_idx, arg, bx, bz, ux, uz});
        return Actor_info_make_actor(&p->actor_info, p, FAKE_NPC, 0, 0, 0, 0, 0, 0, (s8)bx, (s8)bz, list_idx, id,
                                     arg, -1, -1) != nullptr;
    }
};

class BirthControlTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        for (s16 p : {9, 10, 39, 88, 165}) add_profile(p, ACTOR_PART_BG, 0);
        StructureLog::calls.clear();
        StructureLog::refuse = 0;
        NpcLog::calls.clear();
        npc_clip_ = {};
        npc_clip_.setupActor_proc = NpcLog::setup;
        CLIP(CLIP_NPC) = &npc_clip_;
        str_clip_ = {};
        str_clip_.setupActor_proc = StructureLog::setup;
        CLIP(CLIP_STRUCTURE) = &str_clip_;
        for (aBC_block& b : control_.blocks) b = {-1, -1, 0, 0, 0};
    }

    void enter(terrain_test::FieldBuilder& f, s32 bx, s32 bz) {
        play_->block_table.block_x = (u8)bx;
        play_->block_table.block_z = (u8)bz;
        f.info().actor_born = 1;
    }

    std::vector<Actor*> actors_named(u16 name) {
        std::vector<Actor*> out;
        for (s32 part = 0; part < ACTOR_PART_NUM; part++)
            for (Actor* a = info()->list[part].head; a != nullptr; a = a->next)
                if (a->fg_name == name) out.push_back(a);
        return out;
    }

    Npc_clip npc_clip_;
    Structure_clip str_clip_;
    Birth_Control_actor control_;
};

TEST_F(BirthControlTest, RoamingEntriesAreMadeOncePerEntryAndAgainAfterReturn) {
    terrain_test::FieldBuilder f(3, 3);
    mFM_block_info& b = f.block_info(1, 1);
    b.move_actor[0] = {(s16)0xD000, 3, 4, 255, 7};   // the first NPC id
    b.move_actor[1] = {(s16)0xE002, 5, 6, 2, 0};     // a villager with its record index
    b.move_actor[2] = {(s16)0xEFFF, 1, 1, 0xF1, 0};  // the last; 0xF1 is the island villager's slot
    b.move_actor[3] = {(s16)0x8001, 8, 9, 255, 5};   // the ball
    b.move_actor[4] = {(s16)0x8002, 2, 2, 255, 0};   // no such actor: keeps its bit
    b.move_actor_bit = 0x1F;

    enter(f, 1, 1);
    aBC_setupActor(&control_, play());
    EXPECT_EQ(0, f.info().actor_born);
    ASSERT_EQ(3u, NpcLog::calls.size());
    const NpcLog::Call& first = NpcLog::calls[0];
    EXPECT_EQ(0xD000, first.id);
    EXPECT_EQ(-1, first.villager);
    EXPECT_EQ(0, first.list_idx);
    EXPECT_EQ(7, first.arg);
    EXPECT_EQ(1, first.bx);
    EXPECT_EQ(1, first.bz);
    EXPECT_EQ(3, first.ux);
    EXPECT_EQ(4, first.uz);
    EXPECT_EQ(2, NpcLog::calls[1].villager);
    EXPECT_EQ(1, NpcLog::calls[1].list_idx);
    EXPECT_EQ(0xEFFF, NpcLog::calls[2].id);
    EXPECT_EQ(aNPC_ISLAND_INDEX, NpcLog::calls[2].villager);
    std::vector<Actor*> balls = actors_named(0x8001);
    ASSERT_EQ(1u, balls.size());
    EXPECT_EQ(9, balls[0]->id);
    EXPECT_EQ(3, balls[0]->move_list_idx);
    EXPECT_EQ(1, balls[0]->block_x);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 8, balls[0]->home.position.x);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 9, balls[0]->home.position.z);
    EXPECT_EQ(0x10, b.move_actor_bit);  // only the unmade entry keeps its bit

    // Staying in the block makes nothing more.
    aBC_setupActor(&control_, play());
    EXPECT_EQ(3u, NpcLog::calls.size());

    // The ball goes away and gives its entry back; entering again makes it once more.
    mFI_MyMoveActorBitData_ON(balls[0]);
    Actor_delete(balls[0]);
    Actor_info_call_actor(play(), info());
    enter(f, 1, 1);
    aBC_setupActor(&control_, play());
    EXPECT_EQ(1u, actors_named(0x8001).size());
    EXPECT_EQ(3u, NpcLog::calls.size());
    EXPECT_EQ(0x10, b.move_actor_bit);
}

// The engine's maker is given the record slot the list's kind byte names:
// a town slot, the island villager's -15 for 0xF1, else none.
TEST_F(BirthControlTest, TheEnginesMakerIsGivenTheSlotTheKindNames) {
    const struct {
        u8 kind;
        s32 villager;
    } cases[] = {{0, 0}, {14, 14}, {15, -1}, {0xF0, -1}, {0xF1, aNPC_ISLAND_INDEX}, {0xF2, -1}, {255, -1}};
    terrain_test::FieldBuilder f(1, 1);
    mFM_block_info& b = f.block_info(0, 0);
    for (s32 i = 0; i < (s32)std::size(cases); i++) {
        b.move_actor[i] = {(s16)(0xE010 + i), (u8)i, 3, cases[i].kind, 0};
        b.move_actor_bit |= 1 << i;
    }
    enter(f, 0, 0);
    aBC_setupActor(&control_, play());
    ASSERT_EQ(std::size(cases), NpcLog::calls.size());
    for (s32 i = 0; i < (s32)std::size(cases); i++) {
        EXPECT_EQ(0xE010 + i, NpcLog::calls[i].id);
        EXPECT_EQ(cases[i].villager, NpcLog::calls[i].villager) << "kind " << (int)cases[i].kind;
    }
}

TEST_F(BirthControlTest, RoamingWithoutTheVillagerEngineKeepsTheBits) {
    terrain_test::FieldBuilder f(2, 2);
    mFM_block_info& b = f.block_info(0, 0);
    b.move_actor[0] = {(s16)0xD020, 3, 4, 255, 0};
    b.move_actor[1] = {(s16)0x8001, 16, 2, 255, 0};  // a unit outside the block
    b.move_actor_bit = 0x3;
    CLIP(CLIP_NPC) = nullptr;
    enter(f, 0, 0);
    aBC_setupActor(&control_, play());
    EXPECT_EQ(0x3, b.move_actor_bit);
    EXPECT_TRUE(actors_named(0x8001).empty());
    EXPECT_EQ(0, f.info().actor_born);
}

// Indoors the villager engine makes nobody by id: the room's owner in the
// list is made as the villager kind at its unit, linked to its record.
TEST_F(BirthControlTest, AVillagerAtHomeIsMadeWithoutTheEnginesMaker) {
    terrain_test::FieldBuilder f(1, 1);
    mFM_block_info& b = f.block_info(0, 0);
    b.move_actor[0] = {(s16)0xE002, 4, 7, 2, -1};
    b.move_actor_bit = 0x1;
    add_profile(aNPC_profile_of(0xE002), ACTOR_PART_NPC, 0, sizeof(Npc_actor));
    npc_clip_.setupActor_proc = nullptr;
    enter(f, 0, 0);
    aBC_setupActor(&control_, play());
    std::vector<Actor*> owner = actors_named(0xE002);
    ASSERT_EQ(1u, owner.size());
    EXPECT_EQ(aNPC_profile_of(0xE002), owner[0]->id);
    EXPECT_EQ(0, owner[0]->move_list_idx);
    EXPECT_FLOAT_EQ(20.0f + 40.0f * 4, owner[0]->home.position.x);
    EXPECT_FLOAT_EQ(20.0f + 40.0f * 7, owner[0]->home.position.z);
    EXPECT_EQ(0, b.move_actor_bit);
    EXPECT_TRUE(NpcLog::calls.empty());
}

// The list's kind byte links the villager made indoors to its record: a
// town slot to the town's record, 0xF1 to the island villager's (the one
// at home in its island cottage talks as the island's own), the other
// kinds to none.
TEST_F(BirthControlTest, AVillagerAtHomeIsLinkedToTheRecordItsKindNames) {
    Home_info island{};
    Home_info* kept = common_data.island_home;
    common_data.island_home = &island;
    struct Case {
        u16 id;
        u8 kind;
        const Animal_info* record;
    };
    const Case cases[] = {
        {0xE002, 2, &Save_Get(animals)[2]},
        {0xE00E, 14, &Save_Get(animals)[14]},
        {0xE001, 0xF1, &island.island.animal},
        {0xE003, 15, nullptr},    // past the town's slots
        {0xE004, 0xF0, nullptr},  // beside the island's
        {0xE005, 255, nullptr},
    };
    terrain_test::FieldBuilder f(1, 1);
    mFM_block_info& b = f.block_info(0, 0);
    for (s32 i = 0; i < (s32)std::size(cases); i++) {
        b.move_actor[i] = {(s16)cases[i].id, (u8)i, 7, cases[i].kind, -1};
        b.move_actor_bit |= 1 << i;
    }
    add_profile(aNPC_profile_of(0xE002), ACTOR_PART_NPC, 0, sizeof(Npc_actor));
    npc_clip_.setupActor_proc = nullptr;
    enter(f, 0, 0);
    aBC_setupActor(&control_, play());
    for (const Case& c : cases) {
        std::vector<Actor*> made = actors_named(c.id);
        ASSERT_EQ(1u, made.size()) << std::hex << c.id;
        EXPECT_EQ(c.record, mNpc_NpcAnimalInfo(made[0])) << "kind " << (int)c.kind;
    }
    EXPECT_EQ(&common_data.island_npc_list, mNpc_NpcActor(actors_named(0xE001)[0])->npc_list);
    common_data.island_home = kept;
}

TEST_F(BirthControlTest, KindAItemsMakeTheirTableActorOncePerUnit) {
    terrain_test::FieldBuilder f(2, 2);
    struct Case {
        u16 item;
        s16 profile;  // -1 nothing
    };
    std::vector<Case> cases;
    for (u16 i = 0; i <= 0x13; i++) {
        const s16 p = i <= 3 ? 39 : i <= 7 ? 10 : i <= 0x10 ? 88 : i == 0x12 ? 165 : -1;
        cases.push_back({(u16)(0xA000 + i), p});
    }
    cases.push_back({0xAFFF, -1});
    s32 n = 0;
    for (const Case& c : cases) {
        f.item(16 + n % 16, 16 + 3 + n / 16, c.item);
        n++;
    }
    enter(f, 1, 1);
    aBC_setupActor(&control_, play());
    // A second pass (the block is kept pending by a refused building) makes no second actor.
    f.item(16 + 15, 16 + 15, 0x5804);
    StructureLog::refuse = 1;
    enter(f, 1, 1);
    aBC_setupActor(&control_, play());
    aBC_setupActor(&control_, play());
    for (const Case& c : cases) {
        std::vector<Actor*> made = actors_named(c.item);
        if (c.profile < 0) {
            EXPECT_TRUE(made.empty()) << std::hex << c.item;
            continue;
        }
        ASSERT_EQ(1u, made.size()) << std::hex << c.item;
        EXPECT_EQ(c.profile, made[0]->id) << std::hex << c.item;
    }
    std::vector<Actor*> figure = actors_named(0xA004);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 4, figure[0]->world.position.x);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 3, figure[0]->world.position.z);
}

TEST_F(BirthControlTest, BuildingsAreAskedAtUnitCentresAndRetriedWhileOneIsRefused) {
    terrain_test::FieldBuilder f(3, 3);
    f.item(16 + 2, 16 + 5, 0x5804);   // shop
    f.item(16 + 9, 16 + 12, 0x5000);  // a villager house
    f.item(16 + 15, 16 + 0, 0x5871);
    f.item(16 + 0, 16 + 1, 0x5101);   // no structure
    f.item(16 + 1, 16 + 1, 0x5872);   // no structure
    StructureLog::refuse = 2;
    enter(f, 1, 1);
    aBC_setupActor(&control_, play());
    // Row by row: (15, 0), (2, 5), (9, 12).
    ASSERT_EQ(3u, StructureLog::calls.size());
    EXPECT_EQ(0x5871, StructureLog::calls[0].item);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 15, StructureLog::calls[0].x);
    EXPECT_FLOAT_EQ(640.0f + 20.0f, StructureLog::calls[0].z);
    EXPECT_EQ(0x5804, StructureLog::calls[1].item);
    EXPECT_EQ(-1, StructureLog::calls[1].arg);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 2, StructureLog::calls[1].x);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 5, StructureLog::calls[1].z);
    EXPECT_EQ(0x5000, StructureLog::calls[2].item);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 9, StructureLog::calls[2].x);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 12, StructureLog::calls[2].z);
    for (const StructureLog::Call& c : StructureLog::calls) EXPECT_GT(c.quiet, 0);
    EXPECT_EQ(0, pc_mp_fg_quiet);

    // Next frame: the two refused ones again, the made one not.
    aBC_setupActor(&control_, play());
    ASSERT_EQ(5u, StructureLog::calls.size());
    EXPECT_EQ(0x5871, StructureLog::calls[3].item);
    EXPECT_EQ(0x5804, StructureLog::calls[4].item);
    // Everything made: no further passes.
    aBC_setupActor(&control_, play());
    EXPECT_EQ(5u, StructureLog::calls.size());
}

TEST_F(BirthControlTest, WithoutTheStructureManagerTheBlockWaitsForIt) {
    terrain_test::FieldBuilder f(2, 2);
    f.item(4, 4, 0x5804);
    CLIP(CLIP_STRUCTURE) = nullptr;
    enter(f, 0, 0);
    aBC_setupActor(&control_, play());
    aBC_setupActor(&control_, play());
    EXPECT_TRUE(StructureLog::calls.empty());
    CLIP(CLIP_STRUCTURE) = &str_clip_;
    aBC_setupActor(&control_, play());
    ASSERT_EQ(1u, StructureLog::calls.size());
    EXPECT_EQ(0xFFFF, f.block_info(0, 0).fg_top[4 * 16 + 4]);
}

TEST_F(BirthControlTest, LeavingABlockAndComingBackScansItAgain) {
    terrain_test::FieldBuilder f(3, 3);
    f.item(16 + 3, 16 + 3, 0x5804);
    f.item(3, 3, 0x5805);
    enter(f, 1, 1);
    aBC_setupActor(&control_, play());
    ASSERT_EQ(1u, StructureLog::calls.size());
    enter(f, 0, 0);
    aBC_setupActor(&control_, play());
    ASSERT_EQ(2u, StructureLog::calls.size());
    EXPECT_EQ(0x5805, StructureLog::calls[1].item);
    // The building put its own item back meanwhile (as a made building does).
    f.block_info(1, 1).fg_top[3 * 16 + 3] = 0x5804;
    enter(f, 1, 1);
    aBC_setupActor(&control_, play());
    ASSERT_EQ(3u, StructureLog::calls.size());
    EXPECT_EQ(0x5804, StructureLog::calls[2].item);
}

TEST_F(BirthControlTest, SeamlessModeSetsUpTheNeighboursTheFieldShows) {
    terrain_test::FieldBuilder f(4, 4);
    f.item(2, 3, 0x5804);            // block (0, 0), a neighbour
    f.item(16 + 5, 32 + 6, 0x5805);  // block (1, 2), a neighbour
    f.item(48 + 1, 48 + 1, 0x5806);  // block (3, 3), two blocks away
    f.kind(2, 1, 0x400000);          // a block the seamless field does not join...
    f.item(32 + 7, 16 + 7, 0x5807);  // ... so its building waits for the player
    const s32 seamless = g_pc_settings.seamless_blocks;
    g_pc_settings.seamless_blocks = 1;
    Actor* player = make(FAKE_PLAYER);
    player->world.position = {640.0f + 300.0f, 0.0f, 640.0f + 300.0f};
    enter(f, 1, 1);
    aBC_setupActor(&control_, play());
    g_pc_settings.seamless_blocks = seamless;
    ASSERT_EQ(2u, StructureLog::calls.size());
    EXPECT_EQ(0x5804, StructureLog::calls[0].item);
    EXPECT_FLOAT_EQ(20.0f + 40.0f * 2, StructureLog::calls[0].x);
    EXPECT_FLOAT_EQ(20.0f + 40.0f * 3, StructureLog::calls[0].z);
    EXPECT_EQ(0x5805, StructureLog::calls[1].item);
    EXPECT_FLOAT_EQ(640.0f + 20.0f + 40.0f * 5, StructureLog::calls[1].x);
    EXPECT_FLOAT_EQ(1280.0f + 20.0f + 40.0f * 6, StructureLog::calls[1].z);
}

}  // namespace
