// The floor and wallpaper actor: the indices a room is entered with, the
// changes of the inventory and when they show, and the background list.
#include "room_fixture.h"
#include "actor/furniture/ac_my_indoor.h"
#include "frame/m_gfx_buf.h"
#include "frame/graph.h"

#include <vector>

using namespace room_test;

namespace {

Gfx floor_model[1] = {{static_cast<u64>(0xDF000000u), 0}};
Gfx wall_model[1] = {{static_cast<u64>(0xDF000000u), 0}};
Gfx own_floor_model[2][1] = {{{static_cast<u64>(0xDF000000u), 0}}, {{static_cast<u64>(0xDF000000u), 0}}};
Gfx step_model[1] = {{static_cast<u64>(0xDF000000u), 0}};

class RoomIndoor : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        actor_dlftbls[aMI_PROFILE_ID].profile = &My_Indoor_Profile;
        for (aMI_room_models& m : aMI_size_dsp_table) {
            m.floor = floor_model;
            m.wall = wall_model;
            m.own_floor[0] = own_floor_model[0];
            m.own_floor[1] = own_floor_model[1];
        }
        aMI_size_dsp_table[5].wall = nullptr;
        for (Gfx*& s : aMI_step_data) s = step_model;
    }
    void TearDown() override {
        for (aMI_room_models& m : aMI_size_dsp_table) {
            m.floor = m.wall = nullptr;
            m.own_floor[0] = m.own_floor[1] = nullptr;
        }
        for (Gfx*& s : aMI_step_data) s = nullptr;
        RoomFixture::TearDown();
    }
    My_Indoor_actor* make_indoor() {
        return reinterpret_cast<My_Indoor_actor*>(
            Actor_info_make_actor(info(), play(), aMI_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    std::vector<Gfx> bg_since(const Gfx* start) {
        std::vector<Gfx> out;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph)); g++) out.push_back(*g);
        return out;
    }
};

}  // namespace

TEST_F(RoomIndoor, IndicesOfTheItemRangeSurviveAndOthersReadAsZero) {
    struct Case {
        u8 carpet, wall;
        s16 floor_idx, wall_idx;
        u8 se;
    };
    const Case cases[] = {{5, 3, 5, 3, 5},   {70, 72, 70, 72, 70}, {72, 69, 72, 69, 72}, {73, 73, 0, 0, 0},
                          {98, 82, 0, 0, 0}, {90, 74, 90, 74, 85}, {97, 81, 97, 81, 85}, {89, 90, 0, 0, 0}};
    for (const Case& c : cases) {
        room_->carpet = c.carpet;
        room_->wallpaper = c.wall;
        My_Indoor_actor* a = make_indoor();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->floor_idx, c.floor_idx) << int(c.carpet);
        EXPECT_EQ(a->wall_idx, c.wall_idx) << int(c.wall);
        EXPECT_EQ(common_data.floor_se_idx, c.se) << int(c.carpet);
        Actor_info_delete(info(), &a->actor, play());
        EXPECT_EQ(CLIP(aMI_CLIP_SLOT), nullptr);
    }
}

TEST_F(RoomIndoor, ACarpetChangeReturnsTheOldOneAndShowsWhenTheSubmenuCloses) {
    room_->carpet = 5;
    My_Indoor_actor* a = make_indoor();
    play()->submenu.process_status = 1;
    EXPECT_EQ(aMI_ChangeCarpet(0x2610), 0x2605);
    EXPECT_EQ(aMI_ChangeCarpet(0x2611), 0) << "one change at a time";
    EXPECT_EQ(aMI_ChangeCarpet(0x2649), 0);
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(a->floor_idx, 5);
    EXPECT_EQ(a->floor_set, 0);
    play()->submenu.process_status = 0;
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(a->floor_idx, 16);
    EXPECT_EQ(a->floor_set, 1);
    EXPECT_EQ(room_->carpet, 16);
    EXPECT_EQ(common_data.floor_se_idx, 16);
    EXPECT_EQ(aMI_ChangeCarpet(0x2600), 0x2610);
}

TEST_F(RoomIndoor, OwnDesignsGiveNoItemBack) {
    room_->wallpaper = 3;
    make_indoor();
    EXPECT_EQ(aMI_WallIdx2ChangeWall(76, 1), 0x2703);
    My_Indoor_actor* a = static_cast<My_Indoor_clip*>(CLIP(aMI_CLIP_SLOT))->actor;
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(a->wall_idx, 76);
    EXPECT_EQ(room_->wallpaper, 76);
    EXPECT_EQ(aMI_WallIdx2ChangeWall(77, 0), 0);
    EXPECT_EQ(a->wall_pending, 1);
}

TEST_F(RoomIndoor, ChangesAreRefusedOutsideTheOwnRoomAndInTheBasement) {
    room_->carpet = 5;
    My_Indoor_actor* a = make_indoor();
    common_data.field_type = 3;
    EXPECT_EQ(aMI_ChangeCarpet(0x2610), 0) << "the inventory keeps its item";
    EXPECT_EQ(aMI_ChangeWall(0x2710), 0);
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(room_->carpet, 5);
    Actor_info_delete(info(), &a->actor, play());
    common_data.field_type = 1;
    common_data.save.save.scene_no = 42;
    a = make_indoor();
    EXPECT_EQ(a->house_floor, 2);
    EXPECT_EQ(common_data.floor_se_idx, 84);
    EXPECT_EQ(aMI_ChangeCarpet(0x2610), 0);
    EXPECT_EQ(aMI_FloorIdx2ChangeFloor(91, 0), 0);
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph));
    My_Indoor_Actor_draw(&a->actor, play());
    s32 wall_calls = 0, step_loads = 0;
    for (const Gfx& g : bg_since(start)) {
        wall_calls += (u32)g.w0 == 0xDE000000u && g.w1 == gfx_addr(wall_model);
        step_loads += (u32)g.w0 == 0xDE000000u && g.w1 == gfx_addr(step_model);
    }
    EXPECT_EQ(wall_calls, 0) << "the basement has no wall";
    EXPECT_EQ(step_loads, 1) << "the mirrored stairs up";
    EXPECT_EQ(a->step_flags[3], 1);
}

TEST_F(RoomIndoor, TheFloorListLoadsFourQuartersAndThePalette) {
    room_->carpet = 92;
    My_Indoor_actor* a = make_indoor();
    a->floor_own = 1;
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph));
    My_Indoor_Actor_draw(&a->actor, play());
    const std::vector<Gfx> list = bg_since(start);
    const u8* bank = a->sets[0].floor_bank;
    ASSERT_NE(bank, nullptr);
    std::vector<u64> segs;
    u64 model = 0;
    for (const Gfx& g : list) {
        if (((u32)g.w0 & 0xFFFF0000u) == 0xDB060000u && g.w1 >= gfx_addr(bank) && g.w1 < gfx_addr(bank) + 8224)
            segs.push_back(((u32)g.w0 & 0xFFFF) << 16 | (g.w1 - gfx_addr(bank)));
        if ((u32)g.w0 == 0xDE000000u && g.w1 == gfx_addr(own_floor_model[1])) model = g.w1;
    }
    const std::vector<u64> want = {0x20u << 16 | 32, 0x24u << 16 | 2080, 0x28u << 16 | 4128, 0x2Cu << 16 | 6176,
                                   0x30u << 16 | 0};
    EXPECT_EQ(segs, want);
    EXPECT_EQ(model, gfx_addr(own_floor_model[1]));
}

TEST_F(RoomIndoor, StairsByScene) {
    struct Case {
        s32 scene;
        u8 basement;
        s32 flags[4];
    };
    const Case cases[] = {{20, 1, {0, 0, 0, 0}}, {21, 1, {1, 0, 0, 0}}, {22, 0, {0, 0, 0, 0}},
                          {40, 1, {1, 1, 0, 0}}, {41, 1, {0, 0, 1, 0}}, {43, 1, {0, 0, 0, 1}}};
    for (const Case& c : cases) {
        common_data.save.save.scene_no = c.scene;
        common_data.save.save.homes[0].flags = c.basement ? 8 : 0;
        My_Indoor_actor* a = make_indoor();
        for (s32 i = 0; i < 4; i++) EXPECT_EQ(a->step_flags[i], c.flags[i]) << "scene " << c.scene << " stair " << i;
        Actor_info_delete(info(), &a->actor, play());
    }
}

TEST_F(RoomIndoor, ChangesFollowOneAnotherAndDrawFromTheNewSet) {
    room_->carpet = 5;
    room_->wallpaper = 2;
    My_Indoor_actor* a = make_indoor();
    EXPECT_EQ(aMI_FloorIdx2ChangeFloor(92, 1), 0x2605);
    EXPECT_EQ(aMI_ChangeWall(0x2704), 0x2702);
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(aMI_ChangeWall(0x2705), 0x2704) << "the next change is taken once one is applied";
    EXPECT_EQ(common_data.floor_se_idx, 85);
    EXPECT_EQ(room_->design_bits & 2, 2);
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph));
    My_Indoor_Actor_draw(&a->actor, play());
    s32 own = 0, ordinary = 0, wall = 0;
    for (const Gfx& g : bg_since(start)) {
        if ((u32)g.w0 != 0xDE000000u) continue;
        own += g.w1 == gfx_addr(own_floor_model[1]);
        ordinary += g.w1 == gfx_addr(floor_model);
        wall += g.w1 == gfx_addr(wall_model);
    }
    EXPECT_EQ(own, 1);
    EXPECT_EQ(ordinary, 0);
    EXPECT_EQ(wall, 1);
}
