// The ball toss on the real engine: the referee's square of viewing spots
// around the shrine and its row wrap; a thrower's basket by side, its drawn
// spot beside the basket, the pick-ups on frames 15, 27 and 39, the side's
// bit that lets one thrower of a side pick up at a time, the throws as ball
// effects and the balls in both hands; their words.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_tamaire_npc.h"
#include "actor/field_actors/ac_tools.h"
#include "actor/props/ac_t_prop.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "graphics/sys_math3d.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "villagers/m_npc_record_types.h"

// Drives the referee and the throwers of the ball toss row by row and checks the spots, timers,
// ball counts and words they arrive at. The shrine is put into the field by hand, because the
// referee stays in row 0 until it finds one and the targets are measured from it. Rows are entered
// through the setup functions with scripted draws and advanced by think, while effects and held
// balls go to recording functions hung into the engine's clips. The throwers share one flag word,
// with a bit for each side, which is reset before each test.
extern Actor_profile actor_profile_150;
extern Actor_profile actor_profile_151;

using namespace special_npc_test;

namespace {

struct BallEffects {
    struct Made {
        s32 kind;
        s16 angle;
        u16 name;
        s16 a0, a1;
    };
    // Static because the clip takes a plain function without an object; the list therefore
    // outlives a test and SetUp empties it.
    static inline std::vector<Made> made;
    static void make(s32 kind, xyz_t, s32, s16 angle, Game*, u16 name, s16 a0, s16 a1) {
        made.push_back({kind, angle, name, a0, a1});
    }
};

struct BallTools {
    static inline std::vector<s32> kinds;
    static inline std::vector<Prop_actor> props = std::vector<Prop_actor>(8);
    static Actor* birth(s32 kind, s32 mode, Actor*, Game_play*, s16, s32*) {
        if (kind < 48 || kind > 51) return nullptr;  // the hats: not counted
        EXPECT_EQ(mode, 1);
        // The pool never grows, so the pointers handed to the engine stay valid; once it is full
        // the birth fails with null.
        if (kinds.size() >= props.size()) return nullptr;
        kinds.push_back(kind);
        Prop_actor& p = props[kinds.size() - 1];
        std::memset(&p, 0, sizeof(p));
        p.tool.tool_name = kind;
        return &p.tool.actor;
    }
};

class Tamaire : public SpecialNpcScene {
protected:
    void SetUp() override {
        SpecialNpcScene::SetUp();
        add_special(150, 0xD053, actor_profile_150);
        for (u16 id = 0xD054; id <= 0xD057; id++) add_special(151, id, actor_profile_151);
        effects_.effect_make_proc = BallEffects::make;
        CLIP(CLIP_EFFECT) = &effects_;
        BallEffects::made.clear();
        // A side's bit left set by an earlier test would keep that side's throwers from picking
        // up.
        aTMN1_flag = 0;
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        // Also covers a test that an ASSERT ends early, which would leave the clip pointing at its
        // dead local.
        CLIP(CLIP_TOOLS) = nullptr;
        // The block table is global, so the shrine must go before another test looks for one.
        mFI_town_block_kind[1 + 1 * mFI_TOWN_BLOCKS_X] = 0;
        SpecialNpcScene::TearDown();
    }
    void shrine() {
        mFI_town_block_kind[1 + 1 * mFI_TOWN_BLOCKS_X] = 0x4;
        // Unit 16 + 4 = 20 on both axes is unit 4 of block 1, the block marked as the shrine's
        // just above.
        field_.item(16 + 4, 16 + 4, 0x5825);
    }
    // The middle of the shrine's unit in world units: 16 units of 40 make 640 for block 0, 4 x 40
    // lead to the unit and 20 to its middle, 820 in all. It serves for x and z alike.
    static constexpr s16 kShrine = 640 + 4 * 40 + 20;
    void think(Npc_actor* n, const std::vector<f32>& r = {}) {
        scripted_rand::Script s(r);
        // Calls the one think directly, without a frame of the engine, so that a frame number or
        // timer set by the test is what the step sees.
        n->special_think_proc(&n->actor, play(), 1);
    }
    Effect_clip effects_{};
    terrain_test::FieldBuilder field_{3, 3};
};

TEST_F(Tamaire, RefereeWaitsForTheShrineThenWalksItsSquare) {
    auto* r = reinterpret_cast<TamaireNpc0_actor*>(spawn(150, 0xD053, 900.0f, 900.0f));
    ASSERT_NE(r, nullptr);
    // Without a shrine these frames must leave the referee in row 0.
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(r->row, 0);
    shrine();
    frame();
    EXPECT_EQ(r->shrine_x, kShrine);
    EXPECT_EQ(r->row, 1);
    // The first spot is 820 + 80 = 900 and 820 + 160 = 980.
    EXPECT_EQ(r->target_x, kShrine + 80);
    EXPECT_EQ(r->target_z, kShrine + 160);
    struct Case {
        s32 row, row_after;
        s16 dx, dz;
    } cases[] = {{3, 3, 200, 40}, {5, 5, -40, 160}, {7, 7, -160, 40}, {9, 1, 80, 160}};
    for (const Case& c : cases) {
        // Row 9 lies past the last one and is set up as row 1, with that row's target.
        aTMN0_setup_think_proc(r, play(), c.row);
        EXPECT_EQ(r->row, c.row_after);
        EXPECT_EQ(r->target_x, kShrine + c.dx) << c.row;
        EXPECT_EQ(r->target_z, kShrine + c.dz) << c.row;
        EXPECT_EQ(r->skip_talk, 1);
    }
    // The walk's row: a walk that another action replaced goes back to the turn.
    aTMN0_setup_think_proc(r, play(), 6);
    EXPECT_EQ(r->timer, 700);
    // These three values play a walk that was lost to another action before it arrived.
    r->npc.request_priority = 0;
    r->npc.action = 8;
    r->npc.action_step = 255;
    think(&r->npc);
    EXPECT_EQ(r->row, 5);
    // Watching counts the walk's timer down, then the next row.
    aTMN0_setup_think_proc(r, play(), 8);
    // One count is left, so the next thinks use up the timer and leave row 8; its successor 9
    // wraps to 1.
    r->timer = 1;
    r->npc.action_step = 0;
    think(&r->npc);
    EXPECT_EQ(r->row, 8);
    think(&r->npc);
    think(&r->npc);
    EXPECT_EQ(r->row, 1);
}

TEST_F(Tamaire, ThrowerBasketBySideAndItsSpotBesideIt) {
    shrine();
    struct Case {
        u16 id;
        s16 basket_x;
        std::vector<f32> r;
    } cases[] = {{0xD054, kShrine - 160, {0.0f, 0.7f, 0.0f}},
                 {0xD055, kShrine - 160, {0.5f, 0.2f, 0.99f}},
                 {0xD056, kShrine + 200, {0.99f, 0.49f, 0.5f}},
                 {0xD057, kShrine + 200, {0.25f, 0.5f, 0.25f}}};
    for (const Case& c : cases) {
        auto* t = reinterpret_cast<TamaireNpc1_actor*>(spawn(151, c.id, 700.0f, 600.0f));
        ASSERT_NE(t, nullptr);
        // The basket is derived from the shrine, so it is compared only after the thrower has left
        // row 0.
        EXPECT_TRUE(until([&] { return t->row != 0; }));
        EXPECT_EQ(t->basket_x, c.basket_x) << std::hex << c.id;
        EXPECT_EQ(t->basket_z, kShrine + 40);
        // Taken before the setup, because the drawn spot depends on the direction from here to the
        // basket.
        const xyz_t at = t->npc.actor.world.position;
        {
            scripted_rand::Script s(c.r);
            aTMN1_setup_think_proc(t, play(), 3);
            EXPECT_EQ(s.draws(), 3);
        }
        // The three draws are the size of the turn, its side and the distance. With a full circle
        // of 65536 the size runs from 2000 to just under 3500, about 11 to 19 degrees; a draw of
        // 0.49 turns to the negative side and 0.5 to the positive.
        const f32 size = 2000.0f + 1500.0f * c.r[0];
        const s16 turn = static_cast<s16>(c.r[1] < 0.5f ? -size : size);
        // The narrowing to 16 bits wraps the angle round the circle.
        const s16 angle = static_cast<s16>(turn - atans_table(t->basket_z - at.z, t->basket_x - at.x));
        const f32 dist = 70.0f + 20.0f * c.r[2];
        EXPECT_EQ(t->target_x, static_cast<s16>(t->basket_x + sin_s(angle) * dist)) << std::hex << c.id;
        EXPECT_EQ(t->target_z, static_cast<s16>(t->basket_z + cos_s(angle) * dist)) << std::hex << c.id;
        const f32 dx = t->target_x - t->basket_x, dz = t->target_z - t->basket_z;
        // Each coordinate loses less than one unit when cut to a whole number, so the distance can
        // be off by up to about 1.42.
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), dist, 1.5f);
        EXPECT_EQ(t->timer, 20);
        Actor_delete(&t->npc.actor);
        frame();
    }
}

TEST_F(Tamaire, OneThrowerOfASidePicksUpAtATime) {
    shrine();
    auto* a = reinterpret_cast<TamaireNpc1_actor*>(spawn(151, 0xD054, 700.0f, 600.0f));
    auto* b = reinterpret_cast<TamaireNpc1_actor*>(spawn(151, 0xD055, 700.0f, 700.0f));
    auto* c = reinterpret_cast<TamaireNpc1_actor*>(spawn(151, 0xD056, 900.0f, 700.0f));
    ASSERT_TRUE(a && b && c);
    frame();
    {
        // 0.79 lets the thrower pick up, while 0.8 further down sends another back to row 1.
        scripted_rand::Script s({0.79f});
        aTMN1_setup_think_proc(a, play(), 5);
    }
    EXPECT_EQ(a->row, 5);
    EXPECT_EQ(aTMN1_flag, 1);
    {
        scripted_rand::Script s({0.0f});
        // The side's bit is looked at before the draw: with it set even 0.0 does not help, and no
        // draw is used.
        aTMN1_setup_think_proc(b, play(), 5);
        EXPECT_EQ(s.draws(), 0);
    }
    EXPECT_EQ(b->row, 1);
    {
        scripted_rand::Script s({0.8f});
        aTMN1_setup_think_proc(c, play(), 5);
    }
    EXPECT_EQ(c->row, 1);
    EXPECT_EQ(aTMN1_flag, 1);
    {
        scripted_rand::Script s({0.0f});
        aTMN1_setup_think_proc(c, play(), 5);
    }
    // Side bits 1 and 2 are independent, so both sides may have one thrower picking up, 1 + 2 = 3.
    EXPECT_EQ(aTMN1_flag, 3);
    // The last ball thrown frees the side.
    aTMN1_setup_think_proc(a, play(), 10);
    // Takes away bit 1 alone, 3 - 1 = 2, and leaves the other side's thrower its turn.
    EXPECT_EQ(aTMN1_flag, 2);
    EXPECT_EQ(a->timer, 120);
}

TEST_F(Tamaire, PicksUpThreeBallsAndThrowsThemAsEffects) {
    shrine();
    auto* t = reinterpret_cast<TamaireNpc1_actor*>(spawn(151, 0xD057, 900.0f, 700.0f));
    ASSERT_NE(t, nullptr);
    frame();
    aTMN1_setup_think_proc(t, play(), 6);
    cKF_FrameControl& fc = t->npc.body_skeleton.frame_ctrl;
    t->npc.action_step = 255;
    struct Step {
        f32 frame;
        u8 balls;
        u8 row;
    } steps[] = {{14.0f, 0, 6}, {15.0f, 1, 6}, {16.0f, 1, 6}, {15.0f, 1, 6}, {27.0f, 2, 6}, {39.0f, 3, 8}};
    for (const Step& s : steps) {
        // The second visit to frame 15 adds nothing, because with one ball in hand the next is due
        // at frame 27. The third ball, at 39, ends the picking up and leads to row 8.
        fc.current = s.frame;
        think(&t->npc);
        EXPECT_EQ(t->balls, s.balls) << s.frame;
        EXPECT_EQ(t->row, s.row) << s.frame;
    }
    // A talk while picking up: with no ball yet it picks up again, else turns to the basket.
    t->balls = 0;
    aTMN1_setup_think_proc(t, play(), 7);
    EXPECT_EQ(t->row, 6);
    t->balls = 3;
    // Entering the throw moves one ball from the store into the hand, so 3 becomes 2 and 1.
    aTMN1_setup_think_proc(t, play(), 9);
    EXPECT_EQ(t->balls, 2);
    EXPECT_EQ(t->in_hand, 1);
    t->npc.anime_state = 0;
    fc.current = 10.0f;
    // Frame 10 is before the release, so the ball must still be in the hand.
    think(&t->npc, {});
    EXPECT_TRUE(BallEffects::made.empty());
    fc.current = 15.0f;
    // The ball leaves at frame 15, and the draw of 0.5 adds 1500 to the 12288 passed with the
    // effect.
    think(&t->npc, {0.5f});
    ASSERT_EQ(BallEffects::made.size(), 1u);
    const BallEffects::Made& m = BallEffects::made[0];
    EXPECT_EQ(m.kind, 91);
    EXPECT_EQ(m.name, 0xD057);
    EXPECT_EQ(m.a0, 1);
    EXPECT_EQ(m.a1, 12288 + 1500);
    const xyz_t& p = t->npc.actor.world.position;
    EXPECT_EQ(m.angle, atans_table(t->basket_z - p.z, t->basket_x - p.x));
    EXPECT_EQ(t->in_hand, 0);
    // The frame is still 15, but the hand is empty and nothing more is thrown.
    think(&t->npc, {});
    EXPECT_EQ(BallEffects::made.size(), 1u);  // one ball, one throw
    for (u8 left : {1, 0}) {
        // The end of the throwing animation starts the next throw while balls are left, which
        // takes the store from 2 to 1 and then to 0.
        t->npc.anime_state = 1;
        think(&t->npc, {});
        EXPECT_EQ(t->row, 9);
        EXPECT_EQ(t->balls, left);
    }
    // With the store empty the same end leads to row 10, the row that frees the side.
    t->npc.anime_state = 1;
    think(&t->npc, {});
    EXPECT_EQ(t->row, 10);
}

TEST_F(Tamaire, BallsInBothHandsBySide) {
    Tools_clip tools{};
    tools.birth_proc = BallTools::birth;
    CLIP(CLIP_TOOLS) = &tools;
    BallTools::kinds.clear();
    auto* a = reinterpret_cast<TamaireNpc1_actor*>(spawn(151, 0xD055, 700.0f, 600.0f));
    auto* b = reinterpret_cast<TamaireNpc1_actor*>(spawn(151, 0xD056, 900.0f, 600.0f));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(until([&] { return BallTools::kinds.size() >= 4; }, 10));
    // Each thrower asks for its right hand's ball, then its left hand's.
    std::vector<s32> first(BallTools::kinds.begin(), BallTools::kinds.begin() + 4);
    // Either thrower may run first, so both orders pass, but one thrower's two requests must
    // follow each other.
    EXPECT_TRUE(first == (std::vector<s32>{48, 50, 49, 51}) || first == (std::vector<s32>{49, 51, 48, 50}));
    // The clip is a local of this test and must not be reachable once it returns.
    CLIP(CLIP_TOOLS) = nullptr;
}

TEST_F(Tamaire, Words) {
    struct Case {
        // This row is the profile, 150 for the referee and 151 for a thrower; the row of the think
        // is talk_row.
        s16 row;
        u16 id;
        s32 looks;
        s32 talk_row;
        f32 r;
        // A thrower's line is its base, an offset for the row and 3 x draw cut to a whole number.
        // Rows 1 and 2 add 3, row 8 adds 6 and row 10 adds 9, so row 8 with 0.99 gives 7817 + 6 +
        // 2 = 7825.
        s32 msg;
    } cases[] = {{150, 0xD053, 2, 1, 0.0f, 7769}, {150, 0xD053, 5, 3, 0.99f, 7831}, {151, 0xD054, 0, 1, 0.5f, 7781 + 3 + 1},
                 {151, 0xD056, 3, 2, 0.0f, 7808},  {151, 0xD057, 4, 8, 0.99f, 7817 + 6 + 2},
                 {151, 0xD055, 1, 10, 0.0f, 7793 + 9}};
    for (const Case& c : cases) {
        Npc_actor* n = spawn(c.row, c.id, 700.0f, 600.0f);
        ASSERT_NE(n, nullptr);
        Animal_info animal{};
        animal.id.looks = static_cast<u8>(c.looks);
        n->animal_info = &animal;
        frame();
        if (c.row == 150) {
            aTMN0_setup_think_proc(reinterpret_cast<TamaireNpc0_actor*>(n), play(), c.talk_row);
        } else {
            auto* t = reinterpret_cast<TamaireNpc1_actor*>(n);
            const s32 bases[6] = {7781, 7793, 7769, 7805, 7817, 7829};
            // The looks are swapped after the spawn, so the base is written by hand; for throwers
            // this checks what is added to the base, not how the base is chosen.
            t->msg_base = bases[c.looks];
            aTMN1_setup_think_proc(t, play(), c.talk_row);
        }
        // The frame of a row change asks for no talk.
        EXPECT_EQ(request_talk(n, 0, {c.r}), -1) << c.talk_row;
        // The refused request used up the skip, so the same call now gets its message.
        const s32 msg = request_talk(n, 0, {c.r});
        EXPECT_EQ(msg, c.msg) << c.row << " row " << c.talk_row;
        // The animal is a local of this pass, so the pointer is dropped before the deletion runs.
        n->animal_info = nullptr;
        Actor_delete(&n->actor);
        frame();
    }
}

}  // namespace
