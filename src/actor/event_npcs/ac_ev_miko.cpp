// The shrine maiden. Her fortune is paid for only when its letter can be
// delivered: the mailbox is looked at when the player says yes and again
// right before the money is taken, and a full one refuses the sale.
#include "ac_ev_miko.h"
#include "ac_ev_npc.h"

#include "actor/villagers/ac_npc.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_handbill.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "services/m_lib.h"
#include "villagers/m_mail.h"
#include "player_records/m_private_types.h"

namespace {

using Maiden = Ev_Miko_actor;

// Sells the maiden's fortune and mails it as a letter. The talk starts in offer, which checks
// mailbox and money; action 2 draws the fortune, draw_fortune takes the fee and sets the destiny,
// and hand_over shows the paper and sends the letter. The drawn index stays in the actor, so the
// message, the destiny and the letter agree. Outside the talk, the move proc keeps track of
// whether the player is in front of her, which picks her opening words.
constexpr s32 kLineTable[4] = {689, 673, 730, 714};
// Maps the fortune index to a result string, in another order than the messages. Fortune 2 shows
// message 6419, sets destiny 4 and uses string 705 + 1 = 706.
constexpr s32 kResultTable[4] = {2, 3, 1, 0};
constexpr u8 kDestiny[4] = {0, 3, 4, 5};
constexpr s32 kResultString = 705;
constexpr s32 kLetterTemplate = 114;
constexpr s32 kFortuneMsg = 6417;
constexpr f32 kTalkRange = 78.0f;
constexpr s32 kFrontRange = 6143;

Maiden* mk(Actor* a) { return reinterpret_cast<Maiden*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
// Gives a free slot's index, or a negative number when the box is full. With no current player it
// also gives -1, so callers treat that case as a full box.
s32 free_mail_slot() {
    const Private_info* me = common_data.now_private;
    return me != nullptr ? mMl_chk_mail_free_space(me->mailbox, MAIL_BOX_NUM) : -1;
}
// Gives 0 to n - 1. The bound catches a product that comes out as n itself, which would run past
// the tables.
s32 draw(s32 n) {
    const s32 v = static_cast<s32>(fqrand() * static_cast<f32>(n));
    return v < n ? v : n - 1;
}

void setup_action(Maiden* m, s32 action);

void offer(Maiden* m, Game_play*) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // The answer's own mark is spent here: the draw waits for the next
    // message to reach its own.
    if (c == 0 || c == 1) mDemo_Set_OrderValue(4, 9, 0);
    if (c == 0) {
        // The mailbox is tested before the money, so a player who lacks both is told about the
        // mailbox.
        if (free_mail_slot() < 0) {
            mMsg_Set_continue_msg_num(win(), aEMK_MSG_MAIL_FULL);
            setup_action(m, 0);
        } else if (!mSP_money_check(aEMK_FEE)) {
            mMsg_Set_continue_msg_num(win(), aEMK_MSG_NO_MONEY);
            setup_action(m, 0);
        } else {
            setup_action(m, 2);
        }
    } else if (c == 1) {
        // A no sets no message number here; it only stops the machine. Any other choice leaves the
        // offer waiting.
        setup_action(m, 0);
    }
}

void draw_fortune(Maiden* m, Game_play*) {
    if (mDemo_Get_OrderValue(4, 9) == 0 || !mMsg_Check_MainNormalContinue(win())) return;
    mDemo_Set_OrderValue(4, 9, 0);
    Private_info* me = common_data.now_private;
    // The order matters: the call that takes the fee comes last, so a missing player or a full
    // mailbox stops the sale before any money is gone.
    if (me == nullptr || free_mail_slot() < 0 || !mSP_get_sell_price(aEMK_FEE)) {
        // The mailbox is asked again to find which test failed. Without a player this also gives
        // the full mailbox message.
        mMsg_Set_continue_msg_num(win(), free_mail_slot() < 0 ? aEMK_MSG_MAIL_FULL : aEMK_MSG_NO_MONEY);
        setup_action(m, 0);
        return;
    }
    const s32 f = m->fortune >= 0 && m->fortune <= 3 ? m->fortune : 0;
    mMsg_Set_continue_msg_num(win(), kFortuneMsg + f);
    setup_action(m, 3);
    mPr_destiny_set(kDestiny[f]);
}

void send_letter(const Maiden* m) {
    // The buffer is static and keeps the last letter, so it has to be cleared before each use.
    static Mail letter;
    mMl_clear_mail(&letter);
    u8 buf[66];
    for (s32 i = 0; i < 4; i++) {
        // Each line has its own run of 16 strings; the second, for example, comes from 673 to 688.
        mString_Load_StringFromRom(buf, sizeof buf, kLineTable[i] + draw(16));
        mHandbill_Set_free_str(i, buf, mMsg_Get_Length_String(buf, sizeof buf));
    }
    const s32 f = m->fortune >= 0 && m->fortune <= 3 ? m->fortune : 0;
    mString_Load_StringFromRom(buf, sizeof buf, kResultString + kResultTable[f]);
    mHandbill_Set_free_str(4, buf, mMsg_Get_Length_String(buf, sizeof buf));
    s32 name_pos = 0;
    // The five free strings are set before this load, so they are in place when one of the
    // templates 114 to 116 is read.
    mHandbill_Load_HandbillFromRom(letter.header, &name_pos, letter.footer, letter.body, kLetterTemplate + draw(3));
    letter.type = 0;
    letter.header_name_pos = static_cast<u8>(name_pos);
    letter.letter_kind = 5;
    Private_info* me = common_data.now_private;
    if (me == nullptr) return;
    mMl_set_to_plname(&letter.to, &me->personal_id);
    // The slot is looked up afresh right before the copy, and without one the letter is dropped
    // rather than written outside the mailbox.
    const s32 slot = free_mail_slot();
    if (slot < 0) return;
    letter.paper = 25;
    mMl_copy_mail(&me->mailbox[slot], &letter);
}

void hand_over(Maiden* m, Game_play*) {
    if (mDemo_Get_OrderValue(4, 9) == 0) return;
    mDemo_Set_OrderValue(4, 9, 0);
    mDemo_Set_OrderValue(4, 1, 2);
    mDemo_Set_OrderValue(5, 0, aEMK_PAPER_ITEM);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    // Action 0 leaves the fortune untouched, so send_letter can still read it afterwards.
    setup_action(m, 0);
    send_letter(m);
}

void setup_action(Maiden* m, s32 action) {
    static constexpr aEMK_proc kProcess[4] = {nullptr, offer, draw_fortune, hand_over};
    if (action < 0 || action > 3) action = 0;
    m->talk_action = action;
    m->talk_process = kProcess[action];
    // The only place where the fortune is drawn. It happens on entering action 2, before the
    // payment, and the value then holds for the rest of the sale.
    if (action == 2) m->fortune = draw(4);
}

// Gives the engine a destination 10 units along both x and z from where she stands, so she is
// turned diagonally. It does nothing without the clip.
void face_spot(Maiden* m) {
    Actor* a = &m->npc.actor;
    const f32 x = a->world.position.x + 10.0f, z = a->world.position.z + 10.0f;
    if (const Npc_clip* c = aEVN_clip(); c != nullptr && c->set_dst_pos != nullptr) c->set_dst_pos(a, x, z);
}

void aEMK_set_talk_info(Actor* a) { mDemo_Set_msg_num(mk(a)->facing == 1 ? aEMK_MSG_FRONT : aEMK_MSG_SIDE); }
void aEMK_talk_request(Actor* a, Game_play*) {
    // A talk can be requested only while her action is 0.
    if (mk(a)->npc.action != 0) return;
    mDemo_Request(mDemo_TYPE_TALK, a, aEMK_set_talk_info);
}
s32 aEMK_talk_init(Actor* a, Game_play*) {
    setup_action(mk(a), 1);
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEMK_talk_end_chk(Actor* a, Game_play* play) {
    Maiden* m = mk(a);
    if (m->talk_process != nullptr) m->talk_process(m, play);
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    face_spot(m);
    Npc_request_data data{};
    data.x = static_cast<s16>(a->world.position.x + 10.0f);
    data.z = static_cast<s16>(a->world.position.z + 10.0f);
    // The target angle is set only if the engine accepts the request; otherwise the angle stays as
    // it was.
    if (aNPC_set_request_act(&m->npc, 4, 3, 3, &data)) {
        const xyz_t to = {a->world.position.x + 10.0f, 0.0f, a->world.position.z + 10.0f};
        m->npc.target_angle = search_position_angleY(&a->world.position, &to);
    }
    return 1;
}

void aEMK_actor_move(Actor* a, Game_play* play) {
    Maiden* m = mk(a);
    // Worked out before the engine's move, so a talk requested during that move sees this frame's
    // value. Without a player it stays 0.
    m->facing = 0;
    if (Actor* player = get_player_actor_withoutCheck(play)) {
        const s16 to_player = search_position_angleY(&a->world.position, &player->world.position);
        // The cast wraps the difference to the short way round: -32000 against 32000 gives 1536,
        // not -64000, so the player counts as in front. The limit of 6143 is about 34 degrees to
        // each side.
        const s32 diff = static_cast<s16>(to_player - a->shape_info.rot.y);
        m->facing = (diff < 0 ? -diff : diff) <= kFrontRange ? 1 : 0;
    }
    aEVN_actor_move(a, play);
}
void aEMK_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEMK_ct_data = {aEMK_actor_move, aEMK_actor_draw, 2, aEMK_talk_request, aEMK_talk_init,
                                  aEMK_talk_end_chk, 0};

void aEMK_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEMK_ct_data, nullptr)) return;
    Maiden* m = mk(a);
    m->npc.hide_request = 0;
    m->npc.greeting_timer = -1;
    m->npc.bg_check_mode = 0;
    m->npc.talk_range = kTalkRange;
    a->col_status.weight = MASSTYPE_IMMOVABLE;
    // Her height is taken from the ground once; with speed, gravity and fall speed at 0, nothing
    // set here pulls her off it.
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(a->world.position, 0.0f);
    a->velocity.y = 0.0f;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
    face_spot(m);
}
void aEMK_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, aEMK_EVENT); }
void aEMK_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aEMK_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_132 = {
    aEMK_PROFILE, ACTOR_PART_NPC, 0, 0x10, aEMK_NPC_ID, 3, {}, sizeof(Ev_Miko_actor),
    aEMK_actor_ct, aEMK_actor_dt, aEMK_actor_init, none_proc1, aEMK_actor_save,
};
