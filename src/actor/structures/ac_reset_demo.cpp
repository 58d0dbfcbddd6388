// The reset demo (see ac_reset_demo.h).
#include "actor/structures/ac_reset_demo.h"

#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "services/m_lib.h"
#include "villagers/m_npc.h"
#include "player_records/m_private_types.h"

// Makes the visitor that the player's reset_count picks from this table, then waits for it to
// leave, as a two-stage state machine: setting a stage runs its init at once and its process on
// later frames. While the visitor is there, a point light can follow its head outside the daytime
// hours. Submenus are refused from the first stage on and allowed again once npc is null, when the
// actor also deletes itself.
const u16 aRSD_majin_name[aRSD_VISIT_NUM] = {0xD07C, 0xD07D, 0xD03E, 0xD065, 0xD07E, 0xD068,
                                             0xD069, 0xD080, 0xD068, 0xD069, 0xD03E};
void (*aRSD_set_unable_wade)(s32 flag) = mPlib_Set_unable_wade;

namespace {

// Clearing the pointer lets this be called again with no lamp lit, as the destructor may do.
void lamp_off(Reset_Demo_actor* d, Game_play* play) {
    if (d->lamp_node != nullptr) {
        Global_light_list_delete(&play->global_light, d->lamp_node);
        d->lamp_node = nullptr;
    }
}

void first_set_init(Reset_Demo_actor* d, Game_play* play) {
    static u8 none = 0;
    Private_info* p = common_data.now_private;
    // Without a player the count comes from a static 0, which gives visit 1 and is not written to.
    const s32 visit = aRSD_visit_number(p != nullptr ? &p->reset_count : &none);
    play->submenu_refuse = 1;
    d->npc_name = aRSD_majin_name[visit - 1];
}

void first_set(Reset_Demo_actor* d, Game_play* play) {
    Npc_clip* npc = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (npc == nullptr || npc->setupActor_proc == nullptr) return;
    if (npc->setupActor_proc(play, d->npc_name, -1, -1, -1, aRSD_BLOCK_X, aRSD_BLOCK_Z, 0, 0) != 1) return;
    d->npc = Actor_info_fgName_search(&play->actor_info, d->npc_name, ACTOR_PART_NPC);
    if (d->npc != nullptr) aRSD_setupAction(d, play, aRSD_ACT_RETIRE_NPC_WAIT);
}

void retire_init(Reset_Demo_actor*, Game_play*) {
    if (aRSD_set_unable_wade != nullptr) aRSD_set_unable_wade(1);
}

void retire_npc_wait(Reset_Demo_actor* d, Game_play* play) {
    if (d->npc != nullptr) {
        aRSD_set_point_light(d, play);
        return;
    }
    play->submenu_refuse = 0;
    Actor_delete(&d->actor);
    if (aRSD_set_unable_wade != nullptr) aRSD_set_unable_wade(0);
    common_data.reset_scold_flag = 0;
}

const aRSD_PROC kProcess[aRSD_ACT_NUM] = {first_set, retire_npc_wait};
const aRSD_PROC kInit[aRSD_ACT_NUM] = {first_set_init, retire_init};

void aRSD_actor_ct(Actor* actor, Game_play* play) {
    Reset_Demo_actor* d = reinterpret_cast<Reset_Demo_actor*>(actor);
    mDemo_clip_publish(&d->clip, CLIP_DEMO2, actor, aRSD_DEMO_KIND);
    d->lamp_wanted = 0;
    d->npc = nullptr;
    d->lamp_node = nullptr;
    aRSD_setupAction(d, play, aRSD_ACT_FIRST_SET);
}

void aRSD_actor_dt(Actor* actor, Game_play* play) {
    Reset_Demo_actor* d = reinterpret_cast<Reset_Demo_actor*>(actor);
    // A scene change with the lamp lit never leaves it in the light list.
    lamp_off(d, play);
    mDemo_clip_withdraw(&d->clip, CLIP_DEMO2);
}

void aRSD_actor_move(Actor* actor, Game_play* play) {
    Reset_Demo_actor* d = reinterpret_cast<Reset_Demo_actor*>(actor);
    if (d->process != nullptr) d->process(d, play);
}

}  // namespace

// The result starts at 1, as first_set_init uses visit - 1 as an index. A count of 0 is taken as 1
// without being stored. 12 gives (12 - 12) % 3 + 9 = 9, 13 gives 10 and 14 gives 11. The result is
// stored back, so a count raised by one each time runs 9, 10, 11 and then from 12 to 9 again.
s32 aRSD_visit_number(u8* reset_count) {
    s32 visit = *reset_count;
    if (visit == 0) visit = 1;
    if (visit > aRSD_VISIT_NUM) {
        // From the twelfth offence on, the last three appearances take turns.
        visit = (visit - 12) % 3 + 9;
        *reset_count = (u8)visit;
    }
    return visit;
}

s32 aRSD_daytime(s32 now_sec) { return now_sec >= aRSD_DAY_START && now_sec <= aRSD_DAY_END ? 1 : 0; }

// Turns a point 30 ahead and 20 up by pitch a, then by heading b. With both 0 the lamp is at x, y
// + 20, z + 30; with a at a quarter turn, up is 30 and reach is -20. The casts drop fractions.
void aRSD_lamp_position(const xyz_t* pos, s16 a, s16 b, s16 out[3]) {
    const f32 up = 30.0f * sin_s(a) + 20.0f * cos_s(a);
    const f32 reach = 30.0f * cos_s(a) - 20.0f * sin_s(a);
    out[0] = (s16)(pos->x + reach * sin_s(b));
    out[1] = (s16)(pos->y + up);
    out[2] = (s16)(pos->z + reach * cos_s(b));
}

void aRSD_set_point_light(Reset_Demo_actor* d, Game_play* play) {
    if (d->lamp_wanted != 1 || d->npc == nullptr) return;
    if (aRSD_daytime(common_data.time.now_sec)) {
        lamp_off(d, play);
        return;
    }
    const Npc_actor* npc = reinterpret_cast<const Npc_actor*>(d->npc);
    const s16 a = (s16)(npc->head_angle_x + d->npc->shape_info.rot.x);
    const s16 b = (s16)(npc->head_angle_y + d->npc->shape_info.rot.y);
    s16 at[3];
    aRSD_lamp_position(&d->npc->world.position, a, b, at);
    Light_point_ct(&d->lamp, at[0], at[1], at[2], 255, 200, 0, aRSD_LAMP_RADIUS);
    // The lamp is refilled on each lit frame to follow the head, but a list node is made only when
    // none is held; otherwise every such frame would add another.
    if (d->lamp_node == nullptr) d->lamp_node = Global_light_list_new(play, &play->global_light, &d->lamp);
}

void aRSD_setupAction(Reset_Demo_actor* d, Game_play* play, s32 action) {
    if (action < 0 || action >= aRSD_ACT_NUM) return;
    d->action = action;
    d->process = kProcess[action];
    kInit[action](d, play);
}

Actor_profile actor_profile_207 = {
    aRSD_PROFILE_ID, ACTOR_PART_CONTROL, 0, 0x20000010, 0, 3, {}, sizeof(Reset_Demo_actor),
    aRSD_actor_ct, aRSD_actor_dt, aRSD_actor_move, nullptr, nullptr,
};
extern Actor_profile Reset_Demo_Profile __attribute__((alias("actor_profile_207")));
