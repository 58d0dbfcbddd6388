// The reset centre's two characters: their presence by mode, the think
// table of their scripted dialogue (each hands the other the turn through
// reset_talk_word), their talks and Grumbolt's departure on the sinking
// chair.
#include "ac_npc_reset.h"

#include "ac_npc_special.h"

#include "actor/structures/ac_resetcenter_indoor.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_house.h"
#include "player_records/m_private_types.h"

namespace {

Npc_Reset* rst(Actor* a) { return reinterpret_cast<Npc_Reset*>(a); }
// Every branch on this treats an actor whose fg_name is not aRST_NPC_RESET as the racket
// character, so a third id would get his rows, looks and signals.
bool is_reset(const Actor* a) { return a->fg_name == aRST_NPC_RESET; }
// The talk steps are called with the actor alone, so a step that needs the play takes it from here
// and must cope with null.
Game_play* live_play() { return reinterpret_cast<Game_play*>(gamePT); }
Player_actor* player_of(Game_play* p) {
    return p != nullptr ? reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(p)) : nullptr;
}

// The word is stored signed but handled as u16, so widening it for a mask or a shift does not drag
// the sign bit along. Both characters read and write this one word, which is how they signal each
// other; change single bits through the two helpers below so that the other's pending signals
// survive.
u16 word() { return (u16)common_data.reset_talk_word; }
void set_bits(u16 bits) { common_data.reset_talk_word = (s16)(word() | bits); }
void clear_bits(u16 bits) { common_data.reset_talk_word = (s16)(word() & ~bits); }

constexpr s32 kOrderSignal = 9;  // the message's signal in the character's row
constexpr u16 kChairSe = 261;
constexpr s32 kPlayerDemoWait = 75;
const xyz_t l_tv_position = {100.0f, 60.0f, 220.0f};
const xyz_t l_lmp_position = {160.0f, 180.0f, 160.0f};

// ---- rows ----------------------------------------------------------------------------

enum Step : u8 { ST_NONE, ST_HUNT, ST_G_TURN, ST_R_TURN, ST_TIMER, ST_REMAIN };
// The values index kInits, as Step indexes kSteps and Talk indexes kTalkRequests. A change of
// order here has to be made in the matching table too.
enum Init : u8 { IN_NONE, IN_WAIT, IN_START, IN_START2, IN_START3, IN_END, IN_TIMER10 };
enum Talk : u8 { TK_NONE, TK_NORM, TK_FORCE };

// A row ends in one of two ways. A row with a step moves to the row after it when its condition is
// met; a row with a talk goes to next when that talk ends. This is why the talk rows often skip
// one: row 10 goes to 11, but row 14 goes to the waiting row 15. Rows without a talk name
// themselves as next.
struct Row {
    u8 step, init, talk, kind, next;
};
static_assert(sizeof(Row) == 5, "a think row is five bytes");

// Rows 0 to 8 are never entered.
const Row dt_tbl[aRST_ROW_NUM] = {
    {}, {}, {}, {}, {}, {}, {}, {}, {},
    {ST_HUNT, IN_WAIT, TK_NONE, 0, 9},       // 9
    {ST_NONE, IN_WAIT, TK_FORCE, 1, 11},     // 10
    {ST_NONE, IN_WAIT, TK_NORM, 2, 11},      // 11
    {ST_HUNT, IN_WAIT, TK_NONE, 0, 12},      // 12
    {ST_G_TURN, IN_START3, TK_NONE, 0, 13},  // 13
    {ST_NONE, IN_WAIT, TK_FORCE, 2, 15},     // 14
    {ST_G_TURN, IN_WAIT, TK_NONE, 0, 15},    // 15
    {ST_NONE, IN_WAIT, TK_FORCE, 3, 17},     // 16
    {ST_G_TURN, IN_WAIT, TK_NONE, 0, 17},    // 17
    {ST_NONE, IN_WAIT, TK_NORM, 3, 18},      // 18
    {ST_NONE, IN_WAIT, TK_NORM, 4, 20},      // 19
    {ST_NONE, IN_WAIT, TK_NORM, 5, 20},      // 20
    {ST_HUNT, IN_WAIT, TK_NONE, 0, 21},      // 21
    {ST_NONE, IN_START2, TK_FORCE, 4, 23},   // 22
    {ST_G_TURN, IN_WAIT, TK_NONE, 0, 23},    // 23
    {ST_NONE, IN_WAIT, TK_FORCE, 5, 25},     // 24
    {ST_G_TURN, IN_WAIT, TK_NONE, 0, 25},    // 25
    {ST_NONE, IN_WAIT, TK_FORCE, 6, 27},     // 26
    {ST_TIMER, IN_TIMER10, TK_NONE, 0, 27},  // 27
    {ST_NONE, IN_WAIT, TK_FORCE, 7, 29},     // 28
    {ST_REMAIN, IN_WAIT, TK_NONE, 0, 29},    // 29
    {ST_NONE, IN_WAIT, TK_NONE, 0, 30},      // 30
    {ST_NONE, IN_WAIT, TK_NONE, 0, 31},      // 31
    {ST_NONE, IN_WAIT, TK_NONE, 0, 32},      // 32
    {ST_NONE, IN_WAIT, TK_NORM, 6, 34},      // 33
    {ST_TIMER, IN_TIMER10, TK_NONE, 0, 34},  // 34
    {ST_NONE, IN_WAIT, TK_FORCE, 8, 36},     // 35
    {ST_REMAIN, IN_WAIT, TK_NONE, 0, 36},    // 36
    {ST_NONE, IN_WAIT, TK_NONE, 0, 37},      // 37
    {ST_HUNT, IN_WAIT, TK_NONE, 0, 38},      // 38
    {ST_NONE, IN_WAIT, TK_FORCE, 9, 40},     // 39
    {ST_G_TURN, IN_WAIT, TK_NONE, 0, 40},    // 40
    {ST_NONE, IN_END, TK_NORM, 7, 41},       // 41
    {ST_NONE, IN_WAIT, TK_NONE, 0, 42},      // 42
    {ST_R_TURN, IN_WAIT, TK_NONE, 0, 43},    // 43
    {ST_NONE, IN_START, TK_FORCE, 10, 45},   // 44
    {ST_R_TURN, IN_WAIT, TK_NONE, 0, 45},    // 45
    {ST_NONE, IN_WAIT, TK_FORCE, 11, 47},    // 46
    {ST_R_TURN, IN_WAIT, TK_NONE, 0, 47},    // 47
    {ST_NONE, IN_WAIT, TK_FORCE, 12, 49},    // 48
    {ST_NONE, IN_WAIT, TK_NORM, 8, 49},      // 49
    {ST_NONE, IN_WAIT, TK_NONE, 0, 50},      // 50
    {ST_R_TURN, IN_WAIT, TK_NONE, 0, 51},    // 51
    {ST_NONE, IN_WAIT, TK_FORCE, 13, 53},    // 52
    {ST_R_TURN, IN_WAIT, TK_NONE, 0, 53},    // 53
    {ST_NONE, IN_WAIT, TK_FORCE, 14, 55},    // 54
    {ST_R_TURN, IN_WAIT, TK_NONE, 0, 55},    // 55
    {ST_NONE, IN_WAIT, TK_NORM, 9, 56},      // 56
    {ST_NONE, IN_WAIT, TK_NONE, 0, 57},      // 57
    {ST_NONE, IN_WAIT, TK_NORM, 10, 59},     // 58
    {ST_NONE, IN_WAIT, TK_NORM, 11, 59},     // 59
    {ST_NONE, IN_WAIT, TK_NONE, 0, 60},      // 60
    {ST_R_TURN, IN_WAIT, TK_NONE, 0, 61},    // 61
    {ST_NONE, IN_WAIT, TK_FORCE, 15, 63},    // 62
    {ST_NONE, IN_WAIT, TK_NORM, 12, 63},     // 63
};

// ---- talk steps ----------------------------------------------------------------------

enum TalkStep : u8 {
    // The values index kTalkSteps. TS_NONE must stay last: it sizes that table and also means that
    // no step is left to run for this talk.
    TS_END_WAIT,
    TS_AINOTE_0,
    TS_AINOTE_1,
    TS_END_WAIT3,
    TS_4_1,
    TS_4_2,
    TS_4_3,
    TS_4_4,
    TS_4_5,
    TS_NONE,
};

// step is the first talk step to run and look is the look_kind held from the start of the line.
struct ForceTalk {
    s16 msg;
    u8 step;
    u8 look;
};
// By speak kind 1-15 (9 and 15: the first of three jokes and answers).
const ForceTalk kForce[16] = {
    {},
    {916, TS_END_WAIT, 4},   {302, TS_AINOTE_0, 5},   {304, TS_AINOTE_0, 5},    {317, TS_AINOTE_0, 5},
    {319, TS_AINOTE_0, 5},   {321, TS_4_1, 5},        {325, TS_4_3, 1},         {7637, TS_4_3, 1},
    {7643, TS_AINOTE_0, 5},  {301, TS_AINOTE_0, 4},   {303, TS_AINOTE_0, 6},    {305, TS_END_WAIT3, 6},
    {318, TS_AINOTE_0, 6},   {320, TS_AINOTE_0, 6},   {7644, TS_END_WAIT3, 6},
};

struct NormTalk {
    s16 msg;
    u8 step;
    u8 random;  // 1: + a draw of 0, 1 or 2
};
// By player-started talk kind 2-12.
const NormTalk kNorm[13] = {
    {},
    {},
    {917, TS_END_WAIT, 1},
    {306, TS_END_WAIT, 1},
    {9955, TS_END_WAIT, 0},
    {9959, TS_END_WAIT, 1},
    {7632, TS_4_1, 0},
    {7649, TS_END_WAIT, 1},
    {309, TS_END_WAIT, 1},
    {322, TS_END_WAIT, 1},
    {11494, TS_END_WAIT, 0},
    {11498, TS_END_WAIT, 1},
    {7652, TS_END_WAIT, 1},
};

s32 draw3() {
    // The clamp keeps the result in 0 to 2 whatever the draw gives, since it is added to message
    // numbers and packed into the joke bits.
    const s32 r = (s32)(fqrand() * 3.0f);
    return r < 0 ? 0 : r > 2 ? 2 : r;
}

u16 take_signal() {
    const u16 v = mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderSignal);
    return v;
}
void clear_signal() { mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrderSignal, 0); }

// Gives the turn away: each character sets the bit the other one waits for. In mode 1 the player
// coming into view moves Grumbolt from row 12 to 13, which sets R_TURN. The racket character
// leaves row 43 and says 301, then Grumbolt 302, and so on by turns up to 305, after which both
// settle in their player-started rows 18 and 49.
void my_turn_done(Actor* a) { set_bits(is_reset(a) ? aRST_WORD_R_TURN : aRST_WORD_G_TURN); }

void talk_end_wait(Actor* a) {
    // aRST_talk_end_chk runs the step before its own test for the end, so this still gets its call
    // in the frame the talk has ended, ahead of the next row's setup.
    if (aNS_talk_running(a)) return;
    Npc_Reset* r = rst(a);
    r->look_kind = 0;
    r->talk_step_idx = TS_NONE;
}

void talk_ainote_0(Actor* a) {
    Msg_window* w = mMsg_Get_base_window_p();
    // Both conditions are needed, and the signal is left in place until the message can also
    // continue, so an early signal is not lost.
    if (take_signal() != 1 || !mMsg_Check_MainNormalContinue(w)) return;
    clear_signal();
    mDemo_Set_talk_return_demo_wait(1);
    aNS_wait_close_init();
    rst(a)->talk_step_idx = TS_AINOTE_1;
}

void talk_ainote_1(Actor* a) {
    if (!aNS_wait_close()) return;
    mMsg_request_main_forceoff();
    // The camera kept between two lines has to match the one the next forced line will ask for, so
    // it is chosen by the same bit as in aRST_set_force_talk_info.
    mDemo_KeepCamera((word() & aRST_WORD_DEPART_CAMERA) ? 1 : 3);
    rst(a)->talk_step_idx = TS_NONE;
    // The turn is passed once the window has closed, so the other's line does not start over this
    // one.
    my_turn_done(a);
}

void talk_end_wait3(Actor* a) {
    if (aNS_talk_running(a)) return;
    Npc_Reset* r = rst(a);
    r->look_kind = 0;
    r->talk_step_idx = TS_NONE;
    // Ends an exchange: besides the turn, the other gets the idle look, because no further line
    // will set his look for him. He reads both bits in his waiting row.
    set_bits(is_reset(a) ? (aRST_WORD_R_TURN | aRST_WORD_R_LOOK_IDLE) : (aRST_WORD_G_TURN | aRST_WORD_G_LOOK_IDLE));
}

void talk_4_1(Actor* a) {
    if (take_signal() != 1) return;
    clear_signal();
    // The light goes on in the middle of the line, at the message's signal; talk_4_5 puts it off
    // again after the departure.
    aRI_request_light_on();
    rst(a)->talk_step_idx = TS_4_2;
    mDemo_Set_talk_return_demo_wait(1);
}

void talk_4_2(Actor* a) {
    if (aNS_talk_running(a)) return;
    Game_play* p = live_play();
    // The talk has ended, but a ten-count timer row and the departure talk follow, so the player
    // is put into the waiting state unless already in it.
    if (p != nullptr && mPlib_get_player_actor_main_index(p) != kPlayerDemoWait)
        mPlib_request_main_demo_wait_type1(p, 0, a);
    Npc_Reset* r = rst(a);
    r->look_kind = 1;
    r->talk_step_idx = TS_NONE;
}

void talk_4_3(Actor* a) {
    // talk_4_3 and talk_4_4 both wait for signal 1. Clearing it here makes the next step wait for
    // a second one, so the door goes first and the chair later in the same line.
    if (take_signal() != 1) return;
    clear_signal();
    Npc_Reset* r = rst(a);
    r->look_kind = 1;
    aRI_request_disappear_door();
    r->talk_step_idx = TS_4_4;
}

void talk_4_4(Actor* a) {
    if (take_signal() != 1) return;
    clear_signal();
    Npc_Reset* r = rst(a);
    if (r->chair != nullptr) reinterpret_cast<Reset_chair_actor*>(r->chair)->chair_request = aRC_ACT_SAIL;
    sAdo_OngenTrgStart(kChairSe, &a->world.position);
    // The departure starts from its first stage. The talk may end before it is through; the row
    // that follows (29 or 36) then carries on from the same sail_step.
    r->sail_step = 0;
    r->talk_step_idx = TS_4_5;
}

void talk_4_5(Actor* a) {
    // Runs in every frame of the talk; the frame in which it has ended is
    // the last one the talk end check calls it in.
    const bool ended = !aNS_talk_running(a);
    if (ended) {
        rst(a)->look_kind = 0;
        set_bits(aRST_WORD_R_TURN | aRST_WORD_R_LOOK_IDLE);
    }
    aRST_sailing_process(a);
    if (ended) aRI_request_light_off();
}

typedef void (*TalkStepProc)(Actor*);
const TalkStepProc kTalkSteps[TS_NONE] = {talk_end_wait, talk_ainote_0, talk_ainote_1, talk_end_wait3, talk_4_1,
                                          talk_4_2,      talk_4_3,      talk_4_4,      talk_4_5};

// ---- row steps and inits ---------------------------------------------------------------

void next_row(Actor* a, Game_play* p) { aRST_setup_think_proc(a, p, rst(a)->think_idx + 1); }

void step_hunt(Actor* a, Game_play* p) {
    if (rst(a)->look_range_state != 0) next_row(a, p);
}
void step_timer(Actor* a, Game_play* p) {
    Npc_Reset* r = rst(a);
    if (r->timer > 0) r->timer--;
    if (r->timer == 0) next_row(a, p);
}
void step_remain(Actor* a, Game_play* p) {
    // Finishes a departure that the talk began, and holds the row until the door is fully back.
    if (aRST_sailing_process(a)) next_row(a, p);
}

// The turn signals: the idle look, the look at the other, the look at the
// player, and the turn itself.
void turn_wait(Actor* a, Game_play* p, u16 idle, u16 other, u16 player, u16 turn, u8 other_look) {
    Npc_Reset* r = rst(a);
    // The looks are tested in rising precedence: with several bits set in one frame, the player
    // wins over the other character, and he over the idle look. Each bit is cleared once used, so
    // a later signal can change the look again.
    if (word() & idle) {
        r->look_kind = 0;
        clear_bits(idle);
    }
    if (word() & other) {
        r->look_kind = other_look;
        clear_bits(other);
    }
    if (word() & player) {
        r->look_kind = 4;
        clear_bits(player);
    }
    if (word() & turn) {
        // The new row's init may set bits for the other character, but not this one's own turn
        // bit, so clearing that bit afterwards loses nothing. A turn given before this row was
        // entered stays in the word and is taken at the first check.
        next_row(a, p);
        clear_bits(turn);
    }
}
void aRST_reset_ainote(Actor* a, Game_play* p) {
    turn_wait(a, p, aRST_WORD_G_LOOK_IDLE, aRST_WORD_G_LOOK_R, aRST_WORD_G_LOOK_PLAYER, aRST_WORD_G_TURN, 5);
}
void aRST_racket_ainote(Actor* a, Game_play* p) {
    turn_wait(a, p, aRST_WORD_R_LOOK_IDLE, aRST_WORD_R_LOOK_G, aRST_WORD_R_LOOK_PLAYER, aRST_WORD_R_TURN, 6);
}

const aNPC_actor_proc kSteps[] = {nullptr, step_hunt, aRST_reset_ainote, aRST_racket_ainote, step_timer, step_remain};

s32 set_request_act(Actor* a, u8 priority, u8 act, u8 type, s16 d0, s16 d1, s16 d2) {
    Npc_Reset* r = rst(a);
    // The chair pointer is dropped even if the request is refused. For Grumbolt, aRST_set_position
    // looks the chair up again when it finds null.
    r->chair = nullptr;
    if (!aNS_set_request_act(&r->npc, priority, act, type)) return 0;
    Npc_request_data& d = r->npc.request_data;
    d = {};
    // d0 is split over two bytes, low byte first: 0x0102 would give kind 2 and zero 1. The calls
    // here pass 0.
    d.kind = (u8)d0;
    d.zero = (u8)((u16)d0 >> 8);
    d.x = d1;
    d.z = d2;
    return 1;
}

void aRST_normal_wait_init(Actor* a, Game_play*) {
    Npc_Reset* r = rst(a);
    r->npc.action = 0;
    set_request_act(a, 4, 0, 0, 0, 0, 0);
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(a, 81, 0);
    cKF_FrameControl& fc = r->npc.body_skeleton.frame_ctrl;
    fc.mode = cKF_FRAMECONTROL_REPEAT;
    // The racket character does not sway in step with Grumbolt.
    if (!is_reset(a)) fc.current = fc.start + (f32)(s32)(fqrand() * fc.duration);
}

void init_wait(Actor* a, Game_play* p) { aRST_normal_wait_init(a, p); }
void init_start(Actor* a, Game_play* p) {
    aRST_normal_wait_init(a, p);
    // Sets the other character's bit, not his own: the listener, waiting in a turn row, looks at
    // the player while this one speaks.
    set_bits(is_reset(a) ? aRST_WORD_R_LOOK_PLAYER : aRST_WORD_G_LOOK_PLAYER);
}
void init_start2(Actor* a, Game_play* p) {
    aRST_normal_wait_init(a, p);
    // As in init_start, the bit is for the listener, who turns his look to the speaker.
    set_bits(is_reset(a) ? aRST_WORD_R_LOOK_G : aRST_WORD_G_LOOK_R);
}
// Hands over the first turn. It leaves the animation alone, because row 13 follows row 12, which
// has already started the wait.
void init_start3(Actor* a, Game_play*) { set_bits(is_reset(a) ? aRST_WORD_R_TURN : aRST_WORD_G_TURN); }
void init_end(Actor* a, Game_play* p) {
    aRST_normal_wait_init(a, p);
    // Brings the distance back to the normal 45 after the 80 that think_init gives Grumbolt in
    // mode 7.
    a->talk_distance = 45.0f;
}
// step_timer lowers the count before testing it, so the row moves on at the tenth call. The
// departure uses the same timer field, but from a later row.
void init_timer10(Actor* a, Game_play*) { rst(a)->timer = 10; }

const aNPC_actor_proc kInits[] = {nullptr, init_wait, init_start, init_start2, init_start3, init_end, init_timer10};

// ---- talk requests -------------------------------------------------------------------

bool request_skipped(Actor* a) {
    Npc_Reset* r = rst(a);
    // The engine may have run the old row's request in this frame already.
    if (!r->row_new) return false;
    // The first request call after a row change uses up the flag and asks for nothing; the second
    // call is the first to ask.
    r->row_new = 0;
    return true;
}
void aRST_norm_talk_request(Actor* a, Game_play*) {
    if (!request_skipped(a)) mDemo_Request(aNS_DEMO_TALK, a, aRST_set_norm_talk_info);
}
void aRST_force_talk_request(Actor* a, Game_play*) {
    if (!request_skipped(a)) mDemo_Request(aNS_DEMO_SPEAK, a, aRST_set_force_talk_info);
}
// Asks for nothing, but uses up the flag like the other two.
void no_talk_request(Actor* a, Game_play*) { request_skipped(a); }

const aNPC_actor_proc kTalkRequests[] = {no_talk_request, aRST_norm_talk_request, aRST_force_talk_request};

// ---- think and schedule --------------------------------------------------------------

void think_init(Actor* a, Game_play* p) {
    Npc_Reset* r = rst(a);
    if (r->leaving) return;  // absent in this mode: goes at his next move
    a->col_status.weight = 255;
    r->npc.range_kind = 0;
    r->npc.condition_flags = 0x37;
    // With no gravity or fall speed he stays where he is put; aRST_set_position sets the place
    // again at each move.
    a->velocity.y = 0.0f;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
    a->world.position.y = 60.0f;
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(a, 81, 0);
    r->npc.body_skeleton.frame_ctrl.mode = cKF_FRAMECONTROL_REPEAT;
    r->npc.talk_turn_mode = 1;
    // A mode outside the tables falls back to mode 0 instead of reading past them.
    const s32 mode = r->reset_mode < aRST_MODE_NUM ? r->reset_mode : 0;
    const s32 row = is_reset(a) ? reset_table[mode] : racket_table[mode];
    if (is_reset(a) && mode == 7) a->talk_distance = 80.0f;
    r->npc.hide_request = 0;
    aRST_setup_think_proc(a, p, row);
}

void think_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) {
        think_init(a, p);
        return;
    }
    Npc_Reset* r = rst(a);
    if (r->think_step != nullptr) r->think_step(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, think_proc, aNS_HOUSE, false);
    else aNS_schedule_main(a, p);
}

// Aims the head at a fixed point; for an actor as the target, look_kind 4 makes the request itself
// with the other argument filled.
void head_at(Actor* a, const xyz_t& at, u8 priority) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->set_head_request != nullptr) clip->set_head_request(a, priority, 2, nullptr, &at);
}

void aRST_head_proc(Actor* a, Game_play* p) {
    Npc_Reset* r = rst(a);
    r->npc.head_fix = 1;
    const xyz_t& pos = a->world.position;
    switch (r->look_kind) {
        case 0:
            // With the player well in front (state 2) no request is made for the television, and
            // its priority 1 is below the 4 of the directed looks.
            if (r->look_range_state <= 1) head_at(a, l_tv_position, 1);
            break;
        case 1: r->npc.head_fix = 3; break;
        case 2: head_at(a, l_tv_position, 4); break;
        case 3: head_at(a, l_lmp_position, 4); break;
        case 4: {
            const Npc_clip* clip = aNS_clip();
            Player_actor* player = player_of(p);
            if (clip != nullptr && clip->set_head_request != nullptr && player != nullptr)
                clip->set_head_request(a, 4, 2, &player->actor, nullptr);
            break;
        }
        // 5 and 6 are the two characters looking at each other: Grumbolt aims 100 units towards
        // +x, the racket character 100 towards -x, both slightly forward in z. The points follow
        // the speaker's own position, so they need no pointer to the other.
        case 5: head_at(a, {pos.x + 100.0f, pos.y, pos.z + 10.0f}, 4); break;
        case 6: head_at(a, {pos.x - 100.0f, pos.y, pos.z + 10.0f}, 4); break;
        default: break;
    }
}

void draw(Actor* a, Game_play* p) { aNS_actor_draw(a, p); }
void draw_none(Actor*, Game_play*) {}
void dt(Actor* a, Game_play* p) { aNS_actor_dt(a, p); }
void init(Actor* a, Game_play* p) { aNS_actor_init(a, p); }
void save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }

// Carries the drawing routine and the two talk callbacks to aNS_actor_ct, while the profile itself
// holds a draw that shows nothing.
const Npc_ct_data ct_data = {aRST_actor_move, draw, 5, nullptr, aRST_talk_init, aRST_talk_end_chk, 0};

}  // namespace

// Modes 8 to 15 are modes 0 to 7 once talked to, and each starts at the row where the script of
// its lower partner comes to rest. Mode 1 starts at row 12 and runs to 18, and mode 9 starts at
// 18; mode 3 runs from 21 to 30, the start of mode 11. If a script's last row moves, its entry in
// the upper half must move with it.
const u8 reset_table[aRST_MODE_NUM] = {9, 12, 19, 21, 31, 32, 33, 38, 11, 18, 20, 30, 31, 32, 37, 41};
// Pairs with reset_table by mode and keeps the same rule: mode 1 starts at 43 and rests at 49, the
// start of mode 9. Two rows chosen for one mode must pass the turn in step, or one of them waits
// without end.
const u8 racket_table[aRST_MODE_NUM] = {42, 43, 50, 51, 57, 58, 60, 61, 42, 49, 50, 56, 57, 59, 60, 63};

s32 aRST_get_reset_mode(void) {
    Private_info* p = common_data.now_private;
    if (p == nullptr) return 0;
    const s32 mode = aRI_reset_mode_of(&p->reset_mode, p->reset_count);
    // The advance bit, set by aRST_talk_init, adds 8 and so selects the upper half of the tables:
    // mode 3 becomes 11.
    return mode + ((p->reset_mode & aRI_BIT_ADVANCE) ? 8 : 0);
}

s32 aRST_present(u16 npc_id, s32 mode) {
    if (npc_id == aRST_NPC_RESET) {
        // In modes 11 and 14 Grumbolt has already sailed off; in 4, 5, 12 and 13 he does not
        // appear. The racket character is there in the odd modes, so modes 4, 12 and 14 have
        // neither.
        switch (mode) {
            case 4: case 5: case 11: case 12: case 13: case 14: return 0;
            default: return 1;
        }
    }
    switch (mode) {
        case 1: case 3: case 5: case 7: case 9: case 11: case 13: case 15: return 1;
        default: return 0;
    }
}

u8 aRST_look_range_of(f32 distance, s16 angle_to_player, s16 facing) {
    if (distance >= aRST_LOOK_DISTANCE) return 0;
    // The s16 cast takes the short way round the circle: 28672 against -28672 differs by 57344,
    // which wraps to -8192, a small turn. Keeping the result in s32 lets even -32768 be negated.
    s32 d = (s16)(angle_to_player - facing);
    if (d < 0) d = -d;
    if (d > aRST_LOOK_HALF_ANGLE) return 0;
    // 2 means well in front, 1 within the wider angle, 0 out of sight. step_hunt accepts either
    // nonzero value.
    return d < aRST_LOOK_RANGE ? 2 : 1;
}

void aRST_setup_think_proc(Actor* actor, Game_play* play, s32 row) {
    // A row out of range leaves the current one running. This also keeps out the empty rows below
    // aRST_FIRST_ROW.
    if (row < aRST_FIRST_ROW || row >= aRST_ROW_NUM) return;
    Npc_Reset* r = rst(actor);
    const Row& t = dt_tbl[row];
    r->think_idx = (u8)row;
    r->think_step = kSteps[t.step];
    r->npc.talk_request_proc = kTalkRequests[t.talk];
    r->talk_kind = t.kind;
    r->next_think_idx = t.next;
    if (kInits[t.init] != nullptr) kInits[t.init](actor, play);
    // Marks the row as fresh so that the first talk request made for it is skipped.
    r->row_new = 1;
}

void aRST_set_force_talk_info(Actor* actor) {
    Npc_Reset* r = rst(actor);
    const s32 kind = r->talk_kind >= 1 && r->talk_kind <= 15 ? r->talk_kind : 1;
    if (kind == 7 || kind == 8) {
        // The departure talks switch to camera 1 and leave the bit set, so later forced lines keep
        // that camera until a player-started talk clears it.
        set_bits(aRST_WORD_DEPART_CAMERA);
        mDemo_Set_camera(1);
    } else {
        mDemo_Set_camera((word() & aRST_WORD_DEPART_CAMERA) ? 1 : 3);
    }
    mDemo_Set_talk_turn(1);
    const ForceTalk& f = kForce[kind];
    r->look_kind = f.look;
    s32 msg = f.msg;
    if (kind == 9) {
        const s32 joke = draw3();
        // The drawn joke is kept in the shared word so that the other character can answer the
        // same one. Lines and answers alternate in the messages, hence the step of two: joke 2 is
        // 7643 + 4 = 7647, and kind 15 answers with 7644 + 4 = 7648.
        common_data.reset_talk_word = (s16)((word() & ~aRST_WORD_JOKE_MASK) | (joke << aRST_WORD_JOKE_SHIFT));
        msg += 2 * joke;
    } else if (kind == 15) {
        msg += 2 * ((word() & aRST_WORD_JOKE_MASK) >> aRST_WORD_JOKE_SHIFT);
    }
    aNS_set_talk_msg(actor, msg);
    r->talk_step_idx = f.step;
}

void aRST_set_norm_talk_info(Actor* actor) {
    Npc_Reset* r = rst(actor);
    clear_bits(aRST_WORD_DEPART_CAMERA);
    r->look_kind = 4;
    const s32 kind = r->talk_kind >= 2 && r->talk_kind <= 12 ? r->talk_kind : 2;
    const NormTalk& n = kNorm[kind];
    // Kind 2 gives one of 917, 918 or 919; kinds without the random flag repeat their one message.
    aNS_set_talk_msg(actor, n.msg + (n.random ? draw3() : 0));
    r->talk_step_idx = n.step;
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
    r->npc.talk_turn_mode = 1;
}

s32 aRST_sailing_process(Actor* actor) {
    // Called once a frame, from the last talk step or from step_remain, and keeps its place in
    // sail_step. The order is chair hidden, a count of 30, door asked for, door fully shown; after
    // that it returns 1 at every call until talk_4_4 sets it back to 0.
    Npc_Reset* r = rst(actor);
    switch (r->sail_step) {
        case 0: {
            // Without a chair there is nothing to wait for.
            const Reset_chair_actor* chair = reinterpret_cast<const Reset_chair_actor*>(r->chair);
            if (chair == nullptr || chair->chair_action == aRC_ACT_HIDE) {
                r->timer = 30;
                r->sail_step = 1;
            }
            return 0;
        }
        case 1:
            if (r->timer > 0) r->timer--;
            if (r->timer == 0) {
                r->sail_step = 2;
                aRI_request_appear_door();
            }
            return 0;
        case 2:
            // The fade may step past its end value: fully shown is enough.
            if (aRI_get_door_alpha_percent() >= 1.0f) r->sail_step = 3;
            return 0;
        default:
            return 1;
    }
}

void aRST_set_position(Actor* actor, Game_play* play) {
    Npc_Reset* r = rst(actor);
    if (!is_reset(actor)) {
        actor->world.position.y = 55.5f;
        actor->world.position.z = actor->home.position.z + 5.0f;
        return;
    }
    // Searched for whenever the pointer is null, so it does not matter if the chair is built after
    // him. Until it is found he keeps his position.
    if (r->chair == nullptr && play != nullptr)
        r->chair = Actor_info_name_search(&play->actor_info, aRC_PROFILE_ID, ACTOR_PART_ITEM);
    if (r->chair == nullptr) return;
    const xyz_t& c = r->chair->world.position;
    // Grumbolt is tied to the chair at a fixed offset, so when it sinks he goes down with it.
    actor->world.position = {c.x + aRST_CHAIR_OFFSET_X, c.y + aRST_CHAIR_OFFSET_Y, c.z + aRST_CHAIR_OFFSET_Z};
}

void aRST_leave(Actor* actor) {
    const s32 mode = rst(actor)->reset_mode;
    const bool reset = is_reset(actor);
    // Modes 11 and 14 keep Grumbolt's boots: the chair is down, he went with it.
    if (!(reset && (mode == 11 || mode == 14))) {
        if (reset) aRI_delete_boots_of_Reset();
        else mRI_delete_boots_of_Racket();
    }
    Actor_delete(actor);
}

void aRST_actor_move(Actor* actor, Game_play* play) {
    Npc_Reset* r = rst(actor);
    // The delayed departure from the constructor: he is deleted before anything else in the move
    // can use a character that was not fully set up.
    if (r->leaving) {
        r->leaving = 0;
        aRST_leave(actor);
        return;
    }
    const Player_actor* player = player_of(play);
    // Worked out before the common move, so that the steps run by it see this frame's value. The
    // position comes after the move, to override it, and the head last, because looks 5 and 6 are
    // measured from the final position.
    r->look_range_state = player != nullptr ? aRST_look_range_of(actor->player_dist_xz, actor->player_angle_y,
                                                                  actor->shape_info.rot.y)
                                            : 0;
    aNS_move_plain(actor, play);
    aRST_set_position(actor, play);
    aRST_head_proc(actor, play);
}

s32 aRST_talk_init(Actor* actor, Game_play*) {
    // No new request is made while the talk runs; aRST_setup_think_proc puts one back with the
    // next row.
    rst(actor)->npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    // Talked to: the room moves the lectures on at the next entry.
    if (Private_info* p = common_data.now_private) p->reset_mode |= aRI_BIT_ADVANCE;
    return 1;
}

s32 aRST_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Reset* r = rst(actor);
    // The step runs before the end test, so its closing work is done before the next row is set
    // up. Signal 1 belongs to the steps; 2, 3 and 4 change the look in the middle of a line: to
    // the player, to the other character, or to the fixed head.
    if (r->talk_step_idx < TS_NONE) kTalkSteps[r->talk_step_idx](actor);
    const u16 signal = take_signal();
    if (signal == 2 || signal == 3 || signal == 4) {
        r->look_kind = signal == 2 ? 4 : signal == 4 ? 1 : is_reset(actor) ? 5 : 6;
        clear_signal();
    }
    if (aNS_talk_running(actor)) return 0;
    aRST_setup_think_proc(actor, play, r->next_think_idx);
    return 1;
}

void aRST_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Reset* r = rst(actor);
    Npc_actor* npc = &r->npc;
    npc->talk_anime = 81;
    npc->talk_turn_mode = 1;
    npc->no_umbrella = 1;
    npc->greeting_timer = -1;
    r->row_new = 0;
    npc->range_kind = 0;
    npc->look_range = aRST_LOOK_RANGE;
    r->look_kind = 0;
    r->chair = nullptr;
    r->talk_step_idx = TS_NONE;
    r->sail_step = 0;
    r->timer = 0;
    const s32 mode = aRST_get_reset_mode();
    // The mode is read once and kept for this visit. Talking sets the advance bit in the record at
    // once, and reading it again would switch the script halfway.
    r->reset_mode = (u8)mode;
    const bool reset = is_reset(actor);
    r->leaving = 0;
    if (!aRST_present(actor->fg_name, mode)) {
        // The room hides the boots of the absent; built after him, it is
        // asked at his first move.
        if (CLIP(CLIP_RESETCENTER) == nullptr) {
            r->leaving = 1;
            return;
        }
        aRST_leave(actor);
        return;
    }
    // In these modes the two already look at each other before the first line.
    if (mode == 3 || mode == 7) r->look_kind = reset ? 5 : 6;
    actor->talk_distance = 45.0f;
}

Actor_profile actor_profile_257 = {
    aRST_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aRST_NPC_RESET, 3, {}, sizeof(Npc_Reset), aRST_actor_ct, dt, init,
    draw_none,       save,
};
extern Actor_profile Npc_Reset_Profile __attribute__((alias("actor_profile_257")));
