// The edit-end check: a question window whose first A shows the answers and
// whose second A chooses one; B always answers "go on editing".
#include "m_editEndChk_ovl.h"
#include "m_submenu_programs.h"

#include "frame/m_play.h"
#include "m_menu_pen.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "sound/s_audio.h"

#include <cstring>

// Asks a question and leaves the index of the chosen answer in param2 of its own Menu_info, where
// the opener reads it. Play first blinks a prompt, then grows the answer window, then moves a
// cursor; drawing reads the same state and places everything by the kind in param1. The window is
// finished when it starts to slide out, and param2 must be set by then. Its state is one static
// object that the construct step resets.
EditEndChk_Overlay ee_ovl_data;

enum { mEE_KIND_NUM = 5 };

// Offsets of the question, the answer window and the answer text per kind.
struct mEE_win_data {
    s32 answers;
    f32 question[2];
    f32 window[2];
    f32 text[2];
};
static const mEE_win_data win_data[mEE_KIND_NUM] = {
    {2, {0, 0}, {65, -74}, {-45, 43}},  {3, {1, -4}, {60, -71}, {-81, 58}}, {3, {1, 15}, {42, -55}, {-81, 58}},
    {3, {0, 0}, {60, -71}, {-81, 58}},  {3, {1, -4}, {60, -71}, {-81, 58}},
};

static const u8 mEE_str_table[9] = {9, 126, 244, 1, 1, 244, 12, 5, 63};
static const u8 str_answer0[2] = {25, 1};
static const u8 str_answer1[5] = {30, 241, 20, 4, 12};
static const u8 str_answer2[9] = {20, 5, 204, 15, 9, 19, 21, 12, 125};
struct mEE_str {
    const u8* text;
    s32 length;
};
// The position in this table is the answer's number and the value returned in param2. A two-answer
// kind uses the first two.
static const mEE_str str_table[3] = {{str_answer0, 2}, {str_answer1, 5}, {str_answer2, 9}};

// A kind outside the table uses the two-answer layout of kind 0.
static const mEE_win_data& data_of(s32 kind) { return win_data[kind >= 0 && kind < mEE_KIND_NUM ? kind : 0]; }

s32 mEE_answer_count(s32 kind) { return data_of(kind).answers; }

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_EDITENDCHK]; }

void mEE_editEndChk_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->move_flags = 7;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
}

// Callers set param2 first: an opener may read the answer as soon as these states are seen, before
// the window is gone.
static void slide_out(Menu_info* info) {
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->move_flags = 6;
    info->next_proc_status = mSM_OVL_PROC_END;
}

static void mEE_move_Play(Submenu* submenu, Menu_info* info) {
    EditEndChk_Overlay* ee = submenu->overlay->editEndChk_ovl;
    const s32 trigger = submenu->overlay->trigger;
    // B is tested first, so it wins over A, and it returns 1 whether or not the answers are
    // showing.
    if (trigger & mSM_TRIG_B) {
        sAdo_SysTrgStart(mSM_SE_REFUSE);
        info->param2 = 1;
        slide_out(info);
        return;
    }
    if (trigger & (mSM_TRIG_A | mSM_TRIG_START)) {
        // A is accepted while the window still grows. The cursor cannot move during that time, so
        // the answer is then 0.
        if (ee->answers_shown) {
            info->param2 = ee->answer;
            slide_out(info);
        } else {
            ee->answers_shown = 1;
            ee->answer_scale = 0.0f;
        }
        sAdo_SysTrgStart(info->param2 == 2 ? mSM_SE_REFUSE : 2);
        return;
    }
    if (ee->answers_shown) {
        if (ee->answer_scale < 1.0f) {
            ee->answer_scale += 0.2f;
            // Five steps of 0.2 may not add up to exactly 1. The scale is set to 1 because drawing
            // shows the cursor only at exactly that size.
            if (ee->answer_scale > 1.0f - 0.0001f) ee->answer_scale = 1.0f;
            return;
        }
        // The cursor stops at the first and last answers and does not wrap.
        const s32 last = mEE_answer_count(info->param1) - 1;
        if ((trigger & mSM_TRIG_UP) && ee->answer > 0) {
            ee->answer--;
        } else if ((trigger & mSM_TRIG_DOWN) && ee->answer < last) {
            ee->answer++;
        } else {
            return;
        }
        sAdo_SysTrgStart(mSM_SE_CURSOR);
        ee->blink_phase = 0;
        ee->blink_alpha = 0;
        return;
    }
    // Runs only until the answers appear. The alpha rises and falls over 30 frames: phase 5 gives
    // 85, phase 15 gives 255 and phase 20 gives 170.
    ee->blink_phase = static_cast<u8>((ee->blink_phase + 1) % 30);
    const s32 p = ee->blink_phase < 15 ? ee->blink_phase : 30 - ee->blink_phase;
    ee->blink_alpha = static_cast<u8>(255 * p / 15);
}

void mEE_editEndChk_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: submenu->overlay->move_Move_proc(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mEE_move_Play(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

// The question's frame and its prompt, the two- and three-answer windows
// and their cursors, from the disc.
mSM_MODEL_OBJECT(lat_kakunin_winT_model);
mSM_MODEL_OBJECT(lat_kakunin_yajiT_model);
mSM_MODEL_OBJECT(lat_sentaku2_winT_model);
mSM_MODEL_OBJECT(lat_sentaku2_c_model);
mSM_MODEL_OBJECT(lat_sentaku_winT_model);
mSM_MODEL_OBJECT(lat_sentaku_c_model);

void mEE_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const EditEndChk_Overlay* ee = submenu->overlay->editEndChk_ovl;
    if (ee == nullptr || play == nullptr) return;
    Game* game = &play->game;
    mSM_Pen p(game->graph);
    const s32 kind = info->param1;
    const mEE_win_data& d = data_of(kind);
    const f32 qx = info->position[0] + d.question[0], qy = info->position[1] + d.question[1];
    p.at(qx, qy);
    p.model(lat_kakunin_winT_model);
    p.prim(0, 0, 255, ee->blink_alpha);
    p.model(lat_kakunin_yajiT_model);
    const f32 s = ee->answer_scale;
    const f32 wx = info->position[0] + d.window[0], wy = info->position[1] + d.window[1];
    const bool two = d.answers == 2;
    if (ee->answers_shown) {
        p.at(wx, wy, s, s);
        p.model(two ? lat_sentaku2_winT_model : lat_sentaku_winT_model);
        // The cursor waits for the full-size window and lies 16 units lower for each answer.
        if (s == 1.0f) {
            p.at(wx, wy - 16.0f * static_cast<f32>(ee->answer));
            p.model(two ? lat_sentaku2_c_model : lat_sentaku_c_model);
        }
    }
    // The models come first; the text needs the character matrix set here.
    submenu->overlay->set_char_matrix_proc(game->graph);
    mFont_SetLineStrings(game, mEE_str_table, 9, 80, 80, 230, qx + 96.0f, 194.0f - qy, 1.0f, 1.0f, 255, 0, 0, 0);
    if (!ee->answers_shown) return;
    // Turns a place measured from the screen's centre into one from its top left, growing with the
    // window. For kind 0 at full size and position (0, 0), x is -45 + 65 + 160 = 180 and y is 120
    // + 74 - 43 = 151.
    const f32 x = d.text[0] * s + wx + 160.0f;
    f32 y = 120.0f - wy - d.text[1] * s;
    for (s32 i = 0; i < d.answers; i++) {
        const bool on = i == ee->answer;
        mFont_SetLineStrings(game, str_table[i].text, str_table[i].length, on ? 100 : 165, on ? 130 : 185,
                             on ? 245 : 185, x, y, s, s, 255, 0, 0, 0);
        y += 16.0f * s;
    }
}

void mEE_editEndChk_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mEE_set_dl(submenu, play);
}

void mEE_editEndChk_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mEE_editEndChk_ovl_move;
    submenu->overlay->draw_proc = mEE_editEndChk_ovl_draw;
}

void mEE_editEndChk_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->editEndChk_ovl = &ee_ovl_data;
    // answer_scale needs no reset here, because the A press that shows the answers sets it to 0
    // before it is used.
    ee_ovl_data.answers_shown = 0;
    ee_ovl_data.answer = 0;
    ee_ovl_data.blink_phase = 0;
    ee_ovl_data.blink_alpha = 0;
    mEE_editEndChk_ovl_init(submenu);
    mEE_editEndChk_ovl_set_proc(submenu);
}

void mEE_editEndChk_ovl_destruct(Submenu* submenu) { submenu->overlay->editEndChk_ovl = nullptr; }
