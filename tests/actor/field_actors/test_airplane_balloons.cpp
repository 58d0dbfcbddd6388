// The paper airplane's throw, wind and landings; the released balloon's
// flight; the present balloon's entry, leaving and trees.
#include "actor_fixture.h"
#include "disc_chain.h"
#include "actor/field_actors/ac_airplane.h"
#include "actor/field_actors/ac_balloon.h"
#include "actor/field_actors/ac_fuusen.h"
#include "player/m_player.h"
#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"

#include <cstring>
#include <vector>

using namespace actor_test;

namespace {

// Shared by the effect hook and the tests, and zeroed for each airplane test; the hook is a plain
// function and cannot reach the fixture.
s32 dust_count = 0;
// Counts effects of kind 1 only; other kinds change nothing.
void count_dust(s32 kind, xyz_t, s32, s16, Game_play*, u16, s16, s16) { dust_count += kind == 1 ? 1 : 0; }

// How many draws the shared generator made since a seed.
s32 draws_since(u32 seed) {
    const u32 now = __qrand_idum;
    sqrand(seed);
    for (s32 n = 0; n < 100; n++) {
        if (__qrand_idum == now) return n;
        qrand();
    }
    return -1;
}

class Airplane : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The plane is a member, not an actor spawned into the scene, so it is zeroed and
        // constructed by hand. Tests then call its functions one at a time without running frames.
        std::memset(&plane_, 0, sizeof(plane_));
        Airplane_Actor_ct(&plane_.actor, play());
        dust_count = 0;
        aAp_effect = count_dust;
    }
    Airplane_actor plane_;
};

TEST_F(Airplane, FlicksThrow) {
    // The stick has to rise by more than 30: 0 to 30 is no throw, 50 to 81 is one. Speed comes
    // from how far out it was before the flick, 3 + 0.0875 x its size, so -80 gives 10 and a pitch
    // of 30 - 85.7 = -55.7. A failed flick still draws once. The strong pulls back, -68 and -80,
    // draw a second time and end in a dive or a loop, either of which is accepted.
    struct {
        s32 before, now;
        s32 thrown;
        f32 speed;
        s32 draws;
    } cases[] = {{0, 40, 1, 3.0f, 1}, {0, 30, 0, 0.0f, 1}, {-80, 0, 1, 10.0f, 2}, {50, 81, 1, 3.0f + 0.0875f * 50, 1},
                 {-68, -37, 1, 3.0f + 0.0875f * 68, 2}};
    for (const auto& c : cases) {
        // Reset for each case, since a throw leaves the ready state and changes the speed.
        plane_.state = aAp_STATE_READY;
        plane_.speed = 0.0f;
        sqrand(777);
        // The current stick value goes before the earlier one, the reverse of the table's order.
        EXPECT_EQ(aAp_StartFly(&plane_, play(), c.now, c.before), c.thrown) << c.before << " " << c.now;
        EXPECT_EQ(draws_since(777), c.draws) << c.before << " " << c.now;
        if (!c.thrown) {
            EXPECT_EQ(plane_.state, aAp_STATE_READY);
            continue;
        }
        EXPECT_FLOAT_EQ(plane_.speed, c.speed);
        EXPECT_FLOAT_EQ(plane_.pitch, 30.0f - 8.571428f * c.speed);
        if (c.draws == 1) EXPECT_EQ(plane_.state, aAp_STATE_GLIDE);
        else EXPECT_TRUE(plane_.state == aAp_STATE_DIVE || plane_.state == aAp_STATE_LOOP);
    }
}

// In flight the glider is drawn on the actor's own matrix (its place, its
// turn and the actor's scale 0.01) turned by its pitch and roll and scaled
// by 50: half a unit to a model unit.
TEST_F(Airplane, TheGliderIsDrawnAtHalfAUnitWhereItFlies) {
    plane_.state = aAp_STATE_GLIDE;
    plane_.pitch = 0.0f;
    plane_.roll = 0.0f;
    plane_.actor.world.position = {300.0f, 40.0f, 500.0f};
    plane_.actor.shape_info.rot = {0, 0x4000, 0};
    plane_.actor.scale = {0.01f, 0.01f, 0.01f};
    plane_.actor.draw = Airplane_Actor_draw;
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    // Marks the end of the display list, so that the search below sees only what this draw adds.
    const Gfx* start = THA_GA_getHeadPtr(opa);
    Actor_draw(play(), &plane_.actor);
    const Gfx* matrix = nullptr;
    for (const Gfx* c = start; c < THA_GA_getHeadPtr(opa); c++) {
        // Keeps the last match, so a matrix loaded earlier in the same draw is passed over.
        if (c->w0 == 0xDA380003u) matrix = c;
    }
    ASSERT_NE(matrix, nullptr);
    // Makes sure that a command follows the matrix before it is read.
    ASSERT_LT(matrix + 1, THA_GA_getHeadPtr(opa));
    EXPECT_EQ(matrix[1].w0, 0xDE000000u) << "the glider's model under it";
    MtxF f;
    Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(matrix->w1), &f);
    // A quarter turn about y: the model's x along -z, its z along x.
    EXPECT_NEAR(f.mf[0][2], -0.5f, 1e-3f);
    EXPECT_NEAR(f.mf[1][1], 0.5f, 1e-3f);
    EXPECT_NEAR(f.mf[2][0], 0.5f, 1e-3f);
    EXPECT_NEAR(f.mf[3][0], 300.0f, 1e-2f);
    EXPECT_NEAR(f.mf[3][1], 40.0f, 1e-2f);
    EXPECT_NEAR(f.mf[3][2], 500.0f, 1e-2f);
    // In her hand nothing is drawn.
    plane_.state = aAp_STATE_HAND;
    const Gfx* before = THA_GA_getHeadPtr(opa);
    // Called directly and not through Actor_draw, so an unmoved end of the list speaks for the
    // airplane's own code.
    Airplane_Actor_draw(&plane_.actor, play());
    EXPECT_EQ(THA_GA_getHeadPtr(opa), before);
}

TEST_F(Airplane, TheWindDrawsTwiceAnInterval) {
    sqrand(99);
    // The zeroed plane has no interval running, so the first call draws at once.
    aAp_WindMove(&plane_);
    EXPECT_EQ(draws_since(99), 2);
    const s32 interval = plane_.wind_interval;
    EXPECT_GT(interval, 0);
    sqrand(99);
    // As many calls as the interval says pass without a draw; the one after them draws the next
    // pair. Reseeding does not touch the interval already stored in the plane.
    for (s32 i = 0; i < interval; i++) aAp_WindMove(&plane_);
    EXPECT_EQ(draws_since(99), 0);
    sqrand(99);
    aAp_WindMove(&plane_);
    EXPECT_EQ(draws_since(99), 2);
}

TEST_F(Airplane, SlideLandingsPuffDustAtTheSixthAndEveryFifthAfter) {
    std::vector<s32> dusty;
    for (s32 landing = 1; landing <= 16; landing++) {
        // Set again for each landing: 0.5 is slow enough to come to rest, and only such landings
        // are counted here. The count runs on in the plane from one call to the next.
        plane_.speed = 0.5f;
        plane_.actor.bg_check.result = 1;
        const s32 before = dust_count;
        aAp_GroundFriction(&plane_, play());
        EXPECT_EQ(plane_.state, aAp_STATE_REST);
        if (dust_count != before) dusty.push_back(landing);
    }
    EXPECT_EQ(dusty, (std::vector<s32>{6, 11, 16}));
    // A fast landing loses speed, 3.0 to 1.2, but does not rest yet, so the glide state has to
    // survive the call.
    plane_.speed = 3.0f;
    plane_.state = aAp_STATE_GLIDE;
    aAp_GroundFriction(&plane_, play());
    EXPECT_FLOAT_EQ(plane_.speed, 1.2f) << "still sliding";
    EXPECT_EQ(plane_.state, aAp_STATE_GLIDE);
}

class ReleasedBalloon : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        player_ = make(FAKE_PLAYER);
        player_->world.position = {100.0f, 40.0f, 100.0f};
        std::memset(&balloon_, 0, sizeof(balloon_));
        // After the memset, which would wipe the id, and before the constructor runs. The player
        // is made first, because the hidden balloon takes its place.
        balloon_.actor.id = aBL_PROFILE_ID;
        Ac_Balloon_ct(&balloon_.actor, play());
    }
    Actor* player_ = nullptr;
    Balloon_actor balloon_;
};

TEST_F(ReleasedBalloon, ReleasedBalloonRisesAndHidesAbovePlayer) {
    // Shapes start at row 23, so shape 7 is row 30. A shape out of range, such as 9 or -1, falls
    // back to shape 0.
    EXPECT_EQ(Ac_Balloon_model_row(9), 23);
    EXPECT_EQ(Ac_Balloon_model_row(-1), 23);
    EXPECT_EQ(Ac_Balloon_model_row(7), 30);
    Ac_Balloon_main(&balloon_.actor, play());
    EXPECT_EQ(balloon_.mode, aBL_MODE_HIDE);
    EXPECT_FLOAT_EQ(balloon_.actor.world.position.x, 100.0f) << "hidden at the player";

    const s_xyz angle = {300, 0x4000, -300};
    const xyz_t from = {120.0f, 57.5f, 90.0f};
    // The request only leaves its values on the actor. The next main call takes them up, turns
    // shape 9 into 0 and sets request_mode back to -1, so a request needs a main call before its
    // result can be read.
    Ac_Balloon_request_fly(&balloon_.actor, play(), 9, &angle, 200, &from, -1.0f, 7.0f);
    Ac_Balloon_main(&balloon_.actor, play());
    EXPECT_EQ(balloon_.mode, aBL_MODE_FLY);
    EXPECT_EQ(balloon_.shape, 0);
    EXPECT_EQ(balloon_.request_mode, -1);
    s32 frames = 0;
    // The limit of 1000 keeps a balloon that never hides from hanging the test.
    while (balloon_.mode == aBL_MODE_FLY && frames < 1000) {
        Ac_Balloon_main(&balloon_.actor, play());
        frames++;
    }
    EXPECT_EQ(balloon_.mode, aBL_MODE_HIDE);
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(balloon_.actor.shape_info.rot.x, 0) << "the tilt eased back";

    // A second release starts again from its own point.
    Ac_Balloon_request_fly(&balloon_.actor, play(), 2, &angle, 0, &from, 3.0f, 7.0f);
    Ac_Balloon_main(&balloon_.actor, play());
    for (s32 i = 0; i < 5; i++) Ac_Balloon_main(&balloon_.actor, play());
    // Asked for while the balloon is still flying and five frames up. The height must return to
    // the given point; the tolerance of 0.5 leaves room for the first frame's movement.
    Ac_Balloon_request_fly(&balloon_.actor, play(), 2, &angle, 0, &from, 3.0f, 7.0f);
    Ac_Balloon_main(&balloon_.actor, play());
    EXPECT_EQ(balloon_.mode, aBL_MODE_FLY);
    EXPECT_NEAR(balloon_.actor.world.position.y, from.y, 0.5f);
}

TEST(Fuusen, EntryByWindSector) {
    // Eight sectors of 0x2000, each centred on its direction, so the borders lie at odd multiples
    // of 0x1000. Sector 0 wraps around: 0xF000 and 0x0FFF both belong to it.
    struct {
        u16 wind;
        s32 side;
    } sides[] = {{0x0000, 0}, {0x0FFF, 0}, {0x1000, 1}, {0x2FFF, 1}, {0x3000, 2}, {0xF000, 0}, {0xE000, 7}};
    for (const auto& c : sides) EXPECT_EQ(aFSN_birth_side(static_cast<s16>(c.wind)), c.side) << std::hex << c.wind;
    // On side 1 the second argument's parity picks the axis to spread along: 10 spreads x, 11
    // spreads z. The spread is 960 long, so 0.5 adds 480.
    const xyz_t even = aFSN_birth_pos(1, 10, 0.5f);
    EXPECT_FLOAT_EQ(even.x, 500.0f + 480.0f);
    EXPECT_FLOAT_EQ(even.z, 500.0f);
    const xyz_t odd = aFSN_birth_pos(1, 11, 0.5f);
    EXPECT_FLOAT_EQ(odd.x, 500.0f);
    EXPECT_FLOAT_EQ(odd.z, 500.0f + 480.0f);
    // This side's spread is 1920 long, so 0.25 also adds 480. It runs along z, as an odd number
    // does on side 1.
    const xyz_t west = aFSN_birth_pos(2, 11, 0.25f);
    EXPECT_FLOAT_EQ(west.z, 1600.0f + 480.0f) << "a side with one spread always uses it";
    // Here the spread runs backward, from 3980 down.
    const xyz_t back = aFSN_birth_pos(5, 10, 0.5f);
    EXPECT_FLOAT_EQ(back.x, 3980.0f - 480.0f);
}

TEST(Fuusen, LeavesOnlyOutsideTheTownOrInTheGateBox) {
    // The town's borders count as outside: 660 and 3820 in x, 660 and 4460 in z. In the gate box x
    // has to be above 2040 and z below 960; 2040, 900 fails on x alone and 2300, 960 on z alone.
    struct {
        f32 x, z;
        s32 leaves;
    } cases[] = {{660.0f, 2000.0f, 1}, {661.0f, 2000.0f, 0}, {3820.0f, 2000.0f, 1}, {2000.0f, 660.0f, 1},
                 {2000.0f, 4459.0f, 0}, {2000.0f, 4460.0f, 1}, {2041.0f, 801.0f, 1},  {2040.0f, 900.0f, 0},
                 {2439.0f, 959.0f, 1},  {2300.0f, 960.0f, 0}};
    for (const auto& c : cases) {
        const xyz_t p = {c.x, 0.0f, c.z};
        EXPECT_EQ(aFSN_may_leave(&p), c.leaves) << c.x << " " << c.z;
    }
}

TEST(Fuusen, TreesAndCatchPoints) {
    // Only single item numbers count, not ranges: 0x804 is a catch tree while its neighbours 0x803
    // and 0x805 are not.
    for (u16 it : {0x804, 0x809, 0x80B, 0x813, 0x81B, 0x823, 0x82B, 0x858, 0x85A, 0x861, 0x868})
        EXPECT_TRUE(aFSN_is_catch_tree(it)) << std::hex << it;
    for (u16 it : {0x803, 0x805, 0x808, 0x80C, 0x85B, 0x860, 0x862, 0x867, 0x869})
        EXPECT_FALSE(aFSN_is_catch_tree(it)) << std::hex << it;
    const xyz_t c = {100.0f, 0.0f, 200.0f};
    // The height is added to the tree's own offset. For 0x804 that is -2.5, 97.5, 7.5, giving y =
    // 40 + 97.5; for 0x861 it is 0, 100, 20.
    const xyz_t p = aFSN_catch_point(&c, 40.0f, 0x804);
    EXPECT_FLOAT_EQ(p.x, 97.5f);
    EXPECT_FLOAT_EQ(p.y, 137.5f);
    EXPECT_FLOAT_EQ(p.z, 207.5f);
    const xyz_t q = aFSN_catch_point(&c, 40.0f, 0x861);
    EXPECT_FLOAT_EQ(q.x, 100.0f);
    EXPECT_FLOAT_EQ(q.y, 140.0f);
    EXPECT_FLOAT_EQ(q.z, 220.0f);
}

}  // namespace

// The released balloon draws its skeleton only when it fits its work table
// and its 16 matrices a frame: 15 joints (the root and 15 fill the table)
// are drawn; 16, a joint past the table, draw nothing and are named once.
TEST_F(ReleasedBalloon, ASkeletonPastTheBalloonsTablesIsNotDrawnAndNamedOnce) {
    auto* skeleton = static_cast<cKF_Skeleton_R*>(mPlib_Get_Item_DataPointer(Ac_Balloon_model_row(0)));
    ASSERT_NE(skeleton, nullptr);
    const s_xyz angle = {0, 0, 0};
    const xyz_t from = {120.0f, 57.5f, 90.0f};
    for (const u8 joints : {u8(aBL_JOINT_MAX - 1), u8(aBL_JOINT_MAX)}) {
        SCOPED_TRACE(int(joints));
        const bool fits = joints < aBL_JOINT_MAX;
        // Puts a chain of the wanted joint count on the balloon's own skeleton, which the release
        // below then picks up as shape 0.
        disc_chain::DiscChain chain(skeleton, nullptr, joints);
        disc_chain::RefusalLog log;
        // Two flights with one log: the skeleton is refused both times, but the message may appear
        // only once.
        for (s32 flight = 0; flight < 2; flight++) {
            Ac_Balloon_request_fly(&balloon_.actor, play(), 0, &angle, 0, &from, 3.0f, 7.0f);
            Ac_Balloon_main(&balloon_.actor, play());
            ASSERT_EQ(balloon_.mode, aBL_MODE_FLY);
            Graph* g = play()->game.graph;
            // Taken after the main call and right before the draw, so the counted calls belong to
            // this draw alone. A fitting skeleton gives one call per joint, 15 here; the refused
            // one gives none, and its pointer stays null.
            const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
            Ac_Balloon_draw(&balloon_.actor, play());
            EXPECT_EQ(balloon_.keyframe.skeleton, fits ? skeleton : nullptr);
            EXPECT_EQ(chain.calls(start, THA_GA_getHeadPtr(gfx_buf_opaque(g))), fits ? joints : 0);
        }
        EXPECT_EQ(log.refusals(), fits ? std::vector<std::string>{}
                                       : std::vector<std::string>{
                                             "[PC] balloon's skeleton does not fit its tables; not used"});
    }
}
