// The danna in its four habitats: where each one sits, what startles it
// there, how it keeps to its flower and how it sways on a trunk.
#include "insect_rig.h"
#include "services/m_lib.h"

using namespace insect_rig;

namespace {

// Checks kind 28 in the habitats passed as its actor argument: 2 a flower, 3 a trunk, 4 an item, 5
// under a tree, with 1 for one that was released. The field item is set first where the habitat
// depends on it, then `danna` makes the insect and runs the step that reads the argument and picks
// the resting state. Tests then change the field, the player or the insect's own counters and step
// again, expecting it to stay, crawl, sway or fly. Work fields are written directly to hold a
// state long enough to observe it.
class Danna : public Town {
protected:
    void SetUp() override {
        Town::SetUp();
        place_player({100.0f, 0.0f, 100.0f});
    }
    Insect_actor& danna(s16 habitat, std::initializer_list<f32> draws = {}) {
        Insect_actor& i = make(28, unit_centre(24, 24), habitat);
        Draws d(draws);
        step();
        return i;
    }
};

TEST_F(Danna, EachHabitatHasItsPlaceAndState) {
    struct Case {
        const char* what;
        s16 arg;
        u16 item;
        std::initializer_list<f32> draws;
        s32 action;
        f32 y, dz;
        s32 bg_type;
        u8 shadow;
    };
    const Case cases[] = {
        {"on a flower", 2, 0x083C, {}, 2, 25.0f, 0.0f, 2, 0},
        {"on a trunk", 3, 0x0001, {0.5f}, 4, 35.0f, -2.0f, 0, 0},
        {"on a tall trunk", 3, 0x0861, {0.5f}, 4, 30.0f, 8.0f, 0, 0},
        {"on an item", 4, 0x250E, {0.25f, 0.5f}, 6, 7.0f, 0.0f, 0, 0},
        {"under a tree", 5, 0x0001, {0.5f}, 8, 0.0f, 0.0f, 2, 1},
        {"released", 1, 0, {0.5f}, 1, 0.0f, 0.0f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The item has to be in place before the insect's first step, which sets the height and
        // offset from it: on a trunk, 0x0001 gives y 35 and z -2, while 0x0861 gives y 30 and z
        // +8.
        field->item(24, 24, c.item);
        Insect_actor& d = danna(c.arg, c.draws);
        EXPECT_EQ(d.item, 0x2D1C);
        EXPECT_FLOAT_EQ(d.bg_range, 6.0f);
        EXPECT_EQ(d.action, c.action);
        EXPECT_FLOAT_EQ(d.actor.world.position.y, c.y);
        EXPECT_FLOAT_EQ(d.actor.world.position.z, unit_centre(24, 24).z + c.dz);
        EXPECT_EQ(d.bg_type, c.bg_type);
        EXPECT_EQ(d.actor.shape_info.shadow_on, c.shadow);
        if (c.arg == 4) { EXPECT_EQ(d.actor.shape_info.rot.x, 8192) << "nothing buried under the item"; }
        // The habitat moves from the actor argument into s32_work2 and the argument is cleared.
        // The released insect, argument 1, is left out of this check.
        if (c.arg >= 2) {
            EXPECT_EQ(d.s32_work2, c.arg);
            EXPECT_EQ(d.actor.arg, 0);
        }
    }
    field->item(24, 24, 0);
}

TEST_F(Danna, OnAnItemWithoutARecordItIsRemoved) {
    // The position lies outside the field, so there is no item to sit on. The `danna` helper
    // cannot be used because it always places the insect at unit (24, 24).
    Insect_actor& d = make(28, {-100.0f, 0.0f, -100.0f}, 4);
    step();
    EXPECT_NE(d.insect_flags & aINS_FLAG_REMOVE, 0);
}

TEST_F(Danna, ItFliesWhenItsFlowerOrItsItemGoes) {
    struct Case {
        const char* what;
        s16 habitat;
        u16 at_start, now;
        bool flies;
    };
    // The two habitats compare differently. A flower may change into another flower, as 0x083C to
    // 0x084D, with 0x084D still accepted and 0x084E not. An item has to stay the same one: 0x250E
    // turning into 0x2511 sends the insect off.
    const Case cases[] = {
        {"flower stays", 2, 0x083C, 0x083C, false},
        {"another flower", 2, 0x083C, 0x084D, false},
        {"flower 0x0092", 2, 0x0092, 0x0092, false},
        {"past the flowers", 2, 0x084D, 0x084E, true},
        {"flower picked", 2, 0x083C, 0x0000, true},
        {"item stays", 4, 0x2510, 0x2510, false},
        {"item 0x2F03", 4, 0x2F03, 0x2F03, false},
        {"item replaced", 4, 0x250E, 0x2511, true},
        {"item picked up", 4, 0x250E, 0x0000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        field->item(24, 24, c.at_start);
        Insect_actor& d = danna(c.habitat, c.habitat == 4 ? std::initializer_list<f32>{0.5f, 0.5f}
                                                            : std::initializer_list<f32>{});
        // A long sitting time, so that a change of action in the next step can only come from the
        // changed field.
        d.s32_work0 = 100;  // keeps sitting
        field->item(24, 24, c.now);
        {
            Draws dr(c.flies ? std::initializer_list<f32>{0.75f} : std::initializer_list<f32>{});
            step();
        }
        EXPECT_EQ(d.action, c.flies ? 0 : c.habitat == 2 ? 2 : 6);
        if (c.flies) {
            EXPECT_NE(d.insect_flags & aINS_FLAG_NO_CATCH, 0);
            // Losing its seat makes it fly without escaping, unlike being startled by the player
            // under a tree, which sets this flag.
            EXPECT_EQ(d.insect_flags & aINS_FLAG_ESCAPE, 0);
            // 4096 + 16384 x 0.75 - 8192
            EXPECT_EQ(d.actor.world.angle.y, 8192);
            EXPECT_EQ(d.bg_type, c.habitat == 2 ? 1 : 0);
        }
    }
}

TEST_F(Danna, UnderATreeThePlayerStartlesItWithin100) {
    struct Case {
        f32 dist;
        bool flies;
    };
    for (const Case& c : {Case{99.0f, true}, Case{101.0f, false}}) {
        SCOPED_TRACE(c.dist);
        Insect_actor& d = danna(5, {0.5f});
        const xyz_t at = d.actor.world.position;
        place_player({at.x, 0.0f, at.z - c.dist});
        step();
        EXPECT_EQ(d.action, c.flies ? 0 : 8);
        if (c.flies) {
            EXPECT_NE(d.insect_flags & aINS_FLAG_ESCAPE, 0);
            // It does not flee straight away from the player but heads for a point 40 units to the
            // player's +x side, so no random number is needed. At distance 99 that is about 22
            // degrees off the line to the player.
            const xyz_t beside = {at.x + 40.0f, 0.0f, at.z - c.dist};
            EXPECT_EQ(d.actor.world.angle.y, search_position_angleY(&d.actor.world.position, &beside));
            EXPECT_EQ(d.bg_type, 1);
        }
    }
}

TEST_F(Danna, OnAFlowerAnEdgeCrossingTurnsItHome) {
    struct Case {
        const char* what;
        f32 dx, dz;
        f32 x, z;  // where it is set back to, from home
        s16 heading;
    };
    // The limit is 15 on either axis. A crossing is set back to 14, inside the limit, so the same
    // crossing does not fire again. The new heading points home: from the west 16384, from the
    // north 0, and from the corner between them 8192, halfway.
    const Case cases[] = {
        {"west", -15.0f, 0.0f, -14.0f, 0.0f, 16384},
        {"east", 15.0f, 0.0f, 14.0f, 0.0f, -16384},
        {"north", 0.0f, -15.0f, 0.0f, -14.0f, 0},
        {"south", 0.0f, 15.0f, 0.0f, 14.0f, static_cast<s16>(0x8000)},
        {"west and north", -16.0f, -16.0f, -14.0f, -14.0f, 8192},
        {"east and north", 16.0f, -16.0f, 14.0f, -14.0f, -8192},
        {"west and south", -16.0f, 16.0f, -14.0f, 14.0f, 24576},
        {"east and south", 16.0f, 16.0f, 14.0f, 14.0f, -24576},
    };
    field->item(24, 24, 0x083C);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Insect_actor& d = danna(2);
        // A high count keeps the crawl from ending by itself, so the edge is what returns it to
        // action 2.
        d.s32_work5 = 100;
        aIGK_setupAction(&d, 3, play());
        const xyz_t home = d.actor.home.position;
        d.actor.world.position.x = home.x + c.dx;
        d.actor.world.position.z = home.z + c.dz;
        step();
        EXPECT_EQ(d.action, 2);
        EXPECT_FLOAT_EQ(d.actor.world.position.x, home.x + c.x);
        EXPECT_FLOAT_EQ(d.actor.world.position.z, home.z + c.z);
        EXPECT_EQ(static_cast<s16>(d.s32_work3), c.heading);
        EXPECT_EQ(d.s32_work0, 10);
    }
    // Within 14.9 it keeps crawling.
    Insect_actor& d = danna(2);
    d.s32_work5 = 100;
    aIGK_setupAction(&d, 3, play());
    d.actor.world.position.x += 14.9f;
    // The wanted heading is left 4000 away from the current one, so the insect still has turning
    // to do during this step.
    d.s32_work3 = d.actor.world.angle.y + 4000;
    step();
    EXPECT_EQ(d.action, 3);
    field->item(24, 24, 0);
}

TEST_F(Danna, OnATrunkItSwaysThreeOrFourTimesAndFliesWhenShaken) {
    Insect_actor& d = danna(3, {0.0f});  // sits 20 frames
    EXPECT_EQ(d.actor.shape_info.rot.x, 0x4000);
    EXPECT_EQ(d.actor.shape_info.rot.y, static_cast<s16>(0x8000));
    // A draw of 0 means 20 frames of sitting: 19 steps leave it in action 4 and the 20th starts
    // the sway. That step takes a draw of its own for the number of sways, and three sways of 30
    // frames end on step 90, hence the 89 below.
    steps(19);
    EXPECT_EQ(d.action, 4);
    {
        Draws dr{0.0f};  // three sways
        step();
    }
    EXPECT_EQ(d.action, 5);
    steps(89);
    EXPECT_EQ(d.action, 5);
    {
        Draws dr{0.0f};
        step();
    }
    EXPECT_EQ(d.action, 4) << "after three sways of 30";

    player_fake.shaken = true;
    {
        Draws dr{0.25f};
        step();
    }
    EXPECT_EQ(d.action, 0);
    EXPECT_EQ(d.bg_type, 0) << "no terrain check until it leaves its unit";
    player_fake.shaken = false;
    step();
    EXPECT_EQ(d.bg_type, 0);
    // One full unit to the side. Only after this does the step turn bg_type from 0 to 1; the
    // flight alone did not.
    d.actor.world.position.x += 40.0f;
    step();
    EXPECT_EQ(d.bg_type, 1);
}

TEST_F(Danna, OnATrunkTheAxeStartlesItOnlyWithThePlayerNear) {
    struct Case {
        f32 dist;
        bool flies;
    };
    for (const Case& c : {Case{149.0f, true}, Case{151.0f, false}}) {
        SCOPED_TRACE(c.dist);
        Insect_actor& d = danna(3, {0.5f});
        // The player is moved and the axe flag raised only after the first step, so the insect is
        // already settled on the trunk. The limit lies between 149 and 151.
        place_player({d.actor.world.position.x + c.dist, 0.0f, d.actor.world.position.z});
        player_fake.axe_in_block = true;
        {
            Draws dr(c.flies ? std::initializer_list<f32>{0.25f} : std::initializer_list<f32>{});
            step();
        }
        player_fake.axe_in_block = false;
        EXPECT_EQ(d.action, c.flies ? 0 : 4);
    }
}

TEST_F(Danna, NettedOrOutOfLifeItEscapes) {
    Insect_actor& d = danna(5, {0.5f});
    d.insect_flags |= aINS_FLAG_LIFE_OVER;
    {
        Draws dr{0.5f};
        step();
    }
    EXPECT_EQ(d.action, 1);
    EXPECT_NE(d.insect_flags & aINS_FLAG_ESCAPE, 0);
    // No random number is supplied here: the life-over flag is still set, but an insect already
    // escaping must not start its flight a second time. Being netted, below, does restart it and
    // takes a new draw.
    step();
    EXPECT_EQ(d.action, 1) << "escaping: it flies on";
    net_holds(d);
    {
        Draws dr{0.5f};
        step();
    }
    EXPECT_EQ(d.action, 1);
    EXPECT_EQ(d.life_time, 0);
    EXPECT_EQ(d.alpha_time, 80);
}

}  // namespace
