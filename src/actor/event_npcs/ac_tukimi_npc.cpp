// The moon viewing's NPCs (see ac_gathering_npc.h): a villager by the pond
// with its head lowered (profile 141) and five standing ones around it
// with their heads raised (142, npc ids 0xD03F-0xD043; the fifth keeps a
// pose and words of its own). Neither moves; each holds a pose, keeps its
// head on a point ahead of it and names the others when it talks.
#include "ac_gathering_npc.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/game.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "services/m_lib.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_name.h"

#include <cstring>

namespace {

// Sizes the loops, the angle table and the index below, and ties each viewer to a free string:
// viewer i fills string i + 1, whoever is absent.
constexpr s32 kNameNum = 5;
// The row comes from running() and the column from the speaker's looks. Bases lie 15 apart when
// sorted (7841, 7856, 7871), which gives each looks five blocks of 3, and aTM1_set_talk_info adds
// 3 per viewer index.
constexpr s32 kMsgBase[2][6] = {{7856, 7871, 7841, 7886, 7901, 7916}, {16198, 16213, 16183, 16228, 16243, 16258}};
// Each entry equals its kMsgBase entry plus 12, the place 3 * index gives for index 4: 7856 + 12 =
// 7868. Shift both tables together.
constexpr s32 kMsgBase4[2][6] = {{7868, 7883, 7853, 7898, 7913, 7928}, {16210, 16225, 16195, 16240, 16255, 16270}};

// Folded to 0 or 1 because callers use the result directly as a row index into two-row tables.
s32 running() { return mEv_check_status(aTM_EVENT, 1) ? 1 : 0; }

// The head looks at a point 40 ahead of the eyes, lowered or raised by 30.
void hold_head(Npc_actor* npc, f32 dy) {
    // A heading of 0 puts the point along +z and a quarter turn puts it along +x. With dy at 30
    // over a distance of 40 the line of sight tilts by about 37 degrees.
    Actor* a = &npc->actor;
    npc->head_request_priority = 3;
    npc->head_request_kind = 2;
    npc->head_request_pos.x = a->eye.position.x + 40.0f * sin_s(a->shape_info.rot.y);
    npc->head_request_pos.y = a->eye.position.y + dy;
    npc->head_request_pos.z = a->eye.position.z + 40.0f * cos_s(a->shape_info.rot.y);
}

void think(Actor* a, s32 phase, aNPC_phase_proc act, s32 anime) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    // The first pass installs the act procedure before it requests action 2, so the procedure is
    // in place when the request is taken up.
    if (phase == 0) {
        npc->think_interrupts = 0;
        npc->special_act_proc = act;
        aEVN_set_request_act(npc, 2);
        return;
    }
    // A running action is left alone, so the pose is not restarted on every pass.
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    // A talk interrupted the pose: it is taken up again.
    if (npc->action == aEVN_ACTION_SPECIAL) {
        // Leaves the ended step, otherwise the test above would let the next pass through and
        // restart the pose again.
        npc->action_step = 0;
        if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr) {
            clip->Animation_init(a, anime, 0);
        }
    }
    npc->condition_flags = 311;
    aEVN_set_request_act(npc, 2);
}

void act(Actor* a, s32 phase, s32 anime) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    if (phase == 0) {
        npc->action_step = 0;
        // Without the clip or its animation hook the step is still reset and the villager keeps
        // the animation it has.
        if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr) {
            clip->Animation_init(a, anime, 0);
        }
    } else if (phase == 1) {
        npc->act_obj_kind = 1;
    }
}

// ---- the pond villager -----------------------------------------------------------

constexpr s32 kPondAnime = 80;
// The three pond tables share the pool index and must be edited together. A full turn is 65536, so
// 8192 is 45 degrees, and each angle points to the corner its offsets choose: pool 1 moves by (39,
// 39) and faces +x +z, pool 0 moves by (1, 1) and faces -x -z.
constexpr s16 kPondAngle[7] = {-24576, 8192, 24576, -8192, -8192, 8192, -24576};
constexpr s16 kPondX[7] = {1, 39, 39, 1, 1, 39, 1};
constexpr s16 kPondZ[7] = {1, 39, 1, 39, 39, 39, 1};

// The names of the standing ones who are here; a name not registered
// leaves its string as it was.
void aTM0_set_talk_info(Actor* a) {
    // play may be null: the loop then names no one, and the message is still set.
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    for (s32 i = 0; i < kNameNum; i++) {
        const u16 id = static_cast<u16>(aTM1_FIRST_ID + i);
        // Being registered is not enough here. The viewer's actor must also be found in the play's
        // actor list, because the name is taken from that actor.
        if (mNpc_GetSameEventNpc(id) == nullptr || play == nullptr) continue;
        Actor* other = Actor_info_fgName_search(&play->actor_info, id, ACTOR_PART_NPC);
        if (other != nullptr) aEVN_set_free_name(i + 1, other);
    }
    mDemo_Set_msg_num(aEVN_msg_no(kMsgBase[running()], mNpc_GetNpcLooks(a)));
}
// The talk setter is passed as a callback, so names and message number are chosen when the talk
// calls it and not at the request.
void aTM0_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aTM0_set_talk_info); }
void aTM0_act_proc(Actor* a, Game_play*, s32 phase) { act(a, phase, kPondAnime); }
void aTM0_think_proc(Actor* a, Game_play*, s32 phase) { think(a, phase, aTM0_act_proc, kPondAnime); }

void aTM0_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(a);
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        // Comes after aEVN_schedule_main so that it tests the action this pass ended with. In
        // other actions the head request is not touched.
        if (npc->action == aEVN_ACTION_SPECIAL) hold_head(npc, -30.0f);
        return;
    }
    npc->special_think_proc = aTM0_think_proc;
    npc->condition_flags = 311;
    npc->bg_check_mode = 1;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    npc->talk_turn_mode = 1;
    npc->talk_anime = kPondAnime;
    a->col_status.weight = MASSTYPE_HEAVY;
    const s32 pool = aEVN_pool_idx();
    // Shape, world and target angle get the same value, so there is no turn left to make. The pool
    // index is not checked here and must be 0 to 6.
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = kPondAngle[pool];
    // The offsets are added to the position, so this setup must run once per actor; a second run
    // would move the villager again.
    a->world.position.x += kPondX[pool];
    a->world.position.z += kPondZ[pool];
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aTM0_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aTM0_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
// Carries the real move and draw procedures to the constructor. The profile at the end of the file
// has aTM0_actor_init and none_proc1 in those two places.
const Npc_ct_data aTM0_ct_data = {aTM0_actor_move, aTM0_actor_draw, 5, aTM0_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};
void aTM0_actor_ct(Actor* a, Game_play* play) { aEVN_actor_ct(a, play, &aTM0_ct_data, aTM0_schedule_proc); }
void aTM0_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aTM0_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aTM0_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

// ---- the standing ones -----------------------------------------------------------

constexpr s16 kStandAngle[kNameNum][7] = {
    {-16384, 16384, -24576, -32768, -8192, -16384, 8192},
    {8192, -24576, -8192, 8192, -8192, -8192, -16384},
    {8192, -24576, -8192, 8192, -8192, -8192, -16384},
    {-8192, -8192, 0, 0, 8192, 24576, -8192},
    {0, 0, 0, 0, 0, 0, 0},
};

// Holds only for actors of profile 142, whose instances are allocated with the size of
// TukimiNpc1_actor. The pond villager must not be passed here.
TukimiNpc1_actor* stander(Actor* a) { return reinterpret_cast<TukimiNpc1_actor*>(a); }
s32 stand_anime(Actor* a) { return stander(a)->index == 4 ? 79 : 6; }

// Every registration's name, by its name id (0 for one not registered).
void aTM1_set_talk_info(Actor* a) {
    // Unlike the pond villager's version this reads registrations and not actors, so a viewer who
    // is registered but has no actor is still named, and all five strings are rewritten on each
    // talk.
    Msg_window* w = mMsg_Get_base_window_p();
    for (s32 i = 0; i < kNameNum; i++) {
        const Event_npc* e = mNpc_GetSameEventNpc(static_cast<u16>(aTM1_FIRST_ID + i));
        u8 name[8];
        // Blanks the buffer first, so bytes the lookup does not write count as padding when the
        // length is measured over 6 characters.
        std::memset(name, mFont_SPACE, sizeof(name));
        mNpc_GetNpcWorldNameTableNo(name, e != nullptr ? e->animal_id : 0);
        mMsg_Set_free_str(w, i + 1, name, mMsg_Get_Length_String(name, 6));
    }
    // Index 2 adds 6 to the chosen message. Index 4 does not come through here, as
    // aTM1_talk_request sends it to the other setter.
    mDemo_Set_msg_num(aEVN_msg_no(kMsgBase[running()], mNpc_GetNpcLooks(a)) + 3 * stander(a)->index);
}
// Sets no free strings, so whatever an earlier talk left in them stays.
void aTM1_set_talk_info2(Actor* a) { mDemo_Set_msg_num(aEVN_msg_no(kMsgBase4[running()], mNpc_GetNpcLooks(a))); }
void aTM1_talk_request(Actor* a, Game_play*) {
    mDemo_Request(mDemo_TYPE_TALK, a, stander(a)->index == 4 ? aTM1_set_talk_info2 : aTM1_set_talk_info);
}
void aTM1_act_proc(Actor* a, Game_play*, s32 phase) { act(a, phase, stand_anime(a)); }
void aTM1_think_proc(Actor* a, Game_play*, s32 phase) { think(a, phase, aTM1_act_proc, stand_anime(a)); }

void aTM1_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    TukimiNpc1_actor* t = stander(a);
    Npc_actor* npc = &t->ev.npc;
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        // The fifth viewer (index 4) gets no head request and keeps the head its pose gives it.
        if (npc->action == aEVN_ACTION_SPECIAL && t->index < 4) hold_head(npc, 30.0f);
        return;
    }
    npc->special_think_proc = aTM1_think_proc;
    npc->condition_flags = 311;
    npc->bg_check_mode = 0;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    // Must come before the turn mode, the talk animation and the angle below, which all read the
    // index, and before the first use of stand_anime().
    t->index = aEVN_index_of(a->fg_name, aTM1_FIRST_ID, kNameNum, "moon viewer");
    npc->talk_turn_mode = t->index == 4 ? 2 : 1;
    // The first four talk in animation 75 and pose in 6, while the fifth uses 79 for both.
    npc->talk_anime = t->index == 4 ? 79 : 75;
    a->col_status.weight = MASSTYPE_HEAVY;
    // Rows follow the viewer and columns the pool: index 3 in pool 5 gives 24576, or 135 degrees.
    // The last row is all zero, so the fifth faces +z in each pool.
    a->shape_info.rot.y = a->world.angle.y = npc->target_angle = kStandAngle[t->index][aEVN_pool_idx()];
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aTM1_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aTM1_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aTM1_ct_data = {aTM1_actor_move, aTM1_actor_draw, 5, aTM1_talk_request,
                                  aEVN_talk_init,  aEVN_talk_end_chk, 0};
void aTM1_actor_ct(Actor* a, Game_play* play) { aEVN_actor_ct(a, play, &aTM1_ct_data, aTM1_schedule_proc); }
void aTM1_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aTM1_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aTM1_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_141 = {
    141, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(TukimiNpc0_actor),
    aTM0_actor_ct, aTM0_actor_dt, aTM0_actor_init, none_proc1, aTM0_actor_save,
};
// The size must stay that of TukimiNpc1_actor, since the index is stored beyond the common part.
Actor_profile actor_profile_142 = {
    142, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(TukimiNpc1_actor),
    aTM1_actor_ct, aTM1_actor_dt, aTM1_actor_init, none_proc1, aTM1_actor_save,
};
