// The reset hole, the rock breakage and the present opening: what they make
// and when, and the rock's item change that never hangs on its slot.
#include "effect_scene.h"

#include "actors/actor_neighbours.h"

#include <algorithm>

using namespace effect_test;

namespace {

constexpr u16 kVillager = 0xE00A;
constexpr xyz_t kAt = {1300, 0, 1300};

// Returns copies, so a list taken at one moment stays as it was while later frames add requests.
std::vector<Request> of(s32 kind) {
    std::vector<Request> out;
    for (const Request& r : requests())
        if (r.kind == kind) out.push_back(r);
    return out;
}
// A place without a unit gives 0xFFFF, which matches none of the items expected below, so the
// check fails cleanly and no null pointer is read.
u16 item_at(xyz_t p) {
    const u16* item = mFI_GetUnitFG(p);
    return item != nullptr ? *item : 0xFFFF;
}

}  // namespace

TEST_F(PlainFieldScene, TheRockPutsItsItemAfterTheHitThenShatters) {
    struct Case {
        s16 arg_b;
        // In these cases 136 to 140 are placed as given, while 135, 141 and 0 turn into 136.
        u16 item;
    } cases[] = {{138, 138}, {136, 136}, {140, 140}, {141, 136}, {135, 136}, {0, 136}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        requests().clear();
        sounds().clear();
        // Empties the unit first, so an item found there later must have come from the rock.
        mFI_SetFG_common(0, kAt, 1);
        eEC_request(127, kAt, 2, 0x1000, game(), 65535, 0, c.arg_b);
        ASSERT_NE(first_of(127), nullptr);
        eEC_Name2EffectKill(127, 65535);
        ASSERT_NE(first_of(127), nullptr) << "a kill never cancels the item change";
        // 22 frames cover t = 0 to 21. The change, the shards and the end of the controller then
        // share the next frame.
        for (s32 i = 0; i < 22; i++) frame();
        EXPECT_EQ(item_at(kAt), 0) << c.arg_b << ": not before t = 22";
        EXPECT_TRUE(of(130).empty());
        frame();
        EXPECT_EQ(item_at(kAt), c.item) << c.arg_b;
        EXPECT_EQ(of(130).size(), 5u) << "five shards";
        EXPECT_EQ(first_of(127), nullptr) << "the controller ends at that step";
        ASSERT_FALSE(sounds().empty());
        EXPECT_EQ(sounds()[0].num, 1138);
    }
}

TEST_F(PlainFieldScene, ARockWhoseSlotIsTakenOverStillPutsItsItem) {
    mFI_SetFG_common(0, kAt, 1);
    eEC_Effect* rock = make(127, kAt, 1, 65535, 0, 139);
    ASSERT_EQ(rock, &eEC_ctrl_work.effects[0]);
    // Fills the remaining slots at the rock's own priority, so the later request finds none free
    // and has to take one over.
    for (s32 i = 1; i < eEC_EFFECT_NUM; i++) make(117, kAt, 1);
    frame();
    EXPECT_EQ(item_at(kAt), 0);
    // A higher priority takes slot 0 over before the rock's moment.
    make(39, kAt, 2);
    EXPECT_NE(eEC_ctrl_work.effects[0].name, 127);
    // No frame runs between the takeover and this check: the item is placed as the slot is lost,
    // and not later by a step.
    EXPECT_EQ(item_at(kAt), 139);
}

TEST_F(PlainFieldScene, AnotherPlayersRockPlaysButLeavesTheFieldAlone) {
    // Played out, taken over before its moment, and with no slot to play in.
    for (s32 way = 0; way < 3; way++) {
        eEC_InitEffectControlWork();
        requests().clear();
        mFI_SetFG_common(0, kAt, 1);
        if (way == 2) {
            // With every slot held at priority 2, the rock's request at priority 1 finds nothing
            // to take.
            for (s32 i = 0; i < eEC_EFFECT_NUM; i++) make(117, kAt, 2);
        }
        eEC_request(127, kAt, way == 0 ? 2 : 1, 0, game(), eEC_REQUESTER_REMOTE, 0, 139);
        if (way == 1) {
            for (s32 i = 1; i < eEC_EFFECT_NUM; i++) make(117, kAt, 1);
            make(39, kAt, 2);
            EXPECT_EQ(first_of(127), nullptr) << "taken over";
        }
        // 23 frames reach the moment at which a local rock would place item 139, so an empty unit
        // shows that the remote requester prevents it in each of the three ways.
        for (s32 i = 0; i < 23; i++) frame();
        EXPECT_EQ(item_at(kAt), 0) << way;
        if (way == 0) {
            EXPECT_EQ(of(130).size(), 5u) << "its shards still fly";
        }
    }
}

TEST_F(PlainFieldScene, TheBurstingRockThrowsPartsAndDust) {
    sounds().clear();
    eEC_request(127, kAt, 2, 0, game(), 65535, 1, 0);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 1139);
    const auto parts = of(128);
    ASSERT_EQ(parts.size(), 11u);
    EXPECT_EQ(parts[0].arg_a, 1) << "the first part is the small low one";
    // After the first part, the others are spread 6553 units apart, a tenth of a turn. The part at
    // index 5 is therefore four steps round.
    EXPECT_EQ(parts[5].angle, 4 * 6553);
    // The first part: r 0, pitch 45 degrees, speed 5.1, size 0.0024.
    eEC_Effect* first = nullptr;
    // Walks the slots in order to reach the first part made. The status is tested as well as the
    // name, since the name alone does not tell that a slot is live.
    for (s32 i = 0; i < eEC_EFFECT_NUM; i++)
        if (eEC_ctrl_work.status[i] && eEC_ctrl_work.effects[i].name == 128) {
            first = &eEC_ctrl_work.effects[i];
            break;
        }
    ASSERT_NE(first, nullptr);
    // 0.7853982 is 45 degrees in radians, so the upward speed is 5.1 * 0.707, about 3.61.
    EXPECT_NEAR(first->velocity.y, 5.1f * std::sin(0.7853982f), 1e-3f);
    EXPECT_FLOAT_EQ(first->scale.x, 0.0024f);
    for (s32 i = 0; i < 23; i++) frame();
    EXPECT_EQ(of(129).size(), 23u) << "one dust puff a frame";
    EXPECT_EQ(first_of(127), nullptr);
}

TEST_F(PlainFieldScene, AFlyingPartStopsWhereItsFallSpeedVanishes) {
    eEC_Effect* e = make(128, {1300, 300, 1300}, 2, 65535, 0, 0);
    ASSERT_NE(e, nullptr);
    // An upward speed of 0.005 is small enough to count as stopped, and the sideways speeds are
    // cleared with it. Without acceleration, gravity cannot carry the speed past that point within
    // the step.
    e->velocity = {1.0f, 0.005f, 1.0f};
    e->acceleration = {0.0f, 0.0f, 0.0f};
    frame();
    EXPECT_TRUE(near(e->velocity, {0, 0, 0}));
    const xyz_t p = e->position;
    for (s32 i = 0; i < 10; i++) frame();
    EXPECT_TRUE(near(e->position, p));
}

TEST_F(PlainFieldScene, AHoleMadeOpenThrowsClodsOnlyAsItCloses) {
    eEC_request(93, kAt, 2, 0, game(), kVillager, 1, 0);
    eEC_Effect* hole = first_of(93);
    ASSERT_NE(hole, nullptr);
    EXPECT_FLOAT_EQ(hole->position.y, 1.0f);
    // Made with arg_a 1, the hole has its full size at once and skips the growing.
    EXPECT_FLOAT_EQ(hole->scale.x, 0.01f);
    for (s32 i = 0; i < 40; i++) frame();
    EXPECT_TRUE(of(84).empty());
    eEC_Name2EffectKill(93, kVillager);
    std::vector<size_t> clods;
    for (s32 i = 0; i < 24; i++) {
        frame();
        // The counts add up over the ending: 3 at timer 24, 6 from timer 16 on, and still 6 on the
        // last frame.
        clods.push_back(of(84).size());
    }
    EXPECT_EQ(clods[0], 3u) << "timer 24";
    EXPECT_EQ(clods[8], 6u) << "timer 16";
    EXPECT_EQ(clods[23], 6u) << "none at 8";
    EXPECT_EQ(first_of(93), nullptr);
    const auto all = of(84);
    EXPECT_EQ(all[0].angle, 0);
    // 32768 is half of 65536. It becomes -32768 in the s16, which is the same direction.
    EXPECT_EQ(all[3].angle, static_cast<s16>(32768)) << "half-turned at 16";
    EXPECT_EQ(all[0].arg_b, -32761);
    // An opening hole grows from nothing, clods at timer 16 and 8.
    eEC_InitEffectControlWork();
    requests().clear();
    eEC_request(93, kAt, 2, 0, game(), kVillager, 0, 0);
    hole = first_of(93);
    frame();
    EXPECT_FLOAT_EQ(hole->scale.x, 0.0f);
    // The first three clods come on the very first frame, while the hole still has no size.
    EXPECT_EQ(of(84).size(), 3u);
    for (s32 i = 0; i < 8; i++) frame();
    EXPECT_EQ(of(84).size(), 6u);
    // Nine frames have run and the timer has gone from 16 to 8, so the hole is half grown: 0.005.
    EXPECT_NEAR(hole->scale.x, 0.01f * 8 / 16, 1e-6f);
}

TEST_F(PlainFieldScene, APresentBurstsIntoFivePiecesAndTwoPuffs) {
    eEC_request(131, kAt, 2, 0, game(), kVillager, 0, 0);
    frame();
    const auto pieces = of(132);
    ASSERT_EQ(pieces.size(), 5u);
    for (s16 i = 0; i < 5; i++) EXPECT_EQ(pieces[i].arg_a, i);
    EXPECT_TRUE(of(1).empty());
    // Five frames in all: the pieces fly on the first, and the dust has come by the fifth.
    for (s32 i = 0; i < 4; i++) frame();
    const auto dust = of(1);
    ASSERT_EQ(dust.size(), 2u);
    EXPECT_EQ(dust[0].arg_b, 4);
    EXPECT_TRUE(near(dust[0].pos, {1300, 0, 1305}));
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(first_of(131), nullptr) << "8 frames";
    // Only the lid rises without sideways speed.
    s32 straight = 0;
    // The pieces outlive the present, so their speeds can still be read from the live slots after
    // it has gone.
    for (s32 i = 0; i < eEC_EFFECT_NUM; i++) {
        const eEC_Effect& e = eEC_ctrl_work.effects[i];
        if (eEC_ctrl_work.status[i] == 0 || e.name != 132) continue;
        if (e.velocity.x == 0.0f && e.velocity.z == 0.0f) {
            straight++;
            EXPECT_EQ(e.arg_a, 0);
        }
    }
    EXPECT_EQ(straight, 1);
}
