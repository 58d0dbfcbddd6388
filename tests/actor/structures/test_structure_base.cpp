// The shared way of the buildings, proved on the bench family: the order of
// construction and of one frame, the lights, the door table and its timing,
// the exit record, the raised ground and the drawing.
#include "structure_bench.h"
#include "pc_data_objects.h"

#include "bg_item/bg_item.h"
#include "player/m_player.h"

#include <cmath>

namespace play_rec {
extern s32 music_wipes;  // counted by the music wrapper of the game's tests
}

using namespace structure_bench;

// 5 a.m. is second 18000 and 6 p.m. is 64800. The two functions part only at 18000 itself: it is
// no longer night for aSTR_is_night but still is for aSTR_is_night_house, which turns to day at
// 18001.
TEST(StructureLights, NightIsAfter17h59m59sOrUpTo4h59m59s) {
    const struct {
        s32 sec;
        s32 night;
        s32 house;
    } cases[] = {
        {0, 1, 1},     {17999, 1, 1}, {18000, 0, 1}, {18001, 0, 0}, {43200, 0, 0},
        {64799, 0, 0}, {64800, 1, 1}, {86399, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(aSTR_is_night(c.sec), c.night) << c.sec;
        EXPECT_EQ(aSTR_is_night_house(c.sec), c.house) << c.sec;
    }
}

TEST(StructureDoors, TheSevenRowDoorTable) {
    aSTR_door_row rows[aSTR_ACTION_DOOR7_NUM];
    aSTR_PROCESS_PROC procs[aSTR_ACTION_DOOR7_NUM];
    for (s32 i = 0; i < aSTR_ACTION_DOOR7_NUM; i++) {
        // These pointers are not called here, only compared. Each is made from a different
        // address, 16 bytes apart, so a row that received its neighbour's process would show.
        procs[i] = reinterpret_cast<aSTR_PROCESS_PROC>(reinterpret_cast<uintptr_t>(&rows[0]) + 16 * (i + 1));
    }
    aSTR_door7_table(rows, procs, 0.3f);
    // The columns are end, set and speed: a row starts at frame set and runs to frame end. A
    // moving door goes between 1 and 16, and the speed passed in, 0.3, appears only in the last
    // two rows; rows with speed 0 stay where they are set.
    const f32 want[aSTR_ACTION_DOOR7_NUM][3] = {
        {1, 1, 0}, {16, 16, 0}, {1, 16, 0.5f}, {16, 1, 0.5f}, {16, 16, 0}, {16, 1, 0.3f}, {1, 16, 0.3f},
    };
    for (s32 i = 0; i < aSTR_ACTION_DOOR7_NUM; i++) {
        EXPECT_EQ(rows[i].process, procs[i]) << i;
        EXPECT_FLOAT_EQ(rows[i].end, want[i][0]) << i;
        EXPECT_FLOAT_EQ(rows[i].set, want[i][1]) << i;
        EXPECT_FLOAT_EQ(rows[i].speed, want[i][2]) << i;
    }
}

class StructureBase : public StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        manager();
    }
    Structure_actor* bench(s32 ux = 5, s32 uz = 7) {
        Structure_actor* s = build(0x5800, ux, uz);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Goes through the actor's own pointer, so the first call runs the profile's entry and later
    // ones whatever move that entry has installed.
    void move(Structure_actor* s) { s->actor.move(&s->actor, play()); }
};

TEST_F(StructureBase, ConstructionFollowsItsOrderAndLightsAtOnceAtNight) {
    for (s32 sec : {12 * 3600, 17999, 64800}) {
        SCOPED_TRACE(sec);
        common_data.time.now_sec = sec;
        rec().clear();
        Structure_actor* s = bench();
        const std::vector<std::string> want = {"offset", "offset", "offset", "offset", "offset",
                                               "is_open", "door_start", "light"};
        EXPECT_EQ(rec().trace, want);
        // A building made at night has its full light of 0x3FFF at once; it does not climb there
        // frame by frame as it does when night falls later.
        EXPECT_EQ(s->ivalue2, aSTR_is_night(sec) ? 0x3FFF : 0);
        EXPECT_EQ(s->action, aSTR_ACTION_CLOSE_WAIT);
        EXPECT_EQ(s->keyframe_result, 1);
        EXPECT_EQ(s->keyframe_frame, 1);
        EXPECT_EQ(s->season, 0);
        // Units are 40 wide: unit (5, 7) has its middle at 5 * 40 + 20 = 220 and 7 * 40 + 20 =
        // 300. Home keeps this point, while the world position lies 20 less in x and 20 more in z.
        EXPECT_FLOAT_EQ(s->actor.world.position.x, 200.0f);
        EXPECT_FLOAT_EQ(s->actor.world.position.z, 320.0f);
        EXPECT_FLOAT_EQ(s->actor.home.position.x, 220.0f);
        EXPECT_FLOAT_EQ(s->actor.home.position.z, 300.0f);
        EXPECT_FLOAT_EQ(s->actor.cull_width, 500.0f);
        EXPECT_FLOAT_EQ(s->actor.cull_radius, 300.0f);
        EXPECT_FLOAT_EQ(s->actor.talk_distance, 60.0f);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(StructureBase, FloatLightFamiliesSetTheirLightAtOnceToo) {
    bench_family.float_light = 1;
    common_data.time.now_sec = 70000;
    Structure_actor* s = bench();
    EXPECT_EQ(s->fvalue0, 1.0f);
    // A family uses one of the two light fields: with float_light set, the integer stays at 0.
    // Second 70000 is 19:26:40, well into the night.
    EXPECT_EQ(s->ivalue2, 0);
}

TEST_F(StructureBase, WinterModelsAreChosenAtConstructionAndKept) {
    common_data.time.season = 3;
    Structure_actor* s = bench();
    EXPECT_EQ(s->season, 3);
    EXPECT_EQ(s->keyframe.skeleton, &bench_skeleton[1]);
    EXPECT_EQ(s->keyframe.animation, &bench_anime[1]);
    // The season changes after construction, yet the next action still takes the winter animation,
    // because the season stored in the building decides. A building that followed the calendar
    // here would pair a winter skeleton with another season's animation.
    common_data.time.season = 2;
    aSTR_setup_action(s, &bench_family, aSTR_ACTION_OPEN_DOOR);
    EXPECT_EQ(s->keyframe.animation, &bench_anime[1]);
}

TEST_F(StructureBase, ATooLargeSkeletonIsNotPlayed) {
    // One joint more than aSTR_JOINT_MAX: the skeleton is not installed, and a move with none must
    // still run and leave the result at 1.
    cKF_Skeleton_R big = {aSTR_JOINT_MAX + 1, 1, bench_joints};
    bench_family.skeleton[0] = &big;
    Structure_actor* s = bench();
    EXPECT_EQ(s->keyframe.skeleton, nullptr);
    move(s);
    EXPECT_EQ(s->keyframe_result, 1);
}

TEST_F(StructureBase, PlayerOnTheExitPointFindsTheDoorOpen) {
    // Home (220, 300); the exit point is 60 in front: (220, 360).
    const struct {
        bool player;
        f32 x, z;
        s32 action;
    } cases[] = {
        {true, 220.0f, 360.0f, aSTR_ACTION_OPEN_WAIT}, {true, 220.9f, 360.9f, aSTR_ACTION_OPEN_WAIT},
        {true, 219.9f, 360.0f, aSTR_ACTION_CLOSE_WAIT}, {true, 220.0f, 361.0f, aSTR_ACTION_CLOSE_WAIT},
        {false, 220.0f, 360.0f, aSTR_ACTION_CLOSE_WAIT},
    };
    // The match is made on whole numbers with the fraction cut off: 220.9 counts as 220 and 360.9
    // as 360, but 219.9 becomes 219 and 361.0 stays 361, so the door is closed. Without a player
    // it is closed too.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        Actor* player = c.player ? make(actor_test::FAKE_PLAYER, 0, -1, -1, c.x, c.z) : nullptr;
        if (player != nullptr) player->world.position = {c.x, 0.0f, c.z};
        Structure_actor* s = bench();
        EXPECT_EQ(s->action, c.action);
        EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.current, c.action == aSTR_ACTION_OPEN_WAIT ? 16.0f : 1.0f);
        Actor_info_delete(info(), &s->actor, play());
        if (player != nullptr) Actor_info_delete(info(), player, play());
    }
}

TEST_F(StructureBase, FirstFrameMarksTheDoorAndInstallsTheMove) {
    Structure_actor* s = bench();
    // Construction takes the building's item number off its unit, the first move puts the mark
    // 0xF10A there, and deletion restores 0x5800.
    EXPECT_EQ(item_at(5, 7), 0xFFFF);
    rec().trace.clear();
    move(s);  // the profile's first entry
    EXPECT_EQ(item_at(5, 7), 0xF10A);
    EXPECT_EQ(s->actor.move, bench_actor_move);
    const std::vector<std::string> want = {"process 0", "light", "door_run"};
    EXPECT_EQ(rec().trace, want);
    // Deleting the building puts its item number back.
    Actor_info_delete(info(), &s->actor, play());
    EXPECT_EQ(item_at(5, 7), 0x5800);
}

void deleting_move(Actor* a, Game_play*) { Actor_delete(a); }

TEST_F(StructureBase, ABuildingDeletedInItsFirstMoveStaysDeleted) {
    Structure_actor* s = bench();
    aSTR_base_init(s, play(), &bench_family, deleting_move);
    // The base setup runs the given move once. If it stored the move or draw pointer after that
    // run, a building that deleted itself would come back to life, so both must still be null.
    EXPECT_EQ(s->actor.move, nullptr);
    EXPECT_EQ(s->actor.draw, nullptr);
}

TEST_F(StructureBase, DoorsMoveInTheirFramesAndThenWait) {
    const struct {
        s32 action;
        s32 frames;
        s32 waits_in;
        f32 rest;
    } cases[] = {
        {aSTR_ACTION_OPEN_DOOR, 30, aSTR_ACTION_OPEN_WAIT, 16.0f},
        {aSTR_ACTION_CLOSE_DOOR, 30, aSTR_ACTION_CLOSE_WAIT, 1.0f},
        {aSTR_ACTION_OPEN_DOOR_SLOW, 60, aSTR_ACTION_OPEN_WAIT, 16.0f},
        {aSTR_ACTION_CLOSE_DOOR_SLOW, 60, aSTR_ACTION_CLOSE_WAIT, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        Structure_actor* s = bench();
        move(s);
        aSTR_setup_action(s, &bench_family, c.action);
        EXPECT_EQ(s->action, c.action);
        s32 frames = 0;
        // The limit of 200 lets a door that never reaches its wait fail the count below instead of
        // hanging the run.
        while (s->action == c.action && frames < 200) {
            move(s);
            frames++;
        }
        // From frame 1 to 16 are 15 frames; at 0.5 a frame that takes 30 moves, and the slow doors
        // take twice as long.
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(s->action, c.waits_in);
        EXPECT_EQ(s->keyframe_frame, (s32)c.rest);
        for (s32 k = 0; k < 5; k++) move(s);
        EXPECT_EQ(s->action, c.waits_in);
        EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.current, c.rest);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(StructureBase, LightsChaseTheirTargetInFiftyTwoFrames) {
    for (bool as_float : {false, true}) {
        SCOPED_TRACE(as_float ? "float" : "integer");
        bench_family.float_light = as_float ? 1 : 0;
        common_data.time.now_sec = 12 * 3600;
        Structure_actor* s = bench();
        // The first move by day uses up the first-entry work and leaves the light at 0, so the
        // climb is counted from the frame after the hour changes.
        move(s);
        common_data.time.now_sec = 20 * 3600;
        std::vector<f32> seen;
        for (s32 frame = 0; frame < 60; frame++) {
            move(s);
            seen.push_back(as_float ? s->fvalue0 : (f32)s->ivalue2);
        }
        if (as_float) {
            // The float step is the integer one on a scale of 1: 320 / 16383 = 0.0195324. After 51
            // steps the light is at about 0.996, and the 52nd is cut to 1.
            EXPECT_FLOAT_EQ(seen[0], 0.019532442f);
            EXPECT_LT(seen[50], 1.0f);
            EXPECT_EQ(seen[51], 1.0f);
        } else {
            // The integer light climbs by 320 a frame: 51 steps give 16320, and the 52nd would
            // give 16640, so it is cut to 16383.
            EXPECT_EQ(seen[0], 320.0f);
            EXPECT_EQ(seen[1], 640.0f);
            EXPECT_EQ(seen[50], 16320.0f);
            EXPECT_EQ(seen[51], 16383.0f);
        }
        EXPECT_EQ(seen[59], as_float ? 1.0f : 16383.0f);
        common_data.time.now_sec = 12 * 3600;
        move(s);
        EXPECT_EQ(as_float ? s->fvalue0 : (f32)s->ivalue2, as_float ? 1.0f - 0.019532442f : 16383.0f - 320.0f);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(StructureBase, OneFramePlaysThenRunsTheProcessThenTheLightThenTheDoorCheck) {
    Structure_actor* s = bench();
    move(s);
    aSTR_setup_action(s, &bench_family, aSTR_ACTION_OPEN_DOOR);
    rec().trace.clear();
    move(s);
    const std::vector<std::string> want = {"process 3", "light", "door_run"};
    EXPECT_EQ(rec().trace, want);
    // The process saw this frame's play.
    EXPECT_EQ(s->keyframe_frame, 1);
    // One play of 0.5 brings the frame from 1 to 1.5, and keyframe_frame is its whole part.
    EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.current, 1.5f);

    // A family that plays its skeleton only inside a process: the frame stays.
    bench_family.play_in_process = 1;
    move(s);
    EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.current, 1.5f);
}

TEST_F(StructureBase, DestructionEndsTheDoorCheck) {
    Structure_actor* s = bench();
    rec().trace.clear();
    Actor_info_delete(info(), &s->actor, play());
    const std::vector<std::string> want = {"door_end"};
    EXPECT_EQ(rec().trace, want);
}

// ---- exit record ---------------------------------------------------------------------

TEST_F(StructureBase, ExitRecordIsWrittenUnlessASceneChangeIsUnderWay) {
    // The exit point (220, 360) falls in row 360 / 40 = 9, whose ground is raised here, so that a
    // height never written, still 0, cannot pass for the right one.
    field_->set(5, 9, terrain_test::flat(7, 4));
    Structure_actor* s = bench();
    const struct {
        u8 request;
        bool written;
    } cases[] = {{0, true}, {PLAY_REQUEST_FADE_IN, true}, {PLAY_REQUEST_DOOR, false}, {PLAY_REQUEST_EMU, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.request);
        play()->change_request = c.request;
        Door_data& d = common_data.structure_exit_door_data;
        d = Door_data{};
        // The mark 0x1234 tells a record left alone from one written anew. A fade-in under way
        // does not stop the writing; a door or EMU request does.
        d.door_actor = 0x1234;
        const s32 wipes = play_rec::music_wipes;
        aSTR_rewrite_out_data(s, play(), &bench_family);
        if (!c.written) {
            EXPECT_EQ(d.door_actor, 0x1234);
            EXPECT_EQ(play_rec::music_wipes, wipes);
            continue;
        }
        EXPECT_EQ(d.next_scene, 7);
        EXPECT_EQ(d.direction, 6);
        EXPECT_EQ(d.exit_kind, 0);
        EXPECT_EQ(d.arg, 3);
        EXPECT_EQ(d.pos[0], 220);
        EXPECT_EQ(d.pos[1], (s16)mCoBG_GetBgY_OnlyCenter_FromWpos2(centre(5, 9), 0.0f));
        EXPECT_NE(d.pos[1], 0);
        EXPECT_EQ(d.pos[2], 360);
        EXPECT_EQ(d.door_actor, 0x5800);
        EXPECT_EQ(d.wipe_type, 1);
        EXPECT_EQ(play_rec::music_wipes, wipes + 1);
    }
    play()->change_request = 0;
}

// ---- raised ground -------------------------------------------------------------------

TEST_F(StructureBase, GridWalksSkipTheCornersWhileTheTableAdvances) {
    rec().clear();
    Structure_actor* s = bench();
    ASSERT_EQ(rec().offsets.size(), 5u);
    // The walk covers three by three units row by row, and the table has a record for each of the
    // nine. Corners are skipped but use up their record, so the heights are 2, 4, 5, 6 and 8, with
    // gaps at the corners' places.
    const struct {
        f32 dx, dz;
        s8 height;
    } want[] = {{0, -40, 2}, {-40, 0, 4}, {0, 0, 5}, {40, 0, 6}, {0, 40, 8}};
    for (size_t k = 0; k < 5; k++) {
        const Offset& o = rec().offsets[k];
        EXPECT_FLOAT_EQ(o.pos.x, s->actor.home.position.x + want[k].dx) << k;
        EXPECT_FLOAT_EQ(o.pos.z, s->actor.home.position.z + want[k].dz) << k;
        // The record is packed into one word with the attribute in the lowest byte and the heights
        // above it; the cast to s8 restores the sign of a lowered unit.
        EXPECT_EQ((s8)((o.value >> 8) & 0xFF), want[k].height) << k;
        EXPECT_EQ(o.file, "src/actor/ac_bench_move");
    }
    // The centre record: attribute 7, five heights of 5, slate.
    EXPECT_EQ(rec().offsets[2].value, 0x0001050505050507ull);
}

TEST_F(StructureBase, ExplicitListsAndTheTableIndex) {
    static const s16 list[3][2] = {{0, 0}, {40, 0}, {-40, 80}};
    static const struct mCoBG_unit_offset first[3] = {
        {100, {1, 0, 0, 0, 0}, 0}, {100, {-2, 0, 0, 0, 0}, 0}, {100, {3, 0, 0, 0, 0}, 0}};
    static const struct mCoBG_unit_offset second[3] = {
        {100, {11, 0, 0, 0, 0}, 0}, {100, {12, 0, 0, 0, 0}, 0}, {100, {13, 0, 0, 0, 0}, 0}};
    bench_family.ground.list = list;
    bench_family.ground.count = 3;
    bench_family.ground.table[0] = first;
    bench_family.ground.table[1] = second;
    rec().clear();
    Structure_actor* s = bench();
    ASSERT_EQ(rec().offsets.size(), 3u);  // construction uses table 1
    EXPECT_EQ((s8)(rec().offsets[2].value >> 8), 13);
    // The list holds offsets in x and z from the home at (220, 300): {-40, 80} gives (180, 380).
    EXPECT_FLOAT_EQ(rec().offsets[2].pos.x, 180.0f);
    EXPECT_FLOAT_EQ(rec().offsets[2].pos.z, 380.0f);
    rec().clear();
    aSTR_set_bgOffset(s, &bench_family, 0);
    ASSERT_EQ(rec().offsets.size(), 3u);
    EXPECT_EQ((s8)(rec().offsets[1].value >> 8), -2);
    // Attribute 100 is 0x64 and the height -2 is 0xFE. The sign must stay within its own byte, or
    // the heights above it would all turn to 0xFF.
    EXPECT_EQ(rec().offsets[1].value, 0x000000000000FE64ull);
}

TEST_F(StructureBase, RaisedGroundReachesTheUnits) {
    rec().clear();
    rec().offsets_reach_ground = true;
    bench();
    // The centre unit takes attribute 7 and five offsets of 5 over its kept height.
    const u32 word = field_->col(5, 7);
    EXPECT_EQ(word, terrain_test::unit(7, 5, 5, 5, 5, 5, 1));
    // A unit whose record keeps the attribute keeps its own.
    EXPECT_EQ(field_->col(5, 6), terrain_test::unit(7, 2, 2, 2, 2, 2, 0));
    // The corners are left as they were.
    EXPECT_EQ(field_->col(4, 6), terrain_test::flat(7, 0));
}

// ---- drawing -------------------------------------------------------------------------

namespace {

struct ShadowCall {
    // A copy of the data, not the pointer, so that the fields can be read after draw has returned.
    bIT_shadow_data data;
    s32 mode;
};
std::vector<ShadowCall>& shadow_calls() {
    static std::vector<ShadowCall> v;
    return v;
}
void rec_shadow(Game_play*, const bIT_shadow_data* d, s32 mode) { shadow_calls().push_back({*d, mode}); }

bool has(const std::vector<Gfx>& list, u64 w0, u64 w1) {
    for (const Gfx& g : list) {
        if (g.w0 == w0 && g.w1 == w1) return true;
    }
    return false;
}
bool calls_list(const std::vector<Gfx>& list, const void* dl) { return has(list, 0xDE000000u, gfx_addr(dl)); }

}  // namespace

// The bench shadow's vertices and list, its list in a registered object as
// the data's lists are.
Vtx bench_shadow_v[4];
Gfx bench_shadow_list[1] = {{0xDF000000ull, 0}};
PC_DATA_OBJECT(bench_shadow_list);

class StructureDraw : public StructureBase {
protected:
    void SetUp() override {
        StructureBase::SetUp();
        shadow_calls().clear();
        std::memset(&bit_clip_, 0, sizeof(bit_clip_));
        bit_clip_.draw_shadow = rec_shadow;
        CLIP(CLIP_BG_ITEM) = &bit_clip_;
        bench_family.shadow = &shadow_;
        bench_family.shadow_flag = 1;
    }
    struct Drawn {
        std::vector<Gfx> opa, shadow, xlu;
    };
    Drawn draw(Structure_actor* s) {
        Graph* g = play()->game.graph;
        // The buffer heads are taken before the draw, so each returned list holds just the
        // commands this draw added.
        const Gfx* o = THA_GA_getHeadPtr(gfx_buf_opaque(g));
        const Gfx* sh = THA_GA_getHeadPtr(gfx_buf_shadow(g));
        const Gfx* x = THA_GA_getHeadPtr(gfx_buf_translucent(g));
        s->actor.draw(&s->actor, play());
        return {records(o, gfx_buf_opaque(g)), records(sh, gfx_buf_shadow(g)), records(x, gfx_buf_translucent(g))};
    }
    bIT_clip bit_clip_{};
    u8 fix_[4] = {1, 0, 0, 1};
    Gfx* const shadow_dl_ = bench_shadow_list;
    Structure_shadow_data shadow_ = {4, fix_, 60.0f, bench_shadow_v, shadow_dl_};
};

TEST_F(StructureDraw, LitWindowsAndTheSeasonsPalette) {
    // The frame's colour and the lod follow the light: 8192 of 16383 is half, which turns 0xFF to
    // 0x7F, 0x96 to 0x4B and 120 to 60. The window's own colour is already full at half light and
    // 0 without any.
    const struct {
        s32 season;
        s32 light;  // ivalue2
        u32 frame_colour;
        u32 lod;
        u32 window_colour;
    } cases[] = {
        {0, 0x3FFF, 0xFFFF9600u, 120, 0xFFFF9600u},
        {3, 0x3FFF, 0xFFFF9600u, 120, 0xFFFF9600u},
        {1, 8192, 0x7F7F4B00u, 60, 0xFFFF9600u},
        {2, 0, 0x00000000u, 0, 0x00000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.light);
        common_data.time.season = c.season;
        Structure_actor* s = bench();
        move(s);
        s->ivalue2 = c.light;
        shadow_calls().clear();
        const Drawn d = draw(s);
        // Season 3 takes set 1 and the other seasons set 0; the palette and the window model must
        // both come from that same set.
        const s32 set = c.season == 3 ? 1 : 0;
        EXPECT_TRUE(has(d.opa, 0xDB060020u, gfx_addr(aSTR_palette_data[set][37])));
        EXPECT_TRUE(has(d.opa, 0xFB000000u, c.frame_colour));
        EXPECT_TRUE(calls_list(d.opa, bench_body_dl));
        EXPECT_TRUE(calls_list(d.opa, bench_frame_dl));
        // The window is not drawn with the building but after it, in the
        // shadow buffer, even when dark.
        EXPECT_FALSE(calls_list(d.opa, bench_window_dl));
        EXPECT_FALSE(calls_list(d.shadow, bench_window_dl));
        EXPECT_TRUE(has(d.shadow, 0xFA000000u | c.lod, c.window_colour));
        EXPECT_TRUE(calls_list(d.shadow, bench_window_model[set]));
        EXPECT_FALSE(calls_list(d.shadow, bench_window_model[1 - set]));
        ASSERT_EQ(shadow_calls().size(), 1u);
        EXPECT_EQ(shadow_calls()[0].mode, 1);
        EXPECT_EQ(shadow_calls()[0].data.vtx_num, 4);
        EXPECT_EQ(shadow_calls()[0].data.shift_flags, fix_);
        EXPECT_FLOAT_EQ(shadow_calls()[0].data.shift_factor, 60.0f);
        EXPECT_EQ(shadow_calls()[0].data.dl, shadow_dl_);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(StructureDraw, WithoutMatricesNothingIsDrawn) {
    Structure_actor* s = bench();
    move(s);
    Graph* g = play()->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    // Leave less room at the tail than the skeleton's three matrices need.
    ASSERT_NE(THA_GA_alloc16(opa, (u64)THA_GA_getFreeBytes(opa) - 2 * sizeof(TarnMtx)), nullptr);
    const Drawn d = draw(s);
    // A building that cannot have all its matrices adds nothing to the three buffers and casts no
    // shadow, rather than being drawn in part.
    EXPECT_TRUE(d.opa.empty());
    EXPECT_TRUE(d.shadow.empty());
    EXPECT_TRUE(d.xlu.empty());
    EXPECT_TRUE(shadow_calls().empty());
}

TEST_F(StructureDraw, WithoutAWindowMatrixTheRestIsDrawn) {
    Structure_actor* s = bench();
    move(s);
    Graph* g = play()->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    // Room for the skeleton's three matrices and a little list, not for
    // the window's own matrix after them.
    const u64 keep = 3 * sizeof(TarnMtx) + 8 * sizeof(Gfx) + 32;
    ASSERT_NE(THA_GA_alloc16(opa, (u64)THA_GA_getFreeBytes(opa) - keep), nullptr);
    const Drawn d = draw(s);
    EXPECT_TRUE(calls_list(d.opa, bench_body_dl));
    EXPECT_FALSE(calls_list(d.shadow, bench_window_model[0]));
    EXPECT_EQ(shadow_calls().size(), 1u);
}

TEST_F(StructureBase, ActionsOutsideTheTableChangeNothing) {
    Structure_actor* s = bench();
    aSTR_setup_action(s, &bench_family, aSTR_ACTION_OPEN_DOOR);
    // One below the first row, one past the last and one far outside. A rejected index has to
    // leave the running action and its end frame of 16 as they were.
    for (s32 index : {-1, (s32)aSTR_ACTION_DOOR7_NUM, 100}) {
        aSTR_setup_action(s, &bench_family, index);
        EXPECT_EQ(s->action, aSTR_ACTION_OPEN_DOOR) << index;
        EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.end, 16.0f) << index;
    }
    // The limit is the family's own door_num, not the size of the seven-row table: with 4 rows the
    // last valid index is 3.
    bench_family.door_num = 4;
    aSTR_setup_action(s, &bench_family, 4);
    EXPECT_EQ(s->action, aSTR_ACTION_OPEN_DOOR);
}

// ---- the door walk into the building ---------------------------------------------------

namespace {

void* door_label_answer = nullptr;
// The return type is a Door_data pointer, yet what travels through it here is a building's
// address, which aSTR_player_door_label hands back.
Door_data* fake_door_label(Game_play*) { return static_cast<Door_data*>(door_label_answer); }
Door_data* fake_other_query(Game_play*) { return nullptr; }

}  // namespace

class StructureDoorWalk : public StructureBase {
protected:
    void SetUp() override {
        StructureBase::SetUp();
        add_profile(0, ACTOR_PART_PLAYER, 0, sizeof(Player_actor));
        player_ = reinterpret_cast<Player_actor*>(make(0, 0, -1, -1, 0.0f, 0.0f));
        ASSERT_NE(player_, nullptr);
        // Each entry first gets a query that answers null, and only entry 36 the door label, so a
        // lookup at another index would find no building.
        for (auto& e : player_->entry_table) e = reinterpret_cast<Player_entry>(fake_other_query);
        player_->entry_table[36] = reinterpret_cast<Player_entry>(fake_door_label);
        common_data.player_present = 1;
        door_label_answer = nullptr;
    }
    void TearDown() override {
        common_data.player_present = 0;
        door_label_answer = nullptr;
        StructureBase::TearDown();
    }
    Player_actor* player_ = nullptr;
};

TEST_F(StructureDoorWalk, IntoWaitChangesSceneOnlyForItsOwnBuilding) {
    Structure_actor* s = bench();
    Structure_actor* other = bench(9, 9);
    aSTR_setup_action(s, &bench_family, aSTR_ACTION_INTO_WAIT);

    // The player walks into another building, or none: this one waits.
    for (void* label : {static_cast<void*>(other), static_cast<void*>(nullptr)}) {
        door_label_answer = label;
        aSTR_into_wait(s, play(), &bench_family);
        EXPECT_EQ(play()->change_request, 0);
        // A building that keeps waiting must not write the exit record either, or the way out
        // would lead to a door the player did not enter.
        EXPECT_EQ(common_data.structure_exit_door_data.door_actor, 0);
    }

    door_label_answer = s;
    EXPECT_EQ(aSTR_player_door_label(play()), s);
    aSTR_into_wait(s, play(), &bench_family);
    EXPECT_EQ(common_data.structure_exit_door_data.door_actor, 0x5800);
    EXPECT_EQ(common_data.structure_exit_door_data.pos[2], 360);
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_DOOR);
    // The copied door data names a scene one higher than the family's entry door, while door_actor
    // is taken over as it is.
    EXPECT_EQ(common_data.door_data.next_scene, bench_entry_door.next_scene + 1);
    EXPECT_EQ(common_data.door_data.door_actor, bench_entry_door.door_actor);

    // A second building's door during the change leaves the first exit in force.
    aSTR_into_wait(other, play(), &bench_family);
    // The other building's home lies at x = 9 * 40 + 20 = 380, so 220 shows that the record still
    // belongs to the first.
    EXPECT_EQ(common_data.structure_exit_door_data.pos[0], 220);
    play()->change_request = 0;
}
