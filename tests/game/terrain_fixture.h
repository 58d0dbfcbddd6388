// Shared set-up of the terrain tests: a field builder, cleared moving
// collisions and decal circles, and actors made ready for a check.
#pragma once
#include "field_builder.h"
#include "m_actor.h"
#include "m_collision_bg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace terrain_test {

// An actor that moved from `from` to `to` this frame, facing `facing`, on the
// ground (or not) at the end of its previous check.
inline std::unique_ptr<Actor> make_actor(s16 id, xyz_t from, xyz_t to, s16 facing, bool on_ground,
                                         bool in_water = false) {
    auto a = std::make_unique<Actor>();
    std::memset(a.get(), 0, sizeof(Actor));
    a->id = id;
    a->last_world_pos = from;
    a->world.position = to;
    a->shape_info.rot.y = facing;
    a->shape_info.move_bg_idx = -1;
    mCoBG_InitBgCheckClass(&a->bg_check);
    if (on_ground) a->bg_check.result |= mCoBG_RES_ON_GROUND;
    if (in_water) a->bg_check.result |= mCoBG_RES_IN_WATER;
    return a;
}

// The player's check: type 1, radius 18, offset 0, special flag 1.
inline xyz_t player_check(Actor* a) {
    xyz_t rev;
    mCoBG_BgCheckControll(&rev, a, 1, 0, 1, 18.0f, 0.0f);
    return rev;
}

class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        mCoBG_InitMoveBgData();
        mCoBG_InitDecalCircle();
        mCoBG_InitBlockBgCheckMode();
        mCoBG_WaveCos2BgCheck(0.0f);
    }
    void TearDown() override {
        mCoBG_InitMoveBgData();
        mCoBG_InitDecalCircle();
    }
};

inline u32 wall_count(const Actor* a) { return (a->bg_check.result & mCoBG_RES_WALL_COUNT_MASK) >> 11; }
inline u32 ground_attr(const Actor* a) { return (a->bg_check.result & mCoBG_RES_ATTR_MASK) >> 15; }

}  // namespace terrain_test
