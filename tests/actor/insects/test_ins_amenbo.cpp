// The water-surface insects: a stroke and its ripple, a stroke into a bank,
// the diving beetle's dive out of the net's reach and its leash, and the
// alpha a netted one shows.
#include "insect_rig.h"

using namespace insect_rig;

namespace {

// Spawning lays flat ground of attribute 12 over units 16 to 31, swaps in the water program's init
// and runs one frame, so a test begins with the first stroke already under way (action 2). From
// there the tests write the work fields, speed or collision result by hand and step again, with
// the random numbers queued in a Draws beforehand.
class WaterInsects : public Town {
protected:
    Insect_actor& spawn(s32 kind, std::initializer_list<f32> draws) {
        field->fill(16, 16, 31, 31, terrain_test::flat(12, 0));
        Insect_actor& i = make(kind, unit_centre(24, 24));
        i.actor.move = aIAB_actor_init;
        // Must be queued before the step, because the first stroke takes its random numbers there.
        Draws d(draws);
        step();
        return i;
    }
    s32 ripples() const {
        s32 n = 0;
        // Effect 69 counts as a ripple only with argument 1; other effects are ignored.
        for (const EffectMade& e : effects) n += (e.kind == 69 && e.arg0 == 1) ? 1 : 0;
        return n;
    }
};

TEST_F(WaterInsects, FirstStrokeByKind) {
    struct Case {
        s32 kind;
        f32 y;
        f32 speed;
        f32 step;
        bool stroke_sound;
    };
    // The 0.5 in each step is the queued draw: 0.05 - 0.015 = 0.035 for kind 34, 0.035 - 0.0105 =
    // 0.0245 for kind 42.
    const Case cases[] = {{34, 14.0f, 2.3f, 0.05f - 0.03f * 0.5f, false}, {42, 0.0f, 1.61f, 0.035f - 0.021f * 0.5f, true}};
    for (const Case& c : cases) {
        effects.clear();
        sounds.clear();
        Insect_actor& i = spawn(c.kind, {0.5f, 0.5f});
        EXPECT_EQ(i.action, 2) << c.kind;
        EXPECT_FLOAT_EQ(i.actor.world.position.y, c.y) << c.kind;
        EXPECT_FLOAT_EQ(i.actor.speed, c.speed) << c.kind;
        EXPECT_FLOAT_EQ(i.speed_step, c.step) << c.kind;
        EXPECT_EQ(i.item, 0x2D00 + c.kind);
        EXPECT_EQ(ripples(), 1) << c.kind;
        EXPECT_EQ(played(1147, false), c.stroke_sound) << c.kind;
    }
}

TEST_F(WaterInsects, StrokeIntoABankTurnsBackWithoutRest) {
    Insect_actor& i = spawn(34, {0.5f, 0.5f});
    const s16 heading = i.actor.world.angle.y;
    // Set by hand, since the flat field has no bank to run into.
    i.actor.bg_check.result = 0x80;
    step();
    EXPECT_EQ(i.action, 3);
    EXPECT_EQ(i.s32_work0, 0) << "no rest after a blocked stroke";
    {
        Draws d{0.5f, 0.5f};
        step();
    }
    EXPECT_EQ(i.action, 2);
    // The middle draw of 0.5 adds no spread, so the turn is exactly half a circle; the cast wraps
    // it into s16, as 0x1000 gives 0x9000, or -28672.
    EXPECT_EQ(i.actor.world.angle.y, static_cast<s16>(heading + 0x8000));
}

TEST_F(WaterInsects, DivingBeetleDivesOutOfReachAndSurfaces) {
    Insect_actor& i = spawn(42, {0.5f, 0.5f});
    {
        Draws d{0.0f};  // the dive on its first frame: 360 frames down
        step();
    }
    EXPECT_EQ(i.s32_work3, 1);
    EXPECT_EQ(i.s32_work5, 360);
    EXPECT_NE(i.insect_flags & aINS_FLAG_NO_CATCH, 0);
    EXPECT_FLOAT_EQ(i.anime_frame, 2.0f);
    // The dive angle reaches 16384 in 32 frames and the alpha fades to 0.
    i.actor.speed = 1.0f;
    i.speed_step = 0.0f;
    // At 16384 / 32 = 512 a frame, the last 8 steps check that the angle stays at its limit. About
    // 320 of the 360 frames remain, so it is still down.
    for (s32 n = 0; n < 40; n++) step();
    EXPECT_EQ(i.s32_work4, 16384);
    EXPECT_EQ(i.alpha, 0);
    // A stroke while dived: no ripple, no stroke sound.
    effects.clear();
    sounds.clear();
    i.actor.speed = 0.0f;
    {
        Draws d{0.5f, 0.5f, 0.5f};
        step();  // rest
        // Ends the rest at once, so the next step strokes.
        i.s32_work0 = 0;
        step();  // the next stroke
    }
    EXPECT_EQ(ripples(), 0);
    EXPECT_FALSE(played(1147, false));
    // Surfacing: a ripple, sound 1146, catchable again.
    i.s32_work5 = 1;
    {
        Draws d{0.5f};
        step();
    }
    EXPECT_EQ(i.s32_work3, 0);
    EXPECT_EQ(i.insect_flags & aINS_FLAG_NO_CATCH, 0);
    EXPECT_TRUE(played(1146, false));
    // The effects were last cleared before the dived stroke, so this ripple comes from surfacing
    // alone.
    EXPECT_EQ(ripples(), 1);
}

TEST_F(WaterInsects, DivingBeetleKeptWithin280OfItsBlockCentre) {
    struct Case {
        s32 kind;
        f32 from_centre;
        bool put_back;
    };
    // The limit itself counts as too far: 279 stays, 280 is put back. Kind 34 has no leash even at
    // 300.
    const Case cases[] = {{42, 279.0f, false}, {42, 280.0f, true}, {34, 300.0f, false}};
    for (const Case& c : cases) {
        Insect_actor& i = spawn(c.kind, {0.5f, 0.5f});
        i.s32_work5 = 100;  // no dive this frame
        // Being put back means returning to this last position, so x is then exactly 960.
        i.actor.last_world_pos = {960.0f, 0.0f, 960.0f};
        i.actor.world.position = {960.0f + c.from_centre, 0.0f, 960.0f};
        i.actor.speed = 1.0f;
        step();
        EXPECT_EQ(i.actor.world.position.x == 960.0f, c.put_back) << c.kind << " at " << c.from_centre;
        EXPECT_EQ(i.action, c.put_back ? 3 : 2) << c.kind << " at " << c.from_centre;
    }
}

TEST_F(WaterInsects, NettedAlphaByKind) {
    for (s32 kind : {34, 42}) {
        Insect_actor& i = spawn(kind, {0.5f, 0.5f});
        net_holds(i);
        {
            Draws d{0.5f};
            step();
        }
        EXPECT_EQ(i.action, 1);
        EXPECT_EQ(i.alpha, kind == 34 ? 255 : 100);
        EXPECT_NE(i.insect_flags & aINS_FLAG_ESCAPE, 0);
        // The fake player outlives the pass; the net must let go before the next kind spawns.
        player_fake.net_label = nullptr;
    }
}

}  // namespace
