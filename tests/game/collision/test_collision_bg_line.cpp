// Line checks through laid-out terrain.
#include "terrain_fixture.h"

#include <cmath>

using namespace terrain_test;

namespace {

// Lays out small fields and sends segments through mCoBG_LineCheck_RemoveFg, checking its result
// bits and the correction it writes. A table covers wall faces (select 1) and ground (select 2),
// met from the front and from behind, with a tree counting under both. Single calls then cover the
// removal test, a near-zero length and water (select 4). The line check takes no field argument,
// so each test has to build its field first.
class TerrainLine : public TerrainTest {};

// When want is 0, stop equals e, because the correction must then be zero.
struct LineCase {
    const char* name;
    xyz_t s, e;
    s32 select;
    s32 want;
    xyz_t stop;  // where the end is brought back to (when something is hit)
};

TEST_F(TerrainLine, SegmentsStopAtFacesGroundAndColumns) {
    FieldBuilder field(1, 1);
    field.fill(5, 0, 15, 15, flat(7, 2));   // a step of 20 at x = 200 facing -x
    // Heights count in tens, so the ground climbs 20 over 40 units: at x = 110 it lies at 20 * 30
    // / 40 = 15, where the slope case stops.
    field.set(2, 8, unit(7, 1, 0, 0, 2, 2));  // a slope rising along +x at (80..120, 320..360)
    field.item(2, 12, 0x0801);              // a tree at (100, 500): top 30, radius 19
    field.set(1, 2, flat(51, 0));           // attribute walls (no faces)
    const LineCase cases[] = {
        {"into the step's face", {180, 10, 100}, {220, 10, 100}, 1, 1, {200, 10, 100}},
        {"out of the face from behind", {220, 10, 100}, {180, 10, 100}, 1, 0, {180, 10, 100}},
        {"over the step", {180, 30, 100}, {220, 30, 100}, 1, 0, {220, 30, 100}},
        {"down onto flat ground", {100, 20, 100}, {100, -20, 100}, 2, 2, {100, 0, 100}},
        {"up through flat ground", {100, -20, 100}, {100, 20, 100}, 2, 0, {100, 20, 100}},
        {"down onto the slope", {110, 40, 340}, {110, -40, 340}, 2, 2, {110, 15, 340}},
        {"up through the slope", {110, -40, 340}, {110, 40, 340}, 2, 0, {110, 40, 340}},
        {"attribute walls", {60, 10, 100}, {20, 10, 100}, 1, 0, {20, 10, 100}},
        {"into the tree", {60, 10, 500}, {100, 10, 500}, 1, 1, {81, 10, 500}},
        {"down onto the tree's top", {100, 60, 500}, {100, 10, 500}, 2, 2, {100, 30, 500}},
        {"beside the tree, through its top height", {160, 60, 500}, {160, 10, 500}, 2, 0, {160, 10, 500}},
    };
    for (const LineCase& c : cases) {
        xyz_t rev;
        s32 got = mCoBG_LineCheck_RemoveFg(&rev, nullptr, c.select, c.s.x, c.s.y, c.s.z, c.e.x, c.e.y, c.e.z);
        EXPECT_EQ(got, c.want) << c.name;
        // rev is an offset from the end, not a position: the step case ends at x = 220 and stops
        // at 200, so rev.x is -20.
        EXPECT_NEAR(c.e.x + rev.x, c.stop.x, 0.01f) << c.name;
        EXPECT_NEAR(c.e.y + rev.y, c.stop.y, 0.01f) << c.name;
        EXPECT_NEAR(c.e.z + rev.z, c.stop.z, 0.01f) << c.name;
    }
    // The removal test leaves the tree out.
    xyz_t rev;
    // A nonzero answer drops the item, so the segment that gave 1 in the table now gives 0.
    auto no_trees = [](u16 item) -> s32 { return item == 0x0801; };
    EXPECT_EQ(mCoBG_LineCheck_RemoveFg(&rev, no_trees, 1, 60, 10, 500, 100, 10, 500), 0);
}

TEST_F(TerrainLine, ZeroLengthAndWaterBits) {
    FieldBuilder field(1, 1);
    field.fill(0, 8, 15, 15, flat(24, 0));  // sea from z = 320
    // Starts nonzero so that the zeros below prove the call wrote them.
    xyz_t rev = {5, 5, 5};
    EXPECT_EQ(mCoBG_LineCheck_RemoveFg(&rev, nullptr, 7, 10, 10, 10, 10.005f, 10, 10), 0);
    EXPECT_EQ(rev.x, 0.0f);
    EXPECT_EQ(rev.y, 0.0f);
    // Bit 4 needs only a crossing of the band around height 20, even over land; bit 8 needs the
    // end to lie over a water unit, as at z = 400.
    EXPECT_EQ(mCoBG_LineCheck_RemoveFg(nullptr, nullptr, 4, 100, 30, 100, 100, 10, 100), 4) << "through 19..21";
    EXPECT_EQ(mCoBG_LineCheck_RemoveFg(nullptr, nullptr, 4, 100, 18, 400, 100, 10, 400), 8) << "ends in water";
    EXPECT_EQ(mCoBG_LineCheck_RemoveFg(nullptr, nullptr, 4, 100, 18, 100, 100, 10, 100), 0) << "dry land";
}

}  // namespace
