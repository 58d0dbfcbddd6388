// The diary's page: the frame, its tag and the month's picture at the top,
// the page's middle parts and its foot below, the text over them (with the
// editor's cursor and end mark while writing) and, on the own diary before
// writing, the write button. The models and textures are the disc's.
#include "m_diary_ovl.h"
#include "m_editor_ovl.h"
#include "m_submenu_draw.h"

#include "frame/data_objects.h"
#include "frame/game.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"

// The page's draw mode, in the disc's earlier command form (the boot
// widens it).
alignas(16) u8 dia_init_mode_letter[56];
PC_DATA_OBJECT(dia_init_mode_letter);
mSM_MODEL_OBJECT(dia_win1_wT_model);
mSM_MODEL_OBJECT(dia_win1_fusenT_model);
mSM_MODEL_OBJECT(dia_win_tukiT_model);
mSM_MODEL_OBJECT(dia_win_moji_model);
mSM_MODEL_OBJECT(dia_win2_wT_model);
mSM_MODEL_OBJECT(dia_win2_fusenT_model);
mSM_MODEL_OBJECT(dia_win3_wT_model);
mSM_MODEL_OBJECT(dia_win3_fusenT_model);
mSM_MODEL_OBJECT(dia_win_b2_model);
mSM_MODEL_OBJECT(dia_win_amojiT_model);
// The months' pictures, 32 x 16 of 4-bit intensity each.
alignas(32) u8 month_tex_table[12][256];
PC_DATA_OBJECT(month_tex_table);
// The text's colour.
u8 letter_color[3] = {60, 60, 85};
PC_DATA_OBJECT(letter_color);

namespace {

constexpr u32 G_MTX_MODEL_LOAD = 0xDA380003u;
constexpr u32 G_CALL = 0xDE000000u;
constexpr u32 G_SEGMENT = 0xDB060000u;
constexpr u32 TEX_SEGMENT = 8;
constexpr u16 CODE_BREAK = 205;

// How far down each of the page's parts below its top lies: three middle
// parts of the same pictures and the foot.
constexpr f32 MIDDLE_FIRST = 218.0f, MIDDLE_STEP = 224.0f, FOOT_STEP = 188.0f;
constexpr s32 MIDDLE_PARTS = 4;

void load_at(Graph* graph, THA_GA* list, f32 x, f32 y) {
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx != nullptr) gfx_buf_append(list, G_MTX_MODEL_LOAD, gfx_addr(mtx));
}

}  // namespace

void mDI_set_frame_dl(Graph* graph, f32 x, f32 y, s32 month) {
    THA_GA* list = gfx_buf_overlay(graph);
    load_at(graph, list, x, y);
    gfx_buf_append(list, G_CALL, gfx_addr(dia_init_mode_letter));
    mSM_draw_model_list(list, dia_win1_wT_model);
    mSM_draw_model_list(list, dia_win1_fusenT_model);
    gfx_buf_append(list, G_SEGMENT | (TEX_SEGMENT * 4), gfx_addr(month_tex_table[month >= 0 && month < 12 ? month : 0]));
    mSM_draw_model_list(list, dia_win_tukiT_model);
    mSM_draw_model_list(list, dia_win_moji_model);
    f32 at = y - MIDDLE_FIRST;
    for (s32 i = 0; i < MIDDLE_PARTS; i++) {
        load_at(graph, list, x, at);
        mSM_draw_model_list(list, dia_win2_wT_model);
        mSM_draw_model_list(list, dia_win2_fusenT_model);
        at -= i + 1 < MIDDLE_PARTS ? MIDDLE_STEP : FOOT_STEP;
    }
    load_at(graph, list, x, at);
    mSM_draw_model_list(list, dia_win3_wT_model);
    mSM_draw_model_list(list, dia_win3_fusenT_model);
}

void mDI_set_button_dl(Graph* graph, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    load_at(graph, list, x, y);
    mSM_draw_model_list(list, dia_win_b2_model);
    mSM_draw_model_list(list, dia_win_amojiT_model);
}

// The text, lines 16 units apart from its top; a line ends at a break or
// where the next character would pass the line's width.
static void mDI_set_writing_body(Submenu* submenu, Game_play* play, const Diary_Overlay* di, f32 x, f32 y) {
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    const u16* text = mTxt_get_first_buff();
    const bool writing = di->play_state == mDI_STATE_WRITE;
    const Edit_Overlay* ed = writing ? submenu->overlay->editor_ovl : nullptr;
    const f32 left = x + 64.0f, top = 64.0f - y;
    const s32 end = ed != nullptr ? ed->length : mDI_TEXT_LEN;
    // Just after the last character: a full line's end stays on that line.
    f32 end_x = left, end_y = top;
    bool end_found = false;
    auto note_end = [&](s32 w, s32 line) {
        if (end_found) return;
        end_found = true;
        end_x = left + static_cast<f32>(w);
        end_y = top + 16.0f * static_cast<f32>(line);
    };
    s32 i = 0;
    for (s32 line = 0; line < mDI_LINE_MAX && i < mDI_TEXT_LEN; line++) {
        const s32 start = i;
        s32 w = 0;
        while (i < mDI_TEXT_LEN && text[i] != CODE_BREAK && w + mDI_char_width(text, i) <= mDI_LINE_WIDTH) {
            if (i == end) note_end(w, line);
            w += mDI_char_width(text, i);
            i++;
        }
        const s32 count = i - start;
        const bool brk = i < mDI_TEXT_LEN && text[i] == CODE_BREAK;
        if (i == end) note_end(w, line);
        if (brk) i++;
        const f32 ty = top + 16.0f * static_cast<f32>(line);
        if (ty - 36.0f < -48.0f || ty - 36.0f > 191.0f) continue;
        const s32 shown = count + (brk && writing ? 1 : 0);
        if (shown > 0) {
            mFont_SetLineStringsW(&play->game, text + start, shown, letter_color[0], letter_color[1], letter_color[2],
                                  left, ty, 1.0f, 1.0f, 255, 0, 0, 0);
        }
    }
    if (ed == nullptr) return;
    if (ed->cursor_draw != nullptr) {
        ed->cursor_draw(submenu, play, x + 57.0f + ed->cursor_x, 16.0f * ed->cursor_line + top);
    }
    if (ed->end_code_draw != nullptr) ed->end_code_draw(submenu, play, end_x - 160.0f, 120.0f - end_y);
}

void mDI_diary_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = &submenu->overlay->menu_info[mSM_OVL_DIARY];
    info->return_draw_proc(submenu, play);
    const Diary_Overlay* di = submenu->overlay->diary_ovl;
    if (di == nullptr || play == nullptr) return;
    Graph* graph = play->game.graph;
    const f32 x = info->position[0], y = info->position[1];
    mDI_set_frame_dl(graph, x, y, static_cast<s32>(info->param3));
    mDI_set_writing_body(submenu, play, di, x, y);
    const bool before_writing = (info->proc_status == mSM_OVL_PROC_MOVE || info->proc_status == mSM_OVL_PROC_PLAY) &&
                                (di->play_state == mDI_STATE_READ || di->play_state == mDI_STATE_TO_WRITE);
    if (di->writable && before_writing) {
        // The button rises from the window's x, not its y: 0 while it rests.
        mDI_set_button_dl(graph, 0.0f, x + (di->play_state == mDI_STATE_TO_WRITE ? di->button_y : 0.0f));
    }
}
