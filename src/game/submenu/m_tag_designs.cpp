// The commands of the needlework window's tags: choosing a design slot for
// the opener, wearing a design or holding it as an umbrella, putting it on a
// mannequin or an umbrella stand, pasting it as wallpaper or carpet, the
// choice chains of those commands, and the start of the exchange of marked
// own and card designs.
#include "m_cporiginal_ovl.h"
#include "m_hand_ovl.h"
#include "m_inventory_ovl.h"
#include "m_needlework_ovl.h"
#include "m_tag_ovl.h"
#include "submenu_neighbours.h"

#include "actor/furniture/ac_my_indoor.h"
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "frame/m_play.h"

#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "player_records/m_private_types.h"

namespace {

// Carries out the design commands for the slot under the cursor of the bottom tag, whose image
// number, 0 to 7, is added to a base to give the umbrella, furniture, wallpaper or carpet number.
// Commands that need a free pocket or space in the room test for it before they change anything,
// and answer a failure with a warning window. Wearing and holding load the hand and raise a player
// change request, while the room commands act at once and close the window. The exchange only
// leaves two masks and a state in the tag overlay.
enum {
    kSelStickMyRoom = 58,
    kSelStickOtherRoom = 59,
    kSelPut = 60,
    kSelPattern = 61,
    kSrcNeedlework = 27,
    kWarnNoPocket = 14,
    kWarnRoomFull = 5,
    kWarnNoRoomHere = 6,
    kWornDesign = 0xFE23,
    kDesignUmbrella = 0x2224,
    kMannequinFtr = 746,
    kUmbrellaStandFtr = 882,
    kOwnWallpaper = 74,
    kOwnCarpet = 90,
    kRowWallpaper = 2,
    kRowCarpet = 3,
    kRowTurned = 1
};

Tag_Overlay* tag_of(Submenu* submenu) { return submenu->overlay->tag_ovl; }
// The slot is read from tag 0, the bottom of the chain; the tags opened above it use their rows
// for command choices instead.
s32 cursor_slot(Submenu* submenu) { return mTG_get_table_idx(&tag_of(submenu)->tags[0]); }

// The mask keeps the result in 0 to 7, so a base plus this number stays inside its run of eight.
u8 image_no(Submenu* submenu) { return static_cast<u8>(mNW_get_image_no(submenu, cursor_slot(submenu)) & 7); }

// Looks for a pocket that holds item 0. Index 0 is a valid find, so the test is for not negative.
bool has_empty_pocket(const Private_info* priv) { return mPr_GetPossessionItemIdx(priv, 0) >= 0; }

// The hand takes the item over to the player figure.
void hand_to_player(Submenu* submenu, u16 item) {
    Hand_Overlay* hand = submenu->overlay->hand_ovl;
    if (hand == nullptr) return;
    hand->next_act = mHD_ACT_SASU2;
    hand->item = item;
    hand->src_table = kSrcNeedlework;
}

// Counts the set bits among the lowest n places and ignores those above: 0b10110 with n = 8 gives
// 3.
s32 mark_count(u16 bits, s32 n) {
    s32 c = 0;
    for (s32 i = 0; i < n; i++) c += (bits >> i) & 1;
    return c;
}

// Clears marks from the highest place down until `keep` are left.
u16 keep_lowest(u16 bits, s32 n, s32 keep) {
    // The count is taken again before each step, so clearing stops as soon as `keep` marks are
    // left; passing a place that is already clear changes nothing. With 0b10110 and keep = 2,
    // place 4 is cleared and 0b00110 remains.
    for (s32 i = n - 1; i >= 0 && mark_count(bits, n) > keep; i--) bits = static_cast<u16>(bits & ~(1u << i));
    return bits;
}

// After a design went into the room the inventory beneath shows the design
// tab's wait again; then the window closes without a sound.
void room_changed(Submenu* submenu, Menu_info* info) {
    Inventory_Overlay* inv = submenu->overlay->inventory_ovl;
    if (inv != nullptr) inv->design_wait = 1;
    mTG_return_tag_init(submenu, 0, 0);
    mTG_close_window(submenu, info, 0);
}

}  // namespace

// Returns the room's placement result, negative when nothing was placed. A missing clip gives -1
// too, which the caller treats like a full room. With `stand` set and image 3 the furniture index
// is 882 + 3 = 885.
s32 mTG_nw_drop_furniture(Game* game, s32 stand, s32 image) {
    My_Room_clip* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip == nullptr || clip->judge_breed_new_furniture == nullptr) return -1;
    // The cast reverses the `&play->game` of the caller and relies on `game` being the first
    // member of Game_play.
    Game_play* play = reinterpret_cast<Game_play*>(game);
    const u16 index = static_cast<u16>((stand ? kUmbrellaStandFtr : kMannequinFtr) + (image & 7));
    s32 ux = 0, uz = 0, a = 0, b = 0;
    u16 dir = 0;
    // The judge fills in position, direction and two further values through the pointers. They are
    // passed on unchanged to the reservation together with its result, so nothing is reserved
    // unless that result is zero or more.
    const s32 r = clip->judge_breed_new_furniture(play, index, &ux, &uz, &dir, &a, &b);
    if (r >= 0 && clip->reserve_furniture != nullptr) clip->reserve_furniture(play, index, r, ux, uz, dir, a, b);
    return r;
}

void mTG_nw_room_put_proc(Submenu* submenu, Menu_info* info, s32 stand) {
    Game_play* play = mSM_play();
    const s32 r = mTG_nw_drop_furniture(play != nullptr ? &play->game : nullptr, stand, image_no(submenu));
    if (r < 0) {
        // Only -1 selects the full room warning; other negative results select the warning that it
        // cannot go here. Either way the window stays open and the room change is not reported.
        mTG_open_warning_window(submenu, info, r == -1 ? kWarnRoomFull : kWarnNoRoomHere);
        return;
    }
    room_changed(submenu, info);
    mMkRm_ReportChangePlayerRoom();
}

void mTG_nw_room_put_manekin_proc(Submenu* submenu, Menu_info* info) { mTG_nw_room_put_proc(submenu, info, 0); }
void mTG_nw_room_put_umbrella_proc(Submenu* submenu, Menu_info* info) { mTG_nw_room_put_proc(submenu, info, 1); }

namespace {

// Pastes the design under the cursor as the room's wallpaper or carpet. The
// room's own design comes off for nothing; anything else comes back into a
// free pocket, so one is needed first.
void paste(Submenu* submenu, Menu_info* info, bool wall) {
    Private_info* priv = common_data.now_private;
    My_Indoor_clip* clip = static_cast<My_Indoor_clip*>(CLIP(aMI_CLIP_SLOT));
    // Choosing the function once lets wall and floor share all the steps below; without a clip it
    // stays null and the paste ends before anything is touched.
    u16 (*change)(s32, s32) = clip != nullptr ? (wall ? clip->wall_idx2change_wall : clip->floor_idx2change_floor)
                                              : nullptr;
    if (priv == nullptr || change == nullptr) return;
    // The fourth tag of the chain holds the pattern choice, and its row 1 means turned.
    const s32 turned = tag_of(submenu)->tags[3].row == kRowTurned ? 1 : 0;
    // Image 5 becomes wallpaper 74 + 5 = 79 or carpet 90 + 5 = 95.
    const s32 index = (wall ? kOwnWallpaper : kOwnCarpet) + image_no(submenu);
    const bool own = wall ? mRmTp_CheckWallIsMyOriginalInThisScene() : mRmTp_CheckFloorIsMyOriginalInThisScene();
    if (own) {
        // The returned item is dropped on purpose here, as the room's own design is not an item to
        // give back.
        change(index, turned);
    } else {
        // The pocket must be found before `change` runs, because that call already replaces the
        // covering and returns the old one as an item. With no pocket free, the room is still as
        // it was when the warning opens.
        const s32 pocket = mPr_GetPossessionItemIdx(priv, 0);
        if (pocket < 0) {
            mTG_open_warning_window(submenu, info, kWarnNoPocket);
            return;
        }
        priv->pockets[pocket] = change(index, turned);
    }
    room_changed(submenu, info);
}

}  // namespace

void mTG_nw_cover_proc(Submenu* submenu, Menu_info* info) { paste(submenu, info, true); }
void mTG_nw_carpet_proc(Submenu* submenu, Menu_info* info) { paste(submenu, info, false); }

void mTG_nw_stk_pat_proc(Submenu* submenu, Menu_info* info) {
    // The third tag's row tells wallpaper from carpet; any other row does nothing and leaves the
    // window open.
    switch (tag_of(submenu)->tags[2].row) {
        case kRowWallpaper: mTG_nw_cover_proc(submenu, info); break;
        case kRowCarpet: mTG_nw_carpet_proc(submenu, info); break;
        default: break;
    }
}

void mTG_nw_select_this_proc(Submenu* submenu, Menu_info* info) {
    // The opener's answer is the slot byte; the item field gets 0xFFFF because no item number is
    // looked up for a design slot.
    submenu->selected_list[0].item = 0xFFFF;
    submenu->selected_list[0].slot = static_cast<u8>(cursor_slot(submenu));
    submenu->selected_count = 1;
    mTG_close_window(submenu, info, 1);
}

void mTG_nw_st_umbrella_proc(Submenu* submenu, Menu_info* info) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    const u16 equip = priv->equip;
    const bool design_umbrella = equip >= kDesignUmbrella && equip <= kDesignUmbrella + 7;
    // A pocket is needed only when something other than a design umbrella is in the hand. With
    // full pockets and 0x2226 held, the range 0x2224 to 0x222B matches and the command goes on; an
    // ordinary tool would bring the warning.
    if (!has_empty_pocket(priv) && equip != 0 && !design_umbrella) {
        mTG_open_warning_window(submenu, info, kWarnNoPocket);
        return;
    }
    hand_to_player(submenu, static_cast<u16>(kDesignUmbrella + image_no(submenu)));
    mTG_return_tag_init(submenu, 0, 0);
    // Request 1 stands for the held item; the wear command uses 2 for the clothes.
    submenu->overlay->pl_change_req = 1;
    if (submenu->overlay->hand_ovl != nullptr) submenu->overlay->hand_ovl->wait_timer = 14;
    sAdo_SysTrgStart(94);
}

void mTG_nw_st_wear_proc(Submenu* submenu, Menu_info* info) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    // Worn designs share the one number 0xFE23, whatever their image, so putting one design on
    // over another needs no free pocket. Other clothes do need one.
    if (!has_empty_pocket(priv) && priv->cloth != kWornDesign) {
        mTG_open_warning_window(submenu, info, kWarnNoPocket);
        return;
    }
    hand_to_player(submenu, kWornDesign);
    mTG_return_tag_init(submenu, 0, 0);
    submenu->overlay->pl_change_req = 2;
    sAdo_SysTrgStart(284);
}

void mTG_stick_select_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], kSelPattern);
    sAdo_SysTrgStart(51);
}

void mTG_next_open_needlework_sel_stick_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    const s32 scene = Save_Get(scene_no);
    const bool field_room = (mFI_GetFieldId() & 0xF000) == 0x1000;
    // Scenes 42 to 45 get the other list even when the field id is in the 0x1000 class. Field
    // 0x1003 with scene 20 opens the own room's list, with scene 43 the other one.
    const bool own_room = field_room && (scene == 47 || scene < 42 || scene > 45);
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], own_room ? kSelStickMyRoom : kSelStickOtherRoom);
    sAdo_SysTrgStart(51);
}

void mTG_next_open_needlework_sel_put_proc(Submenu* submenu, Menu_info* info) {
    Tag_Overlay* tag = tag_of(submenu);
    mTG_chg_tag_func2(submenu, info, &tag->tags[tag->sel_tag], kSelPut);
    sAdo_SysTrgStart(51);
}

// Turns the marks of both windows into two masks with equally many bits. If either side has no
// mark there is nothing to pair, so only the refusal sound plays and the exchange state is left
// alone.
void mTG_change_original_proc(Submenu* submenu, Menu_info*) {
    Tag_Overlay* tag = tag_of(submenu);
    Needlework_Overlay* nw = submenu->overlay->needlework_ovl;
    Cporiginal_Overlay* co = submenu->overlay->cporiginal_ovl;
    const u16 nw_marks = nw != nullptr ? nw->mark_bits : 0;
    const u16 co_marks = co != nullptr ? co->marks : 0;
    const s32 n = mark_count(nw_marks, 8), c = mark_count(co_marks, 12);
    if (n == 0 || c == 0) {
        sAdo_SysTrgStart(4106);
    } else {
        const s32 pairs = n < c ? n : c;
        // With 3 own marks and 5 card marks there are 3 pairs, so the card side keeps its three
        // lowest marks and the two highest are dropped.
        tag->orig_mask_nw = keep_lowest(nw_marks, 8, pairs);
        tag->orig_mask_co = keep_lowest(co_marks, 12, pairs);
        // These are the numbers of places in each mask, not the number of pairs.
        tag->orig_count_nw = 8;
        tag->orig_count_co = 12;
        tag->orig_state = 1;
        sAdo_SysTrgStart(2);
    }
    // Both sides lose their marks whether or not the exchange started. The masks were copied
    // above, so clearing here does not disturb them.
    if (nw != nullptr) nw->mark_bits = 0;
    if (co != nullptr) co->marks = 0;
    mTG_return_tag_init(submenu, 0, 0);
}

void mTG_cp_data_delete_proc(Submenu*, Menu_info*) {}
