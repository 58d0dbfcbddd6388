// The ball on the structure bench's town: kicks, bounces, walls, the kept
// place and kind, the shovel and the axe, and the collapsing hole.
#include "actor/field_actors/ac_ball.h"
#include "../structures/structure_bench.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "player/m_player.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using structure_bench::centre;

namespace {

// One captured sound call; triggers that carry no speed are logged with speed 0.
struct Heard {
    u16 num;
    f32 speed;
};
// The ball's hooks are plain function pointers and cannot carry the fixture, so the log is a
// static shared by the tests; SetUp empties it before each one.
std::vector<Heard>& sounds() {
    static std::vector<Heard> s;
    return s;
}
void hear_speed(u16 num, const xyz_t*, f32 speed) { sounds().push_back({num, speed}); }
void hear(u16 num, const xyz_t*) { sounds().push_back({num, 0.0f}); }
void see(s32, xyz_t, s32, s16, Game_play*, u16, s16, s16) {}

class Ball : public structure_bench::StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        // Level ground over the whole town, up to the last unit index of each side, so no slope
        // adds to the speeds the tests compute.
        field_->fill(0, 0, 16 * structure_bench::kBlocksX - 1, 16 * structure_bench::kBlocksZ - 1,
                     terrain_test::flat(5, 0));
        aBALL_sound_speed = hear_speed;
        aBALL_sound_trg = hear;
        aBALL_effect = see;
        sounds().clear();
        // The kept place differs from the home position (10, 56) set in ball(), so a test can tell
        // which of the two the constructor used.
        common_data.ball_pos = centre(40, 56);
        // Bit 0x10 is the gone bit and the low bits hold the kind, so 0x12 is a put-away ball of
        // kind 2.
        common_data.ball_flags = 0x12;
    }
    void TearDown() override {
        aBALL_sound_speed = sAdo_OngenTrgStartSpeed;
        aBALL_sound_trg = sAdo_OngenTrgStart;
        common_data.ball_pos = {0, 0, 0};
        common_data.ball_flags = 0;
        StructureBench::TearDown();
    }
    // The constructor is called directly, so the fields it relies on are filled in by hand. Every
    // call reuses the same storage: pointers from earlier calls alias the new ball, and the memset
    // keeps old flags and counts from leaking in.
    Ball_actor* ball() {
        std::memset(&ball_, 0, sizeof(ball_));
        ball_.actor.id = aBALL_PROFILE_ID;
        ball_.actor.fg_name = aBALL_NAME;
        ball_.actor.home.position = centre(10, 56);
        ball_.actor.move = aBALL_actor_move;
        aBALL_actor_ct(&ball_.actor, play());
        return &ball_;
    }
    Ball_actor ball_;
};

TEST_F(Ball, ComesBackWhereItWasLeftWithItsKind) {
    Ball_actor* b = ball();
    EXPECT_FLOAT_EQ(b->actor.world.position.x, centre(40, 56).x);
    EXPECT_EQ(b->kind, 2);
    EXPECT_EQ(common_data.ball_flags, 0x02) << "the gone bit is cleared";
    // Three is the bounce limit, so a restored ball lies at rest with no bounce left; tests that
    // want bounces reset the count to 0.
    EXPECT_EQ(b->bounces, 3);
    EXPECT_EQ(b->process, aBALL_process_ground);
    b->actor.world.position = centre(42, 57);
    // A foreign pointer in the slot shows that the destructor leaves it alone. It is a local, so
    // the slot is emptied again before the test ends.
    Actor holder{};
    CLIP(aBALL_CLIP_SLOT) = &holder;
    aBALL_actor_dt(&b->actor, play());
    EXPECT_FLOAT_EQ(common_data.ball_pos.x, centre(42, 57).x);
    EXPECT_EQ(common_data.ball_flags, 0x12);
    EXPECT_EQ(CLIP(aBALL_CLIP_SLOT), &holder) << "the slot is not the ball's to clear";
    CLIP(aBALL_CLIP_SLOT) = nullptr;

    // A lost or settled ball is not kept.
    for (s16 f : {aBALL_FLAG_LOST, aBALL_FLAG_SETTLED}) {
        b = ball();
        b->flags |= f;
        aBALL_actor_dt(&b->actor, play());
        EXPECT_EQ(common_data.ball_pos.x, 0.0f) << f;
        // The destructor left the place at zero, so it is filled again for the next flag.
        common_data.ball_pos = centre(40, 56);
    }
}

TEST_F(Ball, AKeptPlaceOutsideTheTownIsReplaced) {
    // NaN fails every ordered comparison, so the range test has to reject it as well as infinity,
    // a negative and a far too large coordinate.
    const xyz_t bad[] = {{NAN, 0, 100}, {100, INFINITY, 100}, {-500, 0, 100}, {100, 0, 1.0e9f}};
    for (const xyz_t& p : bad) {
        common_data.ball_pos = p;
        common_data.ball_flags = 0x12;
        Ball_actor* b = ball();
        EXPECT_TRUE(aBALL_pos_usable(&b->actor.world.position)) << p.x << " " << p.y << " " << p.z;
        // The shared copy must be replaced too, not just the actor's own position.
        EXPECT_TRUE(aBALL_pos_usable(&common_data.ball_pos));
        EXPECT_LE(b->kind, 2);
        EXPECT_EQ(common_data.ball_flags & 0x10, 0);
    }
}

TEST_F(Ball, AHardKickFromRestLiftsTheBall) {
    Ball_actor* b = ball();
    Actor kicker{};
    kicker.world.position = b->actor.world.position;
    kicker.world.position.x -= 20.0f;
    kicker.velocity = {20.0f, 0.0f, 0.0f};
    // Seeding twice lets the test draw the number the kick is about to draw, then rewind so that
    // the kick gets the same one.
    sqrand(12345);
    const f32 r = fqrand2();
    sqrand(12345);
    aBALL_kick(b, &kicker);
    // 182.04444 is 65536 / 360, binary angle units per degree. With r = 0 the angle is 90 degrees:
    // the full 11 goes upward and almost nothing forward. r lies in -0.5 to 0.5, hence the bounds
    // 72.5 and 107.5.
    const s16 g = static_cast<s16>(182.04444f * (90.0f + 35.0f * r));
    EXPECT_FLOAT_EQ(b->actor.velocity.y, sin_s(g) * 11.0f);
    EXPECT_FLOAT_EQ(b->actor.speed, cos_s(g) * 11.0f * 0.9f);
    EXPECT_GE(90.0f + 35.0f * r, 72.5f);
    EXPECT_LT(90.0f + 35.0f * r, 107.5f);
    EXPECT_EQ(b->last_kicker, &kicker);
    EXPECT_EQ(b->kicker_time, 30);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 37);
}

TEST_F(Ball, ARollingBallLeavesWith0675OfTheCombinedSpeed) {
    Ball_actor* b = ball();
    b->actor.speed = 2.0f;
    b->actor.velocity = {2.0f, 0.0f, 0.0f};
    Actor kicker{};
    kicker.world.position = b->actor.world.position;
    kicker.world.position.x -= 20.0f;
    kicker.velocity = {3.0f, 0.0f, 0.0f};
    aBALL_kick(b, &kicker);
    // The kicker's 3 counts as 3 x (0.36 + 0.1) = 1.38, so m = 3.38 and the ball leaves at 0.675 x
    // 5.38, about 3.63.
    const f32 m = 2.0f + 3.0f * (3.0f * 0.13333334f * 0.9f + 0.1f);
    EXPECT_NEAR(b->actor.speed, 0.675f * (2.0f + m), 1e-4f);
    EXPECT_EQ(static_cast<u16>(b->actor.world.angle.y), 0x4000);
    // The same actor steers without a new kick.
    sounds().clear();
    // 30 is above the limit, so the speed is clamped, and a velocity along +z turns the heading
    // from 0x4000 to 0.
    b->actor.velocity = {0.0f, 0.0f, 30.0f};
    b->actor.col_status.push = {0, 0, 0};
    aBALL_kick(b, &kicker);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FLOAT_EQ(b->actor.speed, aBALL_SPEED_MAX);
    EXPECT_EQ(b->actor.world.angle.y, 0);
}

TEST_F(Ball, BouncesThreeTimesKeeping07) {
    Ball_actor* b = ball();
    b->bounces = 0;
    f32 vy = -10.0f;
    // Each fall starts at the speed the last bounce gave back: 10 becomes 7, then 4.9, then 3.43.
    for (s32 i = 0; i < 3; i++) {
        aBALL_bounce(b, vy, false);
        EXPECT_FLOAT_EQ(b->actor.velocity.y, 0.7f * -vy) << i;
        vy = -b->actor.velocity.y;
    }
    // A marker value: if a fourth bounce happened, -1 would be replaced by 3.5.
    b->actor.velocity.y = -1.0f;
    aBALL_bounce(b, -5.0f, false);
    EXPECT_EQ(b->actor.velocity.y, -1.0f) << "no fourth bounce";
    b->bounces = 0;
    aBALL_bounce(b, -5.0f, true);
    EXPECT_FLOAT_EQ(b->actor.velocity.y, 0.2f) << "water";
}

TEST_F(Ball, WallsGiveBackPartOfTheImpact) {
    struct {
        f32 v;
        u16 heading;
        f32 vz_after;
        bool sound;
    } cases[] = {{5.0f, 0x0000, -5.0f * (0.2f + 0.35f), true},
                 {1.0f, 0x0000, -1.0f * 0.27f, false},
                 {5.0f, 0x8000, 5.0f, false}};  // moving away: untouched
    // The wall faces 0x8000, against a ball heading 0. An impact of 5 returns 2.75 with a sound,
    // one of 1 returns 0.27 silently. The last row has the same velocity as the first and differs
    // in heading alone, so the heading decides whether the ball is moving into the wall.
    for (const auto& c : cases) {
        Ball_actor* b = ball();
        sounds().clear();
        b->actor.world.angle.y = static_cast<s16>(c.heading);
        b->actor.velocity = {0.0f, 0.0f, c.v};
        aBALL_wall(b, 0x8000);
        EXPECT_NEAR(b->actor.velocity.z, c.vz_after, 1e-4f) << c.v << " " << c.heading;
        EXPECT_EQ(!sounds().empty(), c.sound);
    }
}

TEST_F(Ball, ShovelAndAxe) {
    Ball_actor* b = ball();
    b->flags |= aBALL_FLAG_SETTLED | aBALL_FLAG_SHOVEL;
    b->actor.col_status.weight = 254;
    aBALL_status_check(b, play());
    EXPECT_EQ(b->flags & aBALL_FLAG_SHOVEL, 0);
    // No player: nothing happens but the request is used up.
    EXPECT_TRUE(b->flags & aBALL_FLAG_SETTLED);
}

TEST_F(Ball, ACollapsingHoleShrinksItAway) {
    // Placed before the ball is built, on the unit of its kept place, so the ball stands on this
    // item.
    field_->item(40, 56, 143);
    Ball_actor* b = ball();
    aBALL_process_reset_hole_init(b);
    b->flags |= aBALL_FLAG_SETTLED;
    s32 frames = 0;
    // The frame limit turns a shrink that does not finish into a failed check instead of a hang.
    while (!b->done && frames < 100) {
        aBALL_process_reset_hole(b, play());
        frames++;
    }
    // 0.00002 x (1 + 2 + ... + n) reaches 0.01 at n = 32.
    EXPECT_EQ(frames, 32);
    field_->item(40, 56, 0);
    aBALL_process_reset_hole_init(b);
    aBALL_process_reset_hole(b, play());
    EXPECT_EQ(b->process, aBALL_process_ground) << "out of the hole before settling";
}

TEST_F(Ball, RollsAtTheRateOfItsSpeed) {
    Ball_actor* b = ball();
    b->actor.speed = 3.0f;
    EXPECT_EQ(aBALL_roll_step(b), static_cast<s16>(434.81952f * 3.0f));
    b->process = aBALL_process_ground_water;
    b->actor.velocity.y = -1.0f;
    // The land rate, 1304 for speed 3, is cut to a whole number before the sine of 30 degrees
    // halves it, and the product is cut again; the expectation repeats both cuts to match exactly.
    EXPECT_EQ(aBALL_roll_step(b), static_cast<s16>(static_cast<f32>(static_cast<s16>(434.81952f * 3.0f)) *
                                                  sin_s(static_cast<s16>(182.04444f * 30.0f))));
}

// Walking into the ball: her standing cylinder meets the ball's, and the
// lighter player gives way by the larger share of the overlap.
TEST_F(Ball, ThePlayerMeetsTheBall) {
    Ball_actor* b = ball();
    auto player = std::make_unique<Player_actor>();
    Player_actor_ct_forCorect(player.get(), play());
    player->actor.move = [](Actor*, Game_play*) {};
    CollisionCheck_Status_ct(&player->actor.col_status);  // weight 50 against the ball's 100
    player->actor.world.position = b->actor.world.position;
    player->actor.world.position.x -= 25.0f;  // 8 inside the radii 20 and 13

    CollisionCheck* check = &play()->collision_check;
    // The order matters: the check is emptied, both cylinders are placed and registered, and only
    // then are overlaps resolved.
    CollisionCheck_ct(play(), check);
    CollisionCheck_Uty_ActorWorldPosSetPipeC(&b->actor, &b->pipe);
    ASSERT_GE(CollisionCheck_setOC(play(), check, &b->pipe.base), 0);
    Player_actor_Excute_Corect_forStand(player.get(), play());
    CollisionCheck_OC(play(), check);
    EXPECT_EQ(b->pipe.base.hit_actor, &player->actor);
    EXPECT_EQ(player->stand_pipe.base.hit_actor, &b->actor);
    // The overlap is 20 + 13 - 25 = 8, and each side moves by the other's share of the weight: the
    // ball 8 x 50 / 150, the player 8 x 100 / 150 the other way.
    EXPECT_NEAR(b->actor.col_status.push.x, 8.0f / 3.0f, 1e-4);
    EXPECT_NEAR(player->actor.col_status.push.x, -16.0f / 3.0f, 1e-4);
    Player_actor_dt_forCorect(player.get(), play());
}

}  // namespace
