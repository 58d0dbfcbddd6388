// The fishing float: its timers, the fight that lands a hooked fish only on
// reeling frames, a float that drifts ashore and comes back without a
// splash, the darker tint under water, the caught item and the draw.
#include "actor_fixture.h"
#include "field_builder.h"

#include "actor/field_actors/ac_uki.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"
#include "services/m_vibctl.h"
#include "camera_events/m_event.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "player_records/m_private_types.h"

using namespace actor_test;

namespace {

struct Vib {
    s32 strength, pattern, attack, sustain, release;
};
std::vector<Vib> g_vibs;
// The recorders stand in for the game's rumble, sound and effect entries; unnamed arguments, such
// as a position, are dropped because no test checks them.
void record_vib(s32 strength, s32 pattern, s32 attack, s32 sustain, s32 release, f32) {
    g_vibs.push_back({strength, pattern, attack, sustain, release});
}
std::vector<u16> g_sounds;
void record_sound(u16 num, const xyz_t*) { g_sounds.push_back(num); }
struct Effect {
    s32 kind;
    s16 arg;
};
std::vector<Effect> g_effects;
void record_effect(s32 kind, xyz_t, s32, s16, Game*, u16, s16 arg0, s16) { g_effects.push_back({kind, arg0}); }

class Uki : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_vibs.clear();
        g_sounds.clear();
        g_effects.clear();
        aUKI_vib_entry = record_vib;
        aUKI_sound_trg = record_sound;
        effects_.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effects_;
        // Tests overwrite size classes in this global table, so the whole of it is saved for
        // TearDown.
        std::memcpy(saved_types_, gyoei_type, sizeof(saved_types_));
        player_ = make(FAKE_PLAYER);
        uki_ = reinterpret_cast<Uki_actor*>(make(UKI_PROFILE));
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests use
        // uki_ without checking it.
        ASSERT_NE(uki_, nullptr);
    }
    void TearDown() override {
        std::memcpy(gyoei_type, saved_types_, sizeof(saved_types_));
        aUKI_vib_entry = mVibctl_simple_entry;
        aUKI_sound_trg = sAdo_OngenTrgStart;
        PlayFixture::TearDown();
    }
    // One move, the rod's command and hand written first as the player does.
    void move(s32 command) {
        uki_->command = command;
        uki_->right_hand_pos = hand_;
        uki_->actor.move(&uki_->actor, play());
    }
    // A fish of a kind has bitten the float lying at a place.
    void bitten(s32 kind) {
        // Kind and fish state are set before the bite is entered: a float in the bite state whose
        // fish is not BITTEN goes back to waiting on its next move.
        uki_->fish_kind = kind;
        uki_->fish_state = aUKI_FISH_BITTEN;
        aUKI_set_proc(uki_, play(), aUKI_STATE_BITE, 0);
    }

    Effect_clip effects_{};
    s16 saved_types_[aUKI_FISH_KIND_NUM][4];
    Actor* player_ = nullptr;
    Uki_actor* uki_ = nullptr;
    xyz_t hand_ = {100.0f, 40.0f, 100.0f};
};

TEST_F(Uki, StartsCarriedAndTimersActOnTheirNthFrame) {
    EXPECT_EQ(uki_->proc, aUKI_STATE_CARRY);
    EXPECT_EQ(uki_->status, aUKI_STATUS_CARRIED);
    EXPECT_EQ(uki_->fish_kind, -1);
    EXPECT_EQ(uki_->color[0], 255);
    EXPECT_EQ(uki_->actor.draw, nullptr);
    move(aUKI_COMMAND_NONE);
    EXPECT_EQ(uki_->actor.draw, nullptr) << "no rod: hidden";
    // Timer 2 from the construction: the back swing starts on its 2nd frame.
    move(aUKI_COMMAND_READY);
    // The NONE move above took nothing off the timer: one READY frame leaves the float carried,
    // and the second starts the swing.
    EXPECT_EQ(uki_->proc, aUKI_STATE_CARRY);
    EXPECT_NE(uki_->actor.draw, nullptr);
    move(aUKI_COMMAND_READY);
    EXPECT_EQ(uki_->proc, aUKI_STATE_READY);
    EXPECT_EQ(uki_->status, aUKI_STATUS_READY);
    // Carry again: timer 4, run only while the rod swings back.
    aUKI_set_proc(uki_, play(), aUKI_STATE_CARRY, 0);
    move(aUKI_COMMAND_CARRY);
    move(aUKI_COMMAND_CARRY);
    // The state is checked before each move, so CARRY still holds ahead of the fourth READY frame,
    // and that move makes the change.
    for (s32 f = 1; f <= 4; f++) {
        EXPECT_EQ(uki_->proc, aUKI_STATE_CARRY) << f;
        move(aUKI_COMMAND_READY);
    }
    EXPECT_EQ(uki_->proc, aUKI_STATE_READY);
    // Ready: 31 steps back, then the cast on the 32nd frame.
    for (s32 f = 1; f < 32; f++) move(aUKI_COMMAND_CAST);
    EXPECT_EQ(uki_->proc, aUKI_STATE_READY);
    move(aUKI_COMMAND_CAST);
    EXPECT_EQ(uki_->proc, aUKI_STATE_CAST);
    EXPECT_EQ(uki_->status, aUKI_STATUS_CAST);
    EXPECT_EQ(uki_->settle_timer, 40);
}

TEST_F(Uki, AHookedFishIsLandedAfterItsReelingFrames) {
    struct Case {
        s32 kind;
        s16 size_class;
        // The fight runs in steps of 26 reeling frames: class 0 takes 2 steps, classes 1 to 3 take
        // 3, class 4 takes 4, class 5 takes 5, and classes 6 and 7 take 6. Kinds 49 to 51 take a
        // single step whatever their class, so kind 49 with class 7 needs 26 and not 156.
        s32 frames;
    } cases[] = {
        {0, 0, 52},  {3, 1, 78},  {4, 2, 78},   {5, 3, 78},   {6, 4, 104}, {7, 5, 130},
        {8, 6, 156}, {9, 7, 156}, {49, 7, 26},  {50, 0, 26},  {51, 4, 26},
        {-1, 0, 52},  // no known fish: the smallest fight, no table read
        {53, 0, 52},
        {10, 8, 52},  // a size class past the tables: the smallest fight too
        {11, -1, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.kind >= 0 && c.kind < aUKI_FISH_KIND_NUM) gyoei_type[c.kind][0] = c.size_class;
        bitten(c.kind);
        // Cleared after the bite is entered, so only rumbles from the moves below are counted.
        g_vibs.clear();
        // The loop's limit of 1000 only stops a fight that does not end: the longest case takes
        // 156 reeling and 155 slack frames, 311 in all.
        s32 reeled = 0;
        // Reeling frames alternate with slack ones; only the reeling count.
        for (s32 f = 0; f < 1000 && uki_->proc == aUKI_STATE_BITE; f++) {
            if (f % 2 == 1) {
                move(aUKI_COMMAND_CARRY);
                continue;
            }
            move(aUKI_COMMAND_PULL);
            reeled++;
            if (uki_->proc == aUKI_STATE_BITE) {
                EXPECT_EQ(uki_->status, aUKI_STATUS_BITTEN);
                EXPECT_EQ(uki_->for_fish, aUKI_FOR_FISH_FIGHT);
            }
        }
        EXPECT_EQ(reeled, c.frames);
        EXPECT_EQ(uki_->proc, aUKI_STATE_HIT);
        EXPECT_EQ(uki_->status, aUKI_STATUS_COMEBACK);
        EXPECT_EQ(uki_->for_fish, aUKI_FOR_FISH_LANDED);
        // The bite rumble once, on the first fighting frame, only for a known fish.
        s32 bites = 0;
        for (const Vib& v : g_vibs) bites += v.pattern == 9 ? 1 : 0;
        const bool known = c.kind >= 0 && c.kind < aUKI_FISH_KIND_NUM;
        EXPECT_EQ(bites, known ? 1 : 0);
        // 52 frames back, then the catch is out of the water.
        for (s32 f = 0; f < 52; f++) move(aUKI_COMMAND_PULL);
        EXPECT_EQ(uki_->proc, aUKI_STATE_CATCH);
        EXPECT_EQ(uki_->status, aUKI_STATUS_CAUGHT);
        // PUTAWAY moves the catch on to GET, and CARRY returns the float to the rod without a
        // fish, which is where the next case starts.
        move(aUKI_COMMAND_PUTAWAY);
        EXPECT_EQ(uki_->proc, aUKI_STATE_GET);
        move(aUKI_COMMAND_CARRY);
        EXPECT_EQ(uki_->proc, aUKI_STATE_CARRY);
        EXPECT_EQ(uki_->fish_state, aUKI_FISH_NONE);
    }
}

TEST_F(Uki, CarriedAtTheRodHandTurnedByThePlayersFacing) {
    // The offset (-7, 3) turns with the player. 0x10000 would be a full circle, so 0x4000 is a
    // quarter turn and gives (3, 7), and 0x8000 is a half turn that flips both signs to (7, -3).
    const struct {
        s16 facing;
        f32 dx, dz;
    } cases[] = {{0, -7.0f, 3.0f}, {0x4000, 3.0f, 7.0f}, {static_cast<s16>(0x8000), 7.0f, -3.0f}};
    for (const auto& c : cases) {
        player_->shape_info.rot.y = c.facing;
        move(aUKI_COMMAND_CARRY);
        EXPECT_NEAR(uki_->actor.world.position.x, hand_.x + c.dx, 1e-3) << c.facing;
        EXPECT_NEAR(uki_->actor.world.position.z, hand_.z + c.dz, 1e-3) << c.facing;
        EXPECT_NEAR(uki_->line_end_pos.y, hand_.y + 6.0f, 1e-3) << c.facing;
    }
}

TEST_F(Uki, AFishThatLetsGoSendsTheFloatBackToWait) {
    // Class 0 needs 52 reeling frames, so after 30 the fight is still on when the fish lets go.
    gyoei_type[2][0] = 0;
    bitten(2);
    for (s32 f = 0; f < 30; f++) move(aUKI_COMMAND_PULL);
    ASSERT_EQ(uki_->proc, aUKI_STATE_BITE);
    uki_->fish_state = aUKI_FISH_NONE;
    move(aUKI_COMMAND_PULL);
    EXPECT_EQ(uki_->proc, aUKI_STATE_WAIT);
    EXPECT_EQ(uki_->for_fish, aUKI_FOR_FISH_WAIT);
    EXPECT_EQ(uki_->fish_kind, -1);
    EXPECT_EQ(uki_->fish_actor, nullptr);
}

TEST_F(Uki, ABittenFloatRumblesEveryTenthFrameUntilReeled) {
    gyoei_type[2][0] = 5;
    bitten(2);
    g_vibs.clear();
    for (u32 f = 0; f < 30; f++) {
        // The test drives the game's frame counter itself: of the values 100 to 129, only 100, 110
        // and 120 divide by 10.
        play()->game.frame_counter = 100 + f;
        move(aUKI_COMMAND_CARRY);
    }
    ASSERT_EQ(uki_->proc, aUKI_STATE_BITE);
    ASSERT_EQ(g_vibs.size(), 3u) << "frames 100, 110 and 120";
    for (const Vib& v : g_vibs) {
        EXPECT_EQ(v.strength, 100) << "size class 5";
        EXPECT_EQ(v.pattern, 1);
    }
    // No state past the table.
    aUKI_set_proc(uki_, play(), aUKI_STATE_NUM, 0);
    // A request for a state outside the table is ignored and the current state stays.
    EXPECT_EQ(uki_->proc, aUKI_STATE_BITE);
    aUKI_set_proc(uki_, play(), -1, 0);
    EXPECT_EQ(uki_->proc, aUKI_STATE_BITE);
}

TEST_F(Uki, ACastLandsInTheWater) {
    terrain_test::FieldBuilder field(1, 1, terrain_test::flat(13, 0));
    aUKI_set_proc(uki_, play(), aUKI_STATE_CAST, 0);
    // The goal is written after the first entry, then the cast is entered again so that it starts
    // with this goal in place.
    uki_->cast_goal_pos = {200.0f, 10.0f, 200.0f};
    aUKI_set_proc(uki_, play(), aUKI_STATE_CAST, 0);
    s32 frames = 0;
    while (uki_->proc == aUKI_STATE_CAST && frames < 80) {
        move(aUKI_COMMAND_CAST);
        frames++;
    }
    ASSERT_EQ(uki_->proc, aUKI_STATE_WAIT) << frames;
    EXPECT_EQ(uki_->status, aUKI_STATUS_LANDED);
    EXPECT_EQ(uki_->splashed, 1);
    EXPECT_EQ(uki_->for_fish, aUKI_FOR_FISH_WAIT);
    EXPECT_EQ(g_sounds, std::vector<u16>{267});
    ASSERT_EQ(g_vibs.size(), 1u);
    EXPECT_EQ(g_vibs[0].strength, 50);
    EXPECT_EQ(g_vibs[0].pattern, 1);
    EXPECT_EQ(g_vibs[0].attack, 0);
    EXPECT_EQ(g_vibs[0].sustain, 1);
    EXPECT_EQ(g_vibs[0].release, 15);
    ASSERT_FALSE(g_effects.empty());
    EXPECT_EQ(g_effects[0].kind, 70);
    EXPECT_EQ(g_effects[0].arg, 3);
    move(aUKI_COMMAND_CARRY);
    EXPECT_EQ(uki_->splashed, 0) << "only on the landing frame";
}

TEST_F(Uki, EventWarpsBringTheFloatHome) {
    for (s32 state : {aUKI_STATE_WAIT, aUKI_STATE_TOUCH, aUKI_STATE_BITE}) {
        SCOPED_TRACE(state);
        uki_->fish_state = state == aUKI_STATE_BITE ? aUKI_FISH_BITTEN : aUKI_FISH_NONE;
        aUKI_set_proc(uki_, play(), state, 0);
        g_sounds.clear();
        move(aUKI_COMMAND_RETURN);
        EXPECT_EQ(uki_->proc, aUKI_STATE_FORCE);
        EXPECT_EQ(uki_->status, aUKI_STATUS_COMEBACK);
        EXPECT_EQ(g_sounds, std::vector<u16>{268});
        // These 51 moves leave the float on its way, and the next one, the 52nd, brings it back to
        // the rod.
        for (s32 f = 1; f < 52; f++) move(aUKI_COMMAND_RETURN);
        EXPECT_EQ(uki_->proc, aUKI_STATE_FORCE) << "52 frames on the way";
        move(aUKI_COMMAND_RETURN);
        EXPECT_EQ(uki_->proc, aUKI_STATE_CARRY);
    }
    aUKI_set_proc(uki_, play(), aUKI_STATE_WAIT, 0);
    // RETURN set the status to COMEBACK, but WARP leaves it alone, so it still reads CARRIED from
    // the last trip home.
    move(aUKI_COMMAND_WARP);
    EXPECT_EQ(uki_->proc, aUKI_STATE_FORCE) << "a warp stops the float where it is";
    EXPECT_EQ(uki_->status, aUKI_STATUS_CARRIED) << "unchanged";
}

TEST_F(Uki, ADriftAshoreComesBackWithoutASplash) {
    // 11 and 22 put the float ashore; 13 is the control that stays afloat and so splashes when it
    // is pulled back.
    for (u32 shore : {11u, 22u, 13u}) {
        SCOPED_TRACE(shore);
        terrain_test::FieldBuilder field(1, 1, terrain_test::flat(7, 0));
        // Units are 40 wide, so the position 100, 100 falls in unit 2, 2 (100 / 40 = 2.5), the one
        // given the ground under test.
        field.set(2, 2, terrain_test::flat(shore, 0));
        uki_->actor.world.position = {100.0f, 5.0f, 100.0f};
        uki_->beached = 0;
        aUKI_set_proc(uki_, play(), aUKI_STATE_WAIT, 0);
        // The settling is ended by hand and the position is written again after the state change,
        // so a single move is enough to judge the ground at that spot.
        uki_->settle_timer = 0;
        uki_->actor.world.position = {100.0f, 5.0f, 100.0f};
        move(aUKI_COMMAND_CARRY);
        const bool ashore = shore != 13u;
        EXPECT_EQ(uki_->beached, ashore ? 1 : 0);
        g_effects.clear();
        g_sounds.clear();
        // Twelve frames are enough to start the comeback but short of the 52 it takes, so the
        // float is still in HIT.
        for (s32 f = 0; f < 12; f++) move(aUKI_COMMAND_PULL);
        ASSERT_EQ(uki_->proc, aUKI_STATE_HIT);
        EXPECT_EQ(uki_->status, aUKI_STATUS_COMEBACK);
        s32 splashes = 0;
        for (const Effect& e : g_effects) splashes += e.kind == 70 ? 1 : 0;
        EXPECT_EQ(splashes, ashore ? 0 : 1);
        EXPECT_EQ(uki_->beached, 0);
        EXPECT_EQ(g_sounds, std::vector<u16>{268});
        // Where a fish let go from the pockets returns to.
        EXPECT_NEAR(play()->submenu.water_pos.x, 100.0f, 1.0f);
        EXPECT_NEAR(play()->submenu.water_pos.z, 100.0f, 1.0f);
    }
}

TEST_F(Uki, DarkerMoreThanThreeUnderWater) {
    terrain_test::FieldBuilder field(1, 1, terrain_test::flat(13, 0));
    const xyz_t spot = {100.0f, 0.0f, 100.0f};
    const f32 surface = mCoBG_GetWaterHeight(spot);
    struct Case {
        // The depths 2.5 and 3.5 lie on either side of the limit of 3; a negative depth is above
        // the surface.
        f32 depth;  // below the surface
        s32 r, g, b;
    } cases[] = {{3.5f, 100, 100, 128}, {10.0f, 100, 100, 128}, {2.5f, 255, 255, 255}, {-5.0f, 255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // Held in the hand after a catch: the float stays where the hand is.
        aUKI_set_proc(uki_, play(), aUKI_STATE_CATCH, 0);
        // Each case starts from the opposite tint, 255 where a dark one is expected and 100 where
        // white is, so a colour that did not change would fail.
        uki_->color[0] = uki_->color[1] = uki_->color[2] = c.r == 255 ? 100 : 255;
        // The line's end sits 6 above the hand, so the hand goes 6 lower: for a depth of 3.5 it is
        // at surface - 9.5 and the float at surface - 3.5.
        hand_ = {100.0f, surface - c.depth - 6.0f, 100.0f};
        for (s32 f = 0; f < 20; f++) move(aUKI_COMMAND_PULL);
        EXPECT_EQ(uki_->color[0], c.r);
        EXPECT_EQ(uki_->color[1], c.g);
        EXPECT_EQ(uki_->color[2], c.b);
    }
}

TEST_F(Uki, CaughtItems) {
    // Kinds 0 and 47 both fit 0x2300 plus the kind (47 is 0x2F). 48 and 52 share 0x2327, 49 to 51
    // count up from 0x250E, and a kind below 0 or past 52 gives 0.
    const std::pair<s32, u16> cases[] = {{-1, 0},       {0, 0x2300},      {47, 0x232F}, {48, 0x2327},
                                         {49, 0x250E},  {50, 0x250F},     {51, 0x2510}, {52, 0x2327},
                                         {53, 0},       {0x7FFFFFFF, 0}};
    EXPECT_EQ(uki_->fish_item_proc, aUKI_get_fish_type);
    for (const auto& [kind, item] : cases) {
        uki_->fish_kind = kind;
        EXPECT_EQ(uki_->fish_item_proc(uki_), item) << kind;
    }
}

TEST_F(Uki, TheFirstRodHasItsOwnFloat) {
    Private_info priv{};
    // priv is a local, so the global pointer has to be cleared again before the test ends.
    common_data.now_private = &priv;
    move(aUKI_COMMAND_CARRY);
    ASSERT_NE(uki_->actor.draw, nullptr);
    // Draws once and reads back only the commands that this draw added, between the old and the
    // new buffer head. The last display list called is taken as the model, and 0 means that none
    // was.
    auto drawn_model = [&]() -> u64 {
        Gfx* start = reinterpret_cast<Gfx*>(gfx_buf_opaque(play()->game.graph)->tha.head);
        uki_->actor.draw(&uki_->actor, play());
        Gfx* end = reinterpret_cast<Gfx*>(gfx_buf_opaque(play()->game.graph)->tha.head);
        u64 model = 0;
        u32 color = 0;
        for (Gfx* g = start; g < end; g++) {
            if (static_cast<u32>(g->w0) == 0xDE000000u) model = g->w1;
            if (static_cast<u32>(g->w0) == 0xFA000080u) color = static_cast<u32>(g->w1);
        }
        EXPECT_EQ(color, 0xFFFFFFFFu);
        return model;
    };
    priv.equip = 0x2203;
    const u64 first = drawn_model();
    priv.equip = 0x2204;
    const u64 other = drawn_model();
    // 0x2202 and 0x2204, on either side of 0x2203, share a float, so only 0x2203 differs among the
    // three.
    priv.equip = 0x2202;
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, other);
    EXPECT_EQ(drawn_model(), other);
    // The title demo's player holds the rod its recording names.
    mEv_SetTitleDemo(1);
    // The equipped item is still 0x2202 here, so getting the first rod's float shows that the
    // recording's item is the one used.
    mPlib_Get_controller_data_for_title_demo_p()->item = 0x2203;
    EXPECT_EQ(drawn_model(), first);
    mPlib_Get_controller_data_for_title_demo_p()->item = 0;
    mEv_SetTitleDemo(-1);
    common_data.now_private = nullptr;
}

}  // namespace
