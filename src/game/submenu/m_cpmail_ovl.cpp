// The card letter folders (menu kind 17): eight named folders of twenty
// letters from a letters file beside the letters the player carries. The
// letters and the file's buffer are copied at opening; a cancelled screen
// puts both back, so that nothing moved is lost or kept twice, and hands
// the cancel back in the submenu's param3.
#include "m_cpmail_ovl.h"
#include "m_editor_ovl.h"
#include "m_hand_ovl.h"
#include "m_inventory_ovl.h"
#include "m_submenu.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "m_submenu_draw.h"
#include "message/m_font.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player_records/m_private.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

mSM_MODEL_OBJECT(cpm_win_mode);
mSM_MODEL_OBJECT(cpm_win_model);
mSM_MODEL_OBJECT(cpm_win_markT_model);
mSM_MODEL_OBJECT(cpm_win_spaceT_model);
mSM_MODEL_OBJECT(cpm_win_tab1T_model);
mSM_MODEL_OBJECT(cpm_win_tab2T_model);
mSM_MODEL_OBJECT(cpm_win_tab3T_model);
mSM_MODEL_OBJECT(cpm_win_tab4T_model);
mSM_MODEL_OBJECT(cpm_win_tab5T_model);
mSM_MODEL_OBJECT(cpm_win_tab6T_model);
mSM_MODEL_OBJECT(cpm_win_tab7T_model);
mSM_MODEL_OBJECT(cpm_win_tab8T_model);
mSM_MODEL_OBJECT(cpm_win_kage1_model);
mSM_MODEL_OBJECT(cpm_win_kage2_model);
mSM_MODEL_OBJECT(cpm_win_kage3_model);
mSM_MODEL_OBJECT(cpm_win_kage4_model);
mSM_MODEL_OBJECT(cpm_win_kage5_model);
mSM_MODEL_OBJECT(cpm_win_kage6_model);
mSM_MODEL_OBJECT(cpm_win_kage7_model);
mSM_MODEL_OBJECT(cpm_win_kage8_model);
alignas(16) u16 cpm_win_pal1[16];
PC_DATA_OBJECT(cpm_win_pal1);
alignas(16) u16 cpm_win_pal2[16];
PC_DATA_OBJECT(cpm_win_pal2);
alignas(16) u16 cpm_win_pal3[16];
PC_DATA_OBJECT(cpm_win_pal3);
alignas(16) u16 cpm_win_pal4[16];
PC_DATA_OBJECT(cpm_win_pal4);
alignas(16) u16 cpm_win_pal5[16];
PC_DATA_OBJECT(cpm_win_pal5);
alignas(16) u16 cpm_win_pal6[16];
PC_DATA_OBJECT(cpm_win_pal6);
alignas(16) u16 cpm_win_pal7[16];
PC_DATA_OBJECT(cpm_win_pal7);
alignas(16) u16 cpm_win_pal8[16];
PC_DATA_OBJECT(cpm_win_pal8);
alignas(32) u8 cpm_win_tex1[mCM_WIN_TEX];
PC_DATA_OBJECT(cpm_win_tex1);
alignas(32) u8 cpm_win_tex2[mCM_WIN_TEX];
PC_DATA_OBJECT(cpm_win_tex2);
alignas(32) u8 cpm_win_tex3[mCM_WIN_TEX];
PC_DATA_OBJECT(cpm_win_tex3);
alignas(32) u8 cpm_win_tex4[mCM_WIN_TEX];
PC_DATA_OBJECT(cpm_win_tex4);
alignas(32) u8 cpm_win_tex5[mCM_WIN_TEX];
PC_DATA_OBJECT(cpm_win_tex5);
alignas(32) u8 cpm_win_tex6[mCM_WIN_TEX];
PC_DATA_OBJECT(cpm_win_tex6);
alignas(32) u8 cpm_win_tex7[mCM_WIN_TEX];
PC_DATA_OBJECT(cpm_win_tex7);
alignas(32) u8 cpm_win_tex8[mCM_WIN_TEX];
PC_DATA_OBJECT(cpm_win_tex8);

#define CM_DISP(n, pr, pg, pb, er, eg, eb, nr, ng, nb)                                                     \
    {cpm_win_tab##n##T_model, cpm_win_kage##n##_model, cpm_win_pal##n, cpm_win_tex##n, {pr, pg, pb}, {er, eg, eb}, \
     {nr, ng, nb}}
// Each folder's tab, its colour set (the tab's face and edge), palette and
// texture, and the colour of its name.
const mCM_disp mCM_disp_data[mCM_FOLDER_NUM] = {
    CM_DISP(1, 235, 190, 150, 150, 100, 60, 70, 40, 20),  CM_DISP(2, 160, 210, 240, 60, 110, 150, 20, 60, 90),
    CM_DISP(3, 215, 170, 230, 120, 70, 140, 60, 30, 70),  CM_DISP(4, 150, 230, 190, 40, 130, 90, 10, 70, 50),
    CM_DISP(5, 240, 215, 140, 150, 110, 40, 70, 50, 20),  CM_DISP(6, 210, 200, 235, 110, 100, 140, 60, 50, 70),
    CM_DISP(7, 240, 170, 180, 150, 60, 80, 70, 20, 30),   CM_DISP(8, 200, 235, 150, 100, 140, 40, 50, 70, 10)};
#undef CM_DISP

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

// ---- drawing ----
namespace {

constexpr u32 kMtxModelLoad = 0xDA380003u;
constexpr u32 kPrimColour = 0xFA000000u;
constexpr u32 kEnvColour = 0xFB000000u;
constexpr f32 kNameCentre = 184.0f;  // text space, from the window's x
constexpr f32 kEditorWidth = 120.0f;

u32 rgba(const u8* c, u32 a = 255) { return (u32)c[0] << 24 | (u32)c[1] << 16 | (u32)c[2] << 8 | a; }

bool load_matrix(Graph* graph, f32 x, f32 y, f32 sx = 1.0f, f32 sy = 1.0f) {
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    if (sx != 1.0f || sy != 1.0f) Matrix_scale(sx, sy, 1.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (mtx == nullptr) return false;
    gfx_buf_append(gfx_buf_overlay(graph), kMtxModelLoad, gfx_addr(mtx));
    return true;
}

void draw_tab(Graph* graph, const mCM_disp& d) {
    THA_GA* list = gfx_buf_overlay(graph);
    gfx_buf_append(list, kPrimColour, rgba(d.prim));
    gfx_buf_append(list, kEnvColour, rgba(d.env));
    mSM_draw_model(graph, d.tab);
}

bool editing_name(Submenu* submenu, const Menu_info* info) {
    return info->proc_status == mSM_OVL_PROC_WAIT && info->next_kind == mSM_OVL_EDITOR && submenu != nullptr;
}

// The folder's letters at their places of the folder table: those of the
// front folder in flight left out, the marked ones with their mark while
// nothing is being exchanged. While the inventory's letter animation runs,
// the front folder's letters on their way out (the marked ones being
// thrown away, else the one under the cursor) shrink with its counter.
void draw_letters(Submenu* submenu, Game_play* play, Cpmail_Overlay* cm, s32 folder, bool front, f32 x, f32 y) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->draw_mail_proc == nullptr || ovl->tag_ovl == nullptr) return;
    const s32 counter = ovl->inventory_ovl != nullptr ? ovl->inventory_ovl->slot_timer : 0;
    Tag_Overlay* tag = ovl->tag_ovl;
    const bool tag_here = tag->sel_tag >= 0 && tag->tags[0].table == mTG_TABLE_CPMAIL;
    const s32 cursor = tag_here ? mTG_get_table_idx(&tag->tags[0]) : -1;
    for (s32 i = 0; i < mCM_FOLDER_MAIL_NUM; i++) {
        Mail* m = &cm->save->folder[folder][i];
        if (mMl_check_not_used_mail(m)) continue;
        if (front && (cm->hidden >> i & 1)) continue;
        f32 pos[2] = {0.0f, 0.0f};
        ovl->tag_ovl->set_hand_pos_proc(submenu, pos, mTG_TABLE_CPMAIL, i);
        const s32 marked = front && cm->mark_mode == 0 && (cm->marks >> i & 1) ? 1 : 0;
        const bool leaving = front && counter > 0 && (cm->mark_mode == 1 ? (cm->marks >> i & 1) != 0 : i == cursor);
        const f32 scale = leaving ? static_cast<f32>(counter) / 24.0f : 1.0f;
        ovl->draw_mail_proc(play->game.graph, m, 1, 0, marked, pos[0] + x, pos[1] + y, scale);
    }
}

// The name centred on its place without its trailing spaces; while the
// editor works on it, all ten characters from the editor's left edge (a
// folder drawn in full behind the one renamed keeps its name as it is).
void draw_name(Submenu* submenu, Game_play* play, bool edited, const u8* name, const u8* colour, f32 x, f32 y) {
    if (edited) {
        const f32 left = x + kNameCentre - kEditorWidth * 0.5f;
        mFont_SetLineStrings(&play->game, name, mCM_FOLDER_NAME_LEN, colour[0], colour[1], colour[2], left,
                             41.0f - y, 1.0f, 1.0f, 255, 0, 0, 0);
        mCM_draw_editor_cursor(submenu, play, left, 41.0f - y, 1.0f);
        return;
    }
    s32 len = mMl_strlen(name, mCM_FOLDER_NAME_LEN, ' ');
    const f32 w = static_cast<f32>(mFont_GetStringWidth(name, len, 1));
    mFont_SetLineStrings(&play->game, name, len, colour[0], colour[1], colour[2], x + kNameCentre - w * 0.5f,
                         41.0f - y, 1.0f, 1.0f, 255, 0, 0, 0);
}

// One folder at (x, y): in full its window over its palette and drifting
// background (tile scroll on segment 8, palette on 9, texture on 11), its
// tab and the tab's shadow, the chosen folder's mark, the letters and the
// name; otherwise only the tab.
void mCM_set_page_dl(Submenu* submenu, Game_play* play, Cpmail_Overlay* cm, const Menu_info* info, s32 folder,
                     bool full, bool front, f32 x, f32 y) {
    Graph* graph = play->game.graph;
    const mCM_disp& d = mCM_disp_data[folder];
    if (!load_matrix(graph, x, y)) return;
    if (!full) {
        draw_tab(graph, d);
        return;
    }
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, cpm_win_mode, d.palette, d.texture, cpm_win_model);
    draw_tab(graph, d);
    mSM_draw_model(graph, d.shadow);
    if (folder == cm->folder && load_matrix(graph, x + 97.0f, y + 51.0f - 15.0f * static_cast<f32>(folder))) {
        mSM_draw_model(graph, cpm_win_markT_model);
    }
    draw_letters(submenu, play, cm, folder, front, x, y);
    submenu->overlay->set_char_matrix_proc(graph);
    draw_name(submenu, play, editing_name(submenu, info) && folder == (cm->folder & 7), cm->save->folder_name[folder],
              d.name, x, y);
}

// The small marks under the spaces of the name being edited.
void mCM_set_space_dl(Submenu* submenu, Game_play* play, Cpmail_Overlay* cm, const Menu_info* info) {
    if (!editing_name(submenu, info)) return;
    const s32 folder = cm->folder & 7;
    mCM_draw_name_spaces(play->game.graph, cm->save->folder_name[folder], mCM_FOLDER_NAME_LEN,
                         info->position[0] - 31.0f, info->position[1] + 71.0f, 12.0f, 0.625f, 1.0f,
                         mCM_disp_data[folder].name);
}

}  // namespace

void mCM_draw_name_spaces(Graph* graph, const u8* name, s32 len, f32 x, f32 y, f32 step, f32 sx, f32 sy,
                          const u8* ink) {
    for (s32 i = 0; i < len; i++) {
        if (name[i] != ' ') continue;
        if (!load_matrix(graph, x + step * static_cast<f32>(i), y, sx, sy)) return;
        gfx_buf_append(gfx_buf_overlay(graph), kPrimColour, rgba(ink));
        mSM_draw_model(graph, cpm_win_spaceT_model);
    }
}

// Placed as the line editor places its own cursor after its text.
void mCM_draw_editor_cursor(Submenu* submenu, Game_play* play, f32 left, f32 text_y, f32 scale) {
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    if (ed == nullptr || ed->cursor_draw == nullptr) return;
    ed->cursor_draw(submenu, play, left + static_cast<f32>(ed->cursor_x) * scale - 7.0f, text_y);
}

void mCM_cpmail_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Cpmail_Overlay* cm = work_of(submenu);
    if (cm == nullptr || cm->save == nullptr || play == nullptr) return;
    const f32 x = info->position[0], y = info->position[1];
    const bool changing = cm->change_timer > 0;
    // Back to front; a folder on its way out during a change moves the
    // other way.
    for (s32 i = mCM_FOLDER_NUM - 1; i >= 0; i--) {
        const s32 f = cm->order[i] & 7;
        const bool full = i == 0 || f == cm->folder || (i == 1 && cm->order[0] == cm->folder);
        const f32 py = changing && f != cm->folder ? -y : y;
        mCM_set_page_dl(submenu, play, cm, info, f, full, i == 0, x, py);
    }
    mCM_set_space_dl(submenu, play, cm, info);
    if (!changing) submenu->overlay->tag_draw_proc(submenu, play);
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
