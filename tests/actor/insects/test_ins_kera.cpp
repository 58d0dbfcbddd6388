// The mole cricket: hidden and chirping until the shovel digs its own unit,
// then out and running; where it ends when it leaves its area, and when its
// terrain check mode changes.
#include "insect_rig.h"

#include "actors/m_clip.h"

using namespace insect_rig;

namespace {

// The cricket reads the player's act and its unit from the clip. The fixture installs one with no
// act and unit -1, which matches no place, and each test writes the act it needs.
class MoleCricket : public Town {
protected:
    void SetUp() override {
        Town::SetUp();
        clip = {};
        clip.pl_act_ut_x = -1;
        clip.pl_act_ut_z = -1;
        CLIP(CLIP_INSECT) = &clip;
    }
    void TearDown() override {
        CLIP(CLIP_INSECT) = nullptr;
        Town::TearDown();
    }
    Insect_actor& cricket(xyz_t at) {
        Insect_actor& i = make(33, at);
        // Pointing move at the init function makes the next step run the start-up, so the caller
        // gets a cricket that is already hidden in action 2.
        i.actor.move = aIKR_actor_init;
        step();
        return i;
    }
    s32 effects_of(s32 kind) const {
        s32 n = 0;
        for (const EffectMade& e : effects) n += e.kind == kind ? 1 : 0;
        return n;
    }
    Insect_clip clip{};
};

// One cricket goes through all the cases in turn, unlike in tests that remake their insect. The
// case that brings it out must therefore stay last, since the others expect it still hidden. Act 3
// on its own unit works; act 2 there, or act 3 one unit away, leaves it chirping.
TEST_F(MoleCricket, HiddenUntilItsOwnUnitIsDug) {
    Insect_actor& k = cricket(unit_centre(24, 24));
    EXPECT_EQ(k.action, 2);
    EXPECT_EQ(k.actor.drawn, 0);
    EXPECT_EQ(k.item, 0x2D00 + 33);
    struct Case {
        const char* what;
        s32 act;
        s32 ux, uz;
        bool out;
    };
    const Case cases[] = {
        {"nothing", 0, -1, -1, false},
        {"a dig on the next unit", 3, 25, 24, false},
        {"a shovel bounce on its unit", 2, 24, 24, false},
        {"a dig on its unit", 3, 24, 24, true},
    };
    for (const Case& c : cases) {
        sounds.clear();
        // effects_of counts everything gathered since the last clear, so the three mud effects
        // must come from this frame.
        effects.clear();
        clip.pl_act = c.act;
        clip.pl_act_ut_x = c.ux;
        clip.pl_act_ut_z = c.uz;
        {
            Draws d(c.out ? std::initializer_list<f32>{0.5f} : std::initializer_list<f32>{});
            step();
        }
        EXPECT_EQ(k.action, c.out ? 3 : 2) << c.what;
        if (c.out) {
            EXPECT_EQ(k.actor.drawn, 1) << c.what;
            EXPECT_EQ(effects_of(84), 3) << c.what << ": mud";
            EXPECT_FLOAT_EQ(k.actor.velocity.y, 5.0f);
        } else {
            EXPECT_TRUE(played(68, true)) << c.what << ": the chirp";
        }
    }
}

// The area reaches 400 from the centre at 960. At 399 the x is 1359 and the cricket runs on; at
// 401 it is 1361, in unit 34, and the ground there decides between action 1 on attribute 7 and
// action 6 on attribute 0.
TEST_F(MoleCricket, LeavingItsAreaFadesOrDigsIn) {
    struct Case {
        const char* what;
        f32 from_centre;
        u32 attr;
        s32 action;
    };
    const Case cases[] = {
        {"inside the area", 399.0f, 7, 0},
        {"out onto plain ground", 401.0f, 7, 1},
        {"out onto a hole", 401.0f, 0, 6},
    };
    for (const Case& c : cases) {
        Insect_actor& k = cricket(unit_centre(24, 24));
        k.actor.arg = 0;
        aIKR_setupAction(&k, 0, play());
        k.s32_work3 = 5;
        const xyz_t at = {960.0f + c.from_centre, 0.0f, 960.0f};
        s32 ux = (s32)(at.x / 40.0f), uz = (s32)(at.z / 40.0f);
        field->set(ux, uz, terrain_test::flat(c.attr, 0));
        k.actor.world.position = at;
        k.actor.bg_check.result = mCoBG_RES_ON_GROUND;
        step();
        EXPECT_EQ(k.action, c.action) << c.what;
        field->set(ux, uz, terrain_test::flat(7, 0));
    }
}

// The check mode is 4 from the moment the cricket is dug out, and it holds for as long as the
// cricket is on its start unit. Moving by 40, one whole unit, changes it to 2.
TEST_F(MoleCricket, TerrainModeDropsOnlyOffItsStartUnit) {
    Insect_actor& k = cricket(unit_centre(24, 24));
    clip.pl_act = 3;
    clip.pl_act_ut_x = 24;
    clip.pl_act_ut_z = 24;
    {
        Draws d{0.5f};
        step();
    }
    // Ends the dig so that the following frames see no act.
    clip.pl_act = 0;
    EXPECT_EQ(k.bg_type, 4);
    aIKR_setupAction(&k, 0, play());
    k.s32_work3 = 5;
    step();
    EXPECT_EQ(k.bg_type, 4) << "still on its start unit";
    k.actor.world.position.x += 40.0f;
    step();
    EXPECT_EQ(k.bg_type, 2);
}

TEST_F(MoleCricket, RunsIntoWaterAndDrowns) {
    Insect_actor& k = cricket(unit_centre(24, 24));
    aIKR_setupAction(&k, 0, play());
    k.s32_work3 = 5;
    k.actor.world.angle.y = 0x4000;  // toward +x
    k.actor.speed = 1.5f;
    field->set(25, 24, terrain_test::flat(12, 0));
    // The water begins at 1000 and the cricket is put at 997. A frame at speed 1.5 would reach
    // only 998.5, so its jump, action 4, comes from looking ahead and not from touching the water.
    k.actor.world.position.x = 25 * 40.0f - 3.0f;
    k.actor.bg_check.result = mCoBG_RES_ON_GROUND;
    step();
    EXPECT_EQ(k.action, 4);
    EXPECT_NE(k.insect_flags & aINS_FLAG_NO_CATCH, 0);
    // Set down in the middle of the water unit at height 0, so the jump ends here instead of being
    // followed frame by frame. The next step drowns it, with its sound and the removal flag.
    k.actor.world.position = {25 * 40.0f + 20.0f, 0.0f, 24 * 40.0f + 20.0f};
    step();
    EXPECT_EQ(k.action, 5);
    EXPECT_NE(k.insect_flags & aINS_FLAG_REMOVE, 0);
    EXPECT_TRUE(played(1080, false));
}

}  // namespace
