// The floor and wallpaper actor: the indices a room is entered with, the
// changes of the inventory and when they show, and the background list.
#include "room_fixture.h"
#include "actor/furniture/ac_my_indoor.h"
#include "frame/m_gfx_buf.h"
#include "frame/graph.h"

#include <cstring>
#include <vector>
#include <string>
#include "player_records/m_home_info_types.h"

using namespace room_test;

namespace {

// Stand-in room models: a pipe sync, then the end (a list that only ends
// is a model the disc did not provide).
#define STAND_IN {{static_cast<u64>(0xE7000000u), 0}, {static_cast<u64>(0xDF000000u), 0}}
// The tests make the floor and wallpaper actor from the saved room, request changes, and read what
// its draw appends to the background buffer. A request is only left pending; the actor's move
// applies it to the actor, the saved room and the floor sound index, and does so only once the
// submenu is closed. The saved indices and the scene must therefore be set before the actor is
// made. RoomIndoor points the shared model tables at a few local lists, while RoomFloorRows
// restores the tables' own pointers to check which named models each scene calls.
Gfx floor_model[2] = STAND_IN;
Gfx wall_model[2] = STAND_IN;
// The first index matches the actor's floor_own: 0 draws the first own-design model and 1 the
// second.
Gfx own_floor_model[2][2] = {STAND_IN, STAND_IN};
Gfx step_model[2] = STAND_IN;
#undef STAND_IN

class RoomIndoor : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        // The actor is made by id through this list, so make_indoor needs the profile registered
        // first.
        actor_dlftbls[aMI_PROFILE_ID].profile = &My_Indoor_Profile;
        // The tables are global, so their contents are kept before they are overwritten and
        // TearDown can copy them back.
        std::memcpy(kept_rows_, aMI_size_dsp_table, sizeof(kept_rows_));
        std::memcpy(kept_steps_, aMI_step_data, sizeof(kept_steps_));
        for (aMI_room_models& m : aMI_size_dsp_table) {
            m.floor = floor_model;
            m.wall = wall_model;
            m.own_floor[0] = own_floor_model[0];
            m.own_floor[1] = own_floor_model[1];
        }
        // This has to follow the loop, which would otherwise fill the pointer again. The basement
        // test relies on a row without a wall.
        aMI_size_dsp_table[5].wall = nullptr;
        for (Gfx*& s : aMI_step_data) s = step_model;
    }
    void TearDown() override {
        std::memcpy(aMI_size_dsp_table, kept_rows_, sizeof(kept_rows_));
        std::memcpy(aMI_step_data, kept_steps_, sizeof(kept_steps_));
        RoomFixture::TearDown();
    }
    // The cast relies on the Actor being the first member of My_Indoor_actor. A refused actor
    // comes back as null.
    My_Indoor_actor* make_indoor() {
        return reinterpret_cast<My_Indoor_actor*>(
            Actor_info_make_actor(info(), play(), aMI_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // These sizes also set how many bytes are saved and restored, so they must grow with the
    // tables: six rows and four stair models.
    aMI_room_models kept_rows_[6]{};
    Gfx* kept_steps_[4]{};
    // Copies the commands out up to the current head. The start pointer must be taken right before
    // the draw under test, or earlier commands are counted as well.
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
    // Two index ranges survive. Ordinary ones end at 72, and own designs run from 90 to 97 for
    // carpets and from 74 to 81 for walls; 73, 89, 98 and 82 read as 0. An ordinary carpet is its
    // own sound index, while own designs share 85.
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
        // Each case needs a fresh actor, because the indices are read when it is made. Deleting it
        // must also empty the clip slot through which the change functions find it.
        Actor_info_delete(info(), &a->actor, play());
        EXPECT_EQ(CLIP(aMI_CLIP_SLOT), nullptr);
    }
}

TEST_F(RoomIndoor, ACarpetChangeReturnsTheOldOneAndShowsWhenTheSubmenuCloses) {
    room_->carpet = 5;
    My_Indoor_actor* a = make_indoor();
    play()->submenu.process_status = 1;
    // The low byte of the item is the index: 0x2610 asks for carpet 16, and the old carpet 5 comes
    // back as 0x2605.
    EXPECT_EQ(aMI_ChangeCarpet(0x2610), 0x2605);
    EXPECT_EQ(aMI_ChangeCarpet(0x2611), 0) << "one change at a time";
    EXPECT_EQ(aMI_ChangeCarpet(0x2649), 0);
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(a->floor_idx, 5);
    // The new floor goes into the other of two sets, so floor_set stays 0 while the submenu is
    // open and turns to 1 when the change is applied.
    EXPECT_EQ(a->floor_set, 0);
    play()->submenu.process_status = 0;
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(a->floor_idx, 16);
    EXPECT_EQ(a->floor_set, 1);
    EXPECT_EQ(room_->carpet, 16);
    EXPECT_EQ(common_data.floor_se_idx, 16);
    // Carpet 16 has been applied by now, so the next request hands back 0x2610.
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
    // Zero is no refusal here: wall 76 is an own design with no item to return, and wall_pending
    // shows that the request was taken.
    EXPECT_EQ(aMI_WallIdx2ChangeWall(77, 0), 0);
    EXPECT_EQ(a->wall_pending, 1);
}

TEST_F(RoomIndoor, ChangesAreRefusedOutsideTheOwnRoomAndInTheBasement) {
    room_->carpet = 5;
    My_Indoor_actor* a = make_indoor();
    // The field type changes after the actor was made, so the refusal is decided at the time of
    // the request.
    common_data.field_type = 3;
    EXPECT_EQ(aMI_ChangeCarpet(0x2610), 0) << "the inventory keeps its item";
    EXPECT_EQ(aMI_ChangeWall(0x2710), 0);
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(room_->carpet, 5);
    // The floor of the house is settled when the actor is made, so the change of scene needs a new
    // one.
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
        // The comparison adds 1 for a display list call (0xDE) to this address and 0 for anything
        // else.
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
    // Carpet 92 selects the own-design models and floor_own picks between the two, so the second
    // is expected below.
    a->floor_own = 1;
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph));
    My_Indoor_Actor_draw(&a->actor, play());
    const std::vector<Gfx> list = bg_since(start);
    const u8* bank = a->sets[0].floor_bank;
    ASSERT_NE(bank, nullptr);
    std::vector<u64> segs;
    u64 model = 0;
    for (const Gfx& g : list) {
        // 0xDB06 sets a segment base, with the segment number times four in the low half. Only
        // bases inside this set's 8224-byte bank are kept, which leaves out segments set for the
        // wall or other data.
        if (((u32)g.w0 & 0xFFFF0000u) == 0xDB060000u && g.w1 >= gfx_addr(bank) && g.w1 < gfx_addr(bank) + 8224)
            segs.push_back(((u32)g.w0 & 0xFFFF) << 16 | (g.w1 - gfx_addr(bank)));
        if ((u32)g.w0 == 0xDE000000u && g.w1 == gfx_addr(own_floor_model[1])) model = g.w1;
    }
    // The bank starts with a 32-byte palette, followed by four quarters of 2048 bytes: 32, 2080,
    // 4128 and 6176, ending at 6176 + 2048 = 8224. Offsets 0x20 to 0x2C are segments 8 to 11 for
    // the quarters, and 0x30 is segment 12 for the palette.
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
    // Flags 0 and 2 stand for stairs down, 1 and 3 for stairs up. A basement adds the way down in
    // scenes 21 and 40 but not in scene 20, and scene 40 then has both stairs.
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
    // Floor and wall requests are held separately, so both can wait at once and a single move
    // applies them.
    EXPECT_EQ(aMI_FloorIdx2ChangeFloor(92, 1), 0x2605);
    EXPECT_EQ(aMI_ChangeWall(0x2704), 0x2702);
    My_Indoor_Actor_move(&a->actor, play());
    EXPECT_EQ(aMI_ChangeWall(0x2705), 0x2704) << "the next change is taken once one is applied";
    EXPECT_EQ(common_data.floor_se_idx, 85);
    // Own design 1 is recorded as bit 1, which has the value 2.
    EXPECT_EQ(room_->design_bits & 2, 2);
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph));
    // The wall request 0x2705 is still pending, so this draw shows the state after the one move:
    // the second own-design floor and an ordinary wall.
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

#define ROOM_MODELS(room)                          \
    extern Gfx rom_##room##_floor_model[128];      \
    extern Gfx rom_##room##_wall_model[128];       \
    extern Gfx rom_##room##_floor_new_model[128];  \
    extern Gfx rom_##room##_floor_new2_model[128]; \
    extern Gfx rom_##room##_wall_new_model[128];   \
    extern Gfx rom_##room##_wall_new2_model[128];
// These declarations must stay outside the unnamed namespace. Inside it, they would name separate
// objects local to this file instead of the game's arrays.
ROOM_MODELS(myhome1)
ROOM_MODELS(myhome2B)
ROOM_MODELS(myhome3)
ROOM_MODELS(myhome4_1)
ROOM_MODELS(myhome4_2)
#undef ROOM_MODELS
extern Gfx rom_myhome_ug_model[128];
extern Gfx obj_myhome_step_down_model[128];
extern Gfx obj_myhome_step_up_model[128];

namespace {

struct NamedModel {
    const char* name;
    Gfx* list;
};
// Builds the label and the symbol from the same two words: M(myhome1, floor) gives "myhome1_floor"
// and rom_myhome1_floor_model.
#define M(room, part) {#room "_" #part, rom_##room##_##part##_model}
#define ROOM(room) M(room, floor), M(room, wall), M(room, floor_new), M(room, floor_new2), M(room, wall_new), \
                   M(room, wall_new2)
const NamedModel kRoomModels[] = {
    ROOM(myhome1), ROOM(myhome2B), ROOM(myhome3), ROOM(myhome4_1), ROOM(myhome4_2),
    {"ug", rom_myhome_ug_model}, {"step_down", obj_myhome_step_down_model}, {"step_up", obj_myhome_step_up_model},
};
#undef ROOM
#undef M

// The disc's room models as the game declares them, filled with a stand-in
// list while a test runs and emptied (only the end) afterwards.
class RoomFloorRows : public RoomIndoor {
protected:
    void SetUp() override {
        RoomIndoor::SetUp();
        // The base set-up has already kept the original rows, so copying them back undoes its
        // replacements and makes the draw use the declared lists.
        std::memcpy(aMI_size_dsp_table, kept_rows_, sizeof(kept_rows_));
        std::memcpy(aMI_step_data, kept_steps_, sizeof(kept_steps_));
        // A first command other than the end makes the draw treat the model as present.
        for (const NamedModel& m : kRoomModels) m.list[0] = {static_cast<u64>(0xE7000000u), 0};
    }
    void TearDown() override {
        for (const NamedModel& m : kRoomModels) m.list[0] = {static_cast<u64>(0xDF000000u), 0};
        RoomIndoor::TearDown();
    }
    // The room models called in the background list since `start`.
    std::vector<std::string> called(const Gfx* start) {
        // Names are gathered in call order, so a test can also check that the wall comes before
        // the floor. Calls to lists outside the table are skipped.
        std::vector<std::string> out;
        for (const Gfx& g : bg_since(start)) {
            if ((u32)g.w0 != 0xDE000000u) continue;
            for (const NamedModel& m : kRoomModels)
                if (g.w1 == gfx_addr(m.list)) out.push_back(m.name);
        }
        return out;
    }
    s32 matrix_loads(const Gfx* start) {
        s32 n = 0;
        // The whole command word is compared, so matrix commands with other parameters are not
        // counted.
        for (const Gfx& g : bg_since(start)) n += (u32)g.w0 == 0xDA380003u;
        return n;
    }
};

}  // namespace

TEST_F(RoomFloorRows, EachRoomKindDrawsItsRow) {
    struct Case {
        s32 scene;
        u8 carpet, wall;
        s32 floor_own, wall_own;
        u8 basement;
        std::vector<std::string> lists;
    };
    // The own-design rows mix both choices: carpet 92 with floor_own 1 gives floor_new2, while
    // carpet 90 with floor_own 0 gives floor_new. In scene 43 even own carpet 93 leaves the
    // basement model in use.
    const Case cases[] = {
        {20, 5, 3, 0, 0, 1, {"myhome1_wall", "myhome1_floor"}},
        {21, 5, 3, 0, 0, 0, {"myhome2B_wall", "myhome2B_floor"}},
        {22, 5, 3, 0, 0, 0, {"myhome3_wall", "myhome3_floor"}},
        {40, 5, 3, 0, 0, 0, {"myhome4_1_wall", "myhome4_1_floor", "step_up"}},
        {41, 5, 3, 0, 0, 0, {"myhome4_2_wall", "myhome4_2_floor", "step_down"}},
        {21, 5, 3, 0, 0, 1, {"myhome2B_wall", "myhome2B_floor", "step_down"}},
        {42, 5, 3, 0, 0, 1, {"ug", "step_up"}},
        {20, 92, 76, 1, 0, 0, {"myhome1_wall_new", "myhome1_floor_new2"}},
        {22, 90, 80, 0, 1, 0, {"myhome3_wall_new2", "myhome3_floor_new"}},
        {43, 93, 3, 1, 0, 0, {"ug", "step_up"}},
    };
    for (const Case& c : cases) {
        common_data.save.save.scene_no = c.scene;
        common_data.save.save.homes[0].flags = c.basement ? 8 : 0;
        // Basement scenes 42 to 45 read their indices from room[2], so the carpet and wall must be
        // written there before the actor is made.
        const s32 floor = (c.scene >= 42 && c.scene <= 45) ? 2 : 0;
        common_data.save.save.homes[0].room[floor].carpet = c.carpet;
        common_data.save.save.homes[0].room[floor].wallpaper = c.wall;
        My_Indoor_actor* a = make_indoor();
        a->floor_own = c.floor_own;
        a->wall_own = c.wall_own;
        const Gfx* start = THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph));
        My_Indoor_Actor_draw(&a->actor, play());
        EXPECT_EQ(called(start), c.lists) << "scene " << c.scene << " carpet " << int(c.carpet);
        Actor_info_delete(info(), &a->actor, play());
    }
}

TEST_F(RoomFloorRows, AModelTheDiscLacksDrawsNothing) {
    common_data.save.save.scene_no = 20;
    // With the end as its first command the list counts as absent, so the draw skips both its call
    // and its matrix.
    rom_myhome1_wall_model[0] = {static_cast<u64>(0xDF000000u), 0};
    My_Indoor_actor* a = make_indoor();
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph));
    My_Indoor_Actor_draw(&a->actor, play());
    EXPECT_EQ(called(start), std::vector<std::string>{"myhome1_floor"});
    EXPECT_EQ(matrix_loads(start), 1) << "no matrix for the missing wall";
    rom_myhome1_floor_model[0] = {static_cast<u64>(0xDF000000u), 0};
    // The start moves past the first draw, whose floor call and matrix would otherwise be counted
    // again.
    start = THA_GA_getHeadPtr(gfx_buf_bg(play()->game.graph));
    My_Indoor_Actor_draw(&a->actor, play());
    EXPECT_TRUE(called(start).empty());
    EXPECT_EQ(matrix_loads(start), 0);
}
