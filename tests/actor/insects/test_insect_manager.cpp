// The insect manager on a small field: slots, set-up, the fade, stress,
// catch ranges, the cull, the search for the nearest insect, ant requests,
// and the words its draw writes.
#include "actor_fixture.h"
#include "field_builder.h"
#include "scripted_rand.h"
#include "actor/insects/ac_insect.h"
#include "actor/insects/ac_insect_internal.h"
#include "actors/m_clip.h"
#include "frame/m_gfx_buf.h"
#include "frame/THA_GA.h"
#include "camera_events/m_event.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "pc_settings.h"

#include <memory>
#include <vector>

using namespace actor_test;

namespace {

// A program that only counts its frames; the insects of these tests use it.
s32 program_frames = 0;
// Installed by make_insect in place of the kind's own program, so the behaviour of a real insect
// can't disturb a test of the manager. The count shows how often the manager ran it.
void counting_program(Actor*, Game_play*) { program_frames++; }
// A program that ends its insect at once.
void ending_program(Actor* a, Game_play* play) { aINS_destruct(a, play); }

// Each test gets its own manager, built and torn down through the profile's ct and dt as an actor
// would be. Tests then reach the insects in two ways: directly through manager_->insects, or
// through aINS_clip and the aINS_ functions. The base set-up has to come first, because play_ and
// the added profiles rest on it.
class InsectManagerTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The player's record is read by the net's catch table.
        add_profile(FAKE_PLAYER, ACTOR_PART_PLAYER, 0x26000035, sizeof(Player_actor));
        add_profile(aINS_ANT_PROFILE, ACTOR_PART_BG, 0x10);
        MtxF_clear(&play_->projection_view_mtx);  // the projection is the world: in view near the origin
        // The setting is global and one test turns it on, so the old value is kept here and put
        // back in TearDown. Tests start with it off.
        seamless_ = g_pc_settings.seamless_blocks;
        g_pc_settings.seamless_blocks = 0;
        manager_ = std::make_unique<Insect_ctrl_actor>();
        std::memset(manager_.get(), 0, sizeof(Insect_ctrl_actor));
        Insect_Profile.ct(&manager_->actor, play());
        // The counter lives outside the fixture and would otherwise carry over from the test
        // before.
        program_frames = 0;
    }
    void TearDown() override {
        // dt runs only while the insect clip is still registered, and before the base TearDown,
        // since it needs play(). The memory of manager_ itself is freed later, with the fixture.
        if (CLIP(CLIP_INSECT) != nullptr) Insect_Profile.dt(&manager_->actor, play());
        g_pc_settings.seamless_blocks = seamless_;
        PlayFixture::TearDown();
    }

    // Goes through the clip like a caller in the game. A last of 1 asks for the last slot, and
    // extra ends up in actor.arg. The result is null when the manager refuses the request, so
    // callers must check before using it. The cast relies on the Actor lying at the start of
    // Insect_actor.
    Insect_actor* make_insect(s32 kind, xyz_t at = {0, 0, 100.0f}, s32 last = 0, s32 extra = 0) {
        Insect_make_data d{kind, at, extra, play()};
        Actor* a = aINS_clip.make_insect(&d, last);
        if (a != nullptr) a->move = counting_program;
        return reinterpret_cast<Insect_actor*>(a);
    }
    // The slot is the distance from the start of the manager's array, so it means something only
    // for a non-null insect of this manager.
    s32 slot(const Insect_actor* i) const { return static_cast<s32>(i - manager_->insects); }
    // One update of the manager alone; other actors, such as a fake player, don't move.
    void frame() { Insect_Profile.move(&manager_->actor, play()); }

    std::unique_ptr<Insect_ctrl_actor> manager_;
    s32 seamless_ = 0;
};

TEST_F(InsectManagerTest, SlotsFollowSeamlessDrawingAndTheLastSlotFlag) {
    terrain_test::FieldBuilder f(4, 4);
    for (s32 i = 0; i < 8; i++) ASSERT_EQ(slot(make_insect(0)), i);
    EXPECT_EQ(make_insect(0), nullptr) << "slots 8-31 only fill under seamless drawing";
    // The eight ordinary slots are full at this point, yet the request succeeds: the last slot is
    // handed out apart from them.
    Insect_actor* last = make_insect(0, {0, 0, 100.0f}, 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(slot(last), aINS_LAST_SLOT);
    EXPECT_EQ(make_insect(0, {0, 0, 100.0f}, 1), nullptr) << "a second last-slot request while 32 lives";

    g_pc_settings.seamless_blocks = 1;
    Actor* player = make(FAKE_PLAYER);
    player->world.position = {640.0f + 300.0f, 0.0f, 640.0f + 300.0f};
    // Slots 0 to 7 are still held from the first half, so the next free one is 8, and 24 more
    // requests fill up to 31.
    for (s32 i = 8; i < 32; i++) ASSERT_EQ(slot(make_insect(0)), i);
    EXPECT_EQ(make_insect(0), nullptr) << "slot 32 never takes an ordinary request";
}

TEST_F(InsectManagerTest, KindsWithoutTablesMakeNothing) {
    // -1 and 49 lie just outside the valid kinds; 48, made below, is the highest one.
    for (s32 kind : {-1, 49, 1000}) {
        EXPECT_EQ(make_insect(kind), nullptr) << kind;
        EXPECT_EQ(manager_->insects[0].exist, 0u);
    }
    EXPECT_NE(make_insect(48), nullptr);
}

TEST_F(InsectManagerTest, SetUpGivesTheRecordItsStartingValues) {
    play_->block_table.block_x = 2;
    play_->block_table.block_z = 3;
    // Calls the manager directly rather than the fixture's helper, which would replace actor.move
    // and so spoil the check of the program below.
    Insect_make_data d{27, {10.0f, 20.0f, 30.0f}, 0x12345, play()};
    Insect_actor* i = reinterpret_cast<Insect_actor*>(aINS_make_insect(&d, 0));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->exist, 1u);
    EXPECT_EQ(i->type, 27);
    EXPECT_EQ(i->life_time, 216000);
    EXPECT_EQ(i->alpha, 255);
    EXPECT_EQ(i->insect_flags, aINS_FLAG_EDGE_WALL);
    EXPECT_EQ(i->bg_range, 12.0f);
    EXPECT_EQ(i->bg_ut_x, -1);
    EXPECT_EQ(i->bg_ut_z, -1);
    EXPECT_EQ(i->actor.arg, 0x2345) << "the low 16 bits of extra";
    // The block is copied from the play's block table, not worked out from the position, which is
    // close to the origin here.
    EXPECT_EQ(i->actor.block_x, 2);
    EXPECT_EQ(i->actor.block_z, 3);
    EXPECT_EQ(i->actor.world.position.z, 30.0f);
    EXPECT_EQ(i->actor.scale.x, 0.01f);
    EXPECT_EQ(i->actor.cull_height, 700.0f);
    EXPECT_EQ(i->actor.shape_info.shadow_size_x, 6.0f) << "kind 27's shadow type 3";
    EXPECT_EQ(i->actor.shape_info.shadow_alpha_rate, 0.4f);
    EXPECT_EQ(i->actor.flags & 0x30u, 0x30u);
    EXPECT_EQ(i->position_proc, aINS_position_move);
    EXPECT_EQ(i->actor.move, aINS_program_dlftbl[aINS_program_type[27]]);
    // Pins the table entry itself; the check above would follow any change of the table without
    // failing.
    EXPECT_EQ(aINS_program_type[27], 4);
}

// An escaping insect keeps full alpha 56 updates, then fades 11 a frame and
// is removed on the 80th; the firefly fades both parts through alpha3.
TEST_F(InsectManagerTest, FadeTiming) {
    // Kind 0 fades through alpha, kind 27 through alpha3, so both ways are run against the same
    // timing.
    for (s32 kind : {0, 27}) {
        SCOPED_TRACE(kind);
        Insect_actor i{};
        i.type = kind;
        i.alpha = 255;
        i.alpha2 = 255;
        i.life_time = 0;
        i.alpha_time = 80;
        s32 removed_at = -1;
        // Updates 57 to 80 are 24 steps of 11, or 264, more than the 255 there is. After 23 steps
        // 2 is left, and the last step must stop at 0 instead of going below.
        for (s32 n = 1; n <= 80 && removed_at < 0; n++) {
            aINS_calc_alpha_time(&i);
            // For the firefly, what shows is alpha less alpha3. This holds only during the fade:
            // on the last update alpha is 0 and alpha3 is 255, so the end values are checked one
            // by one after the loop.
            const s32 seen = kind == 27 ? i.alpha - i.alpha3 : i.alpha;
            if (n <= 56) { ASSERT_EQ(seen, 255) << "update " << n; }
            if (n == 57) { EXPECT_EQ(seen, 244); }
            if (i.insect_flags & aINS_FLAG_REMOVE) removed_at = n;
        }
        EXPECT_EQ(removed_at, 80);
        if (kind == 27) {
            EXPECT_EQ(i.alpha3, 255);
            EXPECT_EQ(i.alpha, 0);
            EXPECT_EQ(i.alpha2, 0);
        } else {
            EXPECT_EQ(i.alpha, 0);
        }
    }
    Insect_actor alive{};
    alive.life_time = 1;
    alive.alpha_time = 80;
    // The call that takes life_time from 1 to 0 also sets the flag, but leaves alpha_time alone.
    aINS_calc_life_time(&alive);
    EXPECT_EQ(alive.life_time, 0);
    EXPECT_TRUE(alive.insect_flags & aINS_FLAG_LIFE_OVER);
    EXPECT_EQ(alive.alpha_time, 80) << "the fade counts only once the life is over";
}

// Stress is the largest movement times calc_table[index] among the actors
// within the radius: the index grows as the actor comes closer.
TEST_F(InsectManagerTest, StressByDistanceAndMovement) {
    Insect_actor* i = make_insect(0, {0, 0, 0});  // level 3: radius 100
    ASSERT_NE(i, nullptr);
    Actor* walker = make(FAKE_PLAYER);
    struct Case {
        f32 distance;
        f32 moved;
        f32 stress;
    } cases[] = {
        {30.0f, 2.0f, 10.0f},  // inside 40: index 60 / 20 = 3, x 5.0
        {30.0f, 0.0f, 0.0f},   // standing still
        {99.0f, 1.0f, 0.3f},   // t = 59: index (60 - 59) / 20 = 0
        {100.0f, 1.0f, 0.0f},  // the radius itself is outside
        {61.0f, 1.0f, 1.0f},   // t = 21: index 39 / 20 = 1
        {41.0f, 1.0f, 2.0f},   // t = 1: index 59 / 20 = 2
    };
    // The insect stands at the origin, so the walker's x is the distance. The movement is put on
    // z, as the gap between the last and the present position, which lets the two vary
    // independently. In the table t is the distance less 40, not below 0, and 60 is the radius
    // less 40; the division drops the remainder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        walker->world.position = {c.distance, 0.0f, 0.0f};
        walker->last_world_pos = {c.distance, 0.0f, c.moved};
        EXPECT_FLOAT_EQ(aINS_get_stress(i, play()), c.stress);
    }
    // A radius of 140 reaches the multiplier 10 inside 40.
    Insect_actor* big = make_insect(12, {0, 0, 0});
    walker->world.position = {20.0f, 0.0f, 0.0f};
    walker->last_world_pos = {20.0f, 0.0f, 1.0f};
    // Here 140 less 40 leaves 100, and 100 / 20 gives index 5. The walker moved 1, so the stress
    // equals the multiplier.
    EXPECT_FLOAT_EQ(aINS_get_stress(big, play()), 10.0f);

    i->patience = 0.2f;
    walker->last_world_pos = walker->world.position;
    aINS_calc_patience(i, play());
    EXPECT_EQ(i->patience, 0.0f) << "no stress calms, not below 0";
    walker->last_world_pos = {20.0f, 0.0f, 1.0f};
    aINS_calc_patience(i, play());
    // At distance 20 the index is 3, so a movement of 1 gives a stress of 5. Half of it is added
    // to the patience, which the call before had brought down to 0.
    EXPECT_FLOAT_EQ(i->patience, 2.5f) << "half the stress";
    i->patience = 99.0f;
    aINS_calc_patience(i, play());
    // 99 plus 2.5 would be 101.5; the patience stops at 100.
    EXPECT_EQ(i->patience, 100.0f);
}

TEST_F(InsectManagerTest, CatchRangeByType) {
    struct Case {
        s32 kind;
        s16 facing;  // world angle y minus the angle to the player
        s32 work2;
        f32 range;
    } cases[] = {
        {0, 0x7000, 0, 24.0f},  {4, 16384, 0, 24.0f},  {4, 16385, 0, 0.0f},  {4, -16384, 0, 24.0f},
        {28, 0, 4, 24.0f},      {28, 20000, 4, 0.0f},  {28, 20000, 3, 8.0f}, {2, 0, 0, 8.0f},
        {42, 0, 0, 14.0f},
    };
    // Kind 0 keeps its range at any of the angles tried, while kind 4 loses it one step past a
    // quarter turn, 16384, on the side tested. For kind 28 the angle counts with s32_work2 at 4;
    // at 3 it gets the short range of 8 even at 20000.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " facing " << c.facing);
        Insect_actor i{};
        i.type = c.kind;
        i.s32_work2 = c.work2;
        i.actor.player_angle_y = 1000;
        // The offset of 1000 makes sure the difference of the two angles is judged. For a facing
        // of 16384 the world angle is 17384, which would fail if it were taken alone.
        i.actor.world.angle.y = static_cast<s16>(1000 + c.facing);
        EXPECT_EQ(aINS_get_catch_range(&i), c.range);
    }
}

TEST_F(InsectManagerTest, CullKeepsNearNettedAndCurrentInsects) {
    terrain_test::FieldBuilder f(4, 4);
    Actor* player = make(FAKE_PLAYER);
    // The view is near the origin and the player far from it, so being in view and being near the
    // player can be tested apart. An offset of -4990 puts the insect at x = 10, in view but far
    // away; 599 puts it at 5599, near but out of view.
    player->world.position = {5000.0f, 0.0f, 0.0f};
    play_->block_table.block_x = 1;
    play_->block_table.block_z = 1;
    struct Case {
        const char* what;
        f32 x;        // x-z distance along x from the player
        bool current; // in the play scene's current block
        s16 arg;
        u8 flags;
        bool survives;
    } cases[] = {
        {"in view", -4990.0f, false, 0, 0, true},
        {"in view but removed", -4990.0f, false, 0, aINS_FLAG_REMOVE, false},
        {"put back, out of view", 599.0f, true, 1, 0, false},
        {"out of view at 600 counts as near", 600.0f, false, 0, 0, true},
        {"out of view past 600", 600.5f, false, 0, 0, false},
        {"past 600 in the current block", 600.5f, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Insect_actor* i = make_insect(0);
        ASSERT_NE(i, nullptr);
        i->actor.world.position = {player->world.position.x + c.x, 0.0f, 0.0f};
        i->actor.block_x = c.current ? 1 : 3;
        i->actor.block_z = c.current ? 1 : 3;
        i->actor.arg = c.arg;
        // Overwrites the flags given at set-up, so only those of the case are in play.
        i->insect_flags = c.flags;
        aINS_cull_check(i, play());
        EXPECT_EQ(i->exist == 1, c.survives);
        // Survivors are removed by hand so that no insect of one case is left over in the next.
        if (i->exist) aINS_destruct(&i->actor, play());
    }
}

TEST_F(InsectManagerTest, SearchNearSkipsFleasAndTheLastSlotAndPrefersAnts) {
    Insect_actor* flea = make_insect(45, {10, 0, 0});
    Insect_actor* far = make_insect(0, {0, 0, 500});
    Insect_actor* held = make_insect(38, {5, 0, 0}, 1);
    ASSERT_TRUE(flea && far && held);
    // The flea at 10 and the insect in the last slot at 5 are both nearer, but the one at 500 is
    // found.
    EXPECT_EQ(aINS_search_near_insect(play(), 0, 0), &far->actor);
    far->actor.world.position = {0, 0, 905.0f};  // 819,025: still nearer than the limit
    EXPECT_EQ(aINS_search_near_insect(play(), 0, 0), &far->actor);
    // The square of 905.1 is about 819,206, so the limit on the squared distance lies between this
    // and 819,025.
    far->actor.world.position = {0, 0, 905.1f};
    EXPECT_EQ(aINS_search_near_insect(play(), 0, 0), nullptr);
    far->actor.world.position = {0, 0, 30};
    Actor* ant = make(aINS_ANT_PROFILE, 0, 0, 0, 0, 30.0f);
    ASSERT_NE(ant, nullptr);
    // Placed 30 away on the other side, exactly as far as the insect, to make the tie.
    ant->world.position = {0, 0, -30.0f};
    EXPECT_EQ(aINS_search_near_insect(play(), 0, 0), ant) << "ants first; a tie does not replace them";
}

TEST_F(InsectManagerTest, LiveInsectCheckCountsAntsAndSlots0To31) {
    play_->block_table.block_x = 2;
    play_->block_table.block_z = 2;
    make_insect(0, {0, 0, 0}, 1);
    EXPECT_EQ(aINS_chk_live_insect(2, 2, play()), 0) << "slot 32 is not counted";
    make(aINS_ANT_PROFILE, 0, 3, 4);
    EXPECT_EQ(aINS_chk_live_insect(3, 4, play()), 1);
    make_insect(0);
    EXPECT_EQ(aINS_chk_live_insect(2, 2, play()), 1);
    // Both block numbers must match; the insect in block (2, 2) doesn't count for its neighbour in
    // z.
    EXPECT_EQ(aINS_chk_live_insect(2, 3, play()), 0);
}

TEST_F(InsectManagerTest, AntRequestsQueueAndAreMadeOneAnUpdate) {
    Insect_make_data a{38, {100, 0, 100}, 0, play()};
    Insect_make_data b{38, {200, 0, 200}, 0, play()};
    aINS_make_ant(&a, 1, 1);
    aINS_make_ant(&b, 2, 2);
    EXPECT_EQ(aINS_clip.ant_request, 1);
    EXPECT_EQ(aINS_clip.ant_make_data.position.x, 100.0f) << "the second request does not replace the first";
    // With these, 22 requests have been made, but the pending count stops at 9. A caller can't
    // count on a request being kept once the queue is full.
    for (s32 n = 0; n < 20; n++) aINS_make_ant(&b, 3, 3);
    EXPECT_EQ(aINS_ant_pending(), 9);
    frame();
    Actor* first = info()->list[ACTOR_PART_BG].head;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, aINS_ANT_PROFILE);
    EXPECT_EQ(first->block_x, 1);
    EXPECT_EQ(first->arg, -1);
    EXPECT_EQ(aINS_ant_pending(), 8);
    // The second request has moved up into ant_make_data, so ants are made in the order they were
    // asked for.
    EXPECT_EQ(aINS_clip.ant_make_data.position.x, 200.0f);
}

TEST_F(InsectManagerTest, AFreedSlotGetsNoLaterStepsAndReportsReset) {
    Insect_actor* i = make_insect(0);
    ASSERT_NE(i, nullptr);
    // The insect frees its own slot in the middle of the manager's loop. The manager must look at
    // exist again after the move before it does anything more with that slot.
    i->actor.move = ending_program;
    i->actor.world.position = {0, 0, 100};
    aINS_set_pl_act_tim(3, 4, 5);
    frame();
    EXPECT_EQ(i->exist, 0u);
    EXPECT_EQ(i->actor.flags & ACTOR_STATE_NO_CULL, 0u) << "a freed slot is not cull-checked";
    EXPECT_EQ(aINS_clip.pl_act, 0);
    EXPECT_EQ(aINS_clip.pl_act_ut_x, -1);
    EXPECT_EQ(aINS_clip.pl_act_ut_z, -1);

    Insect_actor* j = make_insect(0);
    j->actor.world.position = {0, 0, 100};
    frame();
    EXPECT_EQ(program_frames, 1);
    // The counterpart of the freed slot above: a living insect at the same position does get the
    // flag, so its absence there shows that the check was skipped.
    EXPECT_TRUE(j->actor.flags & ACTOR_STATE_NO_CULL);
}

TEST_F(InsectManagerTest, ANettedAntTakesTheLastSlotFromAnInsectFlyingOff) {
    Insect_actor* leaving = make_insect(0, {0, 0, 0}, 1, 1);
    ASSERT_NE(leaving, nullptr);
    Insect_make_data ant{38, {5, 0, 5}, 0, play()};
    EXPECT_EQ(aINS_make_insect(&ant, 1), nullptr) << "a live insect keeps its slot";
    leaving->insect_flags |= aINS_FLAG_ESCAPE;
    Insect_make_data released{3, {5, 0, 5}, 1, play()};
    EXPECT_EQ(aINS_make_insect(&released, 1), nullptr) << "only a netted ant or bee takes over";
    // The same request that failed above now succeeds; only the escape flag on the holder has
    // changed.
    Actor* taken = aINS_make_insect(&ant, 1);
    ASSERT_EQ(taken, &manager_->insects[aINS_LAST_SLOT].actor);
    EXPECT_EQ(manager_->insects[aINS_LAST_SLOT].type, 38);
}

TEST_F(InsectManagerTest, SpiritLeavingRegistersANewSpiritBlock) {
    u8* table = mEv_reserve_common_area(114, 55);
    ASSERT_NE(table, nullptr);
    std::memset(table, 255, 10);
    // The table holds the x of each spirit's block in bytes 0 to 4 and its z in bytes 5 to 9, with
    // 255 for a free entry. This registers block (2, 2) as entry 0.
    table[0] = 2;
    table[5] = 2;
    Insect_actor* spirit = make_insect(48);
    spirit->actor.block_x = 2;
    spirit->actor.block_z = 2;
    // Draws: (2, 2) is its own block, then (1, 1) is free.
    {
        scripted_rand::Script s({0.2f, 0.2f, 0.0f, 0.0f});
        aINS_destruct(&spirit->actor, play());
        // All four draws must be used: the first pair hits a block already in the table and is
        // drawn again.
        EXPECT_EQ(s.left(), 0);
    }
    EXPECT_EQ(table[1], 1);
    EXPECT_EQ(table[6], 1);
    // Without a player no spirit is in a net: a leaving spirit still frees
    // a new block.
    spirit = make_insect(48);
    spirit->actor.block_x = 2;
    spirit->actor.block_z = 2;
    {
        scripted_rand::Script s({0.5f, 0.5f});
        aINS_destruct(&spirit->actor, play());
        EXPECT_EQ(s.left(), 0);
    }
    // The new block goes into the next free entry, 2. The same draw of 0.5 gives 3 for x but 4 for
    // z, so the two are drawn over different ranges.
    EXPECT_EQ(table[2], 3);
    EXPECT_EQ(table[7], 4);
    // The area is shared event memory, not part of the fixture, so the test gives it back itself.
    mEv_clear_common_area(114, 55);
}

// The draw of one part: matrix, environment colour, then the model.
TEST_F(InsectManagerTest, DrawWords) {
    struct Case {
        s32 kind;
        s32 alpha;
        bool opaque;
        std::vector<u32> words;  // the first words after the matrix load, in order
    } cases[] = {
        {0, 200, false, {0xDA380003u, 0xFB000000u, 0xDE000000u}},
        {27, 200, false, {0xDA380003u, 0xDA380001u, 0xFB000000u, 0xDE000000u}},
        {44, 255, true, {0xE200001Cu, 0xDA380003u, 0xFB000000u, 0xDE000000u}},
        {44, 254, false, {0xE200001Cu, 0xDA380003u, 0xFB000000u, 0xDE000000u}},
    };
    // Kind 44 goes to the opaque list only at full alpha; at 254 it is already drawn in the
    // translucent one, with a different first command. Kind 27 loads a second matrix before its
    // colour.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Insect_actor* i = make_insect(c.kind);
        ASSERT_NE(i, nullptr);
        THA_GA* xlu = gfx_buf_translucent(play_->game.graph);
        THA_GA* opa = gfx_buf_opaque(play_->game.graph);
        // Both write positions are noted before the draw, so only the commands it adds are
        // compared.
        Gfx* xlu_from = THA_GA_getHeadPtr(xlu);
        Gfx* opa_from = THA_GA_getHeadPtr(opa);
        aINS_actor_draw_sub(i, play(), 0, c.alpha);
        Gfx* from = c.opaque ? opa_from : xlu_from;
        Gfx* to = c.opaque ? THA_GA_getHeadPtr(opa) : THA_GA_getHeadPtr(xlu);
        std::vector<u32> got;
        // Only the low 32 bits of w0 are compared, whatever the width of the field.
        for (Gfx* g = from; g < to; g++) got.push_back(static_cast<u32>(g->w0 & 0xFFFFFFFFu));
        EXPECT_EQ(got, c.words);
        if (c.kind == 44) { EXPECT_EQ(static_cast<u32>(from->w1), c.opaque ? 0xC8113078u : 0xC8104A50u); }
        // The model call is the last command and the environment colour the one before it. A
        // command added after the model would shift both of these checks.
        const Gfx& env = *(to - 2);
        EXPECT_EQ(static_cast<u32>(env.w1 & 0xFF), static_cast<u32>(c.alpha));
        // The upper three bytes are the colour, red 0, green 255 and blue 155; the alpha sits in
        // the lowest byte.
        if (c.kind == 27) { EXPECT_EQ(static_cast<u32>(env.w1) >> 8, 0x00FF9Bu); }
        EXPECT_EQ((to - 1)->w1, gfx_addr(aINS_model(c.kind, 0)));
        aINS_destruct(&i->actor, play());
    }
    // Parts count from 0, so index 2 is the first one past the end for kind 33, and index 5 is the
    // last part of kind 41.
    EXPECT_EQ(aINS_model(33, 2), nullptr) << "kind 33 has two parts";
    EXPECT_NE(aINS_model(41, 5), nullptr) << "kind 41 has six";
}

}  // namespace
