// The event booths, field props and decorations on the structure bench:
// every item made as its profile with its marker, the raised-ground
// goldens of each family, the block rule, the dump's talk, the designer's
// car's colour and sparkles, the lotus's dates, palettes and cast shake,
// the moving platform and the sample actor.
#include "building_rig.h"

#include "actor/structures/ac_booth.h"
#include "actor/structures/ac_decoration.h"
#include "actor/structures/ac_mbg.h"
#include "actor/structures/ac_mikuji.h"
#include "actor/structures/ac_sample.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "collision/collision_neighbours.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "pc_settings.h"
#include "scripted_rand.h"
#include "services/m_controller.h"
#include "services/m_lib.h"

#include <chrono>
#include <cmath>
#include <vector>

using namespace structure_bench;
using namespace building_rig;

namespace {

// The unit most tests build on. Units are 40 apart, and the dump's test also looks at five more
// units toward -x and toward -z (15 to 20 on both axes), so the spot needs that much field around
// it.
constexpr s32 kUx = 20, kUz = 20;

std::vector<s32> sparkle_args;
// Stands in for the game's effect maker. Kind and item must both match, so other effects, or
// sparkles made for another item, do not count. Only arg0 is kept, in call order.
void record_effect(s32 kind, xyz_t, s32, s16, Game*, u16 item, s16 arg0, s16) {
    if (kind == aSCR_SPARKLE_EFFECT && item == aSCR_ITEM) sparkle_args.push_back(arg0);
}

// Each test builds a prop on the home unit, runs it frame by frame with move(), and reads back
// what it left behind: the item on the unit, the collision words, the recorded ground offsets or
// the chosen talk. Looping tests delete the actor at the end of a pass, so the next row starts on
// a free unit.
class FieldProps : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        sparkle_args.clear();
        effects_ = {};
        effects_.effect_make_proc = record_effect;
        // The clip points into the fixture itself, so TearDown has to clear it before the fixture
        // goes. The other effect procs stay null after the reset above; record_effect is the one
        // that can be called.
        CLIP(CLIP_EFFECT) = &effects_;
        // Block (1, 1) is the one holding the home unit. With the player there a prop survives its
        // move; the block test sets block_x to 2 to send it away.
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
        // The setting is global and outlives the test, so its old value is kept here and put back
        // in TearDown.
        seamless_ = g_pc_settings.seamless_blocks;
        g_pc_settings.seamless_blocks = 0;
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        g_pc_settings.seamless_blocks = seamless_;
        BuildingBench::TearDown();
    }
    Effect_clip effects_;
    s32 seamless_ = 0;
};

TEST_F(FieldProps, EveryItemIsMadeAsItsProfileWithItsMarker) {
    const struct {
        u16 item;
        s16 profile;
        u16 marker;
    } rows[] = {
        {0x5828, aSCR_PROFILE, aSCR_DOOR_ITEM}, {0x582A, aGOZ_PROFILE, aGOZ_DOOR_ITEM},
        {0x582B, aGOZ_PROFILE, aGOZ_DOOR_ITEM}, {0x582D, aYAT_PROFILE, aYAT_DOOR_ITEM},
        {0x582E, aYAT_PROFILE, aYAT_DOOR_ITEM}, {0x582F, aTUK_PROFILE, aTUK_DOOR_ITEM},
        {0x5830, aTUK_PROFILE, aTUK_DOOR_ITEM}, {0x5831, aMKJ_PROFILE, aMKJ_DOOR_ITEM},
        {0x5834, aTAM_PROFILE, aTAM_DOOR_ITEM}, {0x5835, aTAM_PROFILE, aTAM_DOOR_ITEM},
        {0x5836, aKAG_PROFILE, aKAG_DOOR_ITEM}, {0x5837, aKAG_PROFILE, aKAG_DOOR_ITEM},
        {0x583A, aKOI_PROFILE, aKOI_DOOR_ITEM}, {0x583B, aDUM_PROFILE, aDUM_DOOR_ITEM},
        {0x5841, aLOT_PROFILE, aLOT_DOOR_ITEM}, {0x5845, aGHOG_PROFILE, aGHOG_DOOR_ITEM},
        {0x580D, 83, 0xFFFF},                   {0x580E, 84, 0xFFFF},
        {0x580F, 84, 0xFFFF},                   {0x584E, 197, 0xF135},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.item);
        Structure_actor* s = build(r.item, kUx, kUz);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->actor.id, r.profile);
        EXPECT_EQ(s->actor.fg_name, r.item);
        // The marker is read after one frame of the actor, while its id and fg_name are checked
        // straight after it is made.
        move(s);
        EXPECT_EQ(item_at(kUx, kUz), r.marker);
        s->actor.draw(&s->actor, play());  // unfilled models: nothing drawn, nothing read
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(FieldProps, VariantsTakeTheirKindsAndPalettes) {
    const struct {
        u16 item;
        s32 variant;  // action (baskets, balls), ivalue2 (benches, stalls)
        bool in_action;
        s32 palette;  // ivalue1, -1 none kept
    } rows[] = {
        {0x5836, 0, true, 76},  {0x5837, 1, true, 77},  {0x5834, 0, true, 76},   {0x5835, 1, true, 77},
        {0x582F, 0, false, 71}, {0x5830, 1, false, 72}, {0x582D, 0, false, -1},  {0x582E, 1, false, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.item);
        Structure_actor* s = build(r.item, kUx, kUz);
        ASSERT_NE(s, nullptr);
        // The variant number sits in a different field by family: for 0x5837 the 1 is read from
        // action, for 0x5830 from ivalue2.
        EXPECT_EQ(r.in_action ? s->action : s->ivalue2, r.variant);
        if (r.palette >= 0) {
            EXPECT_EQ(s->ivalue1, r.palette);
        }
        Actor_info_delete(info(), &s->actor, play());
    }
    for (u16 item : {(u16)0x582A, (u16)0x582B}) {
        Structure_actor* s = build(item, kUx, kUz);
        ASSERT_NE(s, nullptr);
        // Here the variant is a plain number carried in a pointer field, so it is cast back rather
        // than followed. It equals the item's low bit: 0 for 0x582A and 1 for 0x582B.
        EXPECT_EQ((s32)(uintptr_t)s->pvalue0, item & 1) << std::hex << item;
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(FieldProps, BasketsAndBenchesRaiseTheirHomeUnit) {
    const struct {
        u16 item;
        s32 raise;  // collision steps of the centre
    } rows[] = {{0x5836, 10}, {0x5837, 10}, {0x582F, 6}, {0x5830, 6}, {0x5834, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.item);
        s32 ux = 0, uz = 0;
        ASSERT_TRUE(mFI_Wpos2UtNum(&ux, &uz, centre(kUx, kUz)));
        // A pointer into the live collision table. The word is zeroed before the build, so the
        // height read afterwards comes from this prop alone and not from the ground or the row
        // before.
        u32* col = mFI_UtNum2UtCol(ux, uz);
        *col = 0;
        Structure_actor* s = build(r.item, kUx, kUz);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ((s32)mCoBG_ColCenter(*col), r.raise);
        // The attribute is the top six bits of the word. As the word started at zero, a non-zero
        // attribute written along with the height would show here.
        EXPECT_EQ(*col >> 26, 0u) << "the unit keeps its attribute";
        Actor_info_delete(info(), &s->actor, play());
    }
}

// One raised unit of a golden: its place from the home unit and its record.
struct Unit {
    s16 dx, dz;
    struct mCoBG_unit_offset record;
};
// The place comes first, then the five heights in the record's own order, then its last field; the
// attribute is 100 in each row. U(40, 0, 8, 8, 8, 8, 0, 1) is the unit one step toward +x, with
// four heights of 8, the fifth 0 and a last field of 1.
#define U(dx, dz, c, a, b, d, e, sl) {dx, dz, {100, {c, a, b, d, e}, sl}}

// Compares by index, so the order in which a prop lays its units is part of the golden. The size
// is asserted first because the loop indexes the recorded list; that assert leaves this helper
// only, not the calling test.
void expect_ground(const std::vector<Unit>& want, xyz_t home) {
    ASSERT_EQ(rec().offsets.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, home.x + want[i].dx);
        EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, home.z + want[i].dz);
        // Both sides are compared in packed form, so one number covers the attribute, all five
        // heights and the last field.
        EXPECT_EQ(rec().offsets[i].value, aSTR_unit_offset_value(&want[i].record));
    }
}

TEST_F(FieldProps, RaisedGroundGoldens) {
    const struct {
        u16 item;
        std::vector<Unit> units;
    } cases[] = {
        {0x582D,  // left stall: units 0 and 8 left out, rows 40 apart from the home row
         {U(0, 0, 8, 0, 8, 8, 8, 1), U(40, 0, 8, 8, 8, 8, 0, 1), U(-40, 40, 8, 0, 8, 8, 8, 1),
          U(0, 40, 8, 8, 8, 8, 8, 0), U(40, 40, 8, 8, 8, 0, 8, 1), U(-40, 80, 8, 8, 0, 8, 8, 1),
          U(0, 80, 8, 8, 8, 0, 8, 1)}},
        {0x582E,  // right stall: units 2 and 6 left out
         {U(-40, 0, 8, 0, 8, 8, 8, 1), U(0, 0, 8, 8, 8, 8, 0, 1), U(-40, 40, 8, 8, 0, 8, 8, 1),
          U(0, 40, 8, 8, 8, 8, 8, 0), U(40, 40, 8, 8, 8, 8, 0, 1), U(0, 80, 8, 8, 0, 8, 8, 1),
          U(40, 80, 8, 8, 8, 0, 8, 1)}},
        {0x582A,
         {U(-40, -40, 0, 0, 0, 0, 0, 0), U(0, -40, 2, 0, 2, 2, 2, 1), U(40, -40, 2, 2, 2, 2, 0, 1),
          U(-40, 0, 2, 0, 2, 2, 2, 1), U(0, 0, 2, 2, 2, 2, 2, 0), U(40, 0, 2, 2, 2, 0, 2, 1),
          U(-40, 40, 2, 2, 0, 2, 2, 1), U(0, 40, 2, 2, 2, 0, 2, 1), U(40, 40, 0, 0, 0, 0, 0, 0)}},
        {0x582B,
         {U(-40, -40, 2, 0, 2, 2, 2, 1), U(0, -40, 2, 2, 2, 2, 0, 1), U(40, -40, 0, 0, 0, 0, 0, 0),
          U(-40, 0, 2, 2, 0, 2, 2, 1), U(0, 0, 2, 2, 2, 2, 2, 0), U(40, 0, 2, 2, 2, 2, 0, 1),
          U(-40, 40, 0, 0, 0, 0, 0, 0), U(0, 40, 2, 2, 0, 2, 2, 1), U(40, 40, 2, 2, 2, 0, 2, 1)}},
        {0x5828,  // the car: rows from +z, units 2 and 6 left out
         {U(-40, 40, 3, 3, 0, 3, 3, 1), U(0, 40, 3, 3, 3, 0, 3, 1), U(-40, 0, 3, 0, 3, 3, 3, 1),
          U(0, 0, 6, 3, 3, 3, 3, 0), U(40, 0, 3, 3, 3, 0, 3, 1), U(0, -40, 3, 0, 3, 3, 3, 1),
          U(40, -40, 3, 3, 3, 3, 0, 1)}},
        {0x5845, {U(0, 0, 2, 2, 2, 2, 2, 0), U(40, 0, 2, 2, 2, 2, 2, 0)}},
        {0x5831,
         {U(0, 40, 2, 0, 2, 2, 2, 1), U(40, 40, 6, 6, 6, 6, 0, 1), U(0, 80, 2, 2, 0, 2, 2, 1),
          U(40, 80, 2, 2, 2, 0, 2, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.item);
        // The ground is raised while the prop is being built, with no move needed, so the list
        // must be emptied before build() or the previous case's units would be counted too.
        rec().clear();
        Structure_actor* s = build(c.item, kUx, kUz);
        ASSERT_NE(s, nullptr);
        // Places are measured from the home position, not the world position, which a prop may
        // shift: the dump's world x is 40 less than its home x.
        expect_ground(c.units, s->actor.home.position);
        Actor_info_delete(info(), &s->actor, play());
    }
}
#undef U

TEST_F(FieldProps, TheDumpIsAWalledPenOpenAtTwoUnits) {
    const xyz_t home = centre(kUx, kUz);
    // The centre height of a unit's collision word.
    auto height = [&](s32 b, s32 d) {
        s32 ux = 0, uz = 0;
        // b counts units toward -x and d toward -z from the home unit, so b = 2, d = 0 is 80 to
        // the -x side in the home row.
        EXPECT_TRUE(mFI_Wpos2UtNum(&ux, &uz, {home.x - 40.0f * b, 0.0f, home.z - 40.0f * d}));
        return (s32)mCoBG_ColCenter(*mFI_UtNum2UtCol(ux, uz));
    };
    // Heights are taken before the build so that the walls are judged by their rise over the
    // bench's own ground, whatever that is.
    s32 before[6][6];
    for (s32 d = 0; d < 6; d++)
        for (s32 b = 0; b < 6; b++) before[d][b] = height(b, d);
    Structure_actor* s = build(aDUM_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->actor.world.position.x, home.x - 40.0f);
    // Row 0 is the home row and later rows go toward -z; within a row, reading left to right goes
    // toward -x. The two dots in row 0 (b = 2 and 3) are the opening, and the dots in rows 1 to 4
    // are the floor, which must keep its old height.
    const char* wall[6] = {"XX..XX", "X....X", "X....X", "X....X", "X....X", "XXXXXX"};
    for (s32 d = 0; d < 6; d++) {
        for (s32 b = 0; b < 6; b++) {
            if (wall[d][b] == 'X') {
                EXPECT_GT(height(b, d), before[d][b]) << b << "," << d;
            } else {
                EXPECT_EQ(height(b, d), before[d][b]) << b << "," << d;
            }
        }
    }
    Actor_info_delete(info(), &s->actor, play());
}

TEST_F(FieldProps, BoothsGoWithThePlayersBlockTheGroundhogStageStays) {
    const struct {
        u16 item;
        bool goes;
    } cases[] = {{0x582D, true}, {0x582A, true}, {0x583B, true}, {0x5828, true}, {0x5845, false},
                 {0x5836, true}, {0x5834, true}, {0x5831, true}, {0x582F, true}, {0x583A, false},
                 {0x5841, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.item);
        // The previous row left the player in block 2, so he is put back before the next prop is
        // built and moved.
        play()->block_table.block_x = 1;
        Structure_actor* s = build(c.item, kUx, kUz);
        ASSERT_NE(s, nullptr);
        move(s);
        ASSERT_NE(s->actor.move, nullptr) << "stays in its own block";
        play()->block_table.block_x = 2;
        move(s);
        // A cleared move pointer is the sign that the actor has deleted itself.
        EXPECT_EQ(s->actor.move == nullptr, c.goes);
        g_pc_settings.seamless_blocks = 1;
        // A prop that went has already been deleted by its own move, so only one that stayed is
        // deleted by hand.
        if (!c.goes) Actor_info_delete(info(), &s->actor, play());
        g_pc_settings.seamless_blocks = 0;
    }
}

// A full turn is 65536, so 8192 is 45 degrees. The limit itself is refused on both sides while
// 8191 passes; level with the dump (dz 0) still counts as in front, and one unit behind does not.
TEST_F(FieldProps, TheDumpTalksOnlyInFrontWithin45Degrees) {
    Structure_actor* s = build(aDUM_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    move(s);
    const xyz_t w = s->actor.world.position;
    const struct {
        f32 dz;
        s16 angle;
        bool talks;
    } cases[] = {{0.0f, 0, true},     {40.0f, 8191, true},    {40.0f, -8191, true}, {40.0f, 8192, false},
                 {40.0f, -8192, false}, {-1.0f, 0, false},    {-40.0f, 0, false}};
    Player_actor* p = player(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dz << " " << c.angle);
        p->actor.world.position = {w.x, w.y, w.z + c.dz};
        // The player always faces the dump, so his own facing cannot be what refuses a case.
        p->actor.shape_info.rot.y = search_position_angleY(&p->actor.world.position, &w);
        // Written by hand, apart from where the player stands: he is straight ahead in each case,
        // and this field alone carries the angle under test.
        s->actor.player_angle_y = c.angle;
        EXPECT_EQ(aDUM_player_in_front(&s->actor, &p->actor), c.talks ? 1 : 0);
        // The button is down for a single move. The front check was just called directly, and the
        // same case must now give the same answer through the whole frame.
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        EXPECT_EQ(chosen_talk(&s->actor), c.talks ? aDUM_MSG : -1);
    }
}

TEST(DesignersCar, ColourFromDullBrownToWhite) {
    const struct {
        s32 polish;
        // Each channel goes in a straight line from its dull value to 255, with the fraction
        // dropped. At polish 50 red is 150 + 105 x 0.5 = 202.5, giving 202; at 99 all three come
        // to 253.
        u8 r, g, b;
    } cases[] = {{0, 150, 120, 100}, {50, 202, 187, 177}, {99, 253, 253, 253}, {100, 255, 255, 255}};
    for (const auto& c : cases) {
        aSCR_event_area area = {c.polish, 0};
        u8 rgb[3];
        aSCR_colour(&area, rgb);
        EXPECT_EQ(rgb[0], c.r) << c.polish;
        EXPECT_EQ(rgb[1], c.g) << c.polish;
        EXPECT_EQ(rgb[2], c.b) << c.polish;
    }
    u8 rgb[3];
    // Without an event area the car has the colour of polish 0.
    aSCR_colour(nullptr, rgb);
    EXPECT_EQ(rgb[0], 150);
    EXPECT_EQ(rgb[1], 120);
    EXPECT_EQ(rgb[2], 100);
}

TEST_F(FieldProps, TheCarSparklesEvery48To80FramesOncePolishedPast99) {
    auto* area = reinterpret_cast<aSCR_event_area*>(mEv_reserve_common_area(aSCR_EVENT, 0));
    ASSERT_NE(area, nullptr);
    // The car finds its event data through aSCR_area(). This must be the very memory reserved
    // above, or the polish and state written below would never reach it.
    ASSERT_EQ(aSCR_area(), area);
    area->polish = 99;
    area->state = 1;
    Structure_actor* s = build(aSCR_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    // Longer than the longest gap of 80 frames, so a car that did sparkle at 99 would be caught.
    frames(s, 100);
    EXPECT_TRUE(sparkle_args.empty()) << "at 99 the car does not sparkle";
    area->polish = 100;
    std::vector<s32> at;
    {
        // The values 0, 0.5 and 0.99 give the gaps 48, 64 and 80, 192 frames in all. The last 0
        // would put a fifth sparkle 240 frames after the first, outside the 230 run here, so
        // exactly four are seen.
        scripted_rand::Script script({0.0f, 0.5f, 0.99f, 0.0f});
        for (s32 f = 0; f < 230; f++) {
            const size_t before = sparkle_args.size();
            move(s);
            if (sparkle_args.size() != before) at.push_back(f);
        }
    }
    ASSERT_EQ(at.size(), 4u);
    EXPECT_EQ(at[1] - at[0], 48);
    EXPECT_EQ(at[2] - at[1], 64);
    EXPECT_EQ(at[3] - at[2], 80);
    EXPECT_EQ(sparkle_args[0], 1) << "a running state word is passed on";
    // Leaving in state 2 takes the polish away.
    area->state = 2;
    // Deleting the actor is what reads state 2 and clears the polish, so the area must stay
    // reserved until after this and the check below.
    Actor_info_delete(info(), &s->actor, play());
    EXPECT_EQ(area->polish, 0);
    mEv_clear_common_area(aSCR_EVENT, 0);
}

TEST(Lotus, FlowersFromMay26ToAugust25) {
    // Every day of a leap year, against the calendar's own day count.
    using namespace std::chrono;
    // Both end days are in flower. A leap year is used so that February 29 is tried as well.
    const sys_days first = year{2024} / May / 26, last = year{2024} / August / 25;
    for (sys_days d = year{2024} / January / 1; d <= year{2024} / December / 31; d += days{1}) {
        const year_month_day ymd{d};
        const bool want = d >= first && d <= last;
        EXPECT_EQ(aLOT_flowering((s32)(unsigned)ymd.month(), (s32)(unsigned)ymd.day()), want ? 1 : 0)
            << (unsigned)ymd.month() << "/" << (unsigned)ymd.day();
    }
}

TEST(Lotus, PalettesByTerm) {
    // Indexed by term. Palettes 0 to 7 run through terms 3 to 13, and the terms on either side
    // share palette 8. Anything outside 0 to 17 gives -1.
    const s32 want[18] = {8, 8, 8, 0, 1, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8};
    for (s32 t = 0; t < 18; t++) EXPECT_EQ(aLOT_pal_no(t), want[t]) << t;
    EXPECT_EQ(aLOT_pal_no(-1), -1);
    EXPECT_EQ(aLOT_pal_no(18), -1);
}

TEST_F(FieldProps, ACastSpeedsTheLotusWhichSettlesBackSlowly) {
    Structure_actor* s = build(aLOT_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    move(s);
    s->keyframe.frame_ctrl.speed = 0.5f;
    auto* pipe = static_cast<ClObjPipe*>(s->pvalue1);
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->attribute.radius, 70);
    EXPECT_EQ(pipe->attribute.height, 6);
    // A hit by anything else leaves it.
    Actor other{};
    other.id = 5;
    // The hit is planted by hand, as the flag plus the actor that made it, and planted afresh for
    // the second actor. What tells a cast from other hits is the id of that actor.
    pipe->base.oc_flags |= ClObj_OC_HIT;
    pipe->base.hit_actor = &other;
    move(s);
    EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.speed, 0.5f);
    Actor uki{};
    uki.id = aLOT_UKI_PROFILE;
    pipe->base.oc_flags |= ClObj_OC_HIT;
    pipe->base.hit_actor = &uki;
    move(s);
    // The frame of the hit ends at the full 2.0; easing starts on the next one, or this would
    // already read 1.97.
    EXPECT_FLOAT_EQ(s->keyframe.frame_ctrl.speed, 2.0f);
    EXPECT_EQ(s->action, aLOT_SHAKE);
    // Down by 0.03 a frame while a tenth of the way is more, then by a
    // tenth of it: the speed closes on 0.5 from above.
    f32 last = 2.0f;
    for (s32 n = 0; n < 200; n++) {
        move(s);
        const f32 speed = s->keyframe.frame_ctrl.speed;
        const f32 step = last - speed;
        // A tenth of the way to 0.5 equals 0.03 at a speed of 0.8, so above that the step is
        // fixed. From 2.0 that takes 40 frames; the other 160 each leave nine tenths of the gap,
        // which brings it well inside the last check's tolerance.
        if (last >= 0.8f + 1e-4f) {
            EXPECT_NEAR(step, 0.03f, 1e-5f) << n;
        }
        EXPECT_LE(step, 0.03f + 1e-6f) << n;
        EXPECT_GE(speed, 0.5f) << n;
        last = speed;
    }
    EXPECT_NEAR(s->keyframe.frame_ctrl.speed, 0.5f, 1e-5f);
    Actor_info_delete(info(), &s->actor, play());
}

TEST(LotusSpeed, EasesByAtMostThreeHundredthsAndLands) {
    const struct {
        f32 from, to;
    } cases[] = {{2.0f, 1.97f}, {0.7f, 0.68f}, {0.55f, 0.545f}, {0.5f, 0.5f}, {0.3f, 0.32f}};
    for (const auto& c : cases) {
        f32 v = c.from;
        aLOT_ease_speed(&v);
        EXPECT_NEAR(v, c.to, 1e-5f) << c.from;
    }
}

TEST_F(FieldProps, ThePlatformSwings60UnitsEvery180Frames) {
    auto* m = reinterpret_cast<Mbg_actor*>(make(aMBG_PROFILE, 0x8003, -1, -1, 400.0f, 600.0f));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->actor.shape_info.rot.y, 0x2AAA);
    EXPECT_GE(m->move_bg_idx, 0);
    f32 lo = 1e9f, hi = -1e9f;
    for (s32 f = 0; f < 180; f++) {
        const s16 angle = m->actor.shape_info.rot.y;
        m->actor.move(&m->actor, play());
        // The difference is cut back to 16 bits so that an angle wrapping past 0x7FFF would still
        // read as a turn of 47.
        EXPECT_EQ((s16)(m->actor.shape_info.rot.y - angle), 47);
        lo = std::min(lo, m->actor.world.position.x);
        hi = std::max(hi, m->actor.world.position.x);
    }
    EXPECT_NEAR(hi, 460.0f, 0.01f);
    EXPECT_NEAR(lo, 340.0f, 0.01f);
    EXPECT_FLOAT_EQ(m->phase, 360.0f) << "one swing";
    // The phase grows by 2 a move, so 180 moves make 360. This move places the platform at the
    // full turn, back at 400, and leaves the phase wrapped to 2.
    m->actor.move(&m->actor, play());
    EXPECT_NEAR(m->actor.world.position.x, 400.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m->phase, 2.0f);
    // The slot is copied out first, because the actor must not be read once it is deleted.
    const s32 slot = m->move_bg_idx;
    Actor_info_delete(info(), &m->actor, play());
    EXPECT_EQ(mCoBG_Idx2RegistPointer(slot), nullptr) << "its moving collision goes with it";
}

TEST_F(FieldProps, TheSampleFigureBlocksTurnsAndKeepsToItsModes) {
    // The sample's profile is put into the actor table by hand before make() asks for it.
    actor_dlftbls[aSMP_PROFILE].profile = &actor_profile_2;
    auto* s = reinterpret_cast<Sample_actor*>(make(aSMP_PROFILE, 0x9000, -1, -1, 300.0f, 300.0f));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pipe.attribute.radius, 30);
    EXPECT_EQ(s->pipe.attribute.height, 60);
    EXPECT_EQ(s->main_mode, aSMP_MAIN_WAIT);
    EXPECT_EQ(s->draw_mode, aSMP_DRAW_NORMAL);
    s->actor.move(&s->actor, play());
    EXPECT_FLOAT_EQ(s->actor.eye.position.y, s->actor.world.position.y + 48.0f);
    // Turning: at most 5000 a frame, at least 100.
    const struct {
        s16 from, target, after;
    } turns[] = {{0, 20000, 5000}, {0, -20000, -5000}, {0, 3000, 3000}, {0, 50, 50}, {1000, 900, 900}};
    for (const auto& t : turns) {
        s->actor.shape_info.rot.y = t.from;
        // The least step of 100 never carries the figure past its target: from 0 to 50 it stops at
        // 50. From 1000 to 900 is exactly one least step. The world angle must follow the shape's.
        aSMP_turn(s, t.target);
        EXPECT_EQ(s->actor.shape_info.rot.y, t.after) << t.from << " -> " << t.target;
        EXPECT_EQ(s->actor.world.angle.y, t.after);
    }
    // A mode outside 0 and 1 does nothing.
    s->main_mode = 5;
    // A height the wait mode would overwrite with the world height plus 48, so finding it
    // unchanged shows that the move did nothing.
    s->actor.eye.position.y = -1.0f;
    s->actor.move(&s->actor, play());
    EXPECT_FLOAT_EQ(s->actor.eye.position.y, -1.0f);
    s->draw_mode = 7;
    s->actor.draw(&s->actor, play());
    Actor_info_delete(info(), &s->actor, play());
}

}  // namespace
