// The NPC engine's behaviour in the play frame's order (demo frame, request
// list cleared, actors, message window) with the real demo manager and
// message window on the synthetic message archive, the recording player of
// the demo tests, and recording quest-manager and hand-over clips: requests
// and the action step, thinks, schedules, talks of special NPCs and
// villagers, forced calls, the talk demo's codes, group talks and doors.
#include "actor_fixture.h"
#include "services/m_lib.h"
#include "door_house.h"

#include "msg_rig.h"
#include "../../static/Kervane/map_disc.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "Kervane/kervwrap.h"
#include "actor/villagers/ac_npc.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/boot_neighbours.h"
#include "frame/play_neighbours.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "pc_main.h"
#include "pi_test.h"
#include "player/m_player.h"
#include "villagers/m_npc_schedule.h"
#include "actor/quest/ac_quest_manager.h"
#include "bg_item/bg_item.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

using namespace actor_test;

// The recording player of the demo tests (link-time wrappers).
extern s32 mPlib_fake_talk_able;
// Tests point this at the NPC whose talk or speak request is expected to win. SetUp and TearDown
// both null it, so the pointer does not outlive the play actors of one test.
extern Actor* mPlib_fake_force_speak_actor;
extern s32 mPlib_fake_main_index;

namespace {

// One shared log for the recording callbacks and clips, so a test can compare the order of calls
// across them. It outlives a test, which is why SetUp clears it; many tests clear it again just
// before the frame they want to look at.
std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}
void note(const std::string& s) { trace().push_back(s); }
// Works because the Actor sits at the very start of Npc_actor. The larger structs below keep their
// Npc_actor first for the same reason, so one pointer serves as all three types.
Npc_actor* npc_of(Actor* a) { return reinterpret_cast<Npc_actor*>(a); }
// Looks the slot up on each call instead of keeping the pointer, so the helpers below follow
// whatever clip is installed at that moment.
const Npc_clip* nclip() { return static_cast<const Npc_clip*>(CLIP(CLIP_NPC)); }

// ---- a special NPC file in the act-based style --------------------------------
struct Sp_npc {
    // Must stay the first member: the engine hands out Actor pointers, and sp() and npc_of() cast
    // them without adjusting the address.
    Npc_actor npc;
    // With 0 the request callback still leaves its note but files no demo, so a test can count the
    // calls without starting a talk.
    s32 talk_kind;  // the demo its talk request files (0: none)
    // Filled in by sp_ct; read later, when the demo runs sp_set_talk_info.
    s32 msg;
    u8 no_init;     // runs with no talk init
};
Sp_npc* sp(Actor* a) { return reinterpret_cast<Sp_npc*>(a); }

// The phases, as the action step test shows them: 1 takes the data of a request, 0 starts the
// action, 2 is the frame's main. Phase 1 names object kind 1, the player, which is why act_obj is
// the player after the first frame.
void sp_act(Actor* a, Game_play*, s32 phase) {
    note("act " + std::to_string(phase));
    if (phase == 1) npc_of(a)->act_obj_kind = 1;
}
// Keeps the special action alive. Phase 0 installs the action function and then asks for the
// action; the other phases ask again once the action has ended. The request fields are written
// directly, without the priority comparison of aNPC_set_request_act, so a weaker request already
// filed in the frame is overwritten.
void sp_think(Actor* a, Game_play* p, s32 phase) {
    Npc_actor* n = npc_of(a);
    if (phase == 0) {
        // Has to be in place before the request is carried out, since action 24 is run through
        // this pointer.
        n->special_act_proc = sp_act;
        n->request_priority = 4;
        n->request_act = aNPC_ACT_SPECIAL;
        n->request_type = 0;
    } else if (n->action_step == 255) {
        // Step 255 marks an ended action, whose priority has dropped to 0. The talk test relies on
        // this branch: after a talk the special action starts afresh with phases 1, 0 and 2.
        n->request_priority = 4;
        n->request_act = aNPC_ACT_SPECIAL;
        n->request_type = 0;
    }
    (void)p;
}
// Phase 0 installs the think, asks to be shown and starts the think. Later phases run the
// interrupt check first, with -1 meaning the current think, and go on to the think's main only
// when that check answers 0. A talk or a pitfall therefore holds the main back.
void sp_schedule(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) {
        npc_of(a)->special_think_proc = sp_think;
        npc_of(a)->hide_request = 0;
        nclip()->think_proc(a, p, aNPC_THINK_SPECIAL, 0);
    } else if (nclip()->think_proc(a, p, -1, 1) == 0) {
        nclip()->think_proc(a, p, -1, 2);
    }
}
// Handed to mDemo_Request as the set-up callback. It runs when the demo is chosen, not when the
// request is filed, so its note marks the frame in which the talk really begins.
void sp_set_talk_info(Actor* a) {
    note("set talk info");
    mDemo_Set_msg_num(sp(a)->msg);
}
void sp_talk_request(Actor* a, Game_play*) {
    note("request");
    if (sp(a)->talk_kind != 0) mDemo_Request(sp(a)->talk_kind, a, sp_set_talk_info);
}
// The engine repeats this call until it answers 1. Answering 1 at once means a talk shows exactly
// one "init" note, even while the NPC still waits for the speaker flag.
s32 sp_talk_init(Actor*, Game_play*) {
    note("init");
    mDemo_Set_ListenAble();
    return 1;
}
// Answers 1 as soon as the demo of the requested kind no longer runs for this actor; until then
// the talk action keeps asking, which leaves an "end check" note for each call.
s32 sp_talk_end(Actor* a, Game_play*) {
    note("end check");
    return mDemo_Check(sp(a)->talk_kind, a) ? 0 : 1;
}
void sp_move(Actor* a, Game_play* p) { nclip()->actor_move(a, p); }
void sp_draw(Actor*, Game_play*) {}
// Not const, because the schedule tests change schedule_kind before they spawn; SetUp writes the
// whole record anew so that the change does not reach the next test.
Npc_ct_data sp_ct_data = {sp_move, sp_draw, 5, sp_talk_request, sp_talk_init, sp_talk_end, 0};
// Nothing may be set up unless the birth check answers 1. The special schedule function is
// installed before actor_ct, so that it is there when kind 5 is taken; with another kind it is
// left alone and the engine's own schedules are used.
void sp_ct(Actor* a, Game_play* p) {
    if (nclip()->actor_birth_check(a, p) != 1) return;
    if (sp_ct_data.schedule_kind == 5) npc_of(a)->special_schedule_proc = sp_schedule;
    nclip()->actor_ct(a, p, &sp_ct_data);
    sp(a)->msg = 10;
}
void sp_dt(Actor* a, Game_play* p) { nclip()->actor_dt(a, p); }
void sp_init(Actor* a, Game_play* p) { nclip()->actor_init(a, p); }
void sp_save(Actor*, Game_play*) {}

// ---- a special NPC file in the think-table style --------------------------------
// Steps: think main, talk request, resume step. Step 0 waits to be spoken
// to (speak demo); after its talk it resumes at step 1, which asks for none.
struct Tt_npc {
    // First member for the same reason as in Sp_npc.
    Npc_actor npc;
    u8 step;
    // The step tt_talk_end moves to when the current talk is over.
    u8 resume;
    // One-shot brake: set on entering a step, spent by the first request call, which then files
    // nothing.
    u8 suppress;
    // Counts the think's calls after phase 0, so a test can show that the count stands still
    // during a talk and grows again afterwards.
    s32 mains;
};
Tt_npc* tt(Actor* a) { return reinterpret_cast<Tt_npc*>(a); }
void tt_set_talk_info(Actor*) { mDemo_Set_msg_num(10); }
// The first call after a step change just clears the brake. For a new NPC the first frame starts
// the think, the second spends the brake and the third can file the request.
void tt_request_speak(Actor* a, Game_play*) {
    if (tt(a)->suppress) {
        tt(a)->suppress = 0;
        return;
    }
    note("tt request");
    mDemo_Request(mDemo_TYPE_SPEAK, a, tt_set_talk_info);
}
void tt_request_none(Actor*, Game_play*) {}
// Enters a step by loading its row from the two tables: step 0 gives the speak request and resume
// 1, step 1 gives no request and resume 1. The tables have two entries, so step must be 0 or 1.
// Step 1 resumes at itself, so the NPC stays quiet after its first talk.
void tt_setup_think(Actor* a, u8 step) {
    static const aNPC_actor_proc requests[2] = {tt_request_speak, tt_request_none};
    static const u8 resume[2] = {1, 1};
    tt(a)->step = step;
    tt(a)->resume = resume[step];
    npc_of(a)->talk_request_proc = requests[step];
    tt(a)->suppress = 1;
    note("tt step " + std::to_string(step));
}
void tt_think(Actor* a, Game_play*, s32 phase) {
    if (phase == 0) tt_setup_think(a, 0);
    else tt(a)->mains++;
}
// Same order as sp_schedule: interrupt check first, main only when it answers 0. The unchanged
// mains count during a talk depends on it.
void tt_schedule(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) {
        npc_of(a)->special_think_proc = tt_think;
        npc_of(a)->hide_request = 0;
        nclip()->think_proc(a, p, aNPC_THINK_SPECIAL, 0);
    } else if (nclip()->think_proc(a, p, -1, 1) == 0) {
        nclip()->think_proc(a, p, -1, 2);
    }
}
s32 tt_talk_init(Actor*, Game_play*) {
    mDemo_Set_ListenAble();
    return 1;
}
// Checks both demo kinds, so it also covers a talk the player opened with the button. The step is
// changed before 1 is returned: the request function is already the silent one when the engine
// leaves the talk, otherwise step 0 would ask for the next talk straight away.
s32 tt_talk_end(Actor* a, Game_play*) {
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return 0;
    tt_setup_think(a, tt(a)->resume);
    return 1;
}
void tt_move(Actor* a, Game_play* p) { nclip()->actor_move(a, p); }
void tt_draw(Actor*, Game_play*) {}
const Npc_ct_data tt_ct_data = {tt_move, tt_draw, 5, tt_request_speak, tt_talk_init, tt_talk_end, 0};
void tt_ct(Actor* a, Game_play* p) {
    if (nclip()->actor_birth_check(a, p) != 1) return;
    npc_of(a)->special_schedule_proc = tt_schedule;
    nclip()->actor_ct(a, p, &tt_ct_data);
    // -1 means that the NPC never greets; the end of a talk leaves it at -1, while another value
    // is set back to 600.
    npc_of(a)->greeting_timer = -1;
}
void tt_dt(Actor* a, Game_play* p) { nclip()->actor_dt(a, p); }
void tt_init(Actor* a, Game_play* p) { nclip()->actor_init(a, p); }

// ---- the quest manager, as its clip answers a villager ---------------------------
struct QuestStub {
    // The villager whose talk was set up; talk_start and talk_check answer 0 to anyone else.
    static inline Actor* client;
    // 0 is idle, 2 a talk that has started, 3 a talk whose demo has ended but which the villager
    // has not yet collected. The way is 0, 2, 3 and back to 0.
    static inline s32 mode;
    static inline s32 msg = 10;
    // Runs when the demo picks the villager's request, and fixes client before talk_start can be
    // asked about it.
    static void setup(Actor* v) {
        note("quest set-up");
        client = v;
        mDemo_Set_msg_num(msg);
    }
    // Asked repeatedly by the villager. The first call files the demo request and answers 0; once
    // the demo runs for this villager it answers 1, which tells the engine that a talk has begun.
    // After the listener flag is set, or in any mode but 0, the answer is 0 again.
    static s32 talk_request(Actor* v) {
        if (mode != 0) return 0;
        if (!mDemo_Check(mDemo_TYPE_TALK, v)) {
            mDemo_Request(mDemo_TYPE_TALK, v, setup);
            return 0;
        }
        return mDemo_Check_ListenAble() ? 0 : 1;
    }
    // Starts the talk once: the demo must run for the client, the speaker must be able and the
    // listener flag must still be down. Until the speaker is able it returns 0 and leaves no note,
    // which the villager test uses to show the waiting.
    static s32 talk_start(Actor* v) {
        if (mode != 0 || v != client || !mDemo_Check(mDemo_TYPE_TALK, v) || mDemo_Check_ListenAble() ||
            !mDemo_Check_SpeakerAble())
            return 0;
        note("quest start");
        // Raising the listener flag and leaving mode 0 both make a second start impossible.
        mDemo_Set_ListenAble();
        mode = 2;
        return 1;
    }
    // Notices the end of the talk in two steps. Mode 2 turns to 3 when the client's demo is gone;
    // then the client gets a single 1, provided that it is no longer the talk actor, and the state
    // goes back to idle for the next talk.
    static s32 talk_check(Actor* v) {
        if (mode == 2 && !mDemo_Check(mDemo_TYPE_TALK, client)) mode = 3;
        if (v != client || mode != 3 || mDemo_Get_talk_actor() == v) return 0;
        note("quest check");
        client = nullptr;
        mode = 0;
        return 1;
    }
    static inline Quest_manager_clip clip = {talk_request, talk_start, talk_check, nullptr, nullptr, nullptr};
};

// ---- the hand-over item, as its clip answers ------------------------------------
struct HandStub {
    static inline HandOverItem_clip clip;
    // The actor the item is being held out to. A test sets it to allow a take-over, and
    // change_holder refuses everyone else.
    static inline Actor* partner;
    // The note is written before the check, so a refused birth shows up in the log too. Birth is
    // refused while someone holds the item, hence tests clear holder before they ask for a second
    // hand-over.
    static Actor* birth(u16 item, s32 kind, s32 value, Actor* holder) {
        note("birth " + std::to_string(item) + " " + std::to_string(kind) + " " + std::to_string(value));
        if (clip.holder != nullptr) return nullptr;
        clip.holder = holder;
        clip.request_mode = 0;
        return clip.item_actor;
    }
    // A take-over needs both the right partner and an item held out, in mode 2 or 10. On success
    // the two actors swap roles: with the NPC holding and the player as partner, the player
    // becomes holder, the NPC becomes partner and the mode goes to 3. Refusals leave no note, so
    // polling does not fill the log.
    static Actor* change_holder(Actor* holder) {
        if (holder != partner || (clip.request_mode != 2 && clip.request_mode != 10)) return nullptr;
        note("master");
        partner = clip.holder;
        clip.holder = holder;
        clip.request_mode = 3;
        return clip.item_actor;
    }
    // Mode changes are accepted from the current holder alone, so an actor that has given the item
    // away can no longer steer it.
    static s32 change_mode(Actor* actor, s32 mode) {
        if (actor != clip.holder) return 0;
        note("mode " + std::to_string(mode));
        clip.request_mode = (u8)mode;
        return 1;
    }
    // Wipes the state left by an earlier test and puts the functions back, as the members are
    // static. Call it before putting the clip in its slot.
    static void reset(Actor* item_actor) {
        clip = {};
        clip.birth_proc = birth;
        clip.chg_master_proc = change_holder;
        clip.chg_request_mode_proc = change_mode;
        clip.item_actor = item_actor;
        partner = nullptr;
    }
};


// SetUp pairs these profile rows with the ids below: SP_ROW with SP_ID, SP_ROW2 with SP_ID2 and
// TT_ROW with TT_ID. The two SP rows share the same functions.
enum : s16 { SP_ROW = 210, SP_ROW2 = 211, TT_ROW = 212 };
enum : u16 { SP_ID = 0xD0B0, SP_ID2 = 0xD0B1, TT_ID = 0xD0B2 };

// Builds a play scene with a player, the NPC control actor and draw rows for the ids in use, and
// steps it frame by frame. Derived fixtures choose the indoor variant through house_ or add the
// message archive.
class NpcBehaviour : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        trace().clear();
        common_data.player_no = 0;
        // With no schedule record a villager takes the field schedule, so tests that need another
        // one must fill a record themselves.
        std::memset(common_data.npc_schedule, 0, sizeof(common_data.npc_schedule));
        mEv_SetTitleDemo(0);
        mPlib_fake_talk_able = 1;
        mPlib_fake_force_speak_actor = nullptr;
        mPlib_fake_main_index = 0;
        sp_ct_data = {sp_move, sp_draw, 5, sp_talk_request, sp_talk_init, sp_talk_end, 0};
        QuestStub::client = nullptr;
        QuestStub::mode = 0;
        // Has to exist before a test makes house actors from door_house::kRows, and is released
        // after the base fixture has torn the scene down.
        houses_.emplace();
        for (u16 id = 0xE000; id < 0xE004; id++) add_row(id);
        add_row(SP_ID);
        add_row(SP_ID2);
        add_row(TT_ID);
        // A raw pointer into the vector, so it is taken after the last add_row; a later push_back
        // could move the storage and leave it dangling.
        aNPC_draw_rows = rows_.data();
        aNPC_draw_row_count = (s32)rows_.size();
        for (auto [row, id] : {std::pair{SP_ROW, SP_ID}, std::pair{SP_ROW2, SP_ID2}}) {
            // The size is that of the derived struct, not of Npc_actor, because the extra members
            // behind the NPC need room in the actor's memory.
            Actor_profile* p = add_profile(row, ACTOR_PART_NPC, 0, sizeof(Sp_npc));
            *p = Actor_profile{row, ACTOR_PART_NPC, 0, 0, id, 3, {}, sizeof(Sp_npc), sp_ct, sp_dt, sp_init, sp_draw,
                               sp_save};
        }
        Actor_profile* tp = add_profile(TT_ROW, ACTOR_PART_NPC, 0, sizeof(Tt_npc));
        *tp = Actor_profile{TT_ROW, ACTOR_PART_NPC, 0, 0, TT_ID, 3, {}, sizeof(Tt_npc), tt_ct, tt_dt, tt_init, tt_draw,
                            sp_save};
        player_ = make(FAKE_PLAYER, 0, -1, -1, 0, 0);  // facing +z
        mDemo_Init(play());
        Init_Camera2(play());
        // house_ decides between the indoor and the field control actor, so a derived fixture must
        // set it before this SetUp runs.
        control_ = make(house_ ? aNPC_CTRL_HOUSE_ROW : aNPC_CTRL_PROFILE);
        w_ = mMsg_Get_base_window_p();
    }
    void TearDown() override {
        // The clip slots are global and would otherwise carry a test's clip into the next one.
        CLIP(CLIP_QUEST_MANAGER) = nullptr;
        CLIP(CLIP_HAND_OVER_ITEM) = nullptr;
        mMsg_request_main_forceoff();
        mDemo_Init(nullptr);
        mPlib_fake_force_speak_actor = nullptr;
        mPlib_fake_main_index = 0;
        mEv_SetTitleDemo(-1);
        // The rows live in this fixture's vector, so the global pointer has to go before the
        // fixture does.
        aNPC_draw_rows = nullptr;
        aNPC_draw_row_count = 0;
        std::memset(common_data.npc_schedule, 0, sizeof(common_data.npc_schedule));
        PlayFixture::TearDown();
        houses_.reset();
    }
    void add_row(u16 id) {
        aNPC_draw_row r = {};
        r.npc_id = id;
        r.data.accessory_kind = 0xFFFF;
        rows_.push_back(r);
    }
    // An NPC made by id in front of the player (z 30), facing it.
    Npc_actor* spawn(u16 id, f32 z = 30.0f) {
        // Two ways to make the NPC. Without a set-up function in the clip the actor is made
        // directly from its profile row at the wanted z; with one, the engine's own set-up is used
        // and the result is looked up and moved afterwards. Both return null on failure.
        if (nclip()->setupActor_proc == nullptr) {
            // Ids outside the three special ones, such as the villagers from 0xE000, use the
            // normal NPC profile.
            const s16 row = id == SP_ID ? static_cast<s16>(SP_ROW) : id == SP_ID2 ? static_cast<s16>(SP_ROW2) : id == TT_ID ? static_cast<s16>(TT_ROW) : static_cast<s16>(aNPC_NORMAL_PROFILE);
            Actor* a = make(row, id, -1, -1, 0, z);
            return a != nullptr ? npc_of(a) : nullptr;
        }
        if (nclip()->setupActor_proc(play(), id, -1, -1, 0, -1, -1, 0, 0) != 1) return nullptr;
        // The set-up function returns a status and no pointer, so the new NPC is taken from the
        // head of the NPC list.
        Npc_actor* n = npc_of(info()->list[ACTOR_PART_NPC].head);
        n->actor.world.position.z = z;
        // 0x8000 is half a turn: the player looks along +z, so the NPC looks back along -z. World
        // angle and shape angle are set together so that body and movement agree from the start.
        n->actor.world.angle.y = n->actor.shape_info.rot.y = (s16)0x8000;
        return n;
    }
    // One play frame in the scene's order.
    void frame(u16 trigger = 0) {
        // The same button value goes to the pad, for the actors and the demo, and to the window at
        // the end of the frame.
        play()->game.pads[0].pressed.button = trigger;
        // The demo picks among the requests the actors filed in the previous frame. A request
        // filed in one frame therefore takes effect in the next, which is why many tests step two
        // frames.
        mDemo_frame(play());
        // Comes after the demo has chosen and before the actors run: earlier would lose last
        // frame's requests, later would lose the new ones.
        mDemo_stock_clear();
        Actor_info_call_actor(play(), info());
        mMsg_window_frame(w_, trigger);
    }
    // Frames until the condition holds; false when it never did.
    bool until(const std::function<bool()>& done, s32 limit = 400, u16 trigger = 0) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last. A caller waiting for a state that an earlier step may have
        // left behind must first step a frame itself.
        for (s32 i = 0; i < limit; i++) {
            if (done()) return true;
            frame(trigger);
        }
        return done();
    }
    // Presses A through the open window until the demo has ended.
    bool talk_through() {
        for (s32 f = 0; f < 400; f++) {
            if (!mDemo_CheckDemo()) return true;
            // Presses A in one frame out of four, at f = 3, 7, 11 and so on, so the window sees
            // separate presses with released frames between them. 400 frames give at most 100
            // presses.
            frame(f % 4 == 3 ? BUTTON_A : 0);
        }
        return false;
    }

    // Read by SetUp when it chooses the control actor; changing it later has no effect on the
    // scene.
    bool house_ = false;
    std::optional<door_house::Rows> houses_;
    // Owns the memory behind aNPC_draw_rows for the length of the test.
    std::vector<aNPC_draw_row> rows_;
    Actor* player_ = nullptr;
    Actor* control_ = nullptr;
    Msg_window* w_ = nullptr;
};

// The same with the message archive loaded, so that talk windows open.
class NpcTalk : public NpcBehaviour {
protected:
    void SetUp() override {
        NpcBehaviour::SetUp();
        // Replaces the base window found by the parent SetUp, so frame() drives the window that
        // has the archive behind it.
        w_ = rig.open();
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override {
        // Undone in reverse: the rig closes while the scene it was opened in still exists.
        rig.close();
        NpcBehaviour::TearDown();
    }
    MsgRig rig;
};

std::vector<std::string> acts(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

}  // namespace

// ---- requests and the action step ------------------------------------------------

TEST_F(NpcBehaviour, RequestsAndTheActionStep) {
    // No frame is run here. The test calls aNPC_action_step directly, so no think adds requests of
    // its own and each log entry comes from the request under test.
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    n->special_act_proc = sp_act;
    auto req = [&](u8 prio, u8 act) {
        n->request_priority = prio;
        n->request_act = act;
        n->request_type = 0;
    };
    // The rows build on each other: action, priority and step are carried from one to the next, so
    // their order must not change. For example, the row that ends the action brings the priority
    // from 4 to 0, and only then can the request of priority 1 get through.
    struct Step {
        const char* what;
        std::function<void()> before;
        std::vector<std::string> trace;
        u8 action, priority, step;
    } steps[] = {
        {"first request: change, init, main", [&] { req(4, 24); }, acts({"act 1", "act 0", "act 2"}), 24, 4, 0},
        {"no request: main only", [] {}, acts({"act 2"}), 24, 4, 0},
        {"equal priority takes over: the same action takes the data only", [&] { req(4, 24); },
         acts({"act 1", "act 2"}), 24, 4, 0},
        {"lower priority waits", [&] { req(3, 0); }, acts({"act 2"}), 24, 4, 0},
        {"an index past the table is refused", [&] { req(9, 25); }, acts({"act 2"}), 24, 4, 0},
        {"the action ends: priority drops", [&] { n->action_step = 255; }, acts({}), 24, 0, 255},
        {"the same action after its end starts afresh", [&] { req(1, 24); }, acts({"act 1", "act 0", "act 2"}), 24,
         1, 0},
        {"a higher request takes over another action", [&] { req(2, 0); }, acts({}), 0, 2, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        trace().clear();
        s.before();
        aNPC_action_step(n, play());
        EXPECT_EQ(trace(), s.trace);
        EXPECT_EQ(n->action, s.action);
        EXPECT_EQ(n->action_priority, s.priority);
        EXPECT_EQ(n->action_step, s.step);
        // A request is used up by the step whether it was taken, too weak or out of range; it does
        // not wait for a better moment.
        EXPECT_EQ(n->request_priority, 0);
    }
    // The last row went from action 24 to 0, so the one left behind is remembered.
    EXPECT_EQ(n->prev_action, 24);

    // The frame keeps its highest request; an equal one replaces it.
    n->request_priority = 0;
    // Filing follows the same rule as taking over: 3 beats the empty 0, 2 loses to 3 and changes
    // nothing, and a second 3 replaces action, type and data.
    EXPECT_EQ(aNPC_set_request_act(n, 3, 1, 0, nullptr), 1);
    EXPECT_EQ(aNPC_set_request_act(n, 2, 3, 0, nullptr), 0);
    EXPECT_EQ(n->request_act, 1);
    EXPECT_EQ(aNPC_set_request_act(n, 3, 4, 2, nullptr), 1);
    EXPECT_EQ(n->request_act, 4);
    EXPECT_EQ(n->request_type, 2);
}

TEST_F(NpcBehaviour, TheActionsObjectFollowsItsKind) {
    Npc_actor* n = spawn(SP_ID);
    Npc_actor* other = spawn(0xE002, 200.0f);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(other, nullptr);
    Actor* given = make(FAKE_BG);
    struct Case {
        const char* what;
        u8 kind;
        u16 id;
        Actor* preset;
        Actor* want;
    } cases[] = {
        {"the player", 1, 0, nullptr, player_},
        {"an NPC by id", 3, 0xE002, nullptr, &other->actor},
        {"an id nobody has", 3, 0xE003, nullptr, nullptr},
        {"a given actor", 6, 0, given, given},
        {"none", 0, 0, nullptr, nullptr},
        {"the player again after none", 1, 0, nullptr, player_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Kind 6 keeps the object that is already in act_obj, so that row places it there first.
        if (c.preset != nullptr) n->act_obj = c.preset;
        Npc_request_data d = {};
        d.kind = c.kind;
        d.id = c.id;
        n->request_priority = 0;
        // All rows use the same action at the same priority, so after the first one they pass
        // through the path that takes new data without restarting the action. The object must be
        // worked out there too.
        ASSERT_EQ(aNPC_set_request_act(n, 4, aNPC_ACT_SEARCH_TURN, 0, &d), 1);
        aNPC_action_step(n, play());
        EXPECT_EQ(n->act_obj, c.want);
    }
    // The same kind and id find the object again once its pointer was dropped.
    n->act_obj = nullptr;
    // Kind and id equal those of the last row. The lookup must not be skipped as unchanged,
    // because the pointer itself is gone.
    Npc_request_data d = {};
    d.kind = 1;
    ASSERT_EQ(aNPC_set_request_act(n, 4, aNPC_ACT_SEARCH_TURN, 0, &d), 1);
    aNPC_action_step(n, play());
    EXPECT_EQ(n->act_obj, player_);
}

TEST_F(NpcBehaviour, WalkStopsAtItsDistanceAndTurnsEnd) {
    Npc_actor* n = spawn(0xE001);
    ASSERT_NE(n, nullptr);
    frame();
    frame();
    // 255 is no schedule, so no think runs that could file requests over the ones made by hand.
    n->schedule_index = 255;  // driven by hand
    n->bg_check_mode = 0;
    n->range_kind = 0;
    n->actor.world.position = {0, 0, 0};
    struct Case {
        s16 stop;
        // Together with the lower bound below this gives a window of 4 units. Stop distance 10
        // must leave more than 6 and at most 10, so x ends from 140 to just under 144; distance 0
        // falls back to the engine's own value and must leave more than 68 and at most 72.
        f32 want_far;  // the distance left must be at most this
    } cases[] = {{0, 72.0f}, {10, 10.0f}};
    for (const Case& c : cases) {
        n->actor.world.position = {0, 0, 0};
        n->actor.speed = 0;
        Npc_request_data d = {};
        d.x = 150;  // within the view: culled actors do not move
        d.z = 0;
        d.stop_dist = c.stop;
        n->request_priority = 0;
        aNPC_set_request_act(n, 2, aNPC_ACT_WALK, 3, &d);
        // Lets the engine take the new request first. In the second round the walk of the first
        // still stands at step 255, and the wait below would otherwise succeed at once on the old
        // result.
        frame();
        ASSERT_TRUE(until([&] { return n->action == aNPC_ACT_WALK && n->action_step == 255; }))
            << n->actor.world.position.x << " " << n->actor.world.position.z << " act " << (int)n->action << " step "
            << (int)n->action_step << " speed " << n->actor.speed << " angle " << n->actor.world.angle.y;
        const f32 left = 150.0f - n->actor.world.position.x;
        EXPECT_LE(left, c.want_far) << c.stop;
        EXPECT_GT(left, c.want_far - 4.0f) << c.stop;
        EXPECT_EQ(n->speed_target, 0.0f);
    }
    // A turn toward a point ends facing it.
    Npc_request_data d = {};
    d.x = 0;
    d.z = 1000;
    n->request_priority = 0;
    aNPC_set_request_act(n, 2, aNPC_ACT_TURN, 3, &d);
    frame();
    ASSERT_TRUE(until([&] { return n->action == aNPC_ACT_TURN && n->action_step == 255; }));
    const xyz_t far_point = {0, 0, 1000};
    const s16 toward = search_position_angleY(&n->actor.world.position, &far_point);
    // The cast to s16 wraps the difference, so two angles on either side of the half turn count as
    // close: 0x7FF0 against -0x7FF0 gives 65504, which wraps to -32. The limit of 0x100 is about
    // 1.4 degrees.
    EXPECT_LT(std::abs((s32)(s16)(n->actor.world.angle.y - toward)), 0x100);
}

// ---- thinks --------------------------------------------------------------------

TEST_F(NpcBehaviour, ThinkPhasesAndTheirReturns) {
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    frame();
    // Both fields are given the opposite of what phase 0 should leave, so the checks below prove
    // that starting a think really resets them.
    n->think_interrupts = 0;
    n->think_done = 1;
    EXPECT_EQ(aNPC_think_proc(&n->actor, play(), aNPC_THINK_WAIT, 0), 0);
    EXPECT_EQ(n->think_interrupts, 15);
    EXPECT_EQ(n->think_idx, aNPC_THINK_WAIT);
    EXPECT_EQ(n->think_done, 0);
    EXPECT_EQ(n->request_act, aNPC_ACT_WAIT) << "the wait think asks for the wait action";
    struct Case {
        const char* what;
        u8 talk_state;
        s32 want;
        u8 request_priority;
    } cases[] = {
        {"nothing to interrupt", 0, 0, 0},
        {"a talk began: the talk action is asked for", 1, 1, 4},
        {"a talk runs", 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        n->request_priority = 0;
        n->talk_state = c.talk_state;
        // -1 keeps the current think and phase 1 is the interrupt check. Its answer 1 tells the
        // schedule to skip the main. While a talk runs it still answers 1 but files nothing, as
        // the talk action is already there.
        EXPECT_EQ(aNPC_think_proc(&n->actor, play(), -1, 1), c.want);
        EXPECT_EQ(n->request_priority, c.request_priority);
        if (c.request_priority) { EXPECT_EQ(n->request_act, n->talk_act); }
    }
    n->talk_state = 0;
    EXPECT_EQ(aNPC_think_proc(&n->actor, play(), -1, 2), 0);
    // Indexes past the variant's table are refused; the think stays.
    for (s32 bad : {10, 99, -2}) {
        // -1 is missing from the list on purpose: it stands for the current think and is valid.
        EXPECT_EQ(aNPC_think_proc(&n->actor, play(), bad, 0), 0);
        EXPECT_EQ(n->think_idx, aNPC_THINK_WAIT) << bad;
    }
    aNPC_think_proc(&n->actor, play(), aNPC_THINK_SPECIAL, 0);
    EXPECT_EQ(n->think_idx, aNPC_THINK_SPECIAL);
    // Schedules past the table are refused too.
    aNPC_chg_schedule(&n->actor, play(), 7);
    // The special NPC got this schedule at construction, and the refused change leaves it there.
    EXPECT_EQ(n->schedule_index, aNPC_SCHED_SPECIAL);
}

// ---- the special NPC frame ------------------------------------------------------

TEST_F(NpcBehaviour, TheSpecialNpcsFirstFrames) {
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    // A new NPC is hidden and has no action until its schedule has run.
    EXPECT_EQ(n->hide_now, 1);
    EXPECT_EQ(n->action, 255);
    EXPECT_EQ(n->schedule_index, aNPC_SCHED_SPECIAL);
    trace().clear();
    frame();  // init: wait asked at 1, the think asks the special action at 4 and takes it
    // The log shows that the wait request of priority 1 never reached an action: the special one
    // at 4 replaced it within the same frame. There is no "request" note yet, as a hidden NPC does
    // not ask for talks.
    EXPECT_EQ(trace(), acts({"act 1", "act 0", "act 2"}));
    EXPECT_EQ(n->action, aNPC_ACT_SPECIAL);
    EXPECT_EQ(n->action_priority, 4);
    EXPECT_EQ(n->act_obj, player_);
    EXPECT_EQ(n->hide_now, 1);
    EXPECT_EQ(n->hide_request, 0);
    trace().clear();
    frame();
    // hide_request was cleared by the schedule in the first frame, but hide_now follows it one
    // frame later. Talk requests start in that same frame.
    EXPECT_EQ(n->hide_now, 0);
    EXPECT_EQ(trace(), acts({"act 2", "request"}));
    // A re-request while it runs calls phase 1 only.
    trace().clear();
    n->request_priority = 4;
    n->request_act = aNPC_ACT_SPECIAL;
    frame();
    EXPECT_EQ(trace(), acts({"act 1", "act 2", "request"}));
}

TEST_F(NpcBehaviour, ScheduleKindsOfTheConstructionRecord) {
    struct Case {
        s32 kind;
        u8 want;
        s32 think;  // the think its schedule starts
    } cases[] = {{2, 3, aNPC_THINK_WAIT}, {3, 4, aNPC_THINK_WANDER}, {4, 5, aNPC_THINK_WANDER2},
                 {5, 6, aNPC_THINK_SPECIAL}, {0, 255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Set before the spawn, as the constructor reads it. Kind 0 starts no schedule: the index
        // stays 255, nobody clears the hide request and the NPC stays hidden.
        sp_ct_data.schedule_kind = c.kind;
        Npc_actor* n = spawn(SP_ID);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->schedule_index, c.want);
        frame();
        frame();
        EXPECT_EQ(n->think_idx, c.think);
        EXPECT_EQ(n->hide_now, c.kind == 0 ? 1 : 0) << "shown by its schedule";
        // Removes the NPC so that the next kind starts in a scene with no other NPC.
        Actor_info_delete(info(), &n->actor, play());
    }
}

class NpcHouse : public NpcBehaviour {
protected:
    void SetUp() override {
        house_ = true;
        NpcBehaviour::SetUp();
    }
};

TEST_F(NpcHouse, WalkWanderIndoorsIsWanderAndTheTablesAreTheHouses) {
    sp_ct_data.schedule_kind = 4;
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    // Outdoors kind 4 gives schedule 5 with the second wander think; indoors the same kind falls
    // back to the plain wander schedule.
    EXPECT_EQ(n->schedule_index, aNPC_SCHED_WANDER);
    EXPECT_EQ(n->talk_act, 5);
    frame();
    EXPECT_EQ(n->think_idx, aNPC_HTHINK_WANDER);
    // House actions end at 16: 17 is refused.
    n->request_priority = 9;
    n->request_act = 17;
    const u8 before = n->action;
    aNPC_action_step(n, play());
    EXPECT_EQ(n->action, before);
    // Index 7 is refused here in the same way as 10 is in the field variant: the tables differ in
    // length, and each variant checks against its own.
    EXPECT_EQ(aNPC_think_proc(&n->actor, play(), 7, 0), 0);
    EXPECT_EQ(n->think_idx, aNPC_HTHINK_WANDER);
}

// ---- villagers' schedules -----------------------------------------------------------

TEST_F(NpcBehaviour, AVillagerFollowsItsScheduleRecord) {
    Npc_actor* v = spawn(0xE001);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->schedule_index, aNPC_SCHED_FIELD) << "no record: the field, as in the title demo";
    Npc_schedule& rec = common_data.npc_schedule[3];
    rec.villager = &Save_Get(animals)[3];
    // The schedule record and the NPC are tied together by pointing at the same villager record;
    // both pointers must be set for the NPC to follow current_kind.
    rec.current_kind = mNPS_KIND_FIELD;
    v->animal_info = &Save_Get(animals)[3];
    Save_Get(animals)[3].home_block_x = 0xFF;  // no house to walk to
    frame();
    frame();
    EXPECT_EQ(v->hide_now, 0);
    EXPECT_EQ(v->think_idx, aNPC_THINK_WANDER);
    // It wanders: waits, then walks somewhere and back to a wait.
    bool walked = false;
    // walked is latched inside the condition, so a walk seen in a single frame counts even if the
    // NPC is waiting again later.
    until([&] { return walked = walked || v->action == aNPC_ACT_WALK; }, 600);
    EXPECT_TRUE(walked);

    // Home time: straight to the door, whose request no house takes: after
    // the bounded wait it goes in all the same.
    rec.current_kind = mNPS_KIND_IN_HOUSE;
    frame();
    frame();
    EXPECT_EQ(v->think_idx, aNPC_THINK_INTO_HOUSE);
    EXPECT_EQ(v->action, aNPC_ACT_INTO_HOUSE);
    // The limit is the engine's longest door wait plus some frames to spare. No house actor exists
    // in this scene, so the wait runs out instead of being answered.
    ASSERT_TRUE(until([&] { return v->schedule_index == aNPC_SCHED_IN_HOUSE; }, aNPC_DOOR_WAIT_MAX + 10));
    frame();
    EXPECT_EQ(v->hide_now, 1);
    // Back out in the morning.
    rec.current_kind = mNPS_KIND_FIELD;
    ASSERT_TRUE(until([&] { return v->schedule_index == aNPC_SCHED_FIELD; }, aNPC_DOOR_WAIT_MAX + 10));
    frame();
    EXPECT_EQ(v->hide_now, 0);
    // Asleep.
    rec.current_kind = mNPS_KIND_SLEEP;
    // The villager was outdoors, so going to sleep leads through the door wait again before the
    // schedule changes.
    ASSERT_TRUE(until([&] { return v->schedule_index == aNPC_SCHED_SLEEP; }, aNPC_DOOR_WAIT_MAX + 10));
    frame();
    EXPECT_EQ(v->hide_now, 1);
    EXPECT_EQ(v->think_idx, aNPC_THINK_SLEEP);
}

TEST_F(NpcBehaviour, AWokenSleeperGetsAForcedSchedule) {
    Npc_actor* v = spawn(0xE001);
    ASSERT_NE(v, nullptr);
    Animal_info& a = Save_Get(animals)[2];
    Npc_schedule& rec = common_data.npc_schedule[2];
    rec.villager = &a;
    v->animal_info = &a;
    a.home_block_x = 2;
    a.home_block_z = 3;
    // The villager's home is block (2, 3). Standing there it is woken into the house; with either
    // coordinate different, as in (2, 4) and (1, 3), it is woken into the field.
    struct Case {
        s8 bx, bz;
        u8 want;
    } cases[] = {{2, 3, mNPS_KIND_IN_HOUSE}, {2, 4, mNPS_KIND_FIELD}, {1, 3, mNPS_KIND_FIELD}};
    for (const Case& c : cases) {
        v->actor.block_x = c.bx;
        v->actor.block_z = c.bz;
        rec.current_kind = mNPS_KIND_SLEEP;
        rec.forced_counter = 0;
        v->schedule_index = aNPC_SCHED_SLEEP;
        // Called directly on a villager whose schedule was set by hand. Waking overwrites the
        // record's kind at once and starts the counter, which was zeroed above so that the value
        // seen comes from this call.
        aNPC_talk_begin(v, play());
        EXPECT_EQ(rec.forced_kind, c.want) << (int)c.bx << "," << (int)c.bz;
        EXPECT_EQ(rec.current_kind, c.want);
        EXPECT_EQ(rec.forced_counter, 7200);
        // Clears the talk that was just begun, so that the next case starts from none.
        v->talk_state = 0;
    }
}

// ---- talks of special NPCs ------------------------------------------------------------

TEST_F(NpcTalk, SpecialNpcTalksOfKindsSevenAndEight) {
    for (s32 kind : {mDemo_TYPE_TALK, mDemo_TYPE_SPEAK}) {
        SCOPED_TRACE(kind);
        Npc_actor* n = spawn(SP_ID);
        ASSERT_NE(n, nullptr);
        sp(&n->actor)->talk_kind = kind;
        // 0xFF7F has all of the low 16 bits set except 0x80, the bit that switches talk requests
        // off. The value is also easy to tell from the one used during the talk, so saving and
        // restoring can be checked.
        n->condition_flags = 0xFF7F;  // all but the talk requests switched off
        n->greeting_timer = 5;
        mPlib_fake_force_speak_actor = &n->actor;
        // Values left in the order rows, to show that the start of a talk wipes them. Otherwise
        // codes of an earlier message would act in this one.
        mDemo_Set_OrderValue(4, 7, 9);
        mDemo_Set_OrderValue(5, 0, 9);
        trace().clear();
        // The request is filed with the button down; the frame that chooses
        // it sets it up and the request check sees it.
        ASSERT_TRUE(until([&] { return std::count(trace().begin(), trace().end(), "set talk info") == 1; }, 6,
                          BUTTON_A));
        EXPECT_EQ(n->talk_state, 1);
        EXPECT_EQ(n->talk_partner, player_);
        EXPECT_EQ(n->action, aNPC_ACT_SPECIAL);
        trace().clear();
        frame();  // the interrupt check asks for the talk action, which starts
        EXPECT_EQ(n->action, n->talk_act);
        EXPECT_EQ(n->talk_state, 2);
        // For a special NPC the talk puts its own flags in place and keeps the old ones aside; the
        // end of the talk brings them back.
        EXPECT_EQ(n->condition_flags, 0x201Fu);
        EXPECT_EQ(n->saved_condition_flags, 0xFF7Fu);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 7), 0) << "rows 4 and 5 cleared";
        EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0);
        // The steps of the talk action: 0 turns to the player, 1 runs the init function and waits
        // for the speaker, 2 is the talk itself.
        ASSERT_TRUE(until([&] { return n->action_step == 1; }, 80)) << "turned to the player";
        frame();
        EXPECT_EQ(std::count(trace().begin(), trace().end(), "init"), 1);
        EXPECT_EQ(n->action_step, 1) << "waits for the speaker";
        mDemo_Set_SpeakerAble();
        frame();
        EXPECT_EQ(n->action_step, 2);
        EXPECT_EQ(std::count(trace().begin(), trace().end(), "init"), 1) << "init until it answers 1";
        frame();
        EXPECT_FALSE(mMsg_Check_MainHide(w_));
        EXPECT_EQ(trace().back(), "end check");
        // It keeps facing the player and looking at it while the player moves.
        EXPECT_EQ(n->head_target, player_);
        player_->world.position.x = 25.0f;
        frame();
        const s16 toward = search_position_angleY(&n->actor.world.position, &player_->world.position);
        EXPECT_EQ(n->target_angle, toward);
        // The player moves to x = -25 after this, yet target_angle must still equal the direction
        // worked out for x = 25.
        n->talk_direction = 0x30;  // the body keeps its facing
        player_->world.position.x = -25.0f;
        frame();
        EXPECT_EQ(n->target_angle, toward);
        player_->world.position.x = 0.0f;
        ASSERT_TRUE(talk_through());
        // The engine learns of the demo's end from the end check in an actor frame, so a few
        // frames may pass between the two.
        ASSERT_TRUE(until([&] { return n->talk_state == 0; }, 4));
        EXPECT_EQ(n->talk_partner, nullptr);
        EXPECT_EQ(n->greeting_timer, 599) << "600 at the end, counted once in that frame";
        EXPECT_EQ(n->talk_direction, 0);
        EXPECT_EQ(n->condition_flags, 0xFF7Fu);
        // The think asks for the special action again, which starts afresh.
        trace().clear();
        frame();
        EXPECT_EQ(n->action, aNPC_ACT_SPECIAL);
        EXPECT_EQ(trace(), acts({"act 1", "act 0", "act 2", "request"}));
        // Delete and one more frame clear the scene, so the second demo kind starts without
        // requests or actors of the first.
        Actor_info_delete(info(), &n->actor, play());
        frame();
    }
}

TEST_F(NpcTalk, AThinkTableNpcResumesAfterItsTalkAndThinksNotDuringIt) {
    Npc_actor* n = spawn(TT_ID);
    ASSERT_NE(n, nullptr);
    mPlib_fake_force_speak_actor = &n->actor;
    frame();
    EXPECT_EQ(trace(), acts({"tt step 0"}));
    frame();  // shown: the request is held back for one frame
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "tt request"), 0);
    // talk_state 2 means that the talk action has been taken; the button is not needed, as step 0
    // files a speak request.
    ASSERT_TRUE(until([&] { return n->talk_state == 2; }, 6));
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "tt request"), 1);
    // Read after the talk has started, so a difference at the end could only come from the think
    // running during it.
    const s32 mains = tt(&n->actor)->mains;
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return n->action_step == 2; }, 80));
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return n->talk_state == 0; }, 4));
    EXPECT_EQ(tt(&n->actor)->mains, mains) << "the think's main does not run during the talk";
    EXPECT_EQ(tt(&n->actor)->step, 1);
    EXPECT_EQ(trace().back(), "tt step 1");
    EXPECT_EQ(n->greeting_timer, -1);
    frame();
    frame();
    EXPECT_GT(tt(&n->actor)->mains, mains);
    // The count is still the one from before the talk: tt_talk_end swapped the request function
    // for the one that does nothing.
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "tt request"), 1) << "step 1 asks for no talk";
}

TEST_F(NpcTalk, NoTalkRequestWhileForbidden) {
    // talk_kind is left at 0, so the request callback leaves notes but no demo starts and the
    // cases do not disturb each other.
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    frame();
    frame();
    struct Case {
        const char* what;
        // Each case undoes its own change, and a frame after unset lets derived state such as
        // hide_now settle before the next case.
        std::function<void()> set, unset;
        bool asks;
    } cases[] = {
        {"shown and free", [] {}, [] {}, true},
        {"hidden", [&] { n->hide_request = 1; }, [&] { n->hide_request = 0; }, false},
        {"talk requests off", [&] { n->condition_flags |= 0x80; }, [&] { n->condition_flags &= ~0x80u; }, false},
        {"a title demo", [] { mEv_SetTitleDemo(2); }, [] { mEv_SetTitleDemo(0); }, false},
        {"the musician's show", [] { mEv_SetTitleDemo(-9); }, [] { mEv_SetTitleDemo(0); }, true},
        {"a submenu", [&] { play()->submenu.open_flag = 1; }, [&] { play()->submenu.open_flag = 0; }, false},
        {"in its talk action", [&] { n->action = n->talk_act; }, [&] { n->action = aNPC_ACT_SPECIAL; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        trace().clear();
        frame();
        EXPECT_EQ(std::count(trace().begin(), trace().end(), "request"), c.asks ? 1 : 0);
        c.unset();
        frame();
    }
    // Without a request function the engine asks for a talk itself.
    n->talk_request_proc = nullptr;
    frame(BUTTON_A);
    frame();
    EXPECT_EQ(mDemo_Check(mDemo_TYPE_TALK, &n->actor), 1);
}

TEST_F(NpcTalk, ATalkWithoutInitAndAPartnerThatGoesAway) {
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    sp(&n->actor)->talk_kind = mDemo_TYPE_SPEAK;
    mPlib_fake_force_speak_actor = &n->actor;
    frame();
    frame();
    // Cleared after the constructor installed it. Without a function nothing raises the listener
    // flag either, so the test raises it itself below.
    n->talk_init_proc = nullptr;  // counts as done
    n->greeting_timer = -1;
    frame();
    ASSERT_TRUE(until([&] { return n->talk_state == 2; }, 5));
    mDemo_Set_SpeakerAble();
    mDemo_Set_ListenAble();
    ASSERT_TRUE(until([&] { return n->action_step == 2; }, 80));
    // The partner goes away: the talk ends with the usual fields.
    n->talk_direction = 0x11;
    // The talk must notice that its partner has gone and close itself in the next frame, without
    // the message ever ending.
    Actor_info_delete(info(), player_, play());
    frame();
    EXPECT_EQ(n->talk_state, 0);
    EXPECT_EQ(n->talk_partner, nullptr);
    EXPECT_EQ(n->talk_direction, 0);
    EXPECT_EQ(n->greeting_timer, -1) << "never greets stays";
    EXPECT_EQ(n->condition_flags, 0u);
}

// ---- villagers' talks through the quest manager ------------------------------------

TEST_F(NpcTalk, AVillagerTalksThroughTheQuestManager) {
    Npc_actor* v = spawn(0xE001);
    ASSERT_NE(v, nullptr);
    frame();
    frame();
    // No quest manager: no talk request.
    frame(BUTTON_A);
    frame();
    EXPECT_EQ(mDemo_CheckDemo(), 0);
    CLIP(CLIP_QUEST_MANAGER) = &QuestStub::clip;
    // 0x100 turns off ordinary head requests. It checks two things: the talk's own look at the
    // player still gets through, and a villager's flags are neither replaced nor saved as a
    // special NPC's are.
    v->condition_flags = 0x100;  // head requests below priority 4 off
    trace().clear();
    frame(BUTTON_A);
    frame();
    EXPECT_EQ(trace(), acts({"quest set-up"}));
    EXPECT_EQ(v->talk_state, 1);
    frame();
    EXPECT_EQ(v->action, aNPC_ACT_TALK);
    EXPECT_EQ(v->talk_state, 2);
    EXPECT_EQ(v->condition_flags, 0x100u) << "a villager's flags are kept as they are";
    ASSERT_TRUE(until([&] { return v->action_step == 1; }, 80));
    frame();
    EXPECT_EQ(trace(), acts({"quest set-up"})) << "the start waits for the speaker";
    mDemo_Set_SpeakerAble();
    frame();
    EXPECT_EQ(trace(), acts({"quest set-up", "quest start"}));
    EXPECT_EQ(v->action_step, 2);
    frame();
    EXPECT_FALSE(mMsg_Check_MainHide(w_));
    EXPECT_EQ(v->head_target, player_) << "the talk's look passes the head-request switch";
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return v->talk_state == 0; }, 4));
    EXPECT_EQ(v->condition_flags, 0x100u);
    // The complete log, in order: each quest function did its work once, although the engine polls
    // them frame after frame.
    EXPECT_EQ(trace(), acts({"quest set-up", "quest start", "quest check"}));
    EXPECT_EQ(v->greeting_timer, 599) << "600 at the end, counted once in that frame";
    // talk_check has collected the end and returned to idle, so the villager could be talked to
    // again.
    EXPECT_EQ(QuestStub::mode, 0);
}

// ---- forced calls --------------------------------------------------------------------

TEST_F(NpcTalk, AForcedCallAndItsPause) {
    Npc_actor* v = spawn(0xE001);
    Npc_actor* s = spawn(SP_ID, 80.0f);
    ASSERT_NE(v, nullptr);
    frame();
    frame();
    const Npc_clip* c = nclip();
    // The fixture's special NPC is refused whatever its state; forced calls are for villagers.
    EXPECT_EQ(c->force_call_req_proc(&s->actor, 10), 0) << "not a villager";
    EXPECT_EQ(c->force_call_req_proc(nullptr, 10), 0);
    v->hide_request = 1;
    frame();
    EXPECT_EQ(c->force_call_req_proc(&v->actor, 10), 0) << "hidden";
    v->hide_request = 0;
    frame();
    mPlib_fake_force_speak_actor = &v->actor;
    // 17 differs from the quest clip's and the special NPC's 10, so the message number seen below
    // must come from this call.
    ASSERT_EQ(c->force_call_req_proc(&v->actor, 17), 1);
    frame();
    frame();
    EXPECT_EQ(mDemo_Check(mDemo_TYPE_SPEAK, &v->actor), 1);
    EXPECT_EQ(mDemo_Get_info()->msg_num, 17);
    EXPECT_EQ(v->talk_state, 1);
    EXPECT_EQ(c->force_call_req_proc(&v->actor, 10), 0) << "talking";
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return v->action_step == 2; }, 80));
    ASSERT_TRUE(talk_through());
    ASSERT_TRUE(until([&] { return v->talk_state == 0; }, 4));
    EXPECT_EQ(v->force_call_state, 0);
    // The pause: refused for 299 frames, taken at the 300th.
    const u16 left = v->force_call_timer;
    EXPECT_LE(left, 300);
    EXPECT_GE(left, 296);
    // Steps one frame less than is left, so the timer ends at 1: with 299 left, 298 frames are
    // run. At 1 the call is still refused, and the next frame makes it 0.
    for (u16 i = 0; i + 1 < left; i++) frame();
    EXPECT_EQ(v->force_call_timer, 1);
    EXPECT_EQ(c->force_call_req_proc(&v->actor, 10), 0);
    frame();
    EXPECT_EQ(c->force_call_req_proc(&v->actor, 10), 1);
}

// ---- the talk demo's codes ---------------------------------------------------------

TEST_F(NpcTalk, CodeTwoHandsRowFivesItemOver) {
    Actor* item = make(FAKE_BG);
    HandStub::reset(item);
    CLIP(CLIP_HAND_OVER_ITEM) = &HandStub::clip;
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    sp(&n->actor)->talk_kind = mDemo_TYPE_SPEAK;
    mPlib_fake_force_speak_actor = &n->actor;
    frame();
    frame();
    frame();
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return n->action_step == 2 && n->action == n->talk_act; }, 80));
    // The message's code: item 0 hands nothing and the code is used up.
    mDemo_Set_OrderValue(4, 1, 2);
    trace().clear();
    frame();
    EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 0);
    frame();
    EXPECT_EQ(n->action, n->talk_act);
    // With an item the NPC hands it over.
    mDemo_Set_OrderValue(5, 0, 0x2100);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 1);
    mDemo_Set_OrderValue(4, 1, 2);
    frame();
    // Two frames: in the first the code is read and the action requested, in the second the action
    // is running.
    frame();
    EXPECT_EQ(n->action, aNPC_ACT_HAND_OVER);
    EXPECT_EQ(n->handover_item, item);
    ASSERT_TRUE(until([&] { return HandStub::clip.request_mode == 2; }, 100));
    EXPECT_EQ(n->action, aNPC_ACT_HAND_OVER) << "held out until taken";
    frame();
    EXPECT_EQ(n->action, aNPC_ACT_HAND_OVER);
    // The player takes it: back to the talk, which goes on.
    HandStub::partner = player_;
    // Taken through the clip, as the game would. The partner is the player and the mode is 2, so
    // change_holder accepts and sets mode 3, which the NPC's action sees in the following frames.
    ASSERT_NE(HandStub::clip.chg_master_proc(player_), nullptr);
    frame();
    frame();
    EXPECT_EQ(n->action, n->talk_act);
    EXPECT_EQ(n->talk_state, 2);
    // The talk continues at step 2. Starting again at 0 would turn the NPC and run the init
    // function a second time.
    EXPECT_EQ(n->action_step, 2);
    EXPECT_EQ(n->handover_item, nullptr);
    std::vector<std::string> hand;
    for (const std::string& t : trace())
        if (t.rfind("birth", 0) == 0 || t.rfind("mode", 0) == 0 || t == "master") hand.push_back(t);
    EXPECT_EQ(hand, acts({"birth 8448 7 1", "mode 1", "mode 2", "master"}));
    // The second column wins when it asks for a hand-over.
    mDemo_Set_OrderValue(4, 1, 5);
    mDemo_Set_OrderValue(4, 3, 2);
    mDemo_Set_OrderValue(5, 0, 0x2101);
    // The player still holds the first item and birth would be refused, so the hand is emptied
    // first.
    HandStub::clip.holder = nullptr;
    frame();
    EXPECT_EQ(mDemo_Get_OrderValue(4, 3), 0);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 5) << "other codes stay for the file";
    frame();
    EXPECT_EQ(n->action, aNPC_ACT_HAND_OVER);
    // Field variant: the house codes do nothing.
    n->action = n->talk_act;
    n->action_step = 2;
    mDemo_Set_OrderValue(4, 3, 0);
    for (u16 code : {8, 9, 13}) {
        mDemo_Set_OrderValue(4, 1, code);
        aNPC_talk_demo_proc(&n->actor);
        // An unhandled code stays in its place; outdoors only the hand-over code is used up.
        EXPECT_EQ(mDemo_Get_OrderValue(4, 1), code);
        EXPECT_EQ(n->request_priority, 0);
    }
}

TEST_F(NpcBehaviour, FeelingsEmotionsAndLooking) {
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    // Row 4 feeds several fields at once: column 0 the emotion, column 2 the feeling, column 8 its
    // parameter, and column 5 the low digit of talk_direction.
    mDemo_Set_OrderValue(4, 0, 3);
    mDemo_Set_OrderValue(4, 2, 2);
    mDemo_Set_OrderValue(4, 8, 40);
    mDemo_Set_OrderValue(4, 5, 1);
    aNPC_talk_demo_proc(&n->actor);
    EXPECT_EQ(n->emotion, 3);
    EXPECT_EQ(n->mark_request, 3) << "the anger vein (kind 2 + 1), shown when next drawn";
    EXPECT_EQ(n->feel, 2);
    EXPECT_EQ(n->feel_param, 40);
    EXPECT_EQ(n->talk_direction, 0x01);
    for (s32 col : {0, 2, 5, 8}) EXPECT_EQ(mDemo_Get_OrderValue(4, col), 0) << col;
    mDemo_Set_OrderValue(4, 6, 3);
    aNPC_talk_demo_proc(&n->actor);
    // Column 6 fills the high digit and leaves the low one alone: 0x01 with 3 becomes 0x31.
    EXPECT_EQ(n->talk_direction, 0x31);
    // A code that names no mark is kept for the file but shows nothing.
    n->mark_request = 0;
    mDemo_Set_OrderValue(4, 0, 255);
    aNPC_talk_demo_proc(&n->actor);
    EXPECT_EQ(n->emotion, 255);
    EXPECT_EQ(n->mark_request, 0);
    EXPECT_EQ(mDemo_Get_OrderValue(4, 0), 0);
}

class NpcHouseTalk : public NpcTalk {
protected:
    void SetUp() override {
        house_ = true;
        NpcTalk::SetUp();
    }
};

TEST_F(NpcHouseTalk, ContractCodesTakeKeepAndGiveBack) {
    Actor* item = make(FAKE_BG);
    HandStub::reset(item);
    CLIP(CLIP_HAND_OVER_ITEM) = &HandStub::clip;
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    sp(&n->actor)->talk_kind = mDemo_TYPE_SPEAK;
    mPlib_fake_force_speak_actor = &n->actor;
    frame();
    frame();
    frame();
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return n->action_step == 2 && n->action == n->talk_act; }, 80));
    EXPECT_EQ(n->talk_act, aNPC_HACT_TALK);
    // The player holds an item out to the NPC.
    auto hold_out = [&] {
        // Sets exactly what change_holder demands for a take-over by the NPC: an item in mode 2
        // with the NPC as partner.
        HandStub::clip.holder = player_;
        HandStub::clip.request_mode = 2;
        HandStub::partner = &n->actor;
    };
    struct Case {
        u16 code;
        u8 action;
        std::vector<std::string> hand;
        Actor* holder_after;
    } cases[] = {
        {8, aNPC_HACT_CONTRACT, acts({"master", "mode 4", "mode 7"}), nullptr},
        {9, aNPC_HACT_CONTRACT_KEEP, acts({"master", "mode 4"}), nullptr},
        {13, aNPC_HACT_NOT_CONTRACT, acts({"mode 10", "master"}), nullptr},
    };
    // The order of the codes matters. Code 9 leaves the item in the NPC's hand with the player as
    // partner, and code 13 needs just that to give it back, so no new item is held out for it.
    for (Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.code != 13) hold_out();
        // Where the item must end up: gone after 8, with the NPC after 9, with the player after
        // 13.
        c.holder_after = c.code == 9 ? &n->actor : c.code == 13 ? player_ : nullptr;
        // An item taken to be looked over, given back, goes to the pockets.
        if (c.code == 13) HandStub::clip.target_reaction = 8;
        trace().clear();
        mDemo_Set_OrderValue(4, 1, c.code);
        frame();
        frame();
        EXPECT_EQ(n->action, c.action);
        EXPECT_EQ(mDemo_Get_OrderValue(4, 1), 0);
        // The player takes a given-back item; a put-away one vanishes.
        for (s32 f = 0; f < 60 && n->action != n->talk_act; f++) {
            if (c.code == 8 && HandStub::clip.request_mode == 7) HandStub::clip.holder = nullptr;
            if (c.code == 13 && HandStub::clip.request_mode == 10) {
                HandStub::partner = player_;
                HandStub::clip.chg_master_proc(player_);
            }
            frame();
        }
        frame();
        EXPECT_EQ(n->action, n->talk_act);
        EXPECT_EQ(n->talk_state, 2);
        std::vector<std::string> hand;
        for (const std::string& t : trace())
            if (t.rfind("mode", 0) == 0 || t == "master") hand.push_back(t);
        EXPECT_EQ(hand, c.hand);
        EXPECT_EQ(HandStub::clip.holder, c.holder_after);
        if (c.code == 9) { EXPECT_EQ(n->held_item_present, 9); }
        // The reaction was 8 before the item was given back; 7 is what sends it to the pockets.
        if (c.code == 13) { EXPECT_EQ(HandStub::clip.target_reaction, 7); }
    }
    // An item the NPC took to examine is still in its hand: the contract
    // puts it away, the keeping contract keeps it, neither takes again.
    for (u16 code : {8, 9}) {
        SCOPED_TRACE(code);
        HandStub::clip.holder = &n->actor;
        // Mode 8 is not one in which change_holder accepts a take-over, so an attempt to take the
        // item again would fail as well as being wrong.
        HandStub::clip.request_mode = 8;
        n->held_item_present = 0;
        trace().clear();
        mDemo_Set_OrderValue(4, 1, code);
        // The first two frames run unconditionally, because the NPC is still in its talk action
        // until the request has been filed and taken. Without that the loop would end before the
        // exchange had begun.
        for (s32 f = 0; f < 60 && (f < 2 || n->action != n->talk_act); f++) {
            if (HandStub::clip.request_mode == 7) HandStub::clip.holder = nullptr;
            frame();
        }
        EXPECT_EQ(n->action, n->talk_act);
        std::vector<std::string> hand;
        for (const std::string& t : trace())
            if (t.rfind("mode", 0) == 0 || t == "master") hand.push_back(t);
        EXPECT_EQ(hand, code == 8 ? acts({"mode 7"}) : acts({}));
        EXPECT_EQ(HandStub::clip.holder, code == 8 ? nullptr : &n->actor);
        EXPECT_EQ(n->held_item_present, code == 8 ? 0 : 9);
    }
    // Code 2 indoors is the house's hand-over action.
    HandStub::clip.holder = nullptr;
    mDemo_Set_OrderValue(5, 0, 0x2100);
    mDemo_Set_OrderValue(4, 1, 2);
    frame();
    frame();
    EXPECT_EQ(n->action, aNPC_HACT_HAND_OVER);
}

TEST_F(NpcTalk, WithoutAHandOverActorTheExchangeEndsAtOnce) {
    Npc_actor* n = spawn(SP_ID);
    ASSERT_NE(n, nullptr);
    sp(&n->actor)->talk_kind = mDemo_TYPE_SPEAK;
    mPlib_fake_force_speak_actor = &n->actor;
    frame();
    frame();
    frame();
    mDemo_Set_SpeakerAble();
    ASSERT_TRUE(until([&] { return n->action_step == 2 && n->action == n->talk_act; }, 80));
    // The hand-over clip slot is empty here. Both sides of an exchange, giving and getting, must
    // then return to the talk within two frames instead of waiting for an item that cannot come.
    for (u8 act : {aNPC_ACT_HAND_OVER, aNPC_ACT_GET}) {
        n->request_priority = 4;
        n->request_act = act;
        frame();
        frame();
        EXPECT_EQ(n->action, n->talk_act) << (int)act;
        EXPECT_EQ(n->talk_state, 2);
    }
}

// ---- group talks and the talk actor list --------------------------------------------

TEST_F(NpcTalk, GroupTalksSwapTheSpeaker) {
    Npc_actor* a = spawn(0xE001);
    Npc_actor* b = spawn(0xE002, 60.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const Npc_clip* c = nclip();
    // Two villagers greeting each other are a group even before a list exists.
    EXPECT_EQ(c->chk_group_talk(&a->actor), 0);
    // A greeting pair needs a partner and the greeting action on both sides; once b changes to
    // waiting, a alone no longer counts as a group.
    a->partner = &b->actor;
    a->action = b->action = aNPC_ACT_GREETING;
    EXPECT_EQ(c->chk_group_talk(&a->actor), 1);
    b->action = aNPC_ACT_WAIT;
    EXPECT_EQ(c->chk_group_talk(&a->actor), 0);

    mPlib_fake_force_speak_actor = &a->actor;
    ASSERT_EQ(mDemo_Request(mDemo_TYPE_SPEAK, &a->actor, nullptr), 1);
    frame();
    // Done after the frame in which the speak demo was chosen. The list keeps the order given:
    // index 0 is the first speaker and index 1 the second.
    c->regist_talk_actor_list(&a->actor, &b->actor);
    EXPECT_EQ(c->get_talk_actor_list(0), &a->actor);
    EXPECT_EQ(c->get_talk_actor_list(1), &b->actor);
    for (s32 bad : {-1, 2, 99}) EXPECT_EQ(c->get_talk_actor_list(bad), nullptr) << bad;
    // The answer is the order row that belongs to an actor: 4 for the first member and 6 for the
    // second. An actor outside the list, such as the player, gets 4.
    EXPECT_EQ(c->get_demo_kind(&a->actor), 4);
    EXPECT_EQ(c->get_demo_kind(&b->actor), 6);
    EXPECT_EQ(c->get_demo_kind(player_), 4);
    EXPECT_EQ(c->chk_group_talk(&b->actor), 1);
    // The swap passes this partner on to the new speaker, so it must be set before the first
    // change.
    a->talk_partner = player_;
    Actor *speaker = nullptr, *listener = nullptr;
    c->group_talk_chg_actor();
    mDemo_Get_Talk_Actors(&speaker, &listener);
    EXPECT_EQ(speaker, &b->actor);
    EXPECT_EQ(listener, player_);
    EXPECT_EQ(b->talk_partner, player_);
    c->group_talk_chg_actor();
    mDemo_Get_Talk_Actors(&speaker, nullptr);
    EXPECT_EQ(speaker, &a->actor);
    // A group member reads its own order row.
    mDemo_Set_OrderValue(6, 0, 4);
    mDemo_Set_OrderValue(4, 0, 0);
    aNPC_talk_demo_proc(&b->actor);
    EXPECT_EQ(b->emotion, 4);
    EXPECT_EQ(a->emotion, 0);
}

// ---- house doors --------------------------------------------------------------------

TEST_F(NpcBehaviour, DoorRequestsGoToTheVillagersHouse) {
    Npc_actor* v = spawn(0xE001);
    ASSERT_NE(v, nullptr);
    v->animal_info = &Save_Get(animals)[4];
    EXPECT_EQ(aNPC_request_house(&v->actor, play(), 1), 0) << "a record without a villager has no house";
    // The low byte is what counts: id 0xE009 leads to the house 0x5009, while the record sits at
    // place 4, to which 0x5004 would belong.
    Save_Get(animals)[4].id.npc_id = 0xE009;
    EXPECT_EQ(aNPC_request_house(&v->actor, play(), 1), 0) << "no house actor";
    // The house is numbered after the villager's id, not its record's place;
    // an actor that is no house takes nothing even under the house's number.
    Actor* other = make(door_house::kRows[0], 0x5004);
    // Carries the right number but is not a structure, so the search must check the kind of actor
    // as well as its name.
    Actor* impostor = make(FAKE_BG, 0x5009);
    auto* house = reinterpret_cast<Structure_actor*>(make(door_house::kRows[0], 0x5009));
    auto* cottage = reinterpret_cast<Structure_actor*>(make(door_house::kRows[1], 0x5851));
    ASSERT_NE(house, nullptr);
    ASSERT_NE(cottage, nullptr);
    EXPECT_EQ(aNPC_request_house(&v->actor, play(), 1), 1);
    EXPECT_EQ(house->request, 1);
    // A pending request is not overwritten: in and out are requested one after the other, once the
    // house has cleared the field.
    EXPECT_EQ(aNPC_request_house(&v->actor, play(), 2), 0) << "its request is already set";
    EXPECT_EQ(house->request, 1);
    house->request = 0;
    EXPECT_EQ(aNPC_request_house(&v->actor, play(), 3), 0) << "only in and out";
    EXPECT_EQ(house->request, 0);
    // From this block on the map the search goes to the cottage instead of the house on the
    // mainland rows, with the same villager id.
    v->actor.block_z = 8;
    EXPECT_EQ(aNPC_request_house(&v->actor, play(), 2), 1);
    EXPECT_EQ(cottage->request, 2);
    EXPECT_EQ(reinterpret_cast<Structure_actor*>(other)->request, 0);
    (void)impostor;
}

// ---- the interrupt check's weather and ground ------------------------------------

namespace {
struct PitCall {
    u16 item;
    s32 ux, uz;
    s16 faller;
};
// Filled by record_pit_fall and emptied before each case, so its size tells whether the pit was
// sprung.
std::vector<PitCall> pit_calls;
// Points at the field builder inside the running test, which sets it first and nulls it at the
// end; the callback has no other way to reach the field.
terrain_test::FieldBuilder* pit_field = nullptr;
// The bg item turns the pitfall into an open pit.
s32 record_pit_fall(u16 item, s32 ux, s32 uz, s16 faller) {
    pit_calls.push_back({item, ux, uz, faller});
    // The armed pitfalls run from 42 to 66, and adding 25 gives the open pit of the same kind: 42
    // becomes 67, which one of the cases below then treats as harmless.
    pit_field->item(ux, uz, static_cast<u16>(item + 25));
    return 1;
}
}  // namespace

TEST_F(NpcBehaviour, TheInterruptCheckInItsOrder) {
    terrain_test::FieldBuilder town(1, 1);
    pit_field = &town;
    bIT_clip bg_clip{};
    // The clip is a local of this test, so the slot is emptied again before the test ends.
    bg_clip.pit_fall = record_pit_fall;
    CLIP(CLIP_BG_ITEM) = &bg_clip;
    Npc_actor* v = spawn(0xE001);
    Npc_actor* s = spawn(SP_ID, 60.0f);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(s, nullptr);
    frame();
    enum Who { VILLAGER, SPECIAL };
    struct Case {
        const char* what;
        Who who;
        s16 weather;
        u16 umbrella;        // open before the check
        u8 no_umbrella;
        u32 condition_flags;
        u8 hidden;
        u8 talk_state;
        u16 item;            // on unit (5, 5), centre (220, 220)
        f32 x;               // the NPC's place (z below)
        s32 want;
        s32 want_act;        // the request filed; -1 none
        u16 want_umbrella;
        bool sprung;
        // Defaults to the unit's centre and stands last, so that only the rows about distance
        // along z need to name it.
        f32 z = 220.0f;
    } cases[] = {
        {"a talk comes first", VILLAGER, 1, 0, 0, 0, 0, 1, 42, 220.0f, 1, aNPC_ACT_TALK, 0, false},
        {"rain opens the umbrella before the pit", VILLAGER, 1, 0, 0, 0, 0, 0, 42, 220.0f, 1,
         aNPC_ACT_UMBRELLA_OPEN, 1, false},
        {"an open umbrella in rain", VILLAGER, 1, 1, 0, 0, 0, 0, 0, 220.0f, 0, -1, 1, false},
        {"fine weather closes it", VILLAGER, 0, 1, 0, 0, 0, 0, 0, 220.0f, 1, aNPC_ACT_UMBRELLA_CLOSE, 0, false},
        {"snow is no rain", VILLAGER, 2, 0, 0, 0, 0, 0, 0, 220.0f, 0, -1, 0, false},
        {"no umbrella for it", VILLAGER, 1, 0, 1, 0, 0, 0, 0, 220.0f, 0, -1, 0, false},
        {"umbrella control off", VILLAGER, 1, 0, 0, 0x40, 0, 0, 0, 220.0f, 0, -1, 0, false},
        {"hidden: no umbrella", VILLAGER, 1, 0, 0, 0, 1, 0, 0, 220.0f, 0, -1, 0, false},
        {"an armed pitfall", VILLAGER, 0, 0, 0, 0, 0, 0, 42, 220.0f, 1, aNPC_ACT_PITFALL, 0, true},
        {"the last armed pitfall at the reach's edge", VILLAGER, 0, 0, 0, 0, 0, 0, 66, 238.9f, 1,
         aNPC_ACT_PITFALL, 0, true},
        {"19 from the centre", VILLAGER, 0, 0, 0, 0, 0, 0, 42, 239.0f, 0, -1, 0, false},
        {"19 from the centre along z", VILLAGER, 0, 0, 0, 0, 0, 0, 42, 220.0f, 0, -1, 0, false, 239.0f},
        {"inside the reach on a slant", VILLAGER, 0, 0, 0, 0, 0, 0, 42, 233.0f, 1, aNPC_ACT_PITFALL, 0, true,
         207.0f},
        {"not a pitfall", VILLAGER, 0, 0, 0, 0, 0, 0, 41, 220.0f, 0, -1, 0, false},
        {"an open pit", VILLAGER, 0, 0, 0, 0, 0, 0, 67, 220.0f, 0, -1, 0, false},
        {"hidden: no pitfall", VILLAGER, 0, 0, 0, 0, 1, 0, 42, 220.0f, 0, -1, 0, false},
        {"a special NPC keeps dry and falls too", SPECIAL, 1, 0, 1, 0, 0, 0, 42, 220.0f, 1, aNPC_ACT_PITFALL, 0,
         true},
    };
    // The rows pin down the order talk, umbrella, pitfall: the first two put an armed pit under
    // the NPC in the rain and still expect another action. The reach is a circle of just under 19
    // round (220, 220): 18.9 falls, 19 does not, and the slanted place is 13 off on both axes,
    // about 18.4 away, and falls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Npc_actor* n = c.who == VILLAGER ? v : s;
        common_data.weather = c.weather;
        ASSERT_EQ(mEnv_NowWeather(), c.weather);
        // Restarting the think removes what the last case left, such as the pitfall think or a
        // finished one. It must come before the request is cleared, because starting a think may
        // file a request itself.
        aNPC_think_proc(&n->actor, play(), n == v ? aNPC_THINK_WANDER : aNPC_THINK_SPECIAL, 0);
        n->request_priority = 0;
        n->action = aNPC_ACT_WAIT;
        n->action_step = 0;
        n->action_priority = 0;
        n->umbrella = c.umbrella;
        n->no_umbrella = c.no_umbrella;
        n->condition_flags = c.condition_flags;
        n->hide_now = c.hidden;
        n->talk_state = c.talk_state;
        n->actor.world.position = {c.x, 0.0f, c.z};
        town.item(5, 5, c.item);
        pit_calls.clear();
        EXPECT_EQ(aNPC_think_proc(&n->actor, play(), -1, 1), c.want);
        if (c.want_act < 0) {
            EXPECT_EQ(n->request_priority, 0);
        } else {
            // Priority 3 is the least an interrupt files; a talk asks at 4.
            EXPECT_GE(n->request_priority, 3);
            EXPECT_EQ(n->request_act, c.want_act);
        }
        EXPECT_EQ(n->umbrella, c.want_umbrella);
        // The second animation follows the umbrella: 1 while it is open, otherwise 0.
        EXPECT_EQ(n->second_anime_kind, c.want_umbrella ? 1 : 0);
        // Stops the test on a mismatch, so the accesses to pit_calls[0] below cannot run on an
        // empty vector.
        ASSERT_EQ(pit_calls.size(), c.sprung ? 1u : 0u);
        if (!c.sprung) continue;
        EXPECT_EQ(pit_calls[0].item, c.item);
        EXPECT_EQ(pit_calls[0].ux, 5);
        EXPECT_EQ(pit_calls[0].uz, 5);
        // The faller's name travels as a signed 16-bit value, where 0xE001 would be negative, so
        // it is cast back before the comparison.
        EXPECT_EQ((u16)pit_calls[0].faller, n->actor.fg_name);
        if (n == v) {
            EXPECT_EQ(n->think_idx, aNPC_THINK_PITFALL) << "the engine's own think takes over";
        } else {
            EXPECT_EQ(n->think_idx, aNPC_THINK_SPECIAL) << "its own think stays, ended";
            EXPECT_EQ(n->think_done, 1);
        }
        // Fallen in, it is not caught again.
        town.item(5, 5, c.item);
        n->request_priority = 0;
        n->action = aNPC_ACT_PITFALL;
        EXPECT_EQ(aNPC_think_proc(&n->actor, play(), -1, 1), 0);
    }
    // Without the bg item's entry nothing falls.
    CLIP(CLIP_BG_ITEM) = nullptr;
    // The same state as the armed pitfall case, with the clip slot empty: the check answers 0 and
    // the wander think is kept.
    common_data.weather = 0;
    aNPC_think_proc(&v->actor, play(), aNPC_THINK_WANDER, 0);
    v->action = aNPC_ACT_WAIT;
    v->hide_now = 0;
    v->talk_state = 0;
    v->request_priority = 0;
    v->actor.world.position = {220.0f, 0.0f, 220.0f};
    town.item(5, 5, 42);
    EXPECT_EQ(aNPC_think_proc(&v->actor, play(), -1, 1), 0);
    EXPECT_EQ(v->think_idx, aNPC_THINK_WANDER);
    v->talk_state = 0;
    s->talk_state = 0;
    pit_field = nullptr;
}

// ---- speeches and the villager record's last talk -----------------------------------

TEST_F(NpcTalk, ASpeechTalksAndTheLastTalkIsRecorded) {
    Animal_info* record = &Save_Get(animals)[4];
    // Writing the last talk needs a current player record, so the first one is installed for this
    // test and the old pointer is put back at the end.
    Private_info* const kept_private = common_data.now_private;
    common_data.now_private = &Save_Get(private_info)[0];
    struct Case {
        const char* what;
        s32 kind;
        bool opt_out;  // the file clears record_last_talk
        bool record;   // a villager record stands behind the NPC
        bool recorded;
    } cases[] = {
        {"a speech", mDemo_TYPE_SPEECH, false, true, true},
        {"a talk", mDemo_TYPE_TALK, false, true, true},
        {"a speech the file keeps out of the record", mDemo_TYPE_SPEECH, true, true, false},
        {"no record to write", mDemo_TYPE_SPEECH, false, false, false},
    };
    u16 year = 2031;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(record->memory, 0, sizeof(record->memory));
        // Each case has its own year, from 2032 on, so a stamp can be matched to the talk that
        // made it.
        common_data.time.now_time.year = ++year;
        Npc_actor* n = spawn(SP_ID);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->record_last_talk, 1) << "recorded unless the file opts out";
        if (c.opt_out) n->record_last_talk = 0;
        n->animal_info = c.record ? record : nullptr;
        mPlib_fake_force_speak_actor = &n->actor;
        // talk_kind is still 0, so the button makes the callback run without filing a demo, and no
        // talk may begin from that.
        frame(BUTTON_A);
        frame();
        EXPECT_EQ(n->talk_state, 0) << "no talk begins without its demo";
        sp(&n->actor)->talk_kind = c.kind;
        mPlib_fake_force_speak_actor = &n->actor;
        ASSERT_TRUE(until([&] { return n->talk_state == 1; }, 6, BUTTON_A));
        frame();
        EXPECT_EQ(n->action, n->talk_act);
        EXPECT_EQ(n->talk_state, 2);
        ASSERT_TRUE(until([&] { return n->action_step == 1; }, 80));
        frame();
        // The NPC stands at step 1 with its init function done, yet the record stays empty until
        // the speaker flag is raised.
        EXPECT_EQ(record->memory[0].last_talk.year, 0) << "not before the NPC may speak";
        mDemo_Set_SpeakerAble();
        frame();
        EXPECT_EQ(n->action_step, 2);
        s32 found = 0;
        // Counts over all memory slots instead of trusting one place, so a talk written twice
        // would fail as well.
        for (const Animal_memory& m : record->memory) found += m.last_talk.year == year;
        EXPECT_EQ(found, c.recorded ? 1 : 0);
        ASSERT_TRUE(talk_through());
        ASSERT_TRUE(until([&] { return n->talk_state == 0; }, 4));
        EXPECT_EQ(n->talk_partner, nullptr);
        n->animal_info = nullptr;
        Actor_info_delete(info(), &n->actor, play());
        frame();
    }
    common_data.now_private = kept_private;
}
