// The selection host's erasing: the whole town save, one player of the town
// (with what the town keeps of that player), and a broken passport file.
// Every card step holds the window until it has finished.
#include "ac_npc_p_sel2.h"

#include "ac_npc_p_sel_common.h"
#include "ac_npc_special.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "message/m_msg.h"
#include "player_records/m_home.h"
#include "player_records/m_lighthouse.h"
#include "player_records/m_museum.h"
#include "player_records/m_password_mail.h"
#include "player_records/m_private.h"
#include "save/m_card_game_start.h"
#include "save/m_card_work.h"
#include "save/start_neighbours.h"
#include "submenu/m_needlework.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "player_records/m_private_types.h"


namespace {

Npc_P_Sel2* h2(Actor* a) { return reinterpret_cast<Npc_P_Sel2*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
void go(Actor* a, Game_play* p, s32 state) { aNPS2_change_talk_proc(a, p, state); }

// Player-erase outcomes (d 0 at home, 1 away, 2 quit) and the paged
// choice's (3 page 1, 4 page 2).
const s32 erase_msg[5] = {8, 9, 12, 34, 34};
const s32 erase_next[5] = {10, 4, 4, 11, 12};

constexpr u16 kOrder = 9;

// A card step's frame: the start point holds the window; while working,
// `step` runs and, once it ends (an answer other than `busy`), the window is
// released and the answer is in *r: true then.
template <typename Step>
bool card_step(Step step, s32 busy, s32* r) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrder) == aNPS2_ORDER_WORK_START) {
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrder, aNPS2_ORDER_WORKING);
        mMsg_Set_LockContinue(window());
    }
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrder) != aNPS2_ORDER_WORKING) return false;
    *r = step();
    if (*r == busy) return false;
    mMsg_Unset_LockContinue(window());
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrder, 0);
    return true;
}

void outcome(Actor* a, Game_play* p, s32 d) {
    aNPS2_set_msg(a, erase_msg[d]);
    go(a, p, erase_next[d]);
}

}  // namespace

void mPO_clear_delivery_mail(s32 house) {
    Post_office& po = Save_Get(post_office);
    for (Mail& m : po.keep_mail) {
        if (mMl_check_not_used_mail(&m) || mMl_hunt_for_send_address(&m) != house) continue;
        mMl_clear_mail(&m);
        if (po.keep_mail_sum > 0) po.keep_mail_sum--;
    }
}

// State 7: erase the town?
void aNPS2_chk_clr_village_data_cartridge(Actor* actor, Game_play* play) {
    const s32 c = aNPS2_get_answer(2, true);
    if (c != 0 && c != 1) return;
    aNPS2_clear_answer();
    go(actor, play, c == 0 ? aNPS2_MAIN_MENU : 8);
}

void aNPS2_clr_village_data_cartridge(Actor* actor, Game_play* play) {
    s32 r;
    if (!card_step(
            [] {
                s32 slot = -1;
                return aPSel_steps.erase_land(&slot);
            },
            aPSel_CARD_BUSY, &r))
        return;
    aNPS2_set_msg(actor, r == 0 ? 15 : r == 22 ? 38 : 33);
    go(actor, play, aNPS2_RETURN_TITLE);
}

// State 9: which player (plain choice).
void aNPS2_chk_clr_pl_data(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    const s32 c = aNPS2_get_answer(4, true);
    if (c < 0) return;
    aNPS2_clear_answer();
    const s32 d = c < h->player_sum || h->player_sum >= PLAYER_NUM ? aNPS2_player_no_set(actor, c) : 2;
    outcome(actor, play, d);
}

// States 11 and 12: which player, two names a page.
void aNPS2_chk_clr_pl_data3(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    const s32 c = aNPS2_get_answer(4, true);
    if (c < 0 || c > 3) return;
    aNPS2_clear_answer();
    const bool page2 = h->talk_action == 12;
    s32 d;
    if (c <= 1) {
        d = aNPS2_player_no_set(actor, page2 ? c + 2 : c);
    } else if (c == 2) {
        d = page2 ? 3 : 4;
        aNPS2_set_choice_str2(actor, page2 ? 1 : 2);
    } else {
        d = 2;
    }
    outcome(actor, play, d);
}

// State 10: really erase?
void aNPS2_chk_clr_pl_data2(Actor* actor, Game_play* play) {
    const s32 c = aNPS2_get_answer(5, true);
    if (c != 0 && c != 1) return;
    aNPS2_clear_answer();
    go(actor, play, c == 0 ? aNPS2_MAIN_MENU : 15);
}

void aNPS2_clr_pl_data_init(Actor* actor, Game_play*) {
    const s32 p = h2(actor)->player_no;
    if (p < 0 || p >= PLAYER_NUM) return;
    const s32 house = mHS_get_arrange_idx(p);
    mPO_clear_delivery_mail(house);
    mPr_ClearPrivateInfo(&Save_Get(private_info)[p]);
    mHm_ClearHomeInfo(house);
    mMmd_DeletePresentedByPlayer(p);
    mEv_ClearPersonalEventFlag(p);
    mGH_animal_return_init();
    mSC_LightHouse_Delete_Player(p);
    mMpswd_AllClearHPMailPlayerIdx(p);
    mNW_InitPrivateOriginalData(p);
    mPr_ClearMotherMailInfo(reinterpret_cast<u8*>(&Save_Get(mother_mail)[p]));
}

void aNPS2_clr_pl_data(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    s32 slot = -1;
    s32 r;
    if (!card_step([&slot] { return aPSel_steps.save_erase_player(&slot); }, aPSel_CARD_BUSY, &r)) return;
    if (r == 0) {
        if (h->player_sum > 0) h->player_sum--;
        go(actor, play, aNPS2_MAIN_MENU);
        return;
    }
    aNPS2_set_slot_name(slot, 4);
    aNPS2_set_msg(actor, r == 22 ? 38 : 33);
    go(actor, play, aNPS2_RETURN_TITLE);
}

// State 13: erase the broken passport file?
void aNPS2_chk_clr_passport_file(Actor* actor, Game_play* play) {
    const s32 c = aNPS2_get_answer(0, false);
    if (c != 0 && c != 1) return;
    aNPS2_clear_answer();
    go(actor, play, c == 0 ? aNPS2_MAIN_MENU : 14);
}

void aNPS2_clr_passport_file(Actor* actor, Game_play* play) {
    const s32 slot = h2(actor)->passport_slot;
    s32 r;
    if (!card_step([slot] { return aPSel_steps.erase_passport(slot); }, 0, &r)) return;
    if (r == 1) {
        aNPS2_set_msg(actor, 105);
        go(actor, play, aNPS2_MAIN_MENU);
    } else {
        aNPS2_set_msg(actor, 103);
        go(actor, play, aNPS2_RETURN_TITLE);
    }
}
