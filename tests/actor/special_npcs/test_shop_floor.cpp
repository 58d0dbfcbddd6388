// The shop floors: zones of every grid point and the routes, compared with a
// second transcription of the floor rules; every route ends at the player's
// zone; the movement choice at its bounds.
#include "actor/special_npcs/ac_shop_master.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Flat lists in the order the script prints them. A missing or short line leaves a list too small,
// so each test that uses one asserts its size first; without that, operator[] would read past the
// end.
struct FloorModel {
    std::vector<std::vector<s32>> zones;  // per shop, x outer, z inner
    std::vector<std::vector<s32>> next;   // per shop, row-major
    std::vector<std::vector<s32>> centres;  // per shop, x and z by zone
};

// The script runs once, at the first call, and later calls in the same process share the parsed
// result. A failed run is reported in whichever test asks first.
const FloorModel& model() {
    static FloorModel m = [] {
        FloorModel out;
        out.zones.resize(aNSC_SHOP_NUM);
        out.next.resize(aNSC_SHOP_NUM);
        out.centres.resize(aNSC_SHOP_NUM);
        const pi_test::CommandResult r = pi_test::run_command("'" + pi_test::python() + "' '" +
                                                              pi_test::tools_dir() + "/shop_floor_oracle.py'");
        EXPECT_EQ(r.status, 0) << r.output;
        std::istringstream lines(r.output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string what;
            // A blank or one-word line leaves shop at -1 and is skipped. When the second word is
            // not a number the stream has already failed, so the inner loop reads nothing from
            // that line.
            s32 shop = -1;
            words >> what >> shop;
            if (shop < 0 || shop >= aNSC_SHOP_NUM) continue;
            std::string w;
            while (words >> w) {
                // The bar is only a separator, and std::stoi would throw on it. In the push below,
                // a first word other than zones or next counts as centres.
                if (w == "|") continue;
                (what == "zones" ? out.zones : what == "next" ? out.next : out.centres)[shop].push_back(std::stoi(w));
            }
        }
        return out;
    }();
    return m;
}

const s32 kGrid = 60;  // 0, 10 .. 590 on both axes

TEST(ShopFloor, EveryGridPointFallsInTheModelsZone) {
    for (s32 shop = 0; shop < aNSC_SHOP_NUM; shop++) {
        const std::vector<s32>& want = model().zones[shop];
        ASSERT_EQ(want.size(), static_cast<size_t>(kGrid * kGrid)) << "shop " << shop;
        for (s32 xi = 0; xi < kGrid; xi++) {
            for (s32 zi = 0; zi < kGrid; zi++) {
                const f32 x = 10.0f * xi, z = 10.0f * zi;
                // The inner axis is z, so x 20 and z 50 give xi 2, zi 5 and index 2 * 60 + 5 =
                // 125. Asserting stops at the first mismatch, where one shifted border could
                // otherwise report many points.
                ASSERT_EQ(aNSC_floors[shop].get_zone(x, z), want[xi * kGrid + zi])
                    << "shop " << shop << " at (" << x << ", " << z << ")";
            }
        }
    }
}

TEST(ShopFloor, NextZoneTablesMatchCellByCell) {
    for (s32 shop = 0; shop < aNSC_SHOP_NUM; shop++) {
        const aNSC_floor& f = aNSC_floors[shop];
        const std::vector<s32>& want = model().next[shop];
        ASSERT_EQ(want.size(), static_cast<size_t>(f.zone_num * f.zone_num)) << "shop " << shop;
        for (s32 c = 0; c < f.zone_num; c++) {
            for (s32 p = 0; p < f.zone_num; p++) {
                // The call takes the player's zone before the clerk's, while the model's rows are
                // clerk zones: with 5 zones, clerk 2 and player 3 are cell 13.
                EXPECT_EQ(aNSC_get_next_zone(shop, p, c), want[c * f.zone_num + p])
                    << "shop " << shop << " clerk " << c << " player " << p;
            }
        }
    }
}

// From any clerk zone the route reaches every player zone, each step to a
// zone sharing a border, without passing a zone twice.
TEST(ShopFloor, EveryRouteReachesThePlayerWithoutACycle) {
    for (s32 shop = 0; shop < aNSC_SHOP_NUM; shop++) {
        const aNSC_floor& f = aNSC_floors[shop];
        for (s32 c = 0; c < f.zone_num; c++) {
            for (s32 p = 0; p < f.zone_num; p++) {
                std::set<s32> seen{c};
                s32 at = c;
                while (at != p) {
                    at = aNSC_get_next_zone(shop, p, at);
                    // Also what bounds the walk: each step must add a new zone, so a cell that
                    // leads back, even to the start, or keeps the clerk in place short of the
                    // player ends the test instead of looping for ever.
                    ASSERT_TRUE(seen.insert(at).second)
                        << "shop " << shop << " from " << c << " to " << p << " loops at " << at;
                }
            }
        }
    }
}

TEST(ShopFloor, CentresMatchAndLieInTheirOwnZones) {
    for (s32 shop = 0; shop < aNSC_SHOP_NUM; shop++) {
        const aNSC_floor& f = aNSC_floors[shop];
        ASSERT_EQ(model().centres[shop].size(), static_cast<size_t>(2 * f.zone_num)) << shop;
        for (s32 zone = 0; zone < f.zone_num; zone++) {
            EXPECT_EQ(f.centre[zone][0], model().centres[shop][2 * zone]) << shop << " zone " << zone;
            EXPECT_EQ(f.centre[zone][1], model().centres[shop][2 * zone + 1]) << shop << " zone " << zone;
            // Independent of the model: a clerk standing on a centre must be counted in that same
            // zone, or arriving there would not match the zone the centre belongs to.
            EXPECT_EQ(f.get_zone(f.centre[zone][0], f.centre[zone][1]), zone) << "shop " << shop;
        }
    }
}

// Points at or near zone borders, finer than the model's 10-unit grid, to fix which side owns an
// edge. In DEPART x 359.9 gives zone 6 and 360.0 gives 8, so that edge belongs to the higher side.
TEST(ShopFloor, BoundariesTheRulesName) {
    struct Case {
        s32 shop;
        f32 x, z;
        s32 zone;
    } cases[] = {
        {aNSC_SHOP_SUPER, 39.9f, 119.9f, 0},    // truncation towards zero
        {aNSC_SHOP_SUPER, 119.9f, 0.0f, 0},     // int(79.9) / 80
        {aNSC_SHOP_SUPER, 120.0f, 0.0f, 1},
        {aNSC_SHOP_DEPART, 359.9f, 420.0f, 6},
        {aNSC_SHOP_DEPART, 360.0f, 420.0f, 8},
        {aNSC_SHOP_DEPART, 239.9f, 500.0f, 10},
        {aNSC_SHOP_DEPART, 279.9f, 500.0f, 11},
        {aNSC_SHOP_DEPART, 200.1f, 440.0f, 10},
        {aNSC_SHOP_DEPART, 160.1f, 440.0f, 9},
        {aNSC_SHOP_CONV, 360.0f, 199.9f, 10},
        {aNSC_SHOP_CONV, 359.9f, 199.9f, 7},
        {aNSC_SHOP_FIRST, 119.9f, 179.9f, 1},
        {aNSC_SHOP_FIRST, 120.0f, 159.9f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aNSC_floors[c.shop].get_zone(c.x, c.z), c.zone) << c.shop << " (" << c.x << ", " << c.z << ")";
    }
    // The department store's routes are authored, not shortest.
    EXPECT_EQ(aNSC_get_next_zone(aNSC_SHOP_DEPART, 9, 0), 1);
    // Each answer is the clerk zone of the next call, so the three lines follow one route: 0, 1,
    // 2, 9.
    EXPECT_EQ(aNSC_get_next_zone(aNSC_SHOP_DEPART, 9, 1), 2);
    EXPECT_EQ(aNSC_get_next_zone(aNSC_SHOP_DEPART, 9, 2), 9);
    // A zone off the table keeps the clerk where he is.
    EXPECT_EQ(aNSC_get_next_zone(aNSC_SHOP_SUPER, -1, 3), 3);
    EXPECT_EQ(aNSC_get_next_zone(aNSC_SHOP_FIRST, 2, 4), 4);
}

// The z limits are strict: with the clerk in zone 3 of FIRST, 280.0 gives 0 and 280.1 gives 1. The
// clerk's zone has to fit too, as zone 2 gives 0 even at 300. Zone 4 of DEPART works the other way
// round, with z below 120 giving 1.
TEST(ShopFloor, SafeZones) {
    struct Case {
        s32 shop, clerk_zone;
        f32 player_z;
        s32 safe;
    } cases[] = {
        {aNSC_SHOP_FIRST, 3, 280.1f, 1},  {aNSC_SHOP_FIRST, 3, 280.0f, 0},  {aNSC_SHOP_FIRST, 2, 300.0f, 0},
        {aNSC_SHOP_CONV, 8, 280.1f, 1},   {aNSC_SHOP_CONV, 7, 300.0f, 0},   {aNSC_SHOP_SUPER, 24, 440.1f, 1},
        {aNSC_SHOP_SUPER, 25, 440.1f, 1}, {aNSC_SHOP_SUPER, 25, 440.0f, 0}, {aNSC_SHOP_SUPER, 23, 500.0f, 0},
        {aNSC_SHOP_DEPART, 7, 520.1f, 1}, {aNSC_SHOP_DEPART, 7, 520.0f, 0}, {aNSC_SHOP_DEPART, 4, 119.9f, 1},
        {aNSC_SHOP_DEPART, 4, 120.0f, 0}, {aNSC_SHOP_DEPART, 7, 100.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aNSC_check_safe_zone(c.shop, c.clerk_zone, c.player_z), c.safe)
            << c.shop << " zone " << c.clerk_zone << " z " << c.player_z;
    }
}

// Below 60 the result is 80. From 60 it is 81 in the player's own zone and 82 towards another;
// from 90 it is 83 or 84, unless the open flag holds it at 81 or 82. A timer of 0 gives 80 even at
// 300, while -1 and 5 let the choice go on. The contact row differs from "walking on" in its first
// flag alone, yet gives 80 instead of 84.
TEST(ShopFloor, MovementChoice) {
    struct Case {
        const char* what;
        aNSC_move_view v;
        s32 action, target;
    } cases[] = {
        {"contact", {true, true, false, 200.0f, -1, 1, 2, false, 82, false, false, 0.0f}, 80, aNSC_TARGET_KEEP},
        {"no player", {false, false, false, 200.0f, -1, 1, 2, false, 84, false, false, 0.0f}, 84, aNSC_TARGET_KEEP},
        {"safe zone", {false, true, true, 200.0f, -1, 1, 2, false, 84, false, false, 0.0f}, 80, aNSC_TARGET_KEEP},
        {"59.9", {false, true, false, 59.9f, -1, 1, 1, false, 81, false, false, 0.0f}, 80, aNSC_TARGET_KEEP},
        {"timer 0", {false, true, false, 300.0f, 0, 1, 2, false, 84, false, false, 0.0f}, 80, aNSC_TARGET_KEEP},
        {"60 same zone", {false, true, false, 60.0f, -1, 1, 1, false, 80, false, false, 0.0f}, 81, aNSC_TARGET_OWN},
        {"89.9 same zone", {false, true, false, 89.9f, 5, 1, 1, false, 80, false, false, 0.0f}, 81, aNSC_TARGET_OWN},
        {"90 same zone", {false, true, false, 90.0f, -1, 1, 1, false, 80, false, false, 0.0f}, 83, aNSC_TARGET_OWN},
        {"90 same zone open", {false, true, false, 90.0f, -1, 1, 1, true, 80, false, false, 0.0f}, 81, aNSC_TARGET_OWN},
        {"89.9 other zone", {false, true, false, 89.9f, -1, 1, 2, false, 80, false, false, 0.0f}, 82, aNSC_TARGET_NEXT},
        {"90 other zone", {false, true, false, 90.0f, -1, 1, 2, false, 80, false, false, 0.0f}, 84, aNSC_TARGET_NEXT},
        {"90 other zone open", {false, true, false, 90.0f, -1, 1, 2, true, 80, false, false, 0.0f}, 82, aNSC_TARGET_NEXT},
        // A zone walk under way keeps its target until a centre is reached.
        {"walking on", {false, true, false, 200.0f, -1, 1, 2, false, 82, false, false, 0.0f}, 84, aNSC_TARGET_KEEP},
        {"running on", {false, true, false, 60.0f, -1, 1, 2, false, 84, false, false, 0.0f}, 82, aNSC_TARGET_KEEP},
    };
    for (const Case& c : cases) {
        s32 target = -1;
        EXPECT_EQ(aNSC_choose_move(c.v, &target), c.action) << c.what;
        // Action and target are separate results: in "running on" the action drops from 84 to 82
        // while the target is kept.
        EXPECT_EQ(target, c.target) << c.what;
    }
}

// Exactly 0x4000 either way is not yet beyond. The difference has to wrap at 16 bits: from 0x7000
// to -0x5000, which is 0xB000 unsigned, is 0x4000 and so false, where a plain 32-bit subtraction
// would give 0xC000. One unit further, -0x4FFF, gives 0x4001 and true.
TEST(ShopFloor, QuarterTurnEdgeBothWays) {
    struct Case {
        s16 facing, to_player;
        bool beyond;
    } cases[] = {
        {0, 0x4000, false},
        {0, 0x4001, true},
        {0, -0x4000, false},
        {0, -0x4001, true},
        {static_cast<s16>(0x7000), static_cast<s16>(-0x5000), false},  // 0x2000 across the half turn
        {static_cast<s16>(0x7000), static_cast<s16>(-0x4FFF), true},
        {static_cast<s16>(-0x7000), 0x3000, true},
        {static_cast<s16>(-0x7000), 0x5000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aNSC_beyond_quarter(c.facing, c.to_player), c.beyond) << c.facing << " -> " << c.to_player;
    }
}

}  // namespace
