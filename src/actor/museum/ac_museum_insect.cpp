// The insect room actor: it builds a record for every donated insect when
// the room is entered, runs each one's behaviour every frame, answers the
// player at the six information signs with the insects of the sign's group
// and their donors, draws the pond's water, and tells the room's indoor
// actor when the parts in front of the player must fade.
#include "ac_museum_insect.h"
#include "ac_museum_sign_talk.h"

#include "actors/actor_neighbours.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "graphics/evw_anime.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_museum.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "pc_main.h"

// Entering the room marks each donated insect's record as present and runs its constructor; the
// move and draw steps then call that insect's own functions through minsect_proc_tbl, skipping
// absent records. A button press at a sign collects the sign's donated insects into talk_list, and
// talk_index walks through it as the talk asks for further messages. Leaving the room hands back
// the point lights still held. The test for parts in front of the player stands apart and only
// reads the player and the camera.
MINSECT_MODEL(obj_museum4_pp_water_modelT);
Evw_Anime obj_museum4_pp_water_evw_anime[2] = {{1, 0, -1, {}, nullptr}, {-2, 0, -1, {}, nullptr}};
PC_DATA_OBJECT(obj_museum4_pp_water_evw_anime);

// Points at the live room actor from its constructor until its destructor.
Museum_insect_actor* MI_Control_Actor = nullptr;

const xyz_t minsect_kanban_pos[MINSECT_SIGN_NUM] = {{100, 40, 60},  {460, 40, 60},  {180, 40, 300},
                                                    {500, 40, 300}, {20, 40, 540},  {380, 40, 540}};
// Each count must equal the length of the matching group list below, as the lists carry no end
// mark; positions, counts and lists share the sign's index.
const s32 minsect_group_max_num[MINSECT_SIGN_NUM] = {7, 8, 7, 8, 8, 9};

namespace {

// The order within a group is the order in which the sign tells of its insects.
const s32 group_1_insect_name[] = {35, 8, 22, 4, 21, 29, 38};
const s32 group_2_insect_name[] = {20, 7, 31, 30, 19, 5, 23, 6};
const s32 group_3_insect_name[] = {0, 25, 1, 26, 2, 27, 41};
const s32 group_4_insect_name[] = {34, 42, 32, 37, 3, 24, 45, 39};
const s32 group_5_insect_name[] = {47, 43, 40, 46, 44, 13, 14, 33};
const s32 group_6_insect_name[] = {15, 16, 18, 17, 9, 10, 11, 12, 36};

Museum_insect_actor* mi(Actor* a) { return reinterpret_cast<Museum_insect_actor*>(a); }

bool present(const Museum_insect& r) { return (r.flags & MINSECT_FLAG_PRESENT) != 0; }

void aMI_water_draw(Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(g);
    _texture_z_light_fog_prim_xlu(g);
    Evw_Anime_Set(play, obj_museum4_pp_water_evw_anime);
    Matrix_translate(minsect_reg(2972) * 0.1f, 0.0f, 0.0f, 0);
    Matrix_scale(0.05f, 0.05f, 0.05f, 1);
    // The model is called only after its matrix has been loaded; if that fails, the water is left
    // out for this frame.
    if (!minsect_load_matrix(play, xlu)) return;
    minsect_call(xlu, obj_museum4_pp_water_modelT);
}

// Every record of the room: the insects, the firefly's lights and the ants.
template <typename F>
void each_record(Museum_insect_actor* act, F f) {
    for (Museum_insect& r : act->insect) f(r);
    for (Museum_insect& r : act->genji_light) f(r);
    for (Museum_insect& r : act->ari) f(r);
}

}  // namespace

const s32* const minsect_group_insect_name[MINSECT_SIGN_NUM] = {group_1_insect_name, group_2_insect_name,
                                                                group_3_insect_name, group_4_insect_name,
                                                                group_5_insect_name, group_6_insect_name};

s32 minsect_display_state(s32 insect) {
    const s32 v = mMmd_InsectInfo(insect);
    // Larger values are folded into 5, so callers deal only with 0 for not donated and the donor
    // states up to 5.
    return v > 5 ? 5 : v;
}

// ---- the room -------------------------------------------------------------------------------------

void Museum_Insect_Actor_ct(Actor* actor, Game_play* play) {
    Museum_insect_actor* act = mi(actor);
    MI_Control_Actor = act;
    act->flower_bits = 0;
    act->rock_bits = 0;
    // No record holds a point light until its behaviour takes one.
    each_record(act, [](Museum_insect& r) { r.light = -1; });
    s32 shown = 0;
    for (s32 i = 0; i < MINSECT_NUM; i++) {
        if (minsect_display_state(i) == 0) continue;
        Museum_insect* r = &act->insect[i];
        // Type and scale are filled in before the insect's own constructor, which can therefore
        // read or change them.
        r->flags |= MINSECT_FLAG_PRESENT;
        r->type = i;
        r->scale = minsect_scale_tbl[i];
        set_relax_active_time(r, play);
        if (minsect_proc_tbl[i].ct != nullptr) minsect_proc_tbl[i].ct(r, play);
        shown++;
    }
    pc_log("[PC] insect room: %d insects shown\n", (int)shown);
}

void Museum_Insect_Actor_dt(Actor* actor, Game_play* play) {
    Museum_insect_actor* act = mi(actor);
    // Lights still held when the room is left go back to the scene: the next
    // room finds all four free.
    each_record(act, [play](Museum_insect& r) {
        if (r.light >= 0 && r.light <= 3) r.light = mEnv_CancelReservedPointLight(r.light, play);
    });
    // Cleared only if it still points here, so a room actor created in the meantime keeps its
    // entry.
    if (MI_Control_Actor == act) MI_Control_Actor = nullptr;
}

void Museum_Insect_Actor_move(Actor* actor, Game_play* play) {
    Museum_insect_actor* act = mi(actor);
    act->actor.world.position.y = 4000.0f;
    // Runs before the insects move and regardless of how many are present, so the signs answer in
    // an empty room too.
    Museum_Insect_Talk_process(act, play);
    for (s32 i = 0; i < MINSECT_NUM; i++) {
        Museum_insect* r = &act->insect[i];
        if (present(*r) && minsect_proc_tbl[i].mv != nullptr) minsect_proc_tbl[i].mv(r, play);
    }
}

void Museum_Insect_Actor_draw(Actor* actor, Game_play* play) {
    Museum_insect_actor* act = mi(actor);
    aMI_water_draw(play);
    const s16 chosen = minsect_reg(3456);
    for (s32 i = 0; i < MINSECT_NUM; i++) {
        Museum_insect* r = &act->insect[i];
        if (!present(*r) || minsect_proc_tbl[i].dw == nullptr) continue;
        // The register holds the insect's number plus one, so 0 selects none. A value of 50 in the
        // second register draws the chosen insect 0.005 larger than its table scale, and the
        // record's own scale is put back afterward.
        if (chosen == i + 1) {
            const f32 keep = r->scale;
            r->scale = minsect_scale_tbl[i] + minsect_reg(3457) * 0.0001f;
            minsect_proc_tbl[i].dw(r, play);
            r->scale = keep;
        } else {
            minsect_proc_tbl[i].dw(r, play);
        }
    }
}

s32 Museum_Insect_obstruct_draw(Game_play* play) {
    // A result of 1 keeps the front part opaque and 0 fades it; without a play or a player it
    // stays opaque.
    if (play == nullptr) return 1;
    const Actor* p = get_player_actor_withoutCheck(play);
    if (p == nullptr) return 1;
    // Only a player nearer the back than z = 120 can cause a fade, and then either the item camera
    // or one of two camera bits is required.
    if (!(p->world.position.z < 120.0f)) return 1;
    if (play->camera.main_index == CAMERA2_MODE_ITEM) return 0;
    return (Camera2NormalState_get(play) & (0x80 | 0x800)) != 0 ? 0 : 1;
}

// ---- the signs ------------------------------------------------------------------------------------

s32 Museum_Insect_Check_Talk(Game_play* play, s32 sign) {
    if (sign < 0 || sign >= MINSECT_SIGN_NUM) return 0;
    const Actor* p = get_player_actor_withoutCheck(play);
    if (p == nullptr) return 0;
    const f32 dx = p->world.position.x - minsect_kanban_pos[sign].x;
    const f32 dz = p->world.position.z - minsect_kanban_pos[sign].z;
    // The player must be inside a square reaching 20 units to each side of the sign's point, edges
    // excluded.
    if (!(-20.0f < dx && dx < 20.0f && -20.0f < dz && dz < 20.0f)) return 0;
    // Adding a half turn makes 0 mean facing straight toward negative z, with about 67 degrees
    // allowed to each side. An angle of 0x9000 gives 0x1000 and passes; an angle of 0 gives
    // -0x8000 and fails.
    const s16 off = static_cast<s16>(p->world.angle.y + 0x8000);
    return (-0x2FFF <= off && off <= 0x2FFF) ? 1 : 0;
}

void Museum_Insect_Set_MsgInsectInfo(Museum_insect_actor* actor, s32 sign) {
    // Emptied before the sign is checked, so a number out of range leaves no entries from an
    // earlier talk.
    actor->talk_count = 0;
    actor->talk_index = 0;
    if (sign < 0 || sign >= MINSECT_SIGN_NUM) return;
    for (s32 i = 0; i < minsect_group_max_num[sign] && actor->talk_count < MINSECT_TALK_MAX; i++) {
        const s32 insect = minsect_group_insect_name[sign][i];
        const s32 state = minsect_display_state(insect);
        // Insects not donated are left out, so the list has no gaps and its count tells how many
        // messages follow.
        if ((state & 0xFFFF) == 0) continue;
        actor->talk_list[actor->talk_count++] = {static_cast<s16>(insect), static_cast<s16>(state)};
    }
}

s32 Museum_Insect_GetMsgNo(Museum_insect_actor* actor) {
    if (actor->talk_index < 0 || actor->talk_index >= actor->talk_count || actor->talk_index >= MINSECT_TALK_MAX) {
        return MUSEUM_SIGN_MSG_NONE;
    }
    const Museum_insect_talk_entry e = actor->talk_list[actor->talk_index];
    // Insect 7 becomes item 0x2D07. The last argument says whether another entry follows: with
    // three entries it is true at index 0 and 1 and false at 2.
    return museum_sign_exhibit_msg(static_cast<Item_no>(0x2D00 + e.insect), e.donor,
                                   actor->talk_index < actor->talk_count - 1);
}

void Museum_Insect_set_talk_info(Actor* a) {
    Museum_insect_actor* actor = mi(a);
    s32 n = MUSEUM_SIGN_MSG_NONE;
    if (actor->talk_count >= 1) {
        n = Museum_Insect_GetMsgNo(actor);
        // Moves past the entry just used, so the first request for a further message gets the
        // second insect. With an empty list the message stays the one for no exhibits.
        actor->talk_index++;
    }
    pc_log("[PC] insect room: talk %d\n", (int)n);
    museum_sign_set_talk_info(n);
}

namespace {
// The sign's next insect, if any is left to tell.
bool insect_room_next(void* owner, s32* msg) {
    Museum_insect_actor* actor = static_cast<Museum_insect_actor*>(owner);
    // Returning false leaves *msg untouched and tells the caller that the list is used up.
    if (actor->talk_index >= actor->talk_count) return false;
    *msg = Museum_Insect_GetMsgNo(actor);
    actor->talk_index++;
    pc_log("[PC] insect room: talk %d\n", (int)*msg);
    return true;
}
}  // namespace

void Museum_Insect_Talk_process(Museum_insect_actor* actor, Game_play* play) {
    if (mDemo_Check(8, &actor->actor)) {
        museum_sign_talk_frame(play, insect_room_next, actor);
        return;
    }
    if (!chkTrigger(0x8000) || mDemo_Get_talk_actor() != nullptr) return;
    for (s32 sign = 0; sign < MINSECT_SIGN_NUM; sign++) {
        if (!Museum_Insect_Check_Talk(play, sign)) continue;
        // The list is built before the request because the callback takes its first message from
        // it. The loop needs no break: the signs' squares lie far enough apart that the player can
        // stand in only one.
        Museum_Insect_Set_MsgInsectInfo(actor, sign);
        mDemo_Request(8, &actor->actor, Museum_Insect_set_talk_info);
    }
}

Actor_profile actor_profile_187 = {
    MUSEUM_INSECT_PROFILE, ACTOR_PART_BG, 0, 0x20000030, 0, 408, {}, sizeof(Museum_insect_actor),
    Museum_Insect_Actor_ct, Museum_Insect_Actor_dt, Museum_Insect_Actor_move, Museum_Insect_Actor_draw, nullptr,
};
