// The night ghost (see ac_ev_ghost.h). His rows: 0 after a goodbye (greets
// again when the player comes back), 1 vanishing, 2 unseen (greets), 3 the
// goodbye, 4 waiting to ask, 5 the 4:00 farewell, 6 asked (wanders and
// counts the lights the player brings). The wishes are granted in the talk;
// pockets are written when items change hands, the order values only play
// the hand-over.
#include "ac_ev_ghost.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_shop.h"
#include "services/m_time.h"
#include "sound/s_audio.h"
#include "villagers/m_npc_house.h"

#include <cmath>
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

constexpr s16 kAnime = 129;
constexpr u32 kCondFlags = 0x5B00;
constexpr u8 kAlphaAsked = 140;
constexpr u8 kAlphaTalk = 190;
constexpr u8 kAlphaMoving = 80;
constexpr s32 kVisitor = 4;
constexpr s32 kNameString = 1582;
constexpr s32 kWeeds[2] = {8, 10};

// Deletion can happen inside a think process or the 4:00 check, so callers test this before
// touching the ghost again in the same frame.
bool alive_actor(const Actor* a) { return a->move != nullptr; }  // Actor_delete clears it
EvGhost_actor* of(Actor* a) { return reinterpret_cast<EvGhost_actor*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
Private_info* me() { return common_data.now_private; }
// A missing clip counts as empty, like a clip with no holder, so aEGH_give_me_wait can then unlock
// the message instead of waiting on a hand-over that does not exist.
bool hand_over_empty() {
    auto* h = static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM));
    return h == nullptr || h->holder == nullptr;
}
bool demo_running(Actor* a) { return mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a); }

u16* visitor_word() {
    u8* area = mEv_get_common_area(aEGH_EVENT, aEGH_COMMON_ID);
    return area != nullptr ? reinterpret_cast<u16*>(area + aEGH_VISITOR_WORD) : nullptr;
}

// The word holding the current player's asked bit and its shift.
u16* asked_word(s32* shift) {
    const s32 player = common_data.player_no;
    if (player >= 0 && player < 4) {
        aEGH_save* area = aEGH_get_area();
        *shift = player;
        return area != nullptr ? &area->asked : nullptr;
    }
    *shift = 0;
    return visitor_word();
}

// The test is true from 14400 (4:00:00) up to the end of the day, so 72000 (20:00) also counts as
// over and his night starts at midnight.
bool time_over() { return common_data.time.now_sec > aEGH_TIME_OVER; }

// A missing player, or a position that gives no block number, counts as outside his block. Callers
// take that answer as leave to start the vanishing.
bool player_in_his_block(Actor* a, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return false;
    s32 px, pz, gx, gz;
    if (!mFI_Wpos2BlockNum(&px, &pz, player->world.position)) return false;
    if (!mFI_Wpos2BlockNum(&gx, &gz, a->world.position)) return false;
    return px == gx && pz == gz;
}

// A request of higher priority that is already pending wins and this one is dropped; one of equal
// or lower priority is overwritten. The data is cleared before the kind is set, so nothing of the
// earlier request is left in it.
void request(Npc_actor* npc, u8 act, u8 type, u8 kind) {
    if (npc->request_priority > aEVN_REQUEST_PRIORITY) return;
    npc->request_priority = aEVN_REQUEST_PRIORITY;
    npc->request_act = act;
    npc->request_type = type;
    npc->request_data = {};
    npc->request_data.kind = kind;
}

// Puts the day's name into item string 1 of the message window. Without a saved area it falls back
// to the first name, string 1582; name_idx 5 would load 1587.
void set_name_string() {
    const aEGH_save* area = aEGH_get_area();
    u8 name[66];
    std::memset(name, 0, sizeof(name));
    mString_Load_StringFromRom(name, 16, kNameString + (area != nullptr ? area->name_idx : 0));
    mMsg_Set_item_str(win(), 1, name, mMsg_Get_Length_String(name, 16));
}

void log_talk(Actor* a, s32 msg) { pc_log("[PC] npc %04X: talk %d\n", (unsigned)a->fg_name, (int)msg); }

// ---- talk set-ups ----------------------------------------------------------------------

void aEGH_set_force_talk_info(Actor* a) {
    EvGhost_actor* g = of(a);
    const s32 msg = g->base_msg + static_cast<s32>(5.0f * fqrand());
    mDemo_Set_msg_num(msg);
    set_name_string();
    g->talk_proc = aEGH_TALK_NONE;
    switch (g->base_msg) {
    case 11987:
    case 11992:
        mDemo_Set_talk_turn(0);
        mDemo_Set_camera(1);
        mMsg_sound_set_voice_click(win());
        break;
    case 11997:
        mDemo_Set_talk_turn(1);
        mDemo_Set_camera(1);
        break;
    case 12002:
        mDemo_Set_talk_turn(1);
        mDemo_Set_camera(3);
        // The sound and the asked bit go together, so a player who hears the request again while
        // the bit is set does not trigger the sound twice. Setting the bit also makes him visible,
        // since aEGH_actor_move raises the alpha only while it is set.
        if (!aEGH_bitcheck_func(1)) {
            sAdo_SysTrgStart(107);
            aEGH_bitset_func(1);
        }
        if (u16* w = visitor_word()) *w |= aEGH_VISITOR_REQUESTED;
        break;
    default:
        break;
    }
    log_talk(a, msg);
}

// Callback of the TALK request once he wanders. No lights gives one of 12007-12011, one to four
// give 12012-12015 (three lights: 12011 + 3 = 12014), and five or more give 12016. Only that last
// case starts the hand-over process; the others leave the talk to run out and return to wandering.
void aEGH_set_norm_talk_info(Actor* a) {
    EvGhost_actor* g = of(a);
    set_name_string();
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
    g->talk_proc = aEGH_TALK_NONE;
    const s32 n = aEGH_count_lights();
    s32 msg;
    if (n == 0) {
        msg = 12007 + static_cast<s32>(5.0f * fqrand());
    } else if (n < 5) {
        msg = 12011 + n;
    } else {
        msg = 12016;
        g->talk_proc = aEGH_TALK_GIVE_ME;
    }
    mDemo_Set_msg_num(msg);
    log_talk(a, msg);
}

void aEGH_norm_talk_request(Actor* a, Game_play*) {
    EvGhost_actor* g = of(a);
    // aEGH_setup_think_proc sets this flag on each row change, so the first request call after it
    // is used up here and the talk can start on the next one.
    if (g->skip_request) {
        g->skip_request = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, aEGH_set_norm_talk_info);
}

void aEGH_force_talk_request(Actor* a, Game_play* play) {
    EvGhost_actor* g = of(a);
    if (g->skip_request) {
        g->skip_request = 0;
        return;
    }
    Actor* player = get_player_actor_withoutCheck(play);
    // The row's init sets the range. The height limit of 60 keeps him from speaking to a player on
    // another level nearby; the farewell sets forced to pass over it.
    if (player == nullptr || a->player_dist_xz >= g->talk_range) return;
    if (!g->forced && std::fabs(player->world.position.y - a->world.position.y) >= 60.0f) return;
    mDemo_Request(mDemo_TYPE_SPEAK, a, aEGH_set_force_talk_info);
}

// ---- talk processes ----------------------------------------------------------------------

void remove_lights() {
    Private_info* p = me();
    if (p == nullptr) return;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (p->pockets[i] >= aEGH_LIGHT_FIRST && p->pockets[i] <= aEGH_LIGHT_LAST) mPr_SetPossessionItem(p, i, 0, 0);
    }
}

void aEGH_talk_end_wait(EvGhost_actor*, Game_play*) {}

// First step of the wish talk, driven by order value (4, 9): 1 starts the hand-over, 2 means it is
// under way, and 0 hands on to the wish choice.
void aEGH_give_me_wait(EvGhost_actor* g, Game_play* play) {
    const u16 order = mDemo_Get_OrderValue(4, 9);
    if (order == 1) {
        // The lights leave the pockets only once the player has taken the
        // hand-over; a refused request is asked again next frame.
        if (!mPlib_request_main_give_type1(play, aEGH_LIGHT_FIRST, 7, 0, 0)) return;
        // Moving the value to 2 makes this branch run once per hand-over. The message stays locked
        // from here until the hand-over item has no holder, so the player cannot page ahead of the
        // animation.
        mDemo_Set_OrderValue(4, 9, 2);
        mMsg_Set_LockContinue(win());
        mDemo_Set_OrderValue(4, 1, 3);
        remove_lights();
    } else if (order == 2 && hand_over_empty()) {
        mMsg_Unset_LockContinue(win());
        mDemo_Set_OrderValue(4, 9, 0);
        g->talk_proc = aEGH_TALK_SELECT;
    }
}

// Waits until the message raises order value (4, 9) and stands at a normal continue, then reads
// the chosen wish. From here the talk ends in the vanishing row instead of wandering.
void aEGH_select_wait(EvGhost_actor* g, Game_play*) {
    if (mDemo_Get_OrderValue(4, 9) != 1 || !mMsg_Check_MainNormalContinue(win())) return;
    g->after_talk = aEGH_ROW_BYEBYE;
    // The grant is recorded before the choice is looked at. aEGH_actor_ct tests this bit, so he is
    // not made again until aEGH_get_area renews the area on another day.
    if (aEGH_save* area = aEGH_get_area()) area->asked |= aEGH_WISH_GRANTED;
    mDemo_Set_OrderValue(4, 9, 0);
    switch (mChoice_Get_ChoseNum(mChoice_Get_base_window_p())) {
    case 0:
        mMsg_Set_continue_msg_num(win(), aEGH_weed_msg(mFI_GetItemNumField(kWeeds[0], kWeeds[1])));
        // This process does nothing by itself. It stays set until the talk ends, where
        // aEGH_talk_end_chk sees it and sets clear_grass.
        g->talk_proc = aEGH_TALK_WEEDS;
        break;
    case 1:
        g->talk_proc = aEGH_TALK_ROOF;
        g->roof_page = 0;
        break;
    case 2: {
        g->talk_proc = aEGH_TALK_GIVE_YOU;
        // The reward is drawn now so that its name and article can go into the message;
        // aEGH_give_you_wait pockets this same item later.
        g->reward = aEGH_not_collect_get();
        u8 name[16];
        mIN_copy_name_str(name, g->reward);
        mMsg_Set_item_str_art(win(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(g->reward));
        break;
    }
    default:
        break;
    }
}

// The roof colours come in pages of three, and the fourth choice turns the page. On page 6, choice
// 1 gives colour 7. After page 9 the sum 9 + 3 reaches 12 and the pages start over at 0. A picked
// colour ends the process; turning the page leaves it running for the next choice.
void aEGH_select_roof(EvGhost_actor* g, Game_play*) {
    if (mDemo_Get_OrderValue(4, 9) != 1 || !mMsg_Check_MainNormalContinue(win())) return;
    mDemo_Set_OrderValue(4, 9, 0);
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (c >= 0 && c < 3) {
        const u8 colour = static_cast<u8>(g->roof_page + c);
        const s32 house = mHS_get_arrange_idx(common_data.player_no);
        // The house is looked up through the arrangement, as the player number need not be the
        // house index. An index outside 0-3 changes no roof.
        if (house >= 0 && house < 4) {
            Home_info& home = Save_Get(homes)[house];
            home.roof_color = colour;
            const Private_info* p = me();
            // While the player's 0x200 state flag is set, next_roof_color keeps its own value and
            // only the present colour changes.
            if (p == nullptr || (p->state_flags & 0x200) == 0) home.next_roof_color = colour;
        }
        g->talk_proc = aEGH_TALK_NONE;
    } else if (c == 3) {
        g->roof_page = static_cast<u8>(g->roof_page + 3 >= aEGH_ROOF_COLORS ? 0 : g->roof_page + 3);
    }
}

// Waits for order value (4, 1) to become 2, then passes the item to the hand-over through the (5,
// x) values and writes it to a free pocket in the same frame.
void aEGH_give_you_wait(EvGhost_actor* g, Game_play*) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, g->reward);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    if (Private_info* p = me(); p != nullptr && g->reward != 0) mPr_SetFreePossessionItem(p, g->reward, 0);
    g->reward = 0;  // given once, whatever the order values do next
    g->talk_proc = aEGH_TALK_NONE;
}

typedef void (*TalkProc)(EvGhost_actor*, Game_play*);
// Indexed by the aEGH_TALK_ values, so the order must match that enum. Entries 0 and 5 just wait
// for the talk to end.
constexpr TalkProc kTalkProcs[6] = {aEGH_talk_end_wait, aEGH_give_me_wait, aEGH_select_wait,
                                    aEGH_select_roof,   aEGH_give_you_wait, aEGH_talk_end_wait};

// ---- rows ----------------------------------------------------------------------

void aEGH_normal_wait_init(EvGhost_actor* g, Game_play*) {
    Npc_actor* npc = &g->npc;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(&npc->actor, kAnime, 0);
    npc->body_skeleton.frame_ctrl.mode = cKF_FRAMECONTROL_REPEAT;
    npc->action = 0;
    request(npc, 0, 0, 0);
}
// Range and base message belong to the row that is being entered; aEGH_force_talk_request and its
// callback read them later.
void talk_row(EvGhost_actor* g, Game_play* play, f32 range, s32 base) {
    g->talk_range = range;
    g->base_msg = base;
    aEGH_normal_wait_init(g, play);
}
void aEGH_welcom_init(EvGhost_actor* g, Game_play* play) { talk_row(g, play, 200.0f, 11987); }
void aEGH_bye_init(EvGhost_actor* g, Game_play* play) { talk_row(g, play, 280.0f, 11992); }
void aEGH_irai_init(EvGhost_actor* g, Game_play* play) { talk_row(g, play, 80.0f, 12002); }
// The wandering row switches to schedule 5 instead of the standing animation, and lowers his
// collision weight from 255 to 80. aEGH_actor_move undoes both when he leaves this row.
void aEGH_irai_af_init(EvGhost_actor* g, Game_play* play) {
    g->talk_range = 55.0f;
    g->base_msg = 12007;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->chg_schedule != nullptr)
        clip->chg_schedule(&g->npc.actor, play, 5);
    g->npc.actor.col_status.weight = 80;
}
// Clearing the asked bit is what lets the fade begin: aEGH_actor_move lowers the alpha only while
// the bit is clear, after fade_delay has run down. The granted bit 0x8000 is not touched. The
// three delays count in parallel, so he starts to spin after 25 frames, fades after 43 and shrinks
// after 48.
void aEGH_byebye_init(EvGhost_actor* g, Game_play* play) {
    aEGH_bitclr_func(1);
    g->spin_speed = -1000;
    g->sound_delay = 25;
    g->shrink_delay = 48;
    g->fade_delay = 43;
    aEGH_normal_wait_init(g, play);
    g->npc.head_fix = 3;
}

// He turns back to the request inside 200, while aEGH_irai gives up beyond 220. The gap keeps a
// player standing at about 210 from flipping the rows each frame.
void aEGH_bye(EvGhost_actor* g, Game_play* play) {
    if (g->npc.actor.player_dist_xz < 200.0f) aEGH_setup_think_proc(g, play, aEGH_ROW_REQUEST);
}
void aEGH_irai(EvGhost_actor* g, Game_play* play) {
    if (g->npc.actor.player_dist_xz > 220.0f) aEGH_setup_think_proc(g, play, aEGH_ROW_BYE_TALK);
}
// Lets him vanish without the farewell once the player has left the block, but not in the middle
// of a talk.
void aEGH_speak_byebye(EvGhost_actor* g, Game_play* play) {
    Actor* a = &g->npc.actor;
    if (!demo_running(a) && !player_in_his_block(a, play)) aEGH_setup_think_proc(g, play, aEGH_ROW_BYEBYE);
}
void aEGH_byebye(EvGhost_actor* g, Game_play*) {
    Actor* a = &g->npc.actor;
    // The alpha is lowered in aEGH_actor_move, and reaching zero is the end of the row. From 190,
    // at 4 a frame, the fade takes 48 frames after its delay.
    if (g->alpha == 0) {
        pc_log("[PC] npc %04X: gone\n", (unsigned)a->fg_name);
        Actor_delete(a);
        return;
    }
    if (g->sound_delay > 0) {
        // The sound plays on the last frame of the delay, one frame before the spin begins.
        if (g->sound_delay == 1) sAdo_SysTrgStart(364);
        g->sound_delay--;
    } else {
        // The speed starts at -1000 and gains 60 a frame, so he first turns one way, slows, and
        // reverses on the 17th step (-1000 + 1020 = 20). The limit is tested before adding, so the
        // highest value is 30059 at most, which still fits an s16.
        if (g->spin_speed <= 29999) g->spin_speed = static_cast<s16>(g->spin_speed + 60);
        a->shape_info.rot.y = static_cast<s16>(a->shape_info.rot.y + g->spin_speed);
        // The world angle and target angle follow the spin and the turn step is zeroed, so that
        // the shared turning has no other angle to pull him back to.
        a->world.angle.y = a->shape_info.rot.y;
        g->npc.target_angle = a->shape_info.rot.y;
        g->npc.turn_step = 0;
    }
    if (g->shrink_delay > 0) {
        g->shrink_delay--;
    } else {
        a->scale.x -= 0.00004f;
        a->scale.z = a->scale.x;
    }
}

// What aEGH_setup_think_proc installs for a row. A null think leaves the row to be changed by a
// talk or the clock, a null talk means he cannot be spoken to, and after_talk is the row entered
// when the talk ends.
struct Row {
    aEGH_proc think;
    aEGH_proc init;
    aNPC_actor_proc talk;
    u8 after_talk;
};
// Indexed by the aEGH_ROW_ values, so the order must match. The usual path is welcome, request,
// wander. From request a player walking away leads to the goodbye and then to row 0, and coming
// back leads to request again. A granted wish, or 4:00, leads to vanishing.
const Row kRows[aEGH_ROW_NUM] = {
    {aEGH_bye, aEGH_normal_wait_init, nullptr, aEGH_ROW_BYE},
    {aEGH_byebye, aEGH_byebye_init, nullptr, aEGH_ROW_BYEBYE},
    {nullptr, aEGH_welcom_init, aEGH_force_talk_request, aEGH_ROW_REQUEST},
    {aEGH_bye, aEGH_bye_init, aEGH_force_talk_request, aEGH_ROW_BYE},
    {aEGH_irai, aEGH_irai_init, aEGH_force_talk_request, aEGH_ROW_WANDER},
    {aEGH_speak_byebye, aEGH_normal_wait_init, aEGH_force_talk_request, aEGH_ROW_BYEBYE},
    {nullptr, aEGH_irai_af_init, aEGH_norm_talk_request, aEGH_ROW_WANDER},
};

// Asks for a new action only when the last one has ended, so a turn is not cut short. The cast to
// s16 wraps the difference to the short way round: 0x7000 against -0x7000 is 0xE000, which becomes
// -0x2000 and stays under the limit, so act 0 is asked for instead of the turning act 4.
void aEGH_look_player(EvGhost_actor* g) {
    Npc_actor* npc = &g->npc;
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    const s32 diff = static_cast<s16>(npc->actor.player_angle_y - npc->actor.shape_info.rot.y);
    request(npc, (diff > 0x2FFF || diff < -0x2FFF) ? 4 : 0, 2, 1);
}

void aEGH_think_proc(Actor* a, Game_play* play, s32 phase) {
    EvGhost_actor* g = of(a);
    Npc_actor* npc = &g->npc;
    if (phase == 0) {
        // Set by aEGH_actor_move when it changes the schedule itself. Returning here keeps the row
        // already entered; otherwise this set-up would put him back to welcome or wander.
        if (g->reinit) {
            g->reinit = 0;
            return;
        }
        // A player already asked finds him visible and wandering; anyone else gets the unseen
        // welcome.
        const bool asked = aEGH_bitcheck_func(1) != 0;
        g->alpha = asked ? kAlphaAsked : 0;
        a->col_status.weight = 255;
        npc->hide_request = 0;
        aEGH_setup_think_proc(g, play, asked ? aEGH_ROW_WANDER : aEGH_ROW_WELCOME);
        npc->condition_flags = kCondFlags;
        return;
    }
    if (g->think != nullptr) g->think(g, play);
    // The think process may have deleted him, as aEGH_byebye does when the fade is complete.
    if (alive_actor(a)) aEGH_look_player(g);
}

void aEGH_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    reinterpret_cast<Npc_actor*>(a)->special_think_proc = aEGH_think_proc;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

s32 aEGH_talk_init(Actor* a, Game_play*) {
    // Closes off further talk requests while this talk runs; aEGH_setup_think_proc puts the next
    // row's request back when it ends.
    of(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}
// Runs the current talk process each frame and returns 0 until the demo is over. The process runs
// before that test, so it still gets its turn on the last frame. Then the row named by after_talk
// is entered, which the wish choice may have changed to vanishing.
s32 aEGH_talk_end_chk(Actor* a, Game_play* play) {
    EvGhost_actor* g = of(a);
    if (g->talk_proc < 6) kTalkProcs[g->talk_proc](g, play);
    if (demo_running(a)) return 0;
    if (g->talk_proc == aEGH_TALK_WEEDS) Save_Get(clear_grass) = 1;
    aEGH_setup_think_proc(g, play, g->after_talk);
    return 1;
}

// 4:00 ends his night: a ghost still talking is left to finish.
void aEGH_byebye_check(EvGhost_actor* g, Game_play* play) {
    Actor* a = &g->npc.actor;
    const bool over = time_over();
    // The ban is set even while he is still talking, and stays until aEGH_actor_dt takes the bit
    // off.
    if (over) common_data.event.alarm_ban |= 1;
    if (demo_running(a) || !over) return;
    if (!player_in_his_block(a, play)) {
        if (g->row != aEGH_ROW_BYEBYE) aEGH_setup_think_proc(g, play, aEGH_ROW_BYEBYE);
        return;
    }
    switch (g->row) {
    case aEGH_ROW_WANDER:
        // The farewell row's init sets neither message nor range, so they are given here. The
        // range of 1000 and the forced flag make him speak across the block whatever the height
        // between them.
        aEGH_setup_think_proc(g, play, aEGH_ROW_FAREWELL);
        g->base_msg = 11997;
        g->talk_range = 1000.0f;
        g->forced = 1;
        break;
    case aEGH_ROW_BYEBYE:
    case aEGH_ROW_FAREWELL:
        break;
    default:
        // Unseen, or made again after his night: he goes without a word.
        Actor_delete(a);
        break;
    }
}

void aEGH_actor_move(Actor* a, Game_play* play) {
    EvGhost_actor* g = of(a);
    Npc_actor* npc = &g->npc;
    // Read once, before the shared move. If the vanishing row is entered during this frame and
    // clears the bit, the alpha still follows the asked branch now and the fade delay starts
    // counting on the next frame.
    const bool asked = aEGH_bitcheck_func(1) != 0;
    a->arg = asked ? 1 : 0;
    aEVN_actor_move(a, play);
    if (!alive_actor(a)) return;
    aEGH_byebye_check(g, play);
    if (!alive_actor(a)) return;
    // Schedule 5 belongs to the wandering row. Once another row is entered he is taken off it,
    // with reinit set first so that the start phase of aEGH_think_proc does not replace that row.
    if (npc->schedule_index == 5 && g->row != aEGH_ROW_WANDER) {
        g->reinit = 1;
        if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->chg_schedule != nullptr)
            clip->chg_schedule(a, play, 6);
        a->col_status.weight = 255;
    }
    if (asked) {
        u8 target;
        if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) {
            target = kAlphaTalk;
            npc->keep_anime_speed = 0;
        } else {
            target = a->speed > 0.1f ? kAlphaMoving : kAlphaAsked;
            npc->anime_speed = 0.25f;
            npc->keep_anime_speed = 1;
        }
        // One step a frame gives a soft change: from 140 to 190 takes 50 frames. He is clearest
        // while talking and faintest while moving.
        if (g->alpha < target) {
            g->alpha++;
        } else if (g->alpha > target) {
            g->alpha--;
        }
    } else if (g->fade_delay > 0) {
        g->fade_delay--;
    } else {
        g->alpha = static_cast<u8>(g->alpha > 4 ? g->alpha - 4 : 0);
    }
    a->shape_info.shadow_on = 0;
}

void aEGH_actor_draw(Actor* a, Game_play* play) {
    if (play->game.graph != nullptr) {
        THA_GA* opa = gfx_buf_opaque(play->game.graph);
        gfx_buf_append(opa, 0xE7000000u, 0);
        // The alpha takes the low byte under white, so 140 gives 0xFFFFFF8C. It is appended before
        // aEVN_actor_draw, so the ghost's own drawing comes after it.
        gfx_buf_append(opa, 0xFB000000u, 0xFFFFFF00ull | of(a)->alpha);
    }
    aEVN_actor_draw(a, play);
}

const Npc_ct_data aEGH_ct_data = {aEGH_actor_move, aEGH_actor_draw, 5, nullptr, aEGH_talk_init, aEGH_talk_end_chk, 0};

void aEGH_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEGH_ct_data, aEGH_schedule_proc)) return;
    EvGhost_actor* g = of(a);
    g->npc.greeting_timer = -1;
    g->skip_request = 0;
    g->npc.umbrella = 0;
    const aEGH_save* area = aEGH_get_area();
    // The granted bit 0x8000 is the sign bit of the word, so a negative value means a wish was
    // already granted today, by whichever player.
    if (area != nullptr && static_cast<s16>(area->asked) < 0) {
        Actor_delete(a);
        return;
    }
    if (common_data.player_no == kVisitor) {
        Actor_delete(a);
        return;
    }
    g->forced = 0;
    g->npc.talk_anime = kAnime;
    g->reinit = 0;
    if (aEGH_bitcheck_func(1)) {
        g->alpha = kAlphaAsked;
    } else {
        // A player not yet asked meets him only if the count is at least 8; once asked, he is made
        // again without this test.
        if (mFI_GetItemNumField_BCT(kWeeds[0], kWeeds[1]) <= 7) {
            Actor_delete(a);
            return;
        }
        g->alpha = 0;
    }
}
void aEGH_actor_dt(Actor* a, Game_play* play) {
    common_data.event.alarm_ban &= static_cast<u16>(~1u);
    aEVN_actor_dt(a, play, aEGH_EVENT);
}
void aEGH_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aEGH_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

// ---- the reward lists ------------------------------------------------------------------

u16 haniwa_list[128];
u16 umbrella_list[33];
// Builds the table of lists on the first call and returns the same one afterwards, so the goods
// list table must be filled before that call. The two generated lists are static and one entry
// longer than what is written, which leaves the final zero that list_len stops at. The umbrellas
// run from 0x2204 to 0x2223.
const u16* const* reward_lists() {
    static const u16* lists[aEGH_LIST_NUM];
    static bool made = false;
    if (!made) {
        for (s32 i = 0; i < 127; i++) haniwa_list[i] = static_cast<u16>(0x15B0 + 4 * i);
        for (s32 i = 0; i < 32; i++) umbrella_list[i] = static_cast<u16>(0x2204 + i);
        const mSP_goods_list& ftr = *mSP_goods_list_table[mSP_KIND_FTR];
        const mSP_goods_list& carpet = *mSP_goods_list_table[mSP_KIND_CARPET];
        const mSP_goods_list& wall = *mSP_goods_list_table[mSP_KIND_WALL];
        const mSP_goods_list& cloth = *mSP_goods_list_table[mSP_KIND_CLOTH];
        const mSP_goods_list& paper = *mSP_goods_list_table[mSP_KIND_BINSEN];
        const u16* const order[aEGH_LIST_NUM] = {
            ftr[0],   ftr[1],   ftr[2],   ftr[3],  ftr[5],  carpet[0], carpet[1], carpet[2],
            carpet[3], wall[0], wall[1],  wall[2], wall[3], cloth[0],  cloth[1],  cloth[2],
            cloth[3], paper[0], paper[1], paper[2], haniwa_list, umbrella_list,
        };
        for (s32 i = 0; i < aEGH_LIST_NUM; i++) lists[i] = order[i];
        made = true;
    }
    return lists;
}

// The lists end with a zero item; a null list counts as empty and so gets no weight in the draw.
s32 list_len(const u16* list) {
    if (list == nullptr) return 0;
    s32 n = 0;
    while (list[n] != 0) n++;
    return n;
}

}  // namespace

aEGH_save* aEGH_get_area(void) {
    auto* area = reinterpret_cast<aEGH_save*>(mEv_get_save_area(aEGH_EVENT, aEGH_SAVE_ID));
    if (area == nullptr) area = reinterpret_cast<aEGH_save*>(mEv_reserve_save_area(aEGH_EVENT, aEGH_SAVE_ID));
    if (area == nullptr) return nullptr;
    lbRTC_ymd today;
    mTM_set_renew_time(&today, &common_data.time.now_time);
    // Another day's area, or one holding a name the strings do not have, is
    // renewed.
    if (area->year != today.year || area->month != today.month || area->day != today.day ||
        area->name_idx >= aEGH_NAME_NUM) {
        area->asked = 0;
        // The draw is scaled to 0-31, and the mask keeps it in range; it works as a limit because
        // aEGH_NAME_NUM is a power of two.
        area->name_idx = static_cast<u16>(static_cast<s32>(fqrand() * aEGH_NAME_NUM) & (aEGH_NAME_NUM - 1));
        area->year = today.year;
        area->month = today.month;
        area->day = today.day;
    }
    return area;
}

void aEGH_bitset_func(u16 bits) {
    s32 shift;
    if (u16* w = asked_word(&shift)) *w |= static_cast<u16>(bits << shift);
}
void aEGH_bitclr_func(u16 bits) {
    s32 shift;
    if (u16* w = asked_word(&shift)) *w &= static_cast<u16>(~(bits << shift));
}
s32 aEGH_bitcheck_func(u16 bits) {
    s32 shift;
    const u16* w = asked_word(&shift);
    return w != nullptr && (*w & static_cast<u16>(bits << shift)) != 0 ? 1 : 0;
}

s32 aEGH_count_lights(void) {
    const Private_info* p = me();
    if (p == nullptr) return 0;
    s32 n = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        const u16 item = p->pockets[i];
        // One item can stand for several lights: 0x2D30 and 0x2D33 together count 1 + 4 = 5,
        // enough for the wish.
        if (item >= aEGH_LIGHT_FIRST && item <= aEGH_LIGHT_LAST) n += item - aEGH_LIGHT_FIRST + 1;
    }
    return n;
}

s32 aEGH_weed_msg(s32 weeds) {
    // Each limit belongs to the next message up: 149 weeds give 12018 and 150 give 12019.
    if (weeds < 50) return 12017;
    if (weeds < 150) return 12018;
    if (weeds < 450) return 12019;
    if (weeds < 900) return 12020;
    return 12021;
}

// Draws one number over the sum of all weights, finds the list it falls in, then takes the
// matching entry of that list. With weights 3 and 5 and a draw of 4.6, the first list takes off 3,
// and 1.6 lands in the second list as index 1, its second uncollected entry.
u16 aEGH_not_collect_get(void) {
    const u16* const* lists = reward_lists();
    s32 total[aEGH_LIST_NUM], free[aEGH_LIST_NUM];
    s32 sum_total = 0, sum_free = 0;
    for (s32 i = 0; i < aEGH_LIST_NUM; i++) {
        total[i] = list_len(lists[i]);
        free[i] = 0;
        for (s32 k = 0; k < total[i]; k++) free[i] += mSP_CollectCheck(lists[i][k]) ? 0 : 1;
        sum_total += total[i];
        sum_free += free[i];
    }
    const bool by_free = sum_free != 0;
    const s32* weight = by_free ? free : total;
    f32 r = fqrand() * static_cast<f32>(by_free ? sum_free : sum_total);
    // This item stays when no list takes the draw, as when all the lists are empty.
    u16 item = 0x2803;
    for (s32 i = 0; i < aEGH_LIST_NUM; i++) {
        if (r >= static_cast<f32>(weight[i])) {
            r -= static_cast<f32>(weight[i]);
            continue;
        }
        s32 k = static_cast<s32>(r);
        item = 0x2800;
        for (s32 e = 0; e < total[i]; e++) {
            // Collected entries are passed over without using up k, so the index counts
            // uncollected entries only. When everything is collected, k counts plain positions.
            if (by_free && mSP_CollectCheck(lists[i][e])) continue;
            if (k-- == 0) {
                item = lists[i][e];
                break;
            }
        }
        break;
    }
    return mRmTp_FtrItemNo2Item1ItemNo(item, 1);
}

void aEGH_setup_think_proc(EvGhost_actor* g, Game_play* play, s32 row) {
    // A row number outside the table falls back to row 0, so the lookup below stays in bounds.
    if (row < 0 || row >= aEGH_ROW_NUM) row = aEGH_ROW_BYE;
    const Row& r = kRows[row];
    g->row = static_cast<u8>(row);
    g->think = r.think;
    g->npc.talk_request_proc = r.talk != nullptr ? r.talk : aEVN_no_talk_request;
    g->after_talk = r.after_talk;
    // The init runs after the row's fields are in place, so whatever it sets for the row is not
    // overwritten by the table.
    if (r.init != nullptr) r.init(g, play);
    g->skip_request = 1;
}

Actor_profile actor_profile_183 = {
    183, ACTOR_PART_NPC, 0, 0, aEGH_ID, 3, {}, sizeof(EvGhost_actor),
    aEGH_actor_ct, aEGH_actor_dt, aEGH_actor_init, none_proc2, aEGH_actor_save,
};
