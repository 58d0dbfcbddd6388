// The tailor sisters: the shop floor's areas and the counter sister's route
// choices, the story by day count and its lines, the fashion among the
// villagers, the card-design talk's result tables, a design save that fails
// on the card (the player's designs and both card files come back), and the
// handheld probe that gives up after six tries.
#include "actor_fixture.h"
#include "card_fixture.h"
#include "scripted_rand.h"

#include "actor/field_actors/ac_misin.h"
#include "actor/special_npcs/ac_npc_needlework.h"
#include "actors/m_clip.h"
#include "actor/special_npcs/ac_npc_needlework_states.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "save/m_card_keep.h"
#include "submenu/m_needlework.h"
#include "submenu/m_needlework_ovl.h"
#include "submenu/m_submenu.h"
#include "submenu/submenu_neighbours.h"
#include "villagers/m_npc_record.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "villagers/m_npc_record_types.h"

// Tests set this global to choose which main action the player seems to be in. The value 102 holds
// the re-dress in state 48 and 0 lets it go on. It outlives each test, so put it back to 0 after
// use.
extern s32 mPlib_fake_main_index;

namespace {

using Bytes = std::vector<unsigned char>;

// The value that int(fqrand() * n) turns into k.
f32 pick(s32 k, s32 n) { return ((f32)k + 0.5f) / (f32)n; }

TEST(NeedleworkFloor, AreasOfUnitsAndTheirNeighbours) {
    struct Case {
        s32 ux, uz, area;
    } cases[] = {
        {0, 0, 9}, {3, 1, 3}, {4, 1, 7}, {8, 1, 5}, {1, 2, 2}, {2, 2, 2}, {4, 3, 8}, {1, 4, 0}, {2, 4, 1},
        {1, 6, 0}, {3, 6, 4}, {4, 7, 6}, {5, 8, 6}, {6, 7, 9}, {9, 9, 9},
        // Off the floor on every side.
        {-1, 4, 9}, {4, -1, 9}, {10, 4, 9}, {4, 10, 9}, {100, 100, 9},
    };
    // Stepping off any edge must answer 9, as walls do, and not read outside the 10 by 10 floor.
    // The row {100, 100} covers units far outside.
    for (const Case& c : cases) EXPECT_EQ(aNNW_area_of_unit(c.ux, c.uz), c.area) << c.ux << "," << c.uz;
    // How many units of the floor each area covers (9: walls, racks, counter).
    s32 count[10] = {};
    for (s32 uz = 0; uz < 10; uz++)
        for (s32 ux = 0; ux < 10; ux++) {
            const s32 area = aNNW_area_of_unit(ux, uz);
            // This has to be an ASSERT because area indexes count[10] on the next line. An answer
            // outside 0 to 9 would write past the array.
            ASSERT_TRUE(area >= 0 && area <= 9) << ux << "," << uz;
            count[area]++;
        }
    // The ten counts add up to 100, one for each unit of the 10 by 10 floor. Moving a unit from
    // one area to another therefore changes two entries here.
    const s32 expected[10] = {3, 1, 2, 5, 9, 6, 4, 4, 4, 62};
    for (s32 a = 0; a < 10; a++) EXPECT_EQ(count[a], expected[a]) << "area " << a;
    EXPECT_EQ(aNNW_area_of_pos(-10.0f, 100.0f), 9);
    // A floor unit is 40 wide, so x 79.9 is still unit 1 and x 80 begins unit 2. With z 160 in
    // unit 4 these are units (1, 4) and (2, 4), which the table above gives as areas 0 and 1.
    EXPECT_EQ(aNNW_area_of_pos(79.9f, 160.0f), 0);
    EXPECT_EQ(aNNW_area_of_pos(80.0f, 160.0f), 1);
    struct Near {
        // Being near is not the same as being walkable in a few steps: 3 is near 1 and 8 but not
        // 5, and area 9 is near neither 1 nor 2. The pairs 0/1 and 4/6 are checked in both
        // directions.
        s32 own, other, near;
    } near[] = {{0, 1, 1}, {1, 0, 1}, {1, 3, 1}, {1, 2, 0}, {3, 8, 1}, {3, 5, 0}, {4, 6, 1}, {5, 8, 1},
                {6, 4, 1}, {6, 5, 0}, {7, 5, 1}, {8, 3, 1}, {2, 9, 0}, {9, 1, 0}};
    for (const Near& n : near) EXPECT_EQ(aNNW_is_near_area(n.own, n.other), n.near) << n.own << " " << n.other;
    struct Manekin {
        // The stands fill units x 4 to 7 in the rows z 2 and z 4. The number is (ux - 4), plus 4
        // in the second row, so (7, 4) gives 3 + 4 = 7. A unit beside or between the rows gives
        // -1.
        s32 ux, uz, m;
    } manekins[] = {{4, 2, 0}, {7, 2, 3}, {4, 4, 4}, {7, 4, 7}, {3, 2, -1}, {8, 4, -1}, {5, 3, -1}};
    for (const Manekin& m : manekins) EXPECT_EQ(aNNW_manekin_of_unit(m.ux, m.uz), m.m);
}

// Scene with a player made through the actor system and a sister who is only a zeroed struct. No
// constructor of hers runs, so a test must set each field that the function under test reads.
// Fields changed in one case stay changed for the next case of the same test.
class NeedleworkScene : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The profile must be registered before make() can use it. Its size is that of
        // Player_actor because the result is cast to that type, and a smaller block would be
        // overrun by writes to a_pressed or forward_pos.
        add_profile(actor_test::FAKE_PLAYER, ACTOR_PART_PLAYER, 0x26000035, sizeof(Player_actor));
        player_ = reinterpret_cast<Player_actor*>(make(actor_test::FAKE_PLAYER, 0, -1, -1, 0, 0));
        std::memset(&n_, 0, sizeof n_);
        // The name decides which sister the code sees. The counter sister is the default here, and
        // tests of the elder one overwrite it before calling in.
        n_.npc.actor.fg_name = aNNW_COUNTER_ID;
        n_.npc.actor.id = aNNW_PROFILE_ID;
    }
    void place(f32 px, f32 pz, f32 sx, f32 sz) {
        player_->actor.world.position = {px, 0.0f, pz};
        n_.npc.actor.world.position = {sx, 0.0f, sz};
    }
    Player_actor* player_ = nullptr;
    Npc_Needlework n_;
};

// The last target breaks the tie when a route has two legs. From area 3 to a player in area 5 at z
// 100 she first gets target 4, and once 4 is her target she gets 7. The bounds are inclusive: z
// 100 and z 180 belong to the lower band, 101 and 181 to the next, and x 200 still counts as the
// left side.
TEST_F(NeedleworkScene, RouteTargetByOwnAreaThePlayersAndTheLastTarget) {
    struct Case {
        u8 my_area, player_area, target;
        f32 px, pz;
        s32 next;
    } cases[] = {
        {0, 0, 0, 0, 0, 2},       {0, 0, 2, 0, 0, 3},       {1, 0, 0, 0, 0, 2},       {1, 3, 0, 0, 0, 3},
        {2, 5, 0, 0, 0, 12},      {3, 0, 3, 0, 0, 2},       {3, 0, 2, 0, 0, 3},       {3, 1, 0, 0, 0, 3},
        {3, 2, 0, 0, 0, 12},      {3, 4, 6, 0, 0, 10},      {3, 6, 0, 0, 0, 6},       {3, 5, 4, 0, 100, 7},
        {3, 5, 0, 0, 100, 4},     {3, 5, 5, 0, 180, 8},     {3, 5, 0, 0, 101, 5},     {3, 5, 6, 0, 181, 9},
        {3, 5, 0, 0, 181, 6},     {3, 7, 4, 0, 0, 7},       {3, 7, 0, 0, 0, 4},       {3, 8, 5, 0, 0, 8},
        {3, 8, 0, 0, 0, 5},       {3, 3, 0, 0, 0, 0},       {4, 6, 10, 0, 0, 11},     {4, 6, 0, 0, 0, 10},
        {4, 5, 0, 201, 0, 9},     {4, 5, 0, 200, 0, 6},     {5, 0, 7, 0, 100, 4},     {5, 0, 0, 0, 100, 7},
        {5, 0, 8, 0, 180, 5},     {5, 0, 0, 0, 180, 8},     {5, 0, 0, 0, 181, 9},     {5, 4, 9, 0, 181, 10},
        {5, 6, 9, 0, 181, 10},    {5, 3, 9, 0, 181, 6},     {6, 0, 0, 0, 0, 10},      {7, 0, 0, 201, 0, 7},
        {7, 0, 0, 200, 0, 4},     {8, 0, 0, 201, 0, 8},     {8, 0, 0, 200, 0, 5},     {9, 0, 0, 0, 0, 13},
    };
    for (const Case& c : cases) {
        // The areas are u8, which a stream prints as characters, so they are cast to int to be
        // readable in a failure.
        SCOPED_TRACE(testing::Message() << int(c.my_area) << " " << int(c.player_area) << " t" << int(c.target) << " ("
                                        << c.px << "," << c.pz << ")");
        // Her own position stays at the origin since her area is handed over directly. The
        // player's x and z matter in the rows that test a bound.
        place(c.px, c.pz, 0, 0);
        n_.my_area = c.my_area;
        n_.player_area = c.player_area;
        n_.target_idx = c.target;
        EXPECT_EQ(aNNW_next_target2(&n_, play()), c.next);
    }
}

TEST_F(NeedleworkScene, SheRunsToTheRouteTargetsPlaces) {
    // Coordinates by target index; the loop leaves out entries 0, 1 and 13. Targets 4 to 6 lie at
    // x 140 and 7 to 9 at x 340, with the same z values 60, 140 and 220. Going from 4 to 7 is thus
    // a straight crossing at z 60, and the route table above depends on that pairing.
    const s16 x[14] = {0, 0, 60, 140, 140, 140, 140, 340, 340, 340, 200, 200, 140, 0};
    const s16 z[14] = {0, 0, 180, 180, 60, 140, 220, 60, 140, 220, 240, 300, 100, 0};
    for (s32 t = 2; t <= 12; t++) {
        n_.target_idx = (u8)t;
        // Cleared on each pass so that the priority left by the previous target's request has no
        // say in whether this one is taken.
        n_.npc.request_priority = 0;
        aNNW_my_proc_init(&n_, play(), 3);
        EXPECT_EQ(n_.my_proc_idx, 3);
        EXPECT_EQ(n_.npc.request_act, 2) << t;
        EXPECT_EQ(n_.npc.request_type, 3) << t;
        EXPECT_EQ(n_.npc.request_data.x, x[t]) << t;
        EXPECT_EQ(n_.npc.request_data.z, z[t]) << t;
    }
}

// Each row gives two positions and the think row, and expects a decision plus the areas
// remembered. In one area the distance decides: in row 1, x 150 to 264 is 114 and she stays, while
// 265 makes 115 and gives decision 1. Row 5 already gives 1 at a distance of 60. A near area
// counts like her own, so (140, 220) to (200, 260), about 72 apart, gives 0.
TEST_F(NeedleworkScene, DecisionKeepsTheLastKnownAreaOffTheFloorAndStaysAtTheCounter) {
    struct Case {
        const char* what;
        f32 px, pz, sx, sz;
        u8 row;
        s32 decision;
        u8 player_area, my_area;
    } cases[] = {
        // The player at the counter (area 0 or 1), she on unit (2, 4): she stays.
        {"counter", 60, 220, 100, 180, 1, 0, 0, 1},
        {"counter 1", 100, 180, 100, 180, 1, 0, 1, 1},
        // Between racks (area 9) the player keeps the last known area.
        {"between racks", 200, 90, 140, 220, 1, 13, 6, 3},
        {"same area far", 150, 260, 310, 260, 1, 1, 4, 4},
        {"same area near", 150, 260, 200, 260, 1, 0, 4, 4},
        {"near area close", 140, 220, 200, 260, 1, 0, 3, 4},
        {"other area far", 340, 140, 140, 260, 1, 13, 5, 4},
        // The closer threshold while she asks him to wait.
        {"row 5 at 60", 150, 260, 210, 260, 5, 1, 4, 4},
        {"row 1 at 60", 150, 260, 210, 260, 1, 0, 4, 4},
        {"row 1 at 115", 150, 260, 265, 260, 1, 1, 4, 4},
        {"row 1 under 115", 150, 260, 264, 260, 1, 0, 4, 4},
        // Her own unit off the floor: her last known area.
        {"she off the floor", 60, 220, -20, 180, 1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.px, c.pz, c.sx, c.sz);
        n_.think_idx = c.row;
        // Known areas to fall back on, set again for each case because the call overwrites them.
        // The player between the racks must leave 6 in place, and she herself off the floor must
        // leave 1.
        n_.player_area = 6;
        n_.my_area = 1;
        EXPECT_EQ(aNNW_next_target(&n_, play()), c.decision);
        EXPECT_EQ(n_.player_area, c.player_area);
        EXPECT_EQ(n_.my_area, c.my_area);
    }
}

TEST_F(NeedleworkScene, AMannequinCheckCountsOnceInTenFrames) {
    player_->a_pressed = 1;
    // The middle of unit (5, 4), which is one past the first stand of the second row: (5 - 4) + 4
    // = 5.
    player_->forward_pos = {5 * 40.0f + 20.0f, 0.0f, 4 * 40.0f + 20.0f};  // stand 5
    n_.manekin_cooldown = 0;
    EXPECT_EQ(aNNW_player_buy(&n_, play()), 1);
    EXPECT_EQ(n_.manekin_no, 5);
    // The button stays pressed for all these calls, so only the cooldown can make them answer 0.
    // The eleventh call after the hit counts again.
    for (s32 f = 0; f < 10; f++) EXPECT_EQ(aNNW_player_buy(&n_, play()), 0) << f;
    EXPECT_EQ(aNNW_player_buy(&n_, play()), 1);
    player_->a_pressed = 0;
    // With the cooldown at 0 the refusal below can come only from the released button.
    n_.manekin_cooldown = 0;
    EXPECT_EQ(aNNW_player_buy(&n_, play()), 0);
    player_->a_pressed = 1;
    // Unit (3, 2) lies just left of the first row of stands, so a press there finds no mannequin.
    player_->forward_pos = {3 * 40.0f + 20.0f, 0.0f, 2 * 40.0f + 20.0f};
    EXPECT_EQ(aNNW_player_buy(&n_, play()), 0);
}

// For the counter sister the door is looked at before the greeting flag: with door actor 0xFFFF
// she starts in row 1 whether or not she has greeted. Through another door she starts in row 8 the
// first time and in row 9 afterwards. An id that is neither sister's gets row 0.
TEST_F(NeedleworkScene, EachSisterStartsInHerRowAndTheCounterGreetsOncePerRun) {
    struct Case {
        u16 id;
        u16 door_actor;
        bool greeted;
        u8 row;
    } cases[] = {
        {aNNW_COUNTER_ID, 0x1234, false, 8}, {aNNW_COUNTER_ID, 0x1234, true, 9},
        {aNNW_COUNTER_ID, 0xFFFF, false, 1}, {aNNW_COUNTER_ID, 0xFFFF, true, 1},
        {aNNW_ELDER_ID, 0x1234, false, 3},   {0xD072, 0x1234, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << c.door_actor << " " << c.greeted);
        // Everything is wiped per case, so the fields checked below must have been written by this
        // case's call and not by an earlier one.
        std::memset(&n_, 0, sizeof n_);
        n_.npc.actor.fg_name = c.id;
        n_.npc.actor.home.position.z = 40.0f;
        // Set beforehand so that the check for 0 shows the init step really clears it.
        n_.npc.hide_request = 1;
        common_data.door_data.door_actor = c.door_actor;
        // The flags live outside the sister struct, so the memset above does not touch them.
        // Without this call the greeting of one case would carry into the next.
        aNNW_clear_talk_flags();
        if (c.greeted) aNNW_first_talk_end(aNNW_FLAG_GREETED);
        aNNW_think_init_proc(&n_, play());
        EXPECT_EQ(n_.think_idx, c.row);
        EXPECT_EQ(n_.npc.hide_request, 0);
        EXPECT_EQ(n_.talk_request_skip, 1);
        if (c.id == aNNW_COUNTER_ID) {
            EXPECT_EQ(n_.player_area, 6);
            EXPECT_EQ(n_.my_area, 4);
            EXPECT_EQ(n_.npc.condition_flags, 0x20u);
        }
        if (c.id == aNNW_ELDER_ID) {
            EXPECT_FLOAT_EQ(n_.npc.actor.world.position.x, 87.0f);
            EXPECT_FLOAT_EQ(n_.npc.actor.world.position.z, 53.0f);
            EXPECT_FLOAT_EQ(n_.npc.actor.talk_distance, 80.0f);
            EXPECT_EQ(n_.npc.condition_flags, 0x37u);
        }
    }
    // The door data is shared by the whole program, so the last case's door must not stay behind
    // for other tests.
    common_data.door_data = {};
    // A mark once set stays until the run's record is cleared.
    aNNW_clear_talk_flags();
    // The flags are separate bits. Setting one makes its check return that bit and leaves the
    // other at 0, and asking with 0xFF tests all eight at once.
    aNNW_first_talk_end(aNNW_FLAG_STORY_PICKED);
    EXPECT_EQ(aNNW_first_talk_check(aNNW_FLAG_STORY_PICKED), aNNW_FLAG_STORY_PICKED);
    EXPECT_EQ(aNNW_first_talk_check(aNNW_FLAG_GREETED), 0);
    aNNW_clear_talk_flags();
    EXPECT_EQ(aNNW_first_talk_check(0xFF), 0);
}

// A frame counts as passed on the step that reaches or crosses it, not on the one after. At speed
// 2, current 11 came from 9 and so passed 10, while 12 came from 10, which had counted already. A
// step can also wrap past the clip's end, so current 2 has passed 40 but not 38.
TEST_F(NeedleworkScene, SewingCatchesUpWithTheFrameWhereTheTalkStoppedIt) {
    struct Pass {
        f32 current, frame;
        s32 passed;
    } passes[] = {{11, 10, 1}, {10, 10, 1}, {12, 10, 0}, {9, 10, 0}, {2, 40, 1}, {2, 38, 0}, {4, 40, 0}};
    for (const Pass& p : passes) {
        cKF_FrameControl fc = {1.0f, 41.0f, 40.0f, 2.0f, p.current, 1};
        EXPECT_EQ(aNNW_FrameControl_passCheck_now(&fc, p.frame), p.passed) << p.current << " " << p.frame;
    }
    // The sewing machine and its dust cloth, as their clip answers.
    static std::vector<std::string> misin_log;
    // The clip holds plain function pointers, so its lambdas cannot capture anything. They can
    // reach misin_log only because it is static, and for the same reason the log must be cleared
    // by hand.
    static Misin_clip misin = {nullptr, [] { misin_log.push_back("misin stop"); },
                               [] { misin_log.push_back("misin move"); }, [] { misin_log.push_back("cloth stop"); },
                               [] { misin_log.push_back("cloth move"); }};
    misin_log.clear();
    CLIP(CLIP_MISIN) = &misin;
    n_.npc.actor.fg_name = aNNW_ELDER_ID;
    aNNW_think_init_proc(&n_, play());
    EXPECT_EQ(misin_log, (std::vector<std::string>{"misin move", "cloth move"}));
    misin_log.clear();
    aNNW_setup_think_proc(&n_, play(), 3);
    // State as a talk leaves it: the machine stopped at frame 20, while her own animation runs on
    // at speed 2 and is now at 17. She must come round to 20 before the two may go on together.
    n_.npc.anime_no = 125;
    n_.misin_stopped = 1;
    n_.misin_frame = 20.0f;
    n_.npc.keep_anime_speed = 1;
    n_.npc.anime_speed = 2.0f;
    n_.npc.body_skeleton.frame_ctrl = {1.0f, 41.0f, 40.0f, 2.0f, 17.0f, 1};
    aNNW_think_main(&n_, play());
    EXPECT_EQ(n_.misin_stopped, 1) << "not yet past its frame";
    // At speed 2, frame 21 came from 19 and has crossed 20, so this call starts the sewing again.
    n_.npc.body_skeleton.frame_ctrl.current = 21.0f;
    aNNW_think_main(&n_, play());
    EXPECT_EQ(n_.misin_stopped, 0);
    EXPECT_EQ(misin_log, (std::vector<std::string>{"cloth move"}));
    // The clip is a shared slot, and a pointer left in it would let later tests call into this
    // log.
    CLIP(CLIP_MISIN) = nullptr;
    // She is set back to the frame where the machine stopped and moves on one step at the slower
    // speed: 20 + 0.5 = 20.5. The 21 she had reached is dropped, which keeps her in time with the
    // machine.
    EXPECT_FLOAT_EQ(n_.npc.body_skeleton.frame_ctrl.current, 20.5f);
    EXPECT_FLOAT_EQ(n_.npc.anime_speed, 0.5f);
    EXPECT_EQ(n_.npc.keep_anime_speed, 0);
    // Sewing on, she keeps note of the frame.
    n_.npc.body_skeleton.frame_ctrl.current = 30.0f;
    aNNW_think_main(&n_, play());
    EXPECT_FLOAT_EQ(n_.misin_frame, 30.0f);
}

// Adds a player record with eight designs that can be told apart: design i is filled with the byte
// 0x30 + i. A design takes 544 bytes, with the name at the front and the 512 bytes of texture from
// byte 32.
class NeedleworkTalk : public NeedleworkScene {
protected:
    void SetUp() override {
        NeedleworkScene::SetUp();
        priv_ = Private_info{};
        for (s32 i = 0; i < mPr_DESIGN_NUM; i++) {
            // The order is the identity, so slot i of a menu means design i and the tests can use
            // one number for both.
            priv_.design_order[i] = (u8)i;
            std::memset(priv_.design[i], 0x30 + i, 544);
        }
        common_data.now_private = &priv_;
        common_data.player_no = 0;
        // A closed submenu lets the states that wait for it go on. A test that wants them to wait
        // sets the flag to 1.
        play()->submenu.open_flag = 0;
    }
    void TearDown() override {
        // The record is a member of this fixture, so the shared pointer must be dropped before the
        // fixture is destroyed.
        common_data.now_private = nullptr;
        play()->submenu = Submenu{};
        PlayFixture::TearDown();
    }
    // Enters a state and runs it for exactly one frame. talk_proc_idx then shows where that one
    // frame led, or still holds the state if it is waiting.
    void step(s32 state) {
        aNNW_change_talk_proc(&n_, state);
        aNNW_run_talk_proc(&n_, play());
    }
    Private_info priv_{};
};

// The fee is 350, and having exactly 350 is enough and leaves 0. The worn clothes matter only when
// they are the design just edited: with design 2, clothes 0x102 lead to state 50, while 0x103 is
// design 3 and leads back to 1.
TEST_F(NeedleworkTalk, TheNameEditorAlwaysChargesAndAWornDesignIsPutOnAgain) {
    struct Case {
        u32 money;
        u16 worn;
        u32 after;
        s32 next;
    } cases[] = {{500, 0, 150, 1}, {350, 0, 0, 1}, {1000, 0x102, 650, 50}, {1000, 0x103, 650, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " " << c.worn);
        priv_.money = c.money;
        priv_.cloth_idx = c.worn;
        n_.design_no = 2;
        // The name is ten bytes with no terminator, so it is copied and compared by length.
        std::memcpy(n_.design_name, "ABCDEFGHIJ", 10);
        step(21);
        EXPECT_EQ(priv_.money, c.after);
        EXPECT_EQ(std::memcmp(priv_.design[2], "ABCDEFGHIJ", 10), 0);
        EXPECT_EQ(n_.talk_proc_idx, c.next);
    }
    // Still in the editor: nothing happens.
    priv_.money = 500;
    play()->submenu.open_flag = 1;
    step(21);
    EXPECT_EQ(priv_.money, 500u);
    EXPECT_EQ(n_.talk_proc_idx, 21);
}

// In state 15 the item 0xFFFF means a slot was chosen, and the slot is handed on both as design_no
// and as the editor's param1. An item of 0 or 0x2100 goes back to state 1. In state 16 the slot
// field is the editor's answer: 1 goes on to 17 and 0 goes back.
TEST_F(NeedleworkTalk, LeavingTheChoiceOrTheEditorReturnsToTheMenuUncharged) {
    priv_.money = 1000;
    struct Case {
        s32 state;
        u16 item;
        u8 slot;
        s32 next;
    } cases[] = {{15, 0xFFFF, 5, 16}, {15, 0, 5, 1}, {15, 0x2100, 3, 1}, {16, 0, 1, 17}, {16, 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.item << " " << int(c.slot));
        play()->submenu.selected_list[0] = {c.item, c.slot};
        // Closed again for each case, because the first one opens the editor and state 16 would
        // otherwise go on waiting for it.
        play()->submenu.open_flag = 0;
        step(c.state);
        EXPECT_EQ(n_.talk_proc_idx, c.next);
        if (c.next == 16) {
            EXPECT_EQ(n_.design_no, 5);
            EXPECT_EQ(play()->submenu.menu_kind, mSM_OVL_DESIGN);
            EXPECT_EQ(play()->submenu.param1, 5);
        }
        EXPECT_EQ(priv_.money, 1000u);
    }
}

TEST_F(NeedleworkTalk, CopyingAShopDesignAndTheReDress) {
    Original_data* shop = mNW_town_designs();
    ASSERT_NE(shop, nullptr);
    Original_data kept[8];
    // The shop's designs belong to the town and not to the fixture, so they are saved here and put
    // back at the end.
    std::memcpy(kept, shop, sizeof kept);
    std::memset(&shop[6], 0x5A, sizeof(Original_data));
    struct Case {
        u16 worn;
        s32 next;
    } cases[] = {{0, 78}, {0x104, 48}};
    for (const Case& c : cases) {
        // Zeroed per case, so a 0x5A found later must come from this case's copy. Byte 100 lies in
        // the texture part.
        std::memset(priv_.design[4], 0, 544);
        // Slot 4 is the one being overwritten, so only clothes 0x104 are affected and need the
        // re-dress through state 48. With 0 the talk goes straight to 78.
        priv_.cloth_idx = c.worn;
        n_.manekin_no = 6;
        play()->submenu.selected_list[0] = {0xFFFF, 4};
        step(33);
        EXPECT_EQ(n_.design_no, 4);
        EXPECT_EQ(priv_.design[4][100], 0x5A);
        EXPECT_EQ(n_.talk_proc_idx, c.next);
    }
    // The re-dress waits while the player changes, then puts the design on.
    mPlib_fake_main_index = 102;
    step(48);
    EXPECT_EQ(n_.talk_proc_idx, 48);
    mPlib_fake_main_index = 0;
    // Run without entering the state anew, since the point is that the talk moves by itself from
    // 48 to 49 and then to 78.
    aNNW_run_talk_proc(&n_, play());
    EXPECT_EQ(n_.talk_proc_idx, 49);
    aNNW_run_talk_proc(&n_, play());
    EXPECT_EQ(n_.talk_proc_idx, 78);
    for (s32 st : {51, 53, 55}) {
        step(st);
        EXPECT_EQ(n_.talk_proc_idx, 1) << st;
    }
    std::memcpy(shop, kept, sizeof kept);
}

// Clothes designs count modulo 4, so villagers 0 and 1 with designs 2 and 6 both wear design 2 and
// both lose it. Villager 3 wears ordinary clothes, 0x2400, and is no wearer whatever his design
// byte says. Umbrella 33 is umbrella design 33 - 32 = 1, held by villagers 0 and 3.
TEST_F(NeedleworkTalk, AMannequinTradeSendsItsWearersBackToTheirOwnClothes) {
    u8 kept[sizeof(Animal_info) * ANIMAL_NUM_MAX];
    std::memcpy(kept, Save_Get(animals), sizeof kept);
    for (Animal_info& a : Save_Get(animals)) {
        std::memset(&a, 0, sizeof a);
        mNpc_ClearAnimalPersonalID(&a.id);
    }
    auto villager = [](s32 i, u16 cloth, u8 design, u8 umbrella) {
        Animal_info& a = Save_Get(animals)[i];
        a.id.npc_id = (u16)(0xE000 + i);
        a.id.land_id = 0x3001;
        a.cloth = cloth;
        a.cloth_design = design;
        a.umbrella = umbrella;
    };
    villager(0, 0xFE24, 2, 33);
    villager(1, 0xFE24, 6, 0);
    villager(2, 0xFE24, 1, 0);
    villager(3, 0x2400, 2, 33);
    play()->submenu.selected_list[0] = {0xFFFF, 0};
    n_.manekin_no = 2;
    step(25);
    EXPECT_EQ(n_.talk_proc_idx, 78);
    EXPECT_EQ(aNNW_count_cloth_wearers(2), 0);
    EXPECT_EQ(aNNW_count_cloth_wearers(1), 1);
    EXPECT_EQ(aNNW_count_umbrella_holders(1), 2);
    // Stands 4 to 7 carry the umbrellas, so stand 5 is umbrella design 1. Clothes design 1 has the
    // same number and must keep its wearer.
    n_.manekin_no = 5;
    step(29);
    EXPECT_EQ(aNNW_count_umbrella_holders(1), 0);
    EXPECT_EQ(aNNW_count_cloth_wearers(1), 1);
    std::memcpy(Save_Get(animals), kept, sizeof kept);
}

// ---- the story ----

class NeedleworkStory : public testing::Test {
protected:
    void SetUp() override {
        priv_ = Private_info{};
        common_data.now_private = &priv_;
        common_data.player_no = 0;
        common_data.time.now_time = {0, 0, 12, 10, 2, 6, 2004};
    }
    void TearDown() override { common_data.now_private = nullptr; }
    // Writes the record as the game keeps it: the date in the first four bytes of sister_days and
    // the count in the fifth.
    void record(u16 y, u8 m, u8 d, u8 count) {
        const lbRTC_ymd date = {y, m, d};
        std::memcpy(priv_.sister_days, &date, 4);
        priv_.sister_days[4] = count;
    }
    Private_info priv_{};
};

// Up to count 2, and for a visitor at any count, the story is int(5r). Count 3 keeps that draw on
// the same day, but a new day gives the fixed story 5. Count 4 works alike: 6 + int(3r) on the
// same day and 9 on a new one. From 7 a new day moves the draw on by three, so r = 0.5 gives 18 +
// 1 = 19 on the same day and 21 + 1 = 22 on the next.
TEST_F(NeedleworkStory, StoryByDayCountAndNewDay) {
    struct Case {
        bool visitor;
        u8 count;
        bool new_day;
        f32 r;
        s32 story;
    } cases[] = {
        {false, 0, true, pick(4, 5), 4},   {false, 2, true, pick(0, 5), 0},  {false, 3, false, pick(3, 5), 3},
        {false, 3, true, 0.0f, 5},         {false, 3, false, pick(2, 5), 2}, {false, 4, false, pick(0, 3), 6},
        {false, 4, false, pick(2, 3), 8},  {false, 4, true, 0.0f, 9},        {false, 5, true, 0.0f, 13},
        {false, 6, true, 0.0f, 17},        {false, 7, false, pick(1, 3), 19}, {false, 7, true, pick(1, 3), 22},
        {false, 10, false, pick(0, 3), 21}, {false, 10, true, pick(2, 3), 23}, {true, 10, true, pick(1, 5), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.new_day << " " << c.visitor);
        common_data.player_no = c.visitor ? 4 : 0;
        if (c.new_day) record(2004, 6, 9, c.count);
        else record(2004, 6, 10, c.count);
        scripted_rand::Script script({c.r});
        // Set to a later line first, so the check for 0 shows that choosing a story starts it from
        // its first line.
        sister_now = 2;
        aNNW_get_make_sister_message();
        EXPECT_EQ(sister_story, c.story);
        EXPECT_EQ(sister_now, 0);
    }
    common_data.player_no = 0;
}

// sister_now is the index of the line, 0 to 2. Story 2 has three lines, so another follows after 0
// and 1 but not after 2. Story 7 has two, and asking for its third gives -1. First lines are 12306
// + story for stories 0, 2 and 7 but 12307 + story for 18 and 23, so the number cannot be worked
// out with one offset.
TEST_F(NeedleworkStory, LinesOfAStoryAndWhetherOneFollows) {
    struct Case {
        u8 story, now;
        s32 msg, next;
    } cases[] = {
        {0, 0, 12306, 0},  {2, 0, 12308, 1},  {2, 1, 12338, 1},  {2, 2, 12339, 0}, {7, 0, 12313, 1},
        {7, 1, 12342, 0},  {7, 2, -1, 0},     {9, 2, 12344, 0},  {17, 2, 12350, 0}, {18, 0, 12325, 0},
        {23, 0, 12330, 0}, {0, 3, -1, 0},
    };
    for (const Case& c : cases) {
        sister_story = c.story;
        sister_now = c.now;
        EXPECT_EQ(aNNW_get_sister_message(), c.msg) << int(c.story) << " " << int(c.now);
        EXPECT_EQ(aNNW_get_next_sister_message(), c.next) << int(c.story) << " " << int(c.now);
    }
    sister_story = 0;
    sister_now = 0;
}

// Any difference in the date counts as a new day, including the same day and month of another
// year. At 10 the count stays but the date is still brought up to today. A visitor's record keeps
// both its count and its old date.
TEST_F(NeedleworkStory, TheDayCountRisesOnceADayUpToTen) {
    struct Case {
        bool visitor;
        u16 y;
        u8 m, d, count;
        u8 after;
        bool dated;
    } cases[] = {
        {false, 2004, 6, 9, 3, 4, true},   {false, 2004, 6, 10, 3, 3, true}, {false, 2003, 6, 10, 3, 4, true},
        {false, 2004, 5, 10, 9, 10, true}, {false, 2004, 6, 9, 10, 10, true}, {true, 2004, 6, 9, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << int(c.m) << "-" << int(c.d) << " " << int(c.count));
        common_data.player_no = c.visitor ? 4 : 0;
        record(c.y, c.m, c.d, c.count);
        aNNW_day_day();
        EXPECT_EQ(priv_.sister_days[4], c.after);
        lbRTC_ymd date;
        std::memcpy(&date, priv_.sister_days, 4);
        EXPECT_EQ(date.day == 10 && date.month == 6 && date.year == 2004, c.dated);
    }
    common_data.player_no = 0;
}

// ---- fashion ----

class NeedleworkFashion : public testing::Test {
protected:
    void SetUp() override {
        std::memcpy(kept_, Save_Get(animals), sizeof kept_);
        for (Animal_info& a : Save_Get(animals)) {
            std::memset(&a, 0, sizeof a);
            mNpc_ClearAnimalPersonalID(&a.id);
        }
    }
    void TearDown() override { std::memcpy(Save_Get(animals), kept_, sizeof kept_); }
    // Giving the record an id makes it a living villager. The counting functions pass over records
    // whose id is cleared, whatever they wear.
    void villager(s32 i, u16 cloth, u8 design, u8 umbrella) {
        Animal_info& a = Save_Get(animals)[i];
        a.id.npc_id = (u16)(0xE000 + i);
        a.id.land_id = 0x3001;
        a.cloth = cloth;
        a.cloth_design = design;
        a.umbrella = umbrella;
    }
    u8 kept_[sizeof(Animal_info) * ANIMAL_NUM_MAX];
};

// The message depends on the highest number of wearers: none gives 12252, one 12251, two to four
// 12250, and the six of the last row 12249. That row has six because design 6 counts as 6 mod 4 =
// 2. Only with no wearers does the draw pick the design; the first tie would give 3 by its draw
// but answers 1, the lower of the two.
TEST_F(NeedleworkFashion, TheMostWornDesignAndTiesKeepTheLower) {
    struct Case {
        const char* what;
        std::vector<u8> designs;  // shop clothes designs worn (index mod 4)
        f32 r;
        s32 design, msg;
    } cases[] = {
        {"nobody", {}, pick(2, 4), 2, 12252},
        {"one", {3}, pick(0, 4), 3, 12251},
        {"a tie", {1, 2, 2, 1}, pick(3, 4), 1, 12250},
        {"a tie of three", {3, 0, 3, 0, 3, 0}, pick(1, 4), 0, 12250},
        {"four", {5, 1, 1, 1}, pick(0, 4), 1, 12250},
        {"five", {2, 2, 2, 2, 2, 6}, pick(0, 4), 2, 12249},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (size_t i = 0; i < c.designs.size(); i++) villager((s32)i, 0xFE24, c.designs[i], 0);
        // This villager is there in every case, including the one called nobody, where counting
        // him would turn 12252 into 12251.
        villager(14, 0x2400, 2, 0);  // not a shop design
        scripted_rand::Script script({c.r});
        s32 d = -1;
        EXPECT_EQ(aNNW_fashion_cloth_msg(&d), c.msg);
        EXPECT_EQ(d, c.design);
    }
    // Umbrellas: designs 4-7 by the umbrella byte 32-35.
    SetUp();
    // Bytes 33 and 35 become designs 5 and 7 with two holders each, and the lower wins. Byte 31
    // lies just below the range and must not be counted.
    villager(0, 0, 0, 33);
    villager(1, 0, 0, 35);
    villager(2, 0, 0, 33);
    villager(3, 0, 0, 35);
    villager(4, 0, 0, 31);
    scripted_rand::Script script({pick(0, 4)});
    s32 d = -1;
    EXPECT_EQ(aNNW_fashion_umbrella_msg(&d), 12254);
    EXPECT_EQ(d, 5);
    // A free record wearing a shop design does not count.
    SetUp();
    villager(0, 0xFE24, 1, 0);
    mNpc_ClearAnimalPersonalID(&Save_Get(animals)[0].id);
    EXPECT_EQ(aNNW_count_cloth_wearers(1), 0);
}

// ---- memory-card designs ----

TEST(NeedleworkCard, CardCodesToMessagesAndTheFormatOffer) {
    // One card code can mean different things to the three steps, so each has its own class and
    // message. Code 4 offers formatting in all three, while code 5 offers it only in the slot
    // check. An unknown code such as 99 still gets a message from each step and no offer.
    struct Case {
        s32 code;
        s32 check_msg, load_msg, save_msg;
        s32 check_fmt, load_fmt, save_fmt;
    } cases[] = {
        {2, 559, 559, 559, 0, 0, 0},  {3, 559, 565, 559, 0, 0, 0},  {4, 560, 560, 560, 1, 1, 1},
        {5, 560, 565, 557, 1, 0, 0},  {6, 558, 558, 558, 0, 0, 0},  {11, 556, 565, 556, 0, 0, 0},
        {12, 555, 565, 555, 0, 0, 0}, {13, 553, 565, 557, 0, 0, 0}, {21, 557, 565, 557, 0, 0, 0},
        {22, 555, 565, 565, 0, 0, 0}, {23, 553, 565, 553, 0, 0, 0}, {32, 555, 565, 567, 0, 0, 0},
        {99, 555, 565, 557, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // One variable serves three calls, so each must write it even when there is no offer. For
        // code 5 the load step has to replace the 1 left by the slot check.
        s32 f = -1;
        EXPECT_EQ(aNNW_slot_check_msg(aNNW_slot_check_class(c.code), &f), c.check_msg);
        EXPECT_EQ(f, c.check_fmt);
        EXPECT_EQ(aNNW_load_msg(aNNW_load_class(c.code), &f), c.load_msg);
        EXPECT_EQ(f, c.load_fmt);
        EXPECT_EQ(aNNW_save_msg(aNNW_save_class(c.code), &f), c.save_msg);
        EXPECT_EQ(f, c.save_fmt);
    }
}

TEST(NeedleworkCard, TheFileMenuListsFilesThenNewThenQuit) {
    // Kept between the rows on purpose of no reset: the first row fills all six entries, so the
    // zeros expected in later rows show that the unused tail is cleared each time.
    static Npc_Needlework n;
    struct Case {
        // Flags 0 to 4 are the files, listed as 625 + index, and flag 5 adds the entry 630. Entry
        // 41 closes the list. Missing files leave no gap, so the second row packs 626 and 628
        // together.
        u8 files[6];
        u16 menu[6];
    } cases[] = {
        {{1, 1, 1, 1, 1, 0}, {625, 626, 627, 628, 629, 41}},
        {{0, 1, 0, 1, 0, 1}, {626, 628, 630, 41, 0, 0}},
        {{0, 0, 0, 0, 0, 1}, {630, 41, 0, 0, 0, 0}},
        {{1, 0, 0, 0, 0, 0}, {625, 41, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        aNNW_make_select(&n, c.files);
        for (s32 i = 0; i < 6; i++) EXPECT_EQ(n.choice_msg[i], c.menu[i]) << i;
    }
}

// Runs the real save steps against card files in a scratch directory, with a hook that can make
// chosen card calls fail. The hook is a plain function pointer, which is why its two switches are
// static.
class NeedleworkCardSave : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        dir_ = std::make_unique<pi_test::ScratchDir>();
        card_fixture::fresh_cards(arena_, sizeof arena_);
        card_fixture::town_with_player(card_fixture::player(0));
        // A negative result takes the place of the card call, and 1 lets it go ahead. The missing
        // card on channel 1 is tested first. The 16 characters compared match every design file
        // but not the town file, so a failed save stops with the town file's writes still allowed.
        faults_.before = [](const char* call, s32 chan, const char* name, void*) -> s32 {
            if (g_no_card_b && chan == 1) return -3;
            return g_fail_design && name != nullptr && std::strncmp(name, "PellavineIvra_MD", 16) == 0 &&
                           std::strncmp(call, "CARDWrite", 9) == 0
                       ? -5
                       : 1;
        };
        pc_card_set_faults(&faults_);
        std::memset(&n_, 0, sizeof n_);
        n_.npc.actor.fg_name = aNNW_COUNTER_ID;
    }
    void TearDown() override {
        // The switches are static and outlive the fixture, so a fault left on would break the next
        // test's setup.
        g_fail_design = false;
        g_no_card_b = false;
        // The cards are closed before their directory goes away, because their files lie in it.
        card_fixture::end_cards();
        dir_.reset();
        PlayFixture::TearDown();
    }
    Bytes file(const std::string& name) { return pi_test::read_file("save/card_a/" + name); }
    void designs(u8 fill) {
        for (s32 i = 0; i < mPr_DESIGN_NUM; i++) std::memset(common_data.now_private->design[i], fill + i, 544);
    }
    // The talk's save step, frame by frame, until it leaves the state.
    s32 run_save() {
        aNNW_change_talk_proc(&n_, 64);
        for (s32 i = 0; i < 400 && n_.talk_proc_idx == 64; i++) aNNW_run_talk_proc(&n_, play());
        return n_.talk_proc_idx;
    }
    static inline bool g_fail_design = false;
    static inline bool g_no_card_b = false;
    std::unique_ptr<pi_test::ScratchDir> dir_;
    PcCardFaults faults_{};
    Npc_Needlework n_;
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

TEST_F(NeedleworkCardSave, AFailedDesignSaveRestoresTheDesignsAndBothCardFiles) {
    ASSERT_EQ(card_fixture::save_home(), 0);
    // An existing design file 0, loaded as the talk does.
    Bytes rec(mCD_DESIGN_RECORD_SIZE, 0x21);
    s32 answer = 25;
    // The answer 25 means the save is still under way, so it is called again until another value
    // comes back. Here 0 is success.
    for (s32 i = 0; i < 400 && answer == 25; i++) answer = mCD_SaveMydesign_bg(rec.data(), 0, 5);
    ASSERT_EQ(answer, 0);
    ASSERT_EQ(mCD_LoadMydesign(0, 0, mCO_get_card_data()), 0);
    const Bytes town = file("PellavineIvra_MURA");
    const Bytes design = file("PellavineIvra_MD0");
    // A missing file may read as empty, and two empty reads would compare equal later, so both
    // files must be seen to exist first.
    ASSERT_FALSE(town.empty());
    ASSERT_FALSE(design.empty());

    // The card screen opens on the player's designs, and he moves some.
    designs(0x40);
    // Both copies are taken from the player's designs before anything is moved. Only the first is
    // then changed, and the second keeps the set as it was when the screen opened.
    mNW_init_data(&nw_ovl_data);
    mNW_init_data(&old_nw_ovl_data);
    std::memset(nw_ovl_data.originals[3].texture, 0x77, 512);
    // The loaded design file is changed in memory too, so a save that got through would leave the
    // file on the card visibly different.
    std::memset(static_cast<u8*>(mCO_get_card_data()) + 100, 0x66, 400);
    mNW_next_data_new();
    // Byte 32 is the first texture byte. The check makes sure the moved design has reached the
    // player's record, since otherwise finding the old bytes after the failure would prove
    // nothing.
    ASSERT_EQ(common_data.now_private->design[3][32], 0x77);

    g_fail_design = true;
    n_.card_slot = 0;
    n_.design_file = 0;
    const s32 state = run_save();
    EXPECT_TRUE(state == 78 || state == 74) << state;
    // Each byte is compared, so a restore that missed a name or put designs back in the wrong
    // slots would show. Design 3 must be 0x43 throughout again, with no 0x77 left.
    for (s32 i = 0; i < mPr_DESIGN_NUM; i++)
        for (s32 b = 0; b < 544; b++) ASSERT_EQ(common_data.now_private->design[i][b], 0x40 + i) << i << " " << b;
    EXPECT_EQ(file("PellavineIvra_MURA"), town) << "the town file is as it was";
    EXPECT_EQ(file("PellavineIvra_MD0"), design) << "the design file is as it was";
    EXPECT_NE(mMsg_Get_base_window_p()->continue_msg_num, 12272);

    // Without the fault the same save goes through and keeps the new set.
    g_fail_design = false;
    // The failed save put the old designs back in the player's record, so the moved set has to be
    // handed over again before the second try.
    mNW_next_data_new();
    EXPECT_EQ(run_save(), 1);
    EXPECT_EQ(common_data.now_private->design[3][32], 0x77);
    EXPECT_NE(file("PellavineIvra_MD0"), design);
}

TEST_F(NeedleworkCardSave, TheSlotCheckGoesToTheOneUsableSlotsFileMenu) {
    ASSERT_EQ(card_fixture::save_home(), 0);
    Bytes rec(mCD_DESIGN_RECORD_SIZE, 0x21);
    s32 answer = 25;
    // Puts design file 0 on card A, which is why the menu at the end begins with 625.
    for (s32 i = 0; i < 400 && answer == 25; i++) answer = mCD_SaveMydesign_bg(rec.data(), 0, 5);
    ASSERT_EQ(answer, 0);
    // Both cards usable: the slot choice first.
    aNNW_change_talk_proc(&n_, 57);
    for (s32 i = 0; i < 400 && n_.talk_proc_idx == 57; i++) aNNW_run_talk_proc(&n_, play());
    EXPECT_EQ(n_.talk_proc_idx, 58);
    EXPECT_EQ(mMsg_Get_base_window_p()->continue_msg_num, 12269);
    // No card in slot B: straight to slot A's files.
    g_no_card_b = true;
    aNNW_change_talk_proc(&n_, 57);
    for (s32 i = 0; i < 400 && n_.talk_proc_idx == 57; i++) aNNW_run_talk_proc(&n_, play());
    ASSERT_EQ(n_.talk_proc_idx, 59);
    EXPECT_EQ(n_.card_slot, 0);
    EXPECT_EQ(mMsg_Get_base_window_p()->continue_msg_num, 12294);
    // File 0, then the entry for a new file, then the closing entry 41. The rest stays 0.
    const u16 menu[6] = {625, 630, 41, 0, 0, 0};
    for (s32 i = 0; i < 6; i++) EXPECT_EQ(n_.choice_msg[i], menu[i]) << i;
}

// ---- the handheld link ----

class NeedleworkLink : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        std::memset(&n_, 0, sizeof n_);
        n_.npc.actor.fg_name = aNNW_COUNTER_ID;
    }
    Npc_Needlework n_;
};

// The 732 calls are six tries of 122 frames each. The limit of 2000 only keeps a probe that never
// gives up from hanging the test. link_started must be 0 at the end, or the next service would
// take its link as already begun.
TEST_F(NeedleworkLink, WithNoHandheldEveryServiceGivesUpAfterSixProbes) {
    for (s32 probe : {36, 42, 71, 81, 87}) {
        SCOPED_TRACE(probe);
        aNNW_change_talk_proc(&n_, probe);
        n_.link_started = 0;
        s32 calls = 0;
        while (n_.talk_proc_idx == probe && calls < 2000) {
            aNNW_run_talk_proc(&n_, play());
            calls++;
        }
        EXPECT_EQ(calls, 732);
        EXPECT_EQ(n_.talk_proc_idx, 1);
        EXPECT_EQ(mMsg_Get_base_window_p()->continue_msg_num, 12296);
        EXPECT_EQ(n_.link_started, 0);
    }
}

TEST_F(NeedleworkLink, LinkStepsReportAndClearTheirStart) {
    // No handheld: every transfer fails at once; the reader program's
    // failure is its own value, and ends the transfer too.
    struct Case {
        // Each transfer step gets the start flag by pointer, so it can set it on the first call
        // and clear it when it ends. A step that failed with the flag still set would look half
        // done the next time.
        s32 (*step)(u8*);
        s32 result;
    } cases[] = {{aNNW_IsEditor, -1},  {aNNW_mVnthbx_boot, -1}, {aNNW_SendPrg, -1}, {aNNW_SendData, -1},
                 {aNNW_RecvData, -1}, {aNNW_RecvData_scanla, -1}, {aNNW_Send_scanla, 2}};
    for (const Case& c : cases) {
        u8 started = 0;
        EXPECT_EQ(c.step(&started), c.result);
        EXPECT_EQ(started, 0);
    }
    // Past the probe, each failing step ends with its own message; the
    // editor check that finds no editor goes on to boot it.
    struct Step {
        s32 state, next, msg;
    } steps[] = {{37, 38, -1},   {38, 1, 12298}, {39, 1, 12298}, {40, 1, 12298}, {72, 1, 12298},
                 {43, 1, 12302}, {44, 1, 12302}, {82, 1, 12290}, {88, 1, 12291}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.state);
        // A value that is no message number, so that -1 afterwards means the step set none. Only
        // state 37 expects this, since it moves on to 38 without speaking.
        mMsg_Get_base_window_p()->continue_msg_num = -1;
        aNNW_change_talk_proc(&n_, st.state);
        aNNW_run_talk_proc(&n_, play());
        EXPECT_EQ(n_.talk_proc_idx, st.next);
        EXPECT_EQ(mMsg_Get_base_window_p()->continue_msg_num, st.msg);
        EXPECT_EQ(n_.link_started, 0);
    }
}

TEST(NeedleworkLinkData, TexturesGoToTheHandheldOrderAndBack) {
    Private_info priv{};
    common_data.now_private = &priv;
    for (s32 i = 0; i < mPr_DESIGN_NUM; i++) {
        std::memset(priv.design[i], 0, 544);
        // The factor 7 is odd, so 256 bytes in a row are all different and a byte moved within
        // them shows. Adding i makes the designs differ from each other.
        for (s32 b = 0; b < 512; b++) priv.design[i][32 + b] = (u8)(b * 7 + i);
    }
    // The buffer is filled from the player's designs, so now_private has to be set before this
    // call.
    aNNW_hbx_trance_data_init(nullptr);
    u8 expect[512];
    // The expected order comes from the converter itself, so this checks that design 2 was
    // converted and placed at its own 544 byte slot, after the 32 bytes before the texture.
    mNW_VNT_to_Hby_texture(priv.design[2] + 32, expect);
    EXPECT_EQ(std::memcmp(aNNW_trance_data + 544 * 2 + 32, expect, 512), 0);
    aNNW_hbx_trance_data_end();
    // After the end step the buffer is back in the game's own order, so it can be compared
    // directly with the player's textures, this time for all eight designs.
    for (s32 i = 0; i < 8; i++) EXPECT_EQ(std::memcmp(aNNW_trance_data + 544 * i + 32, priv.design[i] + 32, 512), 0) << i;
    aNNW_hbx_trance_data_clear();
    for (u8 b : aNNW_trance_data) ASSERT_EQ(b, 0);
    // The record is a local of this test, so the shared pointer must not outlive it.
    common_data.now_private = nullptr;
}

}  // namespace
