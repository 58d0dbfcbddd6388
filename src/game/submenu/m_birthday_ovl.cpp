// The birthday input: month and day stepped within the calendar of a leap
// year, so that 29 February can be chosen, written when the window closes;
// its window from the disc's models.
#include "m_birthday_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "services/lb_rtc.h"
#include "sound/s_audio.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Edits one shared record, `birthday_ovl_data`, through `submenu->overlay->birthday_ovl`.
// Construct clears it, sets 1 January and installs the move and draw procs. While the window is in
// its play state, the trigger bits either shift `selection` between month, day and close button or
// pass a step to `mBR_step`, which keeps the pair a real date. Closing copies the pair into the
// current player's record, and drawing reads the same record to print the digits and colour the
// selected item.
Birthday_Overlay birthday_ovl_data;

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_BIRTHDAY]; }

static bool valid(s32 month, s32 day) {
    // 2000 is a leap year, so 29 February passes and 30 February does not. The range tests below
    // use the uncast values and come first, so month 0 or 13 and day 0 are turned down before the
    // calendar check runs.
    lbRTC_time work_time{0, 0, 0, static_cast<u8>(day), 0, static_cast<u8>(month), 2000};
    return month >= 1 && month <= 12 && day >= 1 && lbRTC_IsValidTime(&work_time);
}

void mBR_step(Birthday_Overlay* br, s32 sel, s32 dir) {
    s32 month = br->month, day = br->day;
    if (sel == 0) {
        month += dir;
    } else {
        day += dir;
    }
    if (!valid(month, day)) {
        // The month itself is in range but too short for the day, so the day drops to the month's
        // last: 31 January stepped up becomes February with 31, tried as 31, 30, then 29.
        if (sel == 0 && month >= 1 && month <= 12) {
            day = 31;
            while (day > 1 && !valid(month, day)) day--;
        } else if (sel == 1 && day < 1) {
            // Stepping down from day 1 wraps to the month's last day, found by counting down from
            // 31: April gives 30.
            day = 31;
            while (day > 1 && !valid(month, day)) day--;
        } else if (dir > 0) {
            // Stepping up past the end wraps to 1, so day 30 in February or 32 in May becomes 1
            // and month 13 becomes 1. The day needs no change with the month, because December and
            // January both have 31 days.
            if (sel == 0) {
                month = 1;
            } else {
                day = 1;
            }
        } else {
            month = 12;
        }
    }
    br->month = static_cast<u16>(month);
    br->day = static_cast<u16>(day);
}

void mBR_birthday_ovl_init(Submenu* submenu) {
    Birthday_Overlay* br = submenu->overlay->birthday_ovl;
    submenu->overlay->chg_base_proc(info_of(submenu), 5);
    // `selection` is not set here; it starts at the month because construct clears the whole
    // record when the overlay pointer is null.
    br->month = 1;
    br->day = 1;
    sAdo_SysTrgStart(380);
}

// The date is stored as soon as closing begins, not when the window has gone. Without a current
// player the window still closes and nothing is stored. Both values fit a byte, since `mBR_step`
// keeps them within 12 and 31.
static void mBR_window_close(Submenu* submenu, Menu_info* info, Birthday_Overlay* br) {
    submenu->overlay->chg_base_proc(info, 4);
    Private_info* priv = common_data.now_private;
    if (priv != nullptr) {
        priv->birthday.month = static_cast<u8>(br->month);
        priv->birthday.day = static_cast<u8>(br->day);
    }
    sAdo_SysTrgStart(2);
}

static void mBR_move_Play(Submenu* submenu, Menu_info* info) {
    Birthday_Overlay* br = submenu->overlay->birthday_ovl;
    const s32 trigger = submenu->overlay->trigger;
    // The tests run in order of priority: with several buttons in one frame, B or left wins over
    // START, START over A or right, and those over up and down. B on the month does nothing, so it
    // does not leave the window.
    if (trigger & (mSM_TRIG_B | mSM_TRIG_LEFT)) {
        if (br->selection > 0) {
            br->selection--;
            sAdo_SysTrgStart(mSM_SE_REFUSE);
        }
    } else if (trigger & mSM_TRIG_START) {
        mBR_window_close(submenu, info, br);
    } else if (trigger & (mSM_TRIG_A | mSM_TRIG_RIGHT)) {
        if (br->selection < 2) {
            br->selection++;
            // On the close button right has no further effect, while A closes the window.
            sAdo_SysTrgStart(13);
        } else if (trigger & mSM_TRIG_A) {
            mBR_window_close(submenu, info, br);
        }
    } else if ((trigger & (mSM_TRIG_UP | mSM_TRIG_DOWN)) && br->selection < 2) {
        mBR_step(br, br->selection, (trigger & mSM_TRIG_UP) ? 1 : -1);
        sAdo_SysTrgStart(1);
    }
}

void mBR_birthday_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mBR_move_Play(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

static const u8 chr_table[10] = {2, 30, 126, 15, 26, 194, 1, 126, 18, 23};
static const u8 close_table[3] = {4, 193, 124};

// The window's lower model (its draw mode) and the window, its background
// through the tile on segment 8.
mSM_MODEL_OBJECT(birthday_under_win_mode);
mSM_MODEL_OBJECT(birthday_win_model);

void mBR_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const Birthday_Overlay* br = submenu->overlay->birthday_ovl;
    if (br == nullptr || play == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* list = gfx_buf_overlay(graph);
    const f32 x = info->position[0], y = info->position[1];
    mSM_load_plane_matrix(graph, list, x, y, 1.0f, 1.0f);
    mSM_draw_disc_model(list, birthday_under_win_mode);
    const f32* scroll = submenu->overlay->bg_scroll;
    Gfx* tile = tex_scroll2(graph, static_cast<s32>(-4.0f * scroll[0]), static_cast<s32>(-4.0f * scroll[1]), 32, 32);
    // Points segment 8 at the scroll tile just built. It has to precede the window model, whose
    // background is read through that segment.
    gfx_buf_append(list, 0xDB060000u | (8 * 4), gfx_addr(tile));
    mSM_draw_disc_model(list, birthday_win_model);
    submenu->overlay->set_char_matrix_proc(graph);
    Game* game = &play->game;
    static const u8 color_type[2][3] = {{70, 145, 225}, {195, 0, 0}};
    // Texts subtract `y` where the plane matrix takes it as it is, so they move together with the
    // window while it slides.
    mFont_SetLineStrings(game, chr_table, 10, 255, 255, 255, x + 124.0f, 85.0f - y, 0.875f, 0.875f, 255, 0, 0, 0);
    const u16 values[2] = {br->month, br->day};
    const f32 xs[2] = {112.0f, 157.0f};
    for (s32 i = 0; i < 2; i++) {
        u8 digits[2];
        mFont_UnintToString(digits, 2, values[i], 2, 0, 1, 0);
        // The comparison gives 0 or 1 and picks the row: the selected item is drawn in the second
        // colour, the others in the first.
        const u8* c = color_type[br->selection == i];
        mFont_SetLineStrings(game, digits, 2, c[0], c[1], c[2], x + xs[i], 117.0f - y, 1.0f, 1.0f, 255, 0, 0, 0);
    }
    const u8* c = color_type[br->selection == 2];
    mFont_SetLineStrings(game, close_table, 3, c[0], c[1], c[2], x + 179.5f, 135.0f - y, 0.875f, 0.875f, 255, 0, 0,
                         0);
}

void mBR_birthday_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mBR_set_dl(submenu, play);
}

void mBR_birthday_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mBR_birthday_ovl_move;
    submenu->overlay->draw_proc = mBR_birthday_ovl_draw;
}

void mBR_birthday_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->birthday_ovl == nullptr) {
        std::memset(&birthday_ovl_data, 0, sizeof(birthday_ovl_data));
        ovl->birthday_ovl = &birthday_ovl_data;
    }
    mBR_birthday_ovl_init(submenu);
    mBR_birthday_ovl_set_proc(submenu);
}

// Dropping the pointer makes the next construct clear the record again, which puts the selection
// back on the month. The record is static, so there is nothing to free.
void mBR_birthday_ovl_destruct(Submenu* submenu) { submenu->overlay->birthday_ovl = nullptr; }
