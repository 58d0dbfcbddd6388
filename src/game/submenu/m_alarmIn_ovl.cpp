// The alarm input: two numbers that wrap, stored into the house's alarm
// record when the window closes; its window from the disc's models, the
// house's Wobblet beside it.
#include "m_alarmIn_ovl.h"
#include "m_haniwaPortrait_ovl.h"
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
#include "pc_port_services.h"
#include "player_records/m_home.h"
#include "sound/s_audio.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

// Runs the window in which the player sets an alarm time or a timer length, and keeps the result
// in the house's save record. Construction loads the record into one shared state and installs the
// move and draw procs. The move proc hands the window to the handler for its current status; in
// the play status the buttons move a cursor over two numbers and an end button. The numbers stay
// in the shared state until the window closes, when param1 decides which pair is stored. Drawing
// only reads that state.
Alarm_Overlay al_ovl_data;

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_ALARMIN]; }

// The alarm of the current player's house; none for a visitor.
static u8* alarm_record(void) {
    // The player number and the house index are each checked before they index an array, and
    // callers must test for null. A valid result points into the save itself, so a write through
    // it changes the save at once.
    const s32 player = common_data.player_no;
    if (player < 0 || player >= PLAYER_NUM) return nullptr;
    const s32 house = mHS_get_arrange_idx(player);
    if (house < 0 || house >= PLAYER_NUM) return nullptr;
    return common_data.save.save.homes[house].alarm;
}

// Runs from 0 to max inclusive and round again: with max 23, stepping 23 up gives 0 and stepping 0
// down gives 23. A value far above max, such as 40, drops to 0 in either direction.
static void wrap(s16* v, s32 max, s32 dir) {
    s32 n = *v + dir;
    if (n > max) n = 0;
    if (n < 0) n = max;
    *v = static_cast<s16>(n);
}

// Minutes do not carry into hours: 59 stepped up becomes 0 and the hour stays. The clock and the
// timer have separate fields, so stepping one leaves the other alone.
void mAL_step(Alarm_Overlay* al, s32 mode, s32 field, s32 dir) {
    if (mode == 1) {
        if (field == 0) wrap(&al->alarm_hour, 23, dir);
        if (field == 1) wrap(&al->alarm_minute, 59, dir);
    } else {
        if (field == 0) wrap(&al->timer_hours, 5, dir);
        if (field == 1) wrap(&al->timer_minutes, 59, dir);
    }
}

// Byte 1 of the record is the mode and bytes 2 and 3 the two numbers, as mAL_window_close writes
// them. Only the stored mode's pair is loaded; the other takes its default. A stored clock alarm
// of 7:30 opens with the timer at 0 hours 5 minutes, and with no record the clock also falls back,
// to 15:00.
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

// Stores only the pair that param1 selects, so numbers set in the other mode are dropped. The mode
// byte must keep the values init tests for, 1 for the clock and 0 for the timer. Without a record
// the window still closes and nothing is stored.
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

// One branch runs per call, so start wins over a direction pressed with it. B steps back rather
// than cancelling; both ways of closing here store the numbers. Right does nothing on the end
// button, which keeps the cursor at 2 or below.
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
    // The handlers above may leave no overlay behind, so the pointer is tested again before the
    // portrait and the shared flag are reached through it.
    if (submenu->overlay == nullptr) return;
    // The house's portrait moves and talks while the numbers are being set.
    const bool playing = info->proc_status == mSM_OVL_PROC_PLAY;
    Haniwa_Portrait_Overlay* hp = submenu->overlay->haniwa_portrait_ovl;
    if (playing && hp != nullptr) hp->move_proc(submenu);
    submenu->overlay->shared_flag = playing ? 1 : 0;
}

namespace {

// One fixed text of the window: its codes, where it stands from the window's
// centre, and, for the three the Korean patch replaces, the patch key and
// how many codes the patched text draws.
struct Alarm_text {
    const u8* codes;
    s32 len;
    f32 x, y;
    bool title;
    s32 ko_key;
    s32 ko_len;
};

const u8 title_time[] = {237, 9, 7, 25, 245, 2, 11, 30, 171, 63};
const u8 str_time_mes1[] = {237};
const u8 str_time_mes2[] = {27, 195, 21};
const u8 str_time_mes3[] = {4, 17, 15, 3, 11, 30, 171};
const u8 title_timer[] = {160, 146, 175, 144, 25, 245, 2, 11, 30, 171, 63};
const u8 mes1_timer[] = {0, 14, 247, 25, 237, 36, 18};
const u8 mes2_timer[] = {237, 5, 195};
const u8 mes3_timer[] = {27, 195, 235, 21};
const u8 mes4_timer[] = {4, 17, 15, 3, 11, 30, 171};
const u8 str_end[] = {4, 193, 124};

// Each len must not pass the size of its code array, and each ko_len must fit the 8 bytes of the
// buffer in draw_text; the longest here is 7. A ko_key of 0 marks a text without a patch.
const Alarm_text kClockTexts[] = {
    {title_time, 10, -80.0f, -42.0f, true, 0, 0},
    {str_time_mes1, 1, -56.0f, 10.0f, false, 0, 0},
    {str_time_mes2, 3, -22.0f, 10.0f, false, 50972, 4},
    {str_time_mes3, 7, 9.0f, 10.0f, false, 0, 0},
};
const Alarm_text kTimerTexts[] = {
    {title_timer, 11, -84.0f, -42.0f, true, 0, 0},
    {mes1_timer, 7, -85.0f, -7.0f, false, 0, 0},
    {mes2_timer, 3, -73.0f, 12.0f, false, 50956, 4},
    {mes3_timer, 4, -21.0f, 12.0f, false, 50964, 7},
    {mes4_timer, 7, 19.0f, 12.0f, false, 0, 0},
};

void draw_text(Game* game, const Alarm_text& t, f32 cx, f32 cy) {
    const u8* codes = t.codes;
    s32 len = t.len;
    u8 patched[8];
    if (g_pc_ko_mode && t.ko_key != 0) {
        // The patched text is drawn with its own length, copied into a buffer
        // of exactly that size whatever the patch holds.
        const char* text = pc_ko_patched_str(t.ko_key, reinterpret_cast<const char*>(t.codes));
        // Getting the same address back means there is no replacement, so the built-in codes keep
        // their own length. The test compares pointers, not contents.
        if (text != reinterpret_cast<const char*>(t.codes)) {
            std::memcpy(patched, text, static_cast<size_t>(t.ko_len));
            codes = patched;
            len = t.ko_len;
        }
    }
    if (t.title) {
        mFont_SetLineStrings(game, codes, len, 255, 255, 255, cx + t.x, cy + t.y, 1.0f, 1.0f, 255, 0, 0, 0);
    } else {
        mFont_SetLineStrings(game, codes, len, 75, 40, 75, cx + t.x, cy + t.y, 0.75f, 0.75f, 255, 0, 0, 0);
    }
}

}  // namespace

// The window's draw mode and model, its background through the tile on
// segment 8.
mSM_MODEL_OBJECT(ain_win_jikoku_mode);
mSM_MODEL_OBJECT(ain_win_jikoku_model);

void mAL_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const Alarm_Overlay* al = submenu->overlay->alarmIn_ovl;
    if (al == nullptr || play == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* list = gfx_buf_overlay(graph);
    const f32 x = info->position[0], y = info->position[1];
    mSM_load_plane_matrix(graph, list, x, y, 1.0f, 1.0f);
    mSM_draw_disc_model(list, ain_win_jikoku_mode);
    const f32* scroll = submenu->overlay->bg_scroll;
    // The mask wraps the scroll into 0 to 255, so a scroll of 1 gives -4 and then 252. Segment 8
    // must point at this tile before the window model is drawn, because the model takes its
    // background through it.
    Gfx* tile = tex_scroll2(graph, static_cast<s32>(-4.0f * scroll[0]) & 255, static_cast<s32>(-4.0f * scroll[1]) & 255,
                            32, 32);
    gfx_buf_append(list, 0xDB060000u | (8 * 4), gfx_addr(tile));
    mSM_draw_disc_model(list, ain_win_jikoku_model);
    Haniwa_Portrait_Overlay* hp = submenu->overlay->haniwa_portrait_ovl;
    if (hp != nullptr) hp->draw_proc(submenu, info, list, graph, x + 200.0f, 63.0f - y);
    submenu->overlay->set_char_matrix_proc(graph);
    Game* game = &play->game;
    const bool clock = info->param1 == 1;
    // Text is placed in screen coordinates, where y runs against the window's position: a window
    // at 0, 0 has its centre at 160, 120, and one at 0, 50 at 160, 70.
    const f32 cx = 160.0f + x, cy = 120.0f - y;
    if (clock) {
        for (const Alarm_text& t : kClockTexts) draw_text(game, t, cx, cy);
    } else {
        for (const Alarm_text& t : kTimerTexts) draw_text(game, t, cx, cy);
    }
    // The two numbers digit by digit: the clock time two digits each, the
    // timer one digit for the hours and two for the minutes.
    const s16 values[2] = {clock ? al->alarm_hour : al->timer_hours, clock ? al->alarm_minute : al->timer_minutes};
    const f32 fields[2][2] = {{clock ? 82.0f : 75.0f, clock ? 129.0f : 131.0f},
                              {clock ? 116.0f : 117.0f, clock ? 129.0f : 131.0f}};
    for (s32 i = 0; i < 2; i++) {
        const s32 n = (i == 0 && !clock) ? 1 : 2;
        u32 v = static_cast<u32>(values[i] < 0 ? 0 : values[i]);
        u8 digits[2];
        // Fills from the last digit back, so 7 minutes becomes 0 and 7. Digits beyond n would be
        // lost; the timer's hours stop at 5 and fit their single place.
        for (s32 d = n - 1; d >= 0; d--) {
            digits[d] = static_cast<u8>('0' + v % 10);
            v /= 10;
        }
        const bool on = al->field_cursor == i;
        for (s32 d = 0; d < n; d++) {
            mFont_SetLineStrings(game, &digits[d], 1, on ? 255 : 60, on ? 0 : 90, on ? 0 : 255,
                                 x + fields[i][0] + 10.5f * d, fields[i][1] - y, 0.875f, 0.875f, 255, 0, 0, 0);
        }
    }
    const bool on_end = al->field_cursor == 2;
    mFont_SetLineStrings(game, str_end, 3, on_end ? 255 : 60, on_end ? 0 : 90, on_end ? 0 : 255, cx + 40.0f,
                         cy + 30.0f, 0.785f, 0.875f, 255, 0, 0, 0);
}

void mAL_alarmIn_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mAL_set_dl(submenu, play);
}

void mAL_alarmIn_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mAL_alarmIn_ovl_move;
    submenu->overlay->draw_proc = mAL_alarmIn_ovl_draw;
}

// The state is zeroed only when none is attached, but init reloads the numbers from the record
// every time. The storage is static, so destruct just clears the pointer.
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
