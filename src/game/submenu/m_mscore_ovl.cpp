// The town tune's score: note editing with the pad, hearing the tune, the
// clear question and the edit-end check's answer.
#include "m_mscore_ovl.h"
#include "m_submenu_programs.h"

#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "villagers/m_town_tune.h"

#include <cstring>

Mscore_Overlay mscore_ovl_data;

// Game texts of the clear question, read from the disc.
static u8 mMS_str_title[5];
PC_DATA_OBJECT(mMS_str_title);
static u8 mMS_str_ok[2];
PC_DATA_OBJECT(mMS_str_ok);
static u8 mMS_str_cancel[6];
PC_DATA_OBJECT(mMS_str_cancel);

namespace {
enum {
    SE_CURSOR = 1,
    SE_DECIDE = 2,
    SE_ASK = 51,
    SE_CLEARED = 276,
    SE_CANCEL = 4099,
    SE_REST = 0x0010,
    SE_FIRST_NOTE = 0x1042,
};
constexpr s32 kStartCountdown = 10;
constexpr u8 kNoTunePlaying = 0x80;

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_MSCORE]; }
Mscore_Overlay* work_of(Submenu* submenu) { return submenu->overlay->mscore_ovl; }

bool tune_playing() { return (sAdo_InstCountGet() & kNoTunePlaying) == 0; }

void play_note(s32 value) {
    if (value != mMS_REST && value != mMS_HOLD) sAdo_SysTrgStart(mMS_note_se(value));
}

// One note changed by down (-1) or up (+1).
void change_note(u8* note, s32 dir) {
    if (dir < 0) {
        if (*note == mMS_REST) return;
        if (*note > 0) {
            (*note)--;
            sAdo_SysTrgStart(mMS_note_se(*note));
        } else {
            *note = mMS_HOLD;
        }
    } else {
        if (*note == mMS_HIGHEST) return;
        *note = *note == mMS_HOLD ? 0 : static_cast<u8>(*note + 1);
        play_note(*note);
    }
}
}  // namespace

u16 mMS_note_se(s32 value) {
    if (value >= 0 && value <= mMS_HIGHEST) return static_cast<u16>(SE_FIRST_NOTE + value);
    return SE_REST;
}

// ---- state procs ----
namespace {
void mMS_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

void mMS_move_Play(Submenu* submenu, Menu_info* info) {
    if (submenu->current_menu_kind != mSM_OVL_MSCORE) return;
    Mscore_Overlay* ms = work_of(submenu);
    if (ms->countdown > 0) {
        ms->countdown--;
        if (ms->countdown == 1) sAdo_Inst(0, ms->notes);
        return;
    }
    if (tune_playing()) return;
    const s32 trig = submenu->overlay->trigger;
    const s32 before = ms->cursor;
    if (ms->cursor == -1) {
        if (trig != 0) ms->cursor = 0;
    } else if (trig & BUTTON_X) {
        sAdo_Inst(0, ms->notes);
    } else if (trig & BUTTON_Y) {
        info->proc_status = mSM_OVL_PROC_OBEY;
        ms->answer = 0;
        ms->phase = mMS_ASK_OPENING;
        ms->zoom = 0.0f;
        sAdo_SysTrgStart(SE_ASK);
    } else if (trig & BUTTON_R) {
        submenu->overlay->chg_base_proc(info, 4);
        submenu->hand_over_kind = 15;
        sAdo_SysTrgStart(SE_DECIDE);
    } else if ((trig & BUTTON_START) || ((trig & BUTTON_A) && ms->cursor == mMS_END_BUTTON)) {
        mSM_open_submenu(submenu, mSM_OVL_EDITENDCHK, 2, 0);
        info->proc_status = mSM_OVL_PROC_WAIT;
        ms->pulse = 0;
        sAdo_SysTrgStart(SE_DECIDE);
        return;
    } else if (trig & (BUTTON_A | BUTTON_CRIGHT)) {
        if (ms->cursor < mMS_END_BUTTON) ms->cursor++;
    } else if (trig & (BUTTON_B | BUTTON_CLEFT)) {
        if (ms->cursor > 0) ms->cursor--;
    } else if (ms->cursor < mMS_END_BUTTON && (trig & BUTTON_CDOWN)) {
        change_note(&ms->notes[ms->cursor], -1);
    } else if (ms->cursor < mMS_END_BUTTON && (trig & BUTTON_CUP)) {
        change_note(&ms->notes[ms->cursor], 1);
    }
    if (ms->cursor == before) {
        ms->pulse = (ms->pulse + 1) % mMS_PULSE_FRAMES;
        return;
    }
    ms->pulse = 0;
    if (ms->cursor == mMS_END_BUTTON) {
        sAdo_SysTrgStart(SE_CURSOR);
    } else {
        play_note(ms->notes[ms->cursor]);
    }
}

void mMS_move_Obey(Submenu* submenu, Menu_info* info) {
    Mscore_Overlay* ms = work_of(submenu);
    const s32 trig = submenu->overlay->trigger;
    if (ms->phase == mMS_ASK_OPENING) {
        ms->zoom += 0.25f;
        if (ms->zoom >= 1.0f) {
            ms->zoom = 1.0f;
            ms->phase = mMS_ASK_ASKING;
        }
    } else if (ms->phase == mMS_ASK_ASKING) {
        if ((trig & BUTTON_A) && ms->answer == 0) {
            std::memset(ms->notes, mMS_REST, sizeof ms->notes);
            sAdo_SysTrgStart(SE_CLEARED);
            ms->phase = mMS_ASK_CLOSING;
        } else if (trig & (BUTTON_A | BUTTON_B)) {
            sAdo_SysTrgStart(SE_CANCEL);
            ms->phase = mMS_ASK_CLOSING;
        } else if ((trig & BUTTON_CDOWN) && ms->answer == 0) {
            ms->answer = 1;
            sAdo_SysTrgStart(SE_CURSOR);
        } else if ((trig & BUTTON_CUP) && ms->answer == 1) {
            ms->answer = 0;
            sAdo_SysTrgStart(SE_CURSOR);
        }
    } else {
        ms->zoom -= 0.25f;
        if (ms->zoom < 0.0f) {
            ms->zoom = 0.0f;
            info->proc_status = mSM_OVL_PROC_PLAY;
        }
    }
    ms->pulse = (ms->pulse + 1) % mMS_PULSE_FRAMES;
}

void mMS_move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    const Menu_info* check = &ovl->menu_info[mSM_OVL_EDITENDCHK];
    if (ovl->editEndChk_ovl == nullptr || check->proc_status != mSM_OVL_PROC_MOVE ||
        check->next_proc_status != mSM_OVL_PROC_END) {
        return;
    }
    Mscore_Overlay* ms = work_of(submenu);
    if (check->param2 == 0) {
        mMld_SetSaveMelody(ms->notes);
        pc_log("[PC] submenu: town tune saved %016llX\n", static_cast<unsigned long long>(Save_Get(town_tune)));
        ovl->chg_base_proc(info, 4);
    } else if (check->param2 == 1) {
        ms->cursor = 0;
        ms->pulse = 0;
        info->proc_status = mSM_OVL_PROC_PLAY;
    } else {
        // The tune as the board had it goes back; opened without the board's
        // copy, the saved tune is simply left as it is.
        if (info->param_data != nullptr) {
            u8 notes[mMS_NOTES];
            mMld_TransformMelodyData_u64_2_u8(notes, info->param3);
            mMld_SetSaveMelody(notes);
        }
        ovl->chg_base_proc(info, 4);
    }
}

void mMS_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

typedef void (*mMS_STATE_PROC)(Submenu*, Menu_info*);
const mMS_STATE_PROC state_procs[5] = {mMS_move_Move, mMS_move_Play, mMS_move_Wait, mMS_move_Obey, mMS_move_End};
}  // namespace

void mMS_mscore_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5) state_procs[state](submenu, info);
}

void mMS_MScore_draw_init(void) {}

void mMS_mscore_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Mscore_Overlay* ms = work_of(submenu);
    if (play == nullptr || ms == nullptr) return;
    if (info->proc_status != mSM_OVL_PROC_OBEY || ms->zoom < 0.008f) return;
    // The clear question's texts.
    Game* game = &play->game;
    const f32 x = 160.0f + info->position[0] - 17.0f, y = 120.0f - info->position[1] + 65.0f;
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    mFont_SetLineStrings(game, mMS_str_title, 5, 255, 60, 60, x - 30.0f, y - 20.0f, ms->zoom, ms->zoom, 255, 0, 0, 0);
    const bool ok = ms->answer == 0;
    mFont_SetLineStrings(game, mMS_str_ok, 2, ok ? 70 : 140, ok ? 70 : 160, ok ? 225 : 205, x, y, ms->zoom, ms->zoom,
                         255, 0, 0, 0);
    mFont_SetLineStrings(game, mMS_str_cancel, 6, ok ? 140 : 70, ok ? 160 : 70, ok ? 205 : 225, x, y + 16.0f,
                         ms->zoom, ms->zoom, 255, 0, 0, 0);
}

void mMS_mscore_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Mscore_Overlay* ms = work_of(submenu);
    ovl->chg_base_proc(info_of(submenu), 5);
    ovl->shared_flag = 0;
    ms->pulse = 0;
    ms->countdown = kStartCountdown;
    ms->cursor = -1;
    mMld_GetMelody(ms->notes);
}

void mMS_mscore_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mMS_mscore_ovl_move;
    submenu->overlay->draw_proc = mMS_mscore_ovl_draw;
}

void mMS_mscore_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->mscore_ovl == nullptr) {
        std::memset(&mscore_ovl_data, 0, sizeof mscore_ovl_data);
        ovl->mscore_ovl = &mscore_ovl_data;
    }
    mMS_mscore_ovl_init(submenu);
    mMS_mscore_ovl_set_proc(submenu);
    mBGMPsComp_pause(2);
}

void mMS_mscore_ovl_destruct(Submenu* submenu) {
    submenu->overlay->mscore_ovl = nullptr;
    mBGMPsComp_pause(5);
}
