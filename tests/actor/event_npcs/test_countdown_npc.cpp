// The countdown NPCs' clock and words: their terms at each edge and one
// second either side, the message numbers by looks, term and the drawn
// choice, and the free strings with the coming year and the minutes left;
// then a night from 23:58:50 to 0:00:30 at 30 frames a second on the real
// engine: the alarm kept quiet around midnight, the revellers turning to
// the front, their crackers after midnight and their claps, the counter's
// fireworks.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_countdown_npc.h"
#include "actor/field_actors/ac_tools.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

// Tests the countdown at two levels. The first tests call the term, message and free string
// functions directly against tables of expected values. The rest use the CountdownNight fixture,
// which spawns the NPCs in a scene, sets the shared clock by hand and then either runs frames or
// calls an NPC's think procedure itself. Effect requests go to a recording function, so fireworks
// and crackers are counted from a log stamped with the frame since midnight. A test must therefore
// set the clock, and the frame stamp where it reads one, before it runs the frame.
extern Actor_profile actor_profile_144;
extern Actor_profile actor_profile_145;

using namespace actor_test;

namespace {

// In the evening an edge second still belongs to the term that ends there: 82800 (23:00:00) is the
// old term and 82801 the first second of term 0. The morning edge goes the other way, as second 10
// is already term 6 for the counter. The revellers have no term 6 and stay in term 5 until
// 23:00:00.
TEST(CountdownNpc, TermsAtTheirEdges) {
    struct Case {
        s32 sec;
        s32 counter, reveller;
    } cases[] = {
        {0, 5, 5},         {9, 5, 5},         {10, 6, 5},        {11, 6, 5},        {82799, 6, 5},
        {82800, 6, 5},     {82801, 0, 0},     {84599, 0, 0},     {84600, 0, 0},     {84601, 1, 1},
        {85800, 1, 1},     {85801, 2, 2},     {86100, 2, 2},     {86101, 3, 3},     {86339, 3, 3},
        {86340, 3, 3},     {86341, 4, 4},     {86399, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aCD0_get_now_term(c.sec), c.counter) << c.sec;
        EXPECT_EQ(aCD1_get_now_term(c.sec), c.reveller) << c.sec;
    }
}

// The normal message is the forced one plus 1, 2 or 3 by the draw: for looks 0, term 1 and a draw
// of 0.5 it is 7531 + 1 + 1 = 7533. Looks 9 gives the same numbers as looks 0. A reveller value of
// -1 marks a row that isn't checked, since term 6 is the counter's alone.
TEST(CountdownNpc, MessagesByLooksTermAndChoice) {
    struct Case {
        s32 looks, term;
        f32 r;
        s32 force, norm, reveller;
    } cases[] = {
        {0, 0, 0.0f, 7527, 7528, 7528},  {0, 1, 0.5f, 7531, 7533, 7533},  {1, 4, 0.99f, 7564, 7567, 7567},
        {2, 5, 0.0f, 7523, 7524, 7524},  {3, 6, 0.4f, 7586, 7588, -1},    {5, 3, 0.7f, 7623, 7626, 7626},
        {4, 2, 0.34f, 7598, 7600, 7600}, {9, 1, 0.0f, 7531, 7532, 7532},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aCD0_force_msg_no(c.looks, c.term), c.force) << c.looks << "/" << c.term;
        {
            scripted_rand::Script s{c.r};
            EXPECT_EQ(aCD0_norm_msg_no(c.looks, c.term), c.norm) << c.looks << "/" << c.term;
        }
        if (c.reveller >= 0) {
            // A script holds a single draw, which the counter's call has used up, so the
            // reveller's call needs a fresh one.
            scripted_rand::Script s{c.r};
            EXPECT_EQ(aCD1_msg_no(c.looks, c.term), c.reveller) << c.looks << "/" << c.term;
        }
    }
}

// The minutes left are 59 less the clock's minute, written without a leading zero, followed by two
// bytes from aCD_tani and padded with spaces to four. The two rows of that table are filled with
// different marker bytes so that the row chosen can be read from the result. In these cases row 1
// goes with 10, 6, 3 and 1, and row 0 with 59, 29, 9, 2 and 0, so a lone 0 and the 0 of 10 differ.
TEST(CountdownNpc, FreeStringsTheYearAndTheMinutesLeft) {
    aCD_tani[0][0] = 0xA1;
    aCD_tani[0][1] = 0xA2;
    aCD_tani[1][0] = 0xB1;
    aCD_tani[1][1] = 0xB2;
    const lbRTC_time kept = common_data.time.now_time;
    struct Case {
        u16 year;
        u8 min;
        std::string minutes;  // the bytes of free string 2
    } cases[] = {
        {2026, 0, std::string("59\xA1\xA2", 4)}, {2026, 49, std::string("10\xB1\xB2", 4)},
        {2026, 50, std::string("9\xA1\xA2 ", 4)}, {2026, 58, std::string("1\xB1\xB2 ", 4)},
        {2026, 59, std::string("0\xA1\xA2 ", 4)}, {2026, 53, std::string("6\xB1\xB2 ", 4)},
        {2026, 56, std::string("3\xB1\xB2 ", 4)}, {2026, 57, std::string("2\xA1\xA2 ", 4)},
        {1999, 30, std::string("29\xA1\xA2", 4)},
    };
    for (const Case& c : cases) {
        common_data.time.now_time.year = c.year;
        common_data.time.now_time.min = c.min;
        aCD_set_free_str();
        const Msg_window* w = mMsg_Get_base_window_p();
        const std::string year(reinterpret_cast<const char*>(w->free_str[1].str), 4);
        EXPECT_EQ(year, std::to_string(c.year + 1)) << c.year;
        const std::string minutes(reinterpret_cast<const char*>(w->free_str[2].str), 4);
        EXPECT_EQ(minutes, c.minutes) << (int)c.min;
    }
    // The clock and the table are shared with the other tests, so both are put back.
    common_data.time.now_time = kept;
    std::memset(aCD_tani, 0, sizeof(aCD_tani));
}

// ---- a night at frame rate ---------------------------------------------------------

constexpr u16 kCounterId = 0xD0A4;
// Column 3, row 4 of the town's block table, the same block that the speaking test turns into
// world coordinates with mFI_BkNum2WposXZ.
constexpr s32 kEventBlock = 3 + 4 * mFI_TOWN_BLOCKS_X;

struct Made {
    s32 kind;
    xyz_t at;
    s32 priority;
    u16 by;
    s32 frame;  // frames since midnight
};

// The order in SetUp matters: the real time is saved before clock() overwrites it, and the clock
// is set before the scene is built. The four revellers share one profile and differ only by id,
// counted up from aCD1_FIRST_ID. TearDown puts back the time, the block kind and the effect clip,
// which points into the fixture itself.
class CountdownNight : public special_npc_test::SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        kept_time_ = common_data.time.now_time;
        kept_sec_ = common_data.time.now_sec;
        clock(86330);
        SpecialNpcScene::SetUp();
        // Their waits, crackers and claps count the loops of repeating animations.
        for (aNPC_anime_entry& e : aNPC_anime_table) e.loop = 1;
        add_special(144, kCounterId, actor_profile_144);
        for (u16 id = aCD1_FIRST_ID; id < aCD1_FIRST_ID + 4; id++) add_special(145, id, actor_profile_145);
        made_.clear();
        effects_ = {};
        effects_.effect_make_proc = record;
        CLIP(CLIP_EFFECT) = &effects_;
        mFI_town_block_kind[kEventBlock] = 0x8000;
        player_->world.position = {-5000.0f, 0.0f, -5000.0f};  // outside the event block
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        mFI_town_block_kind[kEventBlock] = 0;
        SpecialNpcScene::TearDown();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        common_data.time.now_time = kept_time_;
        common_data.time.now_sec = kept_sec_;
    }
    // The clock at a second of 31 December (or, from midnight, 1 January).
    static void clock(s32 sec) {
        lbRTC_time& t = common_data.time.now_time;
        // Noon divides the two days: a smaller second is read as 1 January 2027, a larger one as
        // 31 December 2026. So 86341 becomes 23:59:01 of the old year and 600 becomes 0:10:00 of
        // the new one. A morning of 31 December can't be set this way.
        const bool new_year = sec < 43200;
        t.year = new_year ? 2027 : 2026;
        t.month = new_year ? 1 : 12;
        t.day = new_year ? 1 : 31;
        t.hour = static_cast<u8>(sec / 3600);
        t.min = static_cast<u8>(sec / 60 % 60);
        t.sec = static_cast<u8>(sec % 60);
        common_data.time.now_sec = sec;
    }
    static void record(s32 kind, xyz_t at, s32 priority, s16, Game*, u16 by, s16, s16) {
        made_.push_back({kind, at, priority, by, since_});
    }
    static bool alarm_banned() { return (common_data.event.alarm_ban & aCD_ALARM_BAN_BIT) != 0; }

    static inline std::vector<Made> made_;
    // Only the long night test moves this on, so only there does Made::frame mean anything. SetUp
    // clears the log but leaves this value as it was.
    static inline s32 since_ = -1;
    Effect_clip effects_{};
    terrain_test::FieldBuilder field_{7, 10};
    lbRTC_time kept_time_{};
    s32 kept_sec_ = 0;
};

// Runs 101 seconds of 30 frames, with the second wrapping at 86400: t = 70 is midnight and t = 100
// is second 30. What happens within a second is noted frame by frame in the maps, and the checks
// on order and timing follow after the loop.
TEST_F(CountdownNight, FromTenSecondsToTheLastMinuteToHalfAMinuteIntoTheYear) {
    Npc_actor* counter = spawn(144, kCounterId, 1000.0f, 1000.0f);
    ASSERT_NE(counter, nullptr);
    std::vector<Npc_actor*> revellers;
    for (u16 i = 0; i < 4; i++) {
        revellers.push_back(spawn(145, static_cast<u16>(aCD1_FIRST_ID + i), 1100.0f + 40.0f * i, 1000.0f));
        ASSERT_NE(revellers.back(), nullptr);
    }
    auto* c0 = reinterpret_cast<CountdownNpc0_actor*>(counter);
    auto cd = [&](s32 i) { return reinterpret_cast<CountdownNpc1_actor*>(revellers[i]); };
    // The fourth is never drawn: its crackers never pop.
    Npc_actor* hidden = revellers[3];

    // Taken while talking is still allowed, as the procedure to compare with later: it must be
    // replaced in the last minute and be back after midnight.
    const aNPC_actor_proc reveller_talk = revellers[0]->talk_request_proc;
    std::map<s32, s32> delay_drawn_at;  // reveller -> second of the day
    std::map<s32, s32> delay;           // reveller -> the delay drawn
    std::map<s32, s32> first_fire;      // reveller -> frames since midnight
    std::map<s32, s32> clap_at;
    s32 counter_act1_at = -1, counter_act2_sec = -1;
    since_ = -1;
    for (s32 t = 0; t <= 100; t++) {
        const s32 sec = (86330 + t) % 86400;
        clock(sec);
        for (s32 f = 0; f < 30; f++) {
            // Frames are counted from midnight, so frame 5 of second 2 is 65. Before midnight the
            // value stays -1, which would expose an effect fired too early.
            if (sec < 43200) since_ = sec * 30 + f;
            // Only effects made in this frame are compared with the hand, because the hand moves
            // on with the animation and older pops would no longer match it.
            const size_t before = made_.size();
            frame();
            for (size_t k = before; k < made_.size(); k++) {
                for (Npc_actor* r : revellers) {
                    if (made_[k].kind == aCD_CRACKER_EFFECT && made_[k].by == r->actor.fg_name) {
                        EXPECT_FLOAT_EQ(made_[k].at.x, r->right_hand_pos.x) << "popped in the hand";
                    }
                }
            }
            // Set again after each frame so that the next one finds it. With this flag at 0 the
            // fourth reveller still goes through its actions, but its crackers make no effect.
            for (s32 i = 0; i < 3; i++) revellers[i]->actor.drawn = 1;
            hidden->actor.drawn = 0;
            for (s32 i = 0; i < 4; i++) {
                const s32 a = cd(i)->ev.action;
                // Only the first sight of an action is noted, as these frames repeat many times.
                // The delay is taken at the same moment, since the firing time is measured against
                // it later.
                if (a == 5 && !delay_drawn_at.count(i)) {
                    delay_drawn_at[i] = sec;
                    delay[i] = cd(i)->delay;
                }
                if (a == 6 && !first_fire.count(i)) first_fire[i] = since_;
                if (a == 7 && !clap_at.count(i)) clap_at[i] = since_;
            }
            if (c0->ev.action == 1 && counter_act1_at < 0) counter_act1_at = since_;
            if (c0->ev.action == 2 && counter_act2_sec < 0) counter_act2_sec = sec;
        }
        // The alarm is kept quiet from 23:59:50 to 0:00:10.
        EXPECT_EQ(alarm_banned(), sec >= 86390 || sec <= 10) << sec;
        // The cases see the state after the last of the second's 30 frames. A change expected at a
        // given second may thus have come in any of its frames.
        switch (sec) {
        case 86340:  // the last second of term 3: all may be spoken to
            EXPECT_EQ(c0->term, 3);
            for (s32 i = 0; i < 4; i++) {
                EXPECT_EQ(revellers[i]->talk_request_proc, reveller_talk) << i;
                EXPECT_EQ(revellers[i]->condition_flags, i % 2 ? 55u : 3u) << i;
            }
            break;
        case 86341:  // the last minute: nobody talks, all turn to the front
            EXPECT_EQ(c0->term, 4);
            for (s32 i = 0; i < 4; i++) {
                EXPECT_NE(revellers[i]->talk_request_proc, reveller_talk) << i;
                EXPECT_EQ(revellers[i]->condition_flags, 311u) << i;
                EXPECT_TRUE(cd(i)->ev.action == 3 || cd(i)->ev.action == 4) << i << ": " << cd(i)->ev.action;
            }
            break;
        case 86390:
            for (s32 i = 0; i < 4; i++) {
                EXPECT_EQ(cd(i)->ev.action, 4) << "still waiting at 23:59:50: " << i;
                EXPECT_EQ(revellers[i]->actor.shape_info.rot.y, 0) << "facing the front: " << i;
            }
            break;
        case 86391:
            for (s32 i = 0; i < 4; i++) {
                EXPECT_EQ(cd(i)->ev.action, 5) << i;
                EXPECT_GE(cd(i)->delay, 0) << i;
                EXPECT_LE(cd(i)->delay, 9) << i;
            }
            break;
        case 86399:
            EXPECT_EQ(c0->ev.action, 0);
            for (s32 i = 0; i < 4; i++) EXPECT_EQ(cd(i)->ev.action, 5) << "waiting for midnight: " << i;
            break;
        case 9:
            EXPECT_EQ(c0->ev.action, 1) << "the player stays frozen for ten seconds";
            break;
        default:
            break;
        }
    }
    // An entry that was never noted reads as 0 here and fails the comparison, so this also proves
    // that each reveller reached action 5.
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(delay_drawn_at[i], 86391) << i;
    // The counter: fireworks once, at the first frame of the year.
    s32 fireworks = 0;
    for (const Made& m : made_) {
        if (m.kind != aCD_FIREWORKS_EFFECT) continue;
        fireworks++;
        EXPECT_EQ(m.by, 0xFFFF);
        EXPECT_EQ(m.frame, 0);
        EXPECT_EQ(m.priority, 3);
        EXPECT_FLOAT_EQ(m.at.x, counter->actor.world.position.x);
        EXPECT_FLOAT_EQ(m.at.z, counter->actor.world.position.z);
    }
    EXPECT_EQ(fireworks, 1);
    EXPECT_EQ(counter_act1_at, 0);
    EXPECT_EQ(counter_act2_sec, 10);
    EXPECT_EQ(counter->talk_anime, 7);
    // The revellers: three pops each, the first after the drawn delay; then
    // the claps; the undrawn one fires without a pop.
    for (s32 i = 0; i < 4; i++) {
        ASSERT_TRUE(first_fire.count(i)) << i;
        // The delay is counted in frames from midnight, with one frame of leeway: a delay of 0
        // fires at frame 1 or 2, and the largest, 9, at frame 10 or 11. All the first pops thus
        // fall within the first half second of the year.
        EXPECT_GE(first_fire[i], 1 + delay[i]) << i;
        EXPECT_LE(first_fire[i], 2 + delay[i]) << i;
        s32 pops = 0;
        for (const Made& m : made_) {
            if (m.kind == aCD_CRACKER_EFFECT && m.by == revellers[i]->actor.fg_name) {
                pops++;
                EXPECT_GE(m.frame, first_fire[i]) << i;
                EXPECT_EQ(m.priority, 1) << i;
            }
        }
        EXPECT_EQ(pops, i == 3 ? 0 : 3) << i;
        ASSERT_TRUE(clap_at.count(i)) << i;
        EXPECT_GT(clap_at[i], first_fire[i]) << i;
        EXPECT_EQ(revellers[i]->talk_request_proc, reveller_talk) << "spoken to again after midnight: " << i;
    }
    // The counter's destruction leaves the alarm free.
    clock(5);
    frame();
    EXPECT_TRUE(alarm_banned());
    Actor_delete(&counter->actor);
    frame();
    EXPECT_FALSE(alarm_banned());
}

// An even reveller takes two draws. The first, below 0.5, chooses a move and otherwise a wait; the
// second gives the heading, (r - 0.5) * 65536, so 0.55 becomes 3276, or the loops, 2 below 0.5 and
// 3 from there on. A heading more than 0x6000 from the facing, or a blocked side, makes it turn
// first. The same choices after midnight have action numbers higher by 8. An odd reveller takes
// one draw, for the loops alone.
TEST_F(CountdownNight, TheRevellersNextMoveByIndexFacingAndSide) {
    Npc_actor* even = spawn(145, aCD1_FIRST_ID, 1000.0f, 1000.0f);
    Npc_actor* odd = spawn(145, aCD1_FIRST_ID + 1, 1100.0f, 1000.0f);
    ASSERT_NE(even, nullptr);
    ASSERT_NE(odd, nullptr);
    frame();
    frame();
    struct Case {
        const char* what;
        bool odd;
        s32 sec;
        s16 facing;
        u32 side;  // the background check's result
        std::vector<f32> r;
        s32 action;
        s16 target;     // checked when the move is not a wait
        s32 loops;      // checked for a wait
    } cases[] = {
        {"a short turn: run at once", false, 86330, 0, 0, {0.4f, 0.55f}, 1, 3276, -1},
        {"a turn of just 0x6000: still a run", false, 86330, 0, 0, {0.4f, 0.875f}, 1, 0x6000, -1},
        {"a turn of 0x6001: turn first", false, 86330, 0, 0, {0.4f, 0.8750152587890625f}, 2, 0x6001, -1},
        {"the turn counts from the facing", false, 86330, 0x6000, 0, {0.4f, 0.9f}, 1, 26214, -1},
        {"blocked on side 1: turn first", false, 86330, 0, 1, {0.4f, 0.55f}, 2, 3276, -1},
        {"blocked on side 2: turn first", false, 86330, 0, 2, {0.4f, 0.55f}, 2, 3276, -1},
        {"other results do not count", false, 86330, 0, 4, {0.4f, 0.55f}, 1, 3276, -1},
        {"the other half: a wait of 3", false, 86330, 0, 0, {0.5f, 0.5f}, 0, 0, 3},
        {"a wait of 2", false, 86330, 0, 0, {0.9f, 0.49f}, 0, 0, 2},
        {"after midnight: the walk", false, 600, 0, 0, {0.4f, 0.55f}, 9, 3276, -1},
        {"after midnight: the turn", false, 600, 0, 1, {0.4f, 0.55f}, 10, 3276, -1},
        {"after midnight: the wait", false, 600, 0, 0, {0.7f, 0.99f}, 8, 0, 3},
        {"an odd one only waits", true, 86330, 0, 0, {0.99f}, 0, 0, 3},
        {"an odd one: a wait of 2", true, 86330, 0, 0, {0.2f}, 0, 0, 2},
    };
    for (const Case& c : cases) {
        clock(c.sec);
        Npc_actor* n = c.odd ? odd : even;
        auto* cd = reinterpret_cast<CountdownNpc1_actor*>(n);
        // The NPC is put into a special action that has just ended, with no next action waiting,
        // so that a single call of the think procedure has to choose a new move. Facing and
        // background result are written by hand to keep the previous case out of this one.
        n->action = aEVN_ACTION_SPECIAL;
        n->action_step = aEVN_ACTION_ENDED;
        n->actor.shape_info.rot.y = c.facing;
        n->bg_check_result = c.side;
        cd->ev.next_action = -1;
        {
            scripted_rand::Script s(c.r);
            n->special_think_proc(&n->actor, play(), 1);
            // An empty script proves the number of draws as well as their effect: two for an even
            // reveller, one for an odd one.
            EXPECT_EQ(s.left(), 0) << c.what;
        }
        EXPECT_EQ(cd->ev.action, c.action) << c.what;
        // A loop count of -1 marks a move, for which the target angle is checked. In a wait the
        // table's target is not used, and an odd reveller must face its default angle instead.
        if (c.loops >= 0) {
            EXPECT_EQ(n->wait_loops, c.loops) << c.what;
            if (c.odd) { EXPECT_EQ(n->target_angle, cd->default_angle) << c.what; }
        } else {
            EXPECT_EQ(n->target_angle, c.target) << c.what;
        }
    }
}

// Party hats from the real tools manager: the kind by the draw (the
// villager column, as these NPCs stand in for no villager of sex 1), worn
// until the wearer goes.
TEST_F(CountdownNight, PartyHatsByTheDrawWornUntilTheWearerGoes) {
    std::vector<u8> exchange(64 << 10);
    play()->object_exchange.next_free = exchange.data();
    play()->object_exchange.end = exchange.data() + exchange.size();
    // The tools manager has to exist before the first spawn, because the hat is expected on the
    // NPC as soon as spawn returns.
    ASSERT_NE(make(TOOLS_PROFILE), nullptr);
    struct Case {
        s16 row;
        u16 id;
        f32 r;
        s32 hat;
    } cases[] = {
        {144, kCounterId, 0.0f, 74},   {144, kCounterId, 0.49f, 74},         {144, kCounterId, 0.5f, 76},
        {144, kCounterId, 0.99f, 76},  {145, aCD1_FIRST_ID + 2, 0.2f, 74},  {145, aCD1_FIRST_ID + 3, 0.7f, 76},
    };
    for (const Case& c : cases) {
        Npc_actor* n = nullptr;
        {
            // The hat's draw may not be the first one that spawning takes, so the script repeats
            // one value 64 times and its remainder is not checked. A value below 0.5 gives hat 74
            // and one from 0.5 on gives 76.
            scripted_rand::Script s(std::vector<f32>(64, c.r));
            n = spawn(c.row, c.id, 1000.0f, 1000.0f);
        }
        ASSERT_NE(n, nullptr) << c.row << "/" << c.r;
        ASSERT_NE(n->accessory, nullptr) << c.row << "/" << c.r;
        EXPECT_EQ(n->accessory_kind, c.hat) << c.row << "/" << c.r;
        EXPECT_EQ(reinterpret_cast<Tool_actor*>(n->accessory)->tool_name, c.hat) << c.row << "/" << c.r;
        Actor* hat = n->accessory;
        frame();
        Actor_delete(&n->actor);
        frame();
        frame();
        bool worn = false;
        // The hat may already be freed here, so its address is only compared with the actors still
        // listed and never followed.
        for (const Actor_list& list : info()->list)
            for (Actor* a = list.head; a != nullptr; a = a->next) worn |= a == hat;
        EXPECT_FALSE(worn) << "the hat goes with its wearer: " << c.row;
    }
}

// A counter made late (the player comes into the block after the start):
// in the last minute he marks the countdown started and is silent; in the
// first seconds of the year he starts the fireworks at once. The night's
// event is on today's list, as the scheduler puts it there for 23:00; a
// status set on an event not on the list is lost.
TEST_F(CountdownNight, ACounterMadeLateTakesUpTheTermItFinds) {
    struct Case {
        s32 sec;
        bool started, silent;
        s32 fireworks;
    } cases[] = {
        {86340, false, false, 0}, {86341, true, true, 0}, {0, false, false, 1}, {9, false, false, 1}, {10, false, false, 0},
    };
    for (const Case& c : cases) {
        // The started bit lives in the event data and would carry over from the 86341 case into
        // the next one, so the list is built anew for each case.
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        common_data.event.today[0].type = aCD_EVENT;
        common_data.event.today[0].status = mEv_STATUS_RUN;
        common_data.event.today[0].hour_mask = 1u << 23;
        common_data.event.today_count = 1;
        made_.clear();
        clock(c.sec);
        Npc_actor* n = spawn(144, kCounterId, 1000.0f, 1000.0f);
        ASSERT_NE(n, nullptr) << c.sec;
        frame();
        frame();
        EXPECT_EQ(mEv_check_status(aCD_EVENT, aCD_STARTED_BIT) != 0, c.started) << c.sec;
        EXPECT_EQ(n->talk_request_proc == aEVN_no_talk_request, c.silent) << c.sec;
        s32 fireworks = 0;
        for (const Made& m : made_) fireworks += m.kind == aCD_FIREWORKS_EFFECT;
        EXPECT_EQ(fireworks, c.fireworks) << c.sec;
        EXPECT_EQ(reinterpret_cast<CountdownNpc0_actor*>(n)->term, aCD0_get_now_term(c.sec)) << c.sec;
        Actor_delete(&n->actor);
        frame();
    }
}

// At a term change with no talk running, the counter speaks first only to
// a player standing in the event block itself.
TEST_F(CountdownNight, TheCounterSpeaksFirstOnlyInTheEventBlock) {
    f32 bx = 0.0f, bz = 0.0f;
    mFI_BkNum2WposXZ(&bx, &bz, 3, 4);
    struct Case {
        const char* where;
        f32 x, z;
        bool speaks;
    } cases[] = {
        {"in the block", bx + 320.0f, bz + 320.0f, true},
        {"the block below", bx + 320.0f, bz + 960.0f, false},
        {"the block beside", bx + 960.0f, bz + 320.0f, false},
        {"far away", -5000.0f, -5000.0f, false},
    };
    for (const Case& c : cases) {
        // The counter is made in term 3 and runs one frame to settle with the player far away.
        // Then the clock jumps to term 4 and the think procedure is called directly, so the term
        // change and the player's place are all that it reacts to.
        clock(86330);
        Npc_actor* n = spawn(144, kCounterId, bx + 100.0f, bz + 100.0f);
        ASSERT_NE(n, nullptr) << c.where;
        frame();
        const aNPC_actor_proc norm = n->talk_request_proc;
        player_->world.position = {c.x, 0.0f, c.z};
        clock(86341);
        n->special_think_proc(&n->actor, play(), 1);
        // Speaking first shows as a third procedure, neither the normal one nor the silent one.
        // Without it the counter goes straight to the silent one, as term 4 allows no ordinary
        // talk.
        EXPECT_EQ(n->talk_request_proc != norm && n->talk_request_proc != aEVN_no_talk_request, c.speaks) << c.where;
        if (!c.speaks) { EXPECT_EQ(n->talk_request_proc, aEVN_no_talk_request) << c.where; }
        player_->world.position = {-5000.0f, 0.0f, -5000.0f};
        Actor_delete(&n->actor);
        frame();
    }
}

}  // namespace
