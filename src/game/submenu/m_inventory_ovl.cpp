// The inventory: its modes and masks, the children it opens at once, its
// step machine, page turns and debug keys.
#include "m_inventory_ovl.h"
#include "graphics/m_disc_store.h"
#include "services/m_lib.h"
#include "m_hand_ovl.h"
#include "m_submenu_items.h"
#include "m_tag_ovl.h"
#include "submenu_neighbours.h"

#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "player_records/m_pockets.h"
#include "libcq/qrand.h"
#include "services/m_debug.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "villagers/m_quest_items.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

// The one storage block for the inventory. mIV_inventory_ovl_construct zeroes it and points the
// overlay at it, and mIV_inventory_ovl_destruct only clears that pointer, so nothing here is
// allocated or freed.
Inventory_Overlay inv_ovl_data;

static Inventory_Overlay* inv_of(Submenu* submenu) { return submenu->overlay->inventory_ovl; }
static Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_INVENTORY]; }

// ---- collections ----
static const u8 mIV_insect_collect_list[48] = {
    0,  1,  2,  3,  40, 26, 13, 14, 10, 9,  11, 12, 7,  4,  5,  6,  15, 16, 18, 17, 24, 25, 19, 27,
    23, 22, 20, 43, 21, 29, 30, 31, 33, 32, 36, 37, 35, 45, 39, 8,  34, 42, 44, 46, 47, 38, 41, 28,
};
static const u8 mIV_fish_collect_list[48] = {
    0,  1,  2,  3,  11, 12, 4,  9,  13, 14, 15, 8,  5,  6,  7,  10, 26, 27, 16, 17, 18, 20, 19, 21,
    22, 23, 30, 29, 28, 24, 25, 39, 32, 33, 34, 35, 36, 47, 37, 38, 40, 44, 41, 42, 45, 46, 43, 31,
};

// Turns a position on a collection page into an item number through the display-order tables.
// Entry 4 on page 2 reads kind 40, giving 0x2D28 if that insect has been collected. Any page other
// than 2 is read as fish. An entry outside 0 to 47, or a kind not yet collected, gives 0.
u16 mIV_set_collect_itemNo(s32 entry, s32 page) {
    if (entry < 0 || entry >= 48) return 0;
    if (page == 2) {
        const s32 kind = mIV_insect_collect_list[entry];
        return mSM_COLLECT_INSECT_GET(kind) ? (u16)(0x2D00 + kind) : 0;
    }
    const s32 kind = mIV_fish_collect_list[entry];
    return mSM_COLLECT_FISH_GET(kind) ? mNT_FishIdx2FishItemNo(kind) : 0;
}

// ---- the player figure's held item ----
s32 mIV_get_player_item_anime_id(u16 item) {
    // The result indexes mIV_to_mPlib: the ranges below land on kinds 33 to 39, 9 to 32 and 40 to
    // 50, so 8773 becomes 10. All items from 8708 to 8747 share kind 2. Everything else, including
    // 0 for an empty hand, falls through to 51, one past the end of that table.
    if (item == 8704) return 1;
    if (item == 8705) return 0;
    if (item == 8706) return 4;
    if (item == 8707) return 3;
    if (item >= 8708 && item <= 8747) return 2;
    if (item == 8761) return 6;
    if (item == 8762) return 5;
    if (item == 8763) return 8;
    if (item == 8764) return 7;
    if (item >= 8765 && item <= 8771) return 33 + (item - 8765);
    if (item >= 8772 && item <= 8795) return 9 + (item - 8772);
    if (item >= 8796 && item <= 8806) return 40 + (item - 8796);
    return 51;
}

// Indexed by the kinds that mIV_get_player_item_anime_id returns, so the order here and the
// numbers there must change together.
static const s8 mIV_to_mPlib[51] = {
    0,  9,  11, 51, 53, 8,  10, 52, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71,
    72, 73, 74, 75, 76, 77, 78, 1,  2,  3,  4,  5,  6,  7,  79, 82, 85, 88, 81, 84, 87, 80, 83, 86, 89,
};

// Kind 51 and any other value outside the table give -1, which the callers pass on to the mPlib
// lookups as no kind.
s32 mIV_ChangeIndex_mIV_to_mPlib(s32 kind) { return kind >= 0 && kind < 51 ? mIV_to_mPlib[kind] : -1; }

static const s16 player_main_animation_index_table[4] = {1, 72, 73, 109};
static const s16 NO_ITEM = mIV_NO_ITEM;

s32 mIV_Get_pl_main_anime_index(s32 main) {
    return player_main_animation_index_table[main >= 0 && main < 4 ? main : 0];
}

// Any shape outside 0 to 60 is folded into 61, so item_skeleton can recognise a missing shape with
// the single test for more than 60.
s32 mIV_Get_player_item_shape_index(s32 kind) {
    const s32 shape = mPlib_Get_BasicItemShapeIndex_fromItemKind(mIV_ChangeIndex_mIV_to_mPlib(kind));
    return shape >= 0 && shape <= 60 ? shape : 61;
}

// The held item's own skeleton and animation, for the kinds that have one
// (the nets, rods, balloons and windmills); null otherwise.
static cKF_Skeleton_R* item_skeleton(s32 kind) {
    const s32 shape = mIV_Get_player_item_shape_index(kind);
    if (shape > 60 || mPlib_Get_Item_DataPointerType(shape) != 1) return nullptr;
    return static_cast<cKF_Skeleton_R*>(mPlib_Get_Item_DataPointer(shape));
}

// Index 32 is replaced by 31 before the lookup. Data of a type below 2 is not taken as an
// animation; item_skeleton accepts type 1 only, so the two never read the same entry as both.
static cKF_Animation_R* item_animation(s32 kind) {
    s32 anime = mPlib_Get_BasicItemAnimeIndex_fromItemKind(mIV_ChangeIndex_mIV_to_mPlib(kind));
    if (anime == 32) anime = 31;
    if (anime < 0 || mPlib_Get_Item_DataPointerType(anime) < 2) return nullptr;
    return static_cast<cKF_Animation_R*>(mPlib_Get_Item_DataPointer(anime));
}

// Builds the item skeleton of the held kind and starts its animation, the
// windmills turning fast; none for a kind without one.
static void load_item_skeleton(Inventory_Overlay* inv, s32 kind) {
    cKF_SkeletonInfo_R* kf = &inv->item_skel.keyframe;
    cKF_Skeleton_R* skeleton = item_skeleton(kind);
    cKF_Animation_R* anime = item_animation(kind);
    // One that does not fit the figure's work tables and matrices is left
    // out (named once).
    if (!disc_keyframe_fits(skeleton, anime, mIV_PLAYER_JOINTS + 1, mIV_PLAYER_JOINTS, "inventory's held item")) {
        // With no skeleton, play_skeleton advances only the frame counter and never reads joint
        // data.
        kf->skeleton = nullptr;
        return;
    }
    cKF_SkeletonInfo_R_ct(kf, skeleton, anime, &inv->item_skel.joint_work[0].x, &inv->item_skel.morph_work[0].x);
    // A missing or empty animation still gets a length of one frame, so the frame control has a
    // valid range to run over.
    const f32 frames = anime != nullptr && anime->frames != 0 ? static_cast<f32>(anime->frames) : 1.0f;
    // Kinds 17 to 24 come from items 8780 to 8787 and run fifteen times as fast as the rest.
    const f32 speed = kind >= 17 && kind <= 24 ? 7.5f : 0.5f;
    cKF_SkeletonInfo_R_init(kf, skeleton, anime, 1.0f, frames, 1.0f, speed, 0.0f, cKF_FRAMECONTROL_REPEAT, nullptr);
    // One step is played at once, so the joints are already posed before the next regular move.
    // Without frames there is nothing to pose, and only the counter may be stepped.
    if (anime != nullptr && anime->frames != 0) {
        cKF_SkeletonInfo_R_play(kf);
    } else {
        cKF_FrameControl_play(&kf->frame_ctrl);
    }
}

// Every pointer and count that playing the joints relies on is tested here, with each pointer
// checked before it is followed.
static bool skeleton_has_data(const cKF_SkeletonInfo_R* info) {
    return info->skeleton != nullptr && info->skeleton->num_joints != 0 && info->skeleton->joint_table != nullptr &&
           info->animation != nullptr && info->animation->frames != 0;
}

static s32 play_skeleton(cKF_SkeletonInfo_R* info) {
    if (skeleton_has_data(info)) return cKF_SkeletonInfo_R_play(info);
    return cKF_FrameControl_play(&info->frame_ctrl);
}

// With no current player the item is taken as 0, which maps to kind 51.
static s16 equipped_kind(void) {
    const Private_info* priv = common_data.now_private;
    return (s16)mIV_get_player_item_anime_id(priv != nullptr ? priv->equip : 0);
}

// Restarts the figure from pl_main_anime and pl_item_kind, so both must be set before the call.
// pl_skel[0] gets the main animation and pl_skel[1] the posture for the held item; the part table
// loaded here is what mIV_pl_shape_move later combines them with.
void mIV_pl_load_player_anime(Submenu* submenu, f32 morph) {
    Submenu_Overlay* ovl = submenu->overlay;
    Inventory_Overlay* inv = inv_of(submenu);
    const s32 main = ovl->pl_main_anime >= 0 && ovl->pl_main_anime < 4 ? ovl->pl_main_anime : 0;
    cKF_Animation_R* anime = mPlib_Get_Pointer_Animation(player_main_animation_index_table[main]);
    s32 posture = ovl->pl_item_kind;
    // Main animations 1 and 2 ignore the held item, and 3 uses the posture of kind 1 whatever is
    // held. Only main animation 0 follows pl_item_kind.
    if (posture == NO_ITEM || main == 1 || main == 2) posture = NO_ITEM;
    else if (main == 3) posture = 1;
    s32 part_table = 0;
    cKF_Animation_R* item_anime = nullptr;
    if (posture != NO_ITEM) {
        const s32 body = mPlib_Get_BasicPlayerAnimeIndex_fromItemKind(mIV_ChangeIndex_mIV_to_mPlib(posture));
        const s32 table = body >= 0 ? mPlib_Get_BasicPartTableIndex_fromAnimeIndex(body) : -1;
        // A kind without a body animation or a part table falls back to table 0.
        part_table = table >= 0 ? table : 0;
        item_anime = body >= 0 ? mPlib_Get_Pointer_Animation(body) : nullptr;
    }
    mPlib_DMA_player_Part_Table(reinterpret_cast<s8*>(ovl->pl_part_table), part_table);
    const f32 speed = main == 2 ? 1.0f : 0.5f;
    // Only main animation 0 loops. The others stop on their last frame, and for 2 and 3 that end
    // is what mIV_pl_shape_move waits for before going back to 0.
    const s32 mode = main == 0 ? cKF_FRAMECONTROL_REPEAT : cKF_FRAMECONTROL_STOP;
    cKF_Skeleton_R* model = mPlib_get_player_mdl_p();
    for (s32 i = 0; i < 2; i++) {
        // Without a posture both skeletons run the same animation, so combining them still gives a
        // complete body.
        cKF_Animation_R* a = (i == 1 && item_anime != nullptr) ? item_anime : anime;
        const f32 frames = a != nullptr && a->frames != 0 ? (f32)a->frames : 46.0f;
        cKF_SkeletonInfo_R_init(&inv->pl_skel[i].keyframe, model, a, 1.0f, frames, 1.0f, speed, morph, mode,
                                nullptr);
        // The end is set again after the init, and the duration is only ever raised, so the whole
        // animation can play even if the init left a shorter length.
        inv->pl_skel[i].keyframe.frame_ctrl.end = frames;
        if (inv->pl_skel[i].keyframe.frame_ctrl.duration < frames) inv->pl_skel[i].keyframe.frame_ctrl.duration = frames;
    }
    // Switches between slots 0 and 1. The umbrella number below goes into the newly chosen slot,
    // so the one stored for the previous figure stays intact in the other. After mIV_pl_shape_init
    // the first load uses slot 1.
    ovl->pl_part_index ^= 1;
    if (ovl->pl_item_kind == 2) {
        const Private_info* priv = common_data.now_private;
        // The umbrella number is the offset from 8708, so item 8710 gives 2. pl_item_kind can lag
        // behind the equipped item, hence the second range check and the fallback to 0.
        const s32 number = priv != nullptr && priv->equip >= 8708 && priv->equip <= 8747 ? priv->equip - 8708 : 0;
        ovl->pl_umbrella[ovl->pl_part_index] = (s16)number;
        // Kind 2 has no skeleton of its own here; clearing the pointer keeps the previously held
        // item from being played on.
        inv->item_skel.keyframe.skeleton = nullptr;
    } else {
        load_item_skeleton(inv, ovl->pl_item_kind);
    }
}

// The work tables must be attached to both skeletons before mIV_pl_load_player_anime starts
// animations on them. Request and main animation both begin at 0, so no change is pending, and the
// zero morph starts the pose without a blend.
void mIV_pl_shape_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Inventory_Overlay* inv = inv_of(submenu);
    cKF_Skeleton_R* model = mPlib_get_player_mdl_p();
    for (mIV_skeleton& s : inv->pl_skel) {
        cKF_SkeletonInfo_R_ct(&s.keyframe, model, nullptr, &s.joint_work[0].x, &s.morph_work[0].x);
    }
    ovl->pl_part_index = 0;
    ovl->pl_main_anime = 0;
    ovl->pl_item_kind = equipped_kind();
    ovl->pl_change_req = 0;
    mIV_pl_load_player_anime(submenu, 0.0f);
}

// Applies a pending request, choosing the morph by the animation being entered or left. A request
// equal to the current animation does nothing, so asking for it again does not restart it.
void mIV_pl_check_anm_change(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->pl_change_req == ovl->pl_main_anime) return;
    f32 morph;
    switch (ovl->pl_change_req) {
        case 3: morph = 6.0f; break;
        case 2: morph = -5.0f; break;
        case 1: morph = -7.0f; break;
        default:
            // Coming back from 2 or 3 keeps the kind already shown. Coming back from 1 reads the
            // equipped item again, which is where a change of equipment reaches the figure.
            if (ovl->pl_main_anime == 2 || ovl->pl_main_anime == 3) {
                morph = -5.0f;
            } else {
                ovl->pl_item_kind = equipped_kind();
                morph = -8.0f;
            }
            break;
    }
    // Must be stored before the load, which picks its animation from pl_main_anime.
    ovl->pl_main_anime = ovl->pl_change_req;
    mIV_pl_load_player_anime(submenu, morph);
}

static void mIV_pl_eff_move(Submenu* submenu, s32 body_frame, f32 end_frame) {
    Inventory_Overlay* inv = inv_of(submenu);
    for (mIV_sparkle& s : inv->sparkle) {
        if (s.life <= 0) continue;
        s.life--;
        // A sparkle starts with life 30. It grows over the nine steps from life 29 to 21 up to
        // 0.0081, then shrinks by 0.00045 a step and reaches zero around life 3, where the clamp
        // holds it until it expires.
        if (s.life <= 20) {
            s.scale = s.scale - 0.00045f < 0.0f ? 0.0f : s.scale - 0.00045f;
        } else {
            s.scale = s.scale + 0.0009f > 0.009f ? 0.009f : s.scale + 0.0009f;
        }
        // The speed itself changes by 0.05 each step, so the sparkle falls faster and faster.
        s.rise -= 0.05f;
        s.y += s.rise;
    }
    // New sparkles appear only during main animation 2, but the loop above runs regardless, so
    // those already alive fade out after it ends.
    if (submenu->overlay->pl_main_anime != 2) return;
    // The frame number picks the slot, so the pool is reused in turn and a sparkle still alive
    // there is overwritten.
    mIV_sparkle& s = inv->sparkle[body_frame % mIV_SPARKLE_NUM];
    // Each frame turns about a tenth of a circle backwards, and the cast wraps the product into
    // the 16-bit angle: frame 6 gives -39318, which becomes 26218. With the height below climbing
    // to 35 by the last frame, the sparkles trace a rising spiral.
    const s16 angle = (s16)(body_frame * -6553);
    s.life = 30;
    s.scale = 0.0f;
    s.rise = 0.0f;
    s.x = fqrand2() * 5.0f + sin_s(angle) * 22.0f;
    s.z = fqrand2() * 5.0f + cos_s(angle) * 22.0f;
    s.y = fqrand2() * 5.0f + (end_frame != 0.0f ? 35.0f / end_frame * (f32)body_frame : 0.0f);
}

void mIV_pl_shape_move(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Inventory_Overlay* inv = inv_of(submenu);
    cKF_FrameControl* fc = &inv->pl_skel[0].keyframe.frame_ctrl;
    // The body and its held-item posture, part by part.
    const s32 ended = cKF_SkeletonInfo_R_combine_play(&inv->pl_skel[0].keyframe, &inv->pl_skel[1].keyframe,
                                                      reinterpret_cast<const s8*>(ovl->pl_part_table)) == 1;
    play_skeleton(&inv->item_skel.keyframe);
    // The count goes down before the switch sets it again, so it stays full during animations 1 to
    // 3 and really runs down only once the figure is back at 0.
    if (ovl->pl_change_wait > 0) ovl->pl_change_wait--;
    mIV_pl_eff_move(submenu, (s32)fc->current, fc->end);
    switch (ovl->pl_main_anime) {
        case 1:
            ovl->pl_change_wait = 8;
            break;
        case 2:
            ovl->pl_change_wait = 5;
            // Animations 2 and 3 send themselves back to 0 when they end. Animation 1 does not,
            // and lasts until pl_change_req is set from elsewhere.
            if (ended) ovl->pl_change_req = 0;
            break;
        case 3:
            ovl->pl_change_wait = 5;
            if (ended) {
                ovl->pl_change_req = 0;
            } else if (cKF_FrameControl_passCheck_now(fc, 17.0f)) {
                sAdo_SysTrgStart(mSM_SE_BITE);
            }
            break;
        default:
            break;
    }
    // Comes last so that a return requested in the switch above takes effect in this same call.
    mIV_pl_check_anm_change(submenu);
}

// ---- construct, init, steps ----
static void water_search(Inventory_Overlay* inv, xyz_t* out) {
    Game_play* play = mSM_play();
    Actor* player = play != nullptr ? get_player_actor_withoutCheck(play) : nullptr;
    // Without a player the position is left unwritten, so water_pos means something only while
    // water_ok is set.
    if (player == nullptr) {
        inv->water_ok = 0;
        return;
    }
    inv->water_ok = mCoBG_SearchWaterLimitDistN(out, player->shape_info.rot.y, 12, player->world.position.x,
                                                player->world.position.z, 120.0f)
                        ? 1
                        : 0;
}

// Prepares the inventory for the mode in param1: which slots are open, which child opens with it,
// and which step follows the opening move. It runs on every construct, even when the overlay
// already exists, so state that must not carry over from one opening to the next has to be reset
// here.
void mIV_inventory_ovl_init(Submenu* submenu, Menu_info* info, Game_play* play) {
    Inventory_Overlay* inv = inv_of(submenu);
    Submenu_Overlay* ovl = submenu->overlay;
    const Private_info* priv = common_data.now_private;
    const s32 mode = info->param1;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->move_flags = 1;
    // Bit i stands for slot i, and a set bit means the slot is open to this mode. Everything
    // starts open and the modes below narrow it.
    u16 items = 0xFFFF, mails = 0xFFFF;
    switch (mode) {
        case 0: break;
        case 1: items = 0; break;
        case 3: items = 0; mails = 0; break;
        // Opens a single slot: param2 of 3 gives 0x0008.
        case 4: items = (u16)(1u << (info->param2 & 15)); mails = 0; break;
        case 7:
            items = 0;
            mails = 0;
            for (s32 i = 0; priv != nullptr && i < MAIL_BOX_NUM; i++) {
                // Only used letters that can be sent are open. Mode 14 takes the exact opposite
                // set, the empty slots and the letters that cannot be sent. Without a player both
                // leave the mask at 0.
                const Mail* m = &priv->mailbox[i];
                if (m->type != 255 && mMl_check_send_mail(m)) mails |= (u16)(1u << i);
            }
            break;
        case 12: mails = 0; break;
        case 13: items = (u16)mSM_check_open_inventory_itemlist(mode, info->param2); break;
        case 14:
            items = 0;
            mails = 0;
            for (s32 i = 0; priv != nullptr && i < MAIL_BOX_NUM; i++) {
                const Mail* m = &priv->mailbox[i];
                if (m->type == 255 || !mMl_check_send_mail(m)) mails |= (u16)(1u << i);
            }
            info->move_flags = 3;
            break;
        // Here param2 is itself the slot mask.
        case 16: items = (u16)info->param2; mails = 0; break;
        default:
            items = (u16)mSM_check_open_inventory_itemlist(mode, info->param2);
            mails = 0;
            break;
    }
    if (mode == 2) mails = 0;
    inv->item_mask = items;
    inv->mail_mask = mails;
    // The usual next step is PLAY. Modes that open a child replace it with OBEY, where
    // mIV_move_Obey makes the inventory follow that child.
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    switch (mode) {
        case 1:
            mSM_open_submenu(submenu, mSM_OVL_MAILBOX, 0, 0);
            info->next_proc_status = mSM_OVL_PROC_OBEY;
            break;
        case 2: case 3:
            mSM_open_submenu(submenu, mSM_OVL_HANIWA, mode == 2 ? 0 : 1, info->param2);
            info->next_proc_status = mSM_OVL_PROC_OBEY;
            break;
        case 14:
            mSM_open_submenu_new(submenu, mSM_OVL_CPMAIL, 0, 0, info->param_data);
            info->next_proc_status = mSM_OVL_PROC_OBEY;
            break;
        default:
            break;
    }
    // The inventory keeps its own copy of the money, so code that changes the player's money while
    // it is open must change both, as mIV_debug_keys does.
    inv->money = priv != nullptr ? (s32)priv->money : 0;
    // For a fish in mode 13 the water counts as found without a search, and water_pos is not
    // written.
    if (mode == 13 && mSM_item_is_cat((u16)info->param2, mSM_CAT_FISH)) {
        inv->water_ok = 1;
    } else {
        water_search(inv, &inv->water_pos);
    }
    u16 scoop_item = 0;  // what lies at the unit; the inventory asks only whether it can be dug
    inv->scoop_ok = play != nullptr && mPlib_Check_scoop_after(play, &inv->scoop_pos, &scoop_item, nullptr, 0) == 60;
    // The front page comes first, followed by the two behind it. The three entries must stay a
    // permutation of 0, 1 and 2, which the page turn in mIV_move_Play preserves.
    inv->page[0] = 1;
    inv->page[1] = 0;
    inv->page[2] = 2;
    inv->page_timer = 0;
    inv->mark_mode = 0;
    inv->mark_bits = 0;
    inv->mark_mail_bits = 0;
    inv->hide_select = 0;
    sAdo_SysTrgStart(mode == 1 ? mSM_SE_MAILBOX_OPEN : mSM_SE_MENU_OPEN);
    mBGMPsComp_pause(1);
    (void)ovl;
}

// Reads next_proc_status, so it must run after mIV_inventory_ovl_init has set it. The hand is not
// switched on when the inventory is about to end.
void mIV_inventory_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mIV_inventory_ovl_move;
    ovl->draw_proc = mIV_inventory_ovl_draw;
    if (ovl->hand_ovl != nullptr && info_of(submenu)->next_proc_status != mSM_OVL_PROC_END) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mIV_inventory_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The pointer marks whether the state exists. It is set before mIV_pl_shape_init, which
    // reaches the state through it, and the single move afterwards gives the figure a pose before
    // anything is drawn.
    if (ovl->inventory_ovl == nullptr) {
        std::memset(&inv_ovl_data, 0, sizeof(inv_ovl_data));
        ovl->inventory_ovl = &inv_ovl_data;
        mIV_pl_shape_init(submenu);
        mIV_pl_shape_move(submenu);
        mQst_ClearGrabItemInfo();
    }
    mIV_inventory_ovl_init(submenu, info_of(submenu), mSM_play());
    mIV_inventory_ovl_set_proc(submenu);
    ovl->inventory_ovl->collect_item_proc = mIV_set_collect_itemNo;
}

// Clearing the pointer at the end makes the next construct zero the state and build the figure
// anew. The quest calls run even if there was no inventory state to release.
void mIV_inventory_ovl_destruct(Submenu* submenu) {
    Inventory_Overlay* inv = inv_of(submenu);
    mQst_SetLostCondition_menu();
    mQst_PutItem_menu_end();
    if (inv != nullptr) {
        cKF_SkeletonInfo_R_dt(&inv->pl_skel[0].keyframe);
        cKF_SkeletonInfo_R_dt(&inv->pl_skel[1].keyframe);
        cKF_SkeletonInfo_R_dt(&inv->item_skel.keyframe);
    }
    submenu->overlay->inventory_ovl = nullptr;
}

static void mIV_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

// Returns the lowest set bit, so 0x0018 gives 3. An empty mask also gives 0, which callers cannot
// tell from slot 0 being open.
static s32 first_bit(u32 mask, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (mask & (1u << i)) return i;
    }
    return 0;
}

static void switch_hand_on(Submenu* submenu) {
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    if (hand != nullptr) hand->hand_on_proc(submenu);
}

static void mIV_move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    Inventory_Overlay* inv = inv_of(submenu);
    Tag_Overlay* tag = ovl->tag_ovl;
    // The first call only places the cursor and returns; tags and page turns are handled from the
    // next call on. Modes 1, 2, 3, 12 and 14 leave the tags as they are.
    if (info->play_started == 0) {
        const s32 mode = info->param1;
        const s32 slot = mode == 7 ? first_bit(inv->mail_mask, MAIL_BOX_NUM) : first_bit(inv->item_mask, 15);
        if (tag != nullptr) {
            switch (mode) {
                case 1: case 2: case 3: case 12: case 14: break;
                case 4:
                    tag->chg_tag_proc(submenu, mTG_TABLE_ITEM, 0, slot, 0.0f, 0.0f);
                    tag->name_wait = 0;
                    // The second tag takes its place from tag 0, so it has to be opened after the
                    // call that sets tag 0 up.
                    tag->chg_tag_proc(submenu, mTG_TABLE_ITEM, 27, 0, tag->tags[0].base_pos[0],
                                      tag->tags[0].base_pos[1]);
                    break;
                case 7:
                    tag->chg_tag_proc(submenu, mTG_TABLE_MAIL, 0, slot, 0.0f, 0.0f);
                    break;
                case 13:
                    tag->chg_tag_proc(submenu, mTG_TABLE_ITEM, 0, slot, 0.0f, 0.0f);
                    if (ovl->hand_ovl != nullptr) {
                        ovl->hand_ovl->pos[0] -= 5.0f;
                        ovl->hand_ovl->pos[1] += 12.0f;
                    }
                    break;
                default:
                    tag->chg_tag_proc(submenu, mTG_TABLE_ITEM, 0, slot, 0.0f, 0.0f);
                    break;
            }
        }
        info->play_started = 1;
        return;
    }
    // While a page is turning the tags are not moved at all, and the hand is switched on again
    // once the turn ends.
    if (inv->page_timer == 0) {
        ovl->tag_move_proc(submenu);
        return;
    }
    inv->page_timer--;
    // The factor is pi / 40, so the offset follows half a sine wave over 40 steps: 70 at timer 10,
    // 100 at timer 20 and back to 0 at the end.
    info->position[1] = (f32)(s32)(std::sin(inv->page_timer * 0.07853982f) * 100.0f);
    // The pages change places at the peak of the swing. The target goes to the front, the old
    // front moves to second, and the remaining page fills the last place: from 1, 0, 2 a turn to
    // page 2 gives 2, 1, 0, and a turn to page 0 gives 0, 1, 2.
    if (inv->page_timer == 20) {
        if (inv->page[2] == inv->page_target) inv->page[2] = inv->page[1];
        inv->page[1] = inv->page[0];
        inv->page[0] = inv->page_target;
    }
    if (inv->page_timer == 0) {
        info->position[1] = 0.0f;
        switch_hand_on(submenu);
    }
}

// Kind 0 marks a window as closed, and -1 means that no tag is selected or waiting to be returned
// to.
static void close_all_tags(Submenu* submenu) {
    Tag_Overlay* tag = submenu->overlay->tag_ovl;
    if (tag == nullptr) return;
    for (Tag_Window& w : tag->tags) w.kind = 0;
    tag->sel_tag = -1;
    tag->ret_tag = -1;
}

static void mIV_move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    Inventory_Overlay* inv = inv_of(submenu);
    if (info->next_kind == mSM_OVL_NONE) return;
    Menu_info* child = &ovl->menu_info[info->next_kind];
    // A child counts as leaving as soon as it starts its last move, before it reaches END, so the
    // inventory can start coming back while the child is still on its way out.
    const bool child_sliding_out = child->proc_status == mSM_OVL_PROC_MOVE && child->next_proc_status == mSM_OVL_PROC_END;
    Tag_Overlay* tag = ovl->tag_ovl;
    if (info->next_kind == mSM_OVL_NEEDLEWORK) {
        // mIV_inventory_ovl_move animates the figure only in PLAY, so it has to be kept moving
        // from here while needlework is open.
        mIV_pl_shape_move(submenu);
        if (inv->design_wait) {
            // With design_wait set the inventory comes back through chg_base_proc as the child
            // leaves. Otherwise it waits until the child has fully ended and then goes straight to
            // PLAY, with the old tags closed before the new one is opened.
            if (child_sliding_out) ovl->chg_base_proc(info, 0);
        } else if (child->proc_status == mSM_OVL_PROC_END) {
            info->proc_status = mSM_OVL_PROC_PLAY;
            close_all_tags(submenu);
            inv->hide_select = 0;
            if (tag != nullptr) {
                tag->chg_tag_proc(submenu, mTG_TABLE_INVENTORY_WC_ORG, 0, 0, 0.0f, 0.0f);
                tag->init_item_win_proc(submenu);
            }
        }
        return;
    }
    if (child_sliding_out) {
        ovl->chg_base_proc(info, 3);
        if (tag != nullptr) tag->init_item_win_proc(submenu);
    }
}

// Copies the child's position while it moves, so the two travel together. Once the child starts to
// leave, the inventory stops copying and starts its own exit, with direction 2 for mode 14 and 0
// for the rest.
static void mIV_move_Obey(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (info->next_kind == mSM_OVL_NONE) return;
    Menu_info* child = &ovl->menu_info[info->next_kind];
    if (child->proc_status != mSM_OVL_PROC_MOVE) return;
    if (child->next_proc_status == mSM_OVL_PROC_END) {
        ovl->chg_base_proc(info, info->param1 == 14 ? 2 : 0);
    } else {
        info->position[0] = child->position[0];
        info->position[1] = child->position[1];
    }
}

static void mIV_move_End(Submenu* submenu, Menu_info* info) {
    mBGMPsComp_pause(5);
    submenu->overlay->move_End_proc(submenu, info);
}

// ---- debug keys ----
static void mIV_debug_keys(Submenu* submenu, Menu_info* info) {
    Inventory_Overlay* inv = inv_of(submenu);
    Private_info* priv = common_data.now_private;
    // The keys work only in the plain inventory, mode 0, with zurumode_flag at 2 or more.
    if (info->param1 != 0 || zurumode_flag < 2 || priv == nullptr || gamePT == nullptr) return;
    // A visiting player's pockets are not the place for made-up items.
    if (pc_mp_room_open()) return;
    const u16 pressed = gamePT->pads[0].pressed.button;
    if (pressed & 0x0002) {
        // Adds 1000 up to a ceiling of 99999, so 99200 becomes 99999. The displayed copy is raised
        // as well, or it would show the old amount.
        priv->money = priv->money + 1000 > 99999 ? 99999 : priv->money + 1000;
        inv->money = inv->money + 1000 > 99999 ? 99999 : inv->money + 1000;
    }
    if (pressed & 0x0004) {
        for (s32 i = 0; i < 4; i++) {
            // The search is repeated for each item because the one before has just filled a slot.
            // It stops early when the pockets are full.
            const s32 free_slot = mPr_GetPossessionItemIdx(priv, 0);
            if (free_slot < 0) break;
            priv->pockets[free_slot] = (u16)(0x2200 + i);
        }
    }
    if (pressed & 0x0001) {
        // Only empty pockets are filled. This runs after the block above, so with both keys
        // pressed the four items get their slots first.
        for (u16& pocket : priv->pockets) {
            if (pocket == 0) pocket = 0x2102;
        }
    }
}

void mIV_inventory_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: mIV_move_Move(submenu, info); break;
        case mSM_OVL_PROC_PLAY: mIV_move_Play(submenu, info); break;
        case mSM_OVL_PROC_WAIT: mIV_move_Wait(submenu, info); break;
        case mSM_OVL_PROC_OBEY: mIV_move_Obey(submenu, info); break;
        // Returns at once, so neither the figure nor the debug keys are touched after the End
        // step.
        case mSM_OVL_PROC_END: mIV_move_End(submenu, info); return;
        default: break;
    }
    // The status is read again because the step just run may have changed it: the figure starts
    // moving in the same call that enters PLAY and stops in the one that leaves it.
    if (info->proc_status == mSM_OVL_PROC_PLAY && submenu->overlay->inventory_ovl != nullptr) {
        mIV_pl_shape_move(submenu);
        mIV_debug_keys(submenu, info);
    }
}

void mIV_inventory_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    // The return step runs before the inventory's own drawing, the same order as in
    // mIV_inventory_ovl_move.
    info->return_draw_proc(submenu, play);
    mIV_set_dl(submenu, info, play);
}
