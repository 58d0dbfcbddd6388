// What the dispatch may put in front of a requested action: taking out or
// putting away the item in hand, knocking at a door that needs it, and the
// music volume of the insect and fishing actions. Takeout_item and
// Putin_item play the hand's part, then file the request they stepped in
// front of again, unchanged. Also the small answers the player gives the
// submenu and the villagers.
#include "m_player.h"
#include "services/m_lib.h"
#include "m_player_lib.h"

#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_home.h"
#include "save/m_land.h"
#include "sound/m_bgm_pscomp.h"

// Compares how an action treats the item in hand with how the next one does, and returns the index
// of the action to run first, or the next one itself when no detour is needed or accepted. An
// accepted hand detour passes the interrupted index through item_inout_next_index, and its setup
// copies that and the whole request into main_data.item_inout. Each frame of the detour then
// advances an animation and, for a tool, a timer that drives item_scale. When that is done, the
// saved copy goes back through Player_actor_Refile_interrupted_request. The door, music, effect
// and query functions stand apart from this path.
void Player_actor_sound_GASAGOSO(Player_actor* player);

namespace {
// Tools and umbrellas together cover kinds 0 to 54 without overlap: 11 to 50 are umbrellas, the
// rest tools. A negative kind is neither.
bool is_tool(s32 k) { return (k >= 0 && k <= 10) || (k >= 51 && k <= 54); }
bool is_umbrella(s32 k) { return k >= 11 && k <= 50; }

// Used both to file a detour and to give the interrupted request back, so it is also the bar a
// newer request must reach to survive.
constexpr s32 kDetourPriority = 37;

}  // namespace

// Gives the interrupted request back as it was first filed, unless a
// stronger request came in meanwhile.
void Player_actor_Refile_interrupted_request(Player_actor* player, Game_play* play) {
    // Settled first, so that the test below weighs just what is pending now. A pending request at
    // 37 or more, such as a knock at 38, stays; one at 36 is overwritten.
    Player_actor_SettleRequestMainIndexPriority(player);
    if (player->request_pending && player->request_priority >= kDetourPriority) return;
    // The values go back before the index is filed, so the action finds the data it was first
    // asked with.
    player->request = player->main_data.item_inout.saved;
    Player_actor_request_main_index(play, player->main_data.item_inout.next_main_index, kDetourPriority);
}

namespace {

// Must run while player->request still holds the interrupted action's values. The copy in
// main_data keeps them even if another request writes there during the detour.
void setup_detour(Player_actor* player) {
    Player_main_item_inout& d = player->main_data.item_inout;
    d.saved = player->request;
    d.next_main_index = player->item_inout_next_index;
    d.timer = 0.0f;
}

// Puts the model, its animation and its item state in step for one kind. held_item_kind is set
// here because the later frames and the takeout effect choose by it.
void load_hand(Player_actor* player, s32 kind) {
    Player_actor_LoadOrDestruct_Item(player, kind, mPlib_Get_BasicItemAnimeIndex_fromItemKind(kind), 0.5f, 5.0f, -1.0f,
                                     cKF_FRAMECONTROL_REPEAT);
    Player_actor_Set_now_item_main_index(player, Player_actor_Get_BasicItemMainIndex_fromItemKind(kind));
    player->held_item_kind = static_cast<s8>(kind);
}

// Runs after the frame's item_scale is worked out, since Player_actor_Item_main passes it on, for
// instance to the size of the rod's float. The footmark step is skipped when the animation frame
// did not move.
void hand_frame_common(Player_actor* player, Game_play* play, f32 before) {
    if (player->body_skeleton.frame_ctrl.current != before) Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}

s32 request_detour(Game_play* play, s32 index, s32 priority) {
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    // Read before the detour files its own index, while it still names the action being
    // interrupted. A refused detour returns earlier and leaves item_inout_next_index alone.
    player->item_inout_next_index = player->requested_main_index;
    Player_actor_request_main_index(play, index, priority);
    return 1;
}
}  // namespace

// ---- the dispatch's rules --------------------------------------------------------------
s32 Player_actor_CheckAndRequest_ItemInOut(Player_actor* player, Game_play* play, s32 next) {
    // Player_actor_CheckPlayer_AbleOutItem sorts actions by class. A tool is out in class 0 and
    // away in 1 and 2; any other kind is out in 0 and 1 and away in 2. Class 3 on either side
    // means no detour. Going from class 0 to 1 therefore puts a tool away but leaves an umbrella
    // out.
    const s32 kind = Player_actor_Get_ItemKind_fromScene();
    const s32 out_next = Player_actor_CheckPlayer_AbleOutItem(next);
    const s32 out_now = Player_actor_CheckPlayer_AbleOutItem(player->main_index);
    if (player->able_hand_all_item_in_demo || kind < 0 || out_next == 3 || out_now == 3) return next;
    auto putin = [&]() { return Player_actor_request_main_putin_item(play, kDetourPriority); };
    auto takeout = [&]() { return Player_actor_request_main_takeout_item(play, kDetourPriority); };
    if (is_tool(kind)) {
        if ((out_next == 1 || out_next == 2) && out_now == 0) return putin() ? mPlayer_INDEX_PUTIN_ITEM : next;
        if (out_next == 0 && (out_now == 1 || out_now == 2)) return takeout() ? mPlayer_INDEX_TAKEOUT_ITEM : next;
        return next;
    }
    const Player_request_pass& req = player->request.data.pass;
    // The pass values are read just for these two actions, as the same request data means
    // something else for others. If the detour is refused, the rules below still get their turn.
    const bool hides = (next == mPlayer_INDEX_TALK && req.values[1] != 0) ||
                       (next == mPlayer_INDEX_DEMO_WAIT && req.values[0] != 0);
    if (hides && putin()) return mPlayer_INDEX_PUTIN_ITEM;
    // takeout() stands last because it files a request: it may run only once the other conditions
    // hold.
    if (Player_actor_Check_is_demo_mode(player->main_index) && !Player_actor_Check_is_demo_mode(next) &&
        player->unable_hand_item_in_demo && takeout()) {
        return mPlayer_INDEX_TAKEOUT_ITEM;
    }
    if (out_next == 2 && (out_now == 0 || out_now == 1)) return putin() ? mPlayer_INDEX_PUTIN_ITEM : next;
    if ((out_next == 0 || out_next == 1) && out_now == 2) return takeout() ? mPlayer_INDEX_TAKEOUT_ITEM : next;
    return next;
}

// A null door needs no knock. For 0x5800 to 0x5803 the low digit is compared with the player's own
// arrangement index: with index 2, 0x5802 opens without a knock and 0x5801 wants one. During the
// first intro, or when mLd_PlayerManKindCheck answers nonzero, all four want it.
s32 Player_actor_Check_NecessaryDoorKnock(const Door_data* door) {
    if (door == nullptr) return 0;
    const u16 n = door->arg;
    if ((n >> 12) != 5) return 0;
    if (n >= 0x5800 && n <= 0x5803) {
        if (mEv_CheckFirstIntro() || mLd_PlayerManKindCheck()) return 1;
        return n - 0x5800 != mHS_get_arrange_idx(common_data.player_no) ? 1 : 0;
    }
    return (n >= 0x5000 && n <= 0x5100) || n == 0x5851 ? 1 : 0;
}

s32 Player_actor_CheckAndRequest_KnockDoor(Player_actor* player, Game_play* play, s32 index) {
    if (index != mPlayer_INDEX_DOOR || !Player_actor_Check_NecessaryDoorKnock(player->request.door_label)) return index;
    // Copied by value because the knock request writes into the same request data while it still
    // holds a pointer to this position.
    const Player_request_door door = player->request.data.door;  // knocked at where the door stands, facing it
    return Player_actor_request_main_knock_door(play, &door.pos, door.angle, 38) ? mPlayer_INDEX_KNOCK_DOOR : index;
}

// bgm_volume_mode remembers which change is in force, so each start is matched by one end. Going
// from 1 to 2 starts the fishing volume, ends the insect one and stores 2; an unchanged mode calls
// nothing. An index out of range or a running title demo leaves the mode as it was.
void Player_actor_Set_bgm_volume(Player_actor* player, s32 index) {
    if (index < 0 || index >= mPlayer_MAIN_INDEX_NUM || mEv_CheckTitleDemo() > 0) return;
    const s32 d = Player_actor_Get_action_row(index)->music_volume;
    const s32 b = player->bgm_volume_mode;
    if (d == b) return;
    if (d == 1) mBGMPsComp_volume_collect_insects_start();
    else if (d == 2) mBGMPsComp_volume_fishing_start();
    if (b == 1) mBGMPsComp_volume_collect_insects_end();
    else if (b == 2) mBGMPsComp_volume_fishing_end();
    player->bgm_volume_mode = static_cast<u8>(d);
}

// Kinds 9, 10, 51, 52 and the umbrellas return before arg would be read, so they make no effect.
void Player_actor_SetEffect_forTakeout_item(Player_actor* player, Game_play* play) {
    const s32 k = player->held_item_kind;
    s16 arg;
    if (k >= 0 && k <= 8) arg = 1;
    else if (k == 53 || k == 54) arg = 2;
    else return;
    Player_actor_make_effect(play, 86, player->actor.world.position, player->actor.shape_info.rot.y, arg, 0);
}

// ---- Takeout_item ------------------------------------------------------------------------
s32 Player_actor_request_main_takeout_item(Game_play* play, s32 priority) {
    return request_detour(play, mPlayer_INDEX_TAKEOUT_ITEM, priority);
}

void Player_actor_setup_main_Takeout_item(Player_actor* player, Game_play* play) {
    // The kind follows the action now starting, while the putting away asks the submenu for it.
    const s32 k = Player_actor_Get_ItemKind(player, player->requested_main_index);
    setup_detour(player);
    load_hand(player, k);
    if (is_umbrella(k)) {
        // Set before Player_actor_Get_umbrella_p, which is called for this request. An umbrella
        // has full scale from the start; other items begin at 0 and grow in the main step.
        player->umbrella_request = 1;
        Player_actor_Get_umbrella_p(player, play);
        Player_actor_InitAnimation_Base2(player, play, 17, 17, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP, 0);
        player->item_scale = 1.0f;
    } else {
        Player_actor_InitAnimation_Base3(player, play, 14, 14, 0.5f, 9.0f, cKF_FRAMECONTROL_STOP, 0);
        player->item_scale = 0.0f;
    }
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_GASAGOSO(player);
}

void Player_actor_main_Takeout_item(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_main_item_inout& d = player->main_data.item_inout;
    const s32 chosen = Player_actor_Get_ItemKind_from_submenu();
    // A tool stays at scale 0 until the timer reaches 36, then grows to full size by 54. The timer
    // stops there, which keeps the scale at its last value.
    if (!is_umbrella(chosen) && d.timer < 54.0f) {
        d.timer += 1.0f;
        if (d.timer >= 36.0f) {
            player->item_scale = get_percent_forAccelBrake(d.timer, 36.0f, 54.0f, 0.0f, 0.0f);
            const s32 pose = mPlib_Get_BasicPlayerAnimeIndex_fromItemKind(player->held_item_kind);
            // Compared with the current animation so that the holding pose starts once, not afresh
            // on each of the remaining frames. A negative pose leaves the body as it is.
            if (pose >= 0 && player->body_anime_index != pose) {
                s32 table = mPlib_Get_BasicPartTableIndex_fromAnimeIndex(pose);
                if (table < 0) table = 0;
                Player_actor_InitAnimation_Base1(player, play, pose, pose, 1.0f, 1.0f, 0.5f, 9.0f, table);
            }
        }
    }
    hand_frame_common(player, play, before);
    // An umbrella waits for its animation to end. Other items go by the timer alone, since their
    // animation may be changed on the way.
    if (is_umbrella(chosen) ? end != 0 : d.timer >= 54.0f) Player_actor_Refile_interrupted_request(player, play);
}

void Player_actor_settle_main_Takeout_item(Player_actor* player, Game_play* play) {
    Player_actor_SetEffect_forTakeout_item(player, play);
}

// ---- Putin_item --------------------------------------------------------------------------
s32 Player_actor_request_main_putin_item(Game_play* play, s32 priority) {
    return request_detour(play, mPlayer_INDEX_PUTIN_ITEM, priority);
}

void Player_actor_setup_main_Putin_item(Player_actor* player, Game_play* play) {
    const s32 k = Player_actor_Get_ItemKind_from_submenu();
    setup_detour(player);
    load_hand(player, k);
    if (is_umbrella(k)) {
        // An umbrella already out is told to change to mode 2 through the tools clip, if the clip
        // and its function are there. With none out, the same 2 goes into umbrella_request before
        // one is asked for.
        if (player->umbrella_actor != nullptr) {
            auto* tools = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
            if (tools != nullptr && tools->chg_request_mode_proc != nullptr) {
                tools->chg_request_mode_proc(&player->actor, player->umbrella_actor, 2);
            }
        } else {
            player->umbrella_request = 2;
            Player_actor_Get_umbrella_p(player, play);
        }
        Player_actor_InitAnimation_Base2(player, play, 74, 74, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP, 0);
    } else {
        Player_actor_InitAnimation_Base2(player, play, 14, 14, 1.0f, 1.0f, 0.5f, 9.0f, cKF_FRAMECONTROL_STOP, 0);
    }
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_GASAGOSO(player);
}

void Player_actor_main_Putin_item(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_main_item_inout& d = player->main_data.item_inout;
    // Shrinks from the first frame and reaches 0 at 18. Unlike the taking out, the action lasts
    // until the animation ends, so the item may be gone some frames earlier.
    if (!is_umbrella(player->held_item_kind) && d.timer < 18.0f) {
        d.timer += 1.0f;
        player->item_scale = 1.0f - get_percent_forAccelBrake(d.timer, 0.0f, 18.0f, 0.0f, 0.0f);
    }
    hand_frame_common(player, play, before);
    if (end) Player_actor_Refile_interrupted_request(player, play);
}

// ---- small answers -----------------------------------------------------------------------
s32 Player_actor_check_item_is_fish(u16 item) { return item >= 0x2300 && item <= 0x23FF ? 1 : 0; }

// Distance in the ground plane only, height ignored. 900 is 30 squared and the test is strict: an
// offset of 18 and 24 gives 324 + 576 = 900 and does not count.
s32 Player_actor_SearchPosition_npc_forStand(Game_play* play, const xyz_t* pos) {
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
        const f32 dx = a->world.position.x - pos->x;
        const f32 dz = a->world.position.z - pos->z;
        if (dx * dx + dz * dz < 900.0f) return 1;
    }
    return 0;
}

s32 Player_actor_CheckScene_AbleSubmenu(void) {
    const s32 scene = Save_Get(scene_no);
    // Scenes outside 0 to 52 are refused before the switch, whose default would otherwise allow
    // them.
    if (scene < 0 || scene > 52) return 0;
    switch (scene) {
    case 15: case 16: case 19: case 27: case 28: case 33: case 34: case 49: return 0;
    default: return 1;
    }
}
