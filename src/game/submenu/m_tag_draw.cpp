// Drawing the tag windows: the open tags of the chain with their texts, and
// the hand cursor under or over them.
#include "m_tag_ovl.h"
#include "m_hand_ovl.h"

#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"

static const u8 select_on[4][3] = {{120, 35, 255}, {0, 0, 0}, {135, 20, 225}, {255, 215, 50}};
static const u8 select_off[4][3] = {{140, 150, 190}, {0, 0, 0}, {145, 135, 195}, {115, 110, 70}};
static const u8 name_colour[3] = {90, 60, 50};

s32 mTG_get_special_color(const Menu_info* info) {
    if (info->menu_kind == mSM_OVL_CATALOG) return 2;
    if (info->menu_kind == mSM_OVL_MUSIC) return 3;
    return 0;
}

// The window frame's matrix: the anchor scaled to the tag's growth.
static void set_win_field(Graph* graph, const Tag_Window* t, f32 x, f32 y) {
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(t->base_pos[0] + x, t->base_pos[1] + y, 140.0f, 1);
    Matrix_scale(t->open_rate, t->open_rate, 1.0f, 1);
    Matrix_push();
    Matrix_translate(t->win_ofs[0], t->win_ofs[1], 0.0f, 1);
    Matrix_scale(t->win_scale[0] * t->text_scale, t->win_scale[1] * t->text_scale, 1.0f, 1);
    (void)_Matrix_to_Mtx_new(graph);
    Matrix_pull();
    Matrix_pull();
}

static void line(Game_play* play, const void* text, s32 size, const u8* c, f32 x, f32 y, f32 scale) {
    const s32 n = mMl_strlen(static_cast<const u8*>(text), size, ' ');
    if (n > 0) {
        mFont_SetLineStrings(&play->game, static_cast<const u8*>(text), n, c[0], c[1], c[2], x, y, scale, scale, 255,
                             0, 0, 0);
    }
}

extern u8 mTG_tag_str_suteruno[5];
extern u8 mTG_tag_str_iidesuka[6];
extern u8 mTG_tag_str_put_chk1[7];

static void set_character(Submenu* submenu, Game_play* play, Menu_info* info, const Tag_Window* t, f32 mx, f32 my) {
    const f32 e = t->open_rate;
    if (e < 0.008f && e > -0.008f) return;
    const f32 X = t->base_pos[0] + mx + (t->text_ofs[0] + t->win_ofs[0]) * e + 160.0f;
    f32 Y = 120.0f - (t->base_pos[1] + my + (t->text_ofs[1] + t->win_ofs[1]) * e);
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    if (t->kind != 0) {
        const s32 s = mTG_get_special_color(info);
        const f32 r = 16.0f * e;
        static const u8 header[3] = {220, 30, 220};
        if (t->kind == mTG_KIND_DUMP_MAIL || t->kind == mTG_KIND_DUMP_MAIL_MARK_CONF || t->kind == mTG_KIND_DUMP_ITEM) {
            line(play, mTG_tag_str_suteruno, 5, header, X, Y, e);
            Y += r;
        }
        if (t->kind >= mTG_LABEL_NUM || t->kind == mTG_KIND_HANIWA_PRICE) return;
        const mTG_label_row* row = &mTG_label_table[t->kind];
        for (s32 i = 0; i < row->count; i++) {
            line(play, row->words[i]->label, mTG_LABEL_LEN, i == t->row ? select_on[s] : select_off[s], X, Y, e);
            Y += r;
        }
        return;
    }
    if (t->name_style == 0) {
        line(play, t->line0, 14, name_colour, X, Y, e);
        return;
    }
    const f32 s = 0.75f * e;
    const f32 step = 12.0f * e;
    line(play, t->line0, mTG_LINE_LEN, name_colour, X, Y, s);
    line(play, t->line2, mTG_LINE_LEN, name_colour, X, Y + step, s);
    if (t->name_style != 12) line(play, t->line1, mTG_LINE_LEN, name_colour, X, Y + 2.0f * step, s);
}

void mTG_draw_func(Submenu* submenu, Game_play* play) {
    Submenu_Overlay* ovl = submenu->overlay;
    Tag_Overlay* tag = ovl->tag_ovl;
    Menu_info* info = mTG_menu_info(submenu);
    if (tag == nullptr || info == nullptr || play == nullptr) return;
    if (info->proc_status == mSM_OVL_PROC_MOVE || info->proc_status == mSM_OVL_PROC_END) return;
    if (!(tag->flags & 8)) ovl->hand_draw_proc(submenu, play);
    for (s32 i = 0; i <= tag->sel_tag && i < mTG_TAG_NUM; i++) {
        const Tag_Window* t = &tag->tags[i];
        if (t->kind == 0 && t->arrow == 0) continue;
        set_win_field(play->game.graph, t, info->position[0], info->position[1]);
        set_character(submenu, play, info, t, info->position[0], info->position[1]);
    }
    if (tag->flags & 8) ovl->hand_draw_proc(submenu, play);
}
