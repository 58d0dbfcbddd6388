// The scolding character's office: the reset mode rules over the progress
// byte, the room's requests with and without the room, the door's fade, the
// television's flicker steps, the alarm lamp's blinking and the chair that
// slides out of sight and back.
#include "actor_fixture.h"
#include "disc_chain.h"
#include "actor/structures/ac_resetcenter_indoor.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"

#include <cstring>
#include <vector>
#include "player_records/m_private_types.h"

using namespace actor_test;

namespace {

// Checks the rules on plain values first, then the room and the chair as actors on the play
// fixture. The player record's reset_mode and reset_count are the input that both actors and the
// mode functions read, so tests set them before making an actor. A room announces itself in its
// clip, and the request functions reach it through that. Sound calls go through hooks that append
// to two shared lists. The draw tests note the heads of the graphics lists and then walk what was
// added.
std::vector<std::pair<u16, xyz_t>> g_sounds;
// A plus for a start and a minus for a stop, each with its number, so one comparison checks both
// the calls and their order.
std::vector<std::pair<char, u8>> g_lev;
// Stores the position by value, because the caller's pointer need not outlive the call.
void rec_sound(u16 se, const xyz_t* pos) { g_sounds.push_back({se, *pos}); }
void rec_start(u8 n) { g_lev.push_back({'+', n}); }
void rec_stop(u8 n) { g_lev.push_back({'-', n}); }

TEST(ResetModeRules, ModeFromProgressAndCount) {
    // In these rows bit 6 marks the first lecture as done, bit 7 the second stage, and the low
    // bits count within a table. Below five offences the counter picks from 2, 4, 6, so 0x41 gives
    // 4. From five on with bit 7 set it picks from a longer table, where 0xC1 gives 3 and 0xC5
    // gives 7. Five offences without bit 7 give mode 1 and clear the counter.
    struct Case {
        u8 progress, count;
        s32 mode;
        u8 after;
    } cases[] = {
        {0x00, 0, 0, 0x00},  {0x03, 9, 0, 0x00},   // first lecture: counter cleared
        {0x40, 3, 2, 0x40},  {0x41, 3, 4, 0x41},  {0x42, 3, 6, 0x42},  {0x43, 3, 2, 0x40},
        {0x42, 4, 6, 0x42},                        // four offences still use the first table
        {0x40, 5, 1, 0x40},  {0x45, 5, 1, 0x40},   // second stage not reached yet
        {0xC0, 5, 2, 0xC0},  {0xC1, 5, 3, 0xC1},  {0xC5, 5, 7, 0xC5},  {0xC6, 5, 2, 0xC0},
        {0xE2, 3, 6, 0xE2},                        // bit 5 leaves the mode alone
    };
    for (const Case& c : cases) {
        // A copy, because the call can write the byte back: a counter past its table starts over,
        // as 0x43 becomes 0x40 with mode 2.
        u8 p = c.progress;
        EXPECT_EQ(aRI_reset_mode_of(&p, c.count), c.mode) << std::hex << (int)c.progress << " " << (int)c.count;
        EXPECT_EQ(p, c.after) << std::hex << (int)c.progress << " " << (int)c.count;
    }
}

TEST(ResetModeRules, NextMode) {
    struct Case {
        // Moving on sets bit 6 from 0x00, sets bit 7 from 0x40 at five offences, and otherwise
        // adds one. The result may stand one past the table, as 0x42 to 0x43 does; it is brought
        // back at the next read or the next step.
        u8 progress, count, after;
    } cases[] = {{0x00, 1, 0x40}, {0x40, 5, 0xC0}, {0x40, 2, 0x41}, {0x42, 2, 0x43}, {0xC5, 6, 0xC6},
                 {0x43, 2, 0x41}};  // a counter past the table starts over, then moves on
    for (const Case& c : cases) {
        u8 p = c.progress;
        aRI_next_mode_of(&p, c.count);
        EXPECT_EQ(p, c.after) << std::hex << (int)c.progress;
    }
}

TEST(ResetModeRules, TelevisionFlickerSteps) {
    // The faster steps hold over short runs of counts with both ends included: 10 and 13 give 3700
    // and 14 is back at 2000. The rows sit on the edges of the runs, where a comparison off by one
    // would show.
    struct Case {
        u16 count;
        s16 step;
    } cases[] = {{0, 2000},  {1, 6200},  {3, 6200},  {4, 2000},  {10, 3700}, {13, 3700}, {14, 2000},
                 {20, 5800}, {23, 5800}, {27, 4000}, {30, 4000}, {35, 5000}, {38, 5000}, {42, 4000},
                 {44, 4000}, {45, 2000}, {47, 5500}, {50, 5500}, {57, 3700}, {60, 3700}, {61, 2000},
                 {65, 6200}, {63, 2000}};
    for (const Case& c : cases) EXPECT_EQ(aRI_tv_step(c.count), c.step) << c.count;
}

TEST(ResetModeRules, RequestsWithoutARoom) {
    // Cleared by hand, as these tests run without the fixture. With no room the requests report 0,
    // but the door's share is 1.0, so a caller sees a full door and not a missing one.
    CLIP(CLIP_RESETCENTER) = nullptr;
    EXPECT_EQ(aRI_request_appear_door(), 0);
    EXPECT_EQ(aRI_request_disappear_door(), 0);
    EXPECT_EQ(aRI_request_light_on(), 0);
    EXPECT_EQ(aRI_request_light_off(), 0);
    EXPECT_EQ(aRI_delete_boots_of_Reset(), 0);
    EXPECT_EQ(mRI_delete_boots_of_Racket(), 0);
    EXPECT_EQ(aRI_get_reset_mode(), 0);
    EXPECT_EQ(aRI_get_reset_mode_E(), 0);
    EXPECT_FLOAT_EQ(aRI_get_door_alpha_percent(), 1.0f);
}

TEST(ResetModeRules, AlarmLampBlinksOneChangeAtATime) {
    // A zeroed actor on the stack is enough, since aRI_light_move works on the fields given here
    // and needs no room in the play.
    Resetcenter_indoor_actor r{};
    r.lamp_light = -1;
    const u8 base[3] = {100, 110, 120};
    r.room_r = 100;
    r.room_g = 110;
    r.room_b = 120;
    r.lamp_on = 1;
    std::vector<s32> reached;  // 1 red, 0 base, each time the colour arrives
    // 300 calls are enough for several changes of colour; the test asks for at least four
    // arrivals, so the check of their order is never run on an empty list.
    for (s32 i = 0; i < 300; i++) {
        // The counter is read on both sides of the call, since a change in it is what marks an
        // arrival.
        const u8 before = r.lamp_count;
        aRI_light_move(&r, base);
        if (r.lamp_count != before) {
            // The count moves on only when the colour stood at its target.
            reached.push_back((u8)r.room_r == 210 ? 1 : ((u8)r.room_r == 100 ? 0 : -1));
        }
    }
    ASSERT_GE(reached.size(), 4u);
    // The colour starts at its base, so arrival 0 is the base and arrival 1 the red; after that
    // they take turns.
    for (size_t i = 0; i < reached.size(); i++) EXPECT_EQ(reached[i], (s32)(i % 2)) << i;
    // The lamp turns 384 a call. 300 * 384 = 115200 does not fit in an s16 and wraps to -15872,
    // hence the cast.
    EXPECT_EQ(r.lamp_angle, (s16)(300 * 384));
    // Off: back to the room's own colour and no further turning.
    r.lamp_on = 0;
    // Kept to show that the lamp stops where it was and does not turn back to zero.
    const s16 angle = r.lamp_angle;
    for (s32 i = 0; i < 100; i++) aRI_light_move(&r, base);
    EXPECT_FLOAT_EQ(r.room_r, 100.0f);
    EXPECT_FLOAT_EQ(r.room_g, 110.0f);
    EXPECT_FLOAT_EQ(r.room_b, 120.0f);
    EXPECT_EQ(r.lamp_angle, angle);
}

class ResetCenterTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_sounds.clear();
        g_lev.clear();
        // The hooks are globals and have to be set before any actor is made, so that no call
        // reaches the real audio.
        aRI_sound_trg = rec_sound;
        aRI_sys_lev_start = rec_start;
        aRI_sys_lev_stop = rec_stop;
        actor_dlftbls[aRI_PROFILE_ID].profile = &actor_profile_255;
        actor_dlftbls[aRC_PROFILE_ID].profile = &actor_profile_256;
        // A zeroed record means progress 0 and no offences, which is where each test begins unless
        // it sets them itself.
        std::memset(common_data.save.save.private_info, 0, sizeof(common_data.save.save.private_info));
        common_data.now_private = &common_data.save.save.private_info[0];
        common_data.door_data = Door_data{};
        // 0xFFFF stands for not having come through a door. With it, making a room leaves the
        // progress byte alone.
        common_data.door_data.door_actor = 0xFFFF;
    }
    void TearDown() override {
        // The real audio functions go back in, or tests run later in the same program would still
        // write to the lists here.
        aRI_sound_trg = sAdo_OngenTrgStart;
        aRI_sys_lev_start = sAdo_SysLevStart;
        aRI_sys_lev_stop = sAdo_SysLevStop;
        common_data.now_private = nullptr;
        PlayFixture::TearDown();
    }
    Resetcenter_indoor_actor* make_room() {
        return reinterpret_cast<Resetcenter_indoor_actor*>(
            Actor_info_make_actor(info(), play(), aRI_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // The chair is made at z 100. The chair test adds its offset to this number.
    Reset_chair_actor* make_chair() {
        return reinterpret_cast<Reset_chair_actor*>(
            Actor_info_make_actor(info(), play(), aRC_PROFILE_ID, 60, 0, 100, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // Runs one frame of the actors' moves and any deletion that is due. Drawing is not part of it;
    // tests call the draw themselves.
    void frame() { Actor_info_call_actor(play(), info()); }
    Private_info* me() { return common_data.now_private; }
};

TEST_F(ResetCenterTest, EnteringMovesTheLecturesOnOnce) {
    // Coming through a door clears bit 5 and moves on, so 0x60 becomes 0x41. Without bit 5 the
    // byte moves on from mode 4, 0x41 to 0x42, but stays at mode 2. Without a door even bit 5 is
    // kept.
    struct Case {
        const char* what;
        u16 door;
        u8 progress, count, after;
    } cases[] = {
        {"through a door, bit 5", 0x1234, 0x60, 2, 0x41},
        {"through a door, mode 4", 0x1234, 0x41, 2, 0x42},
        {"through a door, mode 2", 0x1234, 0x40, 2, 0x40},
        {"no door", 0xFFFF, 0x60, 2, 0x60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the fixture for each case, so no room or clip is left from the one before. It
        // ends set up, which leaves the last TearDown to the test framework.
        TearDown();
        SetUp();
        // The door, the progress and the count must be in place before make_room(), which acts on
        // them while the room is being created.
        common_data.door_data.door_actor = c.door;
        me()->reset_mode = c.progress;
        me()->reset_count = c.count;
        Resetcenter_indoor_actor* r = make_room();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(CLIP(CLIP_RESETCENTER), r);
        EXPECT_EQ(me()->reset_mode, c.after);
    }
}

TEST_F(ResetCenterTest, DoorFadesAndRequestsReachTheRoom) {
    Resetcenter_indoor_actor* r = make_room();
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->door_alpha, 0.0f);
    frame();
    // Each frame closes 0.3 of the remaining distance to 1: first 0.3, then 0.3 + 0.3 * 0.7 =
    // 0.51.
    EXPECT_NEAR(r->door_alpha, 0.3f, 1e-5f);
    frame();
    EXPECT_NEAR(r->door_alpha, 0.51f, 1e-5f);
    // Such a fade would only come ever nearer to its end, so the 40 frames also show that it
    // settles on exactly 1.
    for (s32 i = 0; i < 40; i++) frame();
    EXPECT_FLOAT_EQ(aRI_get_door_alpha_percent(), 1.0f);
    EXPECT_EQ(aRI_request_disappear_door(), 1);
    frame();
    EXPECT_NEAR(r->door_alpha, 0.75f, 1e-5f);
    for (s32 i = 0; i < 60; i++) frame();
    EXPECT_FLOAT_EQ(r->door_alpha, 0.0f);
    EXPECT_EQ(aRI_request_appear_door(), 1);
    // One sound after both requests: the door is heard when it appears, not when it goes.
    ASSERT_EQ(g_sounds.size(), 1u);
    EXPECT_EQ(g_sounds[0].first, aRI_DOOR_SE);
    EXPECT_FLOAT_EQ(g_sounds[0].second.x, 140.0f);
    EXPECT_FLOAT_EQ(g_sounds[0].second.y, 40.0f);
    EXPECT_FLOAT_EQ(g_sounds[0].second.z, 80.0f);
    EXPECT_EQ(aRI_request_light_on(), 1);
    EXPECT_EQ(r->lamp_on, 1);
    EXPECT_EQ(aRI_request_light_off(), 1);
    EXPECT_EQ(r->lamp_on, 0);
    // The lamp's sound is started and stopped by the two requests themselves, as no frame runs
    // between them.
    EXPECT_EQ(g_lev, (std::vector<std::pair<char, u8>>{{'+', 98}, {'-', 98}}));
    EXPECT_EQ(aRI_delete_boots_of_Reset(), 1);
    EXPECT_EQ(r->boots_gone, 1);
    // The two pairs of boots have separate flags, so removing one must leave the other standing.
    EXPECT_EQ(r->boots2_gone, 0);
    EXPECT_EQ(mRI_delete_boots_of_Racket(), 1);
    EXPECT_EQ(r->boots2_gone, 1);
    me()->reset_mode = 0x62;
    me()->reset_count = 2;
    EXPECT_EQ(aRI_get_reset_mode(), 6);
    EXPECT_EQ(aRI_get_reset_mode_E(), 14);
    aRI_next_mode();
    // Checked before the mode is read again, because reading is what brings the counter 3 back to
    // 0. Bit 5 stays set throughout, from 0x62 to 0x63 to 0x60.
    EXPECT_EQ(me()->reset_mode, 0x63);
    EXPECT_EQ(aRI_get_reset_mode(), 2);  // counter 3 starts over when read
    EXPECT_EQ(me()->reset_mode, 0x60);
    // The call marks the actor, and the frame after it carries the deletion out, which is when the
    // clip is emptied.
    Actor_delete(&r->actor);
    frame();
    EXPECT_EQ(CLIP(CLIP_RESETCENTER), nullptr);
}

// The room's colour is set over each of the background, opaque and light
// lists under a matrix of its own: the actor's, before the room's models
// take their scaled one.
TEST_F(ResetCenterTest, TheRoomColourComesWithItsMatrixInEachList) {
    Resetcenter_indoor_actor* r = make_room();
    ASSERT_NE(r, nullptr);
    // Three different values, so that swapped channels would be noticed: 10, 20, 30 become 0x0A,
    // 0x14, 0x1E, followed by a full alpha of 0xFF.
    r->room_r = 10.0f;
    r->room_g = 20.0f;
    r->room_b = 30.0f;
    Graph* g = play()->game.graph;
    THA_GA* lists[3] = {gfx_buf_bg(g), gfx_buf_opaque(g), gfx_buf_light(g)};
    const Gfx* starts[3];
    for (s32 i = 0; i < 3; i++) starts[i] = THA_GA_getHeadPtr(lists[i]);
    // Puts a mark in the current matrix. A load with 5 in its x translation and 1 for its scale
    // can then only be this one, not the scaled one of the models.
    Matrix_translate(5.0f, 0.0f, 0.0f, 0);
    r->actor.draw(&r->actor, play());
    for (s32 i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const Gfx* c = starts[i];
        // The preset's call (the light list gets none: its colour first).
        if (i != 2) {
            EXPECT_EQ(c->w0 & 0xFF000000u, 0xDE000000u);
            c++;
        }
        // Makes sure that three commands were written before they are read; beyond the head the
        // memory holds nothing of this draw.
        ASSERT_LT(c + 2, THA_GA_getHeadPtr(lists[i]));
        EXPECT_EQ(c[0].w0, 0xDA380003u);
        const TarnMtx* m = reinterpret_cast<const TarnMtx*>(c[0].w1);
        MtxF f;
        // The list holds the matrix in its packed form, so it is turned back into floats before it
        // is compared.
        Matrix_MtxtoMtxF(m, &f);
        EXPECT_FLOAT_EQ(f.mf[3][0], 5.0f) << "the actor's matrix";
        EXPECT_FLOAT_EQ(f.mf[0][0], 1.0f);
        // A pipe sync comes between the matrix and the primitive colour, so the colour does not
        // change under drawing still under way.
        EXPECT_EQ(c[1].w0, 0xE7000000u);
        EXPECT_EQ(c[2].w0, 0xFA000000u);
        EXPECT_EQ(c[2].w1, 0x0A141EFFu);
    }
}

TEST_F(ResetCenterTest, ChairSlidesAwayAndBack) {
    // The two rows with bit 5 set, 0xE1 and 0x62, start with the chair out of sight at -130. The
    // two without it start with the chair in place at 0.
    struct Case {
        u8 progress, count;
        f32 start;
    } starts[] = {{0xE1, 5, -130.0f}, {0x62, 2, -130.0f}, {0x42, 2, 0.0f}, {0x00, 0, 0.0f}};
    for (const Case& c : starts) {
        TearDown();
        SetUp();
        me()->reset_mode = c.progress;
        me()->reset_count = c.count;
        make_room();
        Reset_chair_actor* chair = make_chair();
        EXPECT_FLOAT_EQ(chair->chair_offset, c.start) << std::hex << (int)c.progress;
        EXPECT_FLOAT_EQ(chair->actor.world.position.z, 100.0f + c.start);
    }
    // Made in the fixture left by the last row, whose progress is 0, so this chair starts at
    // offset 0.
    Reset_chair_actor* chair = make_chair();
    chair->chair_request = aRC_ACT_SAIL;
    s32 frames = 0;
    // The limit of 200 keeps a chair that never gets there from hanging the run; the exact count
    // is checked afterwards.
    while (chair->chair_action != aRC_ACT_HIDE && frames < 200) {
        frame();
        frames++;
        // Checked on each frame, so a step past the end would be seen even if it were put right
        // later.
        EXPECT_GE(chair->chair_offset, -130.0f);
    }
    EXPECT_EQ(frames, 68);  // 0, 65 steps of 2, the request, the hide taken
    EXPECT_FLOAT_EQ(chair->actor.world.position.z, 100.0f - 130.0f);
    chair->chair_request = aRC_ACT_RETURN;
    frames = 0;
    while (chair->chair_action != aRC_ACT_WAIT && frames < 200) {
        frame();
        frames++;
    }
    // The way back takes as long as the way out: 130 / 2 = 65 steps and the same three frames
    // around them.
    EXPECT_EQ(frames, 68);
    EXPECT_FLOAT_EQ(chair->chair_offset, 0.0f);
    EXPECT_FLOAT_EQ(chair->actor.world.position.z, 100.0f);
}

}  // namespace

// The alarm lamp is built only on a skeleton its work tables hold, the root
// and eight joints: a chain of eight is drawn; one of nine, a joint past
// them, is neither built nor drawn, and is named once.
TEST_F(ResetCenterTest, ALampPastItsTablesIsNotBuiltAndNamedOnce) {
    extern cKF_Skeleton_R cKF_bs_r_int_rul_molcenter_light01;
    extern cKF_Animation_R cKF_ba_r_int_rul_molcenter_light01;
    for (const u8 joints : {u8(aRI_LAMP_JOINT_NUM), u8(aRI_LAMP_JOINT_NUM + 1)}) {
        SCOPED_TRACE(int(joints));
        const bool fits = joints <= aRI_LAMP_JOINT_NUM;
        // The chain and the log live for one joint count, so the second count starts with a log of
        // its own.
        disc_chain::DiscChain chain(&cKF_bs_r_int_rul_molcenter_light01, &cKF_ba_r_int_rul_molcenter_light01, joints);
        disc_chain::RefusalLog log;
        // The room is made twice under one log. The refusal comes up both times but must be
        // written once.
        for (s32 made = 0; made < 2; made++) {
            Resetcenter_indoor_actor* r = make_room();
            ASSERT_NE(r, nullptr);
            THA_GA* light = gfx_buf_light(play()->game.graph);
            THA_GA* opa = gfx_buf_opaque(play()->game.graph);
            // Both heads are read after the room is made and before its frame and draw, so a call
            // from the earlier room is not counted.
            const Gfx* light_start = THA_GA_getHeadPtr(light);
            const Gfx* opa_start = THA_GA_getHeadPtr(opa);
            frame();
            r->actor.draw(&r->actor, play());
            EXPECT_EQ(r->lamp.skeleton, fits ? &cKF_bs_r_int_rul_molcenter_light01 : nullptr);
            // A joint's model may go into either list, so the calls in both are added up.
            const s32 drawn = chain.calls(light_start, THA_GA_getHeadPtr(light)) +
                              chain.calls(opa_start, THA_GA_getHeadPtr(opa));
            EXPECT_EQ(drawn, fits ? joints : 0);
            Actor_info_delete(info(), &r->actor, play());
        }
        EXPECT_EQ(log.refusals(), fits ? std::vector<std::string>{}
                                       : std::vector<std::string>{
                                             "[PC] reset centre's lamp's skeleton does not fit its tables; not used"});
    }
}

// The room's lists are called only when they end in their objects: each of
// them left without its end is not called, in whichever list it goes, while
// the others still are, and it is named once however many frames are drawn.
TEST_F(ResetCenterTest, ARoomListWithoutItsEndIsNotCalledAndNamedOnce) {
    extern Gfx rom_futoumei_model[1], rom_futoumeiT_model[1], rom_boots_cmo_model[1], rom_boots_cmb_model[1],
        rom_door_model[1], rom_lightbase_model[1], rom_tvlight_model[1];
    struct Room_list {
        Gfx* list;
        const char* name;
    } lists[] = {{rom_futoumei_model, "rom_futoumei_model"},   {rom_futoumeiT_model, "rom_futoumeiT_model"},
                 {rom_boots_cmo_model, "rom_boots_cmo_model"}, {rom_boots_cmb_model, "rom_boots_cmb_model"},
                 {rom_door_model, "rom_door_model"},           {rom_lightbase_model, "rom_lightbase_model"},
                 {rom_tvlight_model, "rom_tvlight_model"}};
    Graph* g = play()->game.graph;
    // How often `list` is called in the room's lists between their heads
    // before the draws and now.
    auto calls = [&](const Gfx* list, const std::vector<const Gfx*>& starts) {
        s32 n = 0;
        // The order opaque, translucent, light must match that of starts below, since the two are
        // paired by index.
        THA_GA* bufs[] = {gfx_buf_opaque(g), gfx_buf_translucent(g), gfx_buf_light(g)};
        // The list's address as it stands in a call command, whose second word holds the target.
        const u64 at = static_cast<u64>(reinterpret_cast<uintptr_t>(list));
        for (s32 b = 0; b < 3; b++) {
            for (const Gfx* c = starts[b]; c < THA_GA_getHeadPtr(bufs[b]); c++)
                n += static_cast<u32>(c->w0) == 0xDE000000u && c->w1 == at;
        }
        return n;
    };
    for (const Room_list& broken : lists) {
        SCOPED_TRACE(broken.name);
        broken.list[0] = {0, 0};  // a no-op, and no end after it
        disc_chain::RefusalLog log;
        Resetcenter_indoor_actor* r = make_room();
        ASSERT_NE(r, nullptr);
        const std::vector<const Gfx*> starts = {THA_GA_getHeadPtr(gfx_buf_opaque(g)),
                                                THA_GA_getHeadPtr(gfx_buf_translucent(g)),
                                                THA_GA_getHeadPtr(gfx_buf_light(g))};
        for (s32 f = 0; f < 2; f++) {
            frame();
            r->actor.draw(&r->actor, play());
        }
        // Two draws call each whole list twice and the broken one not at all. This holds whichever
        // of the three graphics lists it belongs to.
        for (const Room_list& l : lists) EXPECT_EQ(calls(l.list, starts), l.list == broken.list ? 0 : 2) << l.name;
        EXPECT_EQ(log.refusals(), std::vector<std::string>{std::string("[PC] reset centre: ") + broken.name +
                                                           " does not fit its tables; not used"});
        Actor_info_delete(info(), &r->actor, play());
        // The arrays are global, so the end command is put back before the next list is broken;
        // otherwise two would be refused at once and the log would not match.
        broken.list[0] = {static_cast<u64>(0xDF000000u), 0};
    }
}
