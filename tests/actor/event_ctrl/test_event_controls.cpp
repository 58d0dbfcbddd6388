// The April-fool control's answers per character, player and mark, and its
// marks across a scene change and a new day; the groundhog control's terms
// by the clock and its ceremony with a scripted animal and chief; the
// lottery drum's clip; the lines the event controls leave in a verbose run.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/event_ctrl/ac_garagara.h"
#include "actor/event_ctrl/ac_groundhog_control.h"
#include "actor/controls/ac_event_manager.h"
#include "actors/m_clip.h"
#include "services/lb_rtc.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "pc_main.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_npc.h"

#include <cstring>
#include <string>

using namespace actor_test;

namespace {

// Drives event controls inside a test play and checks them through the pointers they leave in the
// CLIP slots. A test makes a control from its profile id, sets the clock by writing
// common_data.time by hand, steps actor frames, then calls the clip's procedures or reads its
// record. The event state, the saved event area and the player number are globals, so they are
// wiped before and after each test. Tests that change a table row or the verbose switch put it
// back themselves, because the teardown does not touch those.
class EventControlTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        common_data.time.now_time = {0, 0, 9, 1, 3, 4, 2026};
        common_data.player_no = 0;
        mBGMPsComp_ct(&M_bgm.Bgm_pscomp);
    }
    void TearDown() override {
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        common_data.player_no = 0;
        // The NPC clip that some tests install is a local of the test body and is already gone
        // here, so the slot has to be emptied before the base teardown runs.
        CLIP(CLIP_NPC) = nullptr;
        // The index is x + z * mFI_TOWN_BLOCKS_X, so this is block (2, 3). Clearing it here covers
        // a ceremony test that stopped early at a failed ASSERT.
        mFI_town_block_kind[2 + 3 * mFI_TOWN_BLOCKS_X] = 0;
        PlayFixture::TearDown();
    }
    Actor* make_control(s16 profile) {
        return Actor_info_make_actor(info(), play(), profile, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    }
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) Actor_info_call_actor(play(), info());
    }
    // The checks for an emptied slot rely on the frame run here after the delete. That frame also
    // counts for the other actors, so a control waiting on a timer or on a removed partner moves
    // on by one.
    void remove(Actor* a) {
        Actor_delete(a);
        frames(1);
    }
    Aprilfool_Control_clip* apc() { return static_cast<Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL)); }
};

// ---- the April-fool control ----------------------------------------------------

TEST_F(EventControlTest, AprilFoolAnswersByCharacterPlayerAndMark) {
    EXPECT_EQ(nullptr, apc());
    Actor* c = make_control(aAPC_PROFILE_ID);
    ASSERT_NE(nullptr, apc());
    // A second known joke for the table.
    const aAPC_joke keep = aAPC_jokes[2];
    // The row is changed after the ASSERT above, and until it is put back there are EXPECTs alone,
    // so a failing check cannot leave the altered joke to other tests.
    aAPC_jokes[2].msg = 4000;  // 0xD00E
    struct Case {
        u16 id;
        s32 msg;  // -1 none
    } const ids[] = {{0xD06D, 15280}, {0xD00E, 4000}, {0xD008, -1}, {0xD058, -1}, {0xFFFF, -1}, {0x0000, -1}};
    // The marks are not wiped between players: player 1 finding the joke due after player 0 was
    // told shows that marks are held per player. Number 4 is past the four players that can be
    // marked.
    for (s32 player = 0; player <= 4; player++) {
        common_data.player_no = player;
        for (const Case& k : ids) {
            SCOPED_TRACE(std::to_string(player) + " " + std::to_string(k.id));
            // Due means a known joke and a markable player. For 0xD06D, player 0 gives talk_chk 0
            // before telling and 1 after; player 4 gives 1 from the start, yet get_msg_num still
            // returns 15280.
            const bool due = k.msg >= 0 && player < 4;
            EXPECT_EQ(due ? 0 : 1, apc()->talk_chk_proc(k.id));
            // Asked without the mark it stays due.
            EXPECT_EQ(k.msg, apc()->get_msg_num_proc(k.id, 0));
            EXPECT_EQ(due ? 0 : 1, apc()->talk_chk_proc(k.id));
            // With the mark: told.
            EXPECT_EQ(k.msg, apc()->get_msg_num_proc(k.id, 1));
            EXPECT_EQ(1, apc()->talk_chk_proc(k.id));
            // Still the message once told.
            EXPECT_EQ(k.msg, apc()->get_msg_num_proc(k.id, 1));
        }
    }
    // The entry that only marks.
    common_data.player_no = 1;
    // The loop has marked both jokes for player 1, so the saved area is wiped to make them due
    // again. The control is not rebuilt, so it must not answer from a copy of the old marks.
    std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    EXPECT_EQ(0, apc()->talk_chk_proc(0xD06D));
    apc()->talk_set_proc(0xD06D);
    EXPECT_EQ(1, apc()->talk_chk_proc(0xD06D));
    EXPECT_EQ(0, apc()->talk_chk_proc(0xD00E));  // others stay due
    common_data.player_no = 2;
    EXPECT_EQ(0, apc()->talk_chk_proc(0xD06D));  // and other players
    aAPC_jokes[2] = keep;
    remove(c);
    EXPECT_EQ(nullptr, apc());
}

TEST_F(EventControlTest, AprilFoolMarksOutliveTheSceneButNotTheDay) {
    common_data.player_no = 3;
    Actor* c = make_control(aAPC_PROFILE_ID);
    // The second argument 1 sets the mark; the returned message is of no interest here.
    apc()->get_msg_num_proc(0xD06D, 1);
    remove(c);
    // The next scene's control still knows.
    make_control(aAPC_PROFILE_ID);
    EXPECT_EQ(1, apc()->talk_chk_proc(0xD06D));
    common_data.player_no = 0;
    EXPECT_EQ(0, apc()->talk_chk_proc(0xD06D));
    // Next year's April-fool day starts afresh.
    common_data.player_no = 3;
    // Month, day and hour stay as they were, so the year alone has to tell the two days apart. No
    // new control is made, so the running one must drop the old marks by itself.
    common_data.time.now_time.year = 2027;
    EXPECT_EQ(0, apc()->talk_chk_proc(0xD06D));
}

TEST_F(EventControlTest, AprilFoolMarksAreKeptWhenNoSavedAreaIsFree) {
    // SetUp left the saved areas empty, so five reservations under types 40 to 44 use them up. The
    // next line proves that a sixth fails, which is the condition this test needs.
    for (s32 i = 0; i < 5; i++) ASSERT_NE(nullptr, mEv_reserve_save_area(40 + i, 0));
    ASSERT_EQ(nullptr, mEv_reserve_save_area(aAPC_EVENT, 0));
    make_control(aAPC_PROFILE_ID);
    EXPECT_EQ(0, apc()->talk_chk_proc(0xD06D));
    apc()->talk_set_proc(0xD06D);
    // With every saved area taken by another type, the mark can be read back here only if the
    // control holds it somewhere else.
    EXPECT_EQ(1, apc()->talk_chk_proc(0xD06D));
}

// The day's event manager makes the control while the April-fool event runs.
TEST_F(EventControlTest, TheManagerMakesTheAprilFoolControlOnItsDay) {
    terrain_test::FieldBuilder field(7, 10);
    const mEv_calendar_row keep = mEv_calendar[aAPC_EVENT];
    // The mask 0x3FE00 has bits 9 to 17 set, which fits the hours tried below: no control at 8,
    // one from 9, gone again at 18. The real row is put back at the end, and the test uses EXPECTs
    // alone so that this line is reached.
    mEv_calendar[aAPC_EVENT] = {mEv_RULE_DATE, 4, 1, 0, 0x3FE00u, 0, mEv_START_NONE, 0, -1, 0, -1, 0, {0, 0}};
    mEv_SetTitleDemo(0);
    Actor_info_make_actor(info(), play(), aEvMN_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    auto at = [](u8 hour) { return lbRTC_time{0, 0, hour, 1, static_cast<u8>(lbRTC_Week(2026, 4, 1)), 4, 2026}; };
    common_data.time.now_time = at(8);
    mEv_init(&play()->event);
    mEv_run(&play()->event);
    frames(1);
    EXPECT_EQ(nullptr, apc());
    common_data.time.now_time = at(9);
    // mEv_run comes before the actor frame in each pass, so the manager acts on the event state of
    // the new hour. It gets two passes to make the control and, below, three to take it away.
    for (s32 i = 0; i < 2; i++) {
        mEv_run(&play()->event);
        frames(1);
    }
    EXPECT_NE(nullptr, apc());
    common_data.time.now_time = at(18);
    for (s32 i = 0; i < 3; i++) {
        mEv_run(&play()->event);
        frames(1);
    }
    EXPECT_EQ(nullptr, apc());
    mEv_calendar[aAPC_EVENT] = keep;
    mEv_SetTitleDemo(-1);
}

// ---- the groundhog control ------------------------------------------------------

TEST_F(EventControlTest, GroundhogTermsByTheClock) {
    struct Case {
        s32 h, m, s, term;
    } const cases[] = {
        {7, 29, 59, 0}, {7, 30, 0, 1}, {7, 44, 59, 1}, {7, 45, 0, 2}, {7, 54, 59, 2},
        {7, 55, 0, 3},  {7, 58, 59, 3}, {7, 59, 0, 4}, {7, 59, 59, 4}, {8, 0, 0, 5},
    };
    make_control(aGHC_PROFILE_ID);
    // The slot is read as a plain s32 pointer, so the term has to stay the first member of the
    // control's record; a field placed before it would break this.
    const s32* term = static_cast<const s32*>(CLIP(CLIP_GROUNDHOG));
    ASSERT_NE(nullptr, term);
    for (const Case& c : cases) {
        // Seconds since midnight: 7:30:00 is 27000 and 8:00:00 is 28800. The cases take the last
        // second before a change and the first one after it, so an off-by-one in a limit shows.
        const s32 sec = c.h * 3600 + c.m * 60 + c.s;
        SCOPED_TRACE(sec);
        EXPECT_EQ(c.term, aGHC_term(sec));
        common_data.time.now_sec = sec;
        frames(1);
        EXPECT_EQ(c.term, *term);  // the slot's first word
    }
}

// Takes the place of the NPC clip's actor setup and records what the control asked for. The
// members are static because the clip holds a plain function pointer with no room for an object.
// Tests reset the made count themselves; the other values stay from the last call.
struct Ceremony {
    static inline s32 made = 0;
    static inline s32 bx = -1, bz = -1, ux = -1, uz = -1, villager = 0, list_idx = 0;
    static s32 setup(Game_play* p, u16 id, s32 index, s16 list, s16, s32 x, s32 z, s32 u, s32 v) {
        made++;
        villager = index;
        list_idx = list;
        bx = x;
        bz = z;
        ux = u;
        uz = v;
        // The requested id is handed on as the actor's name, which is how the test later
        // recognises the animal by fg_name. The result tells the control whether an actor was
        // made.
        return Actor_info_make_actor(&p->actor_info, p, FAKE_NPC, 0, 0, 0, 0, 0, 0, -1, -1, -1, id, 0, -1, -1) !=
               nullptr;
    }
};

TEST_F(EventControlTest, GroundhogCeremonyWithTheAnimalAndChief) {
    terrain_test::FieldBuilder field(7, 10);
    mFI_town_block_kind[2 + 3 * mFI_TOWN_BLOCKS_X] = 0x8000;  // the event block
    Npc_clip clip{};
    clip.setupActor_proc = Ceremony::setup;
    CLIP(CLIP_NPC) = &clip;
    Ceremony::made = 0;
    Actor* chief = make(FAKE_NPC, aGHC_CHIEF_ID);
    // 28799 is 7:59:59, one second before the ceremony, so the control can find the chief while it
    // is still in its waiting state.
    common_data.time.now_sec = 28799;
    Groundhog_Control_actor* g = reinterpret_cast<Groundhog_Control_actor*>(make_control(aGHC_PROFILE_ID));
    Groundhog_Control_record* r = &g->rec;
    ASSERT_EQ(r, CLIP(CLIP_GROUNDHOG));
    frames(3);
    EXPECT_EQ(chief, r->chief);
    EXPECT_EQ(aGHC_STATE_BEFORE, r->state);
    // The common area must not exist before eight, because a control made later takes a set first
    // byte in it as a ceremony under way.
    EXPECT_EQ(nullptr, mEv_get_common_area(aGHC_EVENT, 0));
    // 8:00: the ceremony begins; the animal comes after the wait.
    common_data.time.now_sec = 28800;
    // One frame at 28800 both changes the state and reserves the area. The start wait is counted
    // from the following frame, so the animal appears on exactly the aGHC_START_WAIT-th frame
    // after this one.
    frames(1);
    EXPECT_EQ(aGHC_STATE_START_WAIT, r->state);
    const u8* area = mEv_get_common_area(aGHC_EVENT, 0);
    ASSERT_NE(nullptr, area);
    EXPECT_EQ(1, area[0]);
    frames(aGHC_START_WAIT - 1);
    EXPECT_EQ(0, Ceremony::made);
    frames(1);
    ASSERT_EQ(1, Ceremony::made);
    EXPECT_EQ(2, Ceremony::bx);  // the stage in the event block
    EXPECT_EQ(3, Ceremony::bz);
    EXPECT_EQ(7, Ceremony::ux);
    EXPECT_EQ(5, Ceremony::uz);
    EXPECT_EQ(-1, Ceremony::villager);
    EXPECT_EQ(-1, Ceremony::list_idx);
    ASSERT_NE(nullptr, r->animal);
    EXPECT_EQ(aGHC_ANIMAL_ID, r->animal->fg_name);
    EXPECT_EQ(aGHC_STATE_ANIMAL, r->state);
    // Time alone does not end this state; without a report the control stays with the animal.
    frames(10);
    EXPECT_EQ(aGHC_STATE_ANIMAL, r->state);
    // The animal reports its going and goes: 60 frames, then the chief.
    r->report = aGHC_REPORT_ANIMAL_GONE;
    // The report is set before the animal goes, and the single frame inside remove must both empty
    // the pointer and change the state. The 60 frames are counted after that frame.
    remove(r->animal);
    EXPECT_EQ(nullptr, r->animal);
    EXPECT_EQ(aGHC_STATE_ANIMAL_GONE, r->state);
    frames(aGHC_GONE_WAIT - 1);
    EXPECT_EQ(aGHC_STATE_ANIMAL_GONE, r->state);
    frames(1);
    EXPECT_EQ(aGHC_STATE_SPEECH, r->state);
    frames(30);
    EXPECT_EQ(aGHC_STATE_SPEECH, r->state);
    // The chief's speech done: the ceremony ends and its area is cleared.
    r->report = aGHC_REPORT_SPEECH_DONE;
    frames(1);
    EXPECT_EQ(aGHC_STATE_FADE_OUT, r->state);
    // The area goes in the same frame in which the speech report is taken, before the state
    // reaches its end, so a control made from now on finds no ceremony to resume.
    EXPECT_EQ(nullptr, mEv_get_common_area(aGHC_EVENT, 0));
    frames(1);
    EXPECT_EQ(aGHC_STATE_OVER, r->state);
    EXPECT_EQ(1, Ceremony::made);
    remove(chief);
    EXPECT_EQ(nullptr, r->chief);
    remove(&g->actor);
    EXPECT_EQ(nullptr, CLIP(CLIP_GROUNDHOG));
    mFI_town_block_kind[2 + 3 * mFI_TOWN_BLOCKS_X] = 0;
}

TEST_F(EventControlTest, GroundhogAfterEightWithoutACeremonyMakesNoAnimal) {
    Npc_clip clip{};
    clip.setupActor_proc = Ceremony::setup;
    CLIP(CLIP_NPC) = &clip;
    Ceremony::made = 0;
    // 9:00 is past the start, and no common area was reserved. The control must take the ceremony
    // as over instead of starting it late.
    common_data.time.now_sec = 9 * 3600;
    Groundhog_Control_actor* g = reinterpret_cast<Groundhog_Control_actor*>(make_control(aGHC_PROFILE_ID));
    frames(200);
    EXPECT_EQ(aGHC_STATE_OVER, g->rec.state);
    EXPECT_EQ(0, Ceremony::made);
    EXPECT_EQ(nullptr, mEv_get_common_area(aGHC_EVENT, 0));
}

// A control made again in the middle of the ceremony (a scene change)
// brings the animal up again after the wait; one made when the ceremony is
// over does not.
TEST_F(EventControlTest, GroundhogMadeAgainDuringTheCeremony) {
    Npc_clip clip{};
    clip.setupActor_proc = Ceremony::setup;
    CLIP(CLIP_NPC) = &clip;
    Ceremony::made = 0;
    common_data.time.now_sec = 28900;
    u8* area = mEv_reserve_common_area(aGHC_EVENT, 0);
    ASSERT_NE(nullptr, area);
    // This byte is what a running ceremony leaves behind. 28900 is 8:01:40, so the clock alone
    // could not tell a ceremony under way from one that is over.
    area[0] = 1;
    mEv_reserve_common_area(aGHC_EVENT, 1)[0] = 0;  // another id of the event says nothing
    mFI_town_block_kind[2 + 3 * mFI_TOWN_BLOCKS_X] = 0x8000;
    terrain_test::FieldBuilder field(7, 10);
    Groundhog_Control_actor* g = reinterpret_cast<Groundhog_Control_actor*>(make_control(aGHC_PROFILE_ID));
    // Checked before any frame has run, so the state and the flag must already be settled when the
    // control is made.
    EXPECT_EQ(aGHC_STATE_START_WAIT, g->rec.state);
    EXPECT_EQ(1, g->rec.flag);
    frames(aGHC_START_WAIT);
    EXPECT_EQ(1, Ceremony::made);
    EXPECT_EQ(aGHC_STATE_ANIMAL, g->rec.state);
    remove(&g->actor);
    // Now the bytes are the other way round: id 0 has no area and id 1 holds a 1. A control that
    // looked at the event without its id would bring up a second animal.
    mEv_clear_common_area(aGHC_EVENT, 0);
    area = mEv_reserve_common_area(aGHC_EVENT, 1);
    area[0] = 1;  // only the other id
    g = reinterpret_cast<Groundhog_Control_actor*>(make_control(aGHC_PROFILE_ID));
    frames(aGHC_START_WAIT + 5);
    EXPECT_EQ(aGHC_STATE_OVER, g->rec.state);
    EXPECT_EQ(1, Ceremony::made);
}

TEST_F(EventControlTest, GroundhogSlotKeepsTheFirstRecord) {
    s32 other = 3;
    // Any pointer that is not null will do as an earlier owner. The control must neither replace
    // it when made nor clear it when removed, since it is not its own.
    CLIP(CLIP_GROUNDHOG) = &other;
    Actor* g = make_control(aGHC_PROFILE_ID);
    EXPECT_EQ(&other, CLIP(CLIP_GROUNDHOG));
    remove(g);
    EXPECT_EQ(&other, CLIP(CLIP_GROUNDHOG));
    CLIP(CLIP_GROUNDHOG) = nullptr;
}

// ---- the lottery drum -----------------------------------------------------------

TEST_F(EventControlTest, LotteryDrumTurnsAndLetsOutTheBall) {
    Garagara_actor* g = reinterpret_cast<Garagara_actor*>(make_control(aGaragara_PROFILE_ID));
    ASSERT_NE(nullptr, g);
    Garagara_clip* c = static_cast<Garagara_clip*>(CLIP(CLIP_GARAGARA));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(&g->actor, c->owner);
    struct Case {
        s32 result, ball;
    } const cases[] = {{0, 0}, {3, 3}, {4, 0}, {7, 3}, {-1, 3}};
    // The expected balls agree with keeping the low two bits: 4 gives 0, 7 gives 3 and -1 gives 3,
    // where a signed remainder by 4 would give -1. So the ball stays in 0 to 3 for odd results
    // too.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.result);
        EXPECT_EQ(1, c->anime_start_proc(k.result));
        EXPECT_EQ(k.ball, g->ball);
        // The ball is out on frame aGaragara_TURN_FRAMES and not one earlier. Deleting it then
        // sets the ball to -1 and clears ball_out, so each case starts from an empty drum.
        frames(aGaragara_TURN_FRAMES - 1);
        EXPECT_EQ(0, g->ball_out);
        frames(1);
        EXPECT_EQ(1, g->ball_out);
        EXPECT_EQ(1, c->delete_ball_proc());
        EXPECT_EQ(-1, g->ball);
        EXPECT_EQ(0, g->ball_out);
    }
    remove(&g->actor);
    EXPECT_EQ(nullptr, CLIP(CLIP_GARAGARA));
}

// ---- the lines of a verbose run -----------------------------------------------------

TEST_F(EventControlTest, ControlsSayWhenTheyComeAndGo) {
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    Actor* a = make_control(aAPC_PROFILE_ID);
    Actor* g = make_control(aGHC_PROFILE_ID);
    remove(a);
    remove(g);
    const std::string out = testing::internal::GetCapturedStdout();
    // The switch is put back before the checks, so it is restored whatever they find. The searches
    // look for whole lines anywhere in the text and say nothing about their order.
    g_pc_verbose = verbose;
    EXPECT_NE(std::string::npos, out.find("[PC] event: control 120 made (event 4)\n"));
    EXPECT_NE(std::string::npos, out.find("[PC] event: control 236 made (event 7)\n"));
    EXPECT_NE(std::string::npos, out.find("[PC] event: control 120 removed\n"));
    EXPECT_NE(std::string::npos, out.find("[PC] event: control 236 removed\n"));
}

}  // namespace
