// Showing a wallpaper or carpet in the shop room and trying clothes on
// before a purchase, and putting the room or the mannequin back after the
// answer.
#include "actor/special_npcs/ac_shop_master.h"

#include "actor/structures/ac_shop_indoor.h"
#include "actor/structures/ac_shop_manekin.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "player_records/m_private_types.h"

namespace {

// Lets the customer see goods before paying: wallpaper or carpet is put up in the room, clothes
// are tried on by the player. The show-item check turns the menu answer into a room change or a
// bare mannequin, sets show_item_flag and picks the next message and action. For clothes, the two
// cloth waits then follow the player into and out of the changing action while the message is
// locked. aNSC_put_back_shown undoes the display while show_item_flag is 1, and reads talk_item to
// know what to undo.
Msg_window* win() { return mMsg_Get_base_window_p(); }
s32 category_of(u16 item) { return (item >> 12) == 2 ? (item >> 8) & 0xF : -1; }
const Shop_Indoor_clip* indoor() { return static_cast<const Shop_Indoor_clip*>(CLIP(CLIP_SHOP_INDOOR)); }
const Shop_Manekin_clip* manekin() { return static_cast<const Shop_Manekin_clip*>(CLIP(CLIP_SHOP_MANEKIN)); }

// Rows 0 and 1 serve wallpaper and carpet, rows 2 and 3 the same pair at shop level 3. One index
// reads both tables, so their rows must stay paired.
const f32 pcenter[4][3] = {{160, 85, 180}, {160, 60, 285}, {160, 85, 260}, {160, 60, 365}};
const f32 peye[4][3] = {{160, 235, 900}, {160, 475, 840}, {160, 285, 980}, {160, 475, 920}};

void aNSC_request_show_camera(Game_play* play, s32 kind) {
    xyz_t centre, eye;
    aNSC_show_camera_pos(aNSC_show_camera_row(kind), &centre, &eye);
    Camera2_request_BuySikimono_WallPaper(play, &centre, &eye);
}

void show_talk_setup(Actor* actor, s32 camera, s32 msg) {
    Shop_clerk_actor* clerk = reinterpret_cast<Shop_clerk_actor*>(actor);
    aNSC_set_item_str(clerk);
    aNSC_set_player_angle();
    mDemo_Set_camera(camera);
    mDemo_Set_msg_num(aNSC_get_msg_no(clerk, msg));
}

}  // namespace

// At level 3 a carpet (kind 1) gives row 3; at other levels it gives row 1.
s32 aNSC_show_camera_row(s32 kind) { return mSP_GetShopLevel() == 3 ? kind + 2 : kind; }

void aNSC_show_camera_pos(s32 row, xyz_t* centre, xyz_t* eye) {
    // An unknown row falls back to 0, which keeps both table reads in bounds.
    if (row < 0 || row > 3) row = 0;
    *centre = {pcenter[row][0], pcenter[row][1], pcenter[row][2]};
    *eye = {peye[row][0], peye[row][1], peye[row][2]};
}

void aNSC_set_talk_info_show_item(Actor* actor) { show_talk_setup(actor, 1, 40); }
void aNSC_set_talk_info_show_cloth(Actor* actor) { show_talk_setup(actor, 14, 18); }

void aNSC_show_item_check_init(Shop_clerk_actor* clerk, Game_play*) { aNSC_set_stop_spd(clerk); }

// Waits for the message to reach its continue point. An answer outside 0 to 2 returns with nothing
// changed, so the next call looks again.
void aNSC_show_item_check(Shop_clerk_actor* clerk, Game_play* play) {
    if (!aNSC_at_continue()) return;
    s32 msg, next;
    switch (aNSC_choice()) {
        case 0:
            msg = 32;
            next = 40;
            break;
        case 1: {
            const s32 category = category_of(clerk->talk_item);
            if (category == 4) {
                if (manekin() != nullptr && manekin()->change2naked_proc != nullptr) {
                    manekin()->change2naked_proc(clerk->talk_item_ut_x, clerk->talk_item_ut_z);
                }
                // The cloth path goes through action 47 first, so the action to resume is parked
                // here for aNSC_chg_cloth_end_wait; the room path goes to 38 directly.
                clerk->next_action = 38;
                clerk->player_cloth = common_data.now_private != nullptr ? common_data.now_private->cloth : 0;
                clerk->change_cloth = clerk->talk_item;
                msg = 19;
                next = 47;
            } else {
                const Shop_Indoor_clip* c = indoor();
                if (category == 7) {
                    if (c != nullptr && c->change_wall_proc != nullptr) c->change_wall_proc(clerk->talk_item);
                    aNSC_request_show_camera(play, 0);
                } else {
                    // Any category other than 4 and 7 lands here and is treated as a carpet.
                    if (c != nullptr && c->change_carpet_proc != nullptr) c->change_carpet_proc(clerk->talk_item);
                    aNSC_request_show_camera(play, 1);
                }
                msg = 41;
                next = 38;
            }
            clerk->show_item_flag = 1;
            break;
        }
        case 2:
            msg = 31;
            next = 41;
            break;
        default: return;
    }
    mMsg_Set_ForceNext(win());
    aNSC_continue_with(clerk, msg);
    aNSC_setupAction(clerk, play, next);
}

void aNSC_chg_cloth_start_wait_init(Shop_clerk_actor*, Game_play*) { mMsg_Set_LockContinue(win()); }

void aNSC_chg_cloth_start_wait(Shop_clerk_actor* clerk, Game_play* play) {
    // Tested before the request, so the request is repeated on each call until the player has
    // entered main index 102.
    if (mPlib_get_player_actor_main_index(play) == 102) {
        aNSC_setupAction(clerk, play, 48);
        return;
    }
    const u16 cloth = clerk->change_cloth;
    u16 index = 0;
    // Cloth items map to their offset, so 0x2410 gives index 0x10. Item 0xFE23 takes its index
    // from the player's record, and anything else keeps 0.
    if (cloth >= 0x2400 && cloth <= 0x24FE) {
        index = static_cast<u16>(cloth - 0x2400);
    } else if (cloth == 0xFE23 && common_data.now_private != nullptr) {
        index = common_data.now_private->cloth_idx;
    }
    mPlib_request_main_change_cloth_forNPC_type1(play, cloth, index, 1);
}

void aNSC_chg_cloth_end_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (mPlib_get_player_actor_main_index(play) == 102) return;
    // Releases the lock taken in aNSC_chg_cloth_start_wait_init; without it the talk could not go
    // on.
    mMsg_Unset_LockContinue(win());
    aNSC_setupAction(clerk, play, clerk->next_action);
}

void aNSC_put_back_shown(Shop_clerk_actor* clerk, Game_play* play) {
    if (clerk->show_item_flag != 1) return;
    if (category_of(clerk->talk_item) == 4) {
        const Private_info* priv = common_data.now_private;
        const bool fails = !mSP_money_check(static_cast<u32>(clerk->item_price)) || priv == nullptr ||
                           mPr_GetPossessionItemIdx(priv, 0) < 0;
        // The mannequin is dressed again when the purchase cannot go through (money, record or
        // empty pocket lacking) or action 41 is running. Otherwise it stays bare, and the flag is
        // cleared either way.
        if (fails || clerk->clerk_action == 41) {
            if (manekin() != nullptr && manekin()->naked2cloth_proc != nullptr) {
                manekin()->naked2cloth_proc(clerk->talk_item_ut_x, clerk->talk_item_ut_z);
            }
        }
        clerk->show_item_flag = 0;
        return;
    }
    const Shop_Indoor_clip* c = indoor();
    if (c == nullptr) return;
    if (c->change2default_proc != nullptr) c->change2default_proc();
    Camera2_Inter_set_reverse_mode(play);
    clerk->show_item_flag = 0;
}
