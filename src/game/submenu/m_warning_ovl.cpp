// The warning window (menu kind 16): a small notice over another menu that
// grows, waits for A, B or START and shrinks; kind 0 is a yes / no question
// whose answer it leaves in its Menu_info's param2.
#include "m_warning_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"
#include "frame/m_gfx_buf.h"

#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "sound/s_audio.h"

#include <cstring>

Warning_Overlay wr_ovl_data;

// The window panel and the answer cursor, from the disc image.
alignas(16) Gfx att_win_model[mSM_MODEL_GFX] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(att_win_model);
alignas(16) Gfx att_win_cursor_model[mSM_MODEL_GFX] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(att_win_cursor_model);

namespace {
constexpr u32 kMtxModelLoad = 0xDA380003u;
constexpr u32 kBlendColour = 0xF9000000u;
// The cursor's place over the yes and no options.
const f32 kOptionX[2] = {63.0f, 150.0f};
}  // namespace

static const f32 add[2] = {-0.2f, 0.2f};

// The locked diary's notice, the game's own lines in its font code from the
// disc; the spaces and zeros after a line are not drawn.
#define mWR_LOCK_DIARY_MES_LEN 16
u8 wr_lock_diary_mes0[mWR_LOCK_DIARY_MES_LEN];
PC_DATA_OBJECT(wr_lock_diary_mes0);
u8 wr_lock_diary_mes1[mWR_LOCK_DIARY_MES_LEN];
PC_DATA_OBJECT(wr_lock_diary_mes1);

static s32 disc_line_length(const u8* text, s32 size) {
    while (size > 0 && (text[size - 1] == ' ' || text[size - 1] == 0)) size--;
    return size;
}

static const u8 wr_word_over_mes0[] = "You don't have room";
static const u8 wr_word_over_mes1[] = "to write any more.";
static const u8 wr_pw_chk_mes0[] = "You entered letters";
static const u8 wr_pw_chk_mes1[] = "that have nothing to do";
static const u8 wr_pw_chk_mes2[] = "with secret codes!";

// Line positions (x from the window's left, y the gap above) of each kind.
static const f32 wr_line_pos[mWR_KIND_NUM][4][2] = {
    {{44, 27}, {29, 7}, {63, 7}, {150, -16}},
    {{36, 32}, {30, 8}},
    {{32, 30}, {36, 8}},
    {{48, 27}, {33, 8}},
    {{49, 26}, {34, 8}},
    {{37, 27}, {37, 8}},
    {{36, 30}, {36, 8}},
    {{35, 25}, {35, 8}},
    {{44, 25}, {44, 8}},
    {{27, 32}, {27, 8}},
    {{36, 29}, {28, 8}},
    {{38, 30}, {38, 8}},
    {{28, 30}, {51, 8}},
    {{39, 30}, {45, 8}},
    {{43, 36}, {73, 8}, {33, 8}},
    {{44, 25}, {44, 8}},
    {{44, 25}, {44, 8}},
    {{43, 42}},
    {{48, 27}, {32, 8}},
    {{48, 27}, {36, 8}},
    {{32, 34}, {40, 8}},
    {{54, 40}, {63, 24}},
    {{59, 40}, {45, 24}, {63, 24}},
    {{49, 26}, {34, 8}},
};
static const u8 wr_line_count[mWR_KIND_NUM] = {4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 1, 2, 2, 2, 2, 3, 2};
static const f32 wr_scale[mWR_KIND_NUM][2] = {
    {1.0f, 1.0f},   {0.87f, 0.87f}, {0.85f, 0.84f}, {0.80f, 0.78f}, {0.79f, 0.76f}, {0.80f, 0.78f},
    {0.85f, 0.84f}, {0.77f, 0.75f}, {0.77f, 0.75f}, {0.87f, 0.90f}, {0.82f, 0.82f}, {0.85f, 0.84f},
    {0.85f, 0.84f}, {0.85f, 0.84f}, {0.96f, 1.15f}, {0.77f, 0.75f}, {0.77f, 0.75f}, {1.0f, 0.85f},
    {0.80f, 0.78f}, {0.80f, 0.78f}, {0.90f, 0.90f}, {1.0f, 1.0f},   {1.0f, 1.2f},   {0.80f, 0.78f},
};

mWR_line mWR_get_line(s32 kind, s32 line) {
    mWR_line out{};
    if (kind < 0 || kind >= mWR_KIND_NUM || line < 0 || line >= wr_line_count[kind]) return out;
    out.x = wr_line_pos[kind][line][0];
    out.y = wr_line_pos[kind][line][1];
    // The game's own lines are data of the disc's program; the two English
    // notices are written here.
    if (kind == 21) {
        const u8* text = line == 0 ? wr_word_over_mes0 : wr_word_over_mes1;
        out.text = text;
        out.length = (s32)std::strlen(reinterpret_cast<const char*>(text));
    } else if (kind == 19) {
        out.text = line == 0 ? wr_lock_diary_mes0 : wr_lock_diary_mes1;
        out.length = disc_line_length(out.text, mWR_LOCK_DIARY_MES_LEN);
    } else if (kind == 22) {
        const u8* texts[3] = {wr_pw_chk_mes0, wr_pw_chk_mes1, wr_pw_chk_mes2};
        out.text = texts[line];
        out.length = (s32)std::strlen(reinterpret_cast<const char*>(texts[line]));
    }
    return out;
}

s32 mWR_line_count(s32 kind) { return kind >= 0 && kind < mWR_KIND_NUM ? wr_line_count[kind] : 0; }

void mWR_get_scale(s32 kind, f32* sx, f32* sy) {
    const s32 k = kind >= 0 && kind < mWR_KIND_NUM ? kind : 1;
    *sx = wr_scale[k][0];
    *sy = wr_scale[k][1];
}

static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_WARNING]; }

void mWR_warning_ovl_init(Submenu* submenu) {
    Warning_Overlay* wr = submenu->overlay->warning_ovl;
    Menu_info* info = info_of(submenu);
    wr->answer = 1;
    wr->scale_rate = 0.0f;
    wr->scale_dir = 1;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
}

static void mWR_move_Move(Submenu* submenu, Menu_info* info) {
    Warning_Overlay* wr = submenu->overlay->warning_ovl;
    wr->scale_rate += add[wr->scale_dir];
    if (wr->scale_rate >= 1.0f - 0.0001f) {
        wr->scale_rate = 1.0f;
        info->proc_status = info->next_proc_status;
    } else if (wr->scale_rate <= 0.0001f) {
        wr->scale_rate = 0.0f;
        info->proc_status = info->next_proc_status;
    }
}

static void mWR_move_Play(Submenu* submenu, Menu_info* info) {
    Warning_Overlay* wr = submenu->overlay->warning_ovl;
    const s32 trigger = submenu->overlay->trigger;
    if (trigger & (mSM_TRIG_A | mSM_TRIG_B | mSM_TRIG_START)) {
        info->proc_status = mSM_OVL_PROC_MOVE;
        info->next_proc_status = mSM_OVL_PROC_END;
        wr->scale_dir = 0;
        if (trigger & mSM_TRIG_B) {
            wr->answer = 1;
        } else if (wr->answer == 0) {
            sAdo_SysTrgStart(mSM_SE_YES);
        }
        if (info->param1 == 0) info->param2 = wr->answer;
        return;
    }
    if (info->param1 != 0) return;
    // The cursor clicks at every push, also against the end of the row.
    if (trigger & mSM_TRIG_LEFT) {
        if (wr->answer == 1) wr->answer = 0;
        sAdo_SysTrgStart(mSM_SE_CURSOR);
    } else if (trigger & mSM_TRIG_RIGHT) {
        if (wr->answer == 0) wr->answer = 1;
        sAdo_SysTrgStart(mSM_SE_CURSOR);
    }
}

void mWR_warning_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: mWR_move_Move(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mWR_move_Play(submenu, info); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

static void mWR_set_frame_dl(Submenu*, Graph* graph, const Menu_info* info, const Warning_Overlay* wr) {
    f32 sx, sy;
    mWR_get_scale(info->param1, &sx, &sy);
    const f32 s = 16.0f * wr->scale_rate;
    const f32 x = info->position[0], y = info->position[1];
    THA_GA* list = gfx_buf_overlay(graph);
    Matrix_push();
    Matrix_scale(sx * s, sy * s, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx == nullptr) return;
    gfx_buf_append(list, kMtxModelLoad, gfx_addr(mtx));
    gfx_buf_append(list, kBlendColour, 0xFFFFFF00u | 40);
    mSM_draw_model(graph, att_win_model);
    gfx_buf_append(list, kBlendColour, 0xFFFFFF00u | 8);
    if (info->param1 != 0) return;
    const s32 answer = wr->answer == 0 ? 0 : 1;
    Matrix_push();
    Matrix_scale(s, s, 1.0f, 0);
    Matrix_translate(x - 125.0f + kOptionX[answer], y - 21.0f, -32.0f, 1);
    TarnMtx* cursor = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (cursor == nullptr) return;
    gfx_buf_append(list, kMtxModelLoad, gfx_addr(cursor));
    mSM_draw_model(graph, att_win_cursor_model);
}

static void mWR_set_strings(Submenu* submenu, Game_play* play, const Menu_info* info, const Warning_Overlay* wr) {
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    const s32 kind = info->param1;
    f32 sx, sy;
    mWR_get_scale(kind, &sx, &sy);
    const f32 rate = wr->scale_rate;
    const f32 left = 160.0f + info->position[0] - 120.0f * sx * rate;
    f32 top = 120.0f - info->position[1] - 60.0f * sy * rate;
    for (s32 i = 0; i < mWR_line_count(kind); i++) {
        const mWR_line line = mWR_get_line(kind, i);
        const f32 line_top = top + line.y * rate;
        u8 r = 255, g = 255, b = 0;
        if (kind == 0 && i >= 2) {
            if (i == wr->answer + 2) {
                g = 175;
                b = 175;
            } else {
                b = 255;
            }
        }
        if (line.text != nullptr && line.length > 0) {
            mFont_SetLineStrings(&play->game, line.text, line.length, r, g, b, left + line.x * rate, line_top, rate,
                                 rate, 255, 0, 0, 0);
        }
        top = line_top + 16.0f * rate;
    }
}

void mWR_warning_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    const Warning_Overlay* wr = submenu->overlay->warning_ovl;
    if (wr == nullptr || play == nullptr) return;
    mWR_set_frame_dl(submenu, play->game.graph, info, wr);
    mWR_set_strings(submenu, play, info, wr);
}

void mWR_warning_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mWR_warning_ovl_move;
    submenu->overlay->draw_proc = mWR_warning_ovl_draw;
}

void mWR_warning_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->warning_ovl == nullptr) {
        std::memset(&wr_ovl_data, 0, sizeof(wr_ovl_data));
        ovl->warning_ovl = &wr_ovl_data;
    }
    mWR_warning_ovl_init(submenu);
    mWR_warning_ovl_set_proc(submenu);
}

void mWR_warning_ovl_destruct(Submenu* submenu) { submenu->overlay->warning_ovl = nullptr; }
