// The exchange of marked designs in the card designs' screen (menu kind 24):
// once the exchange command has paired the marked own designs with as many
// marked card designs, each frame either chooses the next pair (the lowest
// marked slot of each side) or flies the pair's two images past each other
// and swaps the designs when they arrive.
#include "m_cporiginal_ovl.h"
#include "m_needlework_ovl.h"
#include "m_submenu_items.h"
#include "m_tag_ovl.h"
#include "submenu_neighbours.h"

#include "pc_main.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

namespace {

// add_calc eases the rate towards 1.0; from kArrived on the flight counts as finished, and the
// images are put exactly on their end points.
constexpr f32 kEaseFraction = 0.29289323f, kEaseMax = 0.175f, kEaseMin = 0.005f, kArrived = 0.99f;
constexpr u16 kSeExchanged = 1094;

// The lowest marked slot among the first `count`, -1 when none is marked.
s32 lowest_mark(u16 mask, s32 count) {
    // A u16 mask has 16 bits, so a larger count is cut there. Mask 0x0014 with count 8 gives 2,
    // the lower of bits 2 and 4; with count 2 it gives -1.
    for (s32 i = 0; i < count && i < 16; i++) {
        if ((mask >> i) & 1) return i;
    }
    return -1;
}

}  // namespace

// Path 0 flies the own design to the card slot, path 1 the card design the other way. Both share
// orig_rate: from 40 to 140 at rate 0.25 the image stands at 65.
void mTG_change_original_mark_move(Submenu* submenu, Needlework_Overlay*, Cporiginal_Overlay*, s32 path) {
    Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (path < 0 || path > 1) return;
    const mTG_orig_path& p = tag->orig_path;
    const f32 rate = tag->orig_rate;
    tag->orig_fly[path].x = p.start[path][0] + rate * (p.end[path][0] - p.start[path][0]);
    tag->orig_fly[path].y = p.start[path][1] + rate * (p.end[path][1] - p.start[path][1]);
}

void mTG_change_original_mark_decide(Submenu* submenu, Needlework_Overlay* nw, Cporiginal_Overlay* co, s32) {
    Tag_Overlay* tag = submenu->overlay->tag_ovl;
    const s32 own = lowest_mark(tag->orig_mask_nw, tag->orig_count_nw);
    const s32 card = lowest_mark(tag->orig_mask_co, tag->orig_count_co);
    // The command paired the marks: a side without one ends the exchange.
    if (own < 0 || card < 0) {
        tag->orig_state = 0;
        return;
    }
    mTG_orig_path& p = tag->orig_path;
    p.slot[0] = static_cast<s16>(own);
    p.slot[1] = static_cast<s16>(card);
    tag->orig_rate = 0.0f;
    tag->orig_state = 2;
    tag->set_hand_pos_proc(submenu, p.start[0], mTG_TABLE_CPORIGINAL_NW, own);
    tag->set_hand_pos_proc(submenu, p.end[0], mTG_TABLE_CPORIGINAL, card);
    tag->set_hand_pos_proc(submenu, p.start[1], mTG_TABLE_CPORIGINAL, card);
    tag->set_hand_pos_proc(submenu, p.end[1], mTG_TABLE_CPORIGINAL_NW, own);
    const s32 folder = mCO_top_folder(submenu);
    tag->orig_fly[0].image = static_cast<s16>(mSM_ITEM_OWN_DESIGN + own);
    // With twelve designs a folder, slot 5 of folder 2 gives 0xFE2E + 29 = 0xFE4B.
    tag->orig_fly[1].image = static_cast<s16>(mSM_ITEM_CARD_DESIGN + folder * mCO_FOLDER_DESIGN_NUM + card);
    mNW_on_hide_flg(submenu, own);
    mCO_on_hide_flg(submenu, folder, card);
    // The marks can go now: the pairs still to come are read from orig_mask_nw and orig_mask_co.
    mNW_clear_mark_flg(submenu);
    mCO_clear_mark_flg(submenu);
    mTG_change_original_mark_move(submenu, nw, co, 0);
    mTG_change_original_mark_move(submenu, nw, co, 1);
}

// State 1 picks a pair, state 2 flies it, and arrival goes back to 1 until
// mTG_change_original_mark_decide finds a side empty and sets 0. Two pairs thus take two flights
// and a third, closing choice.
s32 mTG_change_cporiginal_mark_main(Submenu* submenu, Needlework_Overlay* nw, Cporiginal_Overlay* co) {
    Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (tag->orig_state == 1) {
        mTG_change_original_mark_decide(submenu, nw, co, 0);
    } else if (tag->orig_state == 2) {
        add_calc(&tag->orig_rate, 1.0f, kEaseFraction, kEaseMax, kEaseMin);
        if (tag->orig_rate < kArrived) {
            mTG_change_original_mark_move(submenu, nw, co, 0);
            mTG_change_original_mark_move(submenu, nw, co, 1);
        } else {
            const mTG_orig_path& p = tag->orig_path;
            // Numbers such as 0xFE26 are negative in the s16 field, and the cast restores them.
            // Both are read before the loop below sets the fields to 0.
            const u16 own_image = static_cast<u16>(tag->orig_fly[0].image);
            const u16 card_image = static_cast<u16>(tag->orig_fly[1].image);
            for (s32 i = 0; i < 2; i++) {
                tag->orig_fly[i].x = p.end[i][0];
                tag->orig_fly[i].y = p.end[i][1];
                tag->orig_fly[i].image = 0;
            }
            // Swapped before the hide flags are cleared, so the slots come back with their new
            // designs.
            mCO_swap_image(own_image, card_image);
            pc_log("[PC] designs: own %d and card %d of folder %d exchanged\n", p.slot[0], p.slot[1],
                   mCO_top_folder(submenu));
            mNW_clear_hide_flg(submenu);
            mCO_clear_hide_flg(submenu);
            // Without this the next choice would find the same pair and swap it back. Taking slot
            // 2 out of mask 0x0014 leaves 0x0010.
            tag->orig_mask_nw = static_cast<u16>(tag->orig_mask_nw & ~(1u << p.slot[0]));
            tag->orig_mask_co = static_cast<u16>(tag->orig_mask_co & ~(1u << p.slot[1]));
            sAdo_SysTrgStart(kSeExchanged);
            tag->orig_state = 1;
        }
    }
    tag->init_item_win_proc(submenu);
    return 1;
}

void mTG_change_cporiginal_mark(Submenu* submenu) {
    mTG_change_cporiginal_mark_main(submenu, submenu->overlay->needlework_ovl, submenu->overlay->cporiginal_ovl);
}

void mTG_move_base_cporiginal(Submenu* submenu, Menu_info* info, Tag_Window* tag) {
    // mTG_move_base is left out during an exchange and resumes on the frame after orig_state
    // returns to 0.
    if (submenu->overlay->tag_ovl->orig_state != 0) {
        mTG_change_cporiginal_mark(submenu);
    } else {
        mTG_move_base(submenu, info, tag);
    }
}
