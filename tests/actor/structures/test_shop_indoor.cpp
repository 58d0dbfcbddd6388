// The shop rooms' walls and floor: the kind and defaults by scene, the
// preview changes with their double buffers and sound, and what is drawn on
// an ordinary and on a lottery day.
#include "actor_fixture.h"
#include "menu_bench.h"
#include "actor/structures/ac_shop_indoor.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "pc_data_objects.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// kind, (wall, floor, lottery), (opaque, translucent): each list ends at
// once, in a registered object as the data's lists are.
Gfx models[5][3][2];
PC_DATA_OBJECT(models);
// Filled while the program's globals are set up, so the lists are ready before a test runs. The
// bool exists only to have something to initialise.
const bool models_end = [] {
    for (auto& kind : models)
        for (auto& part : kind)
            for (Gfx& list : part) list = Gfx{0xDF000000ull, 0};
    return true;
}();

// Swaps the global room models for the planted lists above and records the sounds, so a test can
// tell by address which kind and part was drawn.
class ShopIndoor : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Enters the profile under its id, by which make_indoor() asks for it.
        actor_dlftbls[aSI_PROFILE_ID].profile = &Shop_Indoor_Profile;
        // The model tables are globals that this fixture and one of its tests overwrite; TearDown
        // copies these back.
        std::memcpy(kept_wall_, aSI_wall_model, sizeof kept_wall_);
        std::memcpy(kept_floor_, aSI_floor_model, sizeof kept_floor_);
        std::memcpy(kept_lottery_, aSI_fukubiki_model, sizeof kept_lottery_);
        for (s32 k = 0; k < aSI_KIND_NUM; k++) {
            aSI_wall_model[k] = {&models[k][0][0], &models[k][0][1]};
            aSI_floor_model[k] = {&models[k][1][0], &models[k][1][1]};
            aSI_fukubiki_model[k] = {&models[k][2][0], &models[k][2][1]};
        }
        common_data.shop_status = 0;
        common_data.shop_forced_open = 0;
        // Scene 9 gives kind 0 with wall and carpet 69, the starting point for tests that set no
        // scene of their own.
        Save_Get(scene_no) = 9;
        menu_bench::active = &rec_;
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the global pointer must be cleared before
        // the fixture is gone.
        menu_bench::active = nullptr;
        std::memcpy(aSI_wall_model, kept_wall_, sizeof kept_wall_);
        std::memcpy(aSI_floor_model, kept_floor_, sizeof kept_floor_);
        std::memcpy(aSI_fukubiki_model, kept_lottery_, sizeof kept_lottery_);
        PlayFixture::TearDown();
    }
    aSI_model kept_wall_[aSI_KIND_NUM], kept_floor_[aSI_KIND_NUM], kept_lottery_[aSI_KIND_NUM];
    Shop_Indoor_actor* make_indoor() {
        return reinterpret_cast<Shop_Indoor_actor*>(
            Actor_info_make_actor(info(), play(), aSI_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    s32 sounds(u16 n) const { return static_cast<s32>(std::count(rec_.sounds.begin(), rec_.sounds.end(), n)); }
    // The room models called into a buffer since start (the presets' own
    // lists left out).
    static std::vector<const Gfx*> calls(THA_GA* buf, const Gfx* start) {
        std::vector<const Gfx*> out;
        // The range runs from the first list to the last of the fifth kind, both included. Matches
        // are kept in the order they were called, so the tests check the order too.
        const u64 lo = gfx_addr(&models[0][0][0]), hi = gfx_addr(&models[4][2][1]);
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++)
            if ((u32)g->w0 == 0xDE000000u && g->w1 >= lo && g->w1 <= hi)
                out.push_back(reinterpret_cast<const Gfx*>(g->w1));
        return out;
    }
    // Segment loads (segment, offset into bank) pointing into a bank.
    static std::vector<std::pair<s32, s64>> segments(THA_GA* buf, const Gfx* start, const u8* bank, s32 size) {
        std::vector<std::pair<s32, s64>> out;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++)
            if (((u32)g->w0 & 0xFFFF0000u) == 0xDB060000u && g->w1 >= gfx_addr(bank) && g->w1 < gfx_addr(bank) + size)
                out.push_back({(s32)(((u32)g->w0 & 0xFF) / 4), (s64)(g->w1 - gfx_addr(bank))});
        return out;
    }

    menu_bench::Recorder rec_;
};

TEST_F(ShopIndoor, KindAndDefaultsFollowTheScene) {
    struct Case {
        s32 scene;
        s16 kind, wall, carpet;
    };
    const Case cases[] = {{9, 0, 69, 69}, {23, 1, 70, 70}, {24, 2, 71, 71}, {25, 3, 70, 72}, {29, 4, 72, 72}};
    for (const Case& c : cases) {
        // The kind is settled when the actor is made, so the scene has to be set before that.
        Save_Get(scene_no) = c.scene;
        Shop_Indoor_actor* a = make_indoor();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->kind, c.kind);
        EXPECT_EQ(a->actor.arg, c.kind);
        EXPECT_EQ(a->wall_idx, c.wall) << c.scene;
        EXPECT_EQ(a->carpet_idx, c.carpet) << c.scene;
        for (s32 b = 0; b < 2; b++) {
            EXPECT_NE(a->carpet_bank[b], nullptr);
            EXPECT_NE(a->wall_bank[b], nullptr);
            // Both buffers must start on a 32-byte boundary, not just the one drawn first.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(a->carpet_bank[b]) % 32, 0u);
        }
        EXPECT_EQ(static_cast<Shop_Indoor_clip*>(CLIP(CLIP_SHOP_INDOOR))->owner, a);
        // Ended inside the loop, so each scene starts without an actor and the clip is seen to
        // empty every time.
        Actor_info_delete(info(), &a->actor, play());
        EXPECT_EQ(CLIP(CLIP_SHOP_INDOOR), nullptr);
    }
    EXPECT_EQ(rec_.sounds.size(), 0u) << "setting up plays nothing";
}

TEST_F(ShopIndoor, PreviewsAlternateTheBuffersAndTheDefaultsComeBackWithOneSound) {
    Shop_Indoor_actor* a = make_indoor();
    ASSERT_NE(a, nullptr);
    // Without the texture archive a load still turns the palette's byte
    // order, which shows which buffer was loaded.
    for (u8* bank : a->carpet_bank) bank[0] = 1, bank[1] = 2;
    // The index is the item less 0x2600, so 0x2605 is carpet 5.
    EXPECT_EQ(aSI_ChangeCarpet(0x2605), 1);
    EXPECT_EQ(a->carpet_buf, 1);
    EXPECT_EQ(a->carpet_idx, 5);
    EXPECT_EQ(a->carpet_bank[0][0], 1) << "the buffer drawn is left alone";
    // The loaded buffer's bytes 1, 2 have become 2, 1, while the other still begins with 1.
    EXPECT_EQ(a->carpet_bank[1][0], 2) << "the other one is loaded";
    EXPECT_EQ(aSI_ChangeCarpet(0x2648), 1) << "the last carpet";
    // The second change goes back to buffer 0, since buffer 1 is now the one being drawn.
    EXPECT_EQ(a->carpet_buf, 0);
    EXPECT_EQ(a->carpet_idx, 72);
    EXPECT_EQ(sounds(aSI_CHANGE_SE), 2);
    EXPECT_EQ(aSI_ChangeWall(0x2703), 1);
    // The wall has its own buffer index; the two carpet changes before it have not moved it.
    EXPECT_EQ(a->wall_buf, 1);
    EXPECT_EQ(a->wall_idx, 3);
    EXPECT_EQ(sounds(aSI_CHANGE_SE), 3);
    rec_.sounds.clear();
    EXPECT_EQ(aSI_Change2Default(), 1);
    EXPECT_EQ(a->wall_idx, 69);
    EXPECT_EQ(a->carpet_idx, 69);
    // The defaults are loaded like any change, into the buffer not in use: the wall goes 0, 1, 0
    // and the carpet 0, 1, 0, 1.
    EXPECT_EQ(a->wall_buf, 0);
    EXPECT_EQ(a->carpet_buf, 1);
    EXPECT_EQ(sounds(aSI_CHANGE_SE), 1) << "one sound for the pair";
    EXPECT_EQ(aSI_ChangeCarpet(0x2601), 1);
    EXPECT_EQ(sounds(aSI_CHANGE_SE), 2) << "the carpet sounds again afterwards";
}

TEST_F(ShopIndoor, ItemsOutsideTheRangesAndAMissingActorChangeNothing) {
    // No actor exists yet, so the changes answer 0 and the reload on the third line has to return
    // without one.
    EXPECT_EQ(aSI_ChangeCarpet(0x2605), 0);
    EXPECT_EQ(aSI_Change2Default(), 0);
    aSI_IndoorDmaAgain();
    Shop_Indoor_actor* a = make_indoor();
    ASSERT_NE(a, nullptr);
    // Carpets run from 0x2600 to 0x2648. The cases are the neighbours on both sides, a wall and 0.
    const u16 refused[] = {0x25FF, 0x2649, 0x2700, 0x0000};
    for (u16 item : refused) EXPECT_EQ(aSI_ChangeCarpet(item), 0) << std::hex << item;
    const u16 refused_walls[] = {0x26FF, 0x2749, 0x2600};
    for (u16 item : refused_walls) EXPECT_EQ(aSI_ChangeWall(item), 0) << std::hex << item;
    EXPECT_EQ(a->carpet_idx, 69);
    EXPECT_EQ(a->wall_idx, 69);
    EXPECT_EQ(a->carpet_buf, 0);
    EXPECT_EQ(a->wall_buf, 0);
    // The last wall and the first carpet are still accepted, which fixes the limits from the
    // inside.
    EXPECT_EQ(aSI_ChangeWall(0x2748), 1);
    EXPECT_EQ(aSI_ChangeCarpet(0x2600), 1);
    // Two sounds for the two accepted changes, so the refused ones were silent.
    EXPECT_EQ(rec_.sounds.size(), 2u);
}

TEST_F(ShopIndoor, WallsAndFloorDrawFromTheCurrentBuffers) {
    Save_Get(scene_no) = 25;  // the department store: kind 0's walls and floor
    Shop_Indoor_actor* a = make_indoor();
    ASSERT_NE(a, nullptr);
    // One change each moves carpet and wall to buffer 1, so the draw must not take anything from
    // buffer 0.
    aSI_ChangeCarpet(0x2610);
    aSI_ChangeWall(0x2711);
    Graph* g = play()->game.graph;
    const Gfx* bg0 = THA_GA_getHeadPtr(gfx_buf_bg(g));
    const Gfx* xlu0 = THA_GA_getHeadPtr(gfx_buf_translucent(g));
    Shop_Indoor_Actor_draw(&a->actor, play());
    const std::vector<const Gfx*> bg = calls(gfx_buf_bg(g), bg0);
    const std::vector<const Gfx*> xlu = calls(gfx_buf_translucent(g), xlu0);
    EXPECT_EQ(bg, (std::vector<const Gfx*>{&models[0][0][0], &models[0][1][0]}));
    EXPECT_EQ(xlu, (std::vector<const Gfx*>{&models[0][0][1], &models[0][1][1]}));
    // After the first 32 bytes the parts lie 2048 apart: 32, 2080 and so on. The start of the bank
    // goes to segment 10 for the wall but to 12 for the floor, as segments 10 and 11 hold two
    // further floor parts.
    const std::vector<std::pair<s32, s64>> wall = {{8, 32}, {9, 2080}, {10, 0}};
    EXPECT_EQ(segments(gfx_buf_bg(g), bg0, a->wall_bank[1], aSI_WALL_BANK_SIZE), wall);
    EXPECT_TRUE(segments(gfx_buf_bg(g), bg0, a->wall_bank[0], aSI_WALL_BANK_SIZE).empty());
    const std::vector<std::pair<s32, s64>> floor = {{8, 32}, {9, 2080}, {10, 4128}, {11, 6176}, {12, 0}};
    EXPECT_EQ(segments(gfx_buf_bg(g), bg0, a->carpet_bank[1], aSI_CARPET_BANK_SIZE), floor);
    // The translucent buffer is a list of its own and needs the floor's segments set again.
    EXPECT_EQ(segments(gfx_buf_translucent(g), xlu0, a->carpet_bank[1], aSI_CARPET_BANK_SIZE), floor);
}

TEST_F(ShopIndoor, OnTheLotteryDayTheLotteryModelStandsInBelowTheUpperFloor) {
    struct Case {
        s32 scene;
        s32 status;
        u8 forced;
        s32 model_kind;  // the lottery model's kind, -1 for walls and floor
        s32 room_kind;
    };
    // The lottery model appears with status 3 in the first four scenes. Scene 29, a forced opening
    // or another status each bring back walls and floor.
    const Case cases[] = {{9, 3, 0, 0, 0},  {23, 3, 0, 1, 1},  {24, 3, 0, 2, 2}, {25, 3, 0, 3, 3},
                          {29, 3, 0, -1, 4}, {9, 3, 1, -1, 0}, {9, 1, 0, -1, 0}};
    Graph* g = play()->game.graph;
    for (const Case& c : cases) {
        Save_Get(scene_no) = c.scene;
        // Set before the actor is made, because its lottery flag is already checked before the
        // first draw.
        common_data.shop_status = c.status;
        common_data.shop_forced_open = c.forced;
        Shop_Indoor_actor* a = make_indoor();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->fukubiki, c.model_kind >= 0 ? 1 : 0) << c.scene;
        const Gfx* bg0 = THA_GA_getHeadPtr(gfx_buf_bg(g));
        const Gfx* xlu0 = THA_GA_getHeadPtr(gfx_buf_translucent(g));
        Shop_Indoor_Actor_draw(&a->actor, play());
        // Kind 3 borrows the walls and floor of kind 0, but its lottery model is its own, so only
        // this index is changed.
        const s32 wall_kind = c.room_kind == 3 ? 0 : c.room_kind;
        const std::vector<const Gfx*> want_bg =
            c.model_kind >= 0 ? std::vector<const Gfx*>{&models[c.model_kind][2][0]}
                              : std::vector<const Gfx*>{&models[wall_kind][0][0], &models[wall_kind][1][0]};
        const std::vector<const Gfx*> want_xlu =
            c.model_kind >= 0 ? std::vector<const Gfx*>{&models[c.model_kind][2][1]}
                              : std::vector<const Gfx*>{&models[wall_kind][0][1], &models[wall_kind][1][1]};
        EXPECT_EQ(calls(gfx_buf_bg(g), bg0), want_bg) << c.scene << " status " << c.status;
        EXPECT_EQ(calls(gfx_buf_translucent(g), xlu0), want_xlu) << c.scene;
        Actor_info_delete(info(), &a->actor, play());
    }
}

TEST_F(ShopIndoor, MissingListsAreSkipped) {
    Save_Get(scene_no) = 29;
    // Changed after SetUp has planted the lists; TearDown brings the real tables back.
    aSI_wall_model[4].opaque = nullptr;
    aSI_floor_model[4].translucent = nullptr;
    Shop_Indoor_actor* a = make_indoor();
    ASSERT_NE(a, nullptr);
    Graph* g = play()->game.graph;
    const Gfx* bg0 = THA_GA_getHeadPtr(gfx_buf_bg(g));
    const Gfx* xlu0 = THA_GA_getHeadPtr(gfx_buf_translucent(g));
    Shop_Indoor_Actor_draw(&a->actor, play());
    // Each list is skipped by itself: without the opaque wall the opaque floor is still drawn, and
    // the translucent wall is drawn without its floor.
    EXPECT_EQ(calls(gfx_buf_bg(g), bg0), (std::vector<const Gfx*>{&models[4][1][0]}));
    EXPECT_EQ(calls(gfx_buf_translucent(g), xlu0), (std::vector<const Gfx*>{&models[4][0][1]}));
}

}  // namespace
