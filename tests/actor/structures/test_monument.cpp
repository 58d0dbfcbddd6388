// The monuments on the structure bench: every kind made from its item with
// its marker and ground, the clock hands, the windmill's speed by wind, the
// gas light's night, and the heliport's helicopter cue.
#include "building_rig.h"

#include "actor/structures/ac_monument.h"
#include "frame/m_common_data.h"
#include "scripted_rand.h"

#include <array>

using namespace structure_bench;
using namespace building_rig;

namespace {

constexpr s32 kUx = 20, kUz = 20;

class Monuments : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
        // The cue lives in common_data, which outlasts a single test. Flags and place are both
        // cleared, because a place left by another test on the same unit would keep the heliport
        // from asking again.
        common_data.heli_se_flags = 0;
        common_data.heli_se_pos = {0.0f, 0.0f, 0.0f};
    }
};

TEST_F(Monuments, EveryKindStandsWithItsMarkerAndGround) {
    // Height expected at the middle of the centre unit, by kind. -1 stands for a kind that raises
    // no ground: 4, 9 and 10, whose tables are null in ShapedGroundGoldens.
    const s32 raised[aMNM_KINDS] = {12, 12, 16, 5, -1, 14, 6, 7, 8, -1, -1, 11, 6, 4, 5};
    for (s32 k = 0; k < aMNM_KINDS; k++) {
        SCOPED_TRACE(k);
        rec().clear();
        Structure_actor* s = build((u16)(aMNM_ITEM + k), kUx, kUz);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->actor.id, aMNM_PROFILE);
        EXPECT_EQ(s->action, k);
        move(s);
        EXPECT_EQ(item_at(kUx, kUz), aMNM_DOOR_ITEM + k);
        if (raised[k] < 0) {
            EXPECT_TRUE(rec().offsets.empty());
        } else {
            ASSERT_EQ(rec().offsets.size(), 9u);
            // The centre unit's height, and every record's slate flag where a
            // corner is 0 among raised ones.
            const struct mCoBG_unit_offset* g = aMNM_ground(k);
            EXPECT_EQ(g[4].height[0], raised[k]);
            for (s32 i = 0; i < 9; i++) {
                // A unit is slate when something in it is raised while one of its four corners is
                // at 0. {6, 0, 6, 6, 6} gives 1, whereas {0, 0, 0, 0, 0} and the sloped {4, 3, 4,
                // 5, 4} give 0.
                bool any = false, zero = false;
                for (s32 h = 0; h < 5; h++) any = any || g[i].height[h] != 0;
                for (s32 h = 1; h < 5; h++) zero = zero || g[i].height[h] == 0;
                EXPECT_EQ(g[i].slate, any && zero ? 1 : 0) << i;
                EXPECT_EQ(g[i].attribute, 100);
                EXPECT_EQ(rec().offsets[i].value, aSTR_unit_offset_value(&g[i]));
            }
        }
        s->actor.draw(&s->actor, play());
        Actor_info_delete(info(), &s->actor, play());
    }
    // The two item numbers just outside the range. Between them lie 0x5853 to 0x5861, fifteen
    // values for the fifteen kinds.
    EXPECT_EQ(aMNM_kind(0x5852), -1);
    EXPECT_EQ(aMNM_kind(0x5862), -1);
}

TEST(MonumentParts, ShapedGroundGoldens) {
    // Centre and four corner heights of the nine units, row by row (z - 40
    // first), as the monuments' ground is laid out.
    using Row = std::array<s8, 5>;
    // Index 0 of a row is the centre and 1 to 4 go round the corners: low x and low z, low x and
    // high z, high x and high z, high x and low z. Kind 3 shows it, with its only zeros in the
    // first, seventh, ninth and third units at indices 1, 2, 3 and 4.
    const struct {
        s32 kind;
        std::array<Row, 9> units;
    } goldens[] = {
        {6, {{{6, 0, 6, 6, 6}, {6, 6, 6, 6, 0}, {0, 0, 0, 0, 0}, {6, 6, 0, 6, 6}, {6, 6, 6, 6, 6}, {6, 6, 6, 6, 0},
              {0, 0, 0, 0, 0}, {6, 6, 0, 6, 6}, {6, 6, 6, 0, 6}}}},
        {3, {{{3, 0, 3, 3, 3}, {4, 3, 4, 4, 3}, {3, 3, 3, 3, 0}, {4, 3, 3, 4, 4}, {5, 4, 4, 4, 4}, {4, 4, 4, 3, 3},
              {3, 3, 0, 3, 3}, {4, 4, 3, 3, 4}, {3, 3, 3, 0, 3}}}},
        {14, {{{1, 0, 1, 1, 1}, {2, 1, 2, 2, 1}, {1, 1, 1, 1, 0}, {2, 1, 1, 2, 2}, {5, 5, 5, 5, 5}, {2, 2, 2, 1, 1},
               {1, 1, 0, 1, 1}, {2, 2, 1, 1, 2}, {1, 1, 1, 0, 1}}}},
        {8, {{{6, 0, 6, 6, 6}, {7, 6, 8, 8, 6}, {6, 6, 6, 6, 0}, {8, 7, 7, 8, 8}, {8, 8, 8, 8, 8}, {8, 8, 8, 7, 7},
              {6, 6, 0, 6, 6}, {7, 8, 6, 6, 8}, {6, 6, 6, 0, 6}}}},
        {13, {{{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {4, 3, 4, 5, 4}, {4, 4, 5, 4, 3},
               {0, 0, 0, 0, 0}, {4, 4, 3, 4, 5}, {4, 5, 4, 3, 4}}}},
        {7, {{{7, 0, 7, 7, 7}, {8, 7, 7, 7, 7}, {6, 6, 6, 6, 0}, {7, 7, 6, 7, 7}, {7, 7, 7, 7, 7}, {7, 7, 7, 6, 6},
              {6, 6, 0, 6, 6}, {7, 7, 6, 6, 7}, {6, 6, 6, 0, 6}}}},
        {11, {{{9, 0, 9, 9, 9}, {10, 9, 10, 10, 9}, {9, 9, 9, 9, 0}, {10, 9, 9, 10, 10}, {11, 11, 11, 11, 11},
               {10, 10, 10, 9, 9}, {9, 9, 0, 9, 9}, {10, 10, 9, 9, 10}, {9, 9, 9, 0, 9}}}},
    };
    for (const auto& g : goldens) {
        const struct mCoBG_unit_offset* t = aMNM_ground(g.kind);
        ASSERT_NE(t, nullptr) << g.kind;
        for (s32 i = 0; i < 9; i++) {
            for (s32 h = 0; h < 5; h++) EXPECT_EQ(t[i].height[h], g.units[i][h]) << g.kind << " unit " << i << " " << h;
        }
    }
    for (s32 k : {4, 9, 10}) EXPECT_EQ(aMNM_ground(k), nullptr) << k;
}

TEST(MonumentParts, ClockHands) {
    const struct {
        s32 kind, joint;
        // Angles split a full turn into 65536. At 3:30 the minute hand is at 32768 and the hour
        // hand at 16384 plus a twelfth of that, 2730, which makes 19114.
        s16 minute, hour;
        // The clock's hands turn about z with the sign reversed, joint 4 by the hour and joint 2
        // by the minute; the flower clock's turn about x with the sign kept. Joint 3 and the
        // windmill get no turn.
        s16 x, z;  // the turn added to a joint at rest
    } cases[] = {
        // 3:00 and 3:30 as the clock reads them.
        {aMNM_CLOCK, 4, 0, 16384, 0, -16384},        {aMNM_CLOCK, 2, 0, 16384, 0, 0},
        {aMNM_CLOCK, 4, (s16)32768, 19114, 0, -19114}, {aMNM_CLOCK, 2, (s16)32768, 19114, 0, (s16)32768},
        {aMNM_FLOWERCLOCK, 4, 0, 16384, 16384, 0},   {aMNM_FLOWERCLOCK, 2, (s16)32768, 19114, (s16)32768, 0},
        {aMNM_CLOCK, 3, 100, 200, 0, 0},             {aMNM_WINDMILL, 2, 100, 200, 0, 0},
    };
    for (const auto& c : cases) {
        s_xyz r = {0, 0, 0};
        aMNM_hand_rotation(c.kind, c.joint, c.minute, c.hour, &r);
        EXPECT_EQ(r.x, c.x) << c.kind << " " << c.joint;
        EXPECT_EQ(r.z, c.z) << c.kind << " " << c.joint;
        EXPECT_EQ(r.y, 0);
    }
}

TEST(MonumentParts, WindSpeedsAndNight) {
    const struct {
        // Up to 0.5 the speed equals the wind. Above that it rises three times as fast, so 0.75
        // gives 0.5 + 0.25 * 3 = 1.25, and it stops at 2.0. A negative wind passes through
        // unchanged.
        f32 wind, speed;
    } winds[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.49f, 0.49f}, {0.5f, 0.5f}, {0.75f, 1.25f}, {1.0f, 2.0f},
                 {1.2f, 2.0f}, {-0.5f, -0.5f}};
    for (const auto& w : winds) EXPECT_FLOAT_EQ(aMNM_wind_speed(w.wind), w.speed) << w.wind;
    const struct {
        // The light is on after 19:00:00 (68400) and until 4:59:59 (17999); 68400 and 18000
        // themselves are off.
        s32 sec, on;
    } nights[] = {{68400, 0}, {68401, 1}, {0, 1}, {17999, 1}, {18000, 0}, {43200, 0}};
    for (const auto& n : nights) EXPECT_EQ(aMNM_gaslight_on(n.sec), n.on) << n.sec;
}

TEST_F(Monuments, HeliportCueOnceAPlace) {
    common_data.time.now_sec = 12 * 3600;
    common_data.weather = 0;
    // fqrand draws 0 (under 1/64): the cue is taken.
    scripted_rand::Script script({0.0f, 0.0f, 0.0f, 0.0f});
    Structure_actor* s = build((u16)((s32)aMNM_ITEM + (s32)aMNM_HELIPORT), kUx, kUz);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(common_data.heli_se_flags & aSTR_HELI_REQUEST, aSTR_HELI_REQUEST);
    EXPECT_FLOAT_EQ(common_data.heli_se_pos.x, s->actor.world.position.x + 20.0f);
    EXPECT_FLOAT_EQ(common_data.heli_se_pos.z, s->actor.world.position.z + 20.0f);
    Actor_info_delete(info(), &s->actor, play());
    // The same place again asks nothing, even with the request cleared.
    common_data.heli_se_flags = 0;
    s = build((u16)((s32)aMNM_ITEM + (s32)aMNM_HELIPORT), kUx, kUz);
    EXPECT_EQ(common_data.heli_se_flags, 0);
    Actor_info_delete(info(), &s->actor, play());
    // Rain, the night or a draw of 1/64 and more ask nothing.
    const struct {
        // Each case spoils one condition and leaves the others good. 32399 is a second before
        // 9:00, 57600 is 16:00 exactly, and a draw of exactly 1/64 is already refused.
        s32 sec, weather;
        f32 draw;
    } cases[] = {{12 * 3600, 1, 0.0f}, {12 * 3600, 2, 0.0f}, {32399, 0, 0.0f}, {57600, 0, 0.0f}, {12 * 3600, 0, 1.0f / 64}};
    for (const auto& c : cases) {
        common_data.heli_se_flags = 0;
        // Without this the place remembered from the first heliport would silence the cue by
        // itself, and the cases would prove nothing.
        common_data.heli_se_pos = {0.0f, 0.0f, 0.0f};
        common_data.time.now_sec = c.sec;
        common_data.weather = (s16)c.weather;
        scripted_rand::Script again({c.draw, c.draw});
        s = build((u16)((s32)aMNM_ITEM + (s32)aMNM_HELIPORT), kUx, kUz);
        EXPECT_EQ(common_data.heli_se_flags, 0) << c.sec << " " << c.weather << " " << c.draw;
        Actor_info_delete(info(), &s->actor, play());
    }
    common_data.weather = 0;
}

}  // namespace
