// The hand cursor: movement and animation, the drops that put what it
// holds into a slot, and its drawing: the hand model and its shadow in
// their small views, what it holds between them.
#include "m_hand_ovl.h"
#include "services/m_lib.h"
#include "m_cporiginal_ovl.h"
#include "m_inventory_ovl.h"
#include "m_menu_skeleton.h"
#include "m_submenu_draw.h"
#include "m_submenu_items.h"
#include "m_tag_ovl.h"
#include "submenu_neighbours.h"

#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "villagers/m_mail.h"
#include "villagers/m_quest_items.h"

#include <cmath>
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The hand model and its three animations, from the disc image.
cKF_Skeleton_R cKF_bs_r_hnd;
PC_DATA_OBJECT(cKF_bs_r_hnd);
cKF_Animation_R cKF_ba_r_hnd_sasu;
PC_DATA_OBJECT(cKF_ba_r_hnd_sasu);
cKF_Animation_R cKF_ba_r_hnd_side;
PC_DATA_OBJECT(cKF_ba_r_hnd_side);
cKF_Animation_R cKF_ba_r_hnd_catch;
PC_DATA_OBJECT(cKF_ba_r_hnd_catch);

// The only storage for the hand. mHD_hand_ovl_construct clears it and lends it out through
// ovl->hand_ovl. A null pointer there means no hand exists, whatever this object still contains.
Hand_Overlay hand_ovl_data;

// One row per action: the frames to play and the rate, plus ofs_x and ofs_y, the distance from the
// pointed-at spot to the hand model, which mHD_hand_ovl_move glides towards.
struct mHD_anime {
    cKF_Animation_R* animation;
    f32 start, end;
    s32 mode;
    f32 speed;
    f32 ofs_x, ofs_y;
};
// Indexed directly by hand->act, so the rows must stay in the order of the mHD_ACT values. The row
// that runs from 7 to 7 keeps the closed pose, and the one from 7 to 1 plays the grip backwards.
static const mHD_anime mHD_animeTable[mHD_ACT_NUM] = {
    {&cKF_ba_r_hnd_sasu, 1, 16, cKF_FRAMECONTROL_REPEAT, 0.275f, 16, 6},
    {&cKF_ba_r_hnd_side, 1, 16, cKF_FRAMECONTROL_REPEAT, 0.275f, 16, 6},
    {&cKF_ba_r_hnd_catch, 1, 7, cKF_FRAMECONTROL_STOP, 0.45f, 10, 2},
    {&cKF_ba_r_hnd_catch, 7, 7, cKF_FRAMECONTROL_STOP, 0.45f, 10, 2},
    {&cKF_ba_r_hnd_catch, 7, 1, cKF_FRAMECONTROL_STOP, 0.45f, 10, 2},
    {&cKF_ba_r_hnd_catch, 1, 7, cKF_FRAMECONTROL_STOP, 0.45f, 10, 2},
    {&cKF_ba_r_hnd_sasu, 1, 16, cKF_FRAMECONTROL_REPEAT, 0.275f, 16, 6},
};

static Hand_Overlay* hand_of(Submenu* submenu) { return submenu->overlay->hand_ovl; }
static Tag_Overlay* tag_of(Submenu* submenu) { return submenu->overlay->tag_ovl; }

// The hand's skeleton and animations are taken only when they fit the
// hand's own work tables (the root and 28 joints) and matrices; what does
// not is named once and left out: without the skeleton no hand is drawn,
// without an animation its action holds the pose while its frames run.
constexpr u32 kHandWork = mHD_JOINT_NUM + 1;
constexpr u32 kHandMatrices = mHD_JOINT_NUM;

static cKF_Skeleton_R* hand_skeleton(void) {
    return disc_keyframe_fits(&cKF_bs_r_hnd, nullptr, kHandWork, kHandMatrices, "menu hand") ? &cKF_bs_r_hnd
                                                                                              : nullptr;
}

// The skeleton must already be in hand->keyframe, because the animation is measured against it.
// With no skeleton the answer is null, and the action then only keeps time.
static cKF_Animation_R* hand_animation(const Hand_Overlay* hand, cKF_Animation_R* animation) {
    if (hand->keyframe.skeleton == nullptr) return nullptr;
    return disc_keyframe_fits(hand->keyframe.skeleton, animation, kHandWork, kHandMatrices, "menu hand") ? animation
                                                                                                         : nullptr;
}

static bool hand_has_data(const Hand_Overlay* hand) { return hand->keyframe.skeleton != nullptr; }

// Restarts the keyframes for hand->act from its first frame. Callers set act beforehand; the
// skeleton already stored is passed in again, so only the animation and the timing change.
static void start_action(Hand_Overlay* hand) {
    const mHD_anime& a = mHD_animeTable[hand->act];
    cKF_SkeletonInfo_R_init(&hand->keyframe, hand->keyframe.skeleton, hand_animation(hand, a.animation), a.start,
                            a.end, a.start, a.speed, 0.0f, a.mode, nullptr);
    // Without the disc's animation the frame control still keeps time.
    cKF_FrameControl* fc = &hand->keyframe.frame_ctrl;
    // The end frame comes from the table so that an action still finishes when no animation was
    // accepted. The duration is held to at least 16, the highest end frame in the table.
    fc->end = a.end;
    if (fc->duration < 16.0f) fc->duration = 16.0f;
}

// Both paths return the frame control's result, which ends up in anime_result. mHD_close_move and
// mHD_open_move read the value 1 as the end of the action, so they work without animation data
// too.
static s32 play_action(Hand_Overlay* hand) {
    if (hand_has_data(hand) && hand->keyframe.animation != nullptr && hand->keyframe.animation->frames != 0) {
        return cKF_SkeletonInfo_R_play(&hand->keyframe);
    }
    return cKF_FrameControl_play(&hand->keyframe.frame_ctrl);
}

// ---- switching ----
static void none_draw(Submenu*, Game_play*) {}

void mHD_set_hand_func(Submenu* submenu) {
    submenu->overlay->hand_move_proc = mHD_hand_ovl_move;
    submenu->overlay->hand_draw_proc = mHD_hand_ovl_draw;
}

// Puts procedures that do nothing in both pointers instead of clearing them, so the menu can go on
// calling through them while the hand is switched off or gone.
void mHD_nop_hand_func(Submenu* submenu) {
    submenu->overlay->hand_move_proc = none_proc1;
    submenu->overlay->hand_draw_proc = none_draw;
}

void mHD_hand_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // A second construct leaves the existing hand alone; going on would wipe the item or letter it
    // holds.
    if (ovl->hand_ovl != nullptr) return;
    Hand_Overlay* hand = &hand_ovl_data;
    std::memset(hand, 0, sizeof(*hand));
    mHD_set_hand_func(submenu);
    ovl->hand_ovl = hand;
    hand->hand_off_proc = mHD_nop_hand_func;
    hand->hand_on_proc = mHD_set_hand_func;
    hand->shown = 0;
    hand->move_state = mHD_MOVE_STOP;
    mMl_clear_mail(&hand->mail);
    hand->item_cond = 0;
    // The menu being opened decides the starting state: the inventory with param1 of 13 brings its
    // new item in param2, and every other case starts with an empty, pointing hand.
    const Menu_info* open = &ovl->menu_info[submenu->current_menu_kind];
    if (open->menu_kind == mSM_OVL_INVENTORY && open->param1 == 13) {
        // The pick-up exchange: the hand starts closed on the new item.
        u16 item = (u16)open->param2;
        s32 cond = 0;
        // Some item numbers passed in are placeholders and are changed before the hand takes them.
        // This one is looked up in the player's records and is held in the present condition.
        if (item == 0x251C) {
            item = mPr_DummyPresentToTruePresent();
            cond = mSM_COND_PRESENT;
        } else if (item >= 0x251F && item <= 0x2522) {
            // The four numbers map in order onto 0x2239 to 0x223C: 0x2521 is two past 0x251F, so
            // it becomes 0x223B.
            item = (u16)(0x2239 + (item - 0x251F));
            cond = mSM_COND_PRESENT;
        } else if (item >= 0x2501 && item <= 0x2508) {
            cond = mSM_COND_QUEST_B;
        }
        hand->item = item;
        hand->item_cond = cond;
        // act and next_act are set together; if they differed, the first move would switch action
        // at once and restart the animation.
        hand->act = hand->next_act = mHD_ACT_HOLD;
    } else {
        hand->item = 0;
        hand->act = hand->next_act = mHD_ACT_SASU;
    }
    // The offset starts at its final value, so the hand doesn't slide into place on the first
    // frames.
    hand->ofs[0] = mHD_animeTable[hand->act].ofs_x;
    hand->ofs[1] = mHD_animeTable[hand->act].ofs_y;
    // This has to come before start_action, which reads the skeleton back out of hand->keyframe.
    cKF_SkeletonInfo_R_ct(&hand->keyframe, hand_skeleton(), nullptr, &hand->joint_work[0].x, &hand->morph_work[0].x);
    start_action(hand);
    // One step is played now, so anime_result already holds this action's result before the first
    // move.
    hand->anime_result = play_action(hand);
    mHD_set_hand_func(submenu);
}

// Only the pointer is dropped, as the object is static. Clearing it is what lets the next
// construct run in full, and hand_of then returns null, which the move and draw procedures check
// for.
void mHD_hand_ovl_destruct(Submenu* submenu) {
    Hand_Overlay* hand = hand_of(submenu);
    if (hand != nullptr) cKF_SkeletonInfo_R_dt(&hand->keyframe);
    mHD_nop_hand_func(submenu);
    submenu->overlay->hand_ovl = nullptr;
}

// ---- where it points ----
static bool holds_drawn_item(const Hand_Overlay* hand) {
    // Own-design clothing and design umbrellas count as not held here, so the hand isn't shifted
    // to make room for them.
    return hand->item != 0 && hand->item != mSM_ITEM_CLOTH_OWN_DESIGN && !mSM_item_is_design_umbrella(hand->item);
}

// Starts from the tag's position for the slot and shifts it by what the hand holds, so the item
// and not the fingertip lies over the slot. At most one of the three holding shifts applies; an
// ordinary item over an ordinary slot at (10, 20) gives (5, 32). Without a hand the position is
// returned with no holding shift.
void mHD_hand_pos_get(Submenu* submenu, f32* out, s32 table, s32 slot) {
    const Hand_Overlay* hand = hand_of(submenu);
    mTG_set_hand_pos(submenu, out, table, slot);
    if (table == mTG_TABLE_MUSIC_MAIN) {
        out[0] += 4.0f;
        out[1] += 5.0f;
    }
    if (hand == nullptr) return;
    if (table == mTG_TABLE_NEEDLEWORK && holds_drawn_item(hand)) {
        out[1] += 23.0f;
        if (submenu->overlay->menu_info[mSM_OVL_NEEDLEWORK].param1 == 0) out[0] -= 11.0f;
        return;
    }
    // This test asks only for an item of some kind, so designs are shifted here as well. A held
    // letter isn't an item and falls through to the last case.
    if ((table == 18 || table == 20 || table == 23 || table == 24 || table == 25 || table == 26) && hand->item != 0) {
        out[0] -= 2.0f;
        out[1] += 17.0f;
        return;
    }
    // A mail type of 255 means the hand holds no letter. The two tab columns are left out, so the
    // hand points at a tab in the same place whether it is full or empty.
    if ((holds_drawn_item(hand) || hand->mail.type != 255) && table != mTG_TABLE_CPMAIL_WC &&
        table != mTG_TABLE_CPORIGINAL_WC) {
        out[0] -= 5.0f;
        out[1] += 12.0f;
    }
}

// Reads the slot under the cursor from the first tag. Without a tag overlay it answers table 0,
// slot 0, so callers always get values.
static void cursor_slot(Submenu* submenu, s32* table, s32* slot) {
    Tag_Overlay* tag = tag_of(submenu);
    if (tag == nullptr) {
        *table = 0;
        *slot = 0;
        return;
    }
    *table = tag->tags[0].table;
    *slot = mTG_get_table_idx(&tag->tags[0]);
}

// The longest and shortest distance the hand covers in one call, 6 and 0.5 units. The lower limit
// keeps the easing from crawling as it nears the target.
static const f32 mHD_STEP_MAX = 12.0f * 0.5f;
static const f32 mHD_STEP_MIN = 1.0f * 0.5f;

// Eases the hand towards the cursor's slot, recomputing the target on each call so that it follows
// a cursor that moves on. In the two wrap states it first runs straight off one side at its
// current height, then comes back in from the other side.
static void mHD_hand_position_move(Submenu* submenu, Hand_Overlay* hand) {
    f32 target[2];
    f32 fraction = 0.5f;
    s32 table, slot;
    cursor_slot(submenu, &table, &slot);
    if (hand->move_state == mHD_MOVE_WRAP_LEFT) {
        target[0] = -160.0f;
        target[1] = hand->pos[1];
        fraction = 1.0f;
    } else if (hand->move_state == mHD_MOVE_WRAP_RIGHT) {
        target[0] = 160.0f;
        target[1] = hand->pos[1];
        fraction = 1.0f;
    } else {
        mHD_hand_pos_get(submenu, target, table, slot);
    }
    const f32 dx = target[0] - hand->pos[0], dy = target[1] - hand->pos[1];
    if (std::fabs(dx) <= 0.01f && std::fabs(dy) <= 0.01f) {
        hand->move_state = mHD_MOVE_STOP;
        return;
    }
    const f32 d = std::sqrt(dx * dx + dy * dy);
    // A fraction of 0.5 gives about 0.293 of the distance. From 100 units away that is 29.3, cut
    // to 6; from 10 it is 2.93; from 1 it is 0.29, raised to 0.5. The wrap fraction of 1 asks for
    // the whole distance, so the hand leaves at the full 6 per call.
    f32 step = (1.0f - std::sqrt(1.0f - fraction)) * d;
    if (step > mHD_STEP_MAX) step = mHD_STEP_MAX;
    if (step < mHD_STEP_MIN) step = mHD_STEP_MIN;
    // The raised minimum could overshoot a very near target, so the step is limited to the
    // distance itself.
    if (step > d) step = d;
    const f32 remaining = d - step;
    if (remaining < 0.1f) {
        if (hand->move_state == mHD_MOVE_WRAP_LEFT || hand->move_state == mHD_MOVE_WRAP_RIGHT) {
            const bool from_left = hand->move_state == mHD_MOVE_WRAP_LEFT;
            // Only the height from this call is kept: the next line replaces x with the opposite
            // edge. The state becomes RUN, so later calls ease in to the slot from there.
            mTG_set_hand_pos(submenu, hand->pos, table, slot);
            hand->pos[0] = from_left ? 160.0f : -160.0f;
            hand->move_state = mHD_MOVE_RUN;
        } else {
            hand->pos[0] = target[0];
            hand->pos[1] = target[1];
            hand->move_state = mHD_MOVE_STOP;
        }
        return;
    }
    if (hand->move_state == mHD_MOVE_STOP) hand->move_state = mHD_MOVE_RUN;
    // Splits the step over both axes along the straight line to the target. d can't be zero here,
    // since a target within 0.01 on both axes has already returned.
    hand->pos[0] += dx * (step / d);
    hand->pos[1] += dy * (step / d);
}

// Moves a value by at most step and stops exactly on the target. Going from the pointing offset
// (16, 6) to the grip's (10, 2) at 0.5 takes 12 calls for x and 8 for y.
static void chase(f32* value, f32 target, f32 step) {
    if (*value < target) {
        *value = *value + step > target ? target : *value + step;
    } else if (*value > target) {
        *value = *value - step < target ? target : *value - step;
    }
}

// ---- the player figure ----
static Inventory_Overlay* inventory_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }

// True from the moment the figure's animation reaches the frame, and for as long as it is at or
// past it, so a caller that misses the exact frame still goes on. Without an inventory there is no
// figure to wait for, and the answer is true.
static bool figure_passed(Submenu* submenu, f32 frame) {
    Inventory_Overlay* inv = inventory_of(submenu);
    if (inv == nullptr) return true;
    cKF_FrameControl* fc = &inv->pl_skel[0].keyframe.frame_ctrl;
    return cKF_FrameControl_passCheck_now(fc, frame) != 0 || fc->current >= frame;
}

static bool is_clothing(u16 item) {
    return item == mSM_ITEM_CLOTH_OWN_DESIGN || item == mSM_ITEM_CLOTH_TOWN_DESIGN || mSM_item_is_cloth(item);
}

// Forgets the item without storing it, so whatever has to be kept must be in its slot before this
// runs. The letter is not touched. The new action only starts at the end of mHD_hand_ovl_move.
static void hand_empty(Hand_Overlay* hand) {
    hand->item = 0;
    hand->item_cond = 0;
    hand->move_state = mHD_MOVE_RUN;
    hand->next_act = mHD_ACT_SASU;
}

// Puts on held clothing once the figure's reaction reaches frame 36; false
// while it waits.
static bool mHD_wear_cloth(Submenu* submenu) {
    Hand_Overlay* hand = hand_of(submenu);
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || !figure_passed(submenu, 36.0f)) return false;
    // The item is remembered first because the drop takes it out of the hand, and its number is
    // still needed to choose the cloth.
    const u16 item = hand->item;
    mHD_drop_item(submenu, mTG_TABLE_PLAYER, &priv->cloth, nullptr);
    s32 cloth = 0;
    if (item == mSM_ITEM_CLOTH_OWN_DESIGN) {
        s32 table, slot;
        cursor_slot(submenu, &table, &slot);
        // Own designs are numbered from 0x100 by the image under the cursor, while ordinary cloth
        // counts from 0x2400: item 0x2405 gives cloth 5.
        cloth = 0x100 + mNW_get_image_no(submenu, slot);
    } else if (mSM_item_is_cloth(item)) {
        cloth = item - 0x2400;
    }
    priv->cloth_idx = (u16)cloth;
    if (mSM_play() != nullptr) mPlib_change_player_cloth(mSM_play(), cloth);
    hand->next_act = mHD_ACT_SASU;
    hand->move_state = mHD_MOVE_RUN;
    return true;
}

static void mHD_sasu2_move(Submenu* submenu, Hand_Overlay* hand) {
    Private_info* priv = common_data.now_private;
    if (is_clothing(hand->item)) {
        mHD_wear_cloth(submenu);
        return;
    }
    // Food and turnips are not equipment, so they must never reach the equip slot below.
    if (mSM_item_is_cat(hand->item, mSM_CAT_FOOD) || mSM_item_is_cat(hand->item, mSM_CAT_TURNIP)) return;
    if (hand->wait_timer > 0 || priv == nullptr) return;
    mHD_drop_item(submenu, mTG_TABLE_PLAYER, &priv->equip, nullptr);
    hand->next_act = mHD_ACT_SASU;
    hand->move_state = mHD_MOVE_RUN;
}

// ---- drops ----
static void clear_mark(Submenu* submenu, s32 table, s32 slot) {
    mTG_mark_mainX(submenu, mTG_menu_info(submenu), table, slot, 2, nullptr);
}

// Finds the slot whose mark the drop must clear. An item being carried back uses the slot it came
// from, since the cursor may be elsewhere by then; otherwise it is the caller's table with the
// cursor's slot number.
static void mark_slot(Submenu* submenu, Hand_Overlay* hand, s32 table, s32* mark_table, s32* mark_slot_out) {
    if (hand->returning) {
        *mark_table = hand->src_table;
        *mark_slot_out = hand->src_idx;
    } else {
        s32 t, s;
        cursor_slot(submenu, &t, &s);
        *mark_table = table;
        *mark_slot_out = s;
    }
}

static bool vanishes(u16 item) {
    // Design pseudo-items and own-design umbrellas are views of a design,
    // not things: taking one out of a slot ends the carry with nothing.
    return item == mSM_ITEM_CLOTH_OWN_DESIGN || mSM_item_is_design_umbrella(item);
}

// Finds a home for what a drop pushed out of a slot that doesn't hand its old content over. The
// caller must already have written the held item to the slot, because the hand is emptied first.
// The old item goes to the pocket or letter the held one came from, if that is free, or else to
// the first pocket found.
static void put_back(Submenu* submenu, Hand_Overlay* hand, s32 table, u16 old) {
    Private_info* priv = common_data.now_private;
    hand_empty(hand);
    if (old == 0 || priv == nullptr) {
        if (table == mTG_TABLE_BG) sAdo_SysTrgStart(mSM_SE_DROP);
        return;
    }
    bool placed = false;
    if (hand->src_table == mTG_TABLE_ITEM && hand->src_idx < mPr_POCKETS_NUM && priv->pockets[hand->src_idx] == 0) {
        priv->pockets[hand->src_idx] = old;
        placed = true;
    } else if (hand->src_table == mTG_TABLE_MAIL && hand->src_idx < MAIL_BOX_NUM &&
               priv->mailbox[hand->src_idx].present == 0) {
        priv->mailbox[hand->src_idx].present = old;
        placed = true;
    } else {
        // Searching for item 0 finds an empty pocket; a negative answer means there is none.
        const s32 free_slot = mPr_GetPossessionItemIdx(priv, 0);
        if (free_slot >= 0) {
            priv->pockets[free_slot] = old;
            placed = true;
        }
    }
    if (!placed) {
        // No pocket is free: the hand keeps it rather than losing it.
        hand->item = old;
        hand->next_act = mHD_ACT_CATCH;
    }
    // Only the background table makes its sound here. An item still in the hand means nowhere was
    // free, and the grab sound is played instead of the drop.
    if (table == mTG_TABLE_BG) sAdo_SysTrgStart(hand->item == 0 ? mSM_SE_DROP : mSM_SE_GRAB);
}

// Puts the held item in a slot. An occupied slot normally trades contents with the hand; an empty
// one just takes the item. A null slot uses the item up, as food and medicine do. letter is given
// only when the slot is that letter's present.
void mHD_drop_item(Submenu* submenu, s32 table, u16* slot, Mail* letter) {
    Hand_Overlay* hand = hand_of(submenu);
    s32 mtable, mslot;
    mark_slot(submenu, hand, table, &mtable, &mslot);
    // These two tables take a copy of the held image instead of the item, so their slot value is
    // neither tested for content nor written.
    const bool side_copy = table == mTG_TABLE_HBX_NW || table == mTG_TABLE_CARD_NW;
    if (slot != nullptr && *slot != 0 && !side_copy) {
        clear_mark(submenu, mtable, mslot);
        const u16 old = *slot;
        const bool held_design = hand->item == 0 || mSM_item_is_design_image(hand->item);
        // In these tables the slot's number names a design by its position and must stay put; what
        // may change is the image behind it.
        const bool keep_slot = (table == mTG_TABLE_NEEDLEWORK && held_design) || table == mTG_TABLE_CPORIGINAL ||
                               table == mTG_TABLE_CPORIGINAL_NW || table == mTG_TABLE_HBX || table == mTG_TABLE_CARD;
        if (!keep_slot) *slot = hand->item;
        // *slot is read after the write above, so it is now the held item, unless keep_slot left
        // the old number in place.
        if (vanishes(old) || mSM_item_is_figure_tool(old) || mSM_item_is_hbx_image(*slot)) {
            if (mSM_item_is_figure_tool(old) && !mSM_item_is_hbx_image(*slot)) {
                // A real item the figure held goes back to the pockets (or stays held).
                Private_info* priv = common_data.now_private;
                const s32 free_slot = priv != nullptr ? mPr_GetPossessionItemIdx(priv, 0) : -1;
                if (free_slot >= 0) {
                    priv->pockets[free_slot] = old;
                    hand->item = 0;
                } else {
                    hand->item = old;
                    hand->next_act = mHD_ACT_CATCH;
                    sAdo_SysTrgStart(mSM_SE_GRAB);
                    goto done;
                }
            }
            hand->item = 0;
            hand->next_act = mHD_ACT_SASU;
            hand->move_state = mHD_MOVE_RUN;
            goto done;
        }
        const bool slot_design = old == 0 || mSM_item_is_design_image(old);
        // The player, the background and a non-design item on the needlework table don't pass
        // their old content to the hand; it is sent back to storage instead.
        if (table == mTG_TABLE_PLAYER || table == mTG_TABLE_BG || (table == mTG_TABLE_NEEDLEWORK && !slot_design)) {
            put_back(submenu, hand, table, old);
            goto done;
        }
        if ((table == mTG_TABLE_NEEDLEWORK || table == mTG_TABLE_CPORIGINAL || table == mTG_TABLE_CPORIGINAL_NW) &&
            slot_design) {
            // Two designs trade images, not numbers: both numbers go to the swap and hand->item is
            // not reassigned.
            mCO_swap_image(hand->item, old);
        } else {
            hand->item = old;
        }
        hand->next_act = mHD_ACT_CATCH;
        sAdo_SysTrgStart(mSM_SE_GRAB);
        // A letter of type 0 becomes 3 and one of type 2 becomes 4, and the present taken out
        // keeps its present condition. Letters already of type 3 or 4 are not changed again.
        if (letter != nullptr && (letter->type == 0 || letter->type == 2)) {
            letter->type = letter->type == 0 ? 3 : 4;
            hand->item_cond = mSM_COND_PRESENT;
        }
    } else {
        clear_mark(submenu, mtable, mslot);
        if (side_copy) {
            // The target image number is counted from 0xFE26, so slot 3 is 0xFE29. The copy must
            // come before hand_empty, which clears the number it reads.
            mGB_copy_image(submenu, hand->item, (u16)(0xFE26 + mslot));
        } else if (slot != nullptr) {
            *slot = hand->item;
            if (letter != nullptr) {
                if (letter->type == 0) letter->type = 3;
                else if (letter->type == 2) letter->type = 4;
            }
        }
        hand_empty(hand);
        if (table != mTG_TABLE_PLAYER) {
            const Menu_info* inv = &submenu->overlay->menu_info[mSM_OVL_INVENTORY];
            // During the pick-up exchange, putting the item down ends the exchange through the
            // tag's procedure, and the usual drop sound is left out.
            if (submenu->overlay->inventory_ovl != nullptr && inv->param1 == 13) {
                Tag_Overlay* tag = tag_of(submenu);
                if (tag != nullptr && tag->exchange_proc != nullptr) tag->exchange_proc(submenu);
            } else {
                sAdo_SysTrgStart(mSM_SE_DROP);
            }
        }
    }
done:
    // Every path through the drop ends here, so the item window is set up again for whatever now
    // lies under the cursor.
    Tag_Overlay* tag = tag_of(submenu);
    if (tag != nullptr && tag->init_item_win_proc != nullptr) tag->init_item_win_proc(submenu);
    if (submenu->overlay->pl_main_anime == 1) submenu->overlay->pl_change_req = 0;
}

// Merges two stacks of one kind; returns true when it applied.
static bool merge_stack(u16* held, u16* pocket, s32 full, s32 (*count)(u16), u16 (*make)(u16 like, s32 count),
                        bool (*same)(u16, u16)) {
    // A full stack on either side is never merged, so dropping onto it becomes a plain trade in
    // mHD_drop_item.
    const s32 a = count(*held), b = count(*pocket);
    if (a == full || b == full || !same(*held, *pocket)) return false;
    const s32 sum = a + b;
    // With a limit of 5, holding 2 over a pocket of 4 makes 6: the hand gets the full 5 and the
    // pocket keeps 1, and the drop that follows swaps them. Holding 2 over 1 makes 3 in the hand
    // and an empty pocket, so the drop simply lays the stack down.
    if (sum > full) {
        *pocket = make(*pocket, sum - full);
        *held = make(*held, full);
    } else {
        *held = make(*held, sum);
        *pocket = 0;
    }
    return true;
}

// These small functions give merge_stack the same three operations for each kind. Tickets merge
// only within one month and paper only within one design, and make carries that month or design
// over to the new stack.
static s32 ticket_count(u16 item) { return mSM_ticket_count(item); }
static u16 ticket_make(u16 like, s32 n) { return mSM_ticket_item(mSM_ticket_month(like), n); }
static bool ticket_same(u16 a, u16 b) { return mSM_ticket_month(a) == mSM_ticket_month(b); }
static s32 glimmet_count(u16 item) { return mSM_glimmet_count(item); }
// Glimmets have no variants, so the item to copy from is ignored and any two stacks may merge.
static u16 glimmet_make(u16, s32 n) { return mSM_glimmet_item(n); }
static bool any_same(u16, u16) { return true; }
static s32 paper_count(u16 item) { return mSM_paper_sheets(item); }
static u16 paper_make(u16 like, s32 n) { return mSM_paper_item(mSM_paper_design(like), n); }
static bool paper_same(u16 a, u16 b) { return mSM_paper_design(a) == mSM_paper_design(b); }

// Drops into a pocket. The condition bits trade places here because mHD_drop_item knows only the
// item number; like stacks are merged before the items themselves are traded.
void mHD_drop_item2(Submenu* submenu, s32 pocket) {
    Hand_Overlay* hand = hand_of(submenu);
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || pocket < 0 || pocket >= mPr_POCKETS_NUM) return;
    u16* slot = &priv->pockets[pocket];
    u8* cond = &priv->pocket_cond[pocket];
    // Saved before the next line overwrites it with the pocket's condition. An empty pocket gives
    // condition 0, whatever its bits say, and the pocket's high four bits are kept.
    const s32 old_cond = hand->item_cond;
    hand->item_cond = *slot != 0 ? (*cond & mSM_COND_MASK) : 0;
    *cond = (u8)((*cond & 0xF0) | (old_cond & mSM_COND_MASK));
    // The conditions have already traded places, so these two tests cover both items: only a pair
    // with no condition on either side is merged.
    if (hand->item_cond == 0 && (*cond & mSM_COND_MASK) == 0 && *slot != 0) {
        if (mSM_item_is_ticket(hand->item) && mSM_item_is_ticket(*slot)) {
            merge_stack(&hand->item, slot, 5, ticket_count, ticket_make, ticket_same);
        } else if (mSM_item_is_glimmet(hand->item) && mSM_item_is_glimmet(*slot)) {
            merge_stack(&hand->item, slot, 5, glimmet_count, glimmet_make, any_same);
        } else if (mSM_item_is_paper(hand->item) && mSM_item_is_paper(*slot)) {
            merge_stack(&hand->item, slot, 4, paper_count, paper_make, paper_same);
        }
    }
    // A merge may have emptied the pocket, in which case this takes the empty-slot path instead of
    // trading.
    mHD_drop_item(submenu, mTG_TABLE_ITEM, slot, nullptr);
}

// Lays the held letter in target, or trades the two when target already has one. With no target
// the letter stays in the hand.
void mHD_drop_mail(Submenu* submenu, Mail* target) {
    Hand_Overlay* hand = hand_of(submenu);
    if (target == nullptr) return;
    if (target->type == 255) {
        mMl_copy_mail(target, &hand->mail);
        mMl_clear_mail(&hand->mail);
        hand->move_state = mHD_MOVE_RUN;
        hand->next_act = mHD_ACT_SASU;
        sAdo_SysTrgStart(mSM_SE_DROP);
    } else {
        s32 mtable, mslot;
        mark_slot(submenu, hand, hand->src_table, &mtable, &mslot);
        clear_mark(submenu, mtable, mslot);
        Mail held;
        // The trade goes through a local copy, since each letter is overwritten by the other.
        mMl_copy_mail(&held, &hand->mail);
        mMl_copy_mail(&hand->mail, target);
        mMl_copy_mail(target, &held);
        hand->next_act = mHD_ACT_CATCH;
        sAdo_SysTrgStart(mSM_SE_GRAB);
    }
    Tag_Overlay* tag = tag_of(submenu);
    if (tag != nullptr && tag->init_item_win_proc != nullptr) tag->init_item_win_proc(submenu);
}

static void mHD_open_sack(Submenu* submenu, Hand_Overlay* hand) {
    Private_info* priv = common_data.now_private;
    const u32 amount = mSM_money_bag_amount(hand->item);
    // The wallet never holds more than its limit: a bag that would overfill
    // it stays closed in the hand instead of losing bells.
    if (priv != nullptr && (u64)priv->money + amount > mTG_WALLET_MAX) {
        hand->next_act = mHD_ACT_HOLD;
        sAdo_SysTrgStart(mSM_SE_REFUSE);
        return;
    }
    hand->item = 0;
    if (priv != nullptr) priv->money += amount;
    hand->move_state = mHD_MOVE_RUN;
    hand->next_act = mHD_ACT_SASU;
    // The wallet has the whole amount already; the timer and money_step spread it over 42 steps.
    // The division rounds down, so a bag of 30000 gives 714 a step, or 29988 over all 42.
    hand->wait_timer = 42;
    sAdo_SysTrgStart(mSM_SE_MONEY_BAG);
    Inventory_Overlay* inv = inventory_of(submenu);
    if (inv != nullptr) inv->money_step = (s32)(amount / 42);
}

// Loads the texture and palette for the current background pattern. They go into the bank that was
// not in use, so the picture in the other bank is not overwritten. A pattern that isn't cloth
// loads cloth 0.
static void mHD_change_iv_back_segment(Submenu*) {
    Game_play* play = mSM_play();
    Private_info* priv = common_data.now_private;
    if (play == nullptr || priv == nullptr) return;
    const s32 cloth = mSM_item_is_cloth(priv->backpattern) ? priv->backpattern - 0x2400 : 0;
    const s32 bank = play->menu_cloth_bank == 0 ? 1 : 0;
    play->menu_cloth_bank = (s8)bank;
    if (play->menu_cloth_tex[bank] != nullptr && play->menu_cloth_pal[bank] != nullptr) {
        mPlib_Load_PlayerTexAndPallet(static_cast<u8*>(play->menu_cloth_tex[bank]),
                                      static_cast<u8*>(play->menu_cloth_pal[bank]), cloth);
    }
}

// One stored haniwa entry, 8 bytes long to match the slot * 8 step into wobblet_keep. It is copied
// in and out as raw bytes, so its size and field order are part of the save layout.
struct mHD_haniwa_slot {
    u16 item;
    s16 state;
    u32 price;
};

// Drops a design. Design slots store no item, so the slot's number is worked out from its
// position, passed to mHD_drop_item as a local, and then checked to see what happened.
static void mHD_open_end_proc_item_type17(Submenu* submenu, Hand_Overlay* hand, s32 table, s32 slot) {
    if (!mSM_item_is_design_image(hand->item)) return;
    u16 number = 0;
    switch (table) {
        case mTG_TABLE_NEEDLEWORK: case mTG_TABLE_CPORIGINAL_NW:
            // A hidden slot counts as empty, 0; otherwise its number follows from its position,
            // with slot 3 giving mSM_ITEM_OWN_DESIGN + 3.
            number = mNW_check_hide_flg(submenu, slot) ? 0 : (u16)(mSM_ITEM_OWN_DESIGN + slot);
            break;
        case mTG_TABLE_HBX_NW: case mTG_TABLE_CARD_NW:
            number = (u16)(mSM_ITEM_OWN_DESIGN + slot);
            break;
        case mTG_TABLE_CPORIGINAL: {
            // The design of the slot in the folder in front, or, carried
            // back, in the folder it was taken from.
            const s32 folder = hand->returning ? hand->src_page : mCO_top_folder(submenu);
            const s32 card = folder * mCO_FOLDER_DESIGN_NUM + slot;
            number = mCO_check_hide_flg(submenu, card) ? 0 : (u16)(mSM_ITEM_CARD_DESIGN + card);
            break;
        }
        default:
            number = 0;
            break;
    }
    const u16 held = hand->item;
    const u16 before = number;
    mHD_drop_item(submenu, table, &number, nullptr);
    // True only when the slot started as 0, now has the held number, and the hand is empty: the
    // design was laid in a hidden slot. The hidden flag is then cleared so it shows again, and the
    // item window is set up once more.
    if (number == held && hand->item == before && hand->item == 0) {
        if (table == mTG_TABLE_CPORIGINAL) {
            mCO_clear_hide_flg(submenu);
        } else {
            mNW_clear_hide_flg(submenu);
        }
        Tag_Overlay* tag = tag_of(submenu);
        if (tag != nullptr) tag->init_item_win_proc(submenu);
    }
}

// Sends the held item to the table it is dropped on, which is the source slot when it is being
// carried back and the cursor's slot otherwise.
static void mHD_open_end_proc_item(Submenu* submenu, Hand_Overlay* hand) {
    Private_info* priv = common_data.now_private;
    s32 table, slot;
    if (hand->returning) {
        table = hand->src_table;
        slot = hand->src_idx;
    } else {
        cursor_slot(submenu, &table, &slot);
    }
    if (hand->item_cond == 0) mPr_SetItemCollectBit(hand->item);
    switch (table) {
        case mTG_TABLE_ITEM:
            // The quest check needs the held item's number, so it comes before the drop, which may
            // change or clear it.
            mQst_CheckPutItem(hand->item, slot);
            mHD_drop_item2(submenu, slot);
            break;
        case mTG_TABLE_MAIL:
            if (priv != nullptr && slot >= 0 && slot < MAIL_BOX_NUM) {
                mHD_drop_item(submenu, table, &priv->mailbox[slot].present, &priv->mailbox[slot]);
            }
            break;
        case mTG_TABLE_MONEY:
            mHD_open_sack(submenu, hand);
            break;
        case mTG_TABLE_PLAYER:
            if (priv == nullptr) break;
            if (is_clothing(hand->item)) {
                mHD_wear_cloth(submenu);
            } else if (hand->item == mSM_ITEM_STING_CURE) {
                // Before frame 36 of the figure's reaction nothing happens, and the cure stays in
                // the hand.
                if (!figure_passed(submenu, 36.0f)) break;
                common_data.player_bee_swell = 0;
                if (mSM_play() != nullptr) mPlib_change_player_face(mSM_play());
                mNpc_ClearTalkBee();
                // With no slot to fill, the drop just empties the hand: the item is used up.
                mHD_drop_item(submenu, table, nullptr, nullptr);
            } else if (mSM_item_is_cat(hand->item, mSM_CAT_FOOD)) {
                // The kind is noted before the drop clears hand->item. Food is told apart by its
                // low byte, while turnips all share the value 8.
                if (inventory_of(submenu) != nullptr) inventory_of(submenu)->food_kind = (u8)(hand->item & 0xFF);
                mHD_drop_item(submenu, table, nullptr, nullptr);
            } else if (mSM_item_is_cat(hand->item, mSM_CAT_TURNIP)) {
                if (inventory_of(submenu) != nullptr) inventory_of(submenu)->food_kind = 8;
                mHD_drop_item(submenu, table, nullptr, nullptr);
            } else {
                mHD_drop_item(submenu, table, &priv->equip, nullptr);
            }
            break;
        case mTG_TABLE_BG:
            if (priv == nullptr) break;
            // The old pattern is recorded as collected before it is replaced, and the textures are
            // reloaded only afterwards, since the loader reads the new backpattern.
            mPr_SetItemCollectBit(priv->backpattern);
            mHD_drop_item(submenu, table, &priv->backpattern, nullptr);
            mHD_change_iv_back_segment(submenu);
            break;
        case mTG_TABLE_HANIWA: {
            const s32 home = submenu->overlay->menu_info[mSM_OVL_HANIWA].param2;
            if (home < 0 || home > 3 || slot < 0 || slot > 3) break;
            u8* raw = common_data.save.save.homes[home].wobblet_keep + slot * 8;
            mHD_haniwa_slot keep;
            std::memcpy(&keep, raw, sizeof(keep));
            // Kept in a local because the choice after the drop depends on it: only a fresh drop
            // goes on to change the tag, while an item carried back stops at the exchange.
            const bool returning = hand->returning != 0;
            mHD_drop_item(submenu, table, &keep.item, nullptr);
            const s16 state = keep.state;
            const u32 price = keep.price;
            // The state and price travel with the item, so the hand's pair and the entry's trade
            // places just as the items did. Nothing reaches the save until the copy below writes
            // the entry back.
            keep.state = hand->haniwa_state;
            keep.price = (u32)hand->haniwa_price;
            hand->haniwa_state = state;
            hand->haniwa_price = (s32)price;
            std::memcpy(raw, &keep, sizeof(keep));
            if (!returning) {
                Tag_Overlay* tag = tag_of(submenu);
                if (tag != nullptr) {
                    tag->name_wait = 0;
                    tag->chg_tag_proc(submenu, table, 38, 0, tag->tags[0].base_pos[0], tag->tags[0].base_pos[1]);
                }
            }
            // Returns instead of breaking, because the reset after the switch would wipe the state
            // and price the hand has just taken over.
            return;
        }
        case mTG_TABLE_NEEDLEWORK: case mTG_TABLE_CPORIGINAL: case mTG_TABLE_CPORIGINAL_NW: case mTG_TABLE_HBX:
        case mTG_TABLE_HBX_NW: case mTG_TABLE_CARD: case mTG_TABLE_CARD_NW:
            mHD_open_end_proc_item_type17(submenu, hand, table, slot);
            break;
        default:
            break;
    }
    // After a drop on any other table the hand goes back to state 1 and price 0, so an old haniwa
    // entry's values don't stick to the next item.
    hand->haniwa_state = 1;
    hand->haniwa_price = 0;
}

void mHD_open_end_proc(Submenu* submenu) {
    Hand_Overlay* hand = hand_of(submenu);
    if (hand->item != 0) {
        mHD_open_end_proc_item(submenu, hand);
    } else if (hand->mail.type != 255) {
        Tag_Overlay* tag = tag_of(submenu);
        Mail* target = tag != nullptr ? tag->get_mail_pointer_proc(submenu, hand->returning ? hand : nullptr)
                                      : nullptr;
        mHD_drop_mail(submenu, target);
    }
    // Cleared last, because the drop uses it to find the source slot and the letter to aim at.
    hand->returning = 0;
}

// ---- per frame ----
static bool on_tab_column(s32 table) { return table == mTG_TABLE_CPMAIL_WC || table == mTG_TABLE_CPORIGINAL_WC; }

// Once the fingers have closed, the hand changes to the still, closed pose and sets off after the
// cursor again.
static void mHD_close_move(Submenu*, Hand_Overlay* hand) {
    if (hand->anime_result == 1) {
        hand->move_state = mHD_MOVE_RUN;
        hand->next_act = mHD_ACT_HOLD;
    }
}

// Normally the drop happens when the hand has finished opening. On a tab column there is no slot
// to drop into, so the hand just goes back to pointing.
static void mHD_open_move(Submenu* submenu, Hand_Overlay* hand) {
    s32 table, slot;
    cursor_slot(submenu, &table, &slot);
    if (hand->anime_result == 1) {
        if (on_tab_column(table)) {
            hand->next_act = mHD_ACT_SASU;
            hand->move_state = mHD_MOVE_RUN;
        } else {
            mHD_open_end_proc(submenu);
        }
    } else if (hand->returning && on_tab_column(table)) {
        mHD_open_end_proc(submenu);
    }
}

void mHD_hand_ovl_move(Submenu* submenu) {
    Hand_Overlay* hand = hand_of(submenu);
    if (hand == nullptr || hand->shown == 0) return;
    // The animation is played first, as the action handlers below act on this frame's
    // anime_result.
    hand->anime_result = play_action(hand);
    mHD_hand_position_move(submenu, hand);
    chase(&hand->ofs[0], mHD_animeTable[hand->act].ofs_x, 0.5f);
    chase(&hand->ofs[1], mHD_animeTable[hand->act].ofs_y, 0.5f);
    switch (hand->act) {
        case mHD_ACT_CATCH: case mHD_ACT_CLOSE: mHD_close_move(submenu, hand); break;
        case mHD_ACT_OPEN: mHD_open_move(submenu, hand); break;
        case mHD_ACT_SASU2: mHD_sasu2_move(submenu, hand); break;
        default: break;
    }
    // The action changes only here, after its handler has run, so several requests in one frame
    // lead to a single restart. The range test protects the table lookup in start_action.
    if (hand->next_act != hand->act && hand->next_act >= 0 && hand->next_act < mHD_ACT_NUM) {
        hand->act = hand->next_act;
        start_action(hand);
    }
}

// ---- drawing ----
// The modes the held thing is drawn in, its shadow's and its own (the tag
// windows' flying letters share them).
extern Gfx inv_item_shadow_mode[];
extern Gfx inv_item_mode[];

namespace {
// Angles with 0x10000 to the full circle: 0xA000 is 225 degrees, negative as a signed 16-bit
// value, and 0x3200 is about 70.3. mHD_hand_ovl_draw uses the same two angles and must change with
// them.
constexpr s16 kHandTurnX = static_cast<s16>(0xA000);
constexpr s16 kHandTurnZ = 0x3200;
// The render presets: textured, lit and fogged for the hand; the primitive
// colour alone, see-through, unlit for its shadow.
constexpr s32 kHandPreset = 2;
constexpr s32 kShadowPreset = 7;

// A mode list that doesn't fit is skipped, and drawing goes on in whatever mode is already set.
void call_mode(THA_GA* list, const Gfx* mode) {
    if (disc_list_fits(mode)) mSM_draw_model_list(list, mode);
}

// The hand model, or its flattened shadow, in the view already set: one
// matrix per drawn joint from the frame's matrices, or nothing when they
// have run out.
void mHD_hand_shape_draw(Hand_Overlay* hand, Graph* graph, THA_GA* list, bool shadow) {
    const cKF_SkeletonInfo_R& kf = hand->keyframe;
    if (!hand_has_data(hand) || kf.joint_work == nullptr) return;
    const s32 count = kf.skeleton->num_dl_joints;
    if (count <= 0) return;
    // The matrices for all joints are taken in one block, before the matrix push, so running out
    // of memory returns with the matrix stack still balanced.
    TarnMtx* matrices = static_cast<TarnMtx*>(
        THA_allocAlign(&graph->polygon_opaque_thaga.tha, sizeof(TarnMtx) * static_cast<u64>(count), -16));
    if (matrices == nullptr) return;
    Matrix_push();
    Matrix_translate(0.0f, 0.0f, shadow ? 76.4f : 77.0f, 0);
    // A depth scale of 0 flattens the model into one plane to make the shadow, and 0.042 against
    // 0.04 makes it 5 percent larger than the hand.
    if (shadow) {
        Matrix_scale(0.042f, 0.042f, 0.0f, 1);
    } else {
        Matrix_scale(0.04f, 0.04f, 0.04f, 1);
    }
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    Matrix_rotateXYZ(kHandTurnX, 0, kHandTurnZ, 1);
    gfx_buf_append(list, 0xE7000000u, 0);
    gfx_buf_append(list, 0xDE000000u,
                   gfx_addr(&z_gsCPModeSet_Data[(shadow ? kShadowPreset : kHandPreset) * RCP_PRESET_RECORDS]));
    // The shadow is black at about half opacity; the hand's own colours are left unchanged by
    // opaque white.
    gfx_buf_append(list, 0xFA000000u, shadow ? 0x00000080u : 0xFFFFFFFFu);
    s32 joint = 0;
    TarnMtx* cursor = matrices;
    // The end of the block is passed along with the cursor, so the joint walk knows where the
    // matrices stop.
    mSM_menu_skeleton_joint(list, kf, &joint, &cursor, matrices + count);
    Matrix_pull();
}

// The hand's 64 x 64 view with its top-left corner 16 pixels left of and
// above the point (hx, hy), the hand or its shadow in it, the menu view
// after.
void hand_in_view(Submenu* submenu, Hand_Overlay* hand, Graph* graph, f32 hx, f32 hy, bool shadow) {
    Submenu_Overlay* ovl = submenu->overlay;
    THA_GA* list = gfx_buf_overlay(graph);
    Matrix_push();
    // The corner is given in quarter pixels from the top left, while hx and hy count from the
    // screen's centre with y upwards. The point (0, 0) gives 576 and 416, pixel (144, 104), which
    // puts the point itself at (160, 120).
    ovl->change_view_proc(graph, 0, 64, 64, 80.0f, 0.0f, 4.0f * (hx + 144.0f), 4.0f * (104.0f - hy));
    mHD_hand_shape_draw(hand, graph, list, shadow);
    // The small view must be replaced by the menu's before returning, since the held item is drawn
    // next into the same list.
    ovl->setup_view_proc(submenu, graph, 0);
    Matrix_pull();
}
}  // namespace

// Draws from back to front: the hand's shadow, the held thing with its own shadow, then the hand,
// so the fingers lie over what they grip.
void mHD_hand_ovl_draw(Submenu* submenu, Game_play* play) {
    Hand_Overlay* hand = hand_of(submenu);
    if (hand == nullptr || hand->shown == 0 || play == nullptr) return;
    Graph* graph = play->game.graph;
    Submenu_Overlay* ovl = submenu->overlay;
    THA_GA* list = gfx_buf_overlay(graph);
    const f32 a = 0xA000 * (3.14159265f / 32768.0f);
    const f32 b = 0x3200 * (3.14159265f / 32768.0f);
    // The offset is turned by the model's own two angles, so the hand shifts along its tilted
    // axes. At position (0, 0) with the pointing offset (16, 6), hx comes to about 13.4 and hy to
    // 9.6.
    f32 hx = hand->pos[0] + hand->ofs[0] * std::cos(b) - std::cos(a) * std::sin(b) * hand->ofs[1] + 4.0f;
    f32 hy = hand->pos[1] + hand->ofs[0] * std::sin(b) + std::cos(a) * std::cos(b) * hand->ofs[1] - 4.0f;
    hand_in_view(submenu, hand, graph, hx, hy, true);
    // The shadow was drawn at the unshifted point, so moving the hand up and to the left by 2.5
    // leaves the shadow below and to the right of it.
    hx -= 2.5f;
    hy += 2.5f;
    f32 ix = hx - 7.0f * std::cos(a) * std::sin(b) - 6.9f * std::cos(b);
    f32 iy = hy + 7.0f * std::cos(a) * std::cos(b) - 6.9f * std::sin(b) - 10.0f;
    s32 table, slot;
    cursor_slot(submenu, &table, &slot);
    // Over these tables the held thing slides into the grip. u is 1 while pointing and falls as
    // the hand closes, from about 0.86 at frame 1 to 0 at frame 7, moving the item by up to 5
    // across and 15 up.
    if (table == 9 || table == 10 || table == 18 || table == 21) {
        f32 u = 0.0f;
        const f32 frame = hand->keyframe.frame_ctrl.current;
        if (hand->act == mHD_ACT_SASU || hand->act == mHD_ACT_SASU2) {
            u = 1.0f;
        } else if (hand->act == mHD_ACT_CLOSE || (hand->act == mHD_ACT_OPEN && on_tab_column(table))) {
            u = 1.0f - frame / 7.0f;
        }
        ix += 5.0f * u;
        iy += 15.0f * u;
    }
    const u16 item = hand->item;
    // Stricter than holds_drawn_item: the figure's tools and design images are excluded too, and a
    // design image gets its own branch below.
    const bool drawn_item = item != 0 && item != mSM_ITEM_CLOTH_OWN_DESIGN && !mSM_item_is_design_umbrella(item) &&
                            !mSM_item_is_figure_tool(item) && !mSM_item_is_design_image(item);
    if (drawn_item) {
        // Bit 1 takes precedence over bit 4: a condition of 5 gives mark 1, and 4 alone gives mark
        // 2.
        const s32 mark = (hand->item_cond & 1) ? 1 : ((hand->item_cond & 4) ? 2 : 0);
        call_mode(list, inv_item_shadow_mode);
        // The item is drawn twice, first in the shadow mode 4 units right and 4 down, then in its
        // own mode on top. A letter goes through the same two steps.
        ovl->draw_item_proc(graph, item, mark, 1, 0, 1, ix + 4.0f, iy - 4.0f, 1.0f, 0);
        call_mode(list, inv_item_mode);
        ovl->draw_item_proc(graph, item, mark, 1, 0, 1, ix, iy, 1.0f, 0);
    } else if (hand->mail.type != 255) {
        call_mode(list, inv_item_shadow_mode);
        ovl->draw_mail_proc(graph, &hand->mail, 1, 1, 0, ix + 4.0f, iy - 4.0f, 1.0f);
        call_mode(list, inv_item_mode);
        ovl->draw_mail_proc(graph, &hand->mail, 1, 1, 0, ix, iy, 1.0f);
    } else if (mSM_item_is_design_image(item)) {
        mSM_draw_original(submenu, graph, item, 0, ix + 4.0f, iy - 4.0f, 1.0f);
        mSM_draw_original(submenu, graph, item, 0, ix, iy, 1.0f);
    }
    hand_in_view(submenu, hand, graph, hx, hy, false);
}
