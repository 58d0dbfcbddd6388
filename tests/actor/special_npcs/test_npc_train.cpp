// The trip carriage and the train: the conductor's two walks and his door
// sounds, the passenger's trip-save results, her camera against the
// independent binary32 model, the conductor's calls, the greetings, the
// masked cat's drawing and the rides through the real window on the
// host-folder cards, and the locomotive's engineer.
#include "special_npc_scene.h"

#include "actor/controls/ac_ride_off_demo.h"
#include "actor/special_npcs/ac_npc_engineer.h"
#include "actor/special_npcs/ac_npc_mask_cat2.h"
#include "actor/special_npcs/ac_npc_shasho.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "actor/villagers/ac_npc.h"
#include "card_fixture.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "pi_test.h"
#include "player_records/m_private.h"
#include "save/m_card_work.h"
#include "sound/s_audio.h"
#include "submenu/m_needlework.h"
#include "villagers/m_npc_default.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Passed to the camera model as an argument, so that both calculations use the same value and a
// difference in a frame cannot come from here.
extern f32 game_GameFrame_2F;
extern Actor_profile actor_profile_225;
extern Actor_profile actor_profile_206;
extern Actor_profile actor_profile_29;

using namespace special_npc_test;

namespace {

// Gives the bit pattern of a float, so that two results can be compared exactly. Printed decimals
// could hide a difference in the last bit, and == would take 0.0 and -0.0 for equal.
u32 bits(f32 v) {
    u32 b;
    std::memcpy(&b, &v, 4);
    return b;
}

// ---- the conductor's door sounds ---------------------------------------------------

std::vector<u16> g_sounds;
// Takes the place of the sound trigger. It logs the number and checks with each sound that it
// comes from the door at x 140, z 350. The log is global because the trigger is a plain function
// pointer with nowhere to keep state.
void record_sound(u16 num, const xyz_t* pos) {
    g_sounds.push_back(num);
    EXPECT_EQ(pos->x, 140.0f);
    EXPECT_EQ(pos->z, 350.0f);
}

// Calls the door sound function on a zeroed conductor with no scene around him; the animation's
// frame counter is the input that changes. A sound is due when the step just taken reached or
// crossed a sound frame, 2 or 27.
TEST(TrainConductor, AtMostOneDoorSoundAFrame) {
    struct Case {
        // The frame before was current minus speed. 2.25 at 0.5 came from 1.75 and so crossed 2,
        // while 1.75 came from 1.25 and crossed nothing. 28 at 30 came from -2 and crossed both 2
        // and 27, where the first one wins.
        f32 current, speed;
        std::vector<u16> want;
    };
    const Case cases[] = {
        {2.0f, 0.5f, {1042}},    // on the first sound frame
        {2.25f, 0.5f, {1042}},   // passed it this frame
        {27.0f, 0.5f, {1043}},   // the second
        {28.0f, 30.0f, {1042}},  // passed both in one frame: the first only
        {1.75f, 0.5f, {}},
        {27.75f, 0.5f, {}},
        {10.0f, 0.5f, {}},
    };
    auto s = std::make_unique<Npc_Shasho>();
    std::memset(s.get(), 0, sizeof(Npc_Shasho));
    aNSS_sound_trg = record_sound;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        g_sounds.clear();
        cKF_FrameControl& fc = s->npc.body_skeleton.frame_ctrl;
        fc = {1.0f, 40.0f, 40.0f, c.speed, c.current, 0};
        aNSS_set_door_SE(&s->npc.actor);
        EXPECT_EQ(g_sounds, c.want);
    }
    // The trigger is a global pointer, so it is set back for the tests that follow; otherwise
    // their sounds would land in this log and be checked against this door's position.
    aNSS_sound_trg = sAdo_OngenTrgStart;
}

// ---- the trip save's results ------------------------------------------------------------

TEST(TrainPassenger, SaveResultsToMessagesAndTheNextStep) {
    struct Case {
        s32 result, msg;
    };
    const Case cases[] = {
        {0, 13748},  {22, 13744}, {34, 13744}, {12, 13745}, {35, 13745}, {36, 13745}, {41, 13745},
        {7, 13749},  {46, 13750}, {50, 13750}, {37, 13751}, {2, 13757},  {4, 13757},  {51, 13758},
        // Everything else the card may answer.
        {13, 13746}, {14, 13746}, {24, 13746}, {42, 13746}, {1, 13746},  {3, 13746},  {-1, 13746},
        {33, 13746}, {52, 13746},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // One row number serves both tables, the message and the next action, so they have to keep
        // the same order. The results listed here fall on nine different messages, which fits the
        // rows 0 to 8.
        const s32 k = aNM2_save_entry(c.result);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 8);
        EXPECT_EQ(aNM2_msg_no[k], c.msg);
        // Saved: on to the announcement's end; any failure: back to the
        // save start, whose signal tries again.
        EXPECT_EQ(aNM2_next_act_idx[k] - 2, c.result == 0 ? 1 : -1);
    }
}

// ---- the carriage camera ----------------------------------------------------------------

struct CamEvent {
    // A change made at the start of one frame. The same list is written out for the model and
    // applied to the passenger below, so a key added here has to be understood in both places.
    s32 frame;
    const char* key;
    f32 value;
};

// Runs the camera function for 200 frames with no scene, on a zeroed passenger whose fields are
// set by hand, and compares each frame bit for bit with the line the model wrote for it.
TEST(TrainPassengerCamera, TwoHundredFramesAgainstTheModel) {
    // Speak demos run through the announcement (actions 1-7) without moving
    // the view; the blend starts at the seat (action 15) and takes 40 of
    // its speaking frames; a pause in the talk holds it.
    struct Step {
        // An entry holds until the next one: the speak value set at frame 60 lasts through frame
        // 79, and the pause set at 80 lasts through 89.
        s32 frame, action, speak;
    };
    const std::vector<Step> steps = {{0, 1, 1},   {30, 6, 1},  {45, 13, 1}, {50, 14, 0},
                                     {60, 15, 1}, {80, 17, 0}, {90, 17, 1}, {150, 19, 0}};
    const std::vector<CamEvent> moves = {{0, "ground", 0.0f},   {20, "ground", 2.5f}, {60, "index", 1},
                                         {70, "sx", 104.0f},    {75, "sz", 300.0f},   {95, "ground", -1.5f},
                                         {160, "index", 0},     {170, "sz", 280.0f}};
    std::string arg;
    // Builds one argument of the form frame:key=value, with commas between entries. Nine
    // significant digits are enough to bring a binary32 value back unchanged, so the model starts
    // from the same bits.
    auto add = [&](s32 frame, const char* key, double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%d:%s=%.9g", arg.empty() ? "" : ",", frame, key, v);
        arg += buf;
    };
    // The model is told only whether the view should blend, not the action number, so the rule is
    // worked out here. Action 13 with speak 1 at frame 45 is sent as 0, action 15 with speak 1 at
    // frame 60 as 1.
    for (const Step& s : steps) add(s.frame, "talk", s.action > 13 && s.speak ? 1 : 0);
    for (const CamEvent& e : moves) add(e.frame, e.key, e.value);
    const std::string out = testing::TempDir() + "passenger_camera.txt";
    char f2[32];
    std::snprintf(f2, sizeof f2, "%.9g", (double)game_GameFrame_2F);
    // An ASSERT because no frame could be compared without the model's output; a result of 0 means
    // that the tool ran through.
    ASSERT_EQ(pi_test::run_tool("guide_camera_oracle.py", {out, "200", f2, arg}), 0);
    std::ifstream in(out);

    auto c = std::make_unique<Npc_Mask_Cat2>();
    std::memset(c.get(), 0, sizeof(Npc_Mask_Cat2));
    // The start values the calculation needs on top of the zeroed memory. The blend count starts
    // at 40 and is expected to stay there until the seat, so it also serves as the sign that no
    // blend has begun.
    c->camera_blend_count = 40;
    c->bounce_phase = 1;
    c->npc.eye_height = 30.0f;
    c->npc.shadow_pos = {100.0f, 0.0f, 290.0f};
    s32 speak = 0;
    f32 ground = 0.0f;
    s32 settled_at = -1;
    for (s32 n = 0; n < 200; n++) {
        // Steps and moves are applied before the calculation, so a change listed for frame n
        // already shows in the result of frame n. Applying them afterwards would put the passenger
        // one frame behind the model.
        for (const Step& s : steps) {
            if (s.frame != n) continue;
            c->action_no = s.action;
            speak = s.speak;
        }
        for (const CamEvent& e : moves) {
            if (e.frame != n) continue;
            const std::string k = e.key;
            if (k == "index") c->camera_index = (s32)e.value;
            // The ground height is an argument of the camera function and is kept in a local,
            // while the other three keys are written into the passenger herself.
            if (k == "ground") ground = e.value;
            if (k == "sx") c->npc.shadow_pos.x = e.value;
            if (k == "sz") c->npc.shadow_pos.z = e.value;
        }
        xyz_t center, eye;
        aNM2_calc_camera(c.get(), speak, ground, &center, &eye);
        // Keeps the first frame on which the view counts as settled; the test for a negative value
        // stops later frames from overwriting it.
        if (settled_at < 0 && c->camera_settled) settled_at = n;
        std::string line;
        ASSERT_TRUE(std::getline(in, line)) << n;
        char got[200];
        // The order is fixed by the model's lines: eye, then centre, each as x, y, z, and last the
        // bounce amplitude. Comparing the amplitude as well catches a drift in the state that is
        // carried to the next frame.
        std::snprintf(got, sizeof got, "%08x %08x %08x %08x %08x %08x %08x", bits(eye.x), bits(eye.y), bits(eye.z),
                      bits(center.x), bits(center.y), bits(center.z), bits(c->bounce_amplitude));
        ASSERT_EQ(std::string(got), line) << "frame " << n;
        if (n < 60) {
            EXPECT_EQ(c->camera_blend_count, 40) << "no blend before the seat, frame " << n;
        }
    }
    // 20 speaking frames 60-79, then 20 more from 90.
    EXPECT_EQ(settled_at, 109);
}

// ---- the mask ------------------------------------------------------------------------------

TEST(MaskedCat, APaletteNumberPastTheLastDrawsWithTheLast) {
    // A reference into the save, so the loop changes the saved palette itself and the old number
    // has to be put back at the end.
    u8& palette = Save_Get(mask_cat).mask_palette;
    const u8 keep = palette;
    // 15 is the last palette and 16 the first number past it. 31 and 255 must give the last one as
    // well; a version that masked the low bits would pass for those two but turn 16 into 0.
    for (s32 n : {0, 3, 15, 16, 31, 255}) {
        palette = (u8)n;
        EXPECT_EQ(aNPC_mask_cat_palette(), mNW_PaletteIdx2Palette(n > 15 ? 15 : n)) << n;
    }
    palette = keep;
}

// ---- in the carriage scene ---------------------------------------------------------------

class Train : public SpecialNpcScene {
protected:
    // The four player slots and the list of residents who left are emptied because the guide's
    // greeting searches both. An ID left by another test could turn a stranger into a resident.
    void SetUp() override {
        with_model_ = true;
        SpecialNpcScene::SetUp();
        add_special(aNSS_PROFILE_ID, aNSS_NPC_ID, actor_profile_225);
        add_special(aNM2_PROFILE_ID, aNM2_NPC_ID, actor_profile_206);
        add_special(aNEG_PROFILE_ID, aNEG_NPC_ID, actor_profile_29);
        for (s32 i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
        for (Personal_id& r : common_data.land_left.residents) mPr_ClearPersonalID(&r);
    }
    // now_private may point into a test's own local record, which is gone by this time, so it is
    // cleared before the base class takes the scene down.
    void TearDown() override {
        mNpc_ClearMaskNpc();
        common_data.now_private = nullptr;
        common_data.player_no = 0;
        for (s32 i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(private_info)[i].personal_id);
        for (Personal_id& r : common_data.land_left.residents) mPr_ClearPersonalID(&r);
        SpecialNpcScene::TearDown();
    }
    const Npc_clip* clip() { return static_cast<Npc_clip*>(CLIP(CLIP_NPC)); }
    // The mask is registered before the spawn because her look decides the action she starts in:
    // aNM2_ACT_ANNOUNCE_START_WAIT with the mask, aNM2_ACT_ANNOUNCE_START_WAIT2 without. She is
    // also named as the actor who may speak to the player unasked.
    Npc_Mask_Cat2* make_passenger(bool masked) {
        if (masked) mNpc_RegistMaskNpc(aNM2_NPC_ID, aNM2_NPC_ID, 0x2400);
        Npc_actor* n = spawn(aNM2_PROFILE_ID, aNM2_NPC_ID, 100.0f, 130.0f);
        if (n != nullptr) mPlib_fake_force_speak_actor = &n->actor;
        return reinterpret_cast<Npc_Mask_Cat2*>(n);
    }
    // Looks him up by name in the list of NPCs each time instead of keeping a pointer, since the
    // tests delete him or let him delete himself.
    Npc_Shasho* conductor() {
        return reinterpret_cast<Npc_Shasho*>(Actor_info_fgName_search(info(), aNSS_NPC_ID, ACTOR_PART_NPC));
    }
};

// Copies exactly six bytes for each name, with no terminator, so short names must be padded with
// spaces to six characters; a shorter literal could be read past its end.
Personal_id person(const char* name, const char* town, u16 land_id, u16 id) {
    Personal_id p{};
    std::memcpy(p.player_name, name, 6);
    std::memcpy(p.land_name, town, 6);
    p.land_id = land_id;
    p.player_id = id;
    return p;
}

}  // namespace

// Plays each walk from birth to the conductor's own deletion, with two records: the order of his
// actions, and his place and angle on each frame. The places are checked afterwards, so one loop
// serves both directions.
TEST_F(Train, TheConductorsTwoWalks) {
    struct Seen {
        s32 action;
        f32 x, z;
        s16 angle;
    };
    struct Case {
        s32 walk;
        std::vector<s32> actions;
    };
    const Case cases[] = {
        {aNSS_WALK_TO_FRONT, {0, 1, 2, 3, 4, aNSS_ACT_END}},
        {aNSS_WALK_TO_BACK, {5, 6, 7, 8, 9, aNSS_ACT_END}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walk);
        // The walk's number travels as an argument of the birth call, and his first action follows
        // from it: 0 for the walk to the front, 5 for the walk to the back.
        ASSERT_EQ(clip()->setupActor_proc(play(), aNSS_NPC_ID, -1, -1, (s16)c.walk, -1, -1, 0, 0), 1);
        Npc_Shasho* s = conductor();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->npc.condition_flags, 0x3FFu);
        EXPECT_EQ(s->npc.greeting_timer, -1);
        std::vector<s32> actions;
        std::vector<Seen> seen;
        s32 f = 0;
        // The limit of 3000 frames stops the loop if he never deletes himself; the check after the
        // loop then reports it.
        for (; f < 3000 && alive(&s->npc.actor); f++) {
            // Logged before the frame is run so that the action he was born in is in the list.
            // Repeats are left out, which leaves one entry for each change.
            if (actions.empty() || actions.back() != s->action_no) actions.push_back(s->action_no);
            const s32 before = s->action_no;
            frame();
            // Only frames the action ran through from their start.
            if (!alive(&s->npc.actor) || s->action_no != before) continue;
            seen.push_back({s->action_no, s->npc.actor.world.position.x, s->npc.actor.world.position.z,
                            s->npc.actor.shape_info.rot.y});
        }
        EXPECT_FALSE(alive(&s->npc.actor)) << "he deletes himself at the end of his walk";
        EXPECT_EQ(actions, c.actions);
        for (const Seen& v : seen) {
            // In the back doorway: from the deck he is put there facing up
            // the carriage; from inside he arrives there facing down it.
            if (v.action == aNSS_ACT_ENTER_BACK_DOOR || v.action == aNSS_ACT_EXIT_BACK_DOOR) {
                EXPECT_EQ(v.x, 140.0f);
                EXPECT_EQ(v.z, 130.0f);
                EXPECT_EQ(v.angle, v.action == aNSS_ACT_ENTER_BACK_DOOR ? 0 : (s16)0x8000);
            }
            if (v.action == aNSS_ACT_WALK_TO_FRONT_DOOR || v.action == aNSS_ACT_WALK_TO_BACK_DOOR) {
                EXPECT_EQ(v.x, 140.0f);
            }
            if (v.action == aNSS_ACT_EXIT_WALK_BACK_DECK) {
                EXPECT_EQ(v.z, 70.0f);
                // A full turn is 0x10000, so 0xC000 is three quarters of one. The cast makes it
                // the negative s16 that the field holds; without it the comparison would be with
                // 49152 and could not succeed.
                EXPECT_EQ(v.angle, (s16)0xC000);
            }
        }
    }
}

// Calls the function that sends conductors directly and runs no frames in between, so the waits
// are counted in calls and nothing else changes the counter.
TEST_F(Train, ConductorsComeAfterSheSitsThenAfterEachHasGone) {
    Npc_Mask_Cat2* c = make_passenger(false);
    ASSERT_NE(c, nullptr);
    Actor* cat = &c->npc.actor;
    EXPECT_EQ(c->action_no, aNM2_ACT_ANNOUNCE_START_WAIT2);
    // Sitting down sets the first wait of 3600, but the count does not run until she has gone past
    // this action. The 50 calls that follow must leave it untouched.
    aNM2_setupAction(cat, play(), aNM2_ACT_SITDOWN);
    EXPECT_EQ(c->conductor_wait, 3600);
    // Until she is past sitting down the count stands.
    for (s32 i = 0; i < 50; i++) aNM2_make_shasho(cat, play());
    EXPECT_EQ(c->conductor_wait, 3600);
    aNM2_setupAction(cat, play(), aNM2_ACT_TALK_END_WAIT);

    // The walks alternate, beginning with the one to the back. The first wait is 3600 calls and
    // the later ones 10800, since the longer count is set each time a conductor is made.
    const s32 expect_walk[3] = {aNSS_WALK_TO_BACK, aNSS_WALK_TO_FRONT, aNSS_WALK_TO_BACK};
    const s32 waits[3] = {3600, 10800, 10800};
    for (s32 round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        // From 3600 the count needs 3600 calls to reach 0, and none of these may bring him. He
        // comes on the call after that, the 3601st, and the counter is back at 10800 at once.
        for (s32 i = 0; i < waits[round]; i++) {
            aNM2_make_shasho(cat, play());
            ASSERT_EQ(c->conductor, nullptr) << "call " << i;
        }
        aNM2_make_shasho(cat, play());
        Npc_Shasho* s = conductor();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(c->conductor, &s->npc.actor);
        EXPECT_EQ(s->npc.actor.parent, cat);
        EXPECT_EQ(s->action_no, expect_walk[round] == aNSS_WALK_TO_BACK ? aNSS_ACT_ENTER_FRONT_DOOR
                                                                          : aNSS_ACT_ENTER_WALK_BACK_DECK);
        EXPECT_EQ(c->conductor_wait, 10800);
        // While he walks the count stands still.
        for (s32 i = 0; i < 500; i++) aNM2_make_shasho(cat, play());
        EXPECT_EQ(c->conductor_wait, 10800);
        // Deleted by hand instead of walked to his end. His parent is the passenger, and his going
        // must clear her pointer to him; as long as it is set, the count stands still and no next
        // one would come.
        Actor_info_delete(info(), &s->npc.actor, play());
        EXPECT_EQ(c->conductor, nullptr) << "his going frees the passenger to call the next";
    }
}

// The first greeting is remembered as bit 0x2 in the player's saved flags: 0x400 becomes 0x402 and
// the second call picks the other message. The 0x400 is there to show that the bit is added and
// the rest kept.
TEST_F(Train, MaskedGreetingFirstThenAgain) {
    Save_Get(private_info)[1].personal_id = person("ANNA  ", "HOME  ", 0x3011, 0xF001);
    common_data.player_no = 1;
    // The current player is the saved record itself and not a copy, so the flag that the greeting
    // sets can be read back from the save.
    common_data.now_private = &Save_Get(private_info)[1];
    Save_Get(private_info)[1].state_flags = 0x400;
    Npc_Mask_Cat2* c = make_passenger(true);
    ASSERT_NE(c, nullptr);
    Actor* cat = &c->npc.actor;
    aNM2_set_talk_info_talk_start_wait(cat);
    EXPECT_EQ(mDemo_Get_info()->msg_num, 13298);
    EXPECT_EQ(Save_Get(private_info)[1].state_flags, 0x402u);
    EXPECT_EQ(c->camera_index, 1);
    aNM2_set_talk_info_talk_start_wait(cat);
    EXPECT_EQ(mDemo_Get_info()->msg_num, 13299);
    EXPECT_EQ(Save_Get(private_info)[1].state_flags, 0x402u);
}

// The greeting depends on where the player's ID is found: among the residents who left (12916),
// among this town's players (12917) or in neither (12918).
TEST_F(Train, GuideLookGreetingByWhereThePlayerComesFrom) {
    const Personal_id left_a = person("LEFTA ", "OLDTWN", 0x3099, 0xF010);
    const Personal_id here_a = person("HEREA ", "NEWTWN", 0x3042, 0xF020);
    const Personal_id guest = person("GUEST ", "FARTWN", 0x3077, 0xF030);
    common_data.land_left.residents[2] = left_a;
    Save_Get(private_info)[0].personal_id = here_a;
    Npc_Mask_Cat2* c = make_passenger(false);
    ASSERT_NE(c, nullptr);
    struct Case {
        Personal_id who;
        s32 msg;
    };
    Personal_id empty{};
    // An empty ID has to count as a stranger. The fixture leaves most slots of both lists empty,
    // so a search that took two empty IDs for a match would greet this player as a resident.
    mPr_ClearPersonalID(&empty);
    const Case cases[] = {{left_a, 12916}, {here_a, 12917}, {guest, 12918}, {empty, 12918}};
    // A record outside the save, so HEREA can be recognised only by comparing IDs and not by the
    // address of the record. Changing its ID is enough to play the next traveller.
    Private_info traveller{};
    common_data.now_private = &traveller;
    for (const Case& k : cases) {
        traveller.personal_id = k.who;
        aNM2_set_talk_info_talk_start_wait2(&c->npc.actor);
        EXPECT_EQ(mDemo_Get_info()->msg_num, k.msg) << k.msg;
    }
    // A resident's own record is the one found, not a copy of it.
    common_data.now_private = &Save_Get(private_info)[0];
    EXPECT_EQ(aNM2_get_msg_no_mishiranuneko_talk_start(), 12917);
    common_data.now_private = nullptr;
}

// Covers three rules: the engineer's fixed state at birth, that the talk button beside him starts
// no demo, and that a second birth call leaves one engineer.
TEST_F(Train, TheEngineerRidesInTheCabAndNeverTalks) {
    ASSERT_EQ(clip()->setupActor_proc(play(), aNEG_NPC_ID, -1, -1, -1, -1, -1, 0, 0), 1);
    Actor* e = Actor_info_fgName_search(info(), aNEG_NPC_ID, ACTOR_PART_NPC);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, aNEG_PROFILE_ID);
    Npc_actor* n = reinterpret_cast<Npc_actor*>(e);
    EXPECT_EQ(n->condition_flags, 0xFFFFFFFFu);
    EXPECT_EQ(e->col_status.weight, 254);
    EXPECT_EQ(e->shape_info.rot.y, 0x4000);
    // The player stands beside him pressing the talk button.
    e->world.position = player_->world.position;
    // Just 20 from the player, and the button goes in on each of the 60 frames, so that silence
    // comes from the engineer himself and not from the distance or a missed press.
    e->world.position.z += 20.0f;
    for (s32 f = 0; f < 60; f++) {
        frame(BUTTON_A);
        EXPECT_FALSE(mDemo_CheckDemo()) << f;
    }
    EXPECT_EQ(n->hide_now, 0) << "shown from his first frames";
    // A second one is refused by the birth check.
    clip()->setupActor_proc(play(), aNEG_NPC_ID, -1, -1, -1, -1, -1, 0, 0);
    frame();
    s32 count = 0;
    // The second call's answer is not looked at. What counts is the number of engineers in the NPC
    // list after one more frame.
    for (Actor* a = info()->list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) count += a->fg_name == aNEG_NPC_ID;
    EXPECT_EQ(count, 1);
}

// ---- the rides, through the real window on the host-folder cards ----------------------

// The mask editor answers as the design package will once it is there.
static s32 g_editor_ready = 0;
// Defined outside the unnamed namespace because the passenger's code has to link to it. It answers
// 0 unless a test sets the switch, so a ride without the mask editor is the default.
s32 mDE_maskcat_edit_ready(void) { return g_editor_ready; }

namespace {

// Fixture for whole rides: messages with their continue codes, two fresh cards and a town with one
// player. ride() plays the frames and leaves a record of actions, messages and menus for the test
// to compare.
class TrainRide : public Train {
protected:
    void SetUp() override {
        // SET_CONTINUE takes the next message as a high and a low byte: 20200 is 78 * 256 + 232,
        // so the code carries 78 and 232. The numbers 20200 and 20201 are defined in the list just
        // below.
        const MsgPart to_draw = code("SET_CONTINUE", {20200 >> 8, 20200 & 0xFF});
        const MsgPart to_bye = code("SET_CONTINUE", {20201 >> 8, 20201 & 0xFF});
        messages_ = {
            msg(13743, {text("announce"), order(4, 9, 1), code("CONTINUE")}),
            msg(13748, {text("saved"), code("END")}),
            msg(13298, {text("hello"), to_draw, code("CONTINUE")}),
            msg(13299, {text("again"), to_draw, code("CONTINUE")}),
            msg(20200, {text("draw me"), order(4, 9, 1), code("CONTINUE")}),
            msg(12769, {text("thanks"), code("END")}),
            msg(12770, {text("thanks"), code("END")}),
            msg(12771, {text("thanks"), code("END")}),
            msg(12826, {text("blank"), order(4, 9, 1), code("CONTINUE")}),
            msg(12917, {text("hi"), to_bye, code("CONTINUE")}),
            msg(20201, {text("bye"), code("END")}),
        };
        // The eight failure messages differ in number alone. Whichever one a failed save picks,
        // the talk goes on in the same way, and shown_ still tells which it was.
        for (int m : {13744, 13745, 13746, 13749, 13750, 13751, 13757, 13758})
            messages_.push_back(msg(m, {text("failed"), order(4, 9, 1), code("CONTINUE")}));
        card_fixture::fresh_cards(arena_, sizeof arena_);
        card_fixture::fake_aram = true;
        mCD_save_data_aram_malloc();
        Train::SetUp();
        g_editor_ready = 0;
        // Comes after Train::SetUp, which empties the four saved player IDs and would wipe out the
        // player made here.
        card_fixture::town_with_player(card_fixture::player(0, 0x3021, "AB    "));
        common_data.player_no = 0;
    }
    void TearDown() override {
        // The switch is global, so it is put back even when a test stopped early; a later ride
        // would otherwise find the mask editor ready without asking for it.
        g_editor_ready = 0;
        Train::TearDown();
        card_fixture::fake_aram = false;
        card_fixture::end_town();
    }
    static Msg msg(int n, std::vector<MsgPart> parts) { return {n, std::move(parts)}; }

    // Plays frames as the player would: reads on at each stop once the
    // passenger had time to act, and closes each menu after `on_menu`.
    bool ride(Npc_Mask_Cat2* c, s32 until, const std::function<void()>& on_menu = nullptr, s32 limit = 6000) {
        s32 standing = 0;
        for (s32 f = 0; f < limit; f++) {
            // Logged before the check for the wanted action, so that action is itself the last
            // entry. The place, angle and hidden flag are those she has when the action is first
            // seen.
            if (actions_.empty() || actions_.back() != c->action_no) {
                actions_.push_back(c->action_no);
                entered_.push_back({c->action_no, c->npc.actor.world.position.x, c->npc.actor.world.position.z,
                                    c->npc.actor.shape_info.rot.y, c->npc.hide_now});
            }
            if (c->action_no == until) return true;
            if (mDemo_CheckDemo()) mDemo_Set_SpeakerAble();
            if (c->action_no <= aNM2_ACT_APPROACH) {
                EXPECT_EQ(c->camera_blend_count, 40) << "the view stays on the carriage, action " << c->action_no;
            }
            u16 press = 0;
            // The test's callback runs while the menu still counts as open, which is where it can
            // draw as the player would. Clearing both the kind and the flag then closes the menu.
            if (play()->submenu.menu_kind != 0) {
                menus_.push_back(play()->submenu.menu_kind);
                if (on_menu) on_menu();
                play()->submenu.menu_kind = 0;
                // Presses on odd frames only, so that the button is released in between and each
                // press counts as a new one.
                play()->submenu.open_flag = 0;
            } else if (w_->ended && (f & 1)) {
                press = BUTTON_A;
            } else if (w_->at_continue && !w_->lock_continue && w_->choice.state == 0) {
                // Waits until the fourth frame in a row at a continue stop: the count goes 1, 2,
                // 3, and at 4 the button is pressed and the count starts again. A frame that is
                // neither at a stop nor at an end sets it back to 0.
                if (++standing >= 4) {
                    press = BUTTON_A;
                    standing = 0;
                }
            } else {
                standing = 0;
            }
            // Logs changes of the message number, so a message that stays for many frames gives
            // one entry. The -1 of a window without a message is logged as well, which is why the
            // tests search this list and do not compare it whole.
            if (shown_.empty() || shown_.back() != mMsg_Get_msg_num(w_)) shown_.push_back(mMsg_Get_msg_num(w_));
            frame(press);
        }
        return false;
    }
    // Text for a failed check: without the path taken so far, a ride that ran out of frames would
    // say nothing about where it stopped.
    std::string trace() const {
        std::string t = "actions";
        for (s32 a : actions_) t += " " + std::to_string(a);
        t += "; messages";
        for (s32 m : shown_) t += " " + std::to_string(m);
        return t;
    }
    struct Entered {
        s32 action;
        f32 x, z;
        s16 angle;
        u8 hidden;
    };
    // Gives the first entry if the action came more than once, and null if it never came. The
    // pointer goes into a vector and so is good only until ride() adds to it.
    const Entered* entered(s32 action) const {
        for (const Entered& e : entered_)
            if (e.action == action) return &e;
        return nullptr;
    }
    std::vector<s32> actions_, menus_, shown_;
    std::vector<Entered> entered_;
    // Static so that the 2 MiB are not part of each fixture object; fresh_cards gets the same
    // memory again for each test.
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

}  // namespace

TEST_F(TrainRide, ACardThatKeepsFailingIsTriedAgainThenLeadsToTheTitle) {
    // Nothing on either card: every trip save fails.
    Npc_Mask_Cat2* c = make_passenger(true);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(ride(c, aNM2_ACT_GIVE_UP)) << trace();
    // Action 2 comes three times and each failure leads back to 1. After the third, 1 goes to 25,
    // the giving up, instead of a fourth try.
    const std::vector<s32> want = {0, 1, 2, 1, 2, 1, 2, 1, 25};
    EXPECT_EQ(actions_, want) << trace();
    for (const Entered& e : entered_) EXPECT_EQ(e.hidden, 1) << "hidden on the deck in action " << e.action;
    ASSERT_TRUE(until([&] { return play()->change_request != 0; }, 600, BUTTON_A)) << trace();
    EXPECT_EQ(play()->change_request, PLAY_REQUEST_GAME_END);
    EXPECT_EQ(pi_test::read_file("save/card_a/PellavineIvra_MURA").size(), 0u) << "no card file was made";
    EXPECT_EQ(pi_test::read_file("save/card_b/PellavineIvra_MURA").size(), 0u);
    EXPECT_EQ(Save_Get(private_info)[0].reset_count, 0) << "not an unsaved quit";
}

// From the end of the announcement (the saves' results are the table's and
// the failing card's above).
TEST_F(TrainRide, MaskedRideWalksInAndAsksUntilAFaceIsDrawn) {
    g_editor_ready = 1;
    Npc_Mask_Cat2* c = make_passenger(true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->action_no, aNM2_ACT_ANNOUNCE_START_WAIT);
    EXPECT_EQ(Save_Get(mask_cat).mask_palette, 15);
    EXPECT_EQ(aNM2_chk_mask_texture(), 0) << "every ride starts a blank face";
    EXPECT_EQ(Save_Get(mask_cat).painter.player_id, 0xFFFF);
    EXPECT_EQ(c->npc.hide_now, 1) << "out of sight on the back deck";
    // Starts behind the announcement and its save, so this ride does not depend on the card. What
    // was set at her birth, the blank face and the hidden passenger, has been checked just before.
    aNM2_setupAction(&c->npc.actor, play(), aNM2_ACT_WALK_DECK);
    s32 menu = 0;
    // The first drawing is left blank and offered again; the second draws.
    ASSERT_TRUE(ride(c, aNM2_ACT_SCENE_CHANGE_WAIT, [&] {
        // The counter is 0 at the first menu, which leaves the face blank and so brings message
        // 12826, and 1 at the second, where a single non-zero byte is enough for the face to count
        // as drawn.
        if (menu++ == 1) Save_Get(mask_cat).mask_texture[100] = 0x12;
    })) << trace();
    // The drawing loop 19 to 22 stands here twice, once for the blank face and once for the drawn
    // one; 23 follows only after the second.
    const std::vector<s32> want = {8, 9, 12, 14, 15, 17, 18, 19, 20, 21, 22, 19, 20, 21, 22, 23, 24};
    EXPECT_EQ(actions_, want) << trace();
    EXPECT_EQ(menus_, (std::vector<s32>{25, 25}));
    EXPECT_NE(std::find(shown_.begin(), shown_.end(), 12826), shown_.end()) << trace();
    EXPECT_NE(std::find(shown_.begin(), shown_.end(), 13298), shown_.end()) << trace();
    // First seen on the back deck.
    const Entered* deck = entered(aNM2_ACT_WALK_DECK);
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->x, 100.0f);
    EXPECT_EQ(deck->z, 48.0f);
    EXPECT_EQ(deck->angle, 0x4000);
    EXPECT_EQ(c->npc.hide_now, 0);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&Save_Get(mask_cat).painter, &Save_Get(private_info)[0].personal_id));
    EXPECT_EQ(aNM2_chk_mask_texture(), 1);
    EXPECT_EQ(common_data.room_light_on, 1);
    EXPECT_EQ(common_data.submenu_first, 1) << "the next scene starts with the menus locked";
    // Bit 0x2 marks that the masked greeting has been given, so this ride has used it up and the
    // next would open with the other message.
    EXPECT_NE(Save_Get(private_info)[0].state_flags & 0x2u, 0u);
}

// The switch stays at 0, so the blank face has to be accepted the first time: one pass through the
// drawing actions and no message asking for another.
TEST_F(TrainRide, WithoutTheMaskEditorTheBlankFaceIsKept) {
    Npc_Mask_Cat2* c = make_passenger(true);
    ASSERT_NE(c, nullptr);
    aNM2_setupAction(&c->npc.actor, play(), aNM2_ACT_WALK_DECK);
    ASSERT_TRUE(ride(c, aNM2_ACT_SCENE_CHANGE_WAIT)) << trace();
    EXPECT_EQ(std::count(actions_.begin(), actions_.end(), aNM2_ACT_DRAW_MENU_CLOSE_WAIT), 1) << trace();
    EXPECT_EQ(std::find(shown_.begin(), shown_.end(), 12826), shown_.end()) << trace();
    EXPECT_EQ(aNM2_chk_mask_texture(), 0);
}

// The ride without the mask goes from 18 straight to 23. The drawing actions 19 to 22 are left
// out, so no menu may open on the way.
TEST_F(TrainRide, GuideLookRideOnThePhone) {
    Npc_Mask_Cat2* c = make_passenger(false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->npc.hide_now, 0) << "seen at the door at once";
    EXPECT_EQ(c->npc.actor.world.position.z, 130.0f);
    aNM2_setupAction(&c->npc.actor, play(), aNM2_ACT_KEITAI_OFF_START_WAIT);
    ASSERT_TRUE(ride(c, aNM2_ACT_SCENE_CHANGE_WAIT)) << trace();
    const std::vector<s32> want = {10, 11, 13, 14, 16, 17, 18, 23, 24};
    EXPECT_EQ(actions_, want) << trace();
    EXPECT_TRUE(menus_.empty());
    EXPECT_NE(std::find(shown_.begin(), shown_.end(), 12917), shown_.end()) << "a player of this town";
    EXPECT_EQ(common_data.room_light_on, 1);
    // The station she arrives at starts with her getting off the train.
    EXPECT_EQ(common_data.profile_no_a, aROD_PROFILE_ID);
}

// ---- the passenger's looks, chosen when the carriage scene is built ------------------------

TEST(TrainPassengerLooks, TheMaskedCatNeverRidesTwiceInARowFromHome) {
    Private_info& p = Save_Get(private_info)[0];
    // A copy of the whole record, put back at the end, because the test overwrites both the ID and
    // the flags in the save.
    const Private_info keep = p;
    p.personal_id = person("ANNA  ", "HOME  ", 0x3011, 0xF001);
    p.state_flags = 0x400;
    common_data.now_private = &p;
    // Sets the town the ride starts from. Name and ID are changed together, and the ride counts as
    // one from home when they are those of the player's own town.
    auto leave = [](const char* town, u16 id) {
        std::memcpy(common_data.land_left.land_name, town, 6);
        common_data.land_left.land_id = id;
    };
    Save_Get(scene_no) = 49;
    auto ride = [] {
        // The entry of the ride before is cleared first, so that the look found afterwards was
        // registered by this scene build. If none was, the 0 returned fails the ASSERT in the
        // loop.
        mNpc_ClearMaskNpc();
        Scene_ct(nullptr, nullptr);
        const Mask_npc* m = mNpc_GetSameMaskNpc(aNM2_NPC_ID);
        return m != nullptr ? m->animal_id : 0;
    };
    // From home: never two masked rides in a row, and both looks come.
    leave("HOME  ", 0x3011);
    s32 masked = 0, guide = 0;
    u16 before = 0;
    for (s32 i = 0; i < 200; i++) {
        const u16 look = ride();
        ASSERT_TRUE(look == aNM2_NPC_ID || look == aNM2_GUIDE_LOOK_ID) << look;
        // Bit 0x1 has to be set exactly when the mask was chosen. It is what the next ride from
        // home looks at, so a bit left standing after a guide ride would keep the mask away.
        EXPECT_EQ((p.state_flags & 1u) != 0, look == aNM2_NPC_ID);
        EXPECT_FALSE(look == aNM2_NPC_ID && before == aNM2_NPC_ID) << "ride " << i;
        masked += look == aNM2_NPC_ID;
        guide += look == aNM2_GUIDE_LOOK_ID;
        before = look;
        EXPECT_EQ(p.state_flags & 0x400u, 0x400u) << "other bits are left alone";
    }
    // With no two masked rides in a row, at most 100 of the 200 can be masked. The second check
    // rules out strict alternation, which would give 100 of each, and the first a mask that hardly
    // comes.
    EXPECT_GT(masked, 20);
    EXPECT_GT(guide, masked);
    // From any other town: the guide's looks, and the bit stays as it was.
    leave("OTHER ", 0x3055);
    // Both values of the bit are tried, since one alone could not tell "left as it was" from
    // "always cleared" or "always set".
    for (u32 bit : {0u, 1u}) {
        p.state_flags = 0x400 | bit;
        for (s32 i = 0; i < 20; i++) EXPECT_EQ(ride(), aNM2_GUIDE_LOOK_ID);
        EXPECT_EQ(p.state_flags, 0x400 | bit);
    }
    mNpc_ClearMaskNpc();
    Save_Get(scene_no) = 0;
    p = keep;
    common_data.now_private = nullptr;
}
