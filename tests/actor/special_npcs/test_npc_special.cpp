// The special NPC frame over the real engine, demo manager and message
// window: a small NPC file per idiom (act-based with idle actions and talk
// states, think-table with its suppression and resume step, a split move)
// driven through the play frame, and the frame's own rules: construction
// order, requests, re-entry, the variant indices and the demo-code rules of
// an item exchange.
#include "special_npc_scene.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "pc_main.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace special_npc_test;

namespace {

// One log shared by the callbacks below, which append to it in call order, so a test can compare a
// whole frame's sequence. It outlives a test: the fixture clears it in SetUp, and a plain TEST has
// to clear it itself.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}
void note(const std::string& s) { trace().push_back(s); }
std::vector<std::string> seq(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }
s32 count_of(const std::string& what) { return (s32)std::count(trace().begin(), trace().end(), what); }

// The variant the test NPCs are written for, set per test.
aNS_variant g_variant = aNS_FIELD;

// ---- an act-based NPC: two idle actions, three talk states ----------------------
struct Ab_npc {
    // Must stay the first member: ab() casts an Actor* straight to Ab_npc*. The profile's
    // sizeof(Ab_npc) makes room for the fields behind it.
    Npc_actor npc;
    s32 action;
    // The running idle action's per-frame procedure, written by aNS_setupAction together with
    // action; null while action 0 stands.
    aNPC_actor_proc process;
    s32 timer;
    s32 talk_state;
    aNPC_actor_proc talk_process;
    // The talk code changes state through this pointer, so ab_ct has to fill it before a talk can
    // start.
    aNS_setup_talk_proc setup_talk;
    // ab_talk0 waits for the answer to message 12, so state 0 only goes on when this is 12 too.
    s32 first_msg;
    u8 supply;  // 1: state 2 supplies the hand-over's item; 0: it takes the code
};
Ab_npc* ab(Actor* a) { return reinterpret_cast<Ab_npc*>(a); }

// Declared ahead because ab_count enters the other action through it, while the table it uses
// holds ab_count.
void ab_setupAction(Actor* a, Game_play* p, s32 action);
void ab_stand_init(Actor*, Game_play*) { note("stand init"); }
void ab_count_init(Actor* a, Game_play*) {
    note("count init");
    // The first count runs in the same frame as this init, so the frames end with 2, 1 and 0, and
    // the third one changes the action.
    ab(a)->timer = 3;
}
void ab_count(Actor* a, Game_play* p) {
    note("count");
    // This replaces the process while it is still running: action 0 has none, so ab_count is not
    // called again until action 1 is entered anew.
    if (--ab(a)->timer <= 0) ab_setupAction(a, p, 0);
}
const s16 ab_anime[2] = {6, 10};
// These tables run in parallel, indexed by the action. Action 0 has no process, so its frames log
// nothing after the act's own entry.
const aNPC_actor_proc ab_process[2] = {nullptr, ab_count};
const aNPC_actor_proc ab_inits[2] = {ab_stand_init, ab_count_init};
// The 2 is the number of actions and the bound of the index check: -1 and 2 are refused.
const aNS_action_table ab_actions = {ab_anime, ab_process, ab_inits, 2};
void ab_setupAction(Actor* a, Game_play* p, s32 action) {
    aNS_setupAction(a, p, &ab_actions, action, &ab(a)->action, &ab(a)->process);
}

// Talk: 0 waits for message 12's answer and goes on with 10 (state 1) on
// the first choice, else ends (state 1 without a message); 1 does nothing;
// 2 answers timing code 2.
void ab_setupTalkAction(Actor* a, Game_play* p, s32 state);
void ab_talk0(Actor* a, Game_play* p) {
    s32 choice = -1;
    // Until the answer is there the state leaves here each frame. Once it is, the change to state
    // 1 removes this process, so an answer is handled once.
    if (!aNS_wait_answer(12, &choice)) return;
    note("answered " + std::to_string(choice));
    if (choice == 0) aNS_continue_msg(10, false);
    ab(a)->setup_talk(a, p, 1);
}
void ab_talk2(Actor* a, Game_play*) {
    if (!aNS_wait_code(aNS_CODE_HAND_OVER)) return;
    note("code 2");
    // 0x2100 is 8448 in decimal, and the 7 and 1 reach the hand-over's birth procedure unchanged:
    // HandStub logs "birth 8448 7 1".
    if (ab(a)->supply) aNS_supply_item(0x2100, 7, 1);
    else aNS_take_code();
}
void ab_talk_init0(Actor*, Game_play*) { note("talk init 0"); }
void ab_talk_init1(Actor*, Game_play*) { note("talk init 1"); }
// State 1 has no process and state 2 below has no init; a null entry in either table is passed
// over.
const aNPC_actor_proc ab_talk_process[3] = {ab_talk0, nullptr, ab_talk2};
const aNPC_actor_proc ab_talk_inits[3] = {ab_talk_init0, ab_talk_init1, nullptr};
const s16 ab_talk_anime[3] = {23, 28, 29};
const aNS_talk_table ab_talks = {ab_talk_process, ab_talk_inits, ab_talk_anime, 3};
void ab_setupTalkAction(Actor* a, Game_play* p, s32 state) {
    aNS_setupTalkAction(a, p, &ab_talks, state, &ab(a)->talk_state, &ab(a)->talk_process);
}

// Starting the action calls phase 1, then 0, then 2 within one frame. Requesting it while it runs
// calls phase 1 alone, so the idle action is chosen in phase 0 only and survives such a request.
void ab_act(Actor* a, Game_play* p, s32 phase) {
    note("act " + std::to_string(phase));
    if (phase == 0) ab_setupAction(a, p, 1);
    else if (phase == 1) aNS_act_chg_data(a);
    else aNS_run_process(a, p, ab(a)->process);
}
// Phase 0 hands over ab_act; the later phases keep asking for the special action, which is what
// brings it back after a talk has ended.
void ab_think(Actor* a, Game_play*, s32 phase) {
    note("think " + std::to_string(phase));
    if (phase == 0) aNS_think_init_act(a, ab_act, g_variant, 0);
    else aNS_think_main_act(a, g_variant, 0);
}
void ab_schedule(Actor* a, Game_play* p, s32 phase) {
    note("schedule " + std::to_string(phase));
    if (phase == 0) aNS_schedule_init(a, p, ab_think, g_variant);
    else aNS_schedule_main(a, p);
}
void ab_set_talk_info(Actor* a) {
    note("set talk info");
    aNS_set_talk_msg(a, ab(a)->first_msg);
}
// The message is set in the callback and not here; a whole talk calls that callback once.
void ab_talk_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_TALK, a, ab_set_talk_info); }
s32 ab_talk_init(Actor* a, Game_play* p) {
    // Goes through state 0's init, so a second talk starts from the first state whatever state the
    // last one ended in.
    ab(a)->setup_talk(a, p, 0);
    mDemo_Set_ListenAble();
    return 1;
}
s32 ab_talk_end_chk(Actor* a, Game_play* p) {
    // The state's process runs before the demo is checked, so it still gets its turn in the call
    // that finds the talk over and returns 1.
    aNS_run_process(a, p, ab(a)->talk_process);
    return mDemo_Check(aNS_DEMO_TALK, a) ? 0 : 1;
}
void ab_move(Actor* a, Game_play* p) { aNS_move_plain(a, p); }
const Npc_ct_data ab_ct_data = {ab_move, aNS_actor_draw, 5, ab_talk_request, ab_talk_init, ab_talk_end_chk, 0};
bool ab_birth_check = true;
void ab_ct(Actor* a, Game_play* p) {
    // On a refusal nothing of the actor may be written, so the return comes before the own values.
    if (!aNS_actor_ct(a, p, &ab_ct_data, ab_schedule, ab_birth_check)) {
        note("refused");
        return;
    }
    note("own values");
    Ab_npc* n = ab(a);
    // Has to follow aNS_actor_ct, which fills in the engine's values; set earlier, this 5 could be
    // overwritten.
    n->npc.greeting_timer = 5;
    n->setup_talk = ab_setupTalkAction;
    n->first_msg = 12;
}
void ab_dt(Actor* a, Game_play* p) { aNS_actor_dt(a, p); }
// Sits in the profile's move slot and so runs on the first frame; afterwards the actor's move is
// ab_move from the ct data.
void ab_init(Actor* a, Game_play* p) { aNS_actor_init(a, p); }
void ab_save(Actor* a, Game_play* p) { aNS_actor_save(a, p); }
void ab_none(Actor*, Game_play*) {}

// ---- a think-table NPC: three steps ------------------------------------------------
struct Tt_npc {
    // First member for the same reason as in Ab_npc: tt() casts the Actor*.
    Npc_actor npc;
    aNS_think_state think;
    // Calls of each main, so a test can see that none runs during a talk and which one runs after
    // it.
    s32 mains[2];
    s32 talk_procs;
};
Tt_npc* tt(Actor* a) { return reinterpret_cast<Tt_npc*>(a); }
// The mains stand the NPC still again once an action (a talk) has ended.
void tt_stand(Actor* a) {
    // 255 is the step of an action that has ended. At priority 1 this request gives way to a
    // higher one already pending.
    if (tt(a)->npc.action_step == 255) aNS_set_request_act(&tt(a)->npc, 1, aNPC_ACT_WAIT, 0);
}
void tt_main0(Actor* a, Game_play*) {
    tt(a)->mains[0]++;
    tt_stand(a);
}
void tt_main1(Actor* a, Game_play*) {
    tt(a)->mains[1]++;
    tt_stand(a);
}
void tt_init0(Actor*, Game_play*) { note("tt init 0"); }
void tt_init1(Actor*, Game_play*) { note("tt init 1"); }
void tt_set_talk_info(Actor* a) { aNS_set_talk_msg(a, 10); }
void tt_request_speak(Actor* a, Game_play*) {
    // Asking uses the suppression up: the call after a step change returns true and clears it, the
    // next one lets the request through. So it is asked once per request.
    if (aNS_talk_request_suppressed(&tt(a)->think)) {
        note("tt suppressed");
        return;
    }
    note("tt request");
    mDemo_Request(aNS_DEMO_SPEAK, a, tt_set_talk_info);
}
void tt_request_none(Actor* a, Game_play*) {
    // A silent step asks as well, so the suppression its setup left is used up here and logged
    // once.
    if (aNS_talk_request_suppressed(&tt(a)->think)) note("tt suppressed");
}
void tt_talk_proc(Actor* a, Game_play*) { tt(a)->talk_procs++; }
// Steps: 0 main 0, init 0, speaks, resumes at 2; 1 main 1, init 1, silent,
// resumes at 1; 2 main 1, init 0, silent, resumes at 0.
const aNS_think_row tt_dt_tbl[3] = {{0, 0, 0, 0, 2}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 0}};
const aNPC_actor_proc tt_mains[2] = {tt_main0, tt_main1};
const aNPC_actor_proc tt_inits[2] = {tt_init0, tt_init1};
const aNPC_actor_proc tt_requests[2] = {tt_request_speak, tt_request_none};
const aNPC_actor_proc tt_talk_procs[1] = {tt_talk_proc};
// The 3 is the number of rows, so step 3 is refused; the 1 counts the talk procedures.
const aNS_think_tables tt_tables = {tt_dt_tbl, 3, tt_mains, tt_inits, tt_requests, tt_talk_procs, 1};
void tt_think(Actor* a, Game_play* p, s32 phase) {
    // The NPC starts at step 0, whose row gives main 0, init 0, the speaking request and resume
    // step 2.
    if (phase == 0) aNS_setup_think_proc(a, p, &tt_tables, &tt(a)->think, 0);
    else aNS_think_table_main(a, p, &tt(a)->think);
}
void tt_schedule(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, tt_think, g_variant);
    else aNS_schedule_main(a, p);
}
s32 tt_talk_init(Actor*, Game_play*) {
    mDemo_Set_ListenAble();
    return 1;
}
// Calls the row's talk procedure while the talk lasts, and at its end enters the row's resume
// step: a talk begun in step 0 ends in step 2.
s32 tt_talk_end_chk(Actor* a, Game_play* p) { return aNS_talk_end_chk_table(a, p, &tt_tables, &tt(a)->think); }
void tt_move(Actor* a, Game_play* p) { aNS_move_plain(a, p); }
// tt_request_none is only the starting value: setting up a step replaces talk_request_proc with
// the one from its row.
const Npc_ct_data tt_ct_data = {tt_move, aNS_actor_draw, 5, tt_request_none, tt_talk_init, tt_talk_end_chk, 0};
void tt_ct(Actor* a, Game_play* p) {
    if (!aNS_actor_ct(a, p, &tt_ct_data, tt_schedule, true)) return;
    tt(a)->npc.greeting_timer = -1;
}

// ---- a split-move NPC without a schedule ------------------------------------------
struct Sm_npc {
    Npc_actor npc;
    s32 steps;
    // What the step saw when it ran. With seen_greeting it tells which engine half had already
    // done its work by then.
    u8 seen_hide;
    s32 seen_greeting;
};
Sm_npc* sm(Actor* a) { return reinterpret_cast<Sm_npc*>(a); }
void sm_step(Actor* a, Game_play*) {
    sm(a)->steps++;
    sm(a)->seen_hide = sm(a)->npc.hide_now;
    sm(a)->seen_greeting = sm(a)->npc.greeting_timer;
}
void sm_move(Actor* a, Game_play* p) { aNS_move_split(a, p, sm_step); }
const Npc_ct_data sm_ct_data = {sm_move, aNS_actor_draw, 0, nullptr, nullptr, nullptr, 0};
void sm_ct(Actor* a, Game_play* p) {
    // No schedule, and false skips the birth check, so two NPCs of this id can live side by side.
    if (!aNS_actor_ct(a, p, &sm_ct_data, nullptr, false)) return;
    // Asks to be shown. The engine half before the step carries it out, so the step already reads
    // hide_now as 0.
    sm(a)->npc.hide_request = 0;
    // The half after the step counts this down: the first step sees 10 and the frame ends with 9.
    sm(a)->npc.greeting_timer = 10;
}

// ---- the hand-over item, as its clip answers ------------------------------------
struct HandStub {
    // One clip for all tests, so whoever hooks it up calls reset first, or an earlier holder would
    // block the next birth.
    static inline HandOverItem_clip clip;
    static Actor* birth(u16 item, s32 kind, s32 value, Actor* holder) {
        // Logged before the holder check, so a birth that is turned down still appears in the
        // trace.
        note("birth " + std::to_string(item) + " " + std::to_string(kind) + " " + std::to_string(value));
        // One holder at a time: while somebody holds an item the birth gives null and the holder
        // stays as it is.
        if (clip.holder != nullptr) return nullptr;
        clip.holder = holder;
        return clip.item_actor;
    }
    static s32 change_mode(Actor* actor, s32 mode) {
        // Only the present holder may change the mode; for another actor it returns 0 and the clip
        // keeps its request.
        if (actor != clip.holder) return 0;
        clip.request_mode = (u8)mode;
        return 1;
    }
    static void reset(Actor* item_actor) {
        // Clearing first drops the holder and the old mode; the procedures and the actor that
        // stands for the item are then put back.
        clip = {};
        clip.birth_proc = birth;
        clip.chg_request_mode_proc = change_mode;
        clip.item_actor = item_actor;
    }
};

// AB_ROW and AB_ROW2 are two profile rows under one NPC id, and so are the SM rows; that lets a
// test spawn the same id twice.
enum : s16 { AB_ROW = 214, AB_ROW2 = 215, TT_ROW = 216, SM_ROW = 217, SM_ROW2 = 218 };
enum : u16 { AB_ID = 0xD0C0, TT_ID = 0xD0C1, SM_ID = 0xD0C2 };

class NpcSpecial : public SpecialNpcScene {
protected:
    void SetUp() override {
        open_messages_ = true;
        // Read by the think and schedule callbacks when they run, so it has to be set before an
        // NPC is spawned.
        g_variant = house_ ? aNS_HOUSE : aNS_FIELD;
        ab_birth_check = true;
        SpecialNpcScene::SetUp();
        trace().clear();
        add_special(AB_ROW, AB_ID,
                    Actor_profile{0, ACTOR_PART_NPC, 0, 0, AB_ID, 3, {}, sizeof(Ab_npc), ab_ct, ab_dt, ab_init, ab_none, ab_save});
        add_special(AB_ROW2, AB_ID,
                    Actor_profile{0, ACTOR_PART_NPC, 0, 0, AB_ID, 3, {}, sizeof(Ab_npc), ab_ct, ab_dt, ab_init, ab_none, ab_save});
        add_special(TT_ROW, TT_ID,
                    Actor_profile{0, ACTOR_PART_NPC, 0, 0, TT_ID, 3, {}, sizeof(Tt_npc), tt_ct, ab_dt, ab_init, ab_none, ab_save});
        add_special(SM_ROW, SM_ID,
                    Actor_profile{0, ACTOR_PART_NPC, 0, 0, SM_ID, 3, {}, sizeof(Sm_npc), sm_ct, ab_dt, ab_init, ab_none, ab_save});
        add_special(SM_ROW2, SM_ID,
                    Actor_profile{0, ACTOR_PART_NPC, 0, 0, SM_ID, 3, {}, sizeof(Sm_npc), sm_ct, ab_dt, ab_init, ab_none, ab_save});
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT while logging is on would otherwise leave it on for
        // the next ones.
        g_pc_verbose = 0;
        SpecialNpcScene::TearDown();
    }
    // Up to the talk running its states: the button filed the request, the
    // talk action turned, inited and waits for the window.
    void start_talk(Npc_actor* n) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test carries
        // on with its next line.
        ASSERT_TRUE(until([&] { return n->talk_state != 0; }, 10, BUTTON_A));
        mDemo_Set_SpeakerAble();
        ASSERT_TRUE(until([&] { return n->action == n->talk_act && n->action_step == 2; }, 80));
    }
};

class NpcSpecialHouse : public NpcSpecial {
protected:
    void SetUp() override {
        // Set before the base SetUp, which picks g_variant from it.
        house_ = true;
        NpcSpecial::SetUp();
    }
};

}  // namespace

TEST(NpcSpecialFrame, VariantIndices) {
    struct Case {
        aNS_variant v;
        u8 think, act, talk;
    } cases[] = {{aNS_FIELD, 9, 24, 8}, {aNS_HOUSE, 6, 16, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.v);
        EXPECT_EQ(aNS_special_think(c.v), c.think);
        EXPECT_EQ(aNS_special_act(c.v), c.act);
        EXPECT_EQ(aNS_talk_act(c.v), c.talk);
    }
}

// The steps share one NPC, so each row starts from what the one before left. With priority 4
// pending, a 3 is refused and changes none of the three fields, while another 4 replaces them.
TEST(NpcSpecialFrame, ARequestBelowThePendingPriorityIsRefused) {
    Npc_actor n = {};
    struct Step {
        u8 priority, act, type;
        s32 taken;
        u8 want_priority, want_act, want_type;
    } steps[] = {
        {1, 0, 0, 1, 1, 0, 0},    // nothing pending: taken
        {4, 24, 2, 1, 4, 24, 2},  // higher: replaces
        {3, 1, 0, 0, 4, 24, 2},   // lower: refused, nothing changes
        {4, 16, 0, 1, 4, 16, 0},  // equal: replaces
        {0, 3, 1, 0, 4, 16, 0},
        {5, 9, 1, 1, 5, 9, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE((int)s.priority);
        EXPECT_EQ(aNS_set_request_act(&n, s.priority, s.act, s.type), s.taken);
        EXPECT_EQ(n.request_priority, s.want_priority);
        EXPECT_EQ(n.request_act, s.want_act);
        EXPECT_EQ(n.request_type, s.want_type);
    }
    // The steps leave priority 5 pending, and a special request comes in at 4: without this reset
    // it would be refused.
    n.request_priority = 0;
    EXPECT_EQ(aNS_request_special_act(&n, aNS_HOUSE, 2), 1);
    EXPECT_EQ(n.request_priority, 4);
    EXPECT_EQ(n.request_act, 16);
    EXPECT_EQ(n.request_type, 2);
    // 4 against the pending 4: an equal priority replaces, so the act goes from 16 to 24.
    EXPECT_EQ(aNS_request_special_act(&n, aNS_FIELD, 0), 1);
    EXPECT_EQ(n.request_act, 24);
}

TEST(NpcSpecialFrame, NoEngineMakesTheFrameDoNothing) {
    // With no NPC clip each entry point has to return before it uses the play pointer, which is
    // null in the calls below.
    CLIP(CLIP_NPC) = nullptr;
    Ab_npc n = {};
    n.npc.actor.fg_name = AB_ID;
    trace().clear();
    ab_ct(&n.npc.actor, nullptr);
    EXPECT_EQ(trace(), seq({"refused"}));
    aNS_actor_init(&n.npc.actor, nullptr);
    aNS_move_plain(&n.npc.actor, nullptr);
    aNS_move_split(&n.npc.actor, nullptr, sm_step);
    aNS_actor_dt(&n.npc.actor, nullptr);
    aNS_actor_save(&n.npc.actor, nullptr);
    aNS_schedule_main(&n.npc.actor, nullptr);
    EXPECT_EQ(n.npc.special_schedule_proc, nullptr);
}

TEST_F(NpcSpecial, ConstructionOrderAndTheFirstThreeFrames) {
    Npc_actor* n = spawn(AB_ROW, AB_ID);
    ASSERT_NE(n, nullptr);
    // Constructing logs nothing but the file's own values; schedule, think and act wait for the
    // first frame.
    EXPECT_EQ(trace(), seq({"own values"}));
    // The engine chose the special schedule from the kind: the file's
    // procedure was in place before it constructed.
    EXPECT_EQ(n->special_schedule_proc, ab_schedule);
    EXPECT_EQ(n->schedule_index, aNS_SPECIAL_SCHEDULE);
    EXPECT_EQ(n->hide_now, 1);
    EXPECT_EQ(n->action, 255);
    EXPECT_EQ(n->greeting_timer, 5) << "own values after the engine's";

    struct Frame {
        std::vector<std::string> trace;
        u8 hide_now;
        u8 action;
        s32 idle_action;
        s32 timer;
    } frames[] = {
        // The profile's move: the engine's init, the schedule's and think's
        // phase 0, and the special action taken in the same init.
        {seq({"schedule 0", "think 0", "act 1", "act 0", "count init", "act 2", "count"}), 1, 24, 1, 2},
        // Shown; the think main and the act's main every frame from now on.
        {seq({"schedule 1", "think 1", "act 2", "count"}), 0, 24, 1, 1},
        // The count runs out: the process enters the other action itself.
        {seq({"schedule 1", "think 1", "act 2", "count", "stand init"}), 0, 24, 0, 0},
    };
    for (size_t i = 0; i < std::size(frames); i++) {
        SCOPED_TRACE(i + 1);
        // Cleared per frame, so each row holds exactly what that one frame logged, in order.
        trace().clear();
        frame();
        EXPECT_EQ(trace(), frames[i].trace);
        EXPECT_EQ(n->hide_now, frames[i].hide_now);
        EXPECT_EQ(n->action, frames[i].action);
        EXPECT_EQ(ab(&n->actor)->action, frames[i].idle_action);
        EXPECT_EQ(ab(&n->actor)->timer, frames[i].timer);
    }
    EXPECT_EQ(n->actor.move, ab_move);
    EXPECT_EQ(n->act_obj_kind, 1);
    EXPECT_EQ(n->act_obj, player_);
}

TEST_F(NpcSpecialHouse, TheHouseVariantRunsTheSameFrameOnItsIndices) {
    Npc_actor* n = spawn(AB_ROW, AB_ID);
    ASSERT_NE(n, nullptr);
    frame();
    EXPECT_EQ(n->action, aNS_HOUSE_SPECIAL_ACT);
    EXPECT_EQ(n->think_idx, aNS_HOUSE_SPECIAL_THINK);
    EXPECT_EQ(n->talk_act, aNS_HOUSE_TALK_ACT);
    EXPECT_EQ(count_of("act 0"), 1);
    frame();
    EXPECT_EQ(count_of("think 1"), 1);
}

TEST_F(NpcSpecial, BirthCheckRefusesASecondOfTheSameIdUnlessSkipped) {
    Npc_actor* first = spawn(AB_ROW, AB_ID);
    ASSERT_NE(first, nullptr);
    frame();
    trace().clear();
    Npc_actor* second = spawn(AB_ROW2, AB_ID);
    EXPECT_EQ(trace(), seq({"refused"}));
    // The spawn may give null or an actor that is not set up; both are accepted, as long as it is
    // gone after the next frame.
    if (second != nullptr) {
        EXPECT_EQ(second->special_schedule_proc, nullptr) << "nothing touched";
        EXPECT_EQ(second->actor.dt, nullptr);
    }
    frame();
    EXPECT_FALSE(second != nullptr && alive(&second->actor));
    EXPECT_TRUE(alive(&first->actor));
    EXPECT_EQ(count_of("act 2"), 1) << "the first keeps running";
    // A file that skips the check (a clerk) is made twice.
    Npc_actor* a = spawn(SM_ROW, SM_ID);
    Npc_actor* b = spawn(SM_ROW2, SM_ID);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    frame();
    EXPECT_TRUE(alive(&a->actor));
    EXPECT_TRUE(alive(&b->actor));
}

TEST_F(NpcSpecial, SetupActionReentersTheRunningActionAndRefusesBadOnes) {
    Npc_actor* n = spawn(AB_ROW, AB_ID);
    ASSERT_NE(n, nullptr);
    frame();
    frame();
    Ab_npc* a = ab(&n->actor);
    ASSERT_EQ(a->action, 1);
    // A value neither the init nor the count would give, so the 3 below proves that the init ran
    // again for the action already running.
    a->timer = 50;
    trace().clear();
    ab_setupAction(&n->actor, play(), 1);
    EXPECT_EQ(trace(), seq({"count init"}));
    EXPECT_EQ(a->timer, 3);
    EXPECT_EQ(a->process, ab_count);
    ab_setupAction(&n->actor, play(), 0);
    EXPECT_EQ(a->process, nullptr);
    EXPECT_EQ(a->action, 0);
    trace().clear();
    for (s32 bad : {-1, 2}) {
        // A refused action returns 0 before anything is written: action stays 0 and no init is
        // logged.
        EXPECT_EQ(aNS_setupAction(&n->actor, play(), &ab_actions, bad, &a->action, &a->process), 0);
        EXPECT_EQ(a->action, 0);
    }
    EXPECT_TRUE(trace().empty());
    // Talk states the same way.
    EXPECT_EQ(aNS_setupTalkAction(&n->actor, play(), &ab_talks, 0, &a->talk_state, &a->talk_process), 1);
    EXPECT_EQ(aNS_setupTalkAction(&n->actor, play(), &ab_talks, 0, &a->talk_state, &a->talk_process), 1);
    EXPECT_EQ(count_of("talk init 0"), 2);
    EXPECT_EQ(aNS_setupTalkAction(&n->actor, play(), &ab_talks, 3, &a->talk_state, &a->talk_process), 0);
    EXPECT_EQ(a->talk_state, 0);
    EXPECT_EQ(a->talk_process, ab_talk0);
}

TEST_F(NpcSpecial, RequestingTheRunningSpecialActionDoesNotRestartIt) {
    Npc_actor* n = spawn(AB_ROW, AB_ID);
    ASSERT_NE(n, nullptr);
    frame();
    frame();
    trace().clear();
    aNS_request_special_act(n, aNS_FIELD, 0);
    frame();
    // The repeated request is taken, but only as a data change: phase 1 runs and phase 0 does not,
    // so the idle action and its timer go on.
    EXPECT_EQ(count_of("act 1"), 1);
    EXPECT_EQ(count_of("act 0"), 0);
    // A lower request waits while the special action runs.
    aNS_set_request_act(n, 3, aNPC_ACT_WAIT, 0);
    frame();
    EXPECT_EQ(n->action, aNS_FIELD_SPECIAL_ACT);
}

TEST_F(NpcSpecial, ATalkRunsItsStatesEndsAndTheActRestarts) {
    Npc_actor* n = spawn(AB_ROW, AB_ID);
    ASSERT_NE(n, nullptr);
    frame();
    frame();
    // A marker, set before the talk to see that the flags are the same once it has ended.
    n->condition_flags = 0x0400;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    // If the talk fails to start, the helper returns here all the same, so the capture below is
    // still closed.
    start_talk(n);
    const std::string log = testing::internal::GetCapturedStdout();
    g_pc_verbose = 0;
    EXPECT_NE(log.find("[PC] npc D0C0: talk 12\n"), std::string::npos) << log;
    EXPECT_EQ(count_of("set talk info"), 1);
    EXPECT_EQ(count_of("talk init 0"), 1);
    Ab_npc* a = ab(&n->actor);
    EXPECT_EQ(a->talk_state, 0);
    EXPECT_EQ(n->talk_partner, player_);
    // The first choice goes on with message 10 in state 1.
    ASSERT_TRUE(press_until([&] { return a->talk_state == 1; }));
    EXPECT_EQ(count_of("answered 0"), 1);
    EXPECT_EQ(count_of("talk init 1"), 1);
    // The message may come up by itself or need a press: first 200 frames without a button, then
    // as many with presses.
    ASSERT_TRUE(until([&] { return mMsg_Get_msg_num(w_) == 10; }, 200, 0) ||
                press_until([&] { return mMsg_Get_msg_num(w_) == 10; }, 200));
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return n->talk_state == 0; }, 4));
    // The engine's end fields.
    EXPECT_EQ(n->talk_partner, nullptr);
    EXPECT_EQ(n->greeting_timer, 599);
    EXPECT_EQ(n->condition_flags, 0x0400u);
    EXPECT_EQ(n->action_step, 255);
    // The think main asks for the special action again: it starts afresh.
    trace().clear();
    frame();
    EXPECT_EQ(n->action, aNS_FIELD_SPECIAL_ACT);
    // Like the very first frame from "act 1" on, but with the mains of schedule and think in front
    // instead of their phase 0.
    EXPECT_EQ(trace(), seq({"schedule 1", "think 1", "act 1", "act 0", "count init", "act 2", "count"}));
}

TEST_F(NpcSpecial, ThinkTableStepsSuppressOneRequestAndResumeAfterATalk) {
    Npc_actor* n = spawn(TT_ROW, TT_ID);
    ASSERT_NE(n, nullptr);
    // Names the NPC as the one who speaks to the player, so this talk starts without the A button.
    mPlib_fake_force_speak_actor = &n->actor;
    Tt_npc* t = tt(&n->actor);
    frame();
    EXPECT_EQ(trace(), seq({"tt init 0"}));
    EXPECT_EQ(t->think.step, 0);
    EXPECT_EQ(t->think.resume, 2);
    EXPECT_EQ(t->think.talk_proc, 0);
    EXPECT_EQ(t->think.main, tt_main0);
    EXPECT_EQ(n->talk_request_proc, tt_request_speak);
    EXPECT_EQ(t->think.suppress, 1);
    trace().clear();
    frame();  // shown: the first request is held back
    EXPECT_EQ(trace(), seq({"tt suppressed"}));
    EXPECT_EQ(t->mains[0], 1);
    frame();
    EXPECT_EQ(count_of("tt request"), 1);
    ASSERT_TRUE(until([&] { return n->talk_state == 2; }, 6));
    // Taken once the talk has begun, to be compared after its end.
    const s32 mains = t->mains[0];
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return n->action_step == 2; }, 80));
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return n->talk_state == 0; }, 4));
    EXPECT_EQ(t->mains[0], mains) << "no think main during the talk";
    EXPECT_GT(t->talk_procs, 0);
    EXPECT_EQ(t->think.step, 2) << "the row's resume step";
    EXPECT_EQ(t->think.main, tt_main1);
    EXPECT_EQ(t->think.resume, 0);
    EXPECT_EQ(n->talk_request_proc, tt_request_none);
    // This is step 2's init, not step 0 entered again: row 2 pairs main 1 with init 0.
    EXPECT_EQ(trace().back(), "tt init 0");
    trace().clear();
    frame();
    EXPECT_EQ(trace(), seq({"tt suppressed"}));
    frame();
    // Two frames have passed since the clear and the trace still holds one entry, so the second
    // request was not held back.
    EXPECT_TRUE(trace().size() == 1) << "suppressed once only";
    EXPECT_GT(t->mains[1], 0);
    // A step past the table is refused and nothing changes.
    EXPECT_EQ(aNS_setup_think_proc(&n->actor, play(), &tt_tables, &t->think, 3), 0);
    EXPECT_EQ(t->think.step, 2);
    EXPECT_EQ(aNS_setup_think_proc(&n->actor, play(), &tt_tables, &t->think, 1), 1);
    EXPECT_EQ(t->think.resume, 1);
    EXPECT_EQ(trace().back(), "tt init 1");
}

TEST_F(NpcSpecial, TheSplitMoveRunsTheFilesStepBetweenTheEnginesHalves) {
    Npc_actor* n = spawn(SM_ROW, SM_ID);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->schedule_index, 255) << "no schedule";
    frame();  // the init
    EXPECT_EQ(sm(&n->actor)->steps, 0);
    frame();
    EXPECT_EQ(sm(&n->actor)->steps, 1);
    EXPECT_EQ(sm(&n->actor)->seen_hide, 0) << "the half before applied the hide request";
    EXPECT_EQ(sm(&n->actor)->seen_greeting, 10) << "the half after counts down after the step";
    EXPECT_EQ(n->greeting_timer, 9);
    frame();
    EXPECT_EQ(sm(&n->actor)->steps, 2);
    EXPECT_EQ(sm(&n->actor)->seen_greeting, 9);
}

TEST_F(NpcSpecialHouse, AStateSuppliesTheItemOrTakesTheCodeInTheFrameItSeesIt) {
    Actor* item = make(actor_test::FAKE_BG);
    struct Case {
        u8 supply;
        u8 want_action;
        std::vector<std::string> births;
    } cases[] = {
        {1, aNPC_HACT_HAND_OVER, seq({"birth 8448 7 1"})},
        {0, aNS_HOUSE_TALK_ACT, seq({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.supply);
        // A fresh clip per case, or the holder from the first case would turn down a later birth.
        HandStub::reset(item);
        CLIP(CLIP_HAND_OVER_ITEM) = &HandStub::clip;
        Npc_actor* n = spawn(AB_ROW, AB_ID);
        ASSERT_NE(n, nullptr);
        ab(&n->actor)->supply = c.supply;
        frame();
        frame();
        start_talk(n);
        // State 2 is entered directly, as state 0 would wait for the player's answer.
        ab(&n->actor)->setup_talk(&n->actor, play(), 2);
        trace().clear();
        // Set after the state change, so that the very next frame finds both the state and its
        // code.
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, aNS_CODE_HAND_OVER);
        frame();
        EXPECT_EQ(count_of("code 2"), 1);
        EXPECT_EQ(aNS_timing_code(), 0) << "used up by the engine or taken by the file";
        // The action requested on seeing the code is checked one frame later.
        frame();
        EXPECT_EQ(n->action, c.want_action);
        std::vector<std::string> births;
        for (const std::string& s : trace())
            if (s.rfind("birth", 0) == 0) births.push_back(s);
        EXPECT_EQ(births, c.births);
        mMsg_request_main_forceoff();
        mDemo_Init(play());
        // The old NPC must be gone before the next case spawns the same id, or the birth check
        // would refuse it; the frame after this completes the removal.
        Actor_info_delete(info(), &n->actor, play());
        frame();
        CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
    }
}

TEST_F(NpcSpecial, WaitsEndOnlyOnTheirConditions) {
    Actor* item = make(actor_test::FAKE_BG);
    HandStub::reset(item);
    // The hand-over wait holds the window until no holder is left.
    CLIP(CLIP_HAND_OVER_ITEM) = &HandStub::clip;
    HandStub::clip.holder = player_;
    aNS_wait_handover_init();
    EXPECT_EQ(aNS_wait_handover(), 0);
    HandStub::clip.holder = nullptr;
    EXPECT_EQ(aNS_wait_handover(), 1);
    CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
    EXPECT_EQ(aNS_wait_handover(), 1) << "no hand-over: nothing to wait for";
    // Timing codes: only the one asked for, and a cleared old one.
    struct Code {
        u16 set;
        bool clear;
        u16 want;
        // Code 2 left from before is wiped when clear is set, so the wait for 2 is not met. An
        // empty entry reads 0, so waiting for 0 is met at once.
        s32 met;
    } codes[] = {{2, false, 2, 1}, {3, false, 2, 0}, {2, true, 2, 0}, {0, false, 0, 1}};
    for (const Code& c : codes) {
        mDemo_Set_OrderValue(4, 1, c.set);
        aNS_wait_code_init(c.clear);
        EXPECT_EQ(aNS_wait_code(c.want), c.met) << c.set << " " << c.clear;
    }
    // The menu wait: a refused menu reads closed with nothing chosen, not
    // what an earlier menu left.
    Submenu* s = &play()->submenu;
    s->selected_list[0] = {0x2100, 3};
    // Without a player record the menu is refused, while the selection planted above is still in
    // the list.
    common_data.now_private = nullptr;
    aNS_wait_menu_init(play(), 1, 15, 0);
    // Both start away from the expected 0 and -1, so the checks show that the wait wrote them.
    u16 got = 1;
    s32 pocket = 0;
    EXPECT_EQ(aNS_wait_menu(play(), &got, &pocket), 1);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(pocket, -1);
    // Done takes both menu_kind and open_flag at 0. Pocket 15 then means nothing was chosen:
    // {0x2100, 15} gives item 0 and pocket -1, even though an item is named.
    struct Menu {
        s32 kind;
        u8 open;
        mSM_selected_item chosen;
        s32 done;
        u16 item;
        s32 pocket;
    } menus[] = {
        {1, 0, {0x2100, 3}, 0, 0, -1},   // asked for, not yet open
        {1, 1, {0x2100, 3}, 0, 0, -1},   // open
        {0, 0, {0x2100, 3}, 1, 0x2100, 3},
        {0, 0, {0, 15}, 1, 0, -1},
        {0, 0, {0x2100, 15}, 1, 0, -1},
    };
    for (const Menu& m : menus) {
        s->menu_kind = m.kind;
        s->open_flag = m.open;
        s->selected_list[0] = m.chosen;
        got = 0;
        pocket = -1;
        EXPECT_EQ(aNS_wait_menu(play(), &got, &pocket), m.done);
        EXPECT_EQ(got, m.item);
        EXPECT_EQ(pocket, m.pocket);
    }
}

namespace {
// The engine's answer to each timing code in a talk: hand over, take, or
// leave the code for the file.
struct CodeCase {
    u16 code;
    u8 want_action;
    u16 left;  // the code left in (4, 1) afterwards
};
// The fixture's spawn, frame and delete come in as callbacks, because a free function cannot reach
// its protected members.
void check_codes(const std::vector<CodeCase>& cases, Actor* item,
                 const std::function<Npc_actor*()>& make_talking, const std::function<void()>& frame,
                 const std::function<void(Npc_actor*)>& drop) {
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        HandStub::reset(item);
        CLIP(CLIP_HAND_OVER_ITEM) = &HandStub::clip;
        Npc_actor* n = make_talking();
        ASSERT_NE(n, nullptr);
        // The item to hand over is in its row before the timing code is set, so the frame that
        // sees the code finds both.
        mDemo_Set_OrderValue(aNS_ORDER_ITEM_ROW, 0, 0x2100);
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, c.code);
        // Two frames: one in which the code is seen, one for the action it asks for to be running.
        frame();
        frame();
        EXPECT_EQ(n->action, c.want_action);
        // A code the engine acts on is used up and reads 0; one it does not know stays, for the
        // file's own talk state to take.
        EXPECT_EQ(aNS_timing_code(), c.left);
        drop(n);
    }
}
}  // namespace

TEST_F(NpcSpecial, TimingCodesHandOverOrTakeInTheFieldEngine) {
    Actor* item = make(actor_test::FAKE_BG);
    check_codes(
        {{2, aNPC_ACT_HAND_OVER, 0}, {4, aNPC_ACT_HAND_OVER, 0}, {3, aNPC_ACT_GET, 0}, {5, aNPC_ACT_GET, 0},
         {6, aNS_FIELD_TALK_ACT, 6}, {14, aNS_FIELD_TALK_ACT, 14}},
        item,
        [&]() -> Npc_actor* {
            Npc_actor* n = spawn(AB_ROW, AB_ID);
            // An ASSERT cannot stand in a lambda that returns a value, so the null is passed on
            // and check_codes stops on it.
            if (n == nullptr) return nullptr;
            frame();
            frame();
            start_talk(n);
            return n;
        },
        [&] { frame(); },
        [&](Npc_actor* n) {
            // The window and the demo are ended before the NPC is deleted, so the next case does
            // not start inside this one's talk.
            mMsg_request_main_forceoff();
            mDemo_Init(play());
            Actor_info_delete(info(), &n->actor, play());
            frame();
            CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
        });
}

// The same codes as in the field, answered with the house engine's own action numbers: 2 and 4
// hand over, 3 and 5 take, and 10 is left with the talk action still running.
TEST_F(NpcSpecialHouse, TimingCodesHandOverOrTakeInTheHouseEngine) {
    Actor* item = make(actor_test::FAKE_BG);
    check_codes(
        {{2, aNPC_HACT_HAND_OVER, 0}, {4, aNPC_HACT_HAND_OVER, 0}, {3, aNPC_HACT_GET, 0}, {5, aNPC_HACT_GET, 0},
         {10, aNS_HOUSE_TALK_ACT, 10}},
        item,
        [&]() -> Npc_actor* {
            Npc_actor* n = spawn(AB_ROW, AB_ID);
            if (n == nullptr) return nullptr;
            frame();
            frame();
            start_talk(n);
            return n;
        },
        [&] { frame(); },
        [&](Npc_actor* n) {
            mMsg_request_main_forceoff();
            mDemo_Init(play());
            Actor_info_delete(info(), &n->actor, play());
            frame();
            CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
        });
}
