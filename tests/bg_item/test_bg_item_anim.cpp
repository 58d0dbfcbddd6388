// The clip's animations frame by frame: drops, plants and flung items,
// replayed halves, holes, pitfalls, fruit, the money rock and the shine.
#include "bg_item_fixture.h"
#include "collision/m_collision_bg.h"
#include "player_records/m_private.h"
#include "actors/m_clip.h"
#include "actor/insects/ac_insect.h"

#include <algorithm>
#include <array>
#include <vector>
#include "player_records/m_private_types.h"

using namespace bg_item_test;

// The money power the fruit and coin draws read, set by each test through a
// linker wrapper over the feng-shui getter.
static s32 money_power = 0;
// The symbol is the mangled name of mPr_GetMoneyPower(void) behind the __wrap_ prefix, and extern
// "C" keeps it from being mangled again. If the getter's signature changes, this name must change
// with it, or the tests' value no longer reaches the callers.
extern "C" s32 __wrap__Z17mPr_GetMoneyPowerv(void) { return money_power; }

namespace {

// Hole shape 3 on plain ground.
const u32 kHole3 = mCoBG_MakeCol(7, 1, 0, 0, 2, 2, 0);

}  // namespace

// Holds one actor of kind 1 with its work data and clip, which the tests drive directly. A test
// that deletes the actor must not use work_ or clip_ afterwards and can only look at the field.
class BgItemAnim : public BgItemFixture {
protected:
    // The block is loaded before the actor is made, and one move has already run when a test
    // starts, so frame counts in the tests begin after it. The player stands at 820, 820, the
    // middle of unit (20, 20), as units are 40 wide.
    void SetUp() override {
        BgItemFixture::SetUp();
        load({{1, 1}});
        player_ = player(40 * 20 + 20, 40 * 20 + 20);
        actor_ = make_bg(1);
        bIT_actor_move(actor_, play());
        work_ = bIT_actor_work(actor_);
        clip_ = bIT_get_clip();
        money_power = 0;
        common_data.now_private = nullptr;
    }
    // luck() leaves a global pointer set; it is dropped here so that no fortune carries over into
    // the next test.
    void TearDown() override {
        common_data.now_private = nullptr;
        BgItemFixture::TearDown();
    }
    // The fortune counts through now_private, so both the field and the pointer are set. SetUp
    // leaves the pointer null, which stands for no current resident; fortune 4 is the value that
    // changes bags and chances in the tests below.
    void luck(u8 fortune) {
        common_data.save.save.private_info[0].destiny_kind = fortune;
        common_data.now_private = &common_data.save.save.private_info[0];
    }
    // Runs one frame of all the layer's animations. Tests that count the steps of one kind call
    // that kind's own move instead, so that nothing else advances.
    void step() { bg_item_common_move(play(), actor_, work_); }
    // A drop record is in use exactly while its step function is set. Tests rely on the same rule
    // when they fill a list with records whose step does nothing.
    s32 busy(s32 list) {
        s32 n = 0;
        for (s32 i = 0; i < work_->drop_list[list].count; i++) n += work_->drop_list[list].drop[i].step != nullptr;
        return n;
    }
    std::vector<u16> sounds() {
        std::vector<u16> out;
        for (const Sound& s : rec().sounds) out.push_back(s.num);
        return out;
    }

    Actor* player_ = nullptr;
    Actor* actor_ = nullptr;
    bIT_item_data* work_ = nullptr;
    bIT_clip* clip_ = nullptr;
};

TEST_F(BgItemAnim, DropFliesHopsAndIsWritten) {
    xyz_t target = centre(20, 20);
    xyz_t start = {target.x - 40.0f, target.y + 50.0f, target.z};
    ASSERT_EQ(clip_->drop_entry_v1(0x2800, start, target), 1);
    EXPECT_EQ(item(20, 20), 0xFFFF);
    // The first entry takes record 0, and the reference stays usable after the drop ends because
    // the record is only freed by clearing its step.
    const bIT_drop& d = work_->drop_a[0];
    s32 landed = 0, written = 0, land_sound = 0;
    for (s32 s = 1; s <= 60 && written == 0; s++) {
        rec().clear();
        // Taken before the move, so it is the time the step works at. The clock gains 0.5 a step:
        // step s works at (s - 1) / 2, which gives 13 at step 27 and 14 at step 29.
        f32 t = d.time;
        bIT_actor_drop_move(&work_->drop_list[0]);
        if (!rec().sounds.empty() && rec().sounds[0].num == 0x127) land_sound = s;
        // The record is still live with no bounces left, so this is the step that turned the
        // flight into its last hop. The landed == 0 guard keeps the first such step and its
        // values.
        if (landed == 0 && d.bounces == 0 && d.step != nullptr) {
            landed = s;
            EXPECT_FLOAT_EQ(t, 14.0f);
            EXPECT_EQ(d.duration, 3);
            EXPECT_FLOAT_EQ(d.vy0, 1.8f);
            EXPECT_FLOAT_EQ(d.time, 1.0f);
        }
        // Until the item is written the unit must hold the 0xFFFF reservation on every step, or
        // another item could be put there during the flight.
        if (item(20, 20) == 0x2800) written = s;
        else EXPECT_EQ(item(20, 20), 0xFFFF) << s;
    }
    EXPECT_EQ(land_sound, 27);  // t = 13
    EXPECT_EQ(landed, 29);
    // The hop's clock restarts at 1.0 in step 29, so steps 30 to 34 work at 1.0, 1.5, 2.0, 2.5 and
    // 3.0, and the last one reaches the duration of 3.
    EXPECT_EQ(written, 34);     // the hop lands at t = 3
    EXPECT_EQ(field_->info().fg_update, 1);
    EXPECT_EQ(d.step, nullptr);
    // Refused targets: outside the field, an occupied unit.
    item(21, 20) = 0x0804;
    EXPECT_EQ(clip_->drop_entry_v1(0x2800, start, centre(21, 20)), -1);
    EXPECT_EQ(clip_->player_drop_entry(play(), 0x2800, 200, 200, 0), -1);
    // A weed aimed near its unit's edge still lands in the unit it
    // reserved, display offset and all.
    xyz_t edge = centre(26, 21);
    // Half a unit is 20, so 18 leaves only 2 to the border. A display offset of 2.5, as
    // DisplayOffsets finds for a weed, would make 20.5 and cross into unit (27, 21), which is why
    // that unit is checked too.
    edge.x += 18.0f;
    ASSERT_EQ(clip_->drop_entry_v1(0x0008, start, edge), 1);
    EXPECT_EQ(item(26, 21), 0xFFFF);
    for (s32 f = 0; f < 60; f++) bIT_actor_drop_move(&work_->drop_list[0]);
    EXPECT_EQ(item(26, 21), 0x0008);
    EXPECT_EQ(item(27, 21), 0);
    // A hive lands, waits and fades; its unit is reserved while it shows and
    // given back at its end, as it is never written.
    ASSERT_EQ(clip_->drop_entry_v1(0x0062, start, centre(22, 22)), 1);
    EXPECT_EQ(item(22, 22), 0xFFFF);
    // After 200 steps the hive is still on the ground, and 60 more see it gone, so the record
    // outlives an ordinary drop's 34 steps by far and holds its unit all that time.
    for (s32 f = 0; f < 200; f++) bIT_actor_drop_move(&work_->drop_list[0]);
    EXPECT_EQ(busy(0), 1) << "still waiting on the ground";
    EXPECT_EQ(item(22, 22), 0xFFFF);
    for (s32 f = 0; f < 60; f++) bIT_actor_drop_move(&work_->drop_list[0]);
    EXPECT_EQ(busy(0), 0);
    EXPECT_EQ(item(22, 22), 0);
}

TEST_F(BgItemAnim, AHiveThePlayerDropsHoldsItsUnitUntilItFades) {
    ASSERT_EQ(clip_->player_drop_entry(play(), 0x0062, 23, 20, 0), 1);
    EXPECT_EQ(item(23, 20), 0xFFFF);
    EXPECT_EQ(clip_->player_drop_entry(play(), 0x2800, 23, 20, 0), -1) << "nothing else lands there";
    // The loop ends as soon as the list is idle; the limit of 260 makes a record that never ends
    // fail the next check instead of hanging the test.
    for (s32 f = 0; f < 260 && busy(0) > 0; f++) bIT_actor_drop_move(&work_->drop_list[0]);
    EXPECT_EQ(busy(0), 0);
    EXPECT_EQ(item(23, 20), 0);
    // Onto a hole nothing is reserved, so nothing is given back.
    item(24, 20) = 0x0011;
    // The hole keeps its own item instead of 0xFFFF. Clearing the unit when the hive fades would
    // wipe out the hole, so the end of the drop has to know that it reserved nothing.
    ASSERT_EQ(clip_->player_drop_entry(play(), 0x0062, 24, 20, 0), 1);
    EXPECT_EQ(item(24, 20), 0x0011);
    for (s32 f = 0; f < 260 && busy(0) > 0; f++) bIT_actor_drop_move(&work_->drop_list[0]);
    EXPECT_EQ(item(24, 20), 0x0011);
}

TEST_F(BgItemAnim, ItemsFlyingIntoAHoleShowTheirBuriedLook) {
    // Each pair is the item dropped and the item drawn on the way down. The last two have no
    // separate buried look and are drawn as themselves.
    const std::pair<u16, u16> cases[] = {{0x2902, 0x0068}, {0x290A, 0x0068}, {0x2900, 0x0800},
                                         {0x2901, 0x085D}, {0x290B, 0x290B}, {0x2800, 0x2800}};
    // No drop is moved in this test, so all earlier cases are still in flight; each case needs a
    // hole of its own, and its record is found by the item.
    s32 x = 16;
    for (const auto& [it, shown] : cases) {
        SCOPED_TRACE(it);
        item(x, 24) = 0x0011;
        ASSERT_EQ(clip_->player_drop_entry(play(), it, x, 24, 0), 1);
        const bIT_drop* d = nullptr;
        for (const bIT_drop& r : work_->drop_a)
            if (r.step != nullptr && r.item == it) d = &r;
        ASSERT_NE(d, nullptr);
        // Only the drawn item is replaced; the record's own item stays what was dropped, or the
        // search above would not have found it.
        EXPECT_EQ(d->draw_item, shown);
        EXPECT_NE(d->flags & bIT_DROP_INTO_HOLE, 0);
        x++;
    }
}

TEST_F(BgItemAnim, SaplingWobblesInPlace) {
    ASSERT_EQ(clip_->player_drop_entry(play(), 0x0800, 22, 20, 0), 1);
    const bIT_drop& d = work_->drop_a[0];
    // A sapling does not fly over from the player at (20, 20): its record is at the target's
    // centre from the start, and the unit is written on the tenth step.
    EXPECT_FLOAT_EQ(d.position.x, centre(22, 20).x);
    s32 written = 0;
    for (s32 s = 1; s <= 20 && written == 0; s++) {
        bIT_actor_drop_move(&work_->drop_list[0]);
        if (item(22, 20) == 0x0800) written = s;
    }
    EXPECT_EQ(written, 10);
}

TEST_F(BgItemAnim, FlungWeedSpinsFadesAndIsNeverWritten) {
    for (s16 angle : {(s16)0, (s16)0x4000}) {
        item(20, 22) = 0x0008;
        ASSERT_EQ(clip_->fly_entry(0x0008, centre(20, 22), angle), 1);
        // The weed leaves its unit as soon as it is flung, not when the animation ends, and no
        // reservation remains.
        EXPECT_EQ(item(20, 22), 0);
        bIT_drop* d = nullptr;
        for (bIT_drop& r : work_->drop_a)
            if (r.step != nullptr) d = &r;
        ASSERT_NE(d, nullptr);
        s32 first_fade = 0, ended = 0;
        for (s32 s = 1; s <= 40 && ended == 0; s++) {
            f32 t = d->time;
            s16 z = d->rotation.z;
            bIT_actor_drop_move(&work_->drop_list[0]);
            if (d->step == nullptr) {
                ended = s;
                // With 0.5 a step, step 32 works at 31 / 2 = 15.5. The time is read before the
                // move because the record is already free after it.
                EXPECT_FLOAT_EQ(t, 15.5f);
                break;
            }
            // The cast brings the difference back to 16 bits, so the check also holds when the
            // angle wraps past its end. Angle 0 turns one way and 0x4000 the other.
            EXPECT_EQ((s16)(d->rotation.z - z), angle > 0 ? -0x123 : 0x123);
            if (first_fade == 0 && d->alpha < 255) first_fade = s;
            if (first_fade == 0) { EXPECT_LE(t, 7.5f); }
        }
        EXPECT_EQ(first_fade, 17);  // alpha 255 at t = 7.5, 238 at t = 8
        EXPECT_EQ(ended, 32);
        // The whole loaded block is searched, since a weed written to any neighbouring unit would
        // be as wrong as one in its old place.
        for (s32 z = 16; z < 32; z++)
            for (s32 x = 16; x < 32; x++) EXPECT_NE(item(x, z), 0x0008);
    }
}

TEST_F(BgItemAnim, ReplayedDropsUseTheirOwnHalfAndWriteNothing) {
    xyz_t start = centre(18, 18);
    s32 made = 0;
    // The 25 targets are all different free units, in rows 24 and 25, so the six refusals can only
    // come from the list: 19 records serve the game's own drops.
    for (s32 i = 0; i < 25; i++) made += clip_->drop_entry_v1(0x2800, start, centre(16 + i % 16, 24 + i / 16)) == 1;
    EXPECT_EQ(made, 19);
    // Entries made with both flags up count as replayed. The first half is full by now, yet 19
    // more succeed, because they take records 19 to 37.
    mFI_pc_fx_visual = 1;
    mFI_pc_fg_hold = 1;
    made = 0;
    for (s32 i = 0; i < 25; i++) made += clip_->drop_entry_v1(0x2801, start, centre(16 + i % 16, 28 + i / 16)) == 1;
    EXPECT_EQ(made, 19);
    for (s32 i = 19; i < 38; i++) EXPECT_EQ(work_->drop_a[i].remote, 1);
    // The flags go down before any step runs, so a replayed record must remember by itself that it
    // is remote and that its write is held. Each frame must also leave both flags down, or the
    // game's own later writes would be held too.
    mFI_pc_fx_visual = 0;
    mFI_pc_fg_hold = 0;
    for (s32 s = 0; s < 40; s++) {
        step();
        EXPECT_EQ(mFI_pc_fg_hold, 0);
        EXPECT_EQ(mFI_pc_fx_visual, 0);
    }
    EXPECT_EQ(busy(0), 0);
    EXPECT_EQ(item(16, 24), 0x2800);
    EXPECT_EQ(item(16, 28), 0);  // the replayed drop's write was held
}

TEST_F(BgItemAnim, DigFillAndWhatHolesMake) {
    bury(20, 20);
    xyz_t p = centre(20, 20);
    ASSERT_EQ(clip_->dig_hole_effect_entry(0, p, 12, 0), 1);
    EXPECT_EQ(item(20, 20), 0xFFFF);
    // The buried mark goes when the dig starts, while the hole itself only appears at the end; in
    // between the unit is reserved.
    EXPECT_FALSE(buried(20, 20));
    // A second game dig waits for the record.
    bury(21, 20);
    // The refusal comes before anything is touched: the unit is still empty and its buried mark is
    // kept, so the caller can try again later.
    EXPECT_EQ(clip_->dig_hole_effect_entry(0, centre(21, 20), 12, 0), 0);
    EXPECT_EQ(item(21, 20), 0);
    EXPECT_TRUE(buried(21, 20));
    s32 steps = 0, done = 0;
    for (s32 f = 1; f <= 20 && done == 0; f++) {
        u16 before = work_->holefx[0].frame;
        step();
        // The last step frees the record, which may leave the frame number unchanged or reset, so
        // a kind of 0 counts as a step as well.
        steps += work_->holefx[0].frame != before || work_->holefx[0].kind == 0;
        if (item(20, 20) == 0x0011) done = f;
    }
    EXPECT_EQ(steps, 13);
    EXPECT_EQ(done, 14);  // a frame of wait, then 13 steps
    // What the hole makes of what goes in.
    struct Case {
        u16 item, hole;
        u32 col;
        u8 fortune;
        u16 unit;
        bool buried;
    };
    // Each row gives the item put in, the hole, the ground (0 keeps it plain), the fortune, and
    // then the expected unit and buried mark. Item 0x2512 becomes a pitfall on hole shape 3 but
    // vanishes on the other ground, so the ground decides there.
    const Case cases[] = {
        {0x0000, 0x0011, 0, 0, 0x0000, false},  // plain filling empties
        {0x2103, 0x0011, 0, 0, 0x2103, true},   // a bag in an ordinary hole is buried
        {0x2103, 0x005D, 0, 4, 0x084F, false},  // in the shine's hole: a money tree
        {0x2512, 0x0011, kHole3, 0, 0x002D, false},
        {0x2512, 0x0011, mCoBG_MakeCol(7, 0, 0, 0, 0, 0, 1), 0, 0x0000, false},
        {0x0000, 0x005D, 0, 0, 0x0000, false},
    };
    for (const Case& c : cases) {
        luck(c.fortune);
        xyz_t at = centre(24, 24);
        if (c.col != 0) field_->set(24, 24, c.col);
        // The bag buried by the second case would otherwise leave its mark on this unit, and the
        // third case expects none.
        deposit_[4].fill(0);
        item(24, 24) = c.hole;
        ASSERT_EQ(clip_->bury_hole_effect_entry(c.item, at, 46), 1);
        EXPECT_EQ(item(24, 24), 0xFFFF);
        // Long enough for the slowest outcome: 48 frames for a fill of length 46, 46 frames until
        // a sprout appears, and 12 more for it to be written.
        for (s32 f = 0; f < 48 + 46 + 12; f++) step();
        EXPECT_EQ(item(24, 24), c.unit) << std::hex << c.item << " in " << c.hole;
        EXPECT_EQ(buried(24, 24), c.buried) << std::hex << c.item;
        // Rows with a ground of 0 do not set one, so the plain ground is put back for them.
        field_->set(24, 24, mCoBG_MakeCol(7, 0, 0, 0, 0, 0, 0));
    }
}

TEST_F(BgItemAnim, FilledFruitSproutsAfter46FramesOrSettlesOnDestruction) {
    item(24, 24) = 0x0011;
    ASSERT_EQ(clip_->bury_hole_effect_entry(0x2800, centre(24, 24), 4), 1);
    for (s32 f = 0; f < 6; f++) step();  // the fill ends: a sprout is on its way
    EXPECT_EQ(item(24, 24), 0xFFFF);
    rec().clear();
    s32 sound = 0;
    for (s32 f = 1; f <= 46; f++) {
        step();
        for (const Sound& s : rec().sounds)
            if (s.num == 0x2A) sound = f;
    }
    EXPECT_EQ(sound, 46);
    for (s32 f = 0; f < 10; f++) step();
    EXPECT_EQ(item(24, 24), 0x0805);
    // A fill cut short by the actor's end settles at once.
    item(26, 24) = 0x0011;
    ASSERT_EQ(clip_->bury_hole_effect_entry(0x2800, centre(26, 24), 46), 1);
    // Deleting the actor must bring the unit to the same 0x0805 that the full wait gives; a
    // reservation left behind would block the unit for good, with no record to release it.
    Actor_info_delete(info(), actor_, play());
    EXPECT_EQ(item(26, 24), 0x0805);
}

TEST_F(BgItemAnim, PitfallFallOpenCloseAndStop) {
    field_->set(20, 20, kHole3);
    item(20, 20) = 0x002D;
    rec().clear();
    // The unit goes through three items: 0x0046 at the call, the 0xFFFF reservation from frame 2,
    // and the open pit 0x0014 on frame 47. Sound and effect both come on frame 27.
    clip_->pit_fall(0x002D, 20, 20, 0);
    EXPECT_EQ(item(20, 20), 0x0046);
    s32 reserved = 0, opened = 0, sound = 0, effect = 0;
    for (s32 f = 1; f <= 60 && opened == 0; f++) {
        step();
        if (reserved == 0 && item(20, 20) == 0xFFFF) reserved = f;
        if (item(20, 20) == 0x0014) opened = f;
        if (sound == 0 && !rec().sounds.empty()) sound = f;
        if (effect == 0 && !rec().made.empty()) effect = f;
    }
    EXPECT_EQ(reserved, 2);
    EXPECT_EQ(sound, 20 + 7);
    EXPECT_EQ(effect, 20 + 7);
    EXPECT_EQ(opened, 20 + 27);
    ASSERT_FALSE(rec().made.empty());
    EXPECT_EQ(rec().made[0].kind, 97);
    EXPECT_EQ(rec().sounds[0].num, 0x13C);
    // Climbing out closes it over 15 frames.
    clip_->pit_exit(0x0014, 20, 20, 0);
    s32 closed = 0;
    for (s32 f = 1; f <= 20 && closed == 0; f++) {
        step();
        if (item(20, 20) == 0) closed = f;
    }
    EXPECT_EQ(closed, 15);
    // A stop re-arms the pitfall and frees the record.
    item(20, 20) = 0x002D;
    clip_->pit_fall(0x002D, 20, 20, 0);
    // The stop is given 0x0046, the item pit_fall has just put in the unit, and comes before any
    // frame has run.
    clip_->pit_fall_stop(0x0046, 20, 20, 0);
    EXPECT_EQ(item(20, 20), 0x002D);
    for (const bIT_pit& p : work_->pit) EXPECT_EQ(p.state, 0);
    // With thirteen busy records a pitfall stays armed.
    for (bIT_pit& p : work_->pit) p.state = 2, p.counter = 1000;
    // A free record has to be found before the unit is changed. Otherwise the unit would turn to
    // 0x0046 with nothing to carry it on to an open pit.
    clip_->pit_fall(0x002D, 20, 20, 0);
    EXPECT_EQ(item(20, 20), 0x002D);
    // The made-up records are released here, because destroying the actor finishes every record
    // still busy.
    for (bIT_pit& p : work_->pit) p.state = 0;
}

TEST_F(BgItemAnim, ShakenTreesDropTheirFruit) {
    item(20, 20) = 0x080C;
    rec().clear();
    xyz_t out;
    // All three landing units are reserved at the call, before any fruit moves. The later fruits
    // follow at intervals of four: their durations are 14, 18 and 22, and their sounds come on
    // frames 1, 5 and 9.
    clip_->tree_fruit_drop(0x080C, 20, 20, &out);
    EXPECT_EQ(item(20, 20), 0x0809);
    EXPECT_EQ(item(19, 20), 0xFFFF);
    EXPECT_EQ(item(21, 20), 0xFFFF);
    EXPECT_EQ(item(20, 21), 0xFFFF);
    EXPECT_EQ(work_->drop_b[0].duration, 14);
    EXPECT_EQ(work_->drop_b[1].duration, 18);
    EXPECT_EQ(work_->drop_b[2].duration, 22);
    std::vector<s32> pops;
    for (s32 f = 1; f <= 60; f++) {
        // Cleared every frame, so that a sound is counted only on the frame it was made.
        rec().clear();
        bIT_actor_drop_move(&work_->drop_list[1]);
        for (const Sound& s : rec().sounds)
            if (s.num == 0x43D) pops.push_back(f);
    }
    EXPECT_EQ(pops, (std::vector<s32>{1, 5, 9}));
    EXPECT_EQ(item(19, 20), 0x2800);
    EXPECT_EQ(item(21, 20), 0x2800);
    EXPECT_EQ(item(20, 21), 0x2800);
    // A single bag falls away from the player.
    struct Case {
        f32 player_x;
        u8 fortune;
        s32 ux;
        u16 bag;
    };
    for (const Case& c : {Case{20 * 40.0f, 0, 25, 0x2103}, Case{24 * 40.0f + 20, 0, 23, 0x2103},
                          Case{30 * 40.0f, 4, 23, 0x2100}}) {
        // The tree's centre is at 24 * 40 + 20 = 980. A player at 800 sends the bag to unit 25,
        // one at 1200 to unit 23, and one at exactly 980 also to 23. Fortune 4 changes the bag,
        // not the direction.
        luck(c.fortune);
        player_->world.position.x = c.player_x;
        item(24, 26) = 0x0069;
        clip_->tree_fruit_drop(0x0069, 24, 26, &out);
        EXPECT_EQ(item(24, 26), 0x0804);
        EXPECT_EQ(item(c.ux, 26), 0xFFFF) << c.player_x;
        for (s32 f = 0; f < 60; f++) bIT_actor_drop_move(&work_->drop_list[1]);
        EXPECT_EQ(item(c.ux, 26), c.bag) << c.player_x;
        // The second and third cases both land in unit 23, so the bag has to be removed or the
        // next one would find its unit taken.
        item(c.ux, 26) = 0;
    }
}

// A bare tree drops nothing: the shake is told to the insects at its unit,
// and without the insects' clip nothing happens at all.
namespace {
// The clip holds a plain function pointer, which cannot carry the test's own state, so the calls
// are collected in a global that the test clears first.
std::vector<std::array<s32, 3>> g_insect_told;
void told(s32 action, s32 ux, s32 uz) { g_insect_told.push_back({action, ux, uz}); }
}  // namespace

TEST_F(BgItemAnim, ShakingABareTreeTellsTheInsects) {
    Insect_clip insects{};
    insects.set_pl_act_tim = told;
    g_insect_told.clear();
    const u16 bare[] = {0x0804, 0x0858, 0x0859, 0x085A, 0x0861, 0x0868};
    for (u16 tree : bare) {
        item(20, 20) = tree;
        // The clip is set for the first shake only. The second must add no entry, so the list ends
        // with exactly one per tree. Clearing it also keeps the global table from pointing at a
        // local object after the test.
        CLIP(CLIP_INSECT) = &insects;
        xyz_t out;
        clip_->tree_fruit_drop(tree, 20, 21, &out);
        CLIP(CLIP_INSECT) = nullptr;
        clip_->tree_fruit_drop(tree, 20, 21, &out);
        EXPECT_EQ(item(20, 20), tree);
        EXPECT_EQ(item(19, 21), 0);
    }
    const std::array<s32, 3> shake = {4, 20, 21};
    EXPECT_EQ(g_insect_told, (std::vector<std::array<s32, 3>>(std::size(bare), shake)));
}

TEST_F(BgItemAnim, FruitWithoutRoomFallsAndFades) {
    // Every unit around (20, 24) is taken: the fruit fades at the tree's foot.
    for (s32 z = 23; z <= 26; z++)
        for (s32 x = 18; x <= 22; x++) item(x, z) = 0x0804;
    item(20, 24) = 0x0069;
    xyz_t out;
    clip_->tree_fruit_drop(0x0069, 20, 24, &out);
    // An out position of -1 says that no landing unit was found. The tree still loses its bag and
    // becomes 0x0804; the bag falls, fades and is written nowhere.
    EXPECT_EQ(out.x, -1.0f);
    EXPECT_EQ(out.z, -1.0f);
    EXPECT_EQ(item(20, 24), 0x0804);
    for (s32 f = 0; f < 60; f++) bIT_actor_drop_move(&work_->drop_list[1]);
    EXPECT_EQ(busy(1), 0);
    for (s32 z = 23; z <= 26; z++)
        for (s32 x = 18; x <= 22; x++) EXPECT_NE(item(x, z), 0x2103);
    // A hive tree without a bee swarm keeps its hive (the swarm's kind is
    // taken out of the table, whether or not this program holds it).
    Actor_profile* const swarm = actor_dlftbls[164].profile;
    // Without a profile the swarm cannot be made, and the hive stays on the tree. The saved
    // profile goes back straight after the call, since the table is shared by all tests.
    actor_dlftbls[164].profile = nullptr;
    item(26, 26) = 0x005E;
    clip_->tree_fruit_drop(0x005E, 26, 26, &out);
    actor_dlftbls[164].profile = swarm;
    EXPECT_EQ(out.x, -1.0f);
    EXPECT_EQ(item(26, 26), 0x005E);
    // A fruit list without room for all three: the tree keeps its fruit.
    for (s32 i = 0; i < 5; i++) work_->drop_b[i].step = +[](bIT_drop*) {};
    item(28, 20) = 0x080C;
    clip_->tree_fruit_drop(0x080C, 28, 20, &out);
    // Three fruits need three records, and the five taken ones leave too few. It is all or none:
    // dropping what fits would lose the rest of the fruit, so the tree is left unchanged.
    EXPECT_EQ(item(28, 20), 0x080C);
    for (s32 i = 0; i < 5; i++) work_->drop_b[i].step = nullptr;
}

TEST_F(BgItemAnim, AxeCountsAndMoneyTreeChance) {
    item(20, 20) = 0x0804;
    common_data.new_bg_bit = 1;  // the block's ground was loaded again: fresh counts
    mFI_BornItemON();
    // The fresh counts are taken up by a frame, so both flags must be set before this step and the
    // first axe stroke must come after it.
    step();
    EXPECT_EQ(clip_->tree_cutcount_check(play(), 20, 20), 2);
    EXPECT_EQ(clip_->tree_cutcount_check(play(), 20, 20), 1);
    EXPECT_EQ(clip_->tree_cutcount_check(play(), 20, 20), 0);
    EXPECT_EQ(clip_->tree_cutcount_check(play(), 20, 20), 0);
    EXPECT_EQ(clip_->tree_cutcount_check(play(), 21, 20), 254);  // no tree: counts down from 255
    EXPECT_EQ(clip_->tree_cutcount_check(play(), 100, 100), 0);
    struct Case {
        s32 power;
        f32 low, high;
    };
    // The bounds fit a chance of 0.5 + power / 200: 0.5 at 0, 0.1 at -80 and 1.0 at 100. Over 2000
    // tries at one half the expected spread is about 0.011, so a margin of 0.05 should hardly ever
    // fail by chance.
    for (const Case& c : {Case{0, 0.45f, 0.55f}, Case{-80, 0.06f, 0.14f}, Case{100, 1.0f, 1.0f}}) {
        money_power = c.power;
        s32 grown = 0;
        for (s32 i = 0; i < 2000; i++) grown += bIT_common_moneytree_check();
        EXPECT_GE(grown / 2000.0f, c.low) << c.power;
        EXPECT_LE(grown / 2000.0f, c.high) << c.power;
    }
    luck(4);
    money_power = -80;
    // Power -80 alone would succeed about one time in ten, so a 1 here shows the fortune
    // overriding it.
    EXPECT_EQ(bIT_common_moneytree_check(), 1);
}

TEST_F(BgItemAnim, MoneyRockGivesBagsAndTurnsOrdinary) {
    struct Luck {
        u8 fortune;
        std::vector<u16> bags;
    };
    // Seven strokes give three bags of one kind, three of the next and one of a third; fortune 4
    // moves the whole row up by one kind.
    const Luck lucks[] = {{0, {0x2103, 0x2103, 0x2103, 0x2100, 0x2100, 0x2100, 0x2101}},
                          {4, {0x2100, 0x2100, 0x2100, 0x2101, 0x2101, 0x2101, 0x2102}}};
    for (const Luck& l : lucks) {
        luck(l.fortune);
        money_power = l.fortune == 4 ? 100 : 0;
        item(20, 20) = 0x006A;
        std::vector<u16> bags;
        for (s32 k = 0; k < 7; k++) {
            ASSERT_EQ(clip_->ten_coin_entry(centre(20, 20), 0), 1);
            // A drop is written on its 34th step, so 40 steps settle each bag before the next
            // stroke. The eight units around the rock have room for all seven.
            for (s32 f = 0; f < 40; f++) bIT_actor_drop_move(&work_->drop_list[0]);
        }
        for (s32 z = 19; z <= 21; z++)
            for (s32 x = 19; x <= 21; x++)
                if (item(x, z) >= 0x2100 && item(x, z) <= 0x2103) bags.push_back(item(x, z));
        // Only the kinds and their numbers matter, not which unit each bag landed in, so both
        // lists are sorted.
        std::sort(bags.begin(), bags.end());
        std::vector<u16> want = l.bags;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(bags, want) << (int)l.fortune;
        const bIT_ten_coin* c = nullptr;
        for (const bIT_ten_coin& r : work_->ten_coin)
            if (r.state != 0) c = &r;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->timer_len, 386);  // fortune 4's extra 100 does not count
        EXPECT_EQ(item(20, 20), 0x006F);
        // The strokes above moved only the drop list, so the rock's timer has not run yet and all
        // 386 frames are still to come.
        for (s32 f = 0; f < 386; f++) bIT_actor_ten_coin_move(work_->ten_coin);
        EXPECT_EQ(item(20, 20), 0x0063);
        for (s32 z = 19; z <= 21; z++)
            for (s32 x = 19; x <= 21; x++) item(x, z) = 0;
    }
    // Timer by money power; rest on the eleventh frame.
    for (auto [power, frames] : {std::pair{0, 386}, std::pair{200, 446}, std::pair{-80, 338}}) {
        money_power = power;
        common_data.now_private = nullptr;
        item(22, 22) = 0x006B;
        ASSERT_EQ(clip_->ten_coin_entry(centre(22, 22), 0x4000), 1);
        bIT_ten_coin* c = nullptr;
        for (bIT_ten_coin& r : work_->ten_coin)
            if (r.state != 0) c = &r;
        ASSERT_NE(c, nullptr);
        // Power -80 takes off 48 frames, 0.6 a point, while power 200 adds only 60, as much as 100
        // points would at that rate.
        EXPECT_EQ(c->timer, frames);
        for (s32 f = 1; f <= 11; f++) {
            bIT_actor_ten_coin_move(work_->ten_coin);
            EXPECT_EQ(c->state, f < 11 ? 1 : 2) << f;
        }
        // Ends the record at once instead of waiting out the timer. The unit turns ordinary,
        // 0x006B to 0x0064, and the next case again finds just one busy record.
        bIT_actor_ten_coin_destruct(work_->ten_coin);
        EXPECT_EQ(item(22, 22), 0x0064);
    }
    // With the drop list full the rock still counts, but no bag flies and
    // no unit is reserved for one.
    std::vector<s32> faked;
    for (s32 i = 0; i < 19; i++) {
        // Bags from the timer cases may still be in flight, as their list was not moved. Their
        // records are left alone and not noted, so that the clean-up below clears only the faked
        // ones.
        if (work_->drop_a[i].step != nullptr) continue;
        work_->drop_a[i].step = +[](bIT_drop*) {};
        faked.push_back(i);
    }
    item(26, 22) = 0x006B;
    ASSERT_EQ(clip_->ten_coin_entry(centre(26, 22), 0), 1);
    for (s32 z = 21; z <= 23; z++)
        for (s32 x = 25; x <= 27; x++) EXPECT_NE(item(x, z), 0xFFFF);
    for (s32 i : faked) work_->drop_a[i].step = nullptr;
    bIT_actor_ten_coin_destruct(work_->ten_coin);
    // A sixth struck rock is refused before it is marked.
    for (s32 i = 0; i < 6; i++) item(17 + 2 * i, 28) = (u16)(0x006A + i % 5);
    for (s32 i = 0; i < 5; i++) EXPECT_EQ(clip_->ten_coin_entry(centre(17 + 2 * i, 28), 0), 1);
    EXPECT_EQ(clip_->ten_coin_entry(centre(27, 28), 0), 0);
    EXPECT_EQ(item(27, 28), 0x006A);
    // An ordinary rock does not count.
    item(17, 30) = 0x0063;
    EXPECT_EQ(clip_->ten_coin_entry(centre(17, 30), 0), 0);
}

TEST_F(BgItemAnim, ShineFollowsTheSpot) {
    item(20, 20) = 0x005C;
    // The spot is looked up again only after the field is flagged as changed, so each edit of the
    // unit is followed by this call. The first step takes up the change and the second makes the
    // effect.
    mFI_SetFGUpData();
    rec().clear();
    step();
    step();
    ASSERT_EQ(rec().made.size(), 1u);
    EXPECT_EQ(rec().made[0].kind, 50);
    EXPECT_EQ(rec().made[0].requester, 0);
    EXPECT_EQ(rec().made[0].arg0, 0);
    EXPECT_EQ(work_->shine.state, 3);
    // Dug: the hole shine with its looping sound.
    item(20, 20) = 0x005D;
    mFI_SetFGUpData();
    step();
    step();
    EXPECT_EQ(work_->shine.state, 4);
    // The hole's shine takes one step more than the spot's: state 4 is reached after two steps,
    // and the new effect and its loop are checked after the third.
    step();
    ASSERT_EQ(rec().made.size(), 2u);
    EXPECT_EQ(rec().made[1].arg0, 1);
    ASSERT_FALSE(rec().loops.empty());
    EXPECT_EQ(rec().loops.back().num, 0x2C);
    // Gone: the effect is killed on the frame after the renewal.
    item(20, 20) = 0;
    mFI_SetFGUpData();
    step();
    EXPECT_TRUE(rec().killed.empty());
    step();
    EXPECT_EQ(work_->shine.state, 0);
    ASSERT_EQ(rec().killed.size(), 1u);
    EXPECT_EQ(rec().killed[0], (std::pair<s32, u16>{50, 0}));
}

TEST_F(BgItemAnim, DisplayOffsets) {
    item(5, 6) = 0x0008;
    xyz_t out;
    // Unit (5, 6) is outside the loaded block but inside the field.
    xyz_t at = centre(5, 6);
    // A weed is shown 2.5 to the side in this unit, while the tree put there below stays at the
    // centre: the offset depends on the item found in the unit. A position outside the field gives
    // 0 and a zeroed result.
    EXPECT_EQ(clip_->rand_pos_get(&out, at), 1);
    EXPECT_FLOAT_EQ(out.x, at.x + 2.5f);
    EXPECT_FLOAT_EQ(out.z, at.z + 0.0f);
    item(5, 6) = 0x0804;
    clip_->rand_pos_get(&out, at);
    EXPECT_FLOAT_EQ(out.x, at.x);
    EXPECT_EQ(clip_->rand_pos_get(&out, {-100.0f, 0.0f, -100.0f}), 0);
    EXPECT_EQ(out.x, 0.0f);
}
