// Snowballs, the snowman they make and the finished snowman on the item
// layer, on the structure bench's town with snow units laid out.
#include "actor/field_actors/ac_psnowman.h"
#include "actor/field_actors/ac_snowman.h"
#include "../structures/structure_bench.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "player_records/m_snowman.h"
#include "collision/m_roll_lib.h"
#include "services/m_lib.h"
#include "pi_test.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using structure_bench::centre;

namespace {

// One effect call as see records it. Of its arguments only those the tests compare are kept: the
// kind, the place and the first of the two numbers at the end.
struct Heard {
    s32 kind;
    xyz_t pos;
    s16 arg0;
};
std::vector<Heard>& effects() {
    static std::vector<Heard> e;
    return e;
}
std::vector<u16>& sounds() {
    static std::vector<u16> s;
    return s;
}
void hear(u16 num, const xyz_t*) { sounds().push_back(num); }
// Writes to the same list as hear and drops the speed, so a comparison with sounds() covers both
// sound hooks at once.
void hear_speed(u16 num, const xyz_t*, f32) { sounds().push_back(num); }
void see(s32 kind, xyz_t pos, s32, s16, Game_play*, u16, s16 arg0, s16) { effects().push_back({kind, pos, arg0}); }

constexpr u32 kSnow = 2;
constexpr u32 kGrass = 5;

// Swaps the ground attribute and leaves the other result bits, such as on-ground, as they were.
// attr is not masked after the shift, so it must fit its field.
u32 with_attr(u32 result, u32 attr) { return (result & ~mCoBG_RES_ATTR_MASK) | (attr << mCoBG_RES_ATTR_SHIFT); }

// A flat snow field at height 0 on which a test builds as many balls as it needs. The fixture owns
// them, points the sound and effect hooks at the recorders above, and starts with no snowman
// records and no kept ball sizes.
class SnowballActor : public structure_bench::StructureBench {
protected:
    void SetUp() override {
        StructureBench::SetUp();
        field_->fill(0, 0, 16 * structure_bench::kBlocksX - 1, 16 * structure_bench::kBlocksZ - 1,
                     terrain_test::flat(kSnow, 0));
        std::memset(Save_Get(snowman), 0, sizeof(Save_Get(snowman)));
        common_data.snowman_msg = 0;
        // A ball's constructor takes its starting size from the event area of its part. An area
        // left over from another test would give a ball that is not at its smallest.
        mEv_clear_common_area(aSMAN_EVENT, 0);
        mEv_clear_common_area(aSMAN_EVENT, 1);
        aSMAN_sound_trg = hear;
        aSMAN_sound_speed = hear_speed;
        aSMAN_effect = see;
        effects().clear();
        sounds().clear();
    }
    void TearDown() override {
        // The destructors run first because they can still write: a ball stores its size in the
        // event area and a head may register a snowman. Only then are the areas and records
        // cleared. A test that calls the destructor itself must take the ball out of balls_, or it
        // would run twice.
        for (auto& b : balls_) aSMAN_actor_dt(&b->actor, play());
        balls_.clear();
        mEv_clear_common_area(aSMAN_EVENT, 0);
        mEv_clear_common_area(aSMAN_EVENT, 1);
        aSMAN_sound_trg = sAdo_OngenTrgStart;
        aSMAN_sound_speed = sAdo_OngenTrgStartSpeed;
        std::memset(Save_Get(snowman), 0, sizeof(Save_Get(snowman)));
        StructureBench::TearDown();
    }

    // A snowball constructed at a field-wide unit centre, in block (2, 3).
    Snowman_actor* ball(u16 name, s32 ux, s32 uz) {
        // Each ball is allocated on its own so that its address holds while the vector grows.
        // Tests keep raw pointers, and two balls that meet point at each other.
        balls_.push_back(std::make_unique<Snowman_actor>());
        Snowman_actor* s = balls_.back().get();
        std::memset(s, 0, sizeof(*s));
        s->actor.id = aSMAN_PROFILE_ID;
        s->actor.fg_name = name;
        // The block follows from the field-wide unit: 40 / 16 is 2 and 56 / 16 is 3.
        s->actor.block_x = static_cast<s8>(ux / 16);
        s->actor.block_z = static_cast<s8>(uz / 16);
        s->actor.world.position = centre(ux, uz);
        s->actor.last_world_pos = s->actor.world.position;
        s->actor.move = aSMAN_actor_move;
        s->actor.draw = aSMAN_actor_draw;
        // Runs last, since it reads the fields set above: the name decides the part, and the part
        // decides which event area is looked up.
        aSMAN_actor_ct(&s->actor, play());
        return s;
    }
    // calc_scale adds the distance of the current frame before it works out the size. With speed 0
    // the size follows from rolled alone. The ball is left at rest, so a test that needs a speed
    // must set it after this call.
    void set_rolled(Snowman_actor* s, f32 rolled) {
        s->rolled = rolled;
        s->actor.speed = 0.0f;
        aSMAN_calc_scale(s);
    }

    std::vector<std::unique_ptr<Snowman_actor>> balls_;
};

TEST_F(SnowballActor, GrowthFollowsTheGroundAndStaysWithinItsBounds) {
    Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
    EXPECT_EQ(s->part, 0);
    EXPECT_EQ(ball(aSMAN_NAME_PART1, 42, 56)->part, 1);
    // The radius is 10 + 20 * size_ratio, so 10 for a new ball and 30 for a full one.
    EXPECT_FLOAT_EQ(aSMAN_radius(s), 10.0f);
    // Each step goes on from where the one before ended: 1000, then 1000 - 100 * 7.5 = 250, then
    // 260, then 260 - 7.5 = 252.5. The next would lose 750 and stops at 0, and the last would
    // reach 7000 and stops at 6400.
    struct Step {
        u32 attr;
        f32 speed;
        s32 frames;
        f32 rolled;
    } steps[] = {
        {kSnow, 10.0f, 100, 1000.0f},   // grows on attributes 0-3
        {kGrass, 10.0f, 100, 250.0f},   // shrinks by 0.75 of the speed elsewhere
        {3, 1.0f, 10, 260.0f},          // 3 still counts as snow
        {4, 1.0f, 10, 252.5f},          // 4 does not
        {kGrass, 100.0f, 10, 0.0f},     // never below 0
        {0, 100.0f, 70, 6400.0f},       // never above 6400
    };
    for (const Step& st : steps) {
        for (s32 i = 0; i < st.frames; i++) {
            s->actor.bg_check.result = with_attr(s->actor.bg_check.result, st.attr);
            s->actor.speed = st.speed;
            aSMAN_calc_scale(s);
        }
        EXPECT_NEAR(s->rolled, st.rolled, 0.01f) << st.attr;
    }
    EXPECT_FLOAT_EQ(s->size_ratio, 1.0f);
    // The scale is 0.01 + 0.02 * size_ratio, and the radius is a thousand times that.
    EXPECT_FLOAT_EQ(s->actor.scale.x, 0.03f);
    EXPECT_FLOAT_EQ(aSMAN_radius(s), 30.0f);
    EXPECT_FLOAT_EQ(s->actor.shape_info.shadow_size_x, 30.0f);
    EXPECT_FLOAT_EQ(aSMAN_GetBallSize(&s->actor), 1.0f);
    Actor other{};
    other.id = 9;
    EXPECT_EQ(aSMAN_GetBallSize(&other), 0.0f) << "only snowballs have a size";
}

// The free ball's roll down a straight slope, frame by frame, against a
// single-precision transcription of the same rules.
TEST_F(SnowballActor, RollDownASlopeMatchesTheTranscriptionBitForBit) {
    Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
    // 1600 of 6400 is a ratio of 0.25 and a radius of 15. The ball keeps growing as it rolls, so
    // the slope's pull and the roll step change from frame to frame.
    set_rolled(s, 1600.0f);
    s->target_speed = 0.0f;
    s->speed_step = 0.1f;
    s->actor.world.angle.y = 0;
    s->actor.bg_check.result = with_attr(mCoBG_RES_ON_GROUND, kSnow);
    // A plane tilted by 30 degrees, falling towards +z. Downhill is therefore angle 0, the heading
    // the ball starts with.
    const xyz_t normal = {0.0f, 0.8660254f, 0.5f};
    std::string got;
    for (s32 frame = 1; frame <= 300; frame++) {
        Actor* a = &s->actor;
        // The order matters. The speed is first moved towards its target and split into x and z;
        // the slope then acts on that velocity, and joining it back into speed and angle is what
        // carries the slope's pull into the next frame.
        chase_f(&a->speed, s->target_speed, s->speed_step);
        mRlib_spdF_Angle_to_spdXZ(&a->velocity, &a->speed, &a->world.angle.y);
        aSMAN_set_speed_relations_norm(s, &normal);
        mRlib_spdXZ_to_spdF_Angle(&a->velocity, &a->speed, &a->world.angle.y);
        aSMAN_calc_scale(s);
        const f32 r = aSMAN_radius(s);
        u32 bs, br, bd;
        // The raw bits are printed, so a difference in the last place of a float shows up and
        // decimal rounding cannot hide it.
        std::memcpy(&bs, &a->speed, 4);
        std::memcpy(&br, &s->size_ratio, 4);
        std::memcpy(&bd, &r, 4);
        char line[96];
        std::snprintf(line, sizeof(line), "%d %08x %08x %08x %d\n", (int)frame, bs, br, bd, (int)aSMAN_roll_step(s));
        got += line;
        // The angle is not part of the printed lines, so it is checked here. Starting along the
        // fall line, the ball gets no sideways pull and must stay at exactly 0.
        ASSERT_EQ(a->world.angle.y, 0) << "the ball keeps to the fall line";
    }
    pi_test::ScratchDir dir;
    // The script writes its own run to the file, which is then compared as one string with the
    // lines gathered here, so the line format has to match as well as the values.
    ASSERT_EQ(pi_test::run_tool("snowball_roll_oracle.py", {dir.file("roll.txt")}), 0);
    const std::vector<unsigned char> want = pi_test::read_file(dir.file("roll.txt"));
    EXPECT_EQ(got, std::string(want.begin(), want.end()));
}

TEST_F(SnowballActor, CollisionSizesAndWeight) {
    Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
    // The rows fit a radius of 5 + 15 * ratio, a height of 2.5 times that and a weight of 375 *
    // ratio, at most 250, each cut to a whole number. At 0.5 that is 12.5, 31.25 and 187.5, hence
    // 12, 31 and 187; at 0.8 the weight would be 300 and is held at 250.
    struct {
        f32 ratio;
        s16 radius, height, offset;
        u8 weight;
    } cases[] = {{0.0f, 5, 12, -5, 0}, {0.5f, 12, 31, -12, 187}, {0.66f, 14, 37, -14, 247}, {0.8f, 17, 42, -17, 250},
                 {1.0f, 20, 50, -20, 250}};
    for (const auto& c : cases) {
        set_rolled(s, c.ratio * aSMAN_ROLLED_MAX);
        aSMAN_calc_objChkRange(s);
        EXPECT_EQ(s->pipe.attribute.radius, c.radius) << c.ratio;
        EXPECT_EQ(s->pipe.attribute.height, c.height) << c.ratio;
        EXPECT_EQ(s->pipe.attribute.y_offset, c.offset) << c.ratio;
        EXPECT_EQ(s->actor.col_status.weight, c.weight) << c.ratio;
    }
    // The hole changes the weight alone, and lifts it over the usual limit of 250. The radius
    // stays that of the full ball.
    s->flags |= aSMAN_FLAG_IN_HOLE;
    aSMAN_calc_objChkRange(s);
    EXPECT_EQ(s->pipe.attribute.radius, 20);
    EXPECT_EQ(s->actor.col_status.weight, 254) << "a ball in a hole is heavy";
}

TEST_F(SnowballActor, PushSpeedsAndRolling) {
    // 2.25 is 0.3 * 7.5, and the leading 0.5 is what is left of 1 after the first argument. At 1.0
    // nothing is left, so the start speed is 0.
    EXPECT_FLOAT_EQ(aSMAN_push_start_speed(0.5f, 7.5f), 0.5f * 2.25f * 1.15f);
    EXPECT_FLOAT_EQ(aSMAN_push_start_speed(1.0f, 7.5f), 0.0f);
    EXPECT_FLOAT_EQ(aSMAN_push_target_speed(0.0f, 1.0f, 0, 0), 3.0f);
    EXPECT_FLOAT_EQ(aSMAN_push_target_speed(0.0f, 1.0f, 0, 1), 4.5f) << "dash multiplies the target";
    // The target falls from 3.0 at a first argument of 0 to 1.5 at 1, and the second argument
    // scales it: 1.5 * 0.5 is 0.75.
    EXPECT_FLOAT_EQ(aSMAN_push_target_speed(1.0f, 0.5f, 0, 0), 0.75f);
    EXPECT_NEAR(aSMAN_push_target_speed(0.0f, 1.0f, 0x4000, 1), 0.0f, 1e-6f) << "at right angles no drive";

    Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
    s->roll_speed = 2.0f;
    // The step is cut, not rounded: 32768 / 62.8 * 2 is about 1043.6 and gives 1043.
    EXPECT_EQ(aSMAN_roll_step(s), static_cast<s16>(32768.0f / (10.0f * 2.0f * 3.14f) * 2.0f));
    set_rolled(s, aSMAN_ROLLED_MAX);
    s->roll_speed = 2.0f;
    EXPECT_EQ(aSMAN_roll_step(s), 347) << "3.14, not pi";
}

// A player record whose push request and push check the test answers; the
// rest of its entries are the player's own.
struct PushPlayer {
    // The entries are plain function pointers with nothing to carry state in, so what they answer
    // and what they were asked is held in statics. These outlive a test, and SnowballPush::SetUp
    // resets them.
    static inline s32 requests = 0;
    static inline Actor* requested = nullptr;
    static inline Actor* pushing = nullptr;
    static s32 request(Game_play*, const Player_request_pass* pass, s32) {
        requests++;
        requested = pass->actor;
        return 1;
    }
    // The null check keeps a null actor from matching while pushing is itself null, which is its
    // value when no ball is being pushed.
    static s32 pushes(Game_play*, Actor* a) { return a != nullptr && a == pushing ? 1 : 0; }
};

// Adds a player to the snowball bench. Her entry table is filled with the real functions, of which
// two are replaced, so the ball's own process can ask for a push while the test decides the
// answers.
class SnowballPush : public SnowballActor {
protected:
    void SetUp() override {
        SnowballActor::SetUp();
        player_ = std::make_unique<Player_actor>();
        std::memset(player_.get(), 0, sizeof(Player_actor));
        Player_actor_fill_entry_table(player_.get());
        // Has to come after the table is filled, which would otherwise write over these two
        // entries.
        player_->entry_table[28] = reinterpret_cast<Player_entry>(PushPlayer::request);
        player_->entry_table[43] = reinterpret_cast<Player_entry>(PushPlayer::pushes);
        play()->actor_info.list[ACTOR_PART_PLAYER].head = &player_->actor;
        play()->actor_info.list[ACTOR_PART_PLAYER].count = 1;
        common_data.player_present = 1;
        // gamePT is global, so the earlier value is kept for TearDown. Here it must point at this
        // bench's game, whose stick stand_south sets.
        kept_game_ = gamePT;
        gamePT = &play()->game;
        PushPlayer::requests = 0;
        PushPlayer::requested = nullptr;
        PushPlayer::pushing = nullptr;
    }
    void TearDown() override {
        // The player is unlinked before the base class destroys the balls, so their destructors
        // run with no player in the list. player_ itself is freed later, together with the
        // fixture.
        gamePT = kept_game_;
        common_data.player_present = 0;
        play()->actor_info.list[ACTOR_PART_PLAYER].head = nullptr;
        play()->actor_info.list[ACTOR_PART_PLAYER].count = 0;
        SnowballActor::TearDown();
    }
    // She stands south of the ball, her feet one radius below its centre
    // (the height gap the push asks for is then 0), the stick turned so that
    // its direction is `off` from hers towards the ball.
    void stand_south(Snowman_actor* s, s16 off, bool lowered = true) {
        // She ends up 5 units clear of the ball's surface: a ball of ratio 0.5 has a radius of 20,
        // so she is 25 away. player_dist_xz is set by hand because no actor update runs here to
        // work it out.
        const f32 r = aSMAN_radius(s);
        player_->actor.world.position = s->actor.world.position;
        player_->actor.world.position.z -= r + 5.0f;
        if (lowered) player_->actor.world.position.y -= r;
        player_->actor.last_world_pos = player_->actor.world.position;
        s->actor.player_dist_xz = r + 5.0f;
        play()->game.mcon.magnitude = 1.0f;
        play()->game.mcon.angle = static_cast<s16>(off - 0x4000);
    }
    std::unique_ptr<Player_actor> player_;
    Game* kept_game_ = nullptr;
};

TEST_F(SnowballPush, APushIsAskedOnlyAfter16NearFramesAbove02WithinItsAngle) {
    // 0.2 itself is too small, so the size limit is exclusive. The angle limit lies between 10011
    // and 10012 on either side, close to 55 degrees. Sixteen near frames only count, and the
    // request comes in the seventeenth.
    struct {
        f32 ratio;
        s16 off;
        s32 first;  // the frame of the first request; 0 none within 40
    } cases[] = {
        {0.21f, 0, 17},    {0.5f, 10011, 17}, {0.5f, -10011, 17},
        {0.5f, 10012, 0},  {0.5f, -10012, 0}, {0.2f, 0, 0},
    };
    for (const auto& c : cases) {
        // Every case gets a new ball, so its count of near frames starts at zero. Earlier balls
        // stay in balls_ but are not processed again.
        Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
        set_rolled(s, c.ratio * aSMAN_ROLLED_MAX);
        ASSERT_EQ(s->process, aSMAN_process_normal);
        PushPlayer::requests = 0;
        s32 first = 0;
        for (s32 f = 1; f <= 40 && first == 0; f++) {
            stand_south(s, c.off);
            // The ball is put on the ground and at rest again before each frame. Without that its
            // own motion could end the run of near frames, and the result would no longer depend
            // on size and angle alone.
            s->actor.bg_check.result = mCoBG_RES_ON_GROUND;
            s->actor.speed = 0.0f;
            s->actor.velocity = {0, 0, 0};
            aSMAN_process_normal(s, play());
            if (PushPlayer::requests > 0) first = f;
        }
        EXPECT_EQ(first, c.first) << c.ratio << " " << c.off;
        if (first != 0) {
            EXPECT_EQ(PushPlayer::requested, &s->actor);
        }
    }
}

TEST_F(SnowballPush, PushedIntoAWallFor121FramesItBreaks) {
    // Against the wall for `frames`, then `free` frames away from it.
    auto push = [&](s32 frames, s32 free) {
        Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
        set_rolled(s, 0.5f * aSMAN_ROLLED_MAX);
        // Entry 43 now answers yes for this ball, which keeps it in the push process that is set
        // next.
        PushPlayer::pushing = &s->actor;
        s->process = aSMAN_process_player_push;
        for (s32 f = 0; f < frames + free && !(s->flags & aSMAN_FLAG_BREAK); f++) {
            stand_south(s, 0, false);
            s->actor.bg_check.result = mCoBG_RES_ON_GROUND;
            if (f < frames) {
                // The shift binds tighter than the |, so this adds two separate bits: one marks a
                // wall, the other makes the wall count 1, so that wall_info[0] is a valid entry.
                s->actor.bg_check.result |= 1u << mCoBG_RES_WALL_SHIFT | 1u << mCoBG_RES_WALL_COUNT_SHIFT;
                s->actor.bg_check.wall_info[0].angleY = static_cast<s16>(0x8000);  // its face towards the ball
            }
            // The ball goes back to its unit each frame, so it faces the same wall under the same
            // conditions however far the push moved it.
            s->actor.world.position = centre(40, 56);
            s->process(s, play());
            // Leaving the push process would also end the count, and the check for 120 frames
            // would then pass without meaning anything.
            EXPECT_TRUE(s->process == aSMAN_process_player_push || (s->flags & aSMAN_FLAG_BREAK)) << f;
        }
        return s;
    };
    EXPECT_FALSE(push(120, 0)->flags & aSMAN_FLAG_BREAK) << "120 frames hold";
    // One frame more than above breaks it. The lost flag comes along, so the size of a broken ball
    // is not kept for later.
    Snowman_actor* s = push(121, 0);
    EXPECT_TRUE(s->flags & aSMAN_FLAG_BREAK);
    EXPECT_TRUE(s->flags & aSMAN_FLAG_LOST);
    // A frame free of the wall starts the count again.
    Snowman_actor* again = push(100, 1);
    EXPECT_EQ(again->counter, 0);
}

// The crossing of a block edge: the player's answer names the side, which
// the crossing is started with together with the ball's offset from her;
// while she crosses, the ball stands where she carries it.
struct CrossingPlayer {
    // The answer of the edge check. 1 to 4 name a side and 0 names none, which is why the test
    // puts it back to 0 when it ends.
    static inline s32 side = 0;
    static inline s32 started_side = 0;
    static inline xyz_t started_offset = {};
    static inline Actor* wading = nullptr;
    static inline xyz_t carried = {};
    static s32 condition(Game_play*, const xyz_t*, s16) { return side; }
    // Copies the offset, because the pointer is only sure to be good during the call, and returns
    // 1 so that the crossing counts as started.
    static s32 start(Game_play*, s32 direction, const xyz_t* offset) {
        started_side = direction;
        started_offset = *offset;
        return 1;
    }
    static s32 wades(Game_play*, Actor* a) { return a != nullptr && a == wading ? 1 : 0; }
    static s32 position(Game_play*, xyz_t* out) {
        *out = carried;
        return 0;
    }
};

TEST_F(SnowballPush, AtTheBlockEdgeTheCrossingTakesTheSideAndTheBallGoesWithHer) {
    // Set in the test and not in SetUp, so the other push tests keep the player's own functions
    // for crossings.
    player_->entry_table[60] = reinterpret_cast<Player_entry>(CrossingPlayer::start);
    player_->entry_table[64] = reinterpret_cast<Player_entry>(CrossingPlayer::wades);
    player_->entry_table[65] = reinterpret_cast<Player_entry>(CrossingPlayer::position);
    player_->entry_table[66] = reinterpret_cast<Player_entry>(CrossingPlayer::condition);
    for (s32 side = 1; side <= 4; side++) {
        SCOPED_TRACE(side);
        Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
        set_rolled(s, 0.5f * aSMAN_ROLLED_MAX);
        PushPlayer::pushing = &s->actor;
        CrossingPlayer::wading = nullptr;
        CrossingPlayer::side = side;
        CrossingPlayer::started_side = 0;
        s->process = aSMAN_process_player_push;
        stand_south(s, 0, false);
        s->actor.bg_check.result = mCoBG_RES_ON_GROUND;
        s->process(s, play());
        EXPECT_EQ(CrossingPlayer::started_side, side);
        // Both are references to live positions, so the offset is compared with where the two
        // stand after the frame. at also follows the ball through the two later frames.
        const xyz_t& at = s->actor.world.position;
        const xyz_t& her = player_->actor.world.position;
        EXPECT_EQ(CrossingPlayer::started_offset.x, at.x - her.x);
        EXPECT_EQ(CrossingPlayer::started_offset.y, at.y - her.y);
        EXPECT_EQ(CrossingPlayer::started_offset.z, at.z - her.z);
        // She crosses with it: the ball goes where she carries it.
        PushPlayer::pushing = nullptr;
        CrossingPlayer::wading = &s->actor;
        // 700 units is far more than a ball could roll in two frames, so arriving there shows that
        // it was carried.
        CrossingPlayer::carried = {at.x + 700.0f, at.y, at.z + 3.0f};
        // The first of the two frames begins in the push process, with the push over and the
        // wading begun. After the second, the ball must be in the scroll process and at the
        // carried place.
        s->process(s, play());
        s->process(s, play());
        EXPECT_EQ(s->process, aSMAN_process_player_push_scroll);
        EXPECT_EQ(s->actor.world.position.x, CrossingPlayer::carried.x);
        EXPECT_EQ(s->actor.world.position.z, CrossingPlayer::carried.z);
    }
    CrossingPlayer::side = 0;
    CrossingPlayer::wading = nullptr;
}

TEST_F(SnowballActor, SlopeAccelerationAndFlatGround) {
    Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
    set_rolled(s, 3200.0f);
    // The normal leans towards +x, so the ball is driven along 0x4000. At ratio 0.5 the pull is
    // 0.5 * (0.3 + 0.1 * 0.5) = 0.175 a frame.
    const xyz_t slope = {0.5f, 0.8f, 0.0f};
    s->actor.velocity = {0, 0, 0};
    aSMAN_set_speed_relations_norm(s, &slope);
    EXPECT_FLOAT_EQ(s->actor.velocity.x, 0.5f * (0.3f + 0.099999994f * 0.5f));
    // On a slope the target is the speed just reached and the step is 0, so chasing the target
    // neither brakes nor drives the ball beyond the pull itself.
    EXPECT_FLOAT_EQ(s->target_speed, s->actor.velocity.x);
    EXPECT_EQ(static_cast<u16>(s->actor.world.angle.y), 0x4000);
    EXPECT_EQ(s->speed_step, 0.0f);
    // A lean of 0.0079 on both axes still counts as flat. The target is then 0 and the ball slows
    // by speed_step each frame, here 0.1 - 0.025 = 0.075.
    const xyz_t almost_flat = {0.0079f, 1.0f, -0.0079f};
    aSMAN_set_speed_relations_norm(s, &almost_flat);
    EXPECT_EQ(s->target_speed, 0.0f);
    EXPECT_FLOAT_EQ(s->speed_step, 0.1f - 0.05f * 0.5f) << "a bigger ball rolls on longer";
    // A missing normal is accepted and treated as flat ground.
    aSMAN_set_speed_relations_norm(s, nullptr);
    EXPECT_EQ(s->target_speed, 0.0f);
    EXPECT_FLOAT_EQ(s->actor.max_fall_speed, -30.0f);
    EXPECT_FLOAT_EQ(s->actor.gravity, 0.8f);
}

TEST_F(SnowballActor, WallImpactsBounceOrBreak) {
    // The limit is 5.0 and does not itself break the ball. A hit turns the heading round and keeps
    // 0.7 of the speed: 5.0 becomes 3.5, and 5.1 becomes 3.57 and breaks as well. The size of the
    // speed decides, so -6 breaks although it leads away and changes nothing else.
    struct {
        f32 speed;
        u16 heading, wall;
        bool breaks;
        f32 speed_after;
        u16 heading_after;
    } cases[] = {
        // Head-on into a wall facing -z (angle 0x8000 means its face looks back at the ball).
        {5.0f, 0x0000, 0x8000, false, 3.5f, 0x8000},
        {5.1f, 0x0000, 0x8000, true, 5.1f * 0.7f, 0x8000},
        {-6.0f, 0x0000, 0x8000, true, -6.0f, 0x0000},  // away from the wall: no mirror, but a hard knock
    };
    for (const auto& c : cases) {
        Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
        s->actor.speed = c.speed;
        s->actor.world.angle.y = static_cast<s16>(c.heading);
        aSMAN_wall_hit(s, c.wall);
        EXPECT_EQ((s->flags & aSMAN_FLAG_BREAK) != 0, c.breaks) << c.speed;
        EXPECT_NEAR(s->actor.speed, c.speed_after, 1e-4f) << c.speed;
        EXPECT_EQ(static_cast<u16>(s->actor.world.angle.y), c.heading_after) << c.speed;
    }
}

TEST_F(SnowballActor, FallsBreakFrom55AndLandBelow) {
    for (f32 fall : {54.9f, 55.0f}) {
        Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
        // Gives the ball its hop and a least speed, here 0.1 * 10 for the smallest radius. It
        // comes before air_start_y is set, so that the test's height is the one that counts.
        aSMAN_process_air_init(s);
        EXPECT_FLOAT_EQ(s->actor.velocity.y, 3.2f);
        EXPECT_FLOAT_EQ(s->actor.speed, 1.0f) << "at least 0.1 x the radius";
        s->air_start_y = fall;
        s->actor.world.position.y = 0.0f;
        // The ball stands at height 0 and on the ground, so this one call handles the landing,
        // with a fall of exactly air_start_y.
        s->actor.bg_check.result = mCoBG_RES_ON_GROUND;
        aSMAN_process_air(s, play());
        if (fall < 55.0f) {
            EXPECT_EQ(s->flags & aSMAN_FLAG_BREAK, 0);
            EXPECT_EQ(s->process, aSMAN_process_normal);
        } else {
            EXPECT_EQ(s->flags & (aSMAN_FLAG_BREAK | aSMAN_FLAG_LOST), aSMAN_FLAG_BREAK | aSMAN_FLAG_LOST);
        }
    }
}

TEST_F(SnowballActor, ABreakRequestRemovesTheBallWithItsEffect) {
    Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
    set_rolled(s, 3200.0f);
    // The flag is only a request. The next aSMAN_actor_move carries it out and ends the actor,
    // which shows as a null move.
    s->flags |= aSMAN_FLAG_BREAK;
    s->actor.flags |= 0x40;
    aSMAN_actor_move(&s->actor, play());
    EXPECT_EQ(s->actor.move, nullptr);
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_EQ(effects()[0].kind, 99);
    // The effect's number is 100 * size_ratio, and it appears one radius below the centre: at
    // ratio 0.5 that is 50, and 10 + 20 * 0.5 = 20 units down.
    EXPECT_EQ(effects()[0].arg0, 50);
    EXPECT_FLOAT_EQ(effects()[0].pos.y, s->actor.world.position.y - 20.0f);
    EXPECT_EQ(sounds(), std::vector<u16>{323});
    EXPECT_TRUE(s->flags & aSMAN_FLAG_LOST);
}

TEST_F(SnowballActor, ACollapsingHoleOrABuildingAheadBreaksIt) {
    // dz 0 is the ball's own unit and -1 the one ahead. The neighbouring numbers probe the edges:
    // 140 and 141, 0xF004 and 0xF005, 0xF105 and 0xF106. The last row puts a building behind the
    // ball, where it does no harm.
    struct {
        s32 dz;
        u16 item;
        bool breaks;
    } cases[] = {{0, 141, true}, {0, 145, true}, {0, 140, false}, {-1, 0xF005, true}, {-1, 0xF004, false},
                 {-1, 0xF105, true}, {-1, 0xF106, false}, {-1, 0x5000, true}, {-1, 0x5100, true}, {1, 0x5000, false}};
    for (const auto& c : cases) {
        field_->item(40, 56 + c.dz, c.item);
        Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
        s->actor.flags |= 0x40;
        aSMAN_actor_move(&s->actor, play());
        EXPECT_EQ(s->actor.move == nullptr, c.breaks) << c.dz << " " << c.item;
        // The unit is emptied again, or this item would still lie by the ball of the next case.
        field_->item(40, 56 + c.dz, 0);
    }
}

TEST_F(SnowballActor, RiversMeltTheBallAway) {
    Snowman_actor* s = ball(aSMAN_NAME_PART0, 40, 56);
    set_rolled(s, aSMAN_ROLLED_MAX);
    aSMAN_process_swim_init(s);
    EXPECT_TRUE(s->flags & aSMAN_FLAG_LOST) << "a ball in the river never comes back";
    s->actor.bg_check.result = mCoBG_RES_IN_WATER;
    aSMAN_process_swim(s, play());
    EXPECT_FLOAT_EQ(s->actor.scale.x, 0.03f * 0.999f);
    // In water the size is worked out the other way round: the scale shrinks by a thousandth each
    // frame and the ratio is derived from it, where on land the rolled distance gives both.
    EXPECT_NEAR(s->size_ratio, (0.03f * 0.999f - 0.01f) / 0.02f, 1e-5f);
    // Starts at 1 for the call made above. The limit of 10000 ends the loop if the ball never
    // goes.
    s32 frames = 1;
    while (s->actor.move != nullptr && frames < 10000) {
        aSMAN_process_swim(s, play());
        frames++;
    }
    // 0.03 x 0.999^n < 0.001 from n = 3400; the frame after removes it.
    EXPECT_NEAR(frames, 3401, 2);
}

TEST_F(SnowballActor, TheSizeOutlivesTheActorInTheEventArea) {
    // There is one area for each part, here 1 for aSMAN_NAME_PART1, and it begins with the rolled
    // distance as a float. It is filled before the ball is built because the constructor reads it:
    // 3200 of 6400 gives 0.5.
    u8* area = mEv_reserve_common_area(aSMAN_EVENT, 1);
    ASSERT_NE(area, nullptr);
    const f32 kept = 3200.0f;
    std::memcpy(area, &kept, sizeof(kept));
    Snowman_actor* s = ball(aSMAN_NAME_PART1, 40, 56);
    EXPECT_FLOAT_EQ(s->size_ratio, 0.5f);
    set_rolled(s, 4000.0f);
    aSMAN_actor_dt(&s->actor, play());
    // The destructor has already run, so the ball is dropped before TearDown could run it a second
    // time.
    balls_.clear();
    // Looks the area up without reserving it, so null means that it was freed. Calling the
    // reserving function here would hide the difference.
    area = mEv_get_common_area(aSMAN_EVENT, 1);
    ASSERT_NE(area, nullptr) << "a ball that rolled away keeps its size";
    f32 now;
    std::memcpy(&now, area, sizeof(now));
    EXPECT_FLOAT_EQ(now, 4000.0f);

    // A lost ball frees the area; a card's nonsense size restarts at 0.
    Snowman_actor* t = ball(aSMAN_NAME_PART1, 40, 56);
    t->flags |= aSMAN_FLAG_LOST;
    aSMAN_actor_dt(&t->actor, play());
    balls_.clear();
    EXPECT_EQ(mEv_get_common_area(aSMAN_EVENT, 1), nullptr);
    area = mEv_reserve_common_area(aSMAN_EVENT, 0);
    // Every ordered comparison with NaN is false, so a plain range check can let it through, and
    // it would then spread into the scale and the radius.
    const f32 bad = NAN;
    std::memcpy(area, &bad, sizeof(bad));
    EXPECT_EQ(ball(aSMAN_NAME_PART0, 40, 56)->size_ratio, 0.0f);
}

TEST_F(SnowballActor, CombineResultsAndMessages) {
    // The ratio is the first scale over the second, judged by its distance from 0.85 on either
    // side: 0.03 away gives 0, 0.1 gives 1, 0.2 gives 2 and 0.3 or more gives 3.
    struct {
        f32 ratio;
        s32 result;
    } cases[] = {{0.82f, 0}, {0.88f, 0}, {0.75f, 1}, {0.95f, 1}, {0.65f, 2}, {1.05f, 2},
                 {0.55f, 3}, {1.15f, 3}, {3.0f, 3}};
    for (const auto& c : cases) EXPECT_EQ(aSMAN_decide_scale_result(c.ratio * 0.02f, 0.02f), c.result) << c.ratio;
    // The message is 2209 + 3 * result + (choice + record) % 3. For (2, 1, 1) that is 2209 + 3 +
    // 0, and for (0, 2, 3) it is 2209 + 9 + 2.
    EXPECT_EQ(aSMAN_standing_message(2, 1, 1), 2212);
    EXPECT_EQ(aSMAN_standing_message(1, 2, 0), 2209);
    EXPECT_EQ(aSMAN_standing_message(0, 2, 3), 2220);
    // Every record in use: the result's own words, never those of the result below.
    for (s32 r = 0; r < 4; r++)
        for (s32 choice = 0; choice < 3; choice++) {
            // A record of -1 with choice 0 is the edge case: -1 % 3 is -1 in C++, and adding that
            // would land on the last message of the result below, or on 2208 for result 0.
            const s32 m = aSMAN_standing_message(choice, -1, r);
            EXPECT_GE(m, 2209 + 3 * r);
            EXPECT_LE(m, 2211 + 3 * r);
        }
}

// Sets up a pair that meets every condition for combining, so a test can spoil a single one or let
// the whole sequence run.
class SnowmanCombine : public SnowballActor {
protected:
    // Two balls side by side in block (2, 3), the player's block.
    void SetUp() override {
        SnowballActor::SetUp();
        fresh();
    }
    void fresh() {
        // The ground and item under the second ball are laid again because some of the refusal
        // cases change them.
        field_->set(41, 56, terrain_test::flat(kSnow, 0));
        field_->item(41, 56, 0);
        play()->block_table.block_x = 2;
        head_ = ball(aSMAN_NAME_PART0, 40, 56);
        body_ = ball(aSMAN_NAME_PART1, 41, 56);
        // Both sizes are just above the least ratio of 0.2. The speeds follow below because
        // set_rolled zeroes them, and the faster ball is the one that becomes the head.
        set_rolled(head_, 0.21f * aSMAN_ROLLED_MAX);
        set_rolled(body_, 0.3f * aSMAN_ROLLED_MAX);
        head_->actor.speed = 2.0f;
        body_->actor.speed = 1.0f;
    }
    Snowman_actor* head_;
    Snowman_actor* body_;
};

TEST_F(SnowmanCombine, RefusedUnlessTheConditionsHold) {
    // Each entry breaks one condition of a pair that would otherwise combine. Unit 47 in "block
    // edge" is the last of block 2, since 47 = 2 * 16 + 15.
    struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"same part", [this] { body_->part = 0; }},
        {"ratio 0.2", [this] { set_rolled(head_, 0.2f * aSMAN_ROLLED_MAX); }},
        {"both resting", [this] { head_->actor.speed = body_->actor.speed = 0.0f; }},
        {"other in a hole", [this] { body_->flags |= aSMAN_FLAG_IN_HOLE; }},
        {"other on a slope", [this] { body_->ground_angle.x = 100; }},
        {"player elsewhere", [this] { play()->block_table.block_x = 1; }},
        {"attribute 7", [this] { field_->set(41, 56, terrain_test::flat(7, 0)); }},
        {"block edge", [this] { body_->actor.world.position = centre(47, 56); }},
        {"structure unit", [this] { field_->item(41, 56, 0x5853); }},
    };
    for (const auto& c : cases) {
        // A new pair for every case keeps one spoiled condition from causing the next refusal.
        fresh();
        c.spoil();
        EXPECT_EQ(aSMAN_snowman_hit_check(head_, play(), &body_->actor), 0) << c.what;
        EXPECT_EQ(head_->flags & aSMAN_FLAG_COMBINED, 0) << c.what;
        // The other ball is noted as partner even when the pair is refused, so a partner alone
        // does not mean that the two have combined.
        EXPECT_EQ(head_->partner, &body_->actor) << c.what;
    }
}

TEST_F(SnowmanCombine, TheFasterJumpsOnAsTheHeadAndTheSnowmanIsRegistered) {
    common_data.snowman_msg = 2;
    Save_Get(snowman)[0].exists = 1;  // the next snowman takes record 1
    // Self is the slower one: the other still becomes the head.
    ASSERT_EQ(aSMAN_snowman_hit_check(body_, play(), &head_->actor), 1);
    EXPECT_EQ(head_->flags & (aSMAN_FLAG_HEAD | aSMAN_FLAG_COMBINED), aSMAN_FLAG_HEAD | aSMAN_FLAG_COMBINED);
    EXPECT_EQ(body_->flags & aSMAN_FLAG_HEAD, 0);
    // The head hangs on the body as its parent. It also keeps the body's ratio, because the head's
    // destructor later writes both sizes into the record.
    EXPECT_EQ(head_->actor.parent, &body_->actor);
    EXPECT_EQ(head_->actor.col_status.weight, 254);
    // 0.21 on 0.3: scales 0.0142 / 0.016 = 0.8875, within 0.05 of 0.85.
    EXPECT_EQ(head_->result, 0);
    // The start value 2 plus record 1 makes 3, and 3 % 3 is 0, so the first message of result 0 is
    // chosen.
    EXPECT_EQ(head_->message, (2 + 1) % 3 + 2209);
    EXPECT_FLOAT_EQ(head_->body_ratio, 0.3f);
    EXPECT_EQ(head_->process, aSMAN_process_combine_head_jump);
    EXPECT_EQ(body_->process, aSMAN_process_combine_body);
    for (s32 i = 0; i < 60; i++) {
        // The body moves first in each frame, so the head follows the place the body has just
        // taken.
        aSMAN_process_combine_body(body_, play());
        aSMAN_process_combine_head_jump(head_, play());
        if (i == 30) {
            // The count starts at 0, so i is the frame in the formula. At 30 it gives 25 * (240 -
            // 120) = 3000, the top of the arc, and at 60 both terms are 480 and the head is back
            // at 0.
            EXPECT_FLOAT_EQ(head_->actor.shape_info.ofs_y, 25.0f * (8.0f * 30 - 0.13333334f * 900));
        }
    }
    EXPECT_TRUE(body_->flags & aSMAN_FLAG_COMBINED);
    EXPECT_NEAR(body_->actor.world.position.x, centre(41, 56).x, 1e-3f);
    // The arc takes 60 calls, and this further one lands the head and hands it over to
    // aSMAN_process_combine_head.
    aSMAN_process_combine_head_jump(head_, play());
    EXPECT_EQ(head_->process, aSMAN_process_combine_head);
    EXPECT_EQ(std::count_if(effects().begin(), effects().end(), [](const Heard& h) { return h.kind == 1; }), 5);
    EXPECT_FLOAT_EQ(head_->actor.world.position.x, body_->actor.world.position.x);
    // The balls overlap: the centres are 0.6 of the summed radii apart, here 0.6 * (14.2 + 16) =
    // 18.12.
    EXPECT_FLOAT_EQ(head_->actor.world.position.y,
                    body_->actor.world.position.y + 0.6f * (aSMAN_radius(head_) + aSMAN_radius(body_)));
    EXPECT_NE(head_->regist_pos.x, 0.0f);

    // The head's end registers the snowman on its unit.
    aSMAN_actor_dt(&head_->actor, play());
    const Snowman_info& rec = Save_Get(snowman)[1];
    EXPECT_EQ(rec.exists, 1);
    // The ratios are stored as bytes and cut: 255 * 0.21 = 53.55 becomes 53, and 76.5 becomes 76.
    EXPECT_EQ(rec.head_size, static_cast<u8>(255.0f * 0.21f));
    EXPECT_EQ(rec.body_size, static_cast<u8>(255.0f * 0.3f));
    EXPECT_EQ(rec.grade & 3, 0);
    const xyz_t at = head_->regist_pos;
    // Items of finished snowmen are three apart for each record, so record 1 is 0xA008 + 3.
    EXPECT_EQ(*mFI_GetUnitFG(at), 0xA008 + 3);
    std::erase_if(balls_, [&](const auto& b) { return b.get() == head_; });
}

TEST_F(SnowmanCombine, AShovedSnowmanBreaksAndIsNeverRegistered) {
    ASSERT_EQ(aSMAN_snowman_hit_check(head_, play(), &body_->actor), 1);
    head_->flags |= aSMAN_FLAG_NO_REGIST;
    // The place is filled in by hand, so that a missing record can be due only to the flag and not
    // to an empty position.
    head_->regist_pos = centre(40, 56);
    aSMAN_actor_dt(&head_->actor, play());
    std::erase_if(balls_, [&](const auto& b) { return b.get() == head_; });
    for (const Snowman_info& r : Save_Get(snowman)) EXPECT_EQ(r.exists, 0);
    EXPECT_EQ(*mFI_GetUnitFG(centre(40, 56)), 0);
    // Puts the body straight into the state it has after a finished jump and a shove, so a single
    // call is enough to see it break.
    body_->flags |= aSMAN_FLAG_COMBINED | aSMAN_FLAG_NO_REGIST;
    body_->process = aSMAN_process_combine_body;
    aSMAN_process_combine_body(body_, play());
    EXPECT_EQ(body_->actor.move, nullptr) << "the body breaks after its head";
}

// ---------------------------------------------------------------- finished snowman

class Psnowman : public SnowballActor {
protected:
    // The item is laid on the layer before the constructor runs, because the constructor may take
    // it off again when no record belongs to it.
    Psnowman_actor* make_psm(u16 name, s32 ux, s32 uz) {
        psm_.push_back(std::make_unique<Psnowman_actor>());
        Psnowman_actor* p = psm_.back().get();
        std::memset(p, 0, sizeof(*p));
        p->actor.id = aPSM_PROFILE_ID;
        p->actor.fg_name = name;
        p->actor.home.position = p->actor.world.position = centre(ux, uz);
        p->actor.move = aPSM_actor_move;
        field_->item(ux, uz, name);
        aPSM_actor_ct(&p->actor, play());
        return p;
    }
    std::vector<std::unique_ptr<Psnowman_actor>> psm_;
};

TEST_F(Psnowman, SizesMessagesAndTheRaisedUnit) {
    common_data.snowman_msg = 1;
    Save_Get(snowman)[2] = {1, 0, 0, 0};
    Psnowman_actor* p = make_psm(0xA008 + 6, 40, 56);
    // The record comes from the item: 6 / 3 is 2. The four numbers written above are exists, head
    // size, body size and grade.
    EXPECT_EQ(p->record, 2);
    EXPECT_FLOAT_EQ(p->head_scale, 0.01f);
    EXPECT_FLOAT_EQ(p->actor.scale.x, 0.01f) << "melted away to 0";
    // The same rule as for the rolling pair: 0.6 * (10 + 10) with both balls at their smallest.
    EXPECT_FLOAT_EQ(p->head_height, 12.0f);
    EXPECT_EQ(p->message, 2209);
    EXPECT_FLOAT_EQ(p->actor.world.position.y, 10.0f) << "on the kept height, not on the raise";
    u32* col = mFI_GetUnitCol(centre(40, 56));
    // The snowman raises the ground of its own unit by 3 for as long as it stands. The destructor
    // has to take the raise away, or the empty unit would stay blocked by it.
    EXPECT_EQ(mCoBG_ColCenter(*col), 3u);
    aPSM_actor_dt(&p->actor, play());
    EXPECT_EQ(mCoBG_ColCenter(*col), 0u);

    // Card data: a result beyond 3 reads as 3, the pending-letter bit is not a result.
    Save_Get(snowman)[0] = {1, 255, 128, 9};
    Psnowman_actor* q = make_psm(0xA008, 42, 56);
    // A grade of 9 is capped at 3 and not masked, since 9 & 3 would be 1 and lead to another
    // message. Three results of three messages each make the 9 added here.
    EXPECT_EQ(q->message, 1 % 3 + 9 + 2209);
    EXPECT_FLOAT_EQ(q->body_scale, 0.01f + 0.02f * 128.0f / 255.0f);
    // The top bit is taken off before the cap, which leaves 1. With the bit left in, the value
    // would be capped to 3.
    Save_Get(snowman)[0].grade = 0x81;
    Psnowman_actor* r = make_psm(0xA008, 43, 56);
    EXPECT_EQ(r->message, 1 % 3 + 3 + 2209);
}

TEST_F(Psnowman, AnItemWithoutItsRecordGoes) {
    // 0xA00B belongs to record 1, which SetUp left empty, so the constructor ends the actor at
    // once and clears both the unit and its own name.
    Psnowman_actor* p = make_psm(0xA00B, 40, 56);
    EXPECT_EQ(p->actor.move, nullptr);
    EXPECT_EQ(p->actor.fg_name, 0) << "not put back on the layer";
    EXPECT_EQ(*mFI_GetUnitFG(centre(40, 56)), 0);
    u32* col = mFI_GetUnitCol(centre(40, 56));
    EXPECT_EQ(mCoBG_ColCenter(*col), 0u) << "no raise left behind";
}

TEST_F(Psnowman, AShoveBreaksItAndFreesTheRecordAndTheUnit) {
    Save_Get(snowman)[1] = {1, 100, 200, 1};
    Psnowman_actor* p = make_psm(0xA008 + 3, 40, 56);
    add_profile(0, ACTOR_PART_PLAYER, 0, 0x400);
    Actor* player = make(0);
    ASSERT_NE(player, nullptr);
    player->world.position = centre(40, 56);
    player->world.position.z += 30.0f;
    // She stands 30 units to the +z side and moves towards the snowman, and each frame of this
    // shove adds 2 to the neck's swing.
    player->velocity = {0.0f, 0.0f, -4.0f};
    p->neck_swing = 190.0f;
    aPSM_actor_move(&p->actor, play());
    EXPECT_NE(p->actor.move, nullptr) << "190 + 2 is not yet a break";
    // The swing is set directly to save many frames of shoving. 199 + 2 passes the limit that 192
    // did not reach.
    p->neck_swing = 199.0f;
    aPSM_actor_move(&p->actor, play());
    EXPECT_EQ(p->actor.move, nullptr);
    EXPECT_EQ(Save_Get(snowman)[1].exists, 0);
    EXPECT_EQ(p->actor.fg_name, 0);
    EXPECT_EQ(item_at(40, 56), 0);
    ASSERT_EQ(effects().size(), 2u);
    // The body's effect comes first, then the head's, each 100 * size / 255 and cut: 78 and 39.
    // Both share the one sound checked below.
    EXPECT_EQ(effects()[0].arg0, static_cast<s16>(100.0f * 200.0f / 255.0f));
    EXPECT_EQ(effects()[1].arg0, static_cast<s16>(100.0f * 100.0f / 255.0f));
    EXPECT_EQ(sounds(), std::vector<u16>{323});
    // The break has already freed the record and the unit's item. The raised ground is checked
    // only after the destructor, as in the case of a standing snowman.
    aPSM_actor_dt(&p->actor, play());
    EXPECT_EQ(mCoBG_ColCenter(*mFI_GetUnitCol(centre(40, 56))), 0u);
}

}  // namespace
