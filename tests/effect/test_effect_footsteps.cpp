/*
 * Asks for the effects of dashing, walking, standing, turning, tumbling and sliding, and checks
 * which further requests each one makes for a given ground attribute, weather and season. The
 * choice falls during the request itself, so weather and season have to be set before it, and the
 * tables compare the recorded requests without running a frame. Recorded requests are turned into
 * short strings, which keeps the expected results readable and a mismatch easy to print. The
 * remaining tests run frames and follow the slots left behind: the pitfall's bursts, the
 * footprints and the body print.
 */
#include "effect_scene.h"
#include "services/m_lib.h"

#include <sstream>
#include <string>

using namespace effect_test;

extern Gfx ef_footprint01_00_modelT[];

namespace {

// The requests after the first (the dispatcher's own), as
// "kind/arg_a/arg_b@place" with the place named by the test.
std::vector<std::string> made_after_first(const std::vector<std::pair<std::string, xyz_t>>& places) {
    std::vector<std::string> out;
    // Entry 0 is the request the test made. With nothing recorded the loop does not run and the
    // result is empty.
    for (size_t i = 1; i < requests().size(); i++) {
        const Request& r = requests()[i];
        // A position that fits no named place stays "?", so the comparison fails and shows it.
        std::string where = "?";
        // The first place within 0.001 wins, so the places in a list have to lie further apart
        // than that.
        for (const auto& [name, p] : places)
            if (near(r.pos, p, 1e-3f)) {
                where = name;
                break;
            }
        std::ostringstream s;
        s << r.kind << "/" << r.arg_a << "/" << r.arg_b << "@" << where;
        out.push_back(s.str());
    }
    return out;
}

// Gives n equal strings, for effects that are asked for several times at one place.
std::vector<std::string> times(const std::string& one, int n) { return std::vector<std::string>(n, one); }
// The first list is taken by value and extended, so the caller's own list is left alone. The order
// is kept, because the tests compare it too.
std::vector<std::string> cat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Footsteps : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        place_player(P);
        build();
        record_requests();
    }
    void TearDown() override {
        EffectScene::TearDown();
        // The field is released after the base scene has been taken down.
        field_.reset();
    }
    // Empties the request list and the pool first, so that entry 0 is this request and first_of
    // finds this effect rather than one from an earlier case. The attribute travels as arg_a. An
    // angle of 0 faces +z.
    void ask(s32 kind, s16 attr, s16 arg_b, s16 angle = 0) {
        requests().clear();
        eEC_InitEffectControlWork();
        eEC_request(kind, P, 2, angle, game(), 65535, attr, arg_b);
    }
    // A unit in the middle of the field, facing +z.
    const xyz_t P = {1300, 0, 1300};
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

}  // namespace

TEST_F(Footsteps, DashDispatchesByGroundWeatherAndSeason) {
    // With angle 0 the facing is +z, so 10 ahead is 10 more in z.
    const xyz_t ahead = {P.x, P.y, P.z + 10};
    const std::vector<std::pair<std::string, xyz_t>> places = {{"P", P}, {"P'", ahead}};
    // The strings read kind/arg_a/arg_b@place. Attribute 9 shows how the conditions combine: three
    // of kind 51 in each season, three of kind 52 added in winter, and those gone again when it
    // rains.
    struct Case {
        s16 attr;
        s16 weather;  // 1 rain
        bool winter;
        std::vector<std::string> made;
    } cases[] = {
        {0, 0, false, {"1/0/8@P"}},
        {3, 0, true, {"49/3/6@P"}},
        {2, 1, true, {"5/2/0@P"}},
        {8, 0, false, {}},
        {8, 1, true, {}},
        {9, 0, false, times("51/9/1@P'", 3)},
        {9, 0, true, cat(times("51/9/1@P'", 3), times("52/9/0@P'", 3))},
        {9, 1, true, times("51/9/1@P'", 3)},
        {11, 0, false, {"5/11/1@P"}},
        {11, 1, true, {"5/11/1@P"}},
        {22, 0, false, {"76/22/0@P"}},
        {22, 0, true, {"76/22/0@P"}},
        {22, 1, false, {"5/22/0@P"}},
        {24, 0, true, {"1/24/8@P"}},
        {40, 1, false, {"5/40/0@P"}},
        {40, 3, false, {"1/40/8@P"}},  // snow weather takes the fine handler
    };
    for (const Case& c : cases) {
        // Both must be in place before the request, which picks its handler at once.
        weather(c.weather);
        season(c.winter ? mTM_SEASON_WINTER : mTM_SEASON_SUMMER);
        // arg_b 6 only reaches the winter snow spray.
        ask(31, c.attr, c.attr == 3 ? 6 : 0);
        EXPECT_EQ(made_after_first(places), c.made) << "attr " << c.attr << " weather " << c.weather << " winter "
                                                    << c.winter;
        // The dispatcher's own slot goes at the next move step.
        EXPECT_EQ(first_of(31)->timer, 0);
    }
    // One move step is enough to free the last case's slot, whose timer is already 0.
    move();
    EXPECT_EQ(live_of(31), 0);
}

TEST_F(Footsteps, PetalsOnAFlower) {
    // The unit under P holds a flower of colour 4.
    s32 ux = static_cast<s32>(P.x / 40), uz = static_cast<s32>(P.z / 40);
    // P is the middle of unit (32, 32), since 1300 / 40 = 32.5. The flower's colour is its
    // distance from item 2117.
    field_->item(ux, uz, 2117 + 4);
    // Confirms that the changed item is what the game finds under P, and guards the read that
    // follows.
    ASSERT_NE(mFI_GetUnitFG(P), nullptr);
    ASSERT_EQ(*mFI_GetUnitFG(P), 2117 + 4);
    const xyz_t turned = {P.x, P.y, P.z + 30};
    const std::vector<std::pair<std::string, xyz_t>> places = {{"P", P}, {"T", turned}};
    // Attribute 8 makes nothing without a flower, as the dash table shows, so the petals here come
    // from the item alone. Their arg_b tells the movements apart: 0 for the dash, 1 for the tumble
    // and 4 for the turn.
    ask(31, 8, 0);
    EXPECT_EQ(made_after_first(places), times("95/4/0@P", 2));
    ask(53, 8, 0);
    EXPECT_EQ(made_after_first(places), times("95/4/1@P", 3));
    ask(47, 8, 0);
    EXPECT_EQ(made_after_first(places), times("95/4/4@T", 3));
    // This item is outside the run of coloured flowers and gives petals of colour 7.
    field_->item(ux, uz, 146);
    ask(31, 8, 0);
    EXPECT_EQ(made_after_first(places), times("95/7/0@P", 2));
}

TEST_F(Footsteps, WalkWaitTurnTumbleAndSlide) {
    // A point so far ahead and so far up from P; ahead is +z because each case uses angle 0.
    const auto at = [&](f32 fwd, f32 up) { return xyz_t{P.x, P.y + up, P.z + fwd}; };
    // The names are only labels: "-13" is 13 behind and also 8 up, "-10" is 10 behind and 7 up,
    // and "s7" is straight above P by 9.
    const std::vector<std::pair<std::string, xyz_t>> places = {
        {"P", P}, {"10", at(10, 0)}, {"5", at(5, 0)}, {"5u", at(5, 5)}, {"15", at(15, 0)}, {"u5", at(0, 5)},
        {"7u", at(7, 5)}, {"-13", at(-13, 8)}, {"-10", at(-10, 7)}, {"s7", at(0, 9)}, {"15u", at(15, 10)}};
    // Five drops that differ in arg_b alone, counting up from the base: base 4096 gives 4096 to
    // 4100. A hard turn uses base 8192.
    auto drops = [](s32 kind, s16 a, s32 base) {
        std::vector<std::string> v;
        for (s32 i = 0; i < 5; i++) v.push_back(std::to_string(kind) + "/" + std::to_string(a) + "/" +
                                                std::to_string(base + i) + "@5u");
        return v;
    };
    // Ten requests with arg_b counting down from 9 to 0. The order is part of the check, since the
    // lists are compared entry by entry.
    auto ten = [](s32 kind, s16 a, const char* where) {
        std::vector<std::string> v;
        for (s32 b = 9; b >= 0; b--) v.push_back(std::to_string(kind) + "/" + std::to_string(a) + "/" +
                                                 std::to_string(b) + "@" + where);
        return v;
    };
    // The meaning of arg_b depends on the kind. For a turn (47) 1 means hard, for a tumble (53) 1
    // means big, and for a slide (55) it is a running count: on grass 4 gives a puff, while 5 and
    // 12 give none. The arg_a passed on is not always the attribute either; a turn on sand hands
    // on 2.
    struct Case {
        const char* what;
        s32 kind;
        s16 attr, arg_b, weather;
        bool winter;
        std::vector<std::string> made;
    } cases[] = {
        {"walk on grass", 68, 0, 5, 0, false, {}},
        {"walk in a bush", 68, 9, 5, 0, false, times("51/9/5@10", 2)},
        {"walk in a snowy bush", 68, 9, 5, 0, true, cat(times("51/9/5@10", 2), times("52/9/0@10", 2))},
        {"walk in a bush in the rain", 68, 9, 5, 1, true, times("51/9/5@10", 2)},
        {"stand in the surf", 96, 11, 0, 0, false, {"69/3/0@P"}},
        {"stand in water", 96, 24, 0, 0, false, {"69/3/0@P"}},
        {"stand on sand", 96, 22, 0, 0, false, {}},
        {"turn on sand", 47, 22, 0, 0, false, {"76/2/0@5"}},
        {"turn in the surf", 47, 11, 0, 0, false, drops(59, 11, 4096)},
        {"hard turn on snow", 47, 1, 1, 0, true, drops(60, 1, 8192)},
        {"turn in the rain", 47, 30, 0, 1, false, drops(59, 30, 4096)},
        {"turn on rough ground in the rain", 47, 8, 0, 1, false, {}},
        {"turn on grass", 47, 0, 0, 0, false, {"56/0/5@P", "1/0/1@P"}},
        {"hard turn on grass", 47, 0, 1, 0, false, {"56/0/6@P", "1/0/2@P"}},
        {"turn in a snowy bush", 47, 9, 0, 0, true, cat(times("51/9/1@P", 4), times("52/9/0@P", 4))},
        {"small tumble on grass", 53, 0, 0, 0, false, {}},
        {"small tumble on snow", 53, 1, 0, 0, true, {"49/1/0@P"}},
        {"big tumble on snow", 53, 1, 1, 0, true, ten(60, 1, "7u")},
        {"big tumble in the rain", 53, 0, 1, 1, false, ten(59, 0, "u5")},
        {"tumble in the surf", 53, 11, 0, 0, false, ten(59, 11, "u5")},
        {"big tumble in a bush", 53, 9, 1, 0, true, cat(times("51/9/2@15", 7), times("52/9/0@15", 7))},
        {"small tumble in a bush", 53, 9, 0, 0, false, times("51/9/1@15", 3)},
        {"slide on grass", 55, 0, 4, 0, false, {"1/0/8@s7"}},
        {"slide, quiet count", 55, 0, 5, 0, false, {}},
        {"slide past its last puff", 55, 0, 12, 0, false, {}},
        {"slide on snow", 55, 1, 12, 0, true, {"49/1/0@-10"}},
        {"slide on attribute 3 in winter", 55, 3, 8, 0, true, {"1/3/8@s7"}},
        {"slide on sand", 55, 22, 0, 0, false, {"76/2/0@-13"}},
        {"slide in the rain", 55, 0, 0, 1, false, {"5/0/0@-13"}},
        {"slide in a bush", 55, 9, 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        weather(c.weather);
        season(c.winter ? mTM_SEASON_WINTER : mTM_SEASON_SUMMER);
        ask(c.kind, c.attr, c.arg_b);
        EXPECT_EQ(made_after_first(places), c.made) << c.what;
    }
    // The fan of five puffs of a big tumble, about the facing.
    weather(0);
    season(mTM_SEASON_SUMMER);
    ask(53, 0, 1);
    // Stops here if a puff is missing, as the loop reads entries 1 to 5.
    ASSERT_EQ(requests().size(), 6u);
    for (s32 i = 0; i < 5; i++) {
        EXPECT_EQ(requests()[1 + i].kind, 56);
        // The angles are -13470, -6735, 0, 6735 and 13470. They lie evenly on both sides of the
        // facing, about 37 degrees apart.
        EXPECT_EQ(requests()[1 + i].angle, static_cast<s16>(-13470 + 6735 * i));
        EXPECT_TRUE(near(requests()[1 + i].pos, at(15, 10)));
    }
    // A turn on sand moves its own slot ahead.
    ask(47, 22, 0);
    EXPECT_TRUE(near(first_of(47)->position, at(5, 0)));
}

TEST_F(Footsteps, PitfallThrowsTwoBursts) {
    ask(97, 2, 0);
    std::vector<s16> angles;
    // The list is cleared before each frame, so what the inner loop sees was made in that frame,
    // and f is its true time.
    for (s32 f = 0; f < 17; f++) {
        requests().clear();
        frame();
        for (const Request& r : requests()) {
            EXPECT_EQ(r.kind, 84);
            EXPECT_EQ(r.arg_b, 7);
            EXPECT_EQ(r.arg_a, 2);
            angles.push_back(r.angle);
            EXPECT_TRUE(f == 0 || f == 8) << f;
        }
    }
    // A full turn is 65536, so these are 180, -45, 90, 0, 135 and -90 degrees, in the order they
    // are made.
    EXPECT_EQ(angles, (std::vector<s16>{-32768, -8192, 16384, 0, 24576, -16384}));
    EXPECT_EQ(live_of(97), 0);
}

TEST_F(Footsteps, FootprintsOnlyOnGroundThatTakesThem) {
    // Here colour is red, green and blue in 24 bits. It is used only for prints that are visible.
    struct Case {
        s16 attr;
        bool winter;
        bool visible;
        u64 colour;
    } cases[] = {
        {0, false, false, 0}, {3, true, true, 0x003264u}, {22, false, true, 0x463232u},
        {11, true, true, 0x463232u}, {9, true, false, 0}, {24, false, false, 0},
    };
    for (const Case& c : cases) {
        season(c.winter ? mTM_SEASON_WINTER : mTM_SEASON_SUMMER);
        ask(44, c.attr, 0);
        eEC_Effect* e = first_of(44);
        ASSERT_NE(e, nullptr);
        // Ground that takes no print still gets a slot, but with timer 0, so the next frame frees
        // it.
        EXPECT_EQ(e->timer, c.visible ? 160 : 0) << c.attr;
        frame();
        EXPECT_EQ(live_of(44), c.visible ? 1 : 0) << c.attr;
        // From here on the slot is read, which makes sense only while the print is alive.
        if (!c.visible) continue;
        // Flat ground: level, 2 above it.
        EXPECT_FLOAT_EQ(e->position.y, 2.0f);
        // The print's colour, then white, then its model (a surf print's
        // ripple draws after it).
        const auto xlu = translucent();
        // Index 0 means the model was not found. The assertion after the loop catches that and
        // also keeps the two reads in front of the model inside the list.
        size_t at = 0;
        for (size_t i = 0; i < xlu.size(); i++)
            if (xlu[i] == (Cmd{0xDE000000u, gfx_addr(ef_footprint01_00_modelT)})) at = i;
        ASSERT_GE(at, 3u);
        // The alpha of 150 fills the low byte, so 0x463232 becomes 0x46323296.
        EXPECT_EQ(xlu[at - 2], (Cmd{0xFA0000FFu, (c.colour << 8) | 150})) << c.attr;
        EXPECT_EQ(xlu[at - 1], (Cmd{0xFB000000u, 0xFFFFFFFFu}));
    }
    // On sand: alpha 150 for 118 frames, 0 by frame 159, gone at 160.
    season(mTM_SEASON_SUMMER);
    ask(44, 22, 0);
    std::vector<u64> alpha;
    for (s32 f = 0; f < 161; f++) {
        frame();
        const auto xlu = translucent();
        // A print on sand has no ripple, so its colour, the white and the model are the last three
        // commands, and the alpha is in the third from the end. A frame that draws no print adds
        // no sample, so the count below is also the number of frames drawn.
        if (xlu.size() > 1) alpha.push_back(xlu[xlu.size() - 3].w1 & 0xFF);
    }
    ASSERT_EQ(alpha.size(), 159u);
    EXPECT_EQ(alpha[117], 150u);
    EXPECT_LT(alpha[130], 150u);
    EXPECT_EQ(alpha.back(), 0u);  // frame 159; the slot is gone at 160
}

TEST_F(Footsteps, SurfPrintRipplesTwice) {
    ask(44, 11, 0);
    // The print and its first ripple, both made by the request itself.
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, 69);
    EXPECT_EQ(requests()[1].arg_a, 2);
    // The list is not cleared in between, so a total of 3 means exactly one more ripple within 12
    // frames.
    for (s32 f = 0; f < 12; f++) frame();
    ASSERT_EQ(requests().size(), 3u);
    EXPECT_EQ(requests()[2].kind, 69);
}

TEST_F(Footsteps, BodyPrintSpreadsAndVanishesWhenDugThrough) {
    season(mTM_SEASON_WINTER);
    // 0x4000 is a quarter turn and faces +x, which is why the centre lies 7 further in x and not
    // in z.
    ask(54, 1, 0, 0x4000);
    eEC_Effect* e = first_of(54);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->timer, 800);
    EXPECT_TRUE(near(e->position, {P.x + 7, 0.6f, P.z}, 1e-3f));
    for (s32 f = 0; f < 10; f++) frame();
    EXPECT_NEAR(e->scale.x, 0.021f, 1e-6);
    EXPECT_FLOAT_EQ(e->scale.y, 0.016f);
    // The sum in single precision falls just short of 0.021, so one more
    // step lands above it; then it stops.
    frame();
    // Remembers the width after the overshooting step; the following frame must leave it as it is.
    const f32 spread = e->scale.x;
    EXPECT_LT(spread, 0.0216f);
    frame();
    EXPECT_EQ(e->scale.x, spread);
    EXPECT_EQ(e->scale.z, spread);
    // A hole is dug under it: 71 a frame until below 70.
    const s16 before = e->timer;
    field_->item(static_cast<s32>(e->position.x / 40), static_cast<s32>(e->position.z / 40), 20);
    frame();
    EXPECT_EQ(e->timer, before - 71);
    // One fast frame has already run. The limit of 20 ends the loop even if the timer stops
    // falling, and 20 steps of 71 are more than the whole 800.
    s32 frames = 1;
    while (e->timer >= 70 && frames < 20) {
        frame();
        frames++;
    }
    EXPECT_LT(e->timer, 70);
    // Below 70 the timer goes down by 1 again: 78 would drop to 7 and then run out one by one, so
    // the fast step cannot take it past zero.
    const s16 low = e->timer;
    frame();
    EXPECT_EQ(e->timer, low - 1);
    // Sand: 600 frames.
    season(mTM_SEASON_SUMMER);
    ask(54, 22, 0);
    EXPECT_EQ(first_of(54)->timer, 600);
    // Attribute 2 takes no body print in summer, so the timer is 0 from the start.
    ask(54, 2, 0);
    EXPECT_EQ(first_of(54)->timer, 0);
}

// On a slope the body print's centre, 7 ahead of the faller, is lifted to the
// slope by the tilt read where the faller lies.
TEST_F(Footsteps, BodyPrintOnASlope) {
    season(mTM_SEASON_WINTER);
    const s32 ux = static_cast<s32>(P.x / 40), uz = static_cast<s32>(P.z / 40);
    // The units around P get the same slope, so the place where the tilt is read and the centre 7
    // ahead are on the same kind of ground.
    field_->fill(ux - 1, uz - 1, ux + 1, uz + 1, terrain_test::unit(1, 4, 2, 2, 6, 6));
    s_xyz slope = {0, 0, 0};
    const f32 ground = mCoBG_GetBgY_AngleS_FromWpos(&slope, P, 0.0f);
    // On level ground the tilt terms vanish and the test would prove nothing.
    ASSERT_TRUE(slope.x != 0 || slope.z != 0);
    const s16 a = 0x4000;
    ask(54, 1, 0, a);
    eEC_Effect* e = first_of(54);
    ASSERT_NE(e, nullptr);
    const f32 tan_x = sin_s(slope.x) / cos_s(slope.x), tan_z = sin_s(slope.z) / cos_s(slope.z);
    // At this angle the cosine is about 0 and the sine about 1, so the lift is 7 times the z
    // tilt's tangent. The 0.6 is there on flat ground too; the 1.4 comes on top on a slope.
    EXPECT_NEAR(e->position.y, ground + 0.6f + 7.0f * (-tan_x * cos_s(a) + tan_z * sin_s(a)) + 1.4f, 1e-3);
    EXPECT_NEAR(e->position.x, P.x + 7.0f, 1e-3);
    // The first three work words keep the tilt about x, the angle and the tilt about z, as they
    // were when the print was made.
    const s16* w = reinterpret_cast<const s16*>(e->effect_specific);
    EXPECT_EQ(w[0], slope.x);
    EXPECT_EQ(w[1], a);
    EXPECT_EQ(w[2], slope.z);
}
