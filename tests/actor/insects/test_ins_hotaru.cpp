// The night flyers: where a firefly may come out (river or pond water near,
// never in rain), its six-step blink, its wall reaction and flight when
// startled, the light of a held firefly; the spirit while the spirit event
// runs, its block and its course. A firefly freed on its first frame is run
// through the real manager to show the net never sees it.
#include "insect_rig.h"

#include "actor_fixture.h"
#include "actor/insects/ac_insect_internal.h"
#include "camera_events/m_event.h"
#include "frame/m_lights.h"
#include "player/m_player.h"
#include "pc_settings.h"

using namespace insect_rig;

namespace {

// The hook below only stores the pointer and releases nothing, so a test can still read the insect
// after it was freed. Whoever checks it must set it back to null first, because a value left by an
// earlier case would pass for a new one.
Actor* freed = nullptr;
void record_destruct(Actor* a, Game_play*) { freed = a; }

// The tests drive one insect straight from the rig, without the real manager. The clip installed
// here is empty except for its destruct hook, so a firefly that gives itself up ends in
// record_destruct and can be observed there.
class NightFlyer : public Town {
protected:
    void SetUp() override {
        Town::SetUp();
        clip = {};
        clip.destruct = record_destruct;
        CLIP(CLIP_INSECT) = &clip;
        freed = nullptr;
        common_data.event.today_count = 0;
    }
    void TearDown() override {
        // A test may end with the light still registered in the play's global light list. The node
        // has to come out while the play still exists, so this runs before the base class tears
        // the town down.
        if (insect.light_state != 0) Global_light_list_delete(&play()->global_light, insect.light_node);
        CLIP(CLIP_INSECT) = nullptr;
        common_data.event.today_count = 0;
        common_data.event.today[0] = {};
        Town::TearDown();
    }
    // A firefly at unit (24, 24) whose five start draws keep it on its probe
    // point: bob phase 0, no jitter on x and z, speed, blink step 0.
    Insect_actor& firefly() {
        Insect_actor& i = make(27, unit_centre(24, 24));
        Draws d{0.0f, 0.5f, 0.5f, 0.0f, 0.0f};
        step();
        return i;
    }
    // Puts the event in slot 0 and sets the count to 1. A test that wants the slot filled but not
    // counted changes today_count after this call, as the spirit's third case does.
    void spirit_event(u8 status) {
        common_data.event.today_count = 1;
        common_data.event.today[0].type = 114;
        common_data.event.today[0].status = status;
    }
    Insect_clip clip{};
};

// Each case lays at most one water unit, steps the firefly once and looks at whether the destruct
// hook ran. The two distance cases bracket the search range: water at unit 22 is two units from
// unit 24 and counts, water at unit 27 is three units away and does not. Sea water right under the
// insect does not count either.
TEST_F(NightFlyer, AFireflyComesOutOnlyBesideRiverOrPondWaterAndNotInRain) {
    struct Case {
        const char* what;
        s32 wx, wz;  // the water unit, or -1
        u32 attr;
        bool rain;
        bool lives;
    };
    const Case cases[] = {
        {"river water under it", 24, 24, 12, false, true},
        {"pond water two units west", 22, 24, 21, false, true},
        {"no water", -1, -1, 12, false, false},
        {"sea only", 24, 24, 24, false, false},
        {"water three units away", 27, 24, 12, false, false},
        {"river water but rain", 24, 24, 12, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rig hands out the same insect for each case, so the pointer of a firefly freed in
        // the last case would equal this one's address and hide a missing call.
        freed = nullptr;
        common_data.weather = c.rain ? 1 : 0;
        if (c.wx >= 0) field->set(c.wx, c.wz, terrain_test::flat(c.attr, 0));
        Insect_actor& f = make(27, unit_centre(24, 24));
        {
            // A firefly that may not come out gets an empty list, since it is given up before its
            // start draws. The type is spelled out in both arms because a bare brace list cannot
            // be an operand of the conditional operator.
            Draws d(c.lives ? std::initializer_list<f32>{0.0f, 0.5f, 0.5f, 0.0f, 0.0f}
                            : std::initializer_list<f32>{});
            step();
        }
        EXPECT_EQ(freed == &f.actor, !c.lives);
        if (c.lives) {
            EXPECT_EQ(f.action, 2);
            // The last probe without a height gap: 80 north of the spawn point.
            EXPECT_FLOAT_EQ(f.actor.world.position.x, unit_centre(24, 24).x);
            EXPECT_FLOAT_EQ(f.actor.world.position.z, unit_centre(24, 24).z - 80.0f);
            EXPECT_FLOAT_EQ(f.actor.world.position.y, 70.0f);
            EXPECT_FLOAT_EQ(f.actor.home.position.y, 70.0f);
            EXPECT_FLOAT_EQ(f.target_speed, 10.0f);
            // 960 is the x of the block centre, kept as the point it must not stray far from. It
            // differs from the spawn x, which is the unit centre 24 * 40 + 20 = 980.
            EXPECT_FLOAT_EQ(f.f32_work2, 960.0f);
        }
        // Turns the unit back into plain ground, attribute 7. Water left behind would let the
        // firefly of a later case such as "no water" live.
        if (c.wx >= 0) field->set(c.wx, c.wz, terrain_test::flat(7, 0));
    }
    common_data.weather = 0;
}

// With no clip installed there is no destruct hook to call, so the firefly has to mark itself: one
// flag asks for its removal and the other keeps the net from taking it until then.
TEST_F(NightFlyer, WithoutTheManagersClipAFreedFireflyStillLeavesUncaught) {
    CLIP(CLIP_INSECT) = nullptr;
    Insect_actor& f = make(27, unit_centre(24, 24));
    step();
    EXPECT_NE(f.insect_flags & aINS_FLAG_REMOVE, 0);
    EXPECT_NE(f.insect_flags & aINS_FLAG_NO_CATCH, 0);
}

TEST_F(NightFlyer, TheBlinkCrossFadesTheModelsInSixSteps) {
    field->set(24, 24, terrain_test::flat(12, 0));
    Insect_actor& f = firefly();
    // A timer of 0 at blink step 0 makes the very next frame begin a new cross-fade, so the loop
    // below starts exactly on a step boundary.
    f.s32_work0 = 0;
    f.s32_work1 = 0;
    std::vector<s32> shown, faded;
    for (s32 blink = 0; blink < 6; blink++) {
        // This frame starts a fade: the new model enters at alpha 0, the old one stays at 255 and
        // the timer is loaded with 10. Each of the ten frames after it shifts 25, which gives 250
        // and 255 - 250 = 5. One blink step therefore takes 11 frames, and the six steps take 66.
        step();
        EXPECT_EQ(f.alpha, 0);
        EXPECT_EQ(f.alpha2, 255);
        EXPECT_EQ(f.s32_work0, 10);
        shown.push_back(static_cast<s32>(f.anime_frame));
        faded.push_back(static_cast<s32>(f.anime_frame2));
        steps(10);
        EXPECT_EQ(f.alpha, 250);
        EXPECT_EQ(f.alpha2, 5);
    }
    // The models run up to 3 and back to 0. The fading list is the shown list one step late,
    // because the model that was shown becomes the one that fades out.
    EXPECT_EQ(shown, (std::vector<s32>{1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(faded, (std::vector<s32>{0, 1, 2, 3, 2, 1}));
    // While the player shows a catch the blink stands still.
    mPlib_fake_main_index = 49;
    // The loop ended just after the tenth fade frame, so a running blink would load 10 into the
    // timer on the next step. An unchanged value shows that neither the countdown nor the reload
    // took place.
    const s32 timer = f.s32_work0;
    step();
    EXPECT_EQ(f.s32_work0, timer);
}

// The reaction is chosen by the quarter in which the heading lies and fires on the first frame of
// a contact. f32_work0 and f32_work1 hold the target's x and z, while f32_work2 and f32_work3 hold
// the block centre. Headings 0x2000 and 0x2001 sit on either side of a quarter's edge: the first
// is handled like heading 0, the second like 0x4000.
TEST_F(NightFlyer, AWallMovesTheTargetOncePerContact) {
    struct Case {
        s16 heading;
        f32 dx, dz;  // target moves
        f32 off_x, off_z;  // the firefly's offset from its block centre
    };
    // The offset rows pin the distance limit: with heading 0x4000 the target still moves at 199
    // east of the centre and no longer at 201. The last row shows the same limit on z, with
    // heading 0 at -201.
    const Case cases[] = {
        {0x4000, -40.0f, 0.0f, 0.0f, 0.0f},
        {static_cast<s16>(0x8000), 0.0f, -40.0f, 0.0f, 0.0f},
        {static_cast<s16>(0xC000), 40.0f, 0.0f, 0.0f, 0.0f},
        {0, 0.0f, 40.0f, 0.0f, 0.0f},
        {0x2001, -40.0f, 0.0f, 0.0f, 0.0f},
        {0x2000, 0.0f, 40.0f, 0.0f, 0.0f},
        {0x4000, 0.0f, 0.0f, 201.0f, 0.0f},   // far east of the centre: no move west
        {0x4000, -40.0f, 0.0f, 199.0f, 0.0f},
        {0, 0.0f, 0.0f, 0.0f, -201.0f},
    };
    field->set(24, 24, terrain_test::flat(12, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " offset " << c.off_x << "," << c.off_z);
        Insect_actor& f = firefly();
        f.actor.world.position.x = f.f32_work2 + c.off_x;
        f.actor.world.position.z = f.f32_work3 + c.off_z;
        // The target starts on the firefly's own position, so the expected values are just that
        // point plus the case's dx and dz.
        f.f32_work0 = f.actor.world.position.x;
        f.f32_work1 = f.actor.world.position.z;
        const f32 tx = f.f32_work0, tz = f.f32_work1;
        f.actor.world.angle.y = c.heading;
        f.actor.bg_check.result = 0x0080u;
        step();
        EXPECT_FLOAT_EQ(f.f32_work0, tx + c.dx);
        EXPECT_FLOAT_EQ(f.f32_work1, tz + c.dz);
        // The firefly may turn during a step. Its heading is put back before each wall frame so
        // that all of them fall in the same quarter, and only the state of the contact differs.
        f.actor.world.angle.y = c.heading;
        step();
        EXPECT_FLOAT_EQ(f.f32_work0, tx + c.dx) << "the same contact";
        EXPECT_FLOAT_EQ(f.f32_work1, tz + c.dz);
        // One frame without the wall bit ends the contact and arms the reaction again. In the
        // first case the target x thus goes from tx to tx - 40, stays there during the same
        // contact, and reaches tx - 80 on the new one.
        f.actor.bg_check.result = 0;
        step();
        f.actor.world.angle.y = c.heading;
        f.actor.bg_check.result = 0x0080u;
        step();
        EXPECT_FLOAT_EQ(f.f32_work0, tx + 2.0f * c.dx) << "a new contact";
        EXPECT_FLOAT_EQ(f.f32_work1, tz + 2.0f * c.dz);
    }
}

// Patience 95 startles the firefly and 5 calms it again; s32_work2 tells which state it is in and
// s32_work3 holds the heading it chose. The distance from the block centre decides the heading,
// and the limit is strict: at 240 it still flees the player, at 241 it turns for home.
TEST_F(NightFlyer, AStartledFireflyFleesThePlayerOrHeadsHome) {
    struct Case {
        const char* what;
        f32 off_x;
        bool home;
    };
    field->set(24, 24, terrain_test::flat(12, 0));
    for (const Case& c : {Case{"near its centre", 240.0f, false}, Case{"strayed", 241.0f, true}}) {
        SCOPED_TRACE(c.what);
        Insect_actor& f = firefly();
        f.actor.world.position.x = f.f32_work2 + c.off_x;
        // Standing exactly east of the centre, with no z offset, makes the way home due west,
        // 0xC000.
        f.actor.world.position.z = f.f32_work3;
        f.f32_work0 = f.actor.world.position.x;
        f.f32_work1 = f.actor.world.position.z;
        // The angle toward the player. Fleeing means the opposite direction, so the expected
        // heading is 0x1000 + 0x8000 = 0x9000.
        f.actor.player_angle_y = 0x1000;
        f.patience = 95.0f;
        step();
        EXPECT_EQ(f.s32_work2, 1);
        EXPECT_EQ(static_cast<s16>(f.s32_work3), c.home ? static_cast<s16>(0xC000) : static_cast<s16>(0x9000));
        // Calm again: its present unit's centre becomes the target.
        f.patience = 5.0f;
        step();
        EXPECT_EQ(f.s32_work2, 0);
        xyz_t centre;
        mFI_Wpos2UtCenterWpos(&centre, f.actor.world.position);
        EXPECT_FLOAT_EQ(f.f32_work0, centre.x);
    }
}

// Holding the firefly registers its light: light_state goes from 0 to 1 on the first held frame
// and to 2 on the next. While the catch is shown, the model number falls by one on even frames
// down to 0, and the light's radius eases from its pulse to a steady 25.
TEST_F(NightFlyer, AHeldFireflyGlowsAndTheLightShrinksWhileShown) {
    field->set(24, 24, terrain_test::flat(12, 0));
    Insect_actor& f = firefly();
    step();
    EXPECT_EQ(f.light_state, 0) << "a free, catchable firefly has no light";
    f.held = 1;
    f.s32_work0 = 5;
    f.s32_work1 = 3;
    step();
    EXPECT_EQ(f.light_state, 1);
    ASSERT_NE(f.light_node, nullptr);
    EXPECT_EQ(play()->global_light.list, f.light_node);
    EXPECT_EQ(f.light.lights.point.y, 35);
    EXPECT_EQ(f.light.lights.point.color[1], 255);
    step();
    EXPECT_EQ(f.light_state, 2);
    mPlib_fake_main_index = 49;
    f.anime_frame = 3.0f;
    // A quarter turn, where the sine is at its peak, so the first shown frame starts from the
    // largest radius.
    f.light_angle = 16384;
    play()->frame_counter = 0;
    step();
    EXPECT_FLOAT_EQ(f.anime_frame, 2.0f) << "an even frame steps the model down";
    EXPECT_EQ(f.light.lights.point.radius, 40) << "full pulse before the ease";
    play()->frame_counter = 1;
    step();
    EXPECT_FLOAT_EQ(f.anime_frame, 2.0f) << "an odd frame leaves it";
    for (s32 i = 0; i < 60; i++) {
        // Doubling i keeps the counter even, so each frame may step the model. Two frames take it
        // from 2 to 0 and the rest prove that it stays there, while the radius has time to settle.
        play()->frame_counter = static_cast<u32>(2 * i);
        step();
    }
    EXPECT_FLOAT_EQ(f.anime_frame, 0.0f);
    EXPECT_EQ(f.light.lights.point.radius, 25);
}

// The first step starts the spirit in action 2 at height 40 whatever the event says; the event is
// looked up on the second. The status is tested as a bit, so 16 | 1 counts as running. The last
// case leaves a matching entry in slot 0 but a count of 0, which shows that the count limits the
// search.
TEST_F(NightFlyer, TheSpiritLivesWhileItsEventShowsStatus16) {
    struct Case {
        const char* what;
        s32 events;
        u8 status;
        bool flies;
    };
    const Case cases[] = {
        {"event running", 1, 16 | 1, true},
        {"event without status 16", 1, 1, false},
        {"no spirit event today", 0, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        spirit_event(c.status);
        common_data.event.today_count = c.events;
        Insect_actor& s = make(48, unit_centre(24, 24));
        {
            Draws d{0.25f, 0.5f};
            step();
        }
        EXPECT_EQ(s.action, 2);
        EXPECT_FLOAT_EQ(s.actor.world.position.y, 40.0f);
        // The item number is 0x2D00 plus the insect kind, and 48 is 0x30.
        EXPECT_EQ(s.item, 0x2D30);
        {
            Draws d{0.5f};  // a bob step, or the turn away from the player
            step();
        }
        EXPECT_EQ(s.action, c.flies ? 2 : 1);
        EXPECT_EQ((s.insect_flags & aINS_FLAG_LIFE_OVER) != 0, !c.flies);
        if (!c.flies) {
            EXPECT_NE(s.insect_flags & aINS_FLAG_ESCAPE, 0);
            step();
            EXPECT_EQ(s.action, 1) << "escaping, it rises on";
        }
        // The next case starts the same insect over, so its node must leave the light list now.
        // Clearing light_state keeps TearDown from deleting the node a second time.
        if (s.light_state != 0) Global_light_list_delete(&play()->global_light, s.light_node);
        s.light_state = 0;
    }
}

TEST_F(NightFlyer, ASpiritTakesItsBlockOutOfTheSpiritTable) {
    spirit_event(16);
    u8* table = mEv_reserve_common_area(114, 55);
    ASSERT_NE(table, nullptr);
    // Five entries stored as two rows of five bytes, one row for each block coordinate, with 255
    // marking an empty entry. Entry 0 is block (3, 2), and entries 1 and 2 are both block (1, 1),
    // where unit (24, 24) lies. Taking the block writes 255 into both rows of entry 1 and leaves
    // the duplicate in entry 2.
    const u8 start[10] = {3, 1, 1, 255, 255, 2, 1, 1, 255, 255};
    std::memcpy(table, start, sizeof(start));
    make(48, unit_centre(24, 24));
    {
        Draws d{0.0f, 0.0f};
        step();
    }
    const u8 after[10] = {3, 255, 1, 255, 255, 2, 255, 1, 255, 255};
    EXPECT_EQ(std::memcmp(table, after, sizeof(after)), 0) << "only the first entry of its block";
    mEv_clear_common_area(114, 55);
}

// s32_work4 is the turn added to the heading each frame and s32_work5 the frames left of the
// current move. The spirit reverses its turn when it is more than 160 from the centre and its
// heading is less than 4096 from straight outward. Due east of the centre, outward is 0x4000.
TEST_F(NightFlyer, TheSpiritTurnsBackOnlyWhenHeadingOutward) {
    spirit_event(16);
    Insect_actor& s = make(48, unit_centre(24, 24));
    {
        Draws d{0.0f, 0.0f};
        step();
    }
    struct Case {
        const char* what;
        f32 off;      // east of the centre
        s16 heading;  // world angle y
        bool flips;
    };
    // The choice of a new move reads this counter, so it is pinned to get known values. It is the
    // game's counter, not the play's frame_counter that the light test sets.
    play()->game.frame_counter = 5;
    const Case cases[] = {
        {"outward beyond 160", 161.0f, 0x4000, true},
        {"outward within 4095", 161.0f, 0x4000 + 4095, true},
        {"sideways beyond 160", 161.0f, 0x4000 + 4096, false},
        {"inward beyond 160", 161.0f, static_cast<s16>(0xC000), false},
        {"outward within 160", 160.0f, 0x4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the spirit the centre is in f32_work0 and f32_work1, the fields that hold the target
        // for a firefly. The position is set anew for each case because the step moves it.
        s.actor.world.position = {s.f32_work0 + c.off, 40.0f, s.f32_work1};
        s.actor.world.angle.y = c.heading;
        s.s32_work4 = 40;
        s.s32_work5 = 100;
        {
            Draws d{0.0f};
            step();
        }
        EXPECT_EQ(s.s32_work4 < 0, c.flips);
        EXPECT_EQ(s.actor.world.angle.y, static_cast<s16>(c.heading + s.s32_work4));
        // A new move takes its step and time by the game's frame counter (5: 56 and 360).
        EXPECT_EQ(s.s32_work4, c.flips ? -56 : 40);
        // Beyond 160 without a flip the time stands still at 100; within 160 it counts down to 99.
        // A new move keeps its full 360 in the frame that chose it.
        EXPECT_EQ(s.s32_work5, c.flips ? 360 : c.off > 160.0f ? 100 : 99);
    }
}

// The manager frees a firefly that may not come out before it ever reaches
// the net's table.
class FireflyInTheManager : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        add_profile(actor_test::FAKE_PLAYER, ACTOR_PART_PLAYER, 0x26000035, sizeof(Player_actor));
        MtxF_clear(&play_->projection_view_mtx);
        // The setting is global to the program, so its old value is kept and put back in TearDown
        // for the tests that follow.
        seamless_ = g_pc_settings.seamless_blocks;
        g_pc_settings.seamless_blocks = 0;
        manager_ = std::make_unique<Insect_ctrl_actor>();
        std::memset(manager_.get(), 0, sizeof(Insect_ctrl_actor));
        Insect_Profile.ct(&manager_->actor, play());
    }
    void TearDown() override {
        // The manager's own teardown runs only while an insect clip is installed, and before the
        // play it works on is taken down.
        if (CLIP(CLIP_INSECT) != nullptr) Insect_Profile.dt(&manager_->actor, play());
        g_pc_settings.seamless_blocks = seamless_;
        common_data.weather = 0;
        PlayFixture::TearDown();
    }
    std::unique_ptr<Insect_ctrl_actor> manager_;
    s32 seamless_ = 0;
};

// A player swinging a net stands on the very spot of the firefly, so distance cannot be the reason
// for a missing offer. The firefly's first frame and the offer to the net both happen inside the
// single move call; in rain the insect must be gone before the offer is made.
TEST_F(FireflyInTheManager, AFireflyFreedOnItsFirstFrameIsOfferedToNoNet) {
    struct Case {
        const char* what;
        bool rain;
        s32 offered;
    };
    for (const Case& c : {Case{"fine night", false, 1}, Case{"rain", true, 0}}) {
        SCOPED_TRACE(c.what);
        terrain_test::FieldBuilder field(4, 4);
        // Position 100 lies in unit 100 / 40 = 2, so the water is directly under the firefly and
        // rain is the only thing that differs between the cases.
        field.set(2, 2, terrain_test::flat(12, 0));
        common_data.weather = c.rain ? 1 : 0;
        Player_actor* player = reinterpret_cast<Player_actor*>(make(actor_test::FAKE_PLAYER));
        player->actor.world.position = {100.0f, 0.0f, 100.0f};
        player->main_index = mPlayer_INDEX_SWING_NET;
        Insect_make_data d{27, {100.0f, 0.0f, 100.0f}, 0, play()};
        Insect_actor* f = reinterpret_cast<Insect_actor*>(aINS_clip.make_insect(&d, 0));
        ASSERT_NE(f, nullptr);
        Insect_Profile.move(&manager_->actor, play());
        EXPECT_EQ(f->exist, c.rain ? 0u : 1u);
        EXPECT_EQ(player->net_catch_count, c.offered);
        if (c.offered) { EXPECT_EQ(player->net_catch_actor[0], &f->actor); }
        // The fine-night firefly is still alive and is destroyed by hand. The player is deleted
        // and its actor list emptied as well, because the next case makes both anew.
        if (f->exist) aINS_destruct(&f->actor, play());
        Actor_delete(&player->actor);
        play()->actor_info.list[ACTOR_PART_PLAYER] = {};
    }
}

}  // namespace
