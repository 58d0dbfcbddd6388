// The shrine-visit control's step table and operations, four scripted
// visitors following it round the shrine and leaving with the leader; the
// design broker's floor: which good lies on a unit and the sales reports.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/event_ctrl/ac_broker_design.h"
#include "actor/event_ctrl/ac_hatumode_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "pc_main.h"

#include <cstring>
#include <set>
#include <string>

using namespace actor_test;

namespace {

// Runs the shrine-visit control against four scripted visitors, then the design broker's control
// against a one-block floor. The visitors share their state through a saved area that the leader
// makes: they move along the step table, while the control reads their steps and answers with
// signal bits and greeting flags in that area. Each visitor's step is set up by the control's
// think_init_proc, so a visitor stands still until a control exists. The broker tests lay items on
// field units by hand and compare the record's goods and the floor after each call.
constexpr s16 kVisitorRow = 152;
constexpr s16 kCentreX = 1000, kCentreZ = 1200;

// Null as long as no control is running; the visitor code uses that as its test for whether it may
// begin.
Hatumode_Control_clip* hclip() { return static_cast<Hatumode_Control_clip*>(CLIP(CLIP_HATUMODE)); }

// ---- a visitor on the control's steps, its engine finishing every request at once ----

struct VisitorLog {
    std::vector<s32> offerings;  // entries into the offering step, per visitor
    s32 most_at_box = 0;
    std::set<s32> steps;
    s32 talks = 0;
};
// Shared by the visitor callbacks, which are plain functions. SetUp renews it and gives offerings
// its four entries, which must exist before a visitor can enter step 2.
VisitorLog L;
Game_play* g_play = nullptr;

Hatumode_npc_actor* hv(Actor* a) { return reinterpret_cast<Hatumode_npc_actor*>(a); }
// The plain distance from the leader's id, without a range check: 0xD05B gives 3, but 0xD05C gives
// 4. The control's own aHTC_visitor_index turns ids outside the group into 0 instead.
s32 index_of(Actor* a) { return a->fg_name - aHTC_LEADER_ID; }

// Enters a step. The number is stored first because think_init_proc reads it from the visitor to
// choose the procedure, the talk and the request. If the control has gone, the visitor falls back
// to the birth procedure and waits there for a new one.
void setup_step(Actor* a, s32 step) {
    Hatumode_npc_actor* v = hv(a);
    v->step = static_cast<u8>(step);
    L.steps.insert(step);
    // Counted on entry and not per frame, so a visitor standing at the box for several frames
    // still adds one.
    if (step == 2) L.offerings[index_of(a)]++;
    if (Hatumode_Control_clip* c = hclip()) {
        const s32 kind = c->think_init_proc(a, g_play);
        if (kind != aHTC_TALK_NONE) L.talks++;
    } else {
        v->proc_idx = aHTC_PROC_BIRTH;
    }
    v->skip_talk = 1;
}
// Adds one without looking at the table's end; the table test checks that rows whose procedure
// goes on this way have a row after them.
void next(Actor* a) { setup_step(a, hv(a)->step + 1); }

void visitor_ct(Actor* a, Game_play*) {
    Hatumode_npc_actor* v = hv(a);
    v->proc_idx = aHTC_PROC_BIRTH;
    v->msg_base = 7679;
    // The leader alone creates the shared area, so tests that need one must make visitor 0. An
    // area that already exists is taken over as set up (state 1); a new one starts at 0 until the
    // leader's first step gives it a centre. Flags and signals start empty in both cases.
    if (index_of(a) == 0) {
        if (aHTC_area* area = aHTC_get_area()) {
            area->state = 1;
        } else if (u8* d = mEv_reserve_save_area(aHTC_AREA_TYPE, aHTC_AREA_ID)) {
            reinterpret_cast<aHTC_area*>(d)->state = 0;
        }
        aHTC_area* area = aHTC_get_area();
        area->flags = 0;
        area->signals = 0;
    }
}
void visitor_dt(Actor* a, Game_play*) {
    if (index_of(a) != 0) return;
    if (aHTC_area* area = aHTC_get_area()) {
        // Setting flags to 1 drops the greeting bits and leaves the leader's own departure bit.
        // The others add 2, 4 and 8, so the low four bits end at 0xF. State 2 is what sends them
        // off.
        area->flags = 1;
        area->state = 2;
    }
}

// The signal a visitor waits for, by step and by odd or even index: visitor 2 at step 13 waits for
// 8, visitor 1 there for 4. It has to match the bits the control sets, or a visitor would wait for
// ever. Visitors of equal parity at the same step share a bit, and the first to run takes it.
u16 signal_bit(s32 step, s32 i) {
    if (step == 3) return (i & 1) ? 2 : 1;
    if (step == 13) return (i & 1) ? 4 : 8;
    if (step == 28) return (i & 1) ? 16 : 32;
    return 0;
}

// One frame of a visitor: finish the engine's request, leave if the leader has left, otherwise act
// on the current procedure. Since requests are finished first, one made while entering a step in
// this frame is carried out in the next.
void visitor_move(Actor* a, Game_play*) {
    Hatumode_npc_actor* v = hv(a);
    Npc_actor& n = v->npc;
    // The engine: the request is taken and done within the frame.
    if (n.request_priority != 0) {
        n.action = n.request_act;
        n.action_step = 255;
        // Request 2 is a walk, done here as a jump to its target. The 255 in action_step is what
        // the turn and walk waits below take as finished.
        if (n.request_act == 2) {
            a->world.position.x = n.request_data.x;
            a->world.position.z = n.request_data.z;
        }
        // Clearing the priority marks the request as taken; otherwise it would be carried out
        // again on each frame.
        n.request_priority = 0;
    }
    aHTC_area* area = aHTC_get_area();
    const s32 i = index_of(a);
    if (i != 0 && area != nullptr && area->state == 2) {
        // The bit is set together with the delete, so a visitor that runs once more does not
        // delete itself twice. The return keeps a leaving visitor from taking further steps.
        if (!(area->flags & (1u << i))) {
            area->flags |= static_cast<u16>(1u << i);
            Actor_delete(a);
        }
        return;
    }
    // Where each visitor begins once the area is ready, by index: visitor 2 takes route position 9
    // and step 27, visitor 3 position 3 and step 20. Different starts keep the group spread out.
    static const u8 kRoot[4] = {5, 4, 9, 3};
    static const u8 kStart[4] = {4, 27, 27, 20};
    switch (v->proc_idx) {
        case aHTC_PROC_BIRTH:
            if (hclip() != nullptr) {
                // The leader goes to step 0, which prepares the area; the others go to step 1 and
                // hold there until its state is 1.
                v->route_pos = static_cast<u8>(hclip()->set_start_proc(a));
                setup_step(a, i == 0 ? 0 : 1);
            }
            break;
        case aHTC_PROC_READY1:
            // The centre has to be in the area when the state becomes 1, because the others and
            // the control work from it after that. An area that is already ready keeps its centre.
            if (area->state != 1) {
                area->centre_x = kCentreX;
                area->centre_z = kCentreZ;
                area->state = 1;
                area->box_visitor = 0;
            }
            v->route_pos = 5;
            setup_step(a, 4);
            break;
        case aHTC_PROC_READY2:
            if (area->state == 1) {
                v->route_pos = kRoot[i];
                setup_step(a, kStart[i]);
            }
            break;
        case aHTC_PROC_TURN_NEXT:
            if (n.action == 3 && n.action_step == 255) next(a);
            break;
        case aHTC_PROC_FLAG2_WAIT: {
            const u16 bit = signal_bit(v->step, i);
            if (bit != 0 && (area->signals & bit)) {
                // The signal is used up before the visitor moves on, so it admits one visitor. The
                // control gives no new box signal while one is still pending.
                area->signals &= static_cast<u16>(~bit);
                // After a prayer, step 28 leads to 43 and so by way of 45 back to the box, in
                // place of the usual 29. The flag is cleared so that one prayer changes the way
                // once.
                if (v->step == 28 && (area->flags & aHTC_FLAG_PRAYED)) {
                    area->flags &= static_cast<u16>(~aHTC_FLAG_PRAYED);
                    setup_step(a, 43);
                } else {
                    next(a);
                }
            }
            break;
        }
        case aHTC_PROC_ANIME_WAIT:
        case aHTC_PROC_ANIME_WAIT_SAISEN:
            next(a);
            break;
        case aHTC_PROC_TIMER_WAIT:
            // The count drops before the test, so a timer of 1 and a timer of 0 both end on the
            // first frame.
            if (--v->timer <= 0) next(a);
            break;
        case aHTC_PROC_MOVE_WAIT:
            if (n.action == 2 && n.action_step == 255) next(a);
            break;
        case aHTC_PROC_MOVE_BF:
            if (n.talk_area == 0) setup_step(a, v->return_step);
            break;
        case aHTC_PROC_AISATU_WAIT:
            if (area->flags & aHTC_FLAG_GREET_PLAYER) next(a);
            break;
        case aHTC_PROC_AISATU2_WAIT:
            if (area->flags & aHTC_FLAG_GREET_GROUP) next(a);
            break;
        case aHTC_PROC_TO_OMAIRI:
            // The visitor enters itself as the one at the box and then goes to step 2, the
            // offering.
            area->box_visitor = static_cast<u8>(i);
            setup_step(a, 2);
            break;
        default:
            break;
    }
    // Counts the visitors at step 2 or 3 after every visitor's own move, so two of them
    // overlapping in the middle of a frame would be caught too. Deleted actors have no move
    // function and are left out.
    s32 at_box = 0;
    for (Actor* x = g_play->actor_info.list[ACTOR_PART_NPC].head; x != nullptr; x = x->next) {
        if (x->move != nullptr && (hv(x)->step == 2 || hv(x)->step == 3)) at_box++;
    }
    L.most_at_box = std::max(L.most_at_box, at_box);
}

class ShrineTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The row belongs to a table shared with other tests, so its old profile is saved before
        // add_profile replaces it and put back in TearDown.
        saved_row_ = actor_dlftbls[kVisitorRow].profile;
        // The size must be that of Hatumode_npc_actor, since hv casts every actor of this row to
        // it.
        Actor_profile* p = add_profile(kVisitorRow, ACTOR_PART_NPC, 0, sizeof(Hatumode_npc_actor));
        p->ct = visitor_ct;
        p->dt = visitor_dt;
        p->move = visitor_move;
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        L = VisitorLog{};
        L.offerings.assign(4, 0);
        g_play = play();
    }
    void TearDown() override {
        actor_dlftbls[kVisitorRow].profile = saved_row_;
        // A leader destroyed after this point finds no area, and visitor_dt then writes nothing.
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        g_play = nullptr;
        PlayFixture::TearDown();
    }
    Actor* make_control() {
        return Actor_info_make_actor(info(), play(), aHTC_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    }
    Actor* make_visitor(s32 i) { return make(kVisitorRow, static_cast<u16>(aHTC_LEADER_ID + i)); }
    void frames(s32 n) {
        for (s32 k = 0; k < n; k++) Actor_info_call_actor(play(), info());
    }
    // Compares pointers along the list and never reads through the one it was given, so it may be
    // asked about an actor that has already been deleted.
    bool alive(const Actor* a) {
        for (Actor* x = info()->list[ACTOR_PART_NPC].head; x != nullptr; x = x->next)
            if (x == a) return true;
        return false;
    }
    Actor_profile* saved_row_ = nullptr;
};

TEST_F(ShrineTest, EveryStepRowIsInRangeAndTheNamedStepsFit) {
    // Procedures that go on to the next step.
    const std::set<u8> to_next = {aHTC_PROC_TURN_NEXT,  aHTC_PROC_FLAG2_WAIT,   aHTC_PROC_ANIME_WAIT,
                                  aHTC_PROC_ANIME_WAIT_SAISEN, aHTC_PROC_TIMER_WAIT, aHTC_PROC_MOVE_WAIT,
                                  aHTC_PROC_AISATU_WAIT, aHTC_PROC_AISATU2_WAIT, aHTC_PROC_PLAYER_MOVE,
                                  aHTC_PROC_PLAYER_WAIT, aHTC_PROC_KASASIMAI};
    // The limits matter because the control uses these numbers as indexes. A row that moves on by
    // one must also not be the last, or its visitor would step off the table.
    for (s32 s = 0; s < aHTC_STEP_NUM; s++) {
        SCOPED_TRACE(s);
        const aHTC_step& r = aHTC_steps[s];
        EXPECT_LT(r.proc, aHTC_PROC_NUM);
        EXPECT_LT(r.init, aHTC_INIT_NUM);
        EXPECT_LE(r.talk_kind, aHTC_TALK_FORCE);
        EXPECT_LT(r.talk_info, aHTC_TALK_INFO_NUM);
        EXPECT_LT(r.after_talk, aHTC_STEP_NUM);
        if (to_next.count(r.proc)) { EXPECT_LT(s + 1, aHTC_STEP_NUM); }
    }
    struct Named {
        s32 step;
        u8 proc;
    } const named[] = {
        {0, aHTC_PROC_READY1},       {1, aHTC_PROC_READY2},      {2, aHTC_PROC_ANIME_WAIT_SAISEN},
        {3, aHTC_PROC_FLAG2_WAIT},   {13, aHTC_PROC_FLAG2_WAIT}, {28, aHTC_PROC_FLAG2_WAIT},
        {33, aHTC_PROC_MOVE_BF},     {34, aHTC_PROC_PLAYER_MOVE}, {42, aHTC_PROC_SANPAI_WAIT},
    };
    for (const Named& n : named) EXPECT_EQ(n.proc, aHTC_steps[n.step].proc) << n.step;
    EXPECT_EQ(aHTC_INIT_OFFERING, aHTC_steps[2].init);
    // The start steps begin with an engine request; the guided walk holds the
    // umbrella step and three walks of the player.
    for (s32 s : {4, 10, 20, 27, 43}) EXPECT_NE(aHTC_PROC_NONE, aHTC_steps[s].proc) << s;
    // Steps 34 to 42 are the guided walk. The walks of the player among them must be as many as
    // the spots player_move_proc knows, or its counter would not fit the steps.
    s32 walks = 0, umbrella = 0;
    for (s32 s = 34; s <= 42; s++) {
        walks += aHTC_steps[s].proc == aHTC_PROC_PLAYER_MOVE;
        umbrella += aHTC_steps[s].proc == aHTC_PROC_KASASIMAI;
    }
    EXPECT_EQ(aHTC_PLAYER_SPOT_NUM, walks);
    EXPECT_EQ(1, umbrella);
    // A talk where the visitor faces the shrine leads into the guided walk.
    bool leads = false;
    // One such row is enough. Step 8 is an example: it has a normal talk, and its after_talk is
    // 34.
    for (const aHTC_step& r : aHTC_steps) leads = leads || (r.talk_kind != aHTC_TALK_NONE && r.after_talk == 34);
    EXPECT_TRUE(leads);
}

TEST_F(ShrineTest, FourVisitorsGoRoundTakeTurnsAtTheBoxAndLeaveWithTheLeader) {
    Actor* v[4];
    for (s32 i = 0; i < 4; i++) v[i] = make_visitor(i);
    // Without the control they wait.
    frames(5);
    for (Actor* a : v) EXPECT_EQ(aHTC_PROC_BIRTH, hv(a)->proc_idx);
    Actor* control = make_control();
    ASSERT_NE(nullptr, hclip());
    // Requests finish at once, so 3000 frames are enough for each visitor to come to the box at
    // least twice.
    frames(3000);
    for (s32 i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_GE(L.offerings[i], 2);  // every visitor made his offering, more than once round
        EXPECT_TRUE(alive(v[i]));
    }
    // The exact 1 also shows that somebody did get there; a zero would mean that the box was never
    // used.
    EXPECT_EQ(1, L.most_at_box);  // never two at the box
    for (s32 s : {0, 1, 2, 3, 4, 13, 20, 27, 28}) EXPECT_TRUE(L.steps.count(s)) << s;
    for (s32 s : L.steps) EXPECT_LT(s, aHTC_STEP_NUM);
    const aHTC_area* area = aHTC_get_area();
    ASSERT_NE(nullptr, area);
    EXPECT_TRUE(area->flags & aHTC_FLAG_GREET_GROUP);
    // The leader goes: the others follow on their next frame, each once.
    Actor_delete(v[0]);
    frames(3);
    for (Actor* a : v) EXPECT_FALSE(alive(a));
    EXPECT_EQ(2, area->state);
    EXPECT_EQ(0xF, area->flags & 0xF);
    Actor_delete(control);
    frames(1);
    EXPECT_EQ(nullptr, hclip());
}

// Stands in for the clip's animation start and keeps the numbers in the order asked for. It is
// static for the same reason as other clip callbacks: there is no object to pass along.
struct AnimeLog {
    static inline std::vector<s32> animes;
    static void init(Actor*, s32 anime, s32) { animes.push_back(anime); }
};

TEST_F(ShrineTest, TheOperationsOnTheirEdges) {
    Npc_clip nclip{};
    nclip.Animation_init = AnimeLog::init;
    CLIP(CLIP_NPC) = &nclip;
    AnimeLog::animes.clear();
    make_control();
    Actor* v = make_visitor(2);
    Hatumode_npc_actor* h = hv(v);
    // Route starts by id; an id outside the group counts as the leader.
    EXPECT_EQ(9, hclip()->set_start_proc(v));
    // 0xD05C is one past the last visitor, and 0xD057 below is one before the leader. No frame is
    // run in this test, so visitor_move never uses their out-of-range index.
    Actor* stranger = make(kVisitorRow, 0xD05C);
    EXPECT_EQ(5, hclip()->set_start_proc(stranger));
    Actor* low = make(kVisitorRow, 0xD057);
    EXPECT_EQ(5, hclip()->set_start_proc(low));
    struct Idx {
        u16 id;
        s32 idx;
    } const ids[] = {{0xD057, 0}, {0xD058, 0}, {0xD059, 1}, {0xD05B, 3}, {0xD05C, 0}, {0xFFFF, 0}};
    for (const Idx& k : ids) EXPECT_EQ(k.idx, aHTC_visitor_index(k.id)) << k.id;

    // Think init: the step's procedure, talk and head; the talk kind back.
    h->step = 8;
    EXPECT_EQ(aHTC_TALK_NORMAL, hclip()->think_init_proc(v, play()));
    EXPECT_EQ(aHTC_PROC_TURN_NEXT, h->proc_idx);
    EXPECT_EQ(34, h->after_talk_step);
    EXPECT_EQ(4, h->talk_info_idx);
    EXPECT_EQ(0, h->npc.head_fix);
    EXPECT_EQ(3, h->npc.request_act);  // a turn
    h->step = 2;
    EXPECT_EQ(aHTC_TALK_NONE, hclip()->think_init_proc(v, play()));
    EXPECT_EQ(3, h->npc.head_fix);
    h->step = 24;
    hclip()->think_init_proc(v, play());
    // One animation comes from step 2 and one from step 24; step 8 must have started none.
    ASSERT_EQ(2u, AnimeLog::animes.size());
    EXPECT_EQ(121, AnimeLog::animes[0]);  // the offering
    EXPECT_EQ(122, AnimeLog::animes[1]);  // the bow
    h->step = 41;
    hclip()->think_init_proc(v, play());
    EXPECT_GT(h->timer, 0);

    // Steps outside the table are refused, logged once.
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    for (u8 bad : {u8(46), u8(200), u8(255)}) {
        h->step = bad;
        // The procedure is given another value first, so finding NONE afterwards proves that a
        // refused step clears it and does not just leave it alone.
        h->proc_idx = aHTC_PROC_TIMER_WAIT;
        EXPECT_EQ(aHTC_TALK_NONE, hclip()->think_init_proc(v, play()));
        EXPECT_EQ(aHTC_PROC_NONE, h->proc_idx);
    }
    // 45 is the last row and 46 the first number past it, so the two together fix the table's end.
    h->step = 45;
    EXPECT_EQ(aHTC_TALK_NONE, hclip()->think_init_proc(v, play()));
    EXPECT_EQ(aHTC_PROC_TO_OMAIRI, h->proc_idx);
    const std::string out = testing::internal::GetCapturedStdout();
    g_pc_verbose = verbose;
    size_t lines = 0;
    for (size_t p = out.find("[PC] shrine visit"); p != std::string::npos; p = out.find("[PC] shrine visit", p + 1))
        lines++;
    // Three steps were refused, yet one line at most may appear. None is accepted as well.
    EXPECT_LE(lines, 1u);

    // Talk info: the message from the visitor's base, the turn, camera 3.
    h->msg_base = 7697;
    h->talk_info_idx = 4;
    // The argument picks one of the two messages of the row: for row 4, 1 gives 7697 + 8 = 7705
    // and 0 gives 7697 + 9 = 7706.
    hclip()->talk_info_proc(v, 1);
    EXPECT_EQ(7697 + 8, mDemo_Get_info()->msg_num);
    EXPECT_EQ(3, mDemo_Get_info()->camera);
    EXPECT_NE(nullptr, h->talk_process);
    hclip()->talk_info_proc(v, 0);
    EXPECT_EQ(7697 + 9, mDemo_Get_info()->msg_num);
    for (u8 idx : {u8(aHTC_TALK_INFO_NUM), u8(99)}) {  // out of the table: the first row
        h->talk_info_idx = idx;
        hclip()->talk_info_proc(v, 1);
        EXPECT_EQ(7697, mDemo_Get_info()->msg_num);
    }

    // Player move: counters past the spots have nothing to lead; without a
    // walking player the walk is asked for.
    EXPECT_EQ(1, hclip()->player_move_proc(play(), aHTC_PLAYER_SPOT_NUM));
    EXPECT_EQ(1, hclip()->player_move_proc(play(), -1));
    EXPECT_EQ(0, hclip()->player_move_proc(play(), 0));
    CLIP(CLIP_NPC) = nullptr;
}

// The signals by where the visitors stand: the box is given to one waiting
// visitor only while nobody is at it, on the way to it or signalled to it.
TEST_F(ShrineTest, SignalsByTheVisitorsSteps) {
    Actor* control = make_control();
    Actor* v[4];
    for (s32 i = 0; i < 4; i++) v[i] = make_visitor(i);
    // An empty function and not null, because a missing move marks a deleted actor in this file.
    // With the visitors idle, their steps stay as each case sets them.
    for (Actor* a : v) a->move = [](Actor*, Game_play*) {};  // they stand still
    aHTC_area* area = aHTC_get_area();
    ASSERT_NE(nullptr, area);
    // The steps are listed by visitor index, so the column gives the parity. In {4, 5, 13, 5}
    // visitor 2 waits at 13, is even and gets 8; in {4, 13, 5, 5} visitor 1 is odd and gets 4. The
    // group flag follows the leader's step in the first column: 9 leaves it off, 10 sets it.
    struct Case {
        const char* what;
        u16 state;
        u8 steps[4];
        u16 signals_before;
        u16 signals;
        bool group;
    } const cases[] = {
        {"not set up: nothing", 0, {3, 3, 13, 28}, 0, 0, false},
        {"step 3, even and odd ids", 1, {3, 3, 5, 5}, 0, 1 | 2, true},
        {"the box free: the first waiter at 13 (even: 8)", 1, {4, 5, 13, 5}, 0, 8, false},
        {"odd at 13: 4", 1, {4, 13, 5, 5}, 0, 4, false},
        {"even at 28: 32", 1, {4, 5, 28, 5}, 0, 32, false},
        {"odd at 28: 16", 1, {4, 5, 5, 28}, 0, 16, false},
        {"the box taken at 2", 1, {2, 13, 5, 5}, 0, 0, true},
        {"on the way at 14", 1, {4, 14, 28, 5}, 0, 0, false},
        {"on the way at 16", 1, {4, 16, 28, 5}, 0, 0, false},
        {"on the way at 29", 1, {4, 29, 13, 5}, 0, 0, false},
        {"on the way at 31", 1, {4, 31, 13, 5}, 0, 0, false},
        {"after the prayer at 43", 1, {4, 43, 13, 5}, 0, 0, false},
        {"after the prayer at 45", 1, {4, 45, 13, 5}, 0, 0, false},
        {"step 17 is not the box", 1, {4, 17, 13, 5}, 0, 8, false},
        {"step 46 is not the box", 1, {4, 46, 13, 5}, 0, 8, false},
        {"a signal still pending (8)", 1, {4, 5, 13, 28}, 8, 8, false},
        {"a signal still pending (4)", 1, {4, 5, 28, 5}, 4, 4, false},
        {"a signal still pending (16)", 1, {4, 13, 5, 5}, 16, 16, false},
        {"a signal still pending (32)", 1, {4, 13, 5, 5}, 32, 32, false},
        {"the leader has prayed", 1, {10, 5, 5, 5}, 0, 0, true},
        {"the leader before his prayer", 1, {9, 10, 5, 5}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area->state = c.state;
        area->signals = c.signals_before;
        // Flags and signals are set anew for each case, so what is read after the frame comes from
        // that one pass of the control.
        area->flags = 0;
        for (s32 i = 0; i < 4; i++) hv(v[i])->step = c.steps[i];
        frames(1);
        EXPECT_EQ(c.signals, area->signals);
        EXPECT_EQ(c.group, (area->flags & aHTC_FLAG_GREET_GROUP) != 0);
    }
    // Without the saved area the control writes nothing and stands.
    std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    frames(2);
    EXPECT_EQ(nullptr, aHTC_get_area());
    (void)control;
}

// The player near the shrine: the visitors' greeting flag.
TEST_F(ShrineTest, TheGreetingFollowsThePlayersDistance) {
    make_control();
    make_visitor(0);
    info()->list[ACTOR_PART_NPC].head->move = [](Actor*, Game_play*) {};
    aHTC_area* area = aHTC_get_area();
    ASSERT_NE(nullptr, area);
    // The visitor does not move here, so the test does the leader's work and sets state and centre
    // itself.
    area->state = 1;
    area->centre_x = kCentreX;
    area->centre_z = kCentreZ;
    Actor* player = make(FAKE_PLAYER);
    // The limit is a distance below 150: 149.5 greets and 150 does not. The diagonals show that it
    // is a circle and not a square: (120, 120) is about 170 away, (100, -100) about 141. Cases
    // alternate, so the flag must also be taken back when the player leaves.
    struct Case {
        f32 dx, dz;
        bool greet;
    } const cases[] = {{0, 0, true}, {0, 149.5f, true}, {0, 150, false}, {-149.5f, 0, true}, {150, 0, false},
                       {0, -149.5f, true}, {0, -150.5f, false}, {120, 120, false}, {100, -100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dz));
        player->world.position.x = kCentreX + c.dx;
        player->world.position.z = kCentreZ + c.dz;
        frames(1);
        EXPECT_EQ(c.greet, (area->flags & aHTC_FLAG_GREET_PLAYER) != 0);
    }
}

// ---- the design broker --------------------------------------------------------------

class BrokerTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        // The goods are written after the save has been wiped and before a control is made,
        // because the control lays them on the floor when it is created.
        Broker_record* r = aBRD_record();
        r->goods[0] = 0x1004;
        r->goods[1] = 0x3008;
        r->goods[2] = 0x100C;
    }
    void TearDown() override {
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        PlayFixture::TearDown();
        // The field is let go last, so it outlasts whatever the base teardown still has to do with
        // the units on it.
        field_.reset();
    }
    Actor* make_control() {
        return Actor_info_make_actor(info(), play(), aBRD_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    }
    // Row by row, 16 units to a row: (5, 5) is entry 85. Nothing is checked, so callers must stay
    // within 0 to 15 on both axes.
    u16& unit(s32 ux, s32 uz) { return mFI_BkNumtoUtFGTop(0, 0)[ux + 16 * uz]; }
    Broker_Design_clip* clip() { return static_cast<Broker_Design_clip*>(CLIP(CLIP_BROKER_DESIGN)); }
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

TEST_F(BrokerTest, GoodsOnTheFloorAndUnitToItem) {
    // This must come before make_control; a good cleared afterwards would already be lying at (2,
    // 4).
    aBRD_record()->goods[2] = 0;  // a good already sold is not laid
    make_control();
    ASSERT_NE(nullptr, clip());
    unit(5, 5) = 0x2100;  // something that is no furniture
    unit(6, 6) = 0x1FFC;  // furniture that is not on sale
    // Furniture where units off the floor would wrap to.
    unit(15, 1) = 0x1FF0;
    // The entry number alone would hide a bad column: (16, 0) gives entry 16, which is (0, 1), and
    // (-1, 2) gives 31, which is (15, 1). With furniture on both, an answer other than aBRD_NONE
    // shows that the axes were not checked one by one.
    unit(0, 1) = 0x1FF4;
    unit(3, 0) = 0x1FF8;  // the floor's first row
    struct Case {
        s32 ux, uz;
        u16 item;
    } const cases[] = {
        {2, 2, 0x1004}, {4, 2, 0x3008}, {2, 4, aBRD_NONE}, {3, 3, aBRD_NONE}, {5, 5, aBRD_NONE},
        {6, 6, 0x1FFC}, {-1, 2, aBRD_NONE}, {16, 0, aBRD_NONE}, {0, 16, aBRD_NONE}, {15, 15, aBRD_NONE},
        {2, -100, aBRD_NONE}, {1000, 1000, aBRD_NONE}, {0, 1, 0x1FF4}, {15, 1, 0x1FF0}, {3, 0, 0x1FF8},
    };
    for (const Case& c : cases) EXPECT_EQ(c.item, clip()->unit_to_item_proc(c.ux, c.uz)) << c.ux << "," << c.uz;
}

TEST_F(BrokerTest, SalesReports) {
    make_control();
    unit(6, 6) = 0x1FFC;
    unit(4, 1) = 0x3008;  // where (20, 2) would wrap: the second good again
    unit(13, 15) = 0x100C;  // where (-3, -3) would wrap
    struct Case {
        const char* what;
        s32 ux, uz;
        u16 goods[3];
        u16 floor;  // the unit afterwards
    } const cases[] = {
        {"the second good sold", 4, 2, {0x1004, 0, 0x100C}, aBRD_EMPTY_FLOOR},
        {"its spot again: nothing left to sell", 4, 2, {0x1004, 0, 0x100C}, aBRD_EMPTY_FLOOR},
        {"an empty unit", 3, 3, {0x1004, 0, 0x100C}, 0},
        {"furniture that is not a good", 6, 6, {0x1004, 0, 0x100C}, 0x1FFC},
        {"off the floor", 20, 1, {0x1004, 0, 0x100C}, 0},
        {"off the floor below", -3, -3, {0x1004, 0, 0x100C}, 0},
        {"the first good", 2, 2, {0, 0, 0x100C}, aBRD_EMPTY_FLOOR},
        {"the third good", 2, 4, {0, 0, 0}, aBRD_EMPTY_FLOOR},
    };
    // The cases build on each other: the goods column shows the record after all the sales so far,
    // so their order must not be changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clip()->sales_report_proc(c.ux, c.uz);
        for (s32 i = 0; i < 3; i++) EXPECT_EQ(c.goods[i], aBRD_record()->goods[i]) << i;
        // unit() does not check its arguments, so the floor is compared only for places that
        // exist.
        if (c.ux >= 0 && c.ux < 16 && c.uz >= 0 && c.uz < 16) { EXPECT_EQ(c.floor, unit(c.ux, c.uz)); }
    }
    // The mark left by a sale is itself not furniture, so a sold spot no longer offers an item.
    EXPECT_EQ(aBRD_NONE, clip()->unit_to_item_proc(2, 2));
    // A sale changes the reported unit alone: other units holding the same item as a sold good
    // keep it.
    EXPECT_EQ(0x3008, unit(4, 1));
    EXPECT_EQ(0x100C, unit(13, 15));
}

TEST_F(BrokerTest, AGoodMovedToAnotherSpotIsStillSoldByItsUnit) {
    make_control();
    // Lifts the first good from the place where the control laid it. The sale must be matched by
    // the item found on the unit, not by the three fixed places.
    unit(2, 2) = 0;
    unit(5, 1) = 0x1004;  // the first good lies elsewhere
    clip()->sales_report_proc(5, 1);
    EXPECT_EQ(0, aBRD_record()->goods[0]);
    EXPECT_EQ(0x3008, aBRD_record()->goods[1]);
    EXPECT_EQ(aBRD_EMPTY_FLOOR, unit(5, 1));
}

TEST_F(BrokerTest, GoodsSoldFromTheCardAreClamped) {
    struct Case {
        s32 stored, kept;
    } const cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {0x7FFFFFFF, 3}};
    // The stored count is brought into 0 to 3, the number of goods, when the control is made: -5
    // becomes 0 and 4 becomes 3. No frame runs before the check.
    for (const Case& c : cases) {
        aBRD_record()->goods_sold = c.stored;
        Actor* a = make_control();
        EXPECT_EQ(c.kept, aBRD_record()->goods_sold) << c.stored;
        Actor_delete(a);
        // This frame lets the old control go before the next case makes a new one; after the last
        // case the slot must be empty.
        Actor_info_call_actor(play(), info());
    }
    EXPECT_EQ(nullptr, clip());
}

}  // namespace
