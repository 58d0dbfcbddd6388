// The aquarium's talk at the six fish signs (which of the sign's fish are
// shown and who gave them, fish by fish) and its lights: two blue point
// lights that follow the player along the tank he stands at, and the room's
// normal light set for the frog and the tanks.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"
#include "ac_museum_sign_talk.h"

#include "actors/actor_neighbours.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_lights.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_museum.h"
#include "services/m_controller.h"
#include "pc_main.h"

using namespace mfish_util;

// The index is the sign number shared with group_fish_name and group_max_num, so the three tables
// must stay in the same order.
const xyz_t kanban_pos[6] = {{260, 40, 300}, {460, 40, 300}, {260, 40, 540},
                             {460, 40, 540}, {540, 40, 60},  {100, 40, 60}};

namespace {

const s32 group_A_fish_name[] = {0, 1, 2, 3, 11, 14, 26, 23, 30, 34};
const s32 group_B_fish_name[] = {4, 9, 15, 8, 5, 6, 7, 27, 33};
const s32 group_C_fish_name[] = {12, 13, 16, 17, 18, 20, 19, 21, 32};
const s32 group_D_fish_name[] = {10, 29, 28, 24, 25, 39};
const s32 group_E_fish_name[] = {44, 41, 42, 45, 46, 43, 31};
const s32 group_F_fish_name[] = {22, 35, 36, 47, 37, 38, 40};

Museum_Fish_actor* mf(Actor* a) { return reinterpret_cast<Museum_Fish_actor*>(a); }

s32 display_state(s32 fish) {
    const s32 v = mMmd_FishInfo(fish);
    return v > 5 ? 5 : v;
}

}  // namespace

const s32* const group_fish_name[6] = {group_A_fish_name, group_B_fish_name, group_C_fish_name,
                                       group_D_fish_name, group_E_fish_name, group_F_fish_name};
// These are the lengths of the lists above, kept by hand because group_fish_name holds bare
// pointers. A count larger than its list would make Museum_Fish_Set_MsgFishInfo read past the end.
const s32 group_max_num[6] = {10, 9, 9, 6, 7, 7};

// ---- talk ---------------------------------------------------------------------------------------

s32 Museum_Fish_Check_Talk_Distance(Game_play* play, s32 sign) {
    if (sign < 0 || sign >= 6) return 0;
    Actor* p = get_player_actor_withoutCheck(play);
    if (p == nullptr) return 0;
    const f32 dx = p->world.position.x - kanban_pos[sign].x;
    const f32 dz = p->world.position.z - kanban_pos[sign].z;
    if (!(fabs_f(dx) < 20.0f && fabs_f(dz) < 20.0f)) return 0;
    // Measures how far the player's yaw is from 0x8000, with the s16 cast wrapping the result. The
    // limit is just under 67.5 degrees: yaw 0x6000 gives -0x2000 and passes, yaw 0x4000 gives
    // -0x4000 and fails.
    return abs_s(static_cast<s16>(p->world.angle.y - 0x8000)) <= 0x2FFF ? 1 : 0;
}

void Museum_Fish_Set_MsgFishInfo(Museum_Fish_actor* actor, s32 sign) {
    // Both counters are cleared before the sign is checked, so a bad sign leaves an empty list
    // rather than the previous sign's fish.
    actor->talk_count = 0;
    actor->talk_index = 0;
    if (sign < 0 || sign >= 6) return;
    for (s32 i = 0; i < group_max_num[sign] && actor->talk_count < MFISH_TALK_MAX; i++) {
        const s32 fish = group_fish_name[sign][i];
        const s32 s = display_state(fish);
        if ((s & 0xFFFF) == 0) continue;
        actor->talk_list[actor->talk_count++] = {static_cast<s16>(fish), static_cast<s16>(s)};
    }
}

// Reads the current entry without moving on; the callers raise talk_index afterwards. The last
// argument tells whether another entry follows: with three fish it is true at index 0 and 1 and
// false at 2.
s32 Museum_Fish_GetMsgNo(Museum_Fish_actor* actor) {
    if (actor->talk_index < 0 || actor->talk_index >= actor->talk_count) return MUSEUM_SIGN_MSG_NONE;
    const Museum_Fish_talk_entry e = actor->talk_list[actor->talk_index];
    return museum_sign_exhibit_msg(mNT_FishIdx2FishItemNo(e.fish), e.donor,
                                   actor->talk_index < actor->talk_count - 1);
}

// Passed to mDemo_Request to supply the first message. It leaves talk_index at 1, so
// aquarium_next_fish carries on with the second fish; an empty list hands over
// MUSEUM_SIGN_MSG_NONE.
void Museum_Fish_set_talk_info(Actor* a) {
    Museum_Fish_actor* actor = mf(a);
    s32 n = MUSEUM_SIGN_MSG_NONE;
    if (actor->talk_count >= 1) {
        n = Museum_Fish_GetMsgNo(actor);
        actor->talk_index++;
    }
    pc_log("[PC] aquarium: talk %d\n", (int)n);
    museum_sign_set_talk_info(n);
}

namespace {
// The sign's next fish, if any is left to tell.
bool aquarium_next_fish(void* owner, s32* msg) {
    Museum_Fish_actor* actor = static_cast<Museum_Fish_actor*>(owner);
    if (actor->talk_index >= actor->talk_count) return false;
    *msg = Museum_Fish_GetMsgNo(actor);
    actor->talk_index++;
    pc_log("[PC] aquarium: talk %d\n", (int)*msg);
    return true;
}
}  // namespace

void Museum_Fish_Talk_process(Museum_Fish_actor* actor, Game_play* play) {
    if (mDemo_Check(8, &actor->actor)) {
        museum_sign_talk_frame(play, aquarium_next_fish, actor);
        return;
    }
    if (!chkTrigger(0x8000) || mDemo_Get_talk_actor() != nullptr) return;
    for (s32 sign = 0; sign < 6; sign++) {
        if (!Museum_Fish_Check_Talk_Distance(play, sign)) continue;
        // The list must be filled before the request, since Museum_Fish_set_talk_info reads it.
        // The loop needs no break: the signs stand far enough apart that the player can be within
        // reach of one at most.
        Museum_Fish_Set_MsgFishInfo(actor, sign);
        mDemo_Request(8, &actor->actor, Museum_Fish_set_talk_info);
    }
}

// ---- lights --------------------------------------------------------------------------------------

void mfish_point_ligh_pos_get(Museum_Fish_actor* actor, Game_play* play, s32 which) {
    Actor* pl = get_player_actor_withoutCheck(play);
    if (pl == nullptr || which < 0 || which > 1) return;
    const xyz_t p = pl->world.position;
    s32 tank;
    // Below z 100 both lights share tank 4; the next two rows give each light its own tank. At
    // exactly 100 or 340, or from 580 on, the function returns and the light keeps its last
    // position and power.
    if (p.z < 100.0f) {
        tank = 4;
    } else if (p.z > 100.0f && p.z < 340.0f) {
        tank = which;
    } else if (p.z > 340.0f && p.z < 580.0f) {
        tank = 2 + which;
    } else {
        return;
    }
    const xyz_t& c = suisou_pos[tank];
    const f32 hx = tank == 4 ? 200.0f : 60.0f;
    const f32 hpz = tank == 4 ? 35.0f : 60.0f;
    const f32 hnz = tank == 4 ? 20.0f : 60.0f;
    xyz_t pos = p;
    if (tank == 4) pos.x += which == 0 ? -20.0f : 20.0f;
    pos.x = clamp_f(pos.x, c.x - hx, c.x + hx);
    pos.z = clamp_f(pos.z, c.z - hnz, c.z + hpz);
    actor->light_pos[which] = pos;
    const f32 dx = pos.x - p.x, dz = pos.z - p.z;
    const f32 w = clamp_f(sqrtf(dx * dx + dz * dz), 0.0f, 60.0f);
    // Power falls linearly with the distance between light and player, from 55 at 0 to 0 at 60 or
    // more. A distance of 30 gives 55 * 30 / 60 = 27.5, stored as 27.
    actor->light_power[which] = static_cast<s16>(static_cast<s32>(55.0f * (60.0f - w) / 60.0f) & 0xFF);
}

void mfish_point_light_ct(Museum_Fish_actor* actor, Game_play* play) {
    for (s32 k = 0; k < 2; k++) mfish_point_ligh_pos_get(actor, play, k);
    for (s32 k = 0; k < 2; k++) {
        actor->light_id[k] = static_cast<s16>(
            mEnv_ReservePointLight(play, &actor->light_pos[k], 0, 150, 255, actor->light_power[k] & 0xFF));
    }
    actor->circle_phase = 0;
}

void mfish_point_light_mv(Museum_Fish_actor* actor, Game_play* play) {
    for (s32 k = 0; k < 2; k++) mfish_point_ligh_pos_get(actor, play, k);
    for (s32 k = 0; k < 2; k++) {
        mEnv_OperateReservedPointLight(actor->light_id[k], &actor->light_pos[k], 0, 150, 255,
                                       static_cast<s16>(actor->light_power[k] & 0xFF));
    }
    // The actor itself circles the origin at radius 200, bobbing by 10 at twice the rate. A step
    // of 273 out of 65536 closes the circle in about 240 frames, and the s16 cast lets the phase
    // wrap.
    const s16 cp = actor->circle_phase;
    actor->actor.world.position = {200.0f * sin_s(cp), 10.0f * sin_s(static_cast<s16>(2 * cp)), 200.0f * cos_s(cp)};
    actor->circle_phase = static_cast<s16>(cp + 273);
}

void mfish_point_light_dt(Museum_Fish_actor* actor, Game_play* play) {
    for (s32 k = 0; k < 2; k++) {
        // An id of -1 means no light is held, so it is skipped; otherwise the id becomes whatever
        // the cancel returns.
        if (actor->light_id[k] != -1) actor->light_id[k] = static_cast<s16>(mEnv_CancelReservedPointLight(actor->light_id[k], play));
    }
}

void mfish_normal_light_set(Museum_Fish_actor*, Game_play* play) {
    LightsN* lights = Global_light_read(&play->global_light, play->game.graph);
    if (lights == nullptr) return;
    const xyz_t at = {320.0f, 0.0f, 240.0f};
    LightsN_list_check(lights, play->global_light.list, &at);
    LightsN_disp(lights, play->game.graph);
}
