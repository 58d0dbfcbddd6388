// The ant: waits on its item offering itself to the net, turns into an insect
// record when netted, and fades away.
#include "ac_ins_ant.h"
#include "ac_insect.h"

#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/evw_anime.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libvinery/dlemu/dlemu.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

alignas(16) Gfx act_ant_model[32] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(act_ant_model);
// One entry; its record lies in the shared store of material animations.
alignas(16) Evw_Anime act_ant_evw_anime[1] = {{-1, 0, EVW_ANIME_TYPE_SCROLL1, {}, nullptr}};
PC_DATA_OBJECT(act_ant_evw_anime);

s32 mFI_Wpos2UtCenterWpos(xyz_t* out, xyz_t wpos);

namespace {

bool ant_item(u16 item) { return item == 0x2806 || item == 0x2F03; }

// The unit's entry, looked up again every frame: the block's grid may have
// moved since the ant was made.
u16* unit_item(Ant_actor* ant) {
    ant->item = mFI_GetUnitFG(ant->actor.world.position);
    return ant->item;
}

void wait_init(Ant_actor*, Game_play*) {}
void caught_init(Ant_actor* ant, Game_play*) {
    ant->make_tries = 0;
    ant->caught_insect = nullptr;
}
void disappear_init(Ant_actor* ant, Game_play*) {
    ant->actor.shape_info.rot.x = 0;
    ant->actor.shape_info.rot.z = 0;
}

void aANT_wait(Ant_actor* ant, Game_play* play) {
    u16* item = unit_item(ant);
    if (item == nullptr || !ant_item(*item)) {
        aANT_setupAction(ant, 2);
        return;
    }
    if (mPlib_Get_item_net_catch_label() == &ant->actor) {
        aANT_setupAction(ant, 1);
        return;
    }
    Player_actor* player = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
    if (player == nullptr) return;
    xyz_t stop{};
    const bool swinging = Player_actor_Get_Item_net_catch_swing_timer(player, play) > 0.0f ||
                          mPlib_Check_StopNet(&stop);
    const f32 d = search_position_distanceXZ(&ant->actor.world.position, &player->actor.world.position);
    if (swinging && d < 40.0f) {
        Player_actor_Set_Item_net_catch_request_force(player, play, &ant->actor, 1);
    } else {
        Player_actor_Set_Item_net_catch_request_table(player, play, &ant->actor, 1, &ant->actor.world.position,
                                                      24.0f);
    }
}

// The netted ant becomes an insect record the net holds. One insect is made
// and offered to the net; a try that finds no free slot, or a net that no
// longer takes it (the player has left the net's actions), counts, and from
// the second such try on the ant fades: it never asks for insects for good.
void aANT_caught(Ant_actor* ant, Game_play* play) {
    Insect_clip* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    if (ant->caught_insect == nullptr && clip != nullptr && clip->make_insect != nullptr) {
        Insect_make_data data{};
        data.kind = 38;
        data.position = ant->actor.world.position;
        data.extra = 0;
        data.game = play;
        ant->caught_insect = clip->make_insect(&data, 1);
    }
    if (ant->caught_insect != nullptr && mPlib_Change_item_net_catch_label(ant->caught_insect, 0)) {
        aANT_setupAction(ant, 2);
        return;
    }
    ant->make_tries++;
    if (ant->make_tries >= 2) aANT_setupAction(ant, 2);
}

void aANT_disappear(Ant_actor* ant, Game_play*) {
    ant->alpha -= 15;
    if (ant->alpha >= 0) {
        chase_f(&ant->actor.scale.x, 0.01f, 0.05f);
        chase_f(&ant->actor.scale.y, 0.01f, 0.05f);
        chase_f(&ant->actor.scale.z, 0.01f, 0.05f);
        return;
    }
    ant->alpha = 0;
    Actor_delete(&ant->actor);
}

struct Ant_action {
    aANT_proc init;
    aANT_proc main;
};
const Ant_action actions[3] = {{wait_init, aANT_wait}, {caught_init, aANT_caught}, {disappear_init, aANT_disappear}};

void aANT_actor_ct(Actor* actor, Game_play* play) {
    Ant_actor* ant = reinterpret_cast<Ant_actor*>(actor);
    xyz_t centre = actor->world.position;
    mFI_Wpos2UtCenterWpos(&centre, actor->world.position);
    unit_item(ant);
    actor->world.position.y = 10.0f + mCoBG_GetBgY_OnlyCenter_FromWpos(centre, 0.0f);
    actor->home.position.y = actor->world.position.y;
    actor->shape_info.rot.x = 8192;
    ant->alpha = 255;
    actor->move = aANT_actor_move;
    (void)play;
    aANT_setupAction(ant, 0);
}

void aANT_actor_dt(Actor*, Game_play*) {}

void aANT_actor_draw(Actor* actor, Game_play* play) {
    Ant_actor* ant = reinterpret_cast<Ant_actor*>(actor);
    if (actor->world.position.x < 0.0f || actor->world.position.z < 0.0f) return;
    Graph* graph = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(graph);
    _texture_z_light_fog_prim_xlu(graph);
    Setpos_HiliteReflect_xlu_init(&actor->world.position, play);
    Evw_Anime_Set(play, act_ant_evw_anime);
    Matrix_translate(actor->world.position.x, actor->world.position.y, actor->world.position.z, 0);
    Matrix_rotateXYZ(actor->shape_info.rot.x, actor->shape_info.rot.y, actor->shape_info.rot.z, 1);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // The disc's model is called only when its list ends in its room.
    if (m == nullptr || !disc_model_fits(act_ant_model, "ant's model")) return;
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu, 0xFA0000FFu, static_cast<u8>(ant->alpha));
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(act_ant_model));
}

}  // namespace

void aANT_setupAction(Ant_actor* ant, s32 action) {
    if (action < 0 || action > 2) return;
    ant->action = action;
    ant->action_proc = actions[action].main;
    actions[action].init(ant, nullptr);
}

void aANT_actor_move(Actor* actor, Game_play* play) {
    Ant_actor* ant = reinterpret_cast<Ant_actor*>(actor);
    const bool current = actor->block_x == static_cast<s8>(play->block_table.block_x) &&
                         actor->block_z == static_cast<s8>(play->block_table.block_z);
    if ((actor->flags & ACTOR_STATE_NO_CULL) == 0 && !current && !mFI_SeamlessNear(actor->block_x, actor->block_z)) {
        Actor_delete(actor);
        return;
    }
    if (actor->world.position.x < 0.0f && actor->world.position.z < 0.0f) return;
    if (ant->action_proc != nullptr) ant->action_proc(ant, play);
    Actor_world_to_eye(actor, 0.0f);
}

Actor_profile Ant_Profile = {
    ANT_PROFILE, ACTOR_PART_BG, 0, 0x10, 0, 413, {}, sizeof(Ant_actor),
    aANT_actor_ct, aANT_actor_dt, aANT_actor_move, aANT_actor_draw, nullptr,
};
extern Actor_profile actor_profile_195 __attribute__((alias("Ant_Profile")));
