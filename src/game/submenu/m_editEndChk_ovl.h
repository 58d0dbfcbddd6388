// The edit-end check (menu kind 15): asks whether an edit is finished and
// leaves the chosen answer in its Menu_info's param2.
#pragma once
#include "m_submenu.h"

struct EditEndChk_Overlay {
    u8 answers_shown;
    u8 answer;       // under the cursor
    u8 blink_phase;  // 0-29
    u8 blink_alpha;
    f32 answer_scale;  // 0-1
};
extern EditEndChk_Overlay ee_ovl_data;

// Answers of a check kind (2 for kind 0, else 3).
s32 mEE_answer_count(s32 kind);
void mEE_editEndChk_ovl_init(Submenu* submenu);
void mEE_editEndChk_ovl_move(Submenu* submenu);
void mEE_editEndChk_ovl_draw(Submenu* submenu, Game_play* play);
// The question's frame and prompt, the answers' window and cursor, the texts.
void mEE_set_dl(Submenu* submenu, Game_play* play);
