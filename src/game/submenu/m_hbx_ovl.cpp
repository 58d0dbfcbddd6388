// The handheld design images window (menu kind 26): the images that came
// from outside the game beside the player's own designs, copied onto them
// with the hand cursor; the edit-end question decides whether the own
// designs are kept.
#include "m_hbx_ovl.h"
#include "m_hand_ovl.h"
#include "m_needlework.h"
#include "m_needlework_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player_records/m_private.h"
#include "sdk/os.h"

#include <cstring>
#include "player_records/m_private_types.h"

// The window's panels, frames and the image quads, from the disc.
mSM_MODEL_OBJECT(needlework_before_model);
mSM_MODEL_OBJECT(hbx_win_w_before_model);
mSM_MODEL_OBJECT(hbx_win_w1T_model);
mSM_MODEL_OBJECT(hbx_win_w2T_model);
mSM_MODEL_OBJECT(hbx_win_w3T_model);
mSM_MODEL_OBJECT(hbx_win_w4T_model);
mSM_MODEL_OBJECT(hbx_win_w5T_model);
mSM_MODEL_OBJECT(hbx_win_w6T_model);
mSM_MODEL_OBJECT(hbx_win_w7T_model);
mSM_MODEL_OBJECT(hbx_win_w8T_model);
mSM_MODEL_OBJECT(hbx_win_w9T_model);
mSM_MODEL_OBJECT(hbx_win_w10T_model);
mSM_MODEL_OBJECT(hbx_win_w11_model);
mSM_MODEL_OBJECT(hbx_win_ueT_model);
mSM_MODEL_OBJECT(hbx_win_waku_model);
mSM_MODEL_OBJECT(hbx_win_mb_before_model);
mSM_MODEL_OBJECT(hbx_win_f_model);
mSM_MODEL_OBJECT(hby_win_yajirushiT_model);
mSM_MODEL_OBJECT(cad_win_mode);
mSM_MODEL_OBJECT(cad_win_model);
mSM_MODEL_OBJECT(inv_md_base_model_before);
mSM_MODEL_OBJECT(inv_md_base_model_b);
// The eight image quads, two rows of four.
alignas(16) Gfx hbx_gfx_table[mGB_IMAGE_NUM][mSM_MODEL_GFX] = {};
PC_DATA_OBJECT(hbx_gfx_table);

namespace {

// These are the first words of graphics commands, with the opcode in the top byte. The second word
// carries the colour or the address.
constexpr u32 G_PRIMCOLOR = 0xFA000000u;
constexpr u32 G_MTX_MODEL_LOAD = 0xDA380003u;

// Whether an image was copied onto the design the player wears.
s32 l_mGB_change_flg;

// Unlike work_of, this follows submenu and overlay unchecked, so both must exist before any caller
// gets here.
Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_HBX]; }
// Yields null when the menu, its overlay or the work record is absent. Draw code tests this to
// leave early, and image_record turns it into a null image.
Hbx_Overlay* work_of(Submenu* submenu) {
    return submenu != nullptr && submenu->overlay != nullptr ? submenu->overlay->hbx_ovl : nullptr;
}

// A card holds one image, the handheld's block eight.
s32 image_count(Submenu* submenu) {
    return submenu->overlay->menu_info[mSM_OVL_HBX].param1 == 4 ? 1 : mGB_IMAGE_NUM;
}

// The one place where an image index becomes an address. Image 2 starts at byte 1088. In card mode
// any index but 0 gives null, so code that loops over eight images or takes an index from outside
// must test the result.
u8* image_record(Submenu* submenu, s32 i) {
    Hbx_Overlay* w = work_of(submenu);
    if (w == nullptr || w->images == nullptr || i < 0 || i >= image_count(submenu)) return nullptr;
    return w->images + mGB_IMAGE_BYTES * i;
}

// Points a graphics segment at p. Segment 8 gives the word 0xDB060020, since the slot offset is
// the number times four. The lists drawn afterwards look their texture or palette up through it.
void segment(THA_GA* list, u32 seg, const void* p) { gfx_buf_append(list, 0xDB060000u | (seg * 4), gfx_addr(p)); }

// Copies the current matrix into the frame's memory and loads it for the models that follow. When
// no matrix can be had nothing is appended, and the list goes on with the matrix it had.
void load_matrix(Graph* graph) {
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx != nullptr) gfx_buf_append(gfx_buf_overlay(graph), G_MTX_MODEL_LOAD, gfx_addr(mtx));
}

}  // namespace

// The flag lives outside the work record, so it can still be read after mGB_hbx_ovl_destruct. It
// holds until the next init or until the player quits without keeping.
s32 mGB_get_change_flg(void) { return l_mGB_change_flg; }

// Copies a received image over one of the player's designs. Both arguments are item-like numbers,
// not indexes: held 0xFE90 means image 2 and slot 0xFE27 means own design 1. A number outside its
// range, or a missing record on either side, leaves the design and the change flag untouched.
void mGB_copy_image(Submenu* submenu, u16 held, u16 slot) {
    if (held < mGB_IMAGE_FIRST || held >= mGB_IMAGE_FIRST + (s32)mGB_IMAGE_NUM) return;
    if (slot < mGB_OWN_FIRST || slot >= mGB_OWN_FIRST + mNW_ORIGINAL_NUM) return;
    const u8* src = image_record(submenu, held - mGB_IMAGE_FIRST);
    Original_data* dst = mNW_get_image_data(submenu, slot - mGB_OWN_FIRST);
    if (src == nullptr || dst == nullptr) return;
    // The whole record is overwritten in place, so whatever the design held before is gone from
    // this buffer. Source and destination must therefore share one layout.
    std::memcpy(dst, src, sizeof(Original_data));
    // The design's picture changed in place: the drawn copy is renewed.
    DCFlushRange(dst->texture, sizeof(dst->texture));
    const Hbx_Overlay* w = work_of(submenu);
    // Reached after a completed copy, so a refused one never raises the flag. Copies onto designs
    // that aren't worn don't raise it either.
    if (slot - mGB_OWN_FIRST == w->worn_slot) l_mGB_change_flg = 1;
}

// The returned pointer is the start of the record itself, not a copy, so writing through it
// changes the received image.
u8* mGB_get_image_name(Submenu* submenu, s32 i) { return image_record(submenu, i); }

// The low four bits of byte 10 pick the palette, so a byte of 0x23 selects palette 3. The mask
// keeps the index within 0 to 15 whatever the received data holds.
const u16* mGB_get_image_pal(Submenu* submenu, s32 i) {
    const u8* rec = image_record(submenu, i);
    return rec != nullptr ? mNW_PaletteIdx2Palette(rec[10] & 15) : nullptr;
}

// The picture follows a 32-byte header, which leaves 512 of the record's 544 bytes for it.
u8* mGB_get_image_texture(Submenu* submenu, s32 i) {
    u8* rec = image_record(submenu, i);
    return rec != nullptr ? rec + 32 : nullptr;
}

// Draws one image as a loose tile at its own position and size, apart from the window's fixed
// quads. A scale under 0.05 or a missing image draws nothing, and these tests come before the push
// so that no early return can leave the matrix stack unbalanced.
void mGB_draw_hbx(Submenu* submenu, Graph* graph, s32 image, s32 shadow, f32 x, f32 y, f32 scale) {
    if (scale < 0.05f || graph == nullptr) return;
    const u8* tex = mGB_get_image_texture(submenu, image);
    const u16* pal = mGB_get_image_pal(submenu, image);
    if (tex == nullptr || pal == nullptr) return;
    THA_GA* list = gfx_buf_overlay(graph);
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    Matrix_scale(scale, scale, 1.0f, 1);
    // The matrix has to be written to the list before the pull, because the pull puts the caller's
    // matrix back.
    load_matrix(graph);
    Matrix_pull();
    segment(list, 8, tex);
    segment(list, 9, pal);
    // The shadow is the same shape in black at alpha 0x50, or 80 of 255. The image proper uses
    // full white.
    gfx_buf_append(list, G_PRIMCOLOR, shadow ? 0x00000050u : 0xFFFFFFFFu);
    mSM_draw_model(graph, inv_md_base_model_before);
    mSM_draw_model(graph, inv_md_base_model_b);
}

// ---- drawing the window ----
namespace {

// The window's background texture, drifting with the menus' common scroll:
// its tile moved to (x - 4 u, y - 4 v) for the panels drawn after it.
void scroll_background(Submenu* submenu, Graph* graph, THA_GA* list, s32 x, s32 y) {
    const f32* scroll = submenu->overlay->bg_scroll;
    // The scroll is scaled by four and cut to a whole number before it is subtracted, so with x at
    // 220 and a scroll of 2.5 the tile sits at 210.
    Gfx* tile = tex_scroll2(graph, x - static_cast<s32>(4.0f * scroll[0]), y - static_cast<s32>(4.0f * scroll[1]), 32, 32);
    // The tile commands form a small list of their own, called from the overlay list here. They
    // must precede the panels that show the background.
    gfx_buf_append(list, 0xDE000000u, gfx_addr(tile));
}

// Builds the eight-image window back to front: base models, drifting background, panels, then the
// images and the frame over them. Changing the order changes what covers what.
void set_frame_dl(Submenu* submenu, Graph* graph, const Menu_info* info) {
    THA_GA* list = gfx_buf_overlay(graph);
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(info->position[0], info->position[1], 140.0f, 1);
    load_matrix(graph);
    Matrix_pull();
    mSM_draw_model(graph, needlework_before_model);
    mSM_draw_model(graph, hbx_win_w_before_model);
    scroll_background(submenu, graph, list, 220, 360);
    const Gfx* panels[] = {hbx_win_w1T_model, hbx_win_w2T_model, hbx_win_w3T_model, hbx_win_w4T_model,
                           hbx_win_w5T_model, hbx_win_w6T_model, hbx_win_w7T_model, hbx_win_w8T_model,
                           hbx_win_w9T_model, hbx_win_w10T_model, hbx_win_w11_model, hbx_win_ueT_model,
                           hbx_win_waku_model, hbx_win_mb_before_model};
    for (const Gfx* m : panels) mSM_draw_model(graph, m);
    // Each quad reads segments 8 and 9, so both are pointed at the image's own data just before
    // its quad is drawn. An image without data is skipped and its place shows the panel beneath.
    for (s32 i = 0; i < mGB_IMAGE_NUM; i++) {
        const u8* tex = mGB_get_image_texture(submenu, i);
        const u16* pal = mGB_get_image_pal(submenu, i);
        if (tex == nullptr || pal == nullptr) continue;
        segment(list, 8, tex);
        segment(list, 9, pal);
        mSM_draw_model(graph, hbx_gfx_table[i]);
    }
    mSM_draw_model(graph, hbx_win_f_model);
    // The last model shows while the window is in play or waiting on the question, and stays away
    // in the other states, such as moving in or out.
    if (info->proc_status == mSM_OVL_PROC_PLAY || info->proc_status == mSM_OVL_PROC_WAIT) {
        mSM_draw_model(graph, hby_win_yajirushiT_model);
    }
}

// The card's counterpart of set_frame_dl. There is a single image, number 0, and the card model
// draws it, so the segments are set before that model instead of before a separate quad.
void set_card_frame_dl(Submenu* submenu, Graph* graph, const Menu_info* info) {
    THA_GA* list = gfx_buf_overlay(graph);
    Matrix_push();
    Matrix_scale(16.0f, 16.0f, 1.0f, 0);
    Matrix_translate(info->position[0], info->position[1], 140.0f, 1);
    load_matrix(graph);
    Matrix_pull();
    mSM_draw_model(graph, cad_win_mode);
    scroll_background(submenu, graph, list, 0, 0);
    const u8* tex = mGB_get_image_texture(submenu, 0);
    const u16* pal = mGB_get_image_pal(submenu, 0);
    if (tex != nullptr && pal != nullptr) {
        segment(list, 9, pal);
        segment(list, 8, tex);
    }
    mSM_draw_model(graph, cad_win_model);
    if (info->proc_status == mSM_OVL_PROC_PLAY || info->proc_status == mSM_OVL_PROC_WAIT) {
        mSM_draw_model(graph, hby_win_yajirushiT_model);
    }
}

}  // namespace

// The saved draw procedure runs first, even when this window has nothing to draw, and the tags
// come last so that they lie over the window. A param1 other than 3 or 4 gets no frame, though its
// tags are still drawn.
void mGB_hbx_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    if (play == nullptr || work_of(submenu) == nullptr) return;
    if (info->param1 == 3) set_frame_dl(submenu, play->game.graph, info);
    if (info->param1 == 4) set_card_frame_dl(submenu, play->game.graph, info);
    submenu->overlay->tag_draw_proc(submenu, play);
}

// ---- moving ----
namespace {

void mGB_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

// The first call after opening chooses the tag table for the mode and returns, so the tags begin
// to move on the following call. A mode other than 3 or 4 gives -1 and leaves the tags' table
// alone.
void mGB_move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (info->play_started == 0) {
        info->play_started = 1;
        Tag_Overlay* tag = ovl->tag_ovl;
        const s32 table = info->param1 == 3 ? mTG_TABLE_HBX : info->param1 == 4 ? mTG_TABLE_CARD : -1;
        if (tag != nullptr && table >= 0) tag->chg_tag_proc(submenu, table, 0, 0, 0.0f, 0.0f);
        return;
    }
    ovl->tag_move_proc(submenu);
}

// Holds the window still until the edit-end question has been answered. The child's param2 is read
// once that window is in its move state and bound for its end; before that the answer may not be
// settled.
void mGB_move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (info->next_kind != mSM_OVL_EDITENDCHK) return;
    const Menu_info* child = &ovl->menu_info[mSM_OVL_EDITENDCHK];
    if (child->proc_status != mSM_OVL_PROC_MOVE || child->next_proc_status != mSM_OVL_PROC_END) return;
    switch (child->param2) {
        case 0:  // keep
            // The change flag is left as it is on this path, so a caller can still learn through
            // mGB_get_change_flg that the worn design was altered.
            mNW_next_data(submenu);
            ovl->chg_base_proc(info, 2);
            break;
        case 1:  // go on
            // play_started is left at 1, so mGB_move_Play carries on with the tags where they
            // stood instead of setting the table up again.
            info->proc_status = mSM_OVL_PROC_PLAY;
            break;
        default:  // quit
            ovl->chg_base_proc(info, 2);
            // Any answer other than 0 or 1 lands here too. The designs are not kept, so a change
            // to the worn one must no longer be reported.
            l_mGB_change_flg = 0;
            break;
    }
}

void mGB_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

typedef void (*mGB_STATE_PROC)(Submenu*, Menu_info*);
// Indexed by proc_status, so the order must match the mSM_OVL_PROC values. State 3 has no step of
// its own.
const mGB_STATE_PROC state_procs[5] = {mGB_move_Move, mGB_move_Play, mGB_move_Wait, nullptr, mGB_move_End};

}  // namespace

void mGB_hbx_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    // Read after return_move_proc, so that a state changed by that call is acted on at once.
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

// Needs the work record to exist, since worn_slot is written without a test. mGB_hbx_ovl_construct
// sees to that by returning before this call when the allocation fails.
void mGB_hbx_ovl_init(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    Hbx_Overlay* w = work_of(submenu);
    submenu->overlay->chg_base_proc(info, 3);
    w->worn_slot = mGB_NO_WORN;
    l_mGB_change_flg = 0;
    const Private_info* priv = common_data.now_private;
    // Cloth numbers from 256 up stand for own designs by image number, not by slot. With cloth 259
    // the loop looks for the slot whose image number is 3, and worn_slot stays 255 if none
    // matches.
    if (priv != nullptr && priv->cloth_idx >= 256) {
        for (s32 i = 0; i < mNW_ORIGINAL_NUM; i++) {
            if (mNW_get_image_no(submenu, i) + 256 == priv->cloth_idx) w->worn_slot = i;
        }
    }
}

void mGB_hbx_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mGB_hbx_ovl_move;
    ovl->draw_proc = mGB_hbx_ovl_draw;
    // The hand is not switched on for a window that is already set to end.
    if (info_of(submenu)->next_proc_status != mSM_OVL_PROC_END && ovl->hand_ovl != nullptr) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mGB_hbx_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // A record that already exists is kept, and just the init and the procedures run again.
    if (ovl->hbx_ovl == nullptr) {
        void* block = brevik_malloc_align(mGB_WORK_BYTES, 32);
        if (block == nullptr) {
            // No room in the arena: the window cannot open and leaves again.
            pc_log("[PC] hbx: no room for the window's work record\n");
            // Returning here also keeps mGB_hbx_ovl_init from writing through the null record.
            ovl->chg_base_proc(info_of(submenu), 2);
            mSM_placeholder_set_proc(submenu);
            return;
        }
        // Clears the record at the front of the block. The rest of the 2,816 bytes is not zeroed.
        std::memset(block, 0, sizeof(Hbx_Overlay));
        ovl->hbx_ovl = static_cast<Hbx_Overlay*>(block);
        // The images belong to whoever opened the menu. This record borrows the pointer, so the
        // memory must outlive the window, and destruct does not free it.
        ovl->hbx_ovl->images = static_cast<u8*>(info_of(submenu)->param_data);
    }
    mGB_hbx_ovl_init(submenu);
    mGB_hbx_ovl_set_proc(submenu);
}

// Clearing the pointer makes work_of return null, which stops later draws and image lookups, and
// lets the next construct allocate afresh.
void mGB_hbx_ovl_destruct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->hbx_ovl != nullptr) brevik_free(ovl->hbx_ovl);
    ovl->hbx_ovl = nullptr;
}
