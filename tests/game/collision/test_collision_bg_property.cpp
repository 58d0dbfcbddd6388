// Properties of the background check on random fields: no actor ends behind
// a wall face it stood in front of, and no result is NaN; corner handling of
// the finer (special) check.
#include "terrain_fixture.h"

#include <cmath>
#include <random>

using namespace terrain_test;

namespace {

u32 random_unit(std::mt19937& rng) {
    std::uniform_int_distribution<u32> h(0, 3), kind(0, 9);
    u32 base = h(rng);
    switch (kind(rng)) {
    case 0: {  // a slope from one side to the other
        u32 a = h(rng), b = h(rng);
        return unit(7, (a + b) / 2, a, a, b, b);
    }
    case 1: {  // a slate unit
        u32 a = h(rng), b = h(rng);
        return unit(7, a, a, a, b, b, 1);
    }
    default: return flat(7, base);
    }
}

struct Wall {
    f32 s[2], e[2], n[2], top_s, top_e;
};

// The terrain walls around a unit, as a check from there would see them.
std::vector<Wall> walls_around(s32 ux, s32 uz, s32 ext) {
    static mCoBG_UnitInfo square[25];
    static mCoBG_VecInf list;
    list = {};
    mCoBG_MakeSizeUnitInfo(square, ux, uz, 5);
    mCoBG_MakeUnitVector(&list, square, 5, ext, 1, 1, 0);
    std::vector<Wall> out;
    for (s32 i = 0; i < list.unit_count; i++) {
        const mCoBG_UnitVec& v = list.vec[i];
        out.push_back({{v.start[0], v.start[1]}, {v.end[0], v.end[1]}, {v.normal[0], v.normal[1]}, v.top_s, v.top_e});
    }
    return out;
}

f32 side(const Wall& w, f32 x, f32 z) { return (x - w.s[0]) * w.n[0] + (z - w.s[1]) * w.n[1]; }

// The point projects onto the segment (ends included).
bool within(const Wall& w, f32 x, f32 z) {
    f32 ab[2] = {w.e[0] - w.s[0], w.e[1] - w.s[1]};
    f32 ap = (x - w.s[0]) * ab[0] + (z - w.s[1]) * ab[1];
    f32 bp = (x - w.e[0]) * -ab[0] + (z - w.e[1]) * -ab[1];
    return ap >= 0.0f && bp >= 0.0f;
}

class TerrainProperty : public TerrainTest {};

TEST_F(TerrainProperty, NoActorEndsBehindAWallItStoodInFrontOf) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<f32> pos(120.0f, 520.0f), angle(0.0f, 6.2831853f), len(0.0f, 30.0f);
    s32 checked = 0;
    for (s32 trial = 0; trial < 1500; trial++) {
        FieldBuilder field(1, 1);
        for (s32 z = 0; z < 16; z++)
            for (s32 x = 0; x < 16; x++) field.set(x, z, random_unit(rng));
        s16 special = (s16)(trial & 1);
        f32 sx = pos(rng), sz = pos(rng);
        f32 sy = mCoBG_GetBgY_AngleS_FromWpos(nullptr, {sx, 0, sz}, 0.0f);
        f32 a = angle(rng), l = len(rng);
        xyz_t from = {sx, sy, sz}, to = {sx + l * std::sin(a), sy, sz + l * std::cos(a)};
        auto actor = make_actor((s16)50, from, to, (s16)(a * 10430.378f), true);
        xyz_t rev;
        mCoBG_BgCheckControll(&rev, actor.get(), 1, 0, special, 18.0f, 0.0f);
        const xyz_t& p = actor->world.position;
        ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << trial;
        ASSERT_FALSE(std::isnan(rev.x) || std::isnan(rev.y) || std::isnan(rev.z)) << trial;

        // The walls the actor stood in front of, within their segment and
        // not low enough to step over; a start already closer than its
        // radius to one of them is not a resting place and is skipped.
        std::vector<Wall> facing;
        bool resting = true;
        for (const Wall& w : walls_around((s32)(sx / 40.0f), (s32)(sz / 40.0f), special)) {
            f32 h = sy - 2.0f;
            if (w.top_s < h || w.top_e < h) continue;
            if (side(w, sx, sz) < 0.0f || !within(w, sx, sz)) continue;
            if (side(w, sx, sz) < 18.0f) resting = false;
            facing.push_back(w);
        }
        if (!resting) continue;
        for (const Wall& w : facing) {
            if (!within(w, p.x, p.z)) continue;
            checked++;
            EXPECT_GE(side(w, p.x, p.z), -0.05f)
                << "trial " << trial << " from (" << sx << ", " << sz << ") to (" << to.x << ", " << to.z
                << ") ended at (" << p.x << ", " << p.z << ") wall " << w.s[0] << "," << w.s[1] << " -> " << w.e[0]
                << "," << w.e[1] << " n " << w.n[0] << "," << w.n[1] << " tops " << w.top_s << "," << w.top_e
                << " sy " << sy << " y " << p.y << " special " << special;
        }
    }
    EXPECT_GT(checked, 100);  // the fields do put walls in the way
}

TEST_F(TerrainProperty, TheSpecialCheckKeepsActorsOffTheCornerOfABlock) {
    FieldBuilder field(1, 1);
    field.fill(5, 5, 7, 7, flat(7, 3));  // a raised square with its corner at (200, 200)
    const xyz_t moves[][2] = {
        {{180, 0, 180}, {190, 0, 190}}, {{185, 0, 170}, {192, 0, 186}}, {{170, 0, 186}, {186, 0, 192}},
        {{175, 0, 195}, {190, 0, 198}},
    };
    for (const auto& m : moves) {
        auto a = make_actor((s16)50, m[0], m[1], 0x6000, true);
        player_check(a.get());
        const xyz_t& p = a->world.position;
        f32 d = std::sqrt((p.x - 200) * (p.x - 200) + (p.z - 200) * (p.z - 200));
        EXPECT_GE(d, 18.0f - 0.01f) << p.x << ", " << p.z;
        EXPECT_TRUE(p.x < 200.0f || p.z < 200.0f) << "not on the block";
    }
}

}  // namespace
