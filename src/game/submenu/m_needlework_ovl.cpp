// The needlework window and the design place lookups.
#include "m_needlework_ovl.h"
#include "m_hand_ovl.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "m_menu_pen.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_private_types.h"

// The window's working copy of the player's designs and order. mNW_init_data fills it and
// old_nw_ovl_data from the same record; this one takes the changes, while the other keeps the
// state from when the window opened, for mNW_repair_data.
Needlework_work nw_ovl_data;
Needlework_work old_nw_ovl_data;

namespace {
// First words of display list commands; gfx_buf_append takes the second word beside them: zero, a
// packed colour or a matrix address.
constexpr u32 G_PIPESYNC = 0xE7000000u;
constexpr u32 G_PRIMCOLOR = 0xFA000000u;
constexpr u32 G_ENVCOLOR = 0xFB000000u;
constexpr u32 G_MTX_MODEL_LOAD = 0xDA380003u;

// Red goes in the top byte and alpha in the lowest: (0, 95, 0, 255) gives 0x005F00FF. Arguments
// above 255 would spill into the neighbouring channel.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_NEEDLEWORK]; }

bool place_ok(s32 n) { return n >= 0 && n < mNW_ORIGINAL_NUM; }

// Null until the window is constructed and again after it is destructed. The lookups and flag
// helpers rely on this test, whereas info_of needs a valid overlay.
Needlework_work* work_of(Submenu* submenu) {
    return submenu != nullptr && submenu->overlay != nullptr ? submenu->overlay->needlework_ovl : nullptr;
}

// The place offsets of the save marks (two columns, four rows).
const s16 mark_x[mNW_ORIGINAL_NUM] = {-88, -56, -88, -56, -88, -56, -88, -56};
// Place n sits in column n % 2 and row n / 2, with rows 29 apart: place 5 is at (-56, -13).
const s16 mark_y[mNW_ORIGINAL_NUM] = {45, 45, 16, 16, -13, -13, -42, -42};

// The design set the lookups read: the window's copy or the player's record.
Original_data* designs_of(Submenu* submenu) {
    // The check fails when there is no work, so work_of cannot be null here.
    if (mNW_with_cporiginal_check(submenu)) return work_of(submenu)->originals;
    Private_info* priv = common_data.now_private;
    return priv != nullptr ? reinterpret_cast<Original_data*>(priv->design) : nullptr;
}
u8* order_of(Submenu* submenu) {
    if (mNW_with_cporiginal_check(submenu)) return work_of(submenu)->order;
    Private_info* priv = common_data.now_private;
    return priv != nullptr ? priv->design_order : nullptr;
}

// Writes back the order and the records together, since the order's numbers refer to those
// records. The hide and mark bits stay with the window.
void put_into_player(const Needlework_work* work) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || work == nullptr) return;
    std::memcpy(priv->design_order, work->order, mNW_ORIGINAL_NUM);
    std::memcpy(priv->design, work->originals, sizeof(work->originals));
}
}  // namespace

// True in modes 2-4, where lookups and swaps use the window's copy and the player's record changes
// when that copy is written back. In modes 0 and 1 they act on the player's record at once.
s32 mNW_with_cporiginal_check(Submenu* submenu) {
    if (work_of(submenu) == nullptr) return 0;
    const s32 mode = submenu->overlay->menu_info[mSM_OVL_NEEDLEWORK].param1;
    return mode >= 2 && mode <= 4;
}

u8 mNW_get_image_no(Submenu* submenu, s32 place) {
    // 0 is also a real design number, so this answer does not tell a caller that the place was
    // bad; mNW_get_image_data tests the place itself and returns null.
    if (!place_ok(place)) return 0;
    const u8* order = order_of(submenu);
    if (order == nullptr) return (u8)place;
    // The order comes from saved or received data: an entry that names no
    // design reads as its own place.
    const u8 n = order[place];
    return n < mNW_ORIGINAL_NUM ? n : (u8)place;
}

// Goes from place to design through the order: with order[2] = 5, place 2 gives record 5. The
// palette, texture and name lookups build on this and pass its null on.
Original_data* mNW_get_image_data(Submenu* submenu, s32 place) {
    Original_data* d = designs_of(submenu);
    if (d == nullptr || !place_ok(place)) return nullptr;
    return &d[mNW_get_image_no(submenu, place)];
}

const u16* mNW_get_image_pal(Submenu* submenu, s32 place) {
    const Original_data* d = mNW_get_image_data(submenu, place);
    return d != nullptr ? mNW_PaletteIdx2Palette(d->palette) : nullptr;
}

u8* mNW_get_image_texture(Submenu* submenu, s32 place) {
    Original_data* d = mNW_get_image_data(submenu, place);
    return d != nullptr ? d->texture : nullptr;
}

u8* mNW_get_image_name(Submenu* submenu, s32 place) {
    Original_data* d = mNW_get_image_data(submenu, place);
    return d != nullptr ? d->name : nullptr;
}

// Exchanges two order entries and leaves the 544-byte records where they are, so a design keeps
// its number when it changes place.
void mNW_swap_image_no(Submenu* submenu, s32 a, s32 b) {
    if (!place_ok(a) || !place_ok(b)) return;
    u8* order = order_of(submenu);
    if (order == nullptr) return;
    const u8 t = order[a];
    order[a] = order[b];
    order[b] = t;
}

// Bits are numbered by place, not by design: hide_bits 0x0004 hides place 2, whichever design the
// order puts there.
s32 mNW_check_hide_flg(Submenu* submenu, s32 n) {
    const Needlework_work* w = work_of(submenu);
    return w != nullptr && place_ok(n) && ((w->hide_bits >> n) & 1) != 0;
}
void mNW_on_hide_flg(Submenu* submenu, s32 n) {
    Needlework_work* w = work_of(submenu);
    if (w != nullptr && place_ok(n)) w->hide_bits |= (u16)(1u << n);
}
void mNW_clear_hide_flg(Submenu* submenu) {
    Needlework_work* w = work_of(submenu);
    if (w != nullptr) w->hide_bits = 0;
}
s32 mNW_check_mark_flg(Submenu* submenu, s32 n) {
    const Needlework_work* w = work_of(submenu);
    return w != nullptr && place_ok(n) && ((w->mark_bits >> n) & 1) != 0;
}
void mNW_clear_mark_flg(Submenu* submenu) {
    Needlework_work* w = work_of(submenu);
    if (w != nullptr) w->mark_bits = 0;
}

void mNW_init_data(Needlework_work* work) {
    if (work == nullptr) return;
    // Clears the hide and mark bits too. Without a current player the work stays zeroed, and its
    // order then names design 0 for each place.
    std::memset(work, 0, sizeof(*work));
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    std::memcpy(work->originals, priv->design, sizeof(work->originals));
    std::memcpy(work->order, priv->design_order, mNW_ORIGINAL_NUM);
}

// Needs the window attached to the overlay; after mNW_needlework_ovl_destruct it does nothing.
void mNW_next_data(Submenu* submenu) { put_into_player(work_of(submenu)); }
// Uses the static buffer directly, so it still works once the overlay's pointer is cleared.
// mNW_init_data must have filled the buffer first, or zeroes would replace the player's designs.
void mNW_next_data_new(void) { put_into_player(&nw_ovl_data); }
// Puts back the designs and order as they were at the last mNW_needlework_ovl_init, undoing what
// has been written to the player's record since.
void mNW_repair_data(void) { put_into_player(&old_nw_ovl_data); }

// ---- drawing ----
// The window's two styles over their drifting background (its palette and
// tile), a quad for each place, the save mark, and the icon a design shows
// as elsewhere (the card-design window's own second part while it is open),
// from the disc. The window's draw mode is the one the handheld window
// shares.
extern Gfx needlework_before_model[];
extern Gfx inv_md_base_model_before[], inv_md_base_model_b[];
mSM_MODEL_OBJECT(inv_md_base_model_a);
mSM_MODEL_OBJECT(nee_win_model);
mSM_MODEL_OBJECT(nee_win2_model);
mSM_MODEL_OBJECT(nee_win_d1T_model);
mSM_MODEL_OBJECT(nee_win_d2T_model);
mSM_MODEL_OBJECT(nee_win_d3T_model);
mSM_MODEL_OBJECT(nee_win_d4T_model);
mSM_MODEL_OBJECT(nee_win_d5T_model);
mSM_MODEL_OBJECT(nee_win_d6T_model);
mSM_MODEL_OBJECT(nee_win_d7T_model);
mSM_MODEL_OBJECT(nee_win_d8T_model);
mSM_MODEL_OBJECT(nee_sav_markT_model);
alignas(32) u16 nee_win_pal[16];
PC_DATA_OBJECT(nee_win_pal);
alignas(32) u8 nee_win_tex[512];
PC_DATA_OBJECT(nee_win_tex);

namespace {
const Gfx* const place_models[mNW_ORIGINAL_NUM] = {nee_win_d1T_model, nee_win_d2T_model, nee_win_d3T_model,
                                                   nee_win_d4T_model, nee_win_d5T_model, nee_win_d6T_model,
                                                   nee_win_d7T_model, nee_win_d8T_model};
}  // namespace

void mNW_draw_original(Submenu* submenu, Graph* graph, s32 place, s32 dim_flag, f32 x, f32 y, f32 scale) {
    // Icons scaled below a twentieth are skipped, which also covers zero and negative scales.
    if (scale < 0.05f || graph == nullptr) return;
    const Original_data* d = mNW_get_image_data(submenu, place);
    if (d == nullptr) return;
    mSM_Pen p(graph);
    p.at(x, y, scale, scale);
    p.seg(mSM_PICTURE_SEGMENT, d->texture);
    p.seg(mSM_PALETTE_SEGMENT, mNW_PaletteIdx2Palette(d->palette));
    // A dimmed icon takes black at alpha 80 as its primitive colour in place of opaque white.
    if (dim_flag) {
        p.prim(0, 0, 0, 80);
    } else {
        p.prim(255, 255, 255, 255);
    }
    p.model(inv_md_base_model_before);
    const bool card = submenu != nullptr && submenu->overlay != nullptr && submenu->overlay->cporiginal_ovl != nullptr;
    p.model(card ? inv_md_base_model_b : inv_md_base_model_a);
}

// The colours follow a triangle wave 40 frames long. At phase 0 they are prim green 95 and env (0,
// 210, 0); at frame 20 they peak at 185 and (60, 250, 60), so each value fits its byte.
mNW_mark_colours mNW_sav_mark_colours(u32 frame_counter) {
    s32 phase = (s32)(frame_counter % 40);
    // Folds the second half back down: frame 30 gives phase 10, frame 39 gives 1, and frame 40
    // starts again at 0.
    if (phase > 20) phase = 40 - phase;
    mNW_mark_colours c;
    c.prim_g = (u8)(95 + (9 * phase) / 2);
    c.env_r = (u8)(3 * phase);
    c.env_g = (u8)(210 + 2 * phase);
    c.env_b = (u8)(3 * phase);
    return c;
}

// Sets the pulsing colours once for a run of marks. mNW_draw_sav_mark sets no colour itself, so
// this has to be called before it.
void mNW_draw_sav_mark_before(Game_play* play) {
    if (play == nullptr) return;
    const mNW_mark_colours c = mNW_sav_mark_colours(play->game.frame_counter);
    THA_GA* list = gfx_buf_overlay(play->game.graph);
    gfx_buf_append(list, G_PIPESYNC, 0);
    gfx_buf_append(list, G_PRIMCOLOR, rgba(0, c.prim_g, 0, 255));
    gfx_buf_append(list, G_ENVCOLOR, rgba(c.env_r, c.env_g, c.env_b, 255));
}

void mNW_draw_sav_mark(Game_play* play, f32 x, f32 y) {
    if (play == nullptr) return;
    Matrix_push();
    Matrix_translate(x, y, 0.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(play->game.graph);
    // Pulled before the null test so that the matrix stack stays balanced when no matrix could be
    // made.
    Matrix_pull();
    if (mtx == nullptr) return;
    mSM_Pen p(play->game.graph);
    gfx_buf_append(p.list, G_MTX_MODEL_LOAD, gfx_addr(mtx));
    p.model(nee_sav_markT_model);
}

namespace {
void draw_window(Submenu* submenu, Game_play* play, Menu_info* info) {
    Graph* graph = play->game.graph;
    const s32 mode = info->param1;
    f32 ox = 0.0f, oy = 0.0f;
    // Each mode shifts the window from its menu position; mode 2 keeps both offsets at zero.
    if (mode == 0) ox = 10.0f;
    else if (mode == 1) ox = 46.0f;
    else if (mode == 3 || mode == 4) { ox = 136.0f; oy = -5.0f; }
    // The same modes as in mNW_with_cporiginal_check, so the second window style and the save
    // marks appear exactly when the window's own copy is being shown.
    const bool second = mode >= 2 && mode <= 4;
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(info->position[0] + ox, info->position[1] + oy, 140.0f, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    mSM_Pen p(graph);
    if (mtx != nullptr) gfx_buf_append(p.list, G_MTX_MODEL_LOAD, gfx_addr(mtx));
    const Gfx* window = second ? nee_win2_model : nee_win_model;
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, disc_list_fits(needlework_before_model)
                             ? needlework_before_model : nullptr, nee_win_pal, nee_win_tex,
                             disc_list_fits(window) ? window : nullptr);
    for (s32 place = 0; place < mNW_ORIGINAL_NUM; place++) {
        if (mNW_check_hide_flg(submenu, place)) continue;
        const Original_data* d = mNW_get_image_data(submenu, place);
        if (d == nullptr) continue;
        // The same two segments serve all eight places, so both must be set again before each
        // place's model.
        p.seg(mSM_PALETTE_SEGMENT, mNW_PaletteIdx2Palette(d->palette));
        p.seg(mSM_PICTURE_SEGMENT, d->texture);
        p.model(place_models[place]);
    }
    if (second) {
        mNW_draw_sav_mark_before(play);
        for (s32 place = 0; place < mNW_ORIGINAL_NUM; place++) {
            if (mNW_check_mark_flg(submenu, place)) mNW_draw_sav_mark(play, mark_x[place], mark_y[place]);
        }
    }
    // The marks above are placed relative to the window's matrix, so it is given up after they are
    // drawn.
    Matrix_pull();
}
}  // namespace

void mNW_needlework_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    // Runs ahead of the null tests, so this hook is called even when the window has nothing to
    // draw.
    info->return_draw_proc(submenu, play);
    if (play == nullptr || work_of(submenu) == nullptr) return;
    draw_window(submenu, play, info);
    submenu->overlay->tag_draw_proc(submenu, play);
}

// ---- moving ----
namespace {
void mNW_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

void mNW_move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    // Set-up for the first frame of play: the tags are wiped and both tag indices set to -1 before
    // the needlework table is chosen, so nothing from an earlier window is left selected.
    if (info->play_started == 0) {
        info->play_started = 1;
        Tag_Overlay* tag = ovl->tag_ovl;
        if (tag != nullptr) {
            std::memset(tag->tags, 0, sizeof(tag->tags));
            tag->sel_tag = -1;
            tag->ret_tag = -1;
            tag->chg_tag_proc(submenu, mTG_TABLE_NEEDLEWORK, 0, 0, 0.0f, 0.0f);
            tag->init_item_win_proc(submenu);
        }
        // Mode 1 gets its hand here, once the window is in play; the other modes get theirs in
        // mNW_needlework_ovl_set_proc.
        if (info->param1 == 1 && ovl->hand_ovl != nullptr) ovl->hand_ovl->hand_on_proc(submenu);
    }
    ovl->tag_move_proc(submenu);
}

// Holds the window until its child starts to leave, which shows as the child being in its move
// state with End as the next state. What follows depends on which child it was.
void mNW_move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    const s32 child = info->next_kind;
    // next_kind indexes menu_info below, so a value that names no window is turned away first.
    if (child <= mSM_OVL_NONE || child >= mSM_OVL_NUM) return;
    const Menu_info* c = &ovl->menu_info[child];
    if (c->proc_status != mSM_OVL_PROC_MOVE || c->next_proc_status != mSM_OVL_PROC_END) return;
    // Pairs with mNW_needlework_ovl_init: mode 2 comes in with base move 3 and goes out with 2,
    // while modes 3 and 4 come in with 1 and go out with 0.
    if (child == mSM_OVL_CPORIGINAL) {
        ovl->chg_base_proc(info, 2);
    } else if (child == mSM_OVL_HBX) {
        ovl->chg_base_proc(info, 0);
    } else {
        // play_started is left set, so mNW_move_Play will not repeat its first-frame set-up; the
        // item window is therefore initialised here before play resumes.
        if (ovl->tag_ovl != nullptr) ovl->tag_ovl->init_item_win_proc(submenu);
        info->proc_status = mSM_OVL_PROC_PLAY;
    }
}

void mNW_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

// The table is indexed by proc_status, so its entries must stay in the order of the status values.
// A null entry makes the window idle in that state.
typedef void (*mNW_STATE_PROC)(Submenu*, Menu_info*);
// No Obey state: the children it waits for answer nothing.
const mNW_STATE_PROC state_procs[5] = {mNW_move_Move, mNW_move_Play, mNW_move_Wait, nullptr, mNW_move_End};
}  // namespace

void mNW_needlework_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    // Read after return_move_proc, so a state set by that hook already takes effect in this frame.
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

void mNW_needlework_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    ovl->shared_flag = 0;
    // Both copies are loaded before any child window is opened, so the child finds the designs in
    // place and the second copy holds them unchanged.
    mNW_init_data(&nw_ovl_data);
    mNW_init_data(&old_nw_ovl_data);
    const s32 mode = info->param1;
    if (mode == 2) {
        ovl->chg_base_proc(info, 3);
        // Set after chg_base_proc so that this value stands: once the window has moved in it waits
        // for its child instead of going into play.
        info->next_proc_status = mSM_OVL_PROC_WAIT;
        mSM_open_submenu(submenu, mSM_OVL_CPORIGINAL, 2, 0);
    } else if (mode == 3 || mode == 4) {
        ovl->chg_base_proc(info, 1);
        info->next_proc_status = mSM_OVL_PROC_WAIT;
        // The mode and param_data are handed on, so the child knows which of modes 3 and 4 opened
        // it.
        mSM_open_submenu_new(submenu, mSM_OVL_HBX, mode, 0, info->param_data);
    } else {
        ovl->chg_base_proc(info, 1);
    }
}

void mNW_needlework_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    ovl->move_proc = mNW_needlework_ovl_move;
    ovl->draw_proc = mNW_needlework_ovl_draw;
    // Reads the next_proc_status that init may have changed, so it must run after init. A window
    // already due to end does not turn the hand on.
    if (info->param1 != 1 && ovl->hand_ovl != nullptr && info->next_proc_status != mSM_OVL_PROC_END) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mNW_needlework_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // Attached before init, since init may open a child window and the lookups need this pointer
    // to reach the window's copy. Init runs on each construct, so changes not yet written back are
    // replaced by the player's record.
    if (ovl->needlework_ovl == nullptr) ovl->needlework_ovl = &nw_ovl_data;
    mNW_needlework_ovl_init(submenu);
    mNW_needlework_ovl_set_proc(submenu);
}

// Detaches the work without freeing it: the buffers are static and keep their contents for
// mNW_next_data_new and mNW_repair_data, while the lookups go back to the player's record.
void mNW_needlework_ovl_destruct(Submenu* submenu) { submenu->overlay->needlework_ovl = nullptr; }
