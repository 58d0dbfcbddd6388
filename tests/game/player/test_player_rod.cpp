// The rod: where a cast lands (five points on water 100 ahead, the surface
// under 60 above the feet), what the held rod tells the float in each state
// and what it reads back, the bends, the waiting rod's commands by the
// float's status, a float scripted from the cast to the catch, the catch
// message numbers, full pockets (kept or let go) and a float that goes away.
#include "player_rig.h"

#include "actor/field_actors/ac_uki.h"
#include "actor/fish/ac_gyo_release.h"
#include "actor/fish/ac_gyoei.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "graphics/sys_matrix.h"
#include "field_builder.h"
#include "frame/game.h"
#include "frame/THA_GA.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "submenu/m_submenu.h"

#include <algorithm>
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;
using terrain_test::flat;

namespace {

// The effect clip's functions have no context to write to, so they record here. Calls are kept in
// order and by kind alone; position, angle and the other arguments are dropped.
std::vector<s32> made_effects;
std::vector<s32> killed_effects;
void make_effect(s32 kind, xyz_t, s32, s16, Game*, u16, s16, s16) { made_effects.push_back(kind); }
void kill_effect(s32 kind, u16) { killed_effects.push_back(kind); }

// Whatever the kind of fish, the float reports this one item, so the pockets and the inventory's
// parameters can be compared with a single value.
constexpr u16 kFishItem = 0x2D40;
u16 hooked_item(Uki_actor*) { return kFishItem; }

// What the release action reads of a fish: its look flag.
// A released fish as the release look sees it.
using Fish = Gyo_Release_actor;

// Puts a fish on the play scene's list for a scope: the release look reads
// only a fish that is still listed.
struct Listed {
    // The actor goes in at the head, its own link set first so that the rest of the list stays
    // reachable. Both pointers are borrowed: the actor has to outlive this object.
    Listed(Game_play* play, Actor* a) : list(&play->actor_info.list[ACTOR_PART_BG]), actor(a) {
        a->next = list->head;
        list->head = a;
    }
    ~Listed() {
        // Walking the links by their address removes the head and a later entry in the same way,
        // so scopes may nest in either order. An actor that is no longer listed leaves the list
        // untouched.
        for (Actor** p = &list->head; *p != nullptr; p = &(*p)->next) {
            if (*p == actor) {
                *p = actor->next;
                break;
            }
        }
        actor->next = nullptr;
    }
    Actor_list* list;
    Actor* actor;
};

constexpr f32 kFeet = 0.0f;
// The water surface where the cast from (200, 200) facing +z lands.
f32 surface() { return mCoBG_GetWaterHeight((xyz_t{200.0f, 0.0f, 300.0f})); }

// Holds a player with a rod in hand, a field to put water on and a float that is plain data. Tests
// write the float's status by hand and read back the command the player sends. SetUp prepares the
// float without attaching it: a test that wants one on the line points bobber at uki_, and the
// others see a rod whose float is gone.
class PlayerRod : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        // The animation lengths the rod's timing is written for.
        const std::pair<s32, s16> lengths[] = {{68, 32}, {75, 25}, {70, 33}, {71, 27}, {69, 13},
                                               {64, 22}, {65, 34}, {129, 53}, {66, 19}};
        // The frame counts expected below follow from these lengths. Actions advance half an
        // animation frame per game frame, so a length of 27 takes (27 - 1) x 2 = 52 game frames.
        for (const auto& [anime, frames] : lengths) mPlib_anime_table[anime]->frames = frames;
        made_effects.clear();
        killed_effects.clear();
        effect_ = {};
        effect_.effect_make_proc = make_effect;
        effect_.effect_kill_proc = kill_effect;
        CLIP(CLIP_EFFECT) = &effect_;
        // Drops moving floors that an earlier test may have left registered; one over the water
        // would turn a cast into an empty one.
        mCoBG_InitMoveBgData();
        // The rod is chosen before the player is made, so the frames up to Wait already run with
        // it in hand.
        Player_actor_Set_ItemNoSubmenu(0x2203);
        p_ = make_player(0, {200.0f, kFeet, 200.0f});
        for (s32 f = 0; f < 8 && p_->main_index != mPlayer_INDEX_WAIT; f++) frame(p_);
        fish_ = {};
        fish_.actor.id = GYO_RELEASE_PROFILE;
        fish_.alive = 1;
        uki_ = {};
        // The spot where a cast from the player's start lands, 100 ahead along +z.
        uki_.actor.world.position = {200.0f, 20.0f, 300.0f};
        uki_.status = aUKI_STATUS_CARRIED;
        // -1 stands for no fish; the catch message then falls back to the number of kind 0.
        uki_.fish_kind = -1;
        uki_.fish_actor = &fish_.actor;
        uki_.fish_item_proc = hooked_item;
    }
    // The clip table and the player hold addresses of members of this fixture, and the warp flag,
    // the pad and the held item are shared state. All of it is put back before the rig itself
    // comes down.
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        common_data.player_warp_for_event = 0;
        press(false);
        Player_actor_Set_ItemNoSubmenu(0);
        p_->bobber = nullptr;
        mCoBG_InitMoveBgData();
        field_.reset();
        Rig::TearDown();
    }
    // Sets the new press and the held state together. Tests release it after the frame that should
    // see it, so the following frame doesn't take it for another press.
    void press(bool on) {
        gamePT->pads[0].pressed.button = on ? 0x8000 : 0;
        gamePT->pads[0].now.button = on ? 0x8000 : 0;
    }
    // Files an action over whatever runs; the next frame sets it up.
    void take(s32 filed) {
        // A failed ASSERT leaves just this helper and the calling test runs on, which is why tests
        // that depend on the action check main_index again.
        ASSERT_TRUE(filed);
        frame(p_);
    }
    // Clears the request gate, files Wait and lets one frame set it up. Without the clearing, the
    // priority of the action still running could refuse the request.
    void reset_to_wait() {
        p_->request_priority = 0;
        p_->request_pending = 0;
        Player_actor_request_main_wait_all(play(), 0, -5.0f, 45);
        frame(p_);
        // Taking up Wait leaves a priority of its own behind; zero lets the next request at 30
        // pass.
        p_->request_priority = 0;
        ASSERT_EQ(p_->main_index, mPlayer_INDEX_WAIT);
    }
    // Runs until the action given is current; the frames it took.
    s32 run_until(s32 index, s32 limit = 300) {
        // Gives 0 when the action is already current and the limit when it doesn't come in time.
        // Arriving on the very last frame also gives the limit, so callers that check for less
        // than the limit count that as too late.
        s32 f = 0;
        while (p_->main_index != index && f < limit) {
            frame(p_);
            f++;
        }
        return f;
    }
    // Water where the cast from (200, 200) facing +z looks: its five points
    // fall in units (4, 7) and (5, 7).
    void water_ahead(u32 word = flat(12, 0)) { field_->fill(4, 7, 5, 7, word); }

    // Held by pointer so that TearDown can destroy the field while the rig is still up.
    std::unique_ptr<FieldBuilder> field_;
    Effect_clip effect_{};
    Player_actor* p_ = nullptr;
    Uki_actor uki_{};
    Fish fish_{};
};

TEST_F(PlayerRod, TheButtonReadiesEitherRodFromWait) {
    for (const u16 rod : {0x2203, 0x223C}) {
        SCOPED_TRACE(rod);
        Player_actor_Set_ItemNoSubmenu(rod);
        reset_to_wait();
        // Starts out set, so the 0 checked below shows that the new swing cleared it.
        p_->rod_top_valid = 1;
        press(true);
        // This frame sees the button and files the request; the one after the release sets the
        // action up.
        frame(p_);
        press(false);
        frame(p_);
        EXPECT_EQ(p_->main_index, 50);
        EXPECT_EQ(p_->item_main_index, 12) << "the rod in its ready state";
        EXPECT_EQ(p_->item_bank[p_->item_bank_idx].anime, 18);
        EXPECT_EQ(p_->rod_top_valid, 0) << "measured anew from the swing";
    }
}

TEST_F(PlayerRod, RodRequestsPassTheGate) {
    using Plain = s32 (*)(Game_play*, s32);
    // Holds the requests that take nothing but a priority, each with the action it should file.
    // Those with further arguments don't fit the pointer type and are tried one by one after the
    // loop.
    const std::pair<Plain, s32> plain[] = {
        {Player_actor_request_main_ready_rod, 50},   {Player_actor_request_main_air_rod, 52},
        {Player_actor_request_main_relax_rod, 53},   {Player_actor_request_main_collect_rod, 54},
        {Player_actor_request_main_vib_rod, 55},     {Player_actor_request_main_fly_rod, 56},
    };
    const xyz_t at = {1.0f, 2.0f, 3.0f};
    for (const auto& [request, index] : plain) {
        p_->request_priority = 30;
        // With nothing pending, the refusal at 30 can come from the priority alone.
        p_->request_pending = 0;
        EXPECT_EQ(request(play(), 30), 0) << index << ": equal priority is refused";
        EXPECT_EQ(request(play(), 31), 1) << index;
        EXPECT_EQ(p_->requested_main_index, index);
    }
    p_->request_priority = 30;
    EXPECT_EQ(Player_actor_request_main_cast_rod(play(), &at, 30), 0);
    EXPECT_EQ(Player_actor_request_main_notice_rod(play(), 5, 30), 0);
    EXPECT_EQ(Player_actor_request_main_putaway_rod(play(), 5, 1, 30), 0);
    // The same call that was refused at 30 passes at 31, so the arguments were not the reason for
    // the refusal.
    EXPECT_EQ(Player_actor_request_main_cast_rod(play(), &at, 31), 1);
    EXPECT_EQ(p_->requested_main_index, 51);
    p_->request_priority = 0;
    p_->request_pending = 0;
}

TEST_F(PlayerRod, TheCastLandsOnlyWhereAllFivePointsAreWater) {
    // The unit height that puts the water surface exactly 60 above the feet.
    u32 high = 0;
    // Takes the first height whose surface is at least 60 above the feet. The table then uses that
    // height and the one below it, the two sides of the limit. A result of 0 means that none was
    // found, which the assertion after the loop catches.
    for (u32 h = 0; h < 32 && high == 0; h++) {
        water_ahead(flat(12, h));
        if (surface() - kFeet >= 60.0f) high = h;
    }
    ASSERT_NE(high, 0u);
    water_ahead(flat(12, high));
    ASSERT_FLOAT_EQ(surface() - kFeet, 60.0f) << "the boundary itself";
    // Back to ground, so the tried water doesn't stay under the cases.
    field_->fill(4, 7, 5, 7, flat(7, 0));

    // The registration is given the addresses of the floor, its position and its angle, so they
    // have to stay valid until the floor is crossed off.
    static mCoBG_MoveBg boat{};
    static xyz_t boat_pos{}, boat_last{};
    static s16 boat_angle = 0;
    static const f32 kBoatSize[4] = {5.0f, 5.0f, 5.0f, 5.0f};
    struct Case {
        const char* name;
        std::vector<std::pair<s32, s32>> water;  // units
        u32 word;
        const xyz_t* boat_at;  // a moving floor over this point
        s32 expect;
    };
    // 10 to the right of the landing point (200, 300) and 10 nearer the player: one corner of the
    // spread. Covering that single point is enough to refuse the cast.
    static const xyz_t kCorner = {210.0f, 0.0f, 290.0f};
    // 51 is Cast_rod and 52 Air_rod. The landing point at x = 200 sits on the edge between units 4
    // and 5, so water in one of them covers only part of the spread.
    const Case cases[] = {
        {"all five on water", {{4, 7}, {5, 7}}, flat(12, 0), nullptr, 51},
        {"water narrower than the spread", {{5, 7}}, flat(12, 0), nullptr, 52},
        {"only the left half", {{4, 7}}, flat(12, 0), nullptr, 52},
        {"ground ahead", {}, flat(12, 0), nullptr, 52},
        {"a surface 60 above the feet", {{4, 7}, {5, 7}}, flat(12, high), nullptr, 52},
        {"a surface just below that", {{4, 7}, {5, 7}}, flat(12, high - 1), nullptr, 51},
        {"a boat over the last point", {{4, 7}, {5, 7}}, flat(12, 0), &kCorner, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything becomes ground first, or water from the case before would remain and let a
        // cast through.
        field_->fill(0, 0, 15, 15, flat(7, 0));
        for (const auto& [x, z] : c.water) field_->set(x, z, c.word);
        s32 slot = -1;
        if (c.boat_at != nullptr) {
            // The last position equals the present one: a floor at rest.
            boat_pos = boat_last = *c.boat_at;
            slot = mCoBG_RegistMoveBg(&boat, &boat_pos, &boat_last, &boat_angle, 10.0f, kBoatSize, nullptr, 50.0f,
                                      nullptr, nullptr, 6, 22);
            ASSERT_GE(slot, 0);
        }
        reset_to_wait();
        // Facing 0 looks along +z. An earlier case may have moved or turned the player, and the
        // table's units are right for this pose alone.
        p_->actor.shape_info.rot.y = 0;
        p_->actor.world.angle.y = 0;
        p_->actor.world.position = {200.0f, kFeet, 200.0f};
        take(Player_actor_request_main_ready_rod(play(), 30));
        ASSERT_EQ(p_->main_index, 50);
        // Starts at 1 because take() has already run the frame that set the action up.
        s32 frames = 1;
        while (!(p_->request_pending && p_->requested_main_index != 50) && frames < 60) {
            frame(p_);
            frames++;
        }
        EXPECT_EQ(frames, 18) << "the look ahead starts at frame 10 of the swing";
        EXPECT_EQ(p_->requested_main_index, c.expect);
        EXPECT_EQ(p_->request_priority, 21);
        // Emptied just before the next action's first frame, so what is found afterwards was made
        // by that frame.
        made_effects.clear();
        frame(p_);
        EXPECT_EQ(p_->main_index, c.expect);
        EXPECT_EQ(made_effects, std::vector<s32>{78}) << "the rod's swing";
        if (c.expect == 51) {
            // The target is the player's position moved 100 along the facing, with the height
            // taken from the water and not from the feet.
            const xyz_t& t = p_->main_data.cast_rod.target_pos;
            EXPECT_FLOAT_EQ(t.x, 200.0f);
            EXPECT_FLOAT_EQ(t.z, 300.0f);
            EXPECT_FLOAT_EQ(t.y, surface()) << "on the water surface";
            EXPECT_EQ(p_->item_main_index, 13);
        } else {
            EXPECT_EQ(p_->item_main_index, 14);
            // The empty cast plays out and the player waits again.
            EXPECT_LT(run_until(mPlayer_INDEX_WAIT, 40), 40);
        }
        // A floor left registered would cover the same corner in later cases. The slot stays -1
        // where no boat was placed.
        if (slot >= 0) mCoBG_CrossOffMoveBg(slot);
    }
}

TEST_F(PlayerRod, EachRodStateSendsItsCommandAndReadsTheStatus) {
    struct Case {
        s32 state;
        s32 status;
        s32 command;  // -1: left as it was
        s32 result;
    };
    // States 11 to 19 are the rod's. State 13, the cast, sends 3 and reports done for status 4 or
    // 5, but not for 3, still in flight, or 6, coming back. State 15 sends nothing of its own and
    // returns the status as it is, leaving the choice of command to the waiting action.
    const Case cases[] = {
        {11, 4, 1, 0}, {12, 4, 2, 0},  {13, 3, 3, 0},  {13, 4, 3, 1},  {13, 5, 3, 1},  {13, 6, 3, 0},
        {14, 4, 4, 0}, {15, 3, -1, 3}, {15, 5, -1, 5}, {15, 6, -1, 6}, {16, 6, 6, 1},  {16, 7, 6, 0},
        {17, 5, 6, 0}, {17, 6, 6, 1},  {17, 7, 6, 0},  {18, 6, 6, 0},  {18, 7, 6, 1},  {19, 7, 5, 0},
    };
    p_->bobber = &uki_.actor;
    p_->right_hand_pos = {1.0f, 2.0f, 3.0f};
    p_->left_hand_pos = {4.0f, 5.0f, 6.0f};
    p_->rod_top_valid = 1;
    p_->rod_top_init_pos = {7.0f, 8.0f, 9.0f};
    p_->actor.velocity = {0.5f, 0.0f, -0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " status " << c.status);
        // 99 is sent by no state in the table, so finding it afterwards shows that the command was
        // left alone.
        uki_.command = 99;
        uki_.status = c.status;
        // Cleared for each case; otherwise values copied in the case before would pass for new
        // ones.
        uki_.right_hand_pos = uki_.left_hand_pos = uki_.rod_top_pos = uki_.player_speed = {};
        EXPECT_EQ(Player_actor_Item_main_other(p_, play(), c.state), c.result);
        EXPECT_EQ(uki_.command, c.command < 0 ? 99 : c.command);
        EXPECT_EQ(uki_.right_hand_pos.y, 2.0f);
        EXPECT_EQ(uki_.left_hand_pos.y, c.state >= 17 ? 5.0f : 0.0f) << "the left hand from the pull on";
        EXPECT_EQ(uki_.rod_top_pos.y, 8.0f);
        EXPECT_EQ(uki_.player_speed.z, -0.5f);
    }
    // Without a float nothing is sent; the waiting rod reads the line as come back.
    p_->bobber = nullptr;
    // State 15 gives 6, the same answer as a float coming back, so a player whose float has
    // vanished reels in and doesn't wait for a bite that can't come.
    const std::pair<s32, s32> gone[] = {{11, 0}, {13, 0}, {15, 6}, {16, 1}, {17, 0}, {18, 0}, {19, 0}};
    for (const auto& [state, result] : gone) {
        EXPECT_EQ(Player_actor_Item_main_other(p_, play(), state), result) << state;
    }
    EXPECT_EQ(Player_actor_Item_main_other(p_, play(), 21), 0) << "not a rod state";
}

TEST_F(PlayerRod, WhatTheFloatIsToldOfThePlayer) {
    p_->bobber = &uki_.actor;
    p_->actor.world.position = {200.0f, kFeet, 200.0f};
    p_->right_hand_pos = {1.0f, 2.0f, 3.0f};
    p_->left_hand_pos = {4.0f, 5.0f, 6.0f};
    struct Hand {
        s32 action;
        s16 facing;
        xyz_t right, left;
    };
    // Reeling in (54-56) the hands are fixed points around the player; else drawn.
    const Hand hands[] = {
        {55, 0, {198.0f, 17.5f, 212.0f}, {208.0f, 24.0f, 210.0f}},
        {54, 0x4000, {212.0f, 17.5f, 202.0f}, {210.0f, 24.0f, 192.0f}},
        {56, 0, {198.0f, 17.5f, 212.0f}, {208.0f, 24.0f, 210.0f}},
        {53, 0, {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}},
        {57, 0x4000, {1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}},
    };
    for (const Hand& h : hands) {
        SCOPED_TRACE(h.action);
        p_->actor.shape_info.rot.y = h.facing;
        Player_actor_Item_Set_RightHandPos_forUki(p_, h.action);
        Player_actor_Item_Set_LeftHandPos_forUki(p_, h.action);
        EXPECT_NEAR(uki_.right_hand_pos.x, h.right.x, 1e-3f);
        EXPECT_NEAR(uki_.right_hand_pos.y, h.right.y, 1e-3f);
        EXPECT_NEAR(uki_.right_hand_pos.z, h.right.z, 1e-3f);
        EXPECT_NEAR(uki_.left_hand_pos.x, h.left.x, 1e-3f);
        EXPECT_NEAR(uki_.left_hand_pos.y, h.left.y, 1e-3f);
        EXPECT_NEAR(uki_.left_hand_pos.z, h.left.z, 1e-3f);
    }
    // The turn is wrapped into one turn either way.
    const std::pair<f32, s32> turns[] = {{40000.0f, -25536}, {-40000.0f, 25536}, {32768.0f, 32768},
                                         {32769.0f, -32767}, {-32768.0f, -32768}, {-32769.0f, 32767},
                                         {100.7f, 100}};
    for (const auto& [step, sent] : turns) {
        p_->angle_step[1] = step;
        Player_actor_Item_Set_AngleSpeedY_forUki(p_);
        EXPECT_EQ(uki_.angle_speed_y, sent) << step;
    }
    // Scale 0.01, or the item's own scale while it goes in or out of the pockets.
    p_->item_scale = 0.5f;
    // Actions 73 and 74 multiply by the item's scale: 0.01 x 0.5 = 0.005. The ones on either side,
    // such as 75, ignore it.
    const std::pair<s32, f32> scales[] = {{7, 0.01f}, {73, 0.005f}, {74, 0.005f}, {75, 0.01f}};
    for (const auto& [action, scale] : scales) {
        // Written straight into the player without a request, so the action's own setup doesn't
        // run. Wait has to be put back after the loop.
        p_->main_index = action;
        Player_actor_Item_Set_Scale_forUki_normal(p_, play());
        EXPECT_FLOAT_EQ(uki_.actor.scale.x, scale) << action;
        EXPECT_FLOAT_EQ(uki_.actor.scale.z, scale) << action;
    }
    p_->main_index = mPlayer_INDEX_WAIT;
    p_->item_scale = 1.0f;
    // The catch shrinks over 30 frames of putting away, and only then.
    const std::pair<f32, f32> shrink[] = {{0.0f, 1.0f}, {15.0f, 0.5f}, {30.0f, 0.0f}, {45.0f, 0.0f}, {-3.0f, 1.0f}};
    for (const auto& [timer, scale] : shrink) {
        p_->main_data.putaway_rod.timer = timer;
        Player_actor_Item_Set_GyoeiScale_forUki_putaway(p_, 58);
        EXPECT_FLOAT_EQ(uki_.fish_scale, scale) << timer;
    }
    uki_.fish_scale = 0.7f;
    Player_actor_Item_Set_GyoeiScale_forUki_putaway(p_, 57);
    EXPECT_FLOAT_EQ(uki_.fish_scale, 0.7f) << "outside Putaway_rod";
    // The cast goal only from Cast_rod.
    p_->main_data.cast_rod.target_pos = {1.0f, 2.0f, 3.0f};
    // Action 50 leaves the goal at the zero SetUp gave it, though a target is already there to
    // copy.
    Player_actor_Item_Set_CastGoalPoint_forUki_cast(p_, 50);
    EXPECT_EQ(uki_.cast_goal_pos.x, 0.0f);
    Player_actor_Item_Set_CastGoalPoint_forUki_cast(p_, 51);
    EXPECT_EQ(uki_.cast_goal_pos.z, 3.0f);
}

TEST_F(PlayerRod, TheRodBendsTowardWhereTheFloatPulls) {
    p_->bobber = &uki_.actor;
    p_->rod_top_valid = 1;
    // Waiting: 200 + (top y - feet - 63.5) x 9.1, 180 while the float flies;
    // each frame goes half the way from the rod's frame (0 here).
    struct Relax {
        s32 status;
        f32 top_above_feet;
        f32 frame;
    };
    // With the top 73.5 above the feet the aim is 200 + 10 x 9.1 = 291, and half the way from 0 is
    // 145.5. At 53.5 it is 200 - 91 = 109, giving 54.5. In flight the height plays no part: both
    // last rows give 90.
    const Relax relax[] = {{4, 63.5f, 100.0f}, {4, 73.5f, 145.5f}, {5, 53.5f, 54.5f}, {3, 100.0f, 90.0f},
                           {3, 0.0f, 90.0f}};
    for (const Relax& r : relax) {
        SCOPED_TRACE(testing::Message() << r.status << " " << r.top_above_feet);
        uki_.status = r.status;
        p_->rod_top_virtual_pos = {0.0f, kFeet + r.top_above_feet, 0.0f};
        // Back to 0 each time, as the rod closes half the gap from where it stands and would
        // otherwise carry the last case along.
        p_->item_skeleton.frame_ctrl.current = 0.0f;
        Player_actor_Item_main_rod_relax(p_, play());
        EXPECT_NEAR(p_->item_skeleton.frame_ctrl.current, r.frame, 1e-3f);
    }
    // Pulling: 180 + 0.01 d, d = |L - T|^2 + |F - T|^2 - |F - L|^2, 180 when d <= 0.
    const xyz_t top = {100.0f, 50.0f, 100.0f};
    p_->rod_top_virtual_pos = top;
    p_->left_hand_pos = {110.0f, 50.0f, 100.0f};
    struct Vib {
        xyz_t f;
        f32 frame;
    };
    // d is twice the dot product of the two directions from the top, to the hand and to the float.
    // With the hand 10 along x and the float 20 the same way, d = 2 x 10 x 20 = 400, so the aim is
    // 184 and the first step 92. A float at a right angle gives 0, one on the far side a negative
    // d, and neither bends the rod beyond 180.
    const Vib vib[] = {{{120.0f, 50.0f, 100.0f}, 92.0f},    // d = 400
                       {{1100.0f, 50.0f, 100.0f}, 190.0f},  // d = 20000
                       {{100.0f, 50.0f, 130.0f}, 90.0f},    // d = 0
                       {{80.0f, 50.0f, 100.0f}, 90.0f}};    // d = -400
    for (const Vib& v : vib) {
        uki_.actor.world.position = v.f;
        p_->item_skeleton.frame_ctrl.current = 0.0f;
        Player_actor_Item_main_rod_vib(p_, play());
        EXPECT_NEAR(p_->item_skeleton.frame_ctrl.current, v.frame, 1e-3f) << v.f.x << " " << v.f.z;
    }
}

TEST_F(PlayerRod, TheWaitingRodCommandsTheFloatByItsStatus) {
    struct Case {
        const char* name;
        s32 status;
        bool warp, pressed, bee, mosquito;
        s32 command;  // 0: left as it was
        s32 filed;    // -1 none
    };
    // A warp changes the answer in each state it is paired with. In flight it sends 8 in place of
    // 3, a float coming back gets 7 and no Collect_rod is filed, and a pull becomes 7 in place of
    // 6. A sting alone sends 7, but 8 during a warp.
    const Case cases[] = {
        {"in flight: keep casting", 3, false, false, false, false, 3, -1},
        {"in flight during a warp", 3, true, false, false, false, 8, -1},
        {"a bite: strike", 5, false, false, false, false, 0, 55},
        {"coming back empty", 6, false, false, false, false, 0, 54},
        {"coming back during a warp", 6, true, false, false, false, 7, -1},
        {"a pull", 4, false, true, false, false, 6, -1},
        {"a pull during a warp", 4, true, true, false, false, 7, -1},
        {"a bee stung", 4, false, false, true, false, 7, -1},
        {"a mosquito stung", 4, false, false, false, true, 7, -1},
        {"a sting during a warp", 4, true, false, true, false, 8, -1},
        {"nothing happens", 4, false, false, false, false, 0, -1},
    };
    p_->bobber = &uki_.actor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_to_wait();
        // A landed float is the quiet state, so the frame that sets up the wait has no reason of
        // its own to leave it.
        uki_.status = aUKI_STATUS_LANDED;
        // Left over from before: the wait starts without a sting.
        p_->main_data.relax_rod.stung_bee = 1;
        p_->main_data.relax_rod.stung_mosquito = 1;
        take(Player_actor_request_main_relax_rod(play(), 30));
        EXPECT_EQ(p_->main_data.relax_rod.stung_bee, 0);
        EXPECT_EQ(p_->main_data.relax_rod.stung_mosquito, 0);
        ASSERT_EQ(p_->main_index, mPlayer_INDEX_RELAX_ROD);
        EXPECT_EQ(p_->item_main_index, 15);
        // Anything filed while the action was set up is dropped, so a request found later belongs
        // to the frame under test.
        p_->request_pending = 0;
        uki_.command = 42;
        uki_.status = c.status;
        // The conditions are put in place after the setup, since the setup clears the sting flags
        // and would wipe them out.
        common_data.player_warp_for_event = c.warp ? 1 : 0;
        p_->main_data.relax_rod.stung_bee = c.bee;
        p_->main_data.relax_rod.stung_mosquito = c.mosquito;
        press(c.pressed);
        frame(p_);
        press(false);
        common_data.player_warp_for_event = 0;
        EXPECT_EQ(uki_.command, c.command == 0 ? 42 : c.command);
        if (c.filed < 0) {
            // Other requests may be pending here; reeling in is what must not be filed.
            EXPECT_TRUE(!p_->request_pending || p_->requested_main_index != 54) << "no reeling in";
        } else {
            EXPECT_TRUE(p_->request_pending);
            EXPECT_EQ(p_->requested_main_index, c.filed);
            EXPECT_EQ(p_->request_priority, 26);
        }
    }
}

TEST_F(PlayerRod, ABeeReachingAFishingPlayerReelsTheLineIn) {
    p_->bobber = &uki_.actor;
    uki_.status = aUKI_STATUS_LANDED;
    take(Player_actor_request_main_relax_rod(play(), 30));
    p_->request_pending = 0;
    // The request answers 0 because no sting action starts, yet it marks the waiting action, which
    // sends the float 7 on the next frame.
    EXPECT_EQ(Player_actor_request_main_stung_bee_all(play(), nullptr, 25), 0) << "no sting";
    frame(p_);
    EXPECT_EQ(p_->main_index, mPlayer_INDEX_RELAX_ROD);
    EXPECT_EQ(uki_.command, 7);
    uki_.status = aUKI_STATUS_COMEBACK;
    // Two frames: the first reads the status and files the request, the second sets up the action.
    EXPECT_EQ(run_until(54, 5), 2) << "the float comes back empty: Collect_rod";
    uki_.status = aUKI_STATUS_CARRIED;
    EXPECT_LT(run_until(mPlayer_INDEX_WAIT, 80), 80);
}

TEST_F(PlayerRod, AGoneFloatReelsInAndWaits) {
    take(Player_actor_request_main_relax_rod(play(), 30));
    ASSERT_EQ(p_->bobber, nullptr);
    // One frame is enough, because the wait's own first frame, run by take(), already found no
    // float and filed the request.
    frame(p_);
    EXPECT_EQ(p_->main_index, 54) << "nothing out on the line: Collect_rod";
    // (27 - 1) x 2 = 52 frames of animation, and one more for Wait to be set up.
    EXPECT_EQ(run_until(mPlayer_INDEX_WAIT, 80), 53) << "27 frames of reeling in, then Wait";
}

// A float scripted through a whole catch, and the catch message's window
// moved by the test.
class PlayerRodCatch : public PlayerRod {
protected:
    // Adds to the rod fixture what a whole catch needs: water to land on, the float attached, and
    // the message window put by hand into the state the catch message expects.
    void SetUp() override {
        PlayerRod::SetUp();
        water_ahead();
        w()->main_index = 2;
        w()->at_continue = 0;
        p_->bobber = &uki_.actor;
    }
    void TearDown() override {
        // The window is shared with other tests, so it is closed again here.
        w()->main_index = 0;
        PlayerRod::TearDown();
    }
    Msg_window* w() { return mMsg_Get_base_window_p(); }
    void demo_frame() {
        mDemo_Main(play());
        mDemo_stock_clear();
    }
    // The demo runs before the player, so a demo started or ended by the test is seen by the
    // player in that same frame.
    void step() {
        demo_frame();
        frame(p_);
    }
    // From the rod readied to Notice_rod with a fish of the kind given; with
    // a float off to the side the player turns toward it while waiting.
    void catch_fish(s32 kind, bool aside = false) {
        // An earlier catch may have left the player turned toward the float, and a cast from there
        // would miss the water. Facing, float position and status all start afresh.
        p_->actor.shape_info.rot.y = 0;
        p_->actor.world.angle.y = 0;
        uki_.actor.world.position = {200.0f, 20.0f, 300.0f};
        uki_.fish_kind = kind;
        uki_.status = aUKI_STATUS_READY;
        take(Player_actor_request_main_ready_rod(play(), 30));
        ASSERT_EQ(run_until(51, 40), 18);
        uki_.status = aUKI_STATUS_CAST;
        ASSERT_LT(run_until(mPlayer_INDEX_RELAX_ROD, 80), 80);
        uki_.status = aUKI_STATUS_LANDED;
        if (aside) {
            // From (200, 200) this lies at 45 degrees between +z and +x, a yaw of 0x2000, and 30
            // frames are given for the turn toward it.
            uki_.actor.world.position = {300.0f, 20.0f, 300.0f};
            for (s32 f = 0; f < 30; f++) frame(p_);
        }
        // Each new status needs two frames: one to read it and file the next action, one to set
        // that action up.
        uki_.status = aUKI_STATUS_BITTEN;
        frame(p_);
        frame(p_);
        ASSERT_EQ(p_->main_index, 55);
        uki_.status = aUKI_STATUS_COMEBACK;
        frame(p_);
        frame(p_);
        ASSERT_EQ(p_->main_index, 56);
        // Kept from the first frame of Fly_rod, to be compared later with the facing handed to the
        // inventory.
        fly_facing_ = p_->actor.shape_info.rot.y;
        uki_.status = aUKI_STATUS_CAUGHT;
        ASSERT_LT(run_until(57, 80), 80);
    }
    s16 fly_facing_ = 0;
};

TEST_F(PlayerRodCatch, AFloatScriptedFromTheCastToTheCatch) {
    uki_.fish_kind = 12;
    uki_.status = aUKI_STATUS_READY;
    take(Player_actor_request_main_ready_rod(play(), 30));
    EXPECT_EQ(uki_.command, 2) << "ready";
    ASSERT_EQ(run_until(51, 40), 18);
    EXPECT_EQ(uki_.command, 3);
    EXPECT_FLOAT_EQ(uki_.cast_goal_pos.z, 300.0f) << "the float is told where to land";
    // In flight until the cast's animation ends (frame 32, 44 frames after frame 10).
    EXPECT_EQ(p_->item_bank[p_->item_bank_idx].anime, 18) << "the swing goes on";
    uki_.status = aUKI_STATUS_CAST;
    s32 casting = 0;
    while (!(p_->request_pending && p_->requested_main_index == mPlayer_INDEX_RELAX_ROD) && casting < 80) {
        frame(p_);
        casting++;
    }
    // The priorities climb along the catch: 22 for the wait, 26 for the bite, 27 for the pull out,
    // 28 for the notice and 29 for putting away. A request has to beat the one before it, so a new
    // step in the chain has to keep this order.
    EXPECT_EQ(p_->request_priority, 22);
    frame(p_);
    casting++;
    ASSERT_EQ(p_->main_index, mPlayer_INDEX_RELAX_ROD);
    // (32 - 10) x 2 = 44 frames until the request, and one to take it up.
    EXPECT_EQ(casting, 45);
    EXPECT_EQ(p_->item_bank[p_->item_bank_idx].anime, 17);
    EXPECT_EQ(uki_.command, 3) << "kept casting while in flight";
    uki_.status = aUKI_STATUS_LANDED;
    for (s32 f = 0; f < 10; f++) frame(p_);
    EXPECT_EQ(p_->main_index, mPlayer_INDEX_RELAX_ROD) << "waiting for a bite";
    press(true);
    frame(p_);
    press(false);
    EXPECT_EQ(uki_.command, 6) << "the strike";
    uki_.status = aUKI_STATUS_BITTEN;
    frame(p_);
    EXPECT_EQ(p_->requested_main_index, 55);
    EXPECT_EQ(p_->request_priority, 26);
    frame(p_);
    EXPECT_EQ(p_->main_index, 55);
    EXPECT_EQ(p_->item_main_index, 17);
    EXPECT_EQ(p_->item_bank[p_->item_bank_idx].anime, 17);
    // The status stays at the bite, so nothing but its change below can end the action.
    for (s32 f = 0; f < 20; f++) frame(p_);
    EXPECT_EQ(p_->main_index, 55) << "the fish pulls until the float comes back";
    uki_.status = aUKI_STATUS_COMEBACK;
    frame(p_);
    EXPECT_EQ(p_->requested_main_index, 56);
    EXPECT_EQ(p_->request_priority, 27);
    frame(p_);
    ASSERT_EQ(p_->main_index, 56);
    EXPECT_EQ(p_->item_bank[p_->item_bank_idx].anime, 15);
    // Caught at once, but the fish is held up only once the pull's animation is over.
    uki_.status = aUKI_STATUS_CAUGHT;
    s32 pulling = 0;
    while (!(p_->request_pending && p_->requested_main_index == 57) && pulling < 80) {
        frame(p_);
        pulling++;
    }
    EXPECT_EQ(p_->request_priority, 28);
    frame(p_);
    ASSERT_EQ(p_->main_index, 57);
    // (22 - 1) x 2 = 42 frames until the request, and one to take it up.
    EXPECT_EQ(pulling + 1, 43) << "22 frames of pulling out";
    EXPECT_EQ(priv_->pockets[0], kFishItem) << "into the pockets at Notice_rod's setup";
    EXPECT_TRUE(mSM_COLLECT_FISH_GET(12));
    // The message comes 42 frames later.
    s32 f = 0;
    // 4915 is 4903 + 12, the message of the fish kind set at the top. demo_frame has to run for it
    // to appear, hence step() from here on in place of frame().
    while (mDemo_Get_info()->msg_num != 4915 && f < 80) {
        step();
        f++;
    }
    EXPECT_EQ(f, 43);
    while (p_->main_index == 57 && f < 200) {
        // The demo is left standing until frame 90, well past the message's start, and then ended
        // on each pass until the player leaves the action.
        if (f > 90) mDemo_End(&p_->actor);
        step();
        f++;
    }
    ASSERT_EQ(p_->main_index, 58);
    EXPECT_EQ(p_->request_priority, 29);
    EXPECT_EQ(p_->item_main_index, 19);
    EXPECT_EQ(uki_.command, 5);
    // The timer is at 1 after the first frame: 1 - 1 / 30.
    EXPECT_FLOAT_EQ(uki_.fish_scale, 29.0f / 30.0f) << "shrinking from its first frame";
    // (19 - 1) x 2 = 36 frames, and one to take up Wait. That is longer than the 30 of the
    // shrinking, so the fish has reached 0 by then.
    EXPECT_EQ(run_until(mPlayer_INDEX_WAIT, 60), 37) << "19 frames of putting away, then Wait";
    EXPECT_EQ(uki_.fish_scale, 0.0f);
    EXPECT_EQ(p_->item_main_index, 11);
    EXPECT_EQ(uki_.command, 1);
}

TEST(PlayerRodMessage, MessageNumbersByKind) {
    // Kinds fall into runs with a base of their own: 4903 + kind up to 31, 12201 + kind for 32 to
    // 39 and 6041 + kind for 40 to 48. So 32 gives 12233 and 40 gives 6081. -1 is answered like
    // kind 0.
    const std::pair<s32, s32> cases[] = {{0, 4903},   {31, 4934},  {32, 12233}, {39, 12240},
                                         {40, 6081},  {48, 6089},  {-1, 4903}};
    for (const auto& [kind, msg] : cases) EXPECT_EQ(Player_actor_Get_sakana_msg_num(kind), msg) << kind;
}

TEST_F(PlayerRod, TheCatchMessageByFish) {
    struct Case {
        bool has_float;
        s32 kind;
        s32 main_index;
        s32 last_one;
        s32 msg;
    };
    // From 49 on the number is 6543 + kind, so 49 gives 6592, and last_one makes no difference
    // there. Below that, last_one gives 4937, but only in Notice_rod: kind 20 in action 58 falls
    // back to 4903 + 20 = 4923.
    const Case cases[] = {
        {false, 12, 57, 0, 4903}, {true, -1, 57, 0, 4903}, {true, 12, 57, 0, 4915},  {true, 49, 57, 1, 6592},
        {true, 60, 57, 0, 6603},  {true, 20, 57, 1, 4937}, {true, 20, 58, 1, 4923}, {true, 48, 57, 1, 4937},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " in " << c.main_index);
        p_->bobber = c.has_float ? &uki_.actor : nullptr;
        uki_.fish_kind = c.kind;
        p_->main_index = c.main_index;
        p_->main_data.notice_rod.last_one = c.last_one;
        // Cleared before each call, since a name set by an earlier case would still be there and
        // count as set by this one.
        std::memset(mMsg_Get_base_window_p()->item_str, 0, sizeof(mMsg_Get_base_window_p()->item_str));
        Player_actor_Notice_rod_demo_ct(&p_->actor);
        EXPECT_EQ(mDemo_Get_info()->msg_num, c.msg);
        // The hooked item has no name in the tables: a set slot holds blanks
        // where the cleared one holds zeros.
        const bool named = mMsg_Get_base_window_p()->item_str[0].str[0] != 0;
        EXPECT_EQ(named, c.msg == 4937) << "the last kind is named";
    }
    p_->main_index = mPlayer_INDEX_WAIT;
}

TEST_F(PlayerRodCatch, FullPocketsOfferTheChoice) {
    struct Case {
        const char* name;
        s32 choice;
        bool float_gone;
        s32 expect;  // what follows Notice_rod
    };
    // Choice 0 keeps the fish and 1 lets it go. The float can vanish between the choice and the
    // end of the message: letting go then has nothing to release and leads to Wait, while keeping
    // still passes through putting away first.
    const Case cases[] = {
        {"kept: put away, then traded", 0, false, 58},
        {"let go: released", 1, false, mPlayer_INDEX_RELEASE_CREATURE},
        {"let go after the float went: Wait", 1, true, mPlayer_INDEX_WAIT},
        {"kept after the float went: Wait", 0, true, 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_to_wait();
        p_->bobber = &uki_.actor;
        // Every slot is taken, so the fish can't be stored when Notice_rod is set up and got stays
        // 0.
        for (auto& slot : priv_->pockets) slot = 0x2101;
        catch_fish(7, true);
        ASSERT_GT(fly_facing_, 0x1000) << "turned toward the float";
        ASSERT_EQ(p_->main_index, 57);
        EXPECT_EQ(p_->main_data.notice_rod.got, 0);
        s32 f = 0;
        // The choice message is waited for, because an answer given before it has been asked would
        // not be read as one.
        while (w()->continue_msg_num != 4936 && f < 200) {
            step();
            f++;
        }
        ASSERT_EQ(w()->continue_msg_num, 4936) << "the choice";
        mChoice_Get_base_window_p()->chose_num = c.choice;
        step();
        EXPECT_EQ(p_->main_data.notice_rod.keep, c.choice == 0 ? 1 : 0);
        // Taken away after the answer has been read and before the demo ends, so the action has to
        // look at the float again when it leaves.
        if (c.float_gone) p_->bobber = nullptr;
        // Lives to the end of this pass, so the fish stays listed while the release looks for it.
        Listed listed(play_.get(), &fish_.actor);
        mDemo_End(&p_->actor);
        step();
        step();
        EXPECT_EQ(p_->main_index, c.expect);
        if (c.expect == mPlayer_INDEX_RELEASE_CREATURE) {
            EXPECT_EQ(p_->main_data.release.kind, 1);
            EXPECT_EQ(p_->main_data.release.golden, 0);
            EXPECT_EQ(p_->main_data.release.creature, &fish_.actor) << "the fish on the float";
            EXPECT_EQ(p_->main_data.release.made_here, 0);
            // The head follows whichever fish the float holds now.
            Fish other{};
            other.actor.id = GYO_RELEASE_PROFILE;
            other.alive = 1;
            {
                Listed listed_other(play_.get(), &other.actor);
                // The float is pointed at another fish in mid-release; the action is expected to
                // ask the float again each frame and not to hold on to the fish it began with.
                uki_.fish_actor = &other.actor;
                frame(p_);
                EXPECT_EQ(p_->main_data.release.creature, &other.actor);
            }
            // Once it is off the list (freed) it is not read any more.
            frame(p_);
            // The float still points at the other fish, whose scope has ended, so it is the search
            // of the list and not the pointer that rules it out.
            EXPECT_EQ(p_->main_data.release.creature, nullptr);
            uki_.fish_actor = &fish_.actor;
            frame(p_);
        }
        if (c.expect == 58) {
            // The result isn't compared here: with the float gone Wait arrives, otherwise the
            // inventory opens and the player stays in action 58 to the limit.
            run_until(mPlayer_INDEX_WAIT, 60);
            if (c.float_gone) {
                EXPECT_EQ(p_->main_index, mPlayer_INDEX_WAIT) << "nothing to trade";
                EXPECT_EQ(play_->submenu.menu_kind, 0);
            } else {
                EXPECT_EQ(p_->main_index, 58) << "the inventory takes over";
                EXPECT_EQ(play_->submenu.menu_kind, 1);
                EXPECT_EQ(play_->submenu.param1, 13);
                EXPECT_EQ(play_->submenu.param2, kFishItem);
                EXPECT_EQ(play_->submenu.param3, static_cast<u16>(fly_facing_)) << "the facing the fish came out at";
            }
        }
        // An open menu, full pockets or the old choice number would end the next case's waiting
        // loops too early or change its path.
        play_->submenu.menu_kind = 0;
        p_->bobber = &uki_.actor;
        for (auto& slot : priv_->pockets) slot = 0;
        w()->continue_msg_num = -1;
    }
}

TEST_F(PlayerRodCatch, TheLastMissingKindIsCheered) {
    // Fills kinds 0 to 47 except 34, so the catch of 34 completes the collection. It has to come
    // before catch_fish, since last_one is decided when Notice_rod is set up.
    for (s32 k = 0; k < 48; k++) {
        if (k != 34) mSM_COLLECT_FISH_SET(k);
    }
    catch_fish(34);
    ASSERT_EQ(p_->main_index, 57);
    EXPECT_EQ(p_->main_data.notice_rod.last_one, 1);
    EXPECT_TRUE(mSM_COLLECT_FISH_GET(34));
    s32 f = 0;
    while (mDemo_Get_info()->msg_num != 4937 && f < 80) {
        step();
        f++;
    }
    ASSERT_EQ(mDemo_Get_info()->msg_num, 4937);
    // The holding animation runs out; the arrow shows; the window reaches its continue code.
    while (p_->main_data.notice_rod.mark == 0 && f < 120) {
        step();
        f++;
    }
    EXPECT_EQ(std::count(made_effects.begin(), made_effects.end(), 112), 1) << "the arrow mark";
    // The line is asked for when the window stops at its continue code. The flag goes back to 0
    // after one step, so the same stop isn't answered twice.
    w()->at_continue = 1;
    step();
    EXPECT_EQ(w()->continue_msg_num, 4938);
    w()->at_continue = 0;
    w()->main_index = 3;  // the completion line is read
    step();
    EXPECT_EQ(p_->body_anime_index, 129) << "the cheer";
    EXPECT_EQ(killed_effects, std::vector<s32>{112}) << "the arrow goes with the completion line";
    w()->main_index = 2;
    EXPECT_EQ(p_->main_data.notice_rod.mark, 0);
    while (p_->main_index == 57 && f < 400) {
        // The demo may end only in message state 5, reached after the completion line; ending it
        // sooner would cut the sequence short.
        if (p_->main_data.notice_rod.msg_state == 5) mDemo_End(&p_->actor);
        step();
        f++;
    }
    EXPECT_EQ(p_->main_index, 58);
    EXPECT_EQ(std::count(made_effects.begin(), made_effects.end(), 112), 1) << "not shown again";
}

TEST_F(PlayerRodCatch, AMarkedFishShowsTheArrowUntilTheDemoEnds) {
    catch_fish(34);
    s32 f = 0;
    // No other kinds are filled in here, so the arrow comes from the fish itself and not from a
    // completed collection.
    while (p_->main_data.notice_rod.mark == 0 && f < 200) {
        step();
        f++;
    }
    EXPECT_EQ(p_->main_data.notice_rod.msg_state, 5) << "from the end of the holding animation";
    EXPECT_TRUE(killed_effects.empty());
    mDemo_End(&p_->actor);
    step();
    EXPECT_EQ(killed_effects, std::vector<s32>{112});
}

// The rod's skeleton as far as its tip joint (4): a chain of five joints,
// each at its parent's origin, unturned.
struct RodSkeleton {
    // The second value is the number of children: one for each joint but the last, which lets the
    // walk go down to joint 4. No joint has a model, so drawing yields matrices and no shapes.
    cKF_Joint_R joints[5] = {{nullptr, 1, 0, {}}, {nullptr, 1, 0, {}}, {nullptr, 1, 0, {}}, {nullptr, 1, 0, {}},
                             {nullptr, 0, 0, {}}};
    cKF_Skeleton_R skeleton = {5, 0, joints};
    // Three values for the position and three angles for each of the five joints, 18 in all, zero
    // for a rod at rest.
    s16 work[3 + 3 * 5] = {};
    // The player is lent pointers into this object. They have to be taken back before it goes out
    // of scope, as the tests do in their last lines.
    void wear(Player_actor* p) {
        p->item_skeleton.skeleton = &skeleton;
        p->item_skeleton.joint_work = work;
    }
};

TEST_F(PlayerRod, DrawingTheRodMeasuresItsTop) {
    Skin_Matrix_SetTranslate(&p_->right_hand_mtx, 10.0f, 20.0f, 30.0f);
    p_->item_scale = 1.0f;
    RodSkeleton rod;
    rod.wear(p_);
    struct Case {
        s32 state;
        s32 valid;  // rod_top_valid after the draw
    };
    // The rod's states measure it; any other item clears it, the balloon and
    // the windmill through their own drawing.
    const Case cases[] = {{11, 1}, {15, 1}, {19, 1}, {10, 0}, {20, 0}, {21, 0}, {22, 0}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Starts the display lists afresh, so the commands counted below are those of this one
        // draw.
        graph_setup_double_buffer(&graph_class);
        p_->item_main_index = c.state;
        // 5 is neither of the expected results, so a state that failed to write the field would
        // show.
        p_->rod_top_valid = 5;
        p_->windmill_pos_valid = 1;
        p_->rod_top_virtual_pos = {};
        const Gfx* before = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
        Player_actor_Item_draw(p_, play());
        EXPECT_EQ(p_->rod_top_valid, c.valid);
        if (c.valid == 1) {
            // The hand's matrix is a pure shift by (10, 20, 30), so the point 1050 along x lies at
            // 1060, and the one 6000 along z at 6030.
            EXPECT_NEAR(p_->rod_top_init_pos.x, 1060.0f, 1e-2f) << "the tip joint's point 1050 along the rod";
            EXPECT_NEAR(p_->rod_top_init_pos.z, 30.0f, 1e-3f);
            EXPECT_NEAR(p_->rod_top_virtual_pos.x, 10.0f, 1e-3f);
            EXPECT_NEAR(p_->rod_top_virtual_pos.y, 20.0f, 1e-3f);
            EXPECT_NEAR(p_->rod_top_virtual_pos.z, 6030.0f, 1e-2f) << "6000 along the hand";
            EXPECT_EQ(p_->windmill_pos_valid, 0u);
            // The hand's matrix, then the rod's own turned about its length.
            s32 loads = 0;
            // 0xDA in the top byte is the matrix command of the display list. The walk covers what
            // was added since the head pointer was taken before the draw.
            for (const Gfx* g = before; g < THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga); g++) {
                loads += (g->w0 >> 24) == 0xDA ? 1 : 0;
            }
            EXPECT_EQ(loads, 2);
        }
    }
    p_->item_main_index = 11;
    p_->item_skeleton.skeleton = nullptr;
    p_->item_skeleton.joint_work = nullptr;
}

// A rod drawn without a skeleton that reaches its tip (a disc without the
// rod's model) measures nothing: the top is the estimate beside the player,
// never the world's origin the tip was never written from.
TEST_F(PlayerRod, ARodWithoutItsTipJointLeavesTheTopToTheEstimate) {
    Skin_Matrix_SetTranslate(&p_->right_hand_mtx, 10.0f, 20.0f, 30.0f);
    p_->item_scale = 1.0f;
    p_->actor.world.position = {500.0f, 0.0f, 700.0f};
    p_->actor.shape_info.rot.y = 0;
    RodSkeleton rod;
    // Joint indices run from 0, so four joints end at index 3 and the tip at 4 is not reached.
    rod.skeleton.num_joints = 4;  // up to the joint before the tip
    struct Case {
        const char* what;
        bool worn;
    };
    const Case cases[] = {{"no skeleton", false}, {"a skeleton short of the tip", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graph_setup_double_buffer(&graph_class);
        p_->item_skeleton.skeleton = nullptr;
        p_->item_skeleton.joint_work = nullptr;
        if (c.worn) rod.wear(p_);
        p_->item_main_index = 11;
        // Set to valid with the top at the origin: if the draw left the flag standing, the lookup
        // below would return that origin and not the estimate.
        p_->rod_top_valid = 1;
        p_->rod_top_init_pos = {};
        Player_actor_Item_draw(p_, play());
        EXPECT_EQ(p_->rod_top_valid, 0);
        xyz_t top{};
        Player_actor_Get_ItemRodTopInitPos(p_, &top);
        // At facing 0 the estimate lies 25.5456 to the side and 21.69 behind the player, at a
        // height of about 272 over feet at 0. The player stands away from the origin so that the
        // two can't be confused.
        EXPECT_NEAR(top.x, 500.0f + 25.5456f, 1e-2f);
        EXPECT_NEAR(top.y, 271.9735f, 1e-2f);
        EXPECT_NEAR(top.z, 700.0f - 21.69f, 1e-2f);
    }
    p_->item_skeleton.skeleton = nullptr;
    p_->item_skeleton.joint_work = nullptr;
}

}  // namespace
