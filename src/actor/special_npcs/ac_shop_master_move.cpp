// The clerk on the shop floor: the choice between standing, walking and
// running towards the player, the turn on the spot, and the walk from zone
// centre to zone centre.
#include "actor/special_npcs/ac_npc_mamedanuki.h"

#include "camera_events/m_demo.h"

#include "collision/m_collision_obj.h"
#include "graphics/sys_math3d.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

// Decides how the clerk follows the player: stand, walk or run, and towards which zone centre.
// While an action runs, a pending message is handled first, then the wanted action is worked out
// from a snapshot of the situation. If it differs from the current one it is set up, and if not
// the clerk just turns a step further. target_zone carries the route from call to call, one
// neighbouring zone after another. A player too far to the side sends the standing clerk into a
// separate turning action, which hands back to standing.
bool aNSC_beyond_quarter(s16 facing, s16 to_player) {
    // The subtraction wraps at 16 bits, so the short way round is measured: from 0x7000 to -0x7000
    // it gives 0x2000, which is less than a quarter turn.
    const s16 diff = static_cast<s16>(static_cast<u16>(to_player) - static_cast<u16>(facing));
    return diff > 0x4000 || diff < -0x4000;
}

// The order of the tests is the priority: contact stops the clerk even when there is no player,
// and closeness wins over the zones. In the player's own zone a distance of 50 gives 80, 75 gives
// 81 and 120 gives 83, or 81 if the shop was forced open.
s32 aNSC_choose_move(const aNSC_move_view& v, s32* target) {
    *target = aNSC_TARGET_KEEP;
    if (v.contact) return 80;
    if (!v.has_player) return v.current;
    if (v.safe_zone) return 80;
    if (v.player_dist < 60.0f || v.talk_start_timer == 0) return 80;
    const bool walk = v.player_dist < 90.0f || v.forced_open;
    if (v.player_zone == v.zone) {
        *target = aNSC_TARGET_OWN;
        return walk ? 81 : 83;
    }
    // A clerk already on the way between zones keeps the target, so switching between 82 and 84
    // does not restart the route; aNSC_search_player2 moves it on.
    if (v.current != 82 && v.current != 84) *target = aNSC_TARGET_NEXT;
    return walk ? 82 : 84;
}

s32 aNSC_decide_next_move_act(Shop_clerk_actor* clerk, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    // Starts with all fields zero, so those filled in for the two-clerk shop alone read as false
    // or 0 elsewhere.
    aNSC_move_view v{};
    v.contact = (clerk->npc.col_pipe.base.oc_flags & ClObj_OC_HIT) != 0;
    v.has_player = player != nullptr;
    v.safe_zone = player != nullptr && aNSC_check_safe_zone(clerk->shop, clerk->zone, player->world.position.z);
    v.player_dist = clerk->npc.actor.player_dist_xz;
    v.talk_start_timer = clerk->talk_start_timer;
    v.zone = clerk->zone;
    v.player_zone = clerk->player_zone;
    v.forced_open = aNSC_forced_open();
    v.current = clerk->clerk_action;
    if (aNSC_is_twin(clerk)) {
        // The two-clerk shop has no safe zones; it stops for the player at
        // the counter and for a talk of the other clerk instead.
        v.safe_zone = false;
        v.contact_player = v.contact && player != nullptr && clerk->npc.col_pipe.base.hit_actor == player;
        const Actor* talker = mDemo_Get_talk_actor();
        v.other_talk_listenable = talker != nullptr && talker != &clerk->npc.actor && mDemo_Check_ListenAble();
        v.player_z = player != nullptr ? player->world.position.z : 0.0f;
    }
    s32 target = aNSC_TARGET_KEEP;
    const s32 action = aNSC_is_twin(clerk) ? aNMD_choose_move(v, &target) : aNSC_choose_move(v, &target);
    // aNSC_TARGET_KEEP matches neither branch and leaves target_zone as it was.
    if (target == aNSC_TARGET_OWN) {
        clerk->target_zone = clerk->zone;
    } else if (target == aNSC_TARGET_NEXT) {
        clerk->target_zone = static_cast<u8>(aNSC_floor_next_zone(aNSC_floor_of(clerk), clerk->player_zone, clerk->zone));
    }
    return action;
}

void aNSC_search_player(Shop_clerk_actor* clerk, Game_play* play) {
    if (get_player_actor_withoutCheck(play) == nullptr) return;
    Actor& a = clerk->npc.actor;
    // A large angle is left to action 85. Smaller ones are closed here in steps of 2048, about 11
    // degrees per call.
    if (aNSC_beyond_quarter(a.shape_info.rot.y, clerk->player_angle)) {
        aNSC_setupAction(clerk, play, 85);
        return;
    }
    chase_angle(&a.shape_info.rot.y, clerk->player_angle, 2048);
    // The walking direction follows the visible one, so the clerk moves the way it faces.
    a.world.angle.y = a.shape_info.rot.y;
}

void aNSC_search_player2(Shop_clerk_actor* clerk, Game_play* play) {
    if (get_player_actor_withoutCheck(play) == nullptr) return;
    Actor& a = clerk->npc.actor;
    const aNSC_floor& f = aNSC_floor_of(clerk);
    // A target outside this floor's zones would read past the centre table, so the clerk's own
    // zone is used instead.
    const s32 t = clerk->target_zone < f.zone_num ? clerk->target_zone : clerk->zone;
    const f32 dx = f.centre[t][0] - a.world.position.x;
    const f32 dz = f.centre[t][1] - a.world.position.z;
    chase_angle(&a.shape_info.rot.y, atans_table(dz, dx), 2048);
    a.world.angle.y = a.shape_info.rot.y;
    // Squared distances are compared, so aNSC_zone_reach has to give a squared value too.
    if (dx * dx + dz * dz < aNSC_zone_reach(aNSC_forced_open())) {
        clerk->target_zone = static_cast<u8>(aNSC_floor_next_zone(f, clerk->player_zone, clerk->zone));
    }
}

namespace {

// A result of 1 from the message control ends the work for this call. On a change of action no
// turning is done, as the new action starts with its own setup.
void follow(Shop_clerk_actor* clerk, Game_play* play, void (*search)(Shop_clerk_actor*, Game_play*)) {
    if (aNSC_message_ctrl(clerk, play) == 1) return;
    const s32 action = aNSC_decide_next_move_act(clerk, play);
    if (action != clerk->clerk_action) {
        aNSC_setupAction(clerk, play, action);
    } else {
        search(clerk, play);
    }
}

}  // namespace

void aNSC_wait(Shop_clerk_actor* clerk, Game_play* play) { follow(clerk, play, aNSC_search_player); }
void aNSC_walk_pl_other_zone(Shop_clerk_actor* clerk, Game_play* play) { follow(clerk, play, aNSC_search_player2); }

void aNSC_wait_init(Shop_clerk_actor* clerk, Game_play*) { aNSC_set_stop_spd(clerk); }
void aNSC_walk_pl_same_zone_init(Shop_clerk_actor* clerk, Game_play*) { aNSC_set_walk_spd(clerk); }
void aNSC_run_pl_same_zone_init(Shop_clerk_actor* clerk, Game_play*) { aNSC_set_run_spd(clerk); }

void aNSC_turn(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_message_ctrl(clerk, play) == 1) return;
    if (get_player_actor_withoutCheck(play) == nullptr) return;
    Actor& a = clerk->npc.actor;
    chase_angle(&a.shape_info.rot.y, clerk->player_angle, 2048);
    a.world.angle.y = a.shape_info.rot.y;
    // A plain difference of the two signed angles, not wrapped: kept as the
    // clerk has always turned.
    const s32 diff = static_cast<s32>(clerk->player_angle) - static_cast<s32>(a.shape_info.rot.y);
    if (diff >= -0x4000 && diff <= 0x4000) aNSC_setupAction(clerk, play, 80);
}
