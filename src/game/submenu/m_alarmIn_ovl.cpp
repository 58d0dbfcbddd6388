// The alarm input: two numbers that wrap, stored into the house's alarm
// record when the window closes.
#include "m_alarmIn_ovl.h"
#include "m_submenu_programs.h"

#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "player_records/m_home.h"
#include "sound/s_audio.h"

#include <cstring>

Alarm_Overlay al_ovl_data;

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_ALARMIN]; }

// The alarm of the current player's house; none for a visitor.
static u8* alarm_record(void) {
    const s32 player = common_data.player_no;
    if (player < 0 || player >= PLAYER_NUM) return nullptr;
    const s32 house = mHS_get_arrange_idx(player);
    if (house < 0 || house >= PLAYER_NUM) return nullptr;
    return common_data.save.save.homes[house].alarm;
}

static void wrap(s16* v, s32 max, s32 dir) {
    s32 n = *v + dir;
    if (n > max) n = 0;
    if (n < 0) n = max;
    *v = static_cast<s16>(n);
}

void mAL_step(Alarm_Overlay* al, s32 mode, s32 field, s32 dir) {
    if (mode == 1) {
        if (field == 0) wrap(&al->alarm_hour, 23, dir);
        if (field == 1) wrap(&al->alarm_minute, 59, dir);
    } else {
        if (field == 0) wrap(&al->timer_hours, 5, dir);
        if (field == 1) wrap(&al->timer_minutes, 59, dir);
    }
}

void mAL_alarmIn_ovl_init(Submenu* submenu) {
    Alarm_Overlay* al = submenu->overlay->alarmIn_ovl;
    Menu_info* info = info_of(submenu);
    const u8* rec = alarm_record();
    const bool clock = rec != nullptr && rec[1] == 1;
    const bool timer = rec != nullptr && rec[1] == 0;
    al->alarm_hour = clock ? rec[2] : 15;
    al->alarm_minute = clock ? rec[3] : 0;
    al->timer_hours = timer ? rec[2] : 0;
    al->timer_minutes = timer ? rec[3] : 5;
    al->field_cursor = 0;
    submenu->overlay->shared_flag = 0;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    info->move_flags = 5;
}

static void mAL_window_close(Submenu* submenu, Menu_info* info) {
    Alarm_Overlay* al = submenu->overlay->alarmIn_ovl;
    submenu->overlay->chg_base_proc(info, 4);
    u8* rec = alarm_record();
    if (rec != nullptr) {
        const bool clock = info->param1 == 1;
        rec[0] = 1;
        rec[1] = clock ? 1 : 0;
        rec[2] = static_cast<u8>(clock ? al->alarm_hour : al->timer_hours);
        rec[3] = static_cast<u8>(clock ? al->alarm_minute : al->timer_minutes);
    }
    sAdo_SysTrgStart(2);
}

static void mAL_move_Play(Submenu* submenu, Menu_info* info) {
    Alarm_Overlay* al = submenu->overlay->alarmIn_ovl;
    const s32 trigger = submenu->overlay->trigger;
    if (trigger & mSM_TRIG_START) {
        mAL_window_close(submenu, info);
    } else if (trigger & (mSM_TRIG_B | mSM_TRIG_LEFT)) {
        if (al->field_cursor > 0) {
            al->field_cursor--;
            sAdo_SysTrgStart(mSM_SE_REFUSE);
        }
    } else if (trigger & (mSM_TRIG_A | mSM_TRIG_RIGHT)) {
        if (al->field_cursor == 2) {
            if (trigger & mSM_TRIG_A) mAL_window_close(submenu, info);
        } else {
            al->field_cursor++;
            sAdo_SysTrgStart(13);
        }
    } else if ((trigger & (mSM_TRIG_UP | mSM_TRIG_DOWN)) && al->field_cursor != 2) {
        mAL_step(al, info->param1 == 1 ? 1 : 0, al->field_cursor, (trigger & mSM_TRIG_UP) ? 1 : -1);
        sAdo_SysTrgStart(1);
    }
}

void mAL_alarmIn_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mAL_move_Play(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
    // The house's portrait talks while the numbers are being set.
    submenu->overlay->shared_flag = info->proc_status == mSM_OVL_PROC_PLAY ? 1 : 0;
}

void mAL_alarmIn_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    const Alarm_Overlay* al = submenu->overlay->alarmIn_ovl;
    if (al == nullptr || play == nullptr) return;
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    const bool clock = info->param1 == 1;
    const s16 values[2] = {clock ? al->alarm_hour : al->timer_hours, clock ? al->alarm_minute : al->timer_minutes};
    const f32 x = 160.0f + info->position[0], y = 120.0f - info->position[1];
    for (s32 i = 0; i < 2; i++) {
        u8 digits[2];
        mFont_UnintToString(digits, 2, static_cast<u32>(values[i]), 2, 0, 1, 0);
        const bool on = al->field_cursor == i;
        mFont_SetLineStrings(&play->game, digits, 2, on ? 195 : 75, on ? 0 : 40, on ? 0 : 75, x - 40.0f + 40.0f * i,
                             y + 10.0f, 0.75f, 0.75f, 255, 0, 0, 0);
    }
}

void mAL_alarmIn_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mAL_alarmIn_ovl_move;
    submenu->overlay->draw_proc = mAL_alarmIn_ovl_draw;
}

void mAL_alarmIn_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->alarmIn_ovl == nullptr) {
        std::memset(&al_ovl_data, 0, sizeof(al_ovl_data));
        ovl->alarmIn_ovl = &al_ovl_data;
    }
    mAL_alarmIn_ovl_init(submenu);
    mAL_alarmIn_ovl_set_proc(submenu);
}

void mAL_alarmIn_ovl_destruct(Submenu* submenu) { submenu->overlay->alarmIn_ovl = nullptr; }
