// The present demo (see ac_present_demo.h).
#include "actor/structures/ac_present_demo.h"

#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "player_records/m_lighthouse.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "submenu/m_submenu.h"
#include "villagers/m_birthday.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_default.h"
#include "pc_main.h"
#include "player_records/m_private_types.h"

// Runs the demo as a four-stage state machine: each stage has an init that runs on entry and a
// process that the move method calls every frame. The first stage picks the occasion and makes the
// visitor, the second waits for the player to come out, the third waits for the visitor to set
// handed to 1, and the last waits until visitor is null, then settles the records and deletes the
// actor. Player requests and occasion checks go through two replaceable tables of function
// pointers.
aPRD_player_lib aPRD_player = {
    mPlib_check_player_actor_main_index_OutDoorMove2,
    mPlib_request_main_demo_wait_type1,
    mPlib_request_main_wait_type3,
    mPlib_request_main_demo_get_golden_item2_type1,
};
const aPRD_player_lib aPRD_player_default = aPRD_player;
// aPRD_setup_present calls these entries without a null check, unlike the ones in aPRD_player, so
// a replacement table has to fill them.
aPRD_occasions aPRD_occasion = {mBm_check_birthday, mSC_LightHouse_Event_Check, mSC_LightHouse_Event_Present_Item,
                                mSM_CHECK_ALL_FISH_GET, mSM_CHECK_ALL_INSECT_GET};
const aPRD_occasions aPRD_occasion_default = aPRD_occasion;

namespace {

Private_info* me() { return common_data.now_private; }

u16 birthday_villager() { return me() != nullptr ? me()->present_state : 0; }

// The mask NPC takes the looks of the visitor. Registered once: every
// registration takes a slot of the mask table, and the NPC clip may refuse
// for many frames.
bool setup_present_npc_info(Present_Demo_actor* d) {
    if (d->prepared) return true;
    if (d->present_kind == aPRD_KIND_BIRTHDAY) {
        if (mNpc_GetSameMaskNpc(aPRD_MASK_NPC) != nullptr) return true;
        const u16 villager = birthday_villager();
        // The top four bits have to be 0xE: 0xE012 >> 12 is 0xE and goes on, while 0xD06E >> 12 is
        // 0xD and makes first_set delete the actor.
        if ((villager >> 12) != 0xE) return false;
        mNpc_RegistMaskNpc(aPRD_MASK_NPC, villager, 0);
        d->prepared = 1;
        return true;
    }
    mNpc_RegistMaskNpc(aPRD_MASK_NPC, aPRD_TOWN_FIGURE, 0);
    d->prepared = 1;
    return true;
}

// The choice is made once, on entry to the first stage. Later stages read the stored kind, so a
// change in the records during the demo doesn't alter how it ends.
void first_set_init(Present_Demo_actor* d, Game_play*) {
    const aPRD_present p = aPRD_setup_present();
    d->present_kind = p.kind;
    d->present_item = p.item;
    pc_log("[PC] present demo: kind %d, item %04X\n", (int)p.kind, (unsigned)p.item);
}

void first_set(Present_Demo_actor* d, Game_play* play) {
    // A visitor from another town has no house here to be waited at.
    if (common_data.player_no >= PLAYER_NUM) {
        Actor_delete(&d->actor);
        return;
    }
    if (!setup_present_npc_info(d)) {
        // A birthday without a villager named brings nobody.
        Actor_delete(&d->actor);
        return;
    }
    Npc_clip* npc = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (npc == nullptr || npc->setupActor_proc == nullptr) return;
    if (npc->setupActor_proc(play, aPRD_MASK_NPC, -1, -1, -1, play->block_table.block_x, play->block_table.block_z, 6,
                             6) != 1) {
        return;
    }
    // The visitor is looked up by its mask number because setupActor_proc returns a status, not
    // the actor. The stage moves on only with a pointer in hand, since the last stage takes a null
    // visitor for one that has gone.
    d->visitor = Actor_info_fgName_search(&play->actor_info, aPRD_MASK_NPC, ACTOR_PART_NPC);
    if (d->visitor != nullptr) aPRD_setupAction(d, play, aPRD_ACT_PL_COME_OUT_WAIT);
}

void come_out_wait_init(Present_Demo_actor*, Game_play* play) { play->submenu_refuse = 1; }

void come_out_wait(Present_Demo_actor* d, Game_play* play) {
    if (aPRD_player.out_door_move != nullptr && aPRD_player.out_door_move(play)) return;
    aPRD_setupAction(d, play, aPRD_ACT_PRESENT_WAIT);
}

void present_wait_init(Present_Demo_actor* d, Game_play* play) {
    if (aPRD_player.demo_wait != nullptr) aPRD_player.demo_wait(play, 0, &d->actor);
}

void present_wait(Present_Demo_actor* d, Game_play* play) {
    if (d->handed == 1) aPRD_setupAction(d, play, aPRD_ACT_RETIRE_NPC_WAIT);
}

void retire_npc_wait(Present_Demo_actor* d, Game_play* play) {
    if (d->visitor != nullptr) return;
    play->submenu_refuse = 0;
    // Birthday, fish and insects each leave a mark so that aPRD_setup_present doesn't choose them
    // again: present_state goes to 0 or the trophy is set. The lighthouse kinds and no kind record
    // nothing here and only give the player back.
    switch (d->present_kind) {
        case aPRD_KIND_BIRTHDAY:
            if (me() != nullptr) me()->present_state = 0;
            if (aPRD_player.wait != nullptr) aPRD_player.wait(play);
            break;
        case aPRD_KIND_FISH:
            mSC_trophy_set(aPRD_FISH_TROPHY);
            if (aPRD_player.golden_item != nullptr) aPRD_player.golden_item(play, 2);
            break;
        case aPRD_KIND_INSECT:
            mSC_trophy_set(aPRD_INSECT_TROPHY);
            if (aPRD_player.golden_item != nullptr) aPRD_player.golden_item(play, 1);
            break;
        default:
            if (aPRD_player.wait != nullptr) aPRD_player.wait(play);
            break;
    }
    pc_log("[PC] present demo: over\n");
    Actor_delete(&d->actor);
}

const aPRD_PROC kProcess[aPRD_ACT_NUM] = {first_set, come_out_wait, present_wait, retire_npc_wait};
// The last two stages share an init, so the player's demo wait is asked for again once the present
// has been handed over.
const aPRD_PROC kInit[aPRD_ACT_NUM] = {first_set_init, come_out_wait_init, present_wait_init, present_wait_init};

void aPRD_actor_ct(Actor* actor, Game_play* play) {
    Present_Demo_actor* d = reinterpret_cast<Present_Demo_actor*>(actor);
    mDemo_clip_publish(&d->clip, CLIP_DEMO2, actor, aPRD_DEMO_KIND);
    d->visitor = nullptr;
    d->handed = 0;
    d->prepared = 0;
    aPRD_setupAction(d, play, aPRD_ACT_FIRST_SET);
}

void aPRD_actor_dt(Actor* actor, Game_play*) {
    mDemo_clip_withdraw(&reinterpret_cast<Present_Demo_actor*>(actor)->clip, CLIP_DEMO2);
}

void aPRD_actor_move(Actor* actor, Game_play* play) {
    Present_Demo_actor* d = reinterpret_cast<Present_Demo_actor*>(actor);
    if (d->process != nullptr) d->process(d, play);
}

}  // namespace

// The first match wins: birthday, lighthouse, fish, insects. Lighthouse answers 1 to 4 end the
// search, so with answer 4 a complete fish collection isn't looked at; other answers go on. The
// kinds don't follow the answers in order: answer 2 gives kind 5 and answer 3 gives kind 4.
aPRD_present aPRD_setup_present(void) {
    const aPRD_occasions& o = aPRD_occasion;
    if (o.birthday(-1) && birthday_villager() != 0) return {aPRD_KIND_BIRTHDAY, aPRD_BIRTHDAY_ITEM};
    const s32 player = common_data.player_no;
    switch (o.lighthouse(player)) {
        case 1:
            return {aPRD_KIND_LIGHTHOUSE_1, o.lighthouse_item(player)};
        case 2:
            return {aPRD_KIND_LIGHTHOUSE_2, 0};
        case 3:
            return {aPRD_KIND_LIGHTHOUSE_3, o.lighthouse_item(player)};
        case 4:
            return {aPRD_KIND_NONE, 0};
        default:
            break;
    }
    if (o.all_fish() && !mSC_trophy_get(aPRD_FISH_TROPHY)) return {aPRD_KIND_FISH, aPRD_FISH_ITEM};
    if (o.all_insects() && !mSC_trophy_get(aPRD_INSECT_TROPHY)) return {aPRD_KIND_INSECT, aPRD_INSECT_ITEM};
    return {aPRD_KIND_NONE, 0};
}

// The init runs at once, while the new process is first called at the next move. An action out of
// range changes nothing.
void aPRD_setupAction(Present_Demo_actor* d, Game_play* play, s32 action) {
    if (action < 0 || action >= aPRD_ACT_NUM) return;
    d->action = action;
    d->process = kProcess[action];
    kInit[action](d, play);
}

Actor_profile actor_profile_198 = {
    aPRD_PROFILE_ID, ACTOR_PART_CONTROL, 0, 0x20000010, 0, 3, {}, sizeof(Present_Demo_actor),
    aPRD_actor_ct, aPRD_actor_dt, aPRD_actor_move, nullptr, nullptr,
};
extern Actor_profile Present_Demo_Profile __attribute__((alias("actor_profile_198")));
