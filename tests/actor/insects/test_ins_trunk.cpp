// The trunk insects: cicadas and the bee as an insect, and the tree beetles.
// Where they sit, what startles them and how far, the cicada's song, the
// beetle's sway, and their flight away.
#include "insect_rig.h"

namespace {

using insect_rig::Draws;
using insect_rig::unit_centre;
using insect_rig::effects;
using insect_rig::player_fake;
using insect_rig::sounds;

constexpr s32 U(s32 local) { return 16 + local; }

class Trunk : public insect_rig::Town {
protected:
    // A trunk insect on unit (8, 8) of block (1, 1), already started.
    Insect_actor& on_trunk(s32 kind) {
        make(kind, unit_centre(U(8), U(8)));
        step();
        return insect;
    }
    void setup(s32 state) {
        if (insect.type >= 4 && insect.type <= 8) aISM_setupAction(&insect, state, play());
        else aIKB_setupAction(&insect, state, play());
    }
};

TEST_F(Trunk, SitsHigherOnTheTallTrees) {
    // Kept height 2 (20 up); the present height does not matter.
    struct Case {
        u16 item;
        f32 y;
        f32 dz;
    } cases[] = {{0x0861, 50.0f, 8.0f}, {0x0078, 50.0f, 8.0f}, {0x0079, 50.0f, 8.0f}, {0x007A, 50.0f, 8.0f},
                 {0x0082, 50.0f, 8.0f}, {0x0080, 55.0f, -2.0f}, {0x0000, 55.0f, -2.0f}};
    for (s32 kind : {5, 8, 20, 43}) {
        for (const Case& c : cases) {
            field->item(U(8), U(8), c.item).keep(U(8), U(8), 2);
            on_trunk(kind);
            const xyz_t at = unit_centre(U(8), U(8));
            EXPECT_FLOAT_EQ(insect.actor.world.position.y, c.y) << kind << " on " << std::hex << c.item;
            EXPECT_FLOAT_EQ(insect.actor.world.position.z, at.z + c.dz);
            EXPECT_EQ(insect.actor.shape_info.rot.x, 0x4000);
            EXPECT_EQ(insect.actor.shape_info.rot.y, (s16)0x8000);
            EXPECT_EQ(insect.actor.shape_info.shadow_on, 0);
            EXPECT_EQ(insect.action, 2);
            EXPECT_EQ(insect.item, 0x2D00 + kind);
            EXPECT_EQ(insect.bg_type, 0) << "no terrain check on the trunk";
        }
    }
}

TEST_F(Trunk, StartleRadii) {
    struct Case {
        char what;  // t tree shaken, a axe in the block, b ball, n net, s net on itself, d dig, p patience
        f32 value;  // distance of the player (axe) or of the point, or the patience
        bool startled;
    } cases[] = {
        {'t', 0.0f, true},   {'a', 149.9f, true}, {'a', 150.0f, false}, {'b', 59.9f, true}, {'b', 60.0f, false},
        {'n', 69.9f, true},  {'n', 70.0f, false}, {'s', 0.0f, false},   {'d', 29.9f, true}, {'d', 30.0f, false},
        {'p', 90.0f, false}, {'p', 90.01f, true},
    };
    for (s32 kind : {6, 8, 29}) {
        for (const Case& c : cases) {
            on_trunk(kind);
            player_fake = insect_rig::PlayerFake{};
            player_fake.active = true;
            common_data.ball_pos = {-1000.0f, 0.0f, -1000.0f};
            const xyz_t at = {insect.actor.world.position.x + c.value, 0.0f, insect.actor.world.position.z};
            place_player({-500.0f, 0.0f, -500.0f});
            // Far from a song or a new sway burst, which draw.
            if (kind <= 8) insect.s32_work0 = 100;
            else insect.s32_work3 = 10;
            switch (c.what) {
            case 't': player_fake.shaken = true; break;
            case 'a': player_fake.axe_in_block = true; place_player(at); break;
            case 'b': ball_at(at); break;
            case 'n': net_stops_at(at); break;
            case 's': net_stops_at(at); net_holds(insect); break;
            case 'd': dig_at(at); break;
            case 'p': insect.patience = c.value; break;
            }
            sounds.clear();
            {
                Draws d(c.startled ? std::vector<f32>{0.5f} : std::vector<f32>{});
                insect.action_proc(&insect, play());  // the wait state itself, also for the held one
            }
            EXPECT_EQ(insect.action, c.startled ? 0 : 2) << kind << " " << c.what << " " << c.value;
            if (c.startled) {
                EXPECT_EQ(played(277, false), kind != 8 && kind < 19) << "the cicada's cry";
            }
            if (c.what == 's' && kind <= 8) {
                EXPECT_EQ(insect.s32_work3, 1) << "netted mark";
            }
        }
    }
}

TEST_F(Trunk, CicadaFliesOffToOneSide) {
    struct Case {
        f32 r;
        s16 heading;
    } cases[] = {{0.0f, -12288}, {0.49999f, -4096}, {0.5f, 4096}, {0.99999f, 12287}};
    for (const Case& c : cases) {
        on_trunk(7);
        insect.patience = 100.0f;
        {
            Draws d({c.r});
            step();
        }
        ASSERT_EQ(insect.action, 0);
        EXPECT_EQ(insect.actor.world.angle.y, c.heading) << c.r;
        EXPECT_EQ(insect.actor.shape_info.rot.y, c.heading);
        EXPECT_EQ(insect.actor.shape_info.rot.x, 0);
        EXPECT_EQ(insect.actor.shape_info.shadow_on, 1);
        EXPECT_EQ(insect.insect_flags & (aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE), aINS_FLAG_NO_CATCH)
            << "startled, not yet leaving for good";
        EXPECT_EQ(insect.life_time, 0);
        EXPECT_EQ(insect.alpha_time, 80);
    }
}

TEST_F(Trunk, CicadaSingsAfterCalmingDownButNotInRain) {
    const u16 songs[4] = {155, 154, 152, 151};
    for (s32 kind = 4; kind <= 7; kind++) {
        on_trunk(kind);
        const f32 home_x = insect.actor.home.position.x;
        insect.patience = 50.0f;
        step();
        EXPECT_EQ(insect.s32_work0, 60) << "held while restless";
        insect.patience = 49.9f;
        sounds.clear();
        steps(60);
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(insect.s32_work0, 0);
        {
            Draws d({0.99999f});
            step();
        }
        EXPECT_TRUE(played(songs[kind - 4], true)) << kind << " sings on frame 61";
        EXPECT_FLOAT_EQ(insect.actor.world.position.x, home_x + 0.4f * 0.99999f);
        {
            Draws d({0.0f});
            step();
        }
        EXPECT_FLOAT_EQ(insect.actor.world.position.x, home_x) << "and every frame after";
    }
    // Rain: the timer runs on past 0 in silence; it sings as soon as it stops.
    on_trunk(4);
    common_data.weather = 1;
    sounds.clear();
    steps(70);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(insect.s32_work0, -70);
    common_data.weather = 0;
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_TRUE(played(155, true));
    // Netted once: silent for good. The bee never sings.
    for (s32 kind : {4, 8}) {
        on_trunk(kind);
        insect.s32_work3 = kind == 4 ? 1 : 0;
        sounds.clear();
        steps(80);
        EXPECT_TRUE(sounds.empty()) << kind;
    }
}

TEST_F(Trunk, BeetleSwaysInBursts) {
    struct Case {
        f32 r;
        s32 pause;
        s32 sweeps;
    } cases[] = {{0.0f, 20, 3}, {0.99999f, 39, 4}};
    for (const Case& c : cases) {
        on_trunk(30);
        {
            Draws d({c.r, c.r});  // a new burst: its pause, then its sweeps
            step();
        }
        // 0x8000 lies 768 above 32000: the shorter way down, by half of 128.
        EXPECT_EQ(insect.actor.shape_info.rot.y, 32704);
        EXPECT_EQ(insect.s32_work3, c.pause);
        EXPECT_EQ(insect.s32_work4, c.sweeps);
        EXPECT_EQ(insect.s32_work5, 30);
        steps(c.pause);
        EXPECT_EQ(insect.s32_work3, 0);
        EXPECT_EQ(insect.actor.shape_info.rot.y, 32704) << "still during the pause";
        step();
        // An odd number of sweeps left turns toward -32000 (up through
        // 0x8000), an even one back toward 32000.
        EXPECT_EQ(insect.actor.shape_info.rot.y, c.sweeps == 3 ? (s16)0x8000 : (s16)32640) << c.sweeps;
        EXPECT_EQ(insect.s32_work5, 29);
    }
}

TEST_F(Trunk, FlightAwayGrowsFasterAndChecksTerrainOnceOffTheTrunk) {
    for (s32 kind : {21, 43, 8}) {
        on_trunk(kind);
        insect.patience = 100.0f;
        {
            Draws d({0.5f});
            step();
        }
        ASSERT_EQ(insect.action, 0);
        EXPECT_FLOAT_EQ(insect.actor.gravity, 0.06f);
        EXPECT_FLOAT_EQ(insect.actor.max_fall_speed, 12.0f);
        EXPECT_FLOAT_EQ(insect.actor.speed, 4.0f);
        sounds.clear();
        step();
        EXPECT_FLOAT_EQ(insect.actor.gravity, 0.066f);
        EXPECT_TRUE(played(kind == 43 ? 96 : kind == 8 ? 38 : 37, true)) << kind;
        EXPECT_EQ(insect.bg_type, 0);
        insect.actor.home.position = unit_centre(U(8), U(8));
        insect.actor.world.position.x += 40.0f;
        step();
        EXPECT_EQ(insect.bg_type, 2) << "off its unit";
        for (s32 i = 0; i < 60; i++) step();
        EXPECT_FLOAT_EQ(insect.actor.gravity, 12.0f);
    }
}

TEST_F(Trunk, LetGoOrNettedTheyLeaveForGood) {
    place_player({700.0f, 0.0f, 700.0f}, -0x4000);
    struct Case {
        s32 kind;
        f32 r;
        s16 heading;
    } cases[] = {{5, 0.0f, (s16)(-0x4000 - 10922)}, {8, 0.99999f, -5461},
                 {22, 0.0f, (s16)(-0x4000 - 10922)}};
    for (const Case& c : cases) {
        make(c.kind, unit_centre(U(8), U(8)), 1);
        sounds.clear();
        {
            Draws d({c.r});
            step();
        }
        EXPECT_EQ(insect.action, 1);
        EXPECT_EQ(insect.actor.world.angle.y, c.heading);
        EXPECT_EQ(insect.insect_flags & (aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE), aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE);
        EXPECT_EQ(played(277, false), c.kind < 8) << "a released cicada cries";
    }
    // Held in the net, or at the end of its life: state 1 again.
    for (s32 kind : {6, 23}) {
        on_trunk(kind);
        net_holds(insect);
        {
            Draws d({0.5f});
            step();
        }
        EXPECT_EQ(insect.action, 1);
        player_fake.net_label = nullptr;
        on_trunk(kind);
        insect.insect_flags |= aINS_FLAG_LIFE_OVER;
        {
            Draws d({0.5f});
            step();
        }
        EXPECT_EQ(insect.action, 1);
        {
            Draws none;
            step();
        }
        EXPECT_EQ(insect.action, 1) << "once escaping it stays";
    }
}

}  // namespace
