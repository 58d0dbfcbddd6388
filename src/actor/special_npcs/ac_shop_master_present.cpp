// What the clerk hands across the counter: the balloon of a sale day, the
// present of an accepted item password and a new version of a piece of
// music. Each goes into the pockets first; the hand-over item only shows it
// passing from his hand to the player's.
#include "actor/special_npcs/ac_shop_master.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"

namespace {

// Moves a gift from clerk to player in stages: wait for a cue, store the item in the pockets,
// bring a hand-over item into his hand, hold it out and wait until it is gone. The three flows for
// balloon, password present and music share take_out and differ in the item, its wrapping and the
// action that follows. Progress is held in npc.handover_item, which must be null when a flow
// begins, and in the clip's holder. The message window is locked when the item is stored, so the
// text can't run ahead of the hand-over.
enum : u16 { kBalloon = 0x2244 };
enum : u8 { kBalloonGiven = 0x08 };  // npc_talk_flags: the balloon went out this game

Msg_window* win() { return mMsg_Get_base_window_p(); }
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
void clear_handover_value() { mDemo_Set_OrderValue(4, 1, 0); }
void take_out_sound(Shop_clerk_actor* clerk) { sAdo_OngenTrgStart(105, &clerk->npc.actor.world.position); }

// The take-out step: the item appears in his hand, and once the take-out
// animation has ended he holds it out.
void take_out(Shop_clerk_actor* clerk, Game_play* play, u16 item, s32 flag, s32 next, bool music) {
    HandOverItem_clip* clip = hand_clip();
    if (clip == nullptr || clip->birth_proc == nullptr || clip->chg_request_mode_proc == nullptr) return;
    Actor* actor = &clerk->npc.actor;
    if (clerk->npc.handover_item == nullptr) {
        Actor* born = clip->birth_proc(item, 7, flag, actor);
        if (born == nullptr) return;  // another hand-over still runs: try again next frame
        clip->chg_request_mode_proc(actor, aHOI_REQUEST_TRANSFER);
        clerk->npc.handover_item = born;
        // Cleared only once the item exists. If the birth fails, the next frame still needs
        // music_item to try again.
        if (music) clerk->music_item = 0;
        return;
    }
    // Both conditions are needed: the clip serves one holder at a time, and it must be this clerk
    // before he can be told to hold the item out.
    if (clerk->npc.anime_state == 1 && clip->holder == actor) {
        clip->chg_request_mode_proc(actor, aHOI_REQUEST_TRANS_WAIT);
        aNSC_setupAction(clerk, play, next);
    }
}

// Turns false as soon as this clerk no longer holds the item, even if the player now does.
// released() waits for more, namely that nobody holds it. Without a clip both let the flow go on.
bool held_by(const Shop_clerk_actor* clerk) {
    const HandOverItem_clip* clip = hand_clip();
    return clip != nullptr && clip->holder == &clerk->npc.actor;
}
bool released() {
    const HandOverItem_clip* clip = hand_clip();
    return clip == nullptr || clip->holder == nullptr;
}

// A value of 2 is the cue, and the next action is the following number, so each start wait must
// stand directly before its next step.
void wait_handover_cue(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_handover_value() == 2) aNSC_setupAction(clerk, play, clerk->clerk_action + 1);
}

}  // namespace

u16 aNSC_handover_value(void) { return mDemo_Get_OrderValue(4, 1); }

// Gives 1 only for shop status 1, a balloon not yet given and a free pocket. The pocket is tested
// here because the later step doesn't look at whether storing worked.
s32 aNSC_check_present_balloon(void) {
    const Private_info* priv = common_data.now_private;
    return common_data.shop_status == 1 && (common_data.npc_talk_flags & kBalloonGiven) == 0 && priv != nullptr &&
                   mPr_GetPossessionItemIdx(priv, 0) != -1
               ? 1
               : 0;
}

s32 aNSC_music_giver(u16 npc_id) {
    if (npc_id == 0xD026) return 2;
    if (npc_id == 0xD037) return 1;
    return 0;
}

// ---- the balloon ----

void aNSC_present_balloon_start_wait_init(Shop_clerk_actor*, Game_play*) { common_data.npc_talk_flags |= kBalloonGiven; }
void aNSC_present_balloon_start_wait(Shop_clerk_actor* clerk, Game_play* play) { wait_handover_cue(clerk, play); }

void aNSC_present_balloon_trans_move_init(Shop_clerk_actor* clerk, Game_play*) {
    // The cue of 2 has been used; left standing, it would start the next wait at once.
    clear_handover_value();
    aNSC_set_walk_spd(clerk);
    if (Private_info* priv = common_data.now_private) {
        // One of eight items in a row: fqrand() at 0.5 gives 8 * 0.5 = 4, so 0x2244 + 4 = 0x2248.
        mPr_SetFreePossessionItem(priv, static_cast<u16>(kBalloon + static_cast<s32>(8.0f * fqrand())), 1);
    }
    mMsg_Set_LockContinue(win());
}

// He walks towards larger z until he passes the greeting line, is set exactly on it and goes on to
// the take-out at 18.
void aNSC_present_balloon_trans_move(Shop_clerk_actor* clerk, Game_play* play) {
    Actor* actor = &clerk->npc.actor;
    const f32 line = aNSC_floor_of(clerk).greeting_z;
    if (actor->world.position.z > line) {
        actor->world.position.z = line;
        aNSC_setupAction(clerk, play, 18);
    }
}

void aNSC_present_balloon_trans_takeout_init(Shop_clerk_actor* clerk, Game_play*) {
    // Makes the zone he stands in his target as well, so that he has nowhere further to go while
    // handing over.
    clerk->target_zone = clerk->zone;
    aNSC_set_stop_spd(clerk);
    take_out_sound(clerk);
}

// Whatever balloon went into the pockets, the hand shows the first one.
void aNSC_present_balloon_trans_takeout(Shop_clerk_actor* clerk, Game_play* play) {
    take_out(clerk, play, kBalloon, aHOI_WRAP_PRESENT, 19, false);
}

void aNSC_present_balloon_trans_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (!held_by(clerk)) aNSC_setupAction(clerk, play, 20);
}

// Lets the next hand-over create its own item in take_out.
void aNSC_present_balloon_end_wait_init(Shop_clerk_actor* clerk, Game_play*) { clerk->npc.handover_item = nullptr; }

void aNSC_present_balloon_end_wait(Shop_clerk_actor* clerk, Game_play* play) {
    // The window stays locked until the item has left both hands.
    if (!released()) return;
    mMsg_Unset_LockContinue(win());
    aNSC_setupAction(clerk, play, 2);
}

// ---- a password's present ----

void aNSC_pc_present_start_wait(Shop_clerk_actor* clerk, Game_play* play) { wait_handover_cue(clerk, play); }

// The present comes from the record filled by the password check, and take_out reads it again, so
// the record must not change between the two. The head setting of 3 is kept until
// aNSC_pc_present_end_wait_init puts it back to 0.
void aNSC_pc_present_trans_takeout_init(Shop_clerk_actor* clerk, Game_play*) {
    clear_handover_value();
    take_out_sound(clerk);
    if (Private_info* priv = common_data.now_private) mPr_SetFreePossessionItem(priv, clerk->pw_record.present, 1);
    mMsg_Set_LockContinue(win());
    clerk->npc.head_fix = 3;
}

void aNSC_pc_present_trans_takeout(Shop_clerk_actor* clerk, Game_play* play) {
    take_out(clerk, play, clerk->pw_record.present, aHOI_WRAP_PRESENT, 68, false);
}

void aNSC_pc_present_trans_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (!held_by(clerk)) aNSC_setupAction(clerk, play, 69);
}

void aNSC_pc_present_end_wait_init(Shop_clerk_actor* clerk, Game_play*) {
    clerk->npc.handover_item = nullptr;
    clerk->npc.head_fix = 0;
}

void aNSC_pc_present_end_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (!released()) return;
    mMsg_Unset_LockContinue(win());
    aNSC_setupAction(clerk, play, 23);
}

// ---- music ----

void aNSC_ms_present_start_wait(Shop_clerk_actor* clerk, Game_play* play) { wait_handover_cue(clerk, play); }

// The music is stored before take_out runs, since take_out clears music_item once the item is in
// his hand. It is stored with 0, in line with the unwrapped item shown, where the other two flows
// use 1 and a wrapped one.
void aNSC_ms_present_trans_takeout_init(Shop_clerk_actor* clerk, Game_play*) {
    clear_handover_value();
    if (Private_info* priv = common_data.now_private) mPr_SetFreePossessionItem(priv, clerk->music_item, 0);
    mNT_present_new_music_live_version(aNSC_music_giver(clerk->npc.actor.fg_name));
    mMsg_Set_LockContinue(win());
    take_out_sound(clerk);
}

void aNSC_ms_present_trans_takeout(Shop_clerk_actor* clerk, Game_play* play) {
    take_out(clerk, play, clerk->music_item, aHOI_WRAP_NONE, 79, true);
}

// The hand-over item lets the window go itself once it has finished.
void aNSC_ms_present_trans_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (held_by(clerk)) return;
    // This flow has no separate end step, so the pointer is reset here.
    clerk->npc.handover_item = nullptr;
    aNSC_setupAction(clerk, play, 23);
}
