// The card letter folders (menu kind 17): eight named folders of twenty
// letters from a letters file beside the letters the player carries. The
// letters and the file's buffer are copied at opening; a cancelled screen
// puts both back, so that nothing moved is lost or kept twice, and hands
// the cancel back in the submenu's param3.
#include "m_cpmail_ovl.h"
#include "m_hand_ovl.h"
#include "m_submenu.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_font.h"
#include "pc_main.h"
#include "player_records/m_private.h"

#include <cmath>
#include <cstring>

namespace {

Cpmail_Overlay cpmail_ovl_data;
// The letters file as it was at opening, for a cancel.
mCD_letter_save l_save_before;

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_CPMAIL]; }
Cpmail_Overlay* work_of(Submenu* submenu) {
    return submenu != nullptr && submenu->overlay != nullptr ? submenu->overlay->cpmail_ovl : nullptr;
}

// A letter from a file: a paper byte out of range would index past the
// stationery table, a name place past the header.
void check_letter(Mail* m) {
    m->paper &= 63;
    if (m->header_name_pos > MAIL_HEADER_LEN) m->header_name_pos = 0;
}

const u8 name_colour[mCM_FOLDER_NUM][3] = {{70, 40, 20}, {20, 60, 90}, {60, 30, 70}, {10, 70, 50},
                                           {70, 50, 20}, {60, 50, 70}, {70, 20, 30}, {50, 70, 10}};

void draw_name(Game* game, const u8* name, f32 cx, f32 y, f32 scale, const u8* c) {
    s32 len = mCM_FOLDER_NAME_LEN;
    while (len > 0 && name[len - 1] == ' ') len--;
    const f32 w = static_cast<f32>(mFont_GetStringWidth(name, len, 1)) * scale;
    mFont_SetLineStrings(game, name, len, c[0], c[1], c[2], cx - w * 0.5f, y, scale, scale, 255, 0, 0, 0);
}

void move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }
void move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

void move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    Cpmail_Overlay* cm = work_of(submenu);
    if (info->play_started == 0) {
        info->play_started = 1;
        if (ovl->tag_ovl != nullptr) ovl->tag_ovl->chg_tag_proc(submenu, mTG_TABLE_CPMAIL, 0, 0, 0.0f, 0.0f);
        return;
    }
    if (cm == nullptr || cm->change_timer <= 0) {
        ovl->tag_move_proc(submenu);
        return;
    }
    cm->change_timer--;
    info->position[1] = 100.0f * std::sin(static_cast<f32>(cm->change_timer) * 3.14159265f / 40.0f);
    if (cm->change_timer == 20) {
        s32 at = 0;
        while (at < mCM_FOLDER_NUM && cm->order[at] != cm->folder) at++;
        if (at < mCM_FOLDER_NUM) {
            for (s32 i = at; i > 0; i--) cm->order[i] = cm->order[i - 1];
            cm->order[0] = cm->folder;
        }
    }
    if (cm->change_timer == 0) {
        info->position[1] = 0.0f;
        if (ovl->hand_ovl != nullptr) ovl->hand_ovl->hand_on_proc(submenu);
        if (ovl->tag_ovl != nullptr) ovl->tag_ovl->init_item_win_proc(submenu);
    }
}

void move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    const s32 child = info->next_kind;
    if (child <= mSM_OVL_NONE || child >= mSM_OVL_NUM) return;
    const Menu_info* c = &ovl->menu_info[child];
    if (c->proc_status != mSM_OVL_PROC_MOVE || c->next_proc_status != mSM_OVL_PROC_END) return;
    Cpmail_Overlay* cm = work_of(submenu);
    if (child == mSM_OVL_BOARD) {
        ovl->chg_base_proc(info, 3);
    } else if (child == mSM_OVL_EDITENDCHK && c->param2 != 1) {
        ovl->chg_base_proc(info, 0);
        if (cm != nullptr) cm->cancel = c->param2 == 0 ? 0 : 1;
    } else {
        info->proc_status = mSM_OVL_PROC_PLAY;
        info->next_proc_status = mSM_OVL_PROC_PLAY;
    }
}

typedef void (*state_proc)(Submenu*, Menu_info*);
const state_proc state_procs[5] = {move_Move, move_Play, move_Wait, nullptr, move_End};

}  // namespace

void mCM_cpmail_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    const Cpmail_Overlay* cm = work_of(submenu);
    if (cm == nullptr || cm->save == nullptr || play == nullptr) return;
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    const f32 x = info->position[0], y = info->position[1];
    const s32 front = (cm->change_timer > 20 ? cm->order[0] : cm->folder) & 7;
    draw_name(&play->game, cm->save->folder_name[front], 160.0f + x + 24.0f, 41.0f - y, 1.0f, name_colour[front]);
    for (s32 f = 0; f < mCM_FOLDER_NUM; f++) {
        if (f == front) continue;
        draw_name(&play->game, cm->save->folder_name[f], 160.0f + x + 120.0f, 60.0f + 15.0f * f - y, 0.625f,
                  name_colour[f]);
    }
    if (cm->change_timer == 0) submenu->overlay->tag_draw_proc(submenu, play);
}

void mCM_cpmail_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

void mCM_cpmail_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Cpmail_Overlay* cm = work_of(submenu);
    submenu->overlay->shared_flag = 0;
    const Private_info* priv = common_data.now_private;
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
        if (priv != nullptr) mMl_copy_mail(&cm->carried[i], &priv->mailbox[i]);
        else mMl_clear_mail(&cm->carried[i]);
    }
    for (s32 f = 0; f < mCM_FOLDER_NUM; f++) {
        for (Mail& m : cm->save->folder[f]) check_letter(&m);
    }
    std::memcpy(&l_save_before, cm->save, sizeof(l_save_before));
    for (s32 i = 0; i < mCM_FOLDER_NUM; i++) cm->order[i] = static_cast<u8>(i);
    cm->folder = 0;
    cm->change_timer = 0;
    cm->cancel = 0;
    submenu->selected_list[0].slot = 1;
    submenu->overlay->chg_base_proc(info, 1);
}

void mCM_cpmail_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mCM_cpmail_ovl_move;
    ovl->draw_proc = mCM_cpmail_ovl_draw;
    if (ovl->hand_ovl != nullptr && info_of(submenu)->next_proc_status != mSM_OVL_PROC_END) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mCM_cpmail_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->cpmail_ovl == nullptr) {
        std::memset(static_cast<void*>(&cpmail_ovl_data), 0, sizeof(cpmail_ovl_data));
        cpmail_ovl_data.save = static_cast<mCD_letter_save*>(info_of(submenu)->param_data);
        if (cpmail_ovl_data.save == nullptr) {
            void* block = brevik_malloc_align(sizeof(mCD_letter_save), 32);
            if (block == nullptr) {
                // No room in the arena: the window cannot open and leaves again.
                pc_log("[PC] card letters: no room for the letters file\n");
                ovl->chg_base_proc(info_of(submenu), 2);
                mSM_placeholder_set_proc(submenu);
                return;
            }
            std::memset(block, 0, sizeof(mCD_letter_save));
            cpmail_ovl_data.save = static_cast<mCD_letter_save*>(block);
            cpmail_ovl_data.owns_data = 1;
        }
        ovl->cpmail_ovl = &cpmail_ovl_data;
    }
    mCM_cpmail_ovl_init(submenu);
    mCM_cpmail_ovl_set_proc(submenu);
}

void mCM_cpmail_ovl_destruct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Cpmail_Overlay* cm = ovl->cpmail_ovl;
    if (cm == nullptr) return;
    if (cm->cancel == 1) {
        Private_info* priv = common_data.now_private;
        if (priv != nullptr) {
            for (s32 i = 0; i < MAIL_BOX_NUM; i++) mMl_copy_mail(&priv->mailbox[i], &cm->carried[i]);
        }
        if (cm->save != nullptr) std::memcpy(cm->save, &l_save_before, sizeof(l_save_before));
    }
    submenu->param3 = cm->cancel;
    pc_log("[PC] card letters: closed, cancel %d\n", cm->cancel);
    if (cm->owns_data && cm->save != nullptr) brevik_free(cm->save);
    cm->save = nullptr;
    ovl->cpmail_ovl = nullptr;
}
