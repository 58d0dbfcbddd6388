// The house cockroach: what kills it (a moving player's feet, furniture over
// it, walls pinching it; never while it fades in), its flight from a moving
// player, the way out along a wall and the jump at the player, the
// threshold, and its death.
#include "insect_rig.h"

#include "actor/furniture/ac_my_room.h"
#include "actor/insects/ac_house_goki.h"
#include "actors/actor_neighbours.h"
#include "services/m_lib.h"
#include "field/m_cockroach.h"

#include <memory>

using namespace insect_rig;

namespace {

// This is a file-level variable because the room clip takes a plain function pointer, which cannot
// carry the fixture; SetUp puts it back to 0 for each test.
s32 furniture_over = 0;
s32 furniture_kill(const xyz_t*) { return furniture_over; }

// Holds one cockroach at a time in its own record, apart from Town's insect. make_goki must run
// before player_at or frame, since both read through goki, and a second make_goki frees the first
// record, so references from the earlier call must not be used again.
class HouseGoki : public Town {
protected:
    void SetUp() override {
        Town::SetUp();
        room_clip = {};
        room_clip.check_danna_kill = furniture_kill;
        CLIP(aMR_CLIP_SLOT) = &room_clip;
        furniture_over = 0;
        // Starts at 2 so that one death reads 1 and a death counted twice would show as 0.
        common_data.goki_visible = 2;
        // About 141 units from the default cockroach at (500, 500), and standing still, so the
        // player has no effect until a test moves it.
        place_player({600.0f, 0.0f, 600.0f});
    }
    void TearDown() override {
        // The slot points into this fixture, so it is emptied before the fixture goes away.
        CLIP(aMR_CLIP_SLOT) = nullptr;
        common_data.goki_visible = 0;
        Town::TearDown();
    }
    House_goki_actor& make_goki(s16 arg = 0, xyz_t at = {500.0f, 0.0f, 500.0f}) {
        goki = std::make_unique<House_goki_actor>();
        std::memset(goki.get(), 0, sizeof(House_goki_actor));
        Actor& a = goki->actor;
        a.id = HOUSE_GOKI_PROFILE;
        a.arg = arg;
        a.world.position = at;
        a.home.position = at;
        {
            // The inner block ends the script right after the constructor, which must therefore
            // make exactly one draw.
            Draws d{0.5f};  // the first run's timer
            House_Goki_Profile.ct(&a, play());
        }
        a.move = House_Goki_Profile.move;
        return *goki;
    }
    // What the actor list does before it moves an actor, then its move.
    void frame() {
        // Distance and angle are worked out afresh from the positions, so values a test wrote by
        // hand last only if it calls the routine directly instead of through here. Without a
        // player the old values stay.
        Actor& a = goki->actor;
        if (Actor* p = get_player_actor_withoutCheck(play())) {
            a.player_dist_xz = search_position_distanceXZ(&a.world.position, &p->world.position);
            a.player_angle_y = search_position_angleY(&a.world.position, &p->world.position);
        }
        // Deletion clears the move routine, so a frame after it does nothing.
        if (a.move != nullptr) a.move(&a, play());
    }
    // Puts the player straight along +x, which is angle 0x4000, and also stores the distance and
    // angle so that checks called without frame() see the same player.
    void player_at(f32 dist, f32 speed) {
        const xyz_t at = goki->actor.world.position;
        place_player({at.x + dist, 0.0f, at.z});
        player.speed = speed;
        goki->actor.player_dist_xz = dist;
        goki->actor.player_angle_y = 0x4000;
    }
    My_Room_clip room_clip{};
    std::unique_ptr<House_goki_actor> goki;
};

TEST_F(HouseGoki, WhatKillsIt) {
    struct Case {
        const char* what;
        f32 dist, speed;
        f32 lift;  // above the floor
        s32 furniture;
        u32 bg;
        // False keeps the room clip in its slot but leaves its furniture entry null; the slot
        // itself being empty is tried after the loop.
        bool room_entry;
        bool dies;
    };
    // The pairs sit on either side of each limit: 8.9 against 9.0 for distance, 0.008 against
    // 0.007 for speed. Every other cause is kept off in each row, so a death has one possible
    // reason.
    const Case cases[] = {
        {"a moving player steps on it", 8.9f, 1.0f, 0.0f, 0, 0, true, true},
        {"slow but moving", 8.9f, 0.008f, 0.0f, 0, 0, true, true},
        {"a moving player just beside it", 9.0f, 1.0f, 0.0f, 0, 0, true, false},
        {"a standing player over it", 2.0f, 0.0f, 0.0f, 0, 0, true, false},
        {"a nearly standing player", 2.0f, 0.007f, 0.0f, 0, 0, true, false},
        {"a moving player while it is in the air", 2.0f, 1.0f, 5.0f, 0, 0, true, false},
        {"furniture over it", 100.0f, 0.0f, 0.0f, 1, 0, true, true},
        {"a room without the furniture check", 100.0f, 0.0f, 0.0f, 1, 0, false, false},
        {"pinched between walls", 100.0f, 0.0f, 0.0f, 0, 1u << 24, true, true},
        {"pinched, the second flag", 100.0f, 0.0f, 0.0f, 0, 1u << 25, true, true},
        {"a wall ahead", 100.0f, 0.0f, 0.0f, 0, 0x0080u, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        House_goki_actor& g = make_goki();
        player_at(c.dist, c.speed);
        g.actor.world.position.y = g.actor.home.position.y + c.lift;
        furniture_over = c.furniture;
        room_clip.check_danna_kill = c.room_entry ? furniture_kill : nullptr;
        g.actor.bg_check.result = c.bg;
        EXPECT_EQ(aHG_check_dead(&g, play()), c.dies ? 1 : 0);
    }
    CLIP(aMR_CLIP_SLOT) = nullptr;
    // The last case left the player standing, so only the furniture answer could kill this one.
    House_goki_actor& g = make_goki();
    furniture_over = 1;
    EXPECT_EQ(aHG_check_dead(&g, play()), 0) << "outside a room";
}

TEST_F(HouseGoki, OneMadeFromUnderFurnitureFadesInAndCannotDieMeanwhile) {
    struct Case {
        s16 arg;
        f32 alpha;
        s32 frames_to_die;
    };
    // From 30 by 3.5 a frame it is fully visible on the 65th frame.
    for (const Case& c : {Case{1, 30.0f, 65}, Case{0, 255.0f, 1}, Case{-1, 255.0f, 1}}) {
        SCOPED_TRACE(c.arg);
        House_goki_actor& g = make_goki(c.arg);
        EXPECT_FLOAT_EQ(g.alpha, c.alpha);
        EXPECT_EQ(g.actor.arg, c.arg > 0 ? c.arg : 0);
        EXPECT_EQ(g.action, aHG_ACT_AWAY);
        EXPECT_FLOAT_EQ(g.actor.scale.x, 0.01f);
        EXPECT_FLOAT_EQ(g.actor.gravity, -2.0f);
        // Furniture lies over it from the first frame, so only the fade can put death off.
        furniture_over = 1;
        // Stops one frame short. For the fading one that is 64 frames, 30 + 64 * 3.5 = 254, still
        // under 255; the next frame fills it and it dies in that same frame.
        for (s32 i = 1; i < c.frames_to_die; i++) frame();
        EXPECT_NE(g.action, aHG_ACT_DEAD);
        // The bound is 256 for those that start fully visible, as their alpha is already 255 here.
        EXPECT_LT(g.alpha, 255.0f + (c.frames_to_die == 1 ? 1.0f : 0.0f));
        frame();
        EXPECT_EQ(g.action, aHG_ACT_DEAD);
        furniture_over = 0;
    }
}

TEST_F(HouseGoki, DeathLowersTheVisibleCountBlinksAndDeletesAfter80Frames) {
    House_goki_actor& g = make_goki();
    player_at(5.0f, 2.0f);
    frame();
    ASSERT_EQ(g.action, aHG_ACT_DEAD);
    EXPECT_EQ(mCkRh_GetCanLookGokiCount(), 1);
    EXPECT_EQ(effects.back().kind, 94);
    EXPECT_TRUE(played(91, false));
    EXPECT_FLOAT_EQ(g.actor.speed, 0.0f);
    std::vector<s32> shown;
    // Bit 1 is set in 39 and 38 and clear in 37 and 36, and each whole part lasts two frames, so
    // eight frames cover one full blink.
    for (s32 i = 0; i < 8; i++) {
        frame();
        shown.push_back(g.alpha > 0.0f ? 1 : 0);
    }
    // The timer's whole part: 39 (bit 1 set), 39, 38, 38, 37 (clear), 37, 36, 36.
    EXPECT_EQ(shown, (std::vector<s32>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(mCkRh_GetCanLookGokiCount(), 1) << "counted once";
    // Runs frames 9 to 79, so the single frame below is the 80th. With the frame of death that
    // makes 1 + 8 + 71 + 1 = 81 fade steps, and 255 - 81 * 2.5 = 52.5.
    for (s32 i = 9; i < 80; i++) frame();
    EXPECT_NE(g.actor.move, nullptr);
    frame();
    EXPECT_EQ(g.actor.move, nullptr) << "deleted";
    // The dead state ran from its first frame on: 81 steps of 2.5.
    EXPECT_FLOAT_EQ(g.fade, 52.5f);
    EXPECT_FLOAT_EQ(g.actor.shape_info.shadow_alpha_rate, 0.0015f * 52.5f);
}

TEST_F(HouseGoki, AWaitingCockroachRunsFromAMovingPlayerWithin60) {
    struct Case {
        f32 dist, speed;
        bool runs;
    };
    for (const Case& c : {Case{59.0f, 1.0f, true}, Case{61.0f, 1.0f, false}, Case{30.0f, 0.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.dist << " at " << c.speed);
        House_goki_actor& g = make_goki();
        // The constructor leaves it running, so the wait has to be set up by hand.
        aHG_setupAction(&g, play(), aHG_ACT_WAIT);
        g.timer = 10.0f;
        player_at(c.dist, c.speed);
        {
            // Starting a run draws once for its timer, while staying put must draw nothing. The
            // list type is spelled out because a bare braced list cannot be an operand of ?:.
            Draws d(c.runs ? std::initializer_list<f32>{0.5f} : std::initializer_list<f32>{});
            frame();
        }
        EXPECT_EQ(g.action, c.runs ? aHG_ACT_AWAY : aHG_ACT_WAIT);
        if (c.runs) {
            EXPECT_FLOAT_EQ(g.actor.speed, 8.0f);
        }
    }
}

TEST_F(HouseGoki, TheWayOutAlongAWall) {
    struct Case {
        const char* what;
        f32 dist;
        u32 walls;
        s16 heading;
        s16 to_player;
        bool found;
        s16 turn;
    };
    // Angles are 16 bit, 0x8000 being half a turn, so the cast turns 0xC000 into -16384. Side 4
    // alone mirrors the heading: 1000 gives -1000, and -1000 gives 1000 - 0x8000 = -31768. With a
    // wall ahead as well, the side decides the turn: 0x4000 for side 4, 0xC000 for side 8.
    const Case cases[] = {
        {"player at 20", 20.0f, 0x0080u, 0, 0x4000, false, 0},
        {"ahead, player east", 21.0f, 0x0080u, 0, 0x4000, true, static_cast<s16>(0xC000)},
        {"ahead, player west", 21.0f, 0x0080u, 0, static_cast<s16>(0xC000), true, 0x4000},
        {"side 4 only, heading positive", 21.0f, 0x0100u, 1000, 0, true, -1000},
        {"side 4 only, heading negative", 21.0f, 0x0100u, -1000, 0, true, static_cast<s16>(1000 - 0x8000)},
        {"side 4 and ahead", 21.0f, 0x0180u, 1000, 0, true, 0x4000},
        {"side 8 and ahead", 21.0f, 0x0280u, 1000, 0, true, static_cast<s16>(0xC000)},
        {"behind only", 21.0f, 0x0400u, 1000, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        House_goki_actor& g = make_goki();
        // Set to a value other than 0 so the last check shows it is cleared, whether or not a way
        // out is found.
        g.turn_timer = 3.0f;
        g.actor.player_dist_xz = c.dist;
        g.actor.player_angle_y = c.to_player;
        g.actor.world.angle.y = c.heading;
        g.actor.bg_check.result = c.walls;
        const aHG_turn t = aHG_away_bg_hitangle_check_proc(&g, play());
        EXPECT_EQ(t.found, c.found);
        // The angle has meaning only when a way out was found.
        if (c.found) { EXPECT_EQ(t.angle, c.turn); }
        EXPECT_FLOAT_EQ(g.turn_timer, 0.0f);
    }
}

TEST_F(HouseGoki, RunningIntoAWallItTurnsOrJumpsAtThePlayer) {
    struct Case {
        const char* what;
        f32 dist;
        std::initializer_list<f32> draws;
        s32 action;
        s16 heading;
    };
    // A turn spends the first draw, so the far rows have one more. The next draw decides the jump,
    // below 0.5 when close and below 0.2 when far. The last spreads the jump around the player's
    // direction by (0.5 - draw) * 16384: 0.25 gives +4096 and 0.75 gives -4096. A jump's heading
    // replaces the turn made just before it.
    const Case cases[] = {
        {"player close: no way out, jumps half the time", 10.0f, {0.49f, 0.25f}, aHG_ACT_JUMP_AWAY, 0x4000 + 4096},
        {"player close: no way out, stays half the time", 10.0f, {0.5f}, aHG_ACT_AWAY, 0x1234},
        {"player far: turns and seldom jumps", 30.0f, {0.5f, 0.19f, 0.75f}, aHG_ACT_JUMP_AWAY, 0x4000 - 4096},
        {"player far: turns", 30.0f, {0.5f, 0.2f}, aHG_ACT_AWAY, static_cast<s16>(0xC000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        House_goki_actor& g = make_goki();
        g.timer = 10.0f;
        // A heading that no turn or jump here produces, so the row that stays shows it was left
        // alone.
        g.actor.world.angle.y = 0x1234;
        g.actor.shape_info.rot.y = 0x1234;
        g.actor.player_dist_xz = c.dist;
        g.actor.player_angle_y = 0x4000;
        g.actor.bg_check.result = 0x0080u;
        // The log runs on across cases, and an earlier jump's sound would satisfy a later check.
        sounds.clear();
        {
            Draws d(c.draws);
            // Called directly because frame() would overwrite the distance and angle set above
            // with those of the real player position.
            g.action_proc(&g, play());
        }
        EXPECT_EQ(g.action, c.action);
        EXPECT_EQ(g.actor.world.angle.y, c.heading);
        EXPECT_EQ(g.actor.shape_info.rot.y, c.heading);
        if (c.action == aHG_ACT_JUMP_AWAY) {
            EXPECT_FLOAT_EQ(g.actor.velocity.y, 17.0f);
            EXPECT_FLOAT_EQ(g.actor.speed, 5.0f);
            EXPECT_TRUE(played(306, false));
        }
    }
}

TEST_F(HouseGoki, AJumpLandsBackOnTheFloorAndRunsOn) {
    House_goki_actor& g = make_goki();
    player_at(100.0f, 0.0f);
    {
        Draws d{0.0f};
        aHG_setupAction(&g, play(), aHG_ACT_JUMP_AWAY);
    }
    s32 frames = 0;
    bool heavier = false;
    {
        Draws d{0.5f};  // the run's timer on landing
        // The limit ends the loop if it never lands; the checks below then fail instead of the run
        // hanging.
        while (g.action == aHG_ACT_JUMP_AWAY && frames < 100) {
            frame();
            frames++;
            if (g.actor.gravity == -7.0f) heavier = true;
        }
    }
    EXPECT_EQ(g.action, aHG_ACT_AWAY);
    EXPECT_TRUE(heavier) << "falls faster once on its way down";
    EXPECT_FLOAT_EQ(g.actor.world.position.y, g.actor.home.position.y);
    EXPECT_LT(frames, 20);
}

TEST_F(HouseGoki, OnAThresholdItTurnsToTheDoorAndKeepsRunning) {
    House_goki_actor& g = make_goki();
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum(&ux, &uz, g.actor.world.position);
    // The start at 500 is the centre of unit 12 (12 * 40 + 20), so the item lies right under the
    // cockroach.
    field->item(ux, uz, 0xFE1E);
    g.timer = 10.0f;
    // Running away from this player would give 0xC000, so a heading of 0x8000 can only come from
    // the threshold.
    g.actor.player_angle_y = 0x4000;
    {
        Draws d{0.5f};
        g.action_proc(&g, play());
    }
    EXPECT_EQ(g.turned, 1);
    EXPECT_EQ(g.actor.world.angle.y, static_cast<s16>(0x8000));
    EXPECT_FLOAT_EQ(g.turn_timer, 6.0f);
    // Off the threshold it aims away from the player again once the turn timer is out.
    field->item(ux, uz, 0);
    // Cleared by hand in place of running the 6 down, since the aim is not renewed until it is
    // out.
    g.turn_timer = 0.0f;
    g.action_proc(&g, play());
    EXPECT_EQ(g.turned, 0);
    EXPECT_EQ(g.actor.world.angle.y, static_cast<s16>(0x4000 - 0x8000));
}

}  // namespace
