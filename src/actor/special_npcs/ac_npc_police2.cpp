// The police box officer on the special NPC frame (split move, no engine
// schedule or talk functions): his own action machine that follows the
// player over the room's zones, the greeting at the door, the shelf item
// question, the talk, and the exit that sends the player out.
#include "ac_npc_police2.h"

#include "ac_npc_special.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "collision/m_collision_obj.h"
#include "field/m_field_conv.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/sys_math3d.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "villagers/m_post_office.h"
#include "villagers/m_town_tune.h"
#include "libcq/qrand.h"

#include <cstdlib>

namespace {

// The cast relies on npc being the first field of Npc_Police2 and on the profile asking for
// sizeof(Npc_Police2) bytes; a field put before npc would break it.
Npc_Police2* pb(Actor* a) { return reinterpret_cast<Npc_Police2*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
// Points into the save data itself, so a write through it changes the kept list at once.
u16* box() { return Save_Get(police_box); }
Player_actor* player_of(Game_play* p) { return reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(p)); }

enum { MSG_GREET_NONE = 1924, MSG_GREET_SOME = 1925, MSG_TALK_SOME = 1917, MSG_TALK_NONE = 1926 };
enum { MSG_TALK_NONE_TOLD = 1927, MSG_ITEM_QUESTION = 1918, MSG_NO_ROOM = 1921 };
enum { DEMO_EXIT = 2, PLAYER_DEMO_WAIT = 75 };
// 0x800 of a 0x10000 circle is 11.25 degrees, so a half turn takes 16 steps.
constexpr s16 kTurnStep = 0x800;

// These centres must lie inside the zones that aPOL2_get_zone computes: x 140 is unit 3, column 1,
// and z 300 is unit 7, held to 6, row 4. Borders moved there need these tables moved too.
const f32 posX[4] = {60.0f, 140.0f, 260.0f, 340.0f};
const f32 posZ[5] = {100.0f, 140.0f, 180.0f, 220.0f, 300.0f};
// Indexed by action number: 6 for greeting, standing, answering and the talk's end, 1 for walking
// and turning, 0 for running.
const s16 animeSeqNoTable[aPOL2_ACT_NUM] = {6, 6, 1, 1, 0, 0, 1, 6, 6};

bool demo_runs(Actor* a, s32 kind) { return mDemo_Check(kind, a) != 0; }
bool any_talk(Actor* a) { return demo_runs(a, aNS_DEMO_SPEAK) || demo_runs(a, aNS_DEMO_TALK); }

// A target of 0 also clears the current speed, so he halts at once although set_stop_spd passes a
// deceleration of 0.
void set_speed(Npc_actor* npc, f32 speed, f32 accel, f32 decel) {
    npc->speed_target = speed;
    npc->speed_accel = accel;
    npc->speed_decel = decel;
    if (speed == 0.0f) npc->actor.speed = 0.0f;
}
void set_stop_spd(Actor* a, Game_play*) { set_speed(&pb(a)->npc, 0.0f, 0.0f, 0.0f); }
void set_walk_spd(Actor* a, Game_play*) { set_speed(&pb(a)->npc, 1.0f, 0.1f, 0.2f); }
void set_run_spd(Actor* a, Game_play*) { set_speed(&pb(a)->npc, 4.0f, 0.4f, 0.8f); }

s32 row_of(s32 zone) { return zone / 4; }
s32 col_of(s32 zone) { return zone % 4; }

// Rows are changed in the outer columns 0 and 3; from an inner column he first steps sideways.
// With the player in zone 17 and himself in 5 the path is 4, 8, 12, 16, and then 17 through
// aPOL2_get_next_zone. Callers pass differing rows; with equal rows an outer column would step one
// row back.
s32 next_zone_move_z(s32 pc, s32 pr, s32 oc, s32 orow) {
    if (oc == 0 || oc == 3) return (orow < pr ? orow + 1 : orow - 1) * 4 + oc;
    if (oc == pc) return orow * 4 + (oc == 1 ? 0 : 3);
    return orow * 4 + (oc < pc ? oc + 1 : oc - 1);
}

// Turns the body towards an angle by at most one step; the world facing follows.
void face(Actor* a, s16 target) {
    chase_angle(&a->shape_info.rot.y, target, kTurnStep);
    a->world.angle.y = a->shape_info.rot.y;
}

// ---- talks -------------------------------------------------------------------------

void greet_setup(Actor* a) {
    Npc_Police2* o = pb(a);
    if (mPB_get_keep_item_sum() == 0) {
        aNS_set_talk_msg(a, MSG_GREET_NONE);
    } else {
        aNS_set_talk_msg(a, MSG_GREET_SOME);
        // Remembered for norm_setup: if the list is empty later on, he words it as a change from
        // what he told at the door.
        o->items_told = 1;
    }
}

void item_setup(Actor* a) {
    Npc_Police2* o = pb(a);
    // With a slot outside the list the name string is left as it was, but the question is still
    // set.
    if (o->offered_slot >= 0 && o->offered_slot < mPB_KEEP_ITEM_NUM) {
        const u16 item = box()[o->offered_slot];
        u8 name[10];
        mIN_copy_name_str(name, item);
        mMsg_Set_item_str_art(window(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(item));
    }
    aNS_set_talk_msg(a, MSG_ITEM_QUESTION);
}

void norm_setup(Actor* a) {
    Npc_Police2* o = pb(a);
    const Aprilfool_Control_clip* fool = static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL));
    // A result of 0 from the clip's check picks the clip's message, and the lost items are not
    // mentioned in that talk. Without the clip or one of its two functions the ordinary lines
    // follow.
    if (fool != nullptr && fool->talk_chk_proc != nullptr && fool->get_msg_num_proc != nullptr &&
        fool->talk_chk_proc(aPOL2_NPC_ID) == 0) {
        aNS_set_talk_msg(a, fool->get_msg_num_proc(aPOL2_NPC_ID, 1));
        return;
    }
    if (mPB_get_keep_item_sum() > 0) aNS_set_talk_msg(a, MSG_TALK_SOME);
    else aNS_set_talk_msg(a, o->items_told ? static_cast<s32>(MSG_TALK_NONE_TOLD) : static_cast<s32>(MSG_TALK_NONE));
}

void getout_setup(Actor* a) {
    // The setup callback receives just the actor, so the play comes from the global game pointer.
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    // If the scene change is not accepted the demo is ended again. Left running, it would make
    // player_getout_check return early and the player could not ask to leave a second time.
    if (play == nullptr || goto_other_scene(play, &common_data.structure_exit_door_data, 1) != 1) {
        mDemo_End(a);
        return;
    }
    mBGMPsComp_scene_mode(14);
    mBGMPsComp_make_ps_wipe(405);
    // Items handed out left holes; the list is packed as the player leaves.
    mPB_copy_itemBuf(box());
}

// Files at most one talk request per call, in this order: the greeting while in GREET, the
// question about a shelf item, then the ordinary talk.
void message_ctrl(Actor* a, Game_play* play) {
    Npc_Police2* o = pb(a);
    Player_actor* player = player_of(play);
    if (player == nullptr) return;
    if (o->action_no == aPOL2_ACT_GREET) {
        mDemo_Request(aNS_DEMO_SPEAK, a, greet_setup);
        return;
    }
    const u16 front = player->forward_item;
    if (player->a_pressed == 1 && front >= aPOL2_SHELF_FIRST && front <= aPOL2_SHELF_LAST) {
        // Only the list's 20 entries exist behind the shelf's places.
        const s32 k = front - aPOL2_SHELF_FIRST;
        // Unit 0xF14D gives entry 3. The unit range spans 32 codes, so k can reach 31 and must be
        // bounded before the list is read. A place whose entry is 0 falls through to the ordinary
        // talk.
        if (k < mPB_KEEP_ITEM_NUM && box()[k] != 0) {
            mDemo_Request(aNS_DEMO_SPEAK, a, item_setup);
            o->offered_slot = (s16)k;
            return;
        }
    }
    // Holds the player still between the start of a speak demo and the moment it may be listened
    // to. The test of the player's state avoids asking again once he is waiting.
    if (demo_runs(a, aNS_DEMO_SPEAK) && !mDemo_Check_ListenAble() && o->action_no != aPOL2_ACT_STAND &&
        mPlib_get_player_actor_main_index() != PLAYER_DEMO_WAIT)
        mPlib_request_main_demo_wait_type1(play, 0, a);
    mDemo_Request(aNS_DEMO_TALK, a, norm_setup);
}

// ---- following ----------------------------------------------------------------------

void search_player(Actor* a, Game_play* play) {
    Npc_Police2* o = pb(a);
    // The cast to s16 wraps the difference: 0x7000 against -0x7000 gives 0xE000, which is -0x2000,
    // an eighth of a turn. More than a quarter turn goes to TURN, where he stops to come round.
    if (player_of(play) != nullptr && std::abs((s32)(s16)(a->shape_info.rot.y - o->player_angle)) > 0x4000) {
        aPOL2_setupAction(a, play, aPOL2_ACT_TURN);
        return;
    }
    face(a, o->player_angle);
}

void search_player2(Actor* a, Game_play* play) {
    Npc_Police2* o = pb(a);
    if (player_of(play) == nullptr) return;
    f32 cx, cz;
    aPOL2_zone_centre(o->target_zone, &cx, &cz);
    const f32 dx = cx - a->world.position.x, dz = cz - a->world.position.z;
    face(a, atans_table(dz, dx));
    // 200 is a squared distance, about 14 units. On getting that near he picks the next zone from
    // the zone he stands in and the player's latest one; the new heading applies from the next
    // call.
    if (dx * dx + dz * dz < 200.0f) o->target_zone = (u8)aPOL2_get_next_zone(o->player_zone, o->zone);
}

// Runs both GREET and STAND. It files a talk request, turns him to the player once the demo has
// started, and then opens the talk.
void act_wait(Actor* a, Game_play* play) {
    Npc_Police2* o = pb(a);
    message_ctrl(a, play);
    const bool speak = demo_runs(a, aNS_DEMO_SPEAK), talk = demo_runs(a, aNS_DEMO_TALK);
    if ((speak || talk) && !mDemo_Check_ListenAble()) {
        face(a, o->player_angle);
        // The talk stays closed until his body angle equals the player's exactly, so the melody,
        // the listenable mark and the next action happen once, on the frame the turn is complete.
        if (a->shape_info.rot.y != o->player_angle) return;
        mMld_ActorMakeMelody(a);
        if (speak) o->npc.voice_melody = 0;
        mDemo_Set_ListenAble();
        // Outside GREET, message_ctrl uses the speak demo for the item question, which needs
        // ANSWER to read the choice. The greeting and the ordinary talk have no answer to handle
        // and go straight to TALK_END.
        const s32 next = talk && !speak ? aPOL2_ACT_TALK_END
                         : o->action_no == aPOL2_ACT_GREET ? aPOL2_ACT_TALK_END : aPOL2_ACT_ANSWER;
        aPOL2_setupAction(a, play, next);
        return;
    }
    if (speak || talk) return;
    // In GREET he does not start following; he leaves that action through the greeting talk.
    if (o->action_no != aPOL2_ACT_STAND) return;
    const s32 d = aPOL2_decide_next_move_act(a, play);
    if (d != o->action_no) aPOL2_setupAction(a, play, d);
    else search_player(a, play);
}

// Shared by the four walking and running actions. In the OTHER pair he steers for a zone centre,
// in the SAME pair straight at the player.
void act_move(Actor* a, Game_play* play) {
    Npc_Police2* o = pb(a);
    const s32 d = aPOL2_decide_next_move_act(a, play);
    message_ctrl(a, play);
    // A change of action takes this frame's steering away; the new action's process first runs on
    // the next step.
    if (d != o->action_no) {
        aPOL2_setupAction(a, play, d);
    } else if (d == aPOL2_ACT_WALK_OTHER || d == aPOL2_ACT_RUN_OTHER) {
        search_player2(a, play);
    } else {
        search_player(a, play);
    }
}

void act_turn(Actor* a, Game_play* play) {
    Npc_Police2* o = pb(a);
    message_ctrl(a, play);
    if (player_of(play) == nullptr) return;
    face(a, o->player_angle);
    // The two angles are compared as plain numbers, without wrapping.
    const s32 diff = (s32)o->player_angle - (s32)a->shape_info.rot.y;
    if (diff >= -0x4000 && diff <= 0x4000) aPOL2_setupAction(a, play, aPOL2_ACT_STAND);
}

void act_answer(Actor* a, Game_play* play) {
    Npc_Police2* o = pb(a);
    // Nothing is read before the message window is back in its normal state, when the choice has
    // been made.
    if (!mMsg_Check_MainNormalContinue(window())) return;
    const s32 slot = o->offered_slot;
    if (mChoice_Get_ChoseNum(mChoice_Get_base_window_p()) == 0 && slot >= 0 && slot < mPB_KEEP_ITEM_NUM &&
        box()[slot] != 0) {
        u16 item = box()[slot];
        // Tickets are the items 0x2C00 to 0x2CFF. Their pocket search gets the item by address, so
        // the value stored below is the one it leaves there.
        const bool ticket = (item >> 12) == 2 && ((item >> 8) & 0xF) == 0xC;
        const s32 pocket = ticket ? mPlib_Get_space_putin_item_forTICKET(&item) : mPlib_Get_space_putin_item();
        // With no room the entry stays on the list and he says so in place of the message that
        // would have followed.
        if (pocket == -1) {
            aNS_continue_msg(MSG_NO_ROOM, false);
        } else {
            mFI_SetFG_common(0xFFFF, xyz_t{20.0f, 0.0f, 20.0f}, 1);
            if (common_data.now_private != nullptr) mPr_SetPossessionItem(common_data.now_private, pocket, item, 0);
            // The entry becomes a hole and the list is not packed yet: closing up entry 3 would
            // move entry 4 down, and the shelf units would then name the wrong entries.
            box()[slot] = 0;
            if (Player_actor* player = player_of(play)) sAdo_OngenTrgStart(64, &player->actor.world.position);
        }
    }
    o->offered_slot = -1;
    aPOL2_setupAction(a, play, aPOL2_ACT_TALK_END);
}

// Going to STAND lets him follow the player again. After the greeting it also takes him out of
// GREET, so he does not greet twice.
void act_talk_end(Actor* a, Game_play* play) {
    if (!any_talk(a)) aPOL2_setupAction(a, play, aPOL2_ACT_STAND);
}

// Both tables and animeSeqNoTable are indexed by the action enum, so a new action needs an entry
// in the same position in all three.
const aNPC_actor_proc process[aPOL2_ACT_NUM] = {act_wait, act_wait, act_move,   act_move,    act_move,
                                                act_move, act_turn, act_answer, act_talk_end};
const aNPC_actor_proc init_proc[aPOL2_ACT_NUM] = {set_stop_spd, set_stop_spd, set_walk_spd, set_walk_spd, set_run_spd,
                                                  set_run_spd,  set_stop_spd, set_stop_spd, set_stop_spd};

void player_getout_check(Actor* a, Game_play* play, Player_actor* player) {
    if (player == nullptr || player->forward_item != aPOL2_EXIT) return;
    // No second request while a title demo runs, a scene change is already pending or his exit
    // demo is under way.
    if (mEv_CheckTitleDemo() > 0 || play->change_request != 0 || demo_runs(a, DEMO_EXIT)) return;
    mDemo_Request(DEMO_EXIT, a, getout_setup);
}

// The zones and the angle are refreshed before the action runs, because the action reads them from
// the struct. Without a player his zone keeps its last value.
void own_step(Actor* a, Game_play* play) {
    Npc_Police2* o = pb(a);
    Player_actor* player = player_of(play);
    xyz_t rev = {};
    mCoBG_BgCheckControll(&rev, a, 1, 0, 0, 8.0f, 0.0f);
    o->zone = (u8)aPOL2_get_zone(a->world.position.x, a->world.position.z);
    if (player != nullptr)
        o->player_zone = (u8)aPOL2_get_zone(player->actor.world.position.x, player->actor.world.position.z);
    o->player_angle = a->player_angle_y;
    if (o->action_process != nullptr) o->action_process(a, play);
    player_getout_check(a, play, player);
}

void move(Actor* a, Game_play* p) { aPOL2_actor_move(a, p); }
void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {move, aPOL2_actor_draw, 0, nullptr, nullptr, nullptr, 0};

}  // namespace

// Works in units of 40. Position (210, 150) is unit column 5, zone column 2, and unit row 3, zone
// row 1, giving zone 6. Negative values count as 0 and unit rows are held to 2-6, so the result
// stays within 0-19.
s32 aPOL2_get_zone(f32 x, f32 z) {
    const s32 ux = x < 0.0f ? 0 : (s32)(x / 40.0f);
    s32 uz = z < 0.0f ? 0 : (s32)(z / 40.0f);
    const s32 col = ux <= 1 ? 0 : ux <= 4 ? 1 : ux <= 7 ? 2 : 3;
    uz = uz < 2 ? 2 : uz > 6 ? 6 : uz;
    return (uz - 2) * 4 + col;
}

void aPOL2_zone_centre(s32 zone, f32* x, f32* z) {
    // A bad zone number falls back to zone 0, keeping both table reads in bounds.
    if (zone < 0 || zone >= 20) zone = 0;
    *x = posX[col_of(zone)];
    *z = posZ[row_of(zone)];
}

s32 aPOL2_get_next_zone(s32 player_zone, s32 own_zone) {
    const s32 pr = row_of(player_zone), pc = col_of(player_zone);
    const s32 orow = row_of(own_zone), oc = col_of(own_zone);
    if (orow == 1 || orow == 3) {
        if (pr != orow) return next_zone_move_z(pc, pr, oc, orow);
        if (pc == oc) return player_zone;
        // In the same row but another column, he either keeps his own zone as target or goes one
        // row down, at even odds. From zone 5 toward 7 that can give 9, then 10, 11 and 7.
        s32 r = (s32)(2.0f * fqrand());
        r = r < 0 ? 0 : r > 1 ? 1 : r;
        return (orow + r) * 4 + oc;
    }
    // From rows 0, 2 and 4, a player more than one row away is reached by the outer columns.
    // Otherwise he crosses column by column and enters the player's zone once the columns match.
    if (std::abs(pr - orow) > 1) return next_zone_move_z(pc, pr, oc, orow);
    if (oc == pc) return player_zone;
    return oc < pc ? own_zone + 1 : own_zone - 1;
}

s32 aPOL2_decide_next_move_act(Actor* actor, Game_play* play) {
    Npc_Police2* o = pb(actor);
    // Touching another collider stops him before distances are looked at.
    if (o->npc.col_pipe.base.oc_flags & ClObj_OC_HIT) return aPOL2_ACT_STAND;
    Player_actor* player = player_of(play);
    if (player == nullptr) {
        o->entry_hold = 0;
        return o->action_no;
    }
    const xyz_t& pp = player->actor.world.position;
    if (pp.z > aPOL2_ENTRANCE_Z) {
        // After a door entry he waits while the player is still at the entrance. Once the player
        // has been at z 360 or less the hold is gone, and a return to the entrance no longer stops
        // him.
        if (o->entry_hold == 1) return aPOL2_ACT_STAND;
    } else {
        o->entry_hold = 0;
    }
    const f32 dx = pp.x - actor->world.position.x, dz = pp.z - actor->world.position.z;
    const f32 d2 = dx * dx + dz * dz;
    // Squared distances: he stands within about 49.5 units, walks up to about 70.7 and runs beyond
    // that.
    if (d2 < aPOL2_STAND_DIST_SQ) return aPOL2_ACT_STAND;
    if (o->zone != o->player_zone) {
        // The target is chosen when he starts crossing zones. While he is crossing, search_player2
        // replaces it on arrival, so a player who moves about does not make him swerve between
        // centres.
        if (o->action_no != aPOL2_ACT_WALK_OTHER && o->action_no != aPOL2_ACT_RUN_OTHER)
            o->target_zone = (u8)aPOL2_get_next_zone(o->player_zone, o->zone);
        return d2 < aPOL2_WALK_DIST_SQ ? aPOL2_ACT_WALK_OTHER : aPOL2_ACT_RUN_OTHER;
    }
    o->target_zone = o->zone;
    return d2 < aPOL2_WALK_DIST_SQ ? aPOL2_ACT_WALK_SAME : aPOL2_ACT_RUN_SAME;
}

void aPOL2_setupAction(Actor* actor, Game_play* play, s32 action) {
    Npc_Police2* o = pb(actor);
    // An action out of range leaves the current one running; the number indexes three tables
    // below.
    if (action < 0 || action >= aPOL2_ACT_NUM) return;
    o->action_no = action;
    o->action_process = process[action];
    init_proc[action](actor, play);
    if (const Npc_clip* clip = aNS_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(actor, animeSeqNoTable[action], 0);
}

void aPOL2_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, nullptr, false)) return;
    Npc_Police2* o = pb(actor);
    o->npc.hide_now = 0;
    o->offered_slot = -1;
    o->npc.body_skeleton.morph_counter = 0.0f;
    actor->col_status.weight = 50;
    s32 action;
    // With 0xFFFF here he starts standing, without a greeting. Otherwise he greets and holds his
    // place until the player comes further in.
    if (common_data.door_data.door_actor == 0xFFFF) {
        o->npc.voice_melody = 0;
        action = aPOL2_ACT_STAND;
    } else {
        o->entry_hold = 1;
        action = aPOL2_ACT_GREET;
    }
    // Comes last because it sets speed and animation on the actor the common constructor has
    // prepared.
    aPOL2_setupAction(actor, play, action);
}

void aPOL2_actor_dt(Actor* actor, Game_play* play) {
    aNS_actor_dt(actor, play);
    // However the room is left, the handed-out items' holes close.
    mPB_copy_itemBuf(box());
}

void aPOL2_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aPOL2_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aPOL2_actor_move(Actor* actor, Game_play* play) { aNS_move_split(actor, play, own_step); }
void aPOL2_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

Actor_profile actor_profile_76 = {
    aPOL2_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aPOL2_NPC_ID, 3, {}, sizeof(Npc_Police2),
    aPOL2_actor_ct,   aPOL2_actor_dt, aPOL2_actor_init, draw_none, aPOL2_actor_save,
};
