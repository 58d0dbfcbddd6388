// The put-down search of the pockets: which units beside the player it
// offers when an edge, a fresh hole or trees stand in the way.
#include "terrain_fixture.h"
#include "submenu/m_tag_ovl.h"

#include <set>
#include <utility>

using namespace terrain_test;

namespace {

using Units = std::set<std::pair<s32, s32>>;

const Units kAround = {{4, 4}, {5, 4}, {6, 4}, {4, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}};

Units without(std::pair<s32, s32> unit) {
    Units u = kAround;
    u.erase(unit);
    return u;
}

// The units the search offers around a player standing on unit (5, 5),
// facing south, her own unit left out.
Units offered() {
    Actor player;
    std::memset(&player, 0, sizeof(player));
    player.world.position = {220.0f, 0.0f, 220.0f};
    xyz_t found[9];
    const s32 n = mTG_search_put_pos2(&player, found, 0, 1, 8, 1, 0, 0);
    Units out;
    for (s32 i = 0; i < n; i++) out.insert({(s32)found[i].x / 40, (s32)found[i].z / 40});
    return out;
}

TEST_F(TerrainTest, PuttingDownStopsAtTheEdgesOfTheUnitSheStandsOn) {
    struct {
        u32 attr;
        Units expected;
    } cases[] = {
        {7, kAround},                // plain ground: every unit around her
        {43, without({5, 4})},       // an edge on the north side
        {44, without({6, 5})},       // east
        {45, without({4, 5})},       // west
        {46, without({5, 6})},       // south
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attr);
        FieldBuilder field(1, 1);
        field.set(5, 5, flat(c.attr, 0));
        EXPECT_EQ(offered(), c.expected);
    }
}

TEST_F(TerrainTest, PuttingDownDoesNotReachOverAFreshHole) {
    FieldBuilder field(1, 1);
    // Between her unit's centre and the one south of it.
    xyz_t at = {220, 0, 240};
    ASSERT_EQ(mCoBG_RegistDecalCircle(&at, 10, 12.0f, 12.0f), 0);
    EXPECT_EQ(offered(), without({5, 6}));
}

TEST_F(TerrainTest, ThePutDownCheckSeesHolesAndTheWallsBetweenTrees) {
    struct {
        const char* name;
        std::pair<s32, s32> items[2];
        u16 item;
        xyz_t from, to;
        bool refused;
    } cases[] = {
        {"open ground", {{9, 9}, {9, 9}}, 0, {180, -20, 220}, {205, 0, 220}, false},
        {"to the rim of a hole", {{5, 5}, {5, 5}}, 0x0011, {180, -20, 220}, {205, 0, 220}, true},
        // The line between the centres (220, 220) and (260, 260) is crossed at (240, 240).
        {"between diagonal trees", {{5, 5}, {6, 6}}, 0x0801, {250, -20, 230}, {230, 0, 250}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldBuilder field(1, 1);
        for (const auto& u : c.items) field.item(u.first, u.second, c.item);
        EXPECT_EQ(mTG_check_wall_put_pos(c.from, c.to) != 0, c.refused);
    }
}

}  // namespace
