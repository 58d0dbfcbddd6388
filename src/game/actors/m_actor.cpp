// One actor's life: construction and destruction, the movement operations
// the kinds call, drawing one actor, culling and specular highlights.
#include "m_actor.h"
#include "services/m_lib.h"

#include "actor_neighbours.h"
#include "frame/graph.h"
#include "m_clip.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "pc_gx_screen.h"
#include "pc_port_menus.h"
#include "graphics/sys_matrix.h"
#include "villagers/m_npc.h"

#include <cmath>
#include <cstdlib>

// Takes an actor from placement to removal, and measures, draws and lights it in between. Actor_ct
// copies the home placement into the world state, fills in defaults and claims object banks
// through use_count before the actor's own ct runs; Actor_dt runs save and dt, unlinks relatives
// and gives a bank back. Movement goes through velocity, which Actor_position_speed_set derives
// from heading and speed and Actor_position_move applies. Culling leaves its verdict in the
// NO_CULL flag, which Actor_delete_check reads to spare actors in view. The highlight functions
// append commands to one of the frame's graphics buffers and return null when space runs out.
static bool bank_index_valid(s32 index) { return index >= 0 && index < OBJECT_EXCHANGE_BANK_NUM; }

s32 Actor_data_bank_dma_end_check(Actor*, Game_play*) { return 1; }

void Shape_Info_init(Actor* actor, f32 ofs_y, mActor_shadow_proc shadow_proc, f32 shadow_size_x,
                     f32 shadow_size_z) {
    Shape_Info* s = &actor->shape_info;
    s->ofs_y = ofs_y;
    s->shadow_proc = shadow_proc;
    s->shadow_size_x = shadow_size_x;
    s->shadow_size_z = shadow_size_z;
    s->shadow_on = 1;
    // Points into the actor itself, so the shadow follows each move without an update; the actor
    // must stay at the same address while this is in use.
    s->shadow_pos = &actor->world.position;
    s->shadow_scroll = 0;
    s->shadow_size_rate = 1.0f;
    s->shadow_alpha_rate = 1.0f;
    s->force_shadow_pos = 0;
    s->move_bg_idx = -1;
    s->zero_byte = 0;
}

void Actor_world_to_eye(Actor* actor, f32 height) {
    actor->eye.position = actor->world.position;
    actor->eye.position.y += height;
    actor->eye.angle = actor->world.angle;
}

void Actor_ct(Actor* actor, Game_play* play) {
    Object_Exchange* exchange = &play->object_exchange;
    if (bank_index_valid(actor->bank_idx)) exchange->banks[actor->bank_idx].use_count++;

    if (actor->part == ACTOR_PART_NPC) {
        Npc_clip* clip = (Npc_clip*)CLIP(CLIP_NPC);
        if (clip != nullptr && clip->dma_draw_data_proc != nullptr) {
            // Zeroed first, so a field the clip's proc leaves alone reads as 0.
            Npc_draw_data data = {};
            clip->dma_draw_data_proc(&data, actor->fg_name);
            s32 bank = mSc_bank_regist_check(exchange->banks, data.model_bank);
            // The result is stored even when it is no valid bank; only a valid one is counted,
            // separately from bank_idx above.
            aNPC_set_draw_bank(actor, (s16)bank);
            if (bank_index_valid(bank)) exchange->banks[bank].use_count++;
        }
    }

    actor->world = actor->home;
    actor->shape_info.rot = actor->world.angle;
    Actor_world_to_eye(actor, 0.0f);
    actor->last_world_pos = actor->world.position;

    actor->scale = {0.01f, 0.01f, 0.01f};
    actor->max_fall_speed = -20.0f;
    // The largest finite float, so no measured distance compares as farther until a real one is
    // stored.
    actor->player_dist_sq = 3.4028235e38f;
    actor->cull_width = 350.0f;
    actor->cull_height = 700.0f;
    actor->cull_distance = 1000.0f;
    actor->cull_radius = 350.0f;
    actor->talk_distance = 55.0f;
    actor->shape_info.shadow_size_rate = 1.0f;
    actor->shape_info.shadow_alpha_rate = 1.0f;
    CollisionCheck_Status_ct(&actor->col_status);
    // Leaves shape_info.rot alone, so the angle copied above survives.
    Shape_Info_init(actor, 0.0f, nullptr, 0.0f, 0.0f);

    // Runs last so that the actor's ct sees complete defaults and can override them. Clearing the
    // pointer afterwards keeps it from running twice.
    if (Actor_data_bank_dma_end_check(actor, play) == 1 && actor->ct != nullptr) {
        mActor_proc ct = actor->ct;
        ct(actor, play);
        actor->ct = nullptr;
    }
}

void Actor_dt(Actor* actor, Game_play* play) {
    // save runs before dt, while the state that dt may tear down is still intact.
    if (actor->save != nullptr) {
        mActor_proc save = actor->save;
        save(actor, play);
        actor->save = nullptr;
    }
    if (actor->dt != nullptr) {
        mActor_proc dt = actor->dt;
        dt(actor, play);
        actor->dt = nullptr;
    }
    // A link is cut only if the other side points back here; a child already adopted by another
    // parent keeps that parent.
    if (actor->child != nullptr && actor->child->parent == actor) actor->child->parent = nullptr;
    if (actor->parent != nullptr && actor->parent->child == actor) actor->parent->child = nullptr;

    // The top four bits of the name choose the case: 0xD012 gives 13, so its bank count is left as
    // it is.
    u32 nibble = actor->fg_name >> 12;
    if (nibble != 13 && nibble != 14) {
        Object_Exchange* exchange = &play->object_exchange;
        s32 bank = actor->bank_idx;
        // Banks below keep_start are not released here, and the count cannot wrap below zero.
        // Setting bank_idx to -1 stops a second release.
        if (bank_index_valid(bank) && bank >= exchange->keep_start && exchange->banks[bank].use_count > 0) {
            actor->bank_idx = -1;
            exchange->banks[bank].use_count--;
        }
    }
}

// Only clears the per-frame procs; save, dt and the bank count are left to Actor_dt, and no memory
// is freed.
void Actor_delete(Actor* actor) {
    if (actor == nullptr) return;
    actor->move = nullptr;
    actor->draw = nullptr;
}

void Actor_delete_check(Actor* actor, Game_play* play) {
    const u32 keep = ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED | ACTOR_STATE_NO_CULL;
    // Actors with no name or a negative block are exempt, as are those the last cull check found
    // in view.
    if ((actor->flags & keep) || actor->fg_name == 0 || actor->block_x < 0 || actor->block_z < 0) return;
    if ((actor->block_x != play->block_table.block_x || actor->block_z != play->block_table.block_z) &&
        !mFI_SeamlessNear(actor->block_x, actor->block_z)) {
        Actor_delete(actor);
    }
}

void Actor_position_speed_set(Actor* actor) {
    actor->velocity.x = sin_s(actor->world.angle.y) * actor->speed;
    actor->velocity.z = cos_s(actor->world.angle.y) * actor->speed;
    // Unlike x and z, which are rebuilt from the heading on each call, y carries over between
    // calls.
    chase_f(&actor->velocity.y, actor->max_fall_speed, 0.5f * actor->gravity);
}

void Actor_position_move(Actor* actor) {
    Game_play* play = (Game_play*)gamePT;
    // The hook runs before velocity and push are read, so its changes to either count in this
    // move.
    if (play != nullptr && play->actor_position_hook != nullptr) play->actor_position_hook(actor);
    const xyz_t& push = actor->col_status.push;
    // Velocity is halved but push is applied whole: velocity 4 with push 1 moves the actor by 3.
    actor->world.position.x += 0.5f * actor->velocity.x + push.x;
    actor->world.position.y += 0.5f * actor->velocity.y + push.y;
    actor->world.position.z += 0.5f * actor->velocity.z + push.z;
}

void Actor_position_moveF(Actor* actor) {
    Actor_position_speed_set(actor);
    Actor_position_move(actor);
}

s32 Actor_player_look_direction_check(Actor* actor, s16 range, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    // The half turn makes 0 mean that the player faces the actor. The s16 cast wraps the
    // difference: 0x7FF0 minus -0x7FF0 becomes -32, not 65504.
    s16 diff = (s16)((s16)(actor->player_angle_y + 0x8000) - player->shape_info.rot.y);
    // Widened first, because 32768 does not fit in s16.
    s32 magnitude = std::abs((s32)diff);
    return magnitude < range ? 1 : 0;
}

// ---------------------------------------------------------------- drawing

static void ta_commands(Game_play* play, u32 special, u8 edge_alpha) {
    Graph* graph = play->game.graph;
    THA_GA* buffers[3] = {gfx_buf_opaque(graph), gfx_buf_shadow(graph), gfx_buf_translucent(graph)};
    // All three buffers get the state, since the actor's draw may append to any of them.
    for (THA_GA* b : buffers) gfx_buf_append(b, special, 0);
    for (THA_GA* b : buffers) gfx_buf_append(b, (u32)G_SETTEXEDGEALPHA << 24, edge_alpha);
}

void Actor_draw_ta_set(Actor* actor, Game_play* play) {
    if (actor->flags & ACTOR_STATE_TA_SET) ta_commands(play, 0xD5020001u, 127);
}

void Actor_draw_ta_clr(Actor* actor, Game_play* play) {
    if (actor->flags & ACTOR_STATE_TA_SET) ta_commands(play, 0xD5020000u, 144);
}

void Actor_draw(Game_play* play, Actor* actor) {
    Graph* graph = play->game.graph;
    LightsN* lights = Global_light_read(&play->global_light, graph);
    const xyz_t* position = (actor->flags & ACTOR_STATE_LIGHTING_NO_POS) ? nullptr : &actor->world.position;
    LightsN_list_check(lights, play->global_light.list, position);
    LightsN_disp(lights, graph);
    LightsN_disp_BG(lights, graph);

    Matrix_softcv3_load(&actor->shape_info.rot, actor->world.position.x,
                        actor->world.position.y + actor->shape_info.ofs_y * actor->scale.y, actor->world.position.z);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);

    Actor_draw_ta_set(actor, play);
    if (actor->draw != nullptr) actor->draw(actor, play);
    // Set and clear each test the flag, so draw must leave ACTOR_STATE_TA_SET unchanged or the
    // pair goes out of step. The shadow follows, outside the setting.
    Actor_draw_ta_clr(actor, play);

    if (actor->shape_info.shadow_proc != nullptr) actor->shape_info.shadow_proc(actor, lights, play);
}

s32 Actor_draw_actor_no_culling_check2(Actor* actor, const xyz_t* p, f32 w) {
    f32 far_limit = actor->cull_radius + actor->cull_distance * pc_portrait_cull_scale();
    if (!(-actor->cull_radius < p->z && p->z < far_limit)) return 0;
    // Clamping w to at least 1 avoids dividing by zero or by a negative w.
    f32 inv = (w < 1.0f) ? 1.0f : 1.0f / w;
    f32 sx = 1.0f, sy = 1.0f;
    pc_gx_3d_scale(&sx, &sy);
    // A horizontal scale of 0.75 widens the limit to 1.33; scales above 1 still keep it at 1.
    f32 ex = sx > 0.0f ? 1.0f / sx : 1.0f;
    f32 ey = sy > 0.0f ? 1.0f / sy : 1.0f;
    if (ex < 1.0f) ex = 1.0f;
    if (ey < 1.0f) ey = 1.0f;
    // With width 350, x 900 and w 500 the near edge lies at 1.1: outside a limit of 1, inside
    // 1.33. Vertically, cull_height lets an actor whose origin is below the screen still count as
    // visible.
    return ((std::fabs(p->x) - actor->cull_width) * inv < ex && (p->y + actor->cull_height) * inv > -ey &&
            (p->y - actor->cull_radius) * inv < ey)
               ? 1
               : 0;
}

s32 Actor_draw_actor_no_culling_check(Actor* actor) {
    return Actor_draw_actor_no_culling_check2(actor, &actor->projected_pos, actor->projected_w);
}

void Actor_cull_check(Actor* actor) {
    if (Actor_draw_actor_no_culling_check(actor)) {
        actor->flags |= ACTOR_STATE_NO_CULL;
    } else {
        actor->flags &= ~ACTOR_STATE_NO_CULL;
    }
}

// ---------------------------------------------------------------- highlights

void HiliteReflect_new(const xyz_t* object, const xyz_t* eye, const xyz_t* light, Graph* graph, Gfx** cursor,
                       Hilite** out) {
    // Both structures come from the opaque buffer, whichever buffer the cursor belongs to. On
    // failure the cursor does not move.
    THA_GA* opaque = gfx_buf_opaque(graph);
    Hilite* hilite = (Hilite*)THA_GA_alloc16(opaque, sizeof(Hilite));
    LookAt* look = hilite != nullptr ? (LookAt*)THA_GA_alloc16(opaque, sizeof(LookAt)) : nullptr;
    if (hilite == nullptr || look == nullptr) {
        *out = nullptr;
        return;
    }
    xyz_t e = *eye;
    // An eye directly above or below the object would be parallel to the up vector and leave the
    // view without a sideways axis.
    if (e.x == object->x && e.z == object->z) e.x += 0.001f;
    static TarnMtx view;
    guLookAtHilite(&view, look, hilite, e.x, e.y, e.z, object->x, object->y, object->z, 0.0f, 1.0f, 0.0f, light->x,
                   light->y, light->z, light->x, light->y, light->z, 16, 16);
    Gfx* g = *cursor;
    s32 x = hilite->x1, y = hilite->y1;
    g[0] = {0xDC08000Au, gfx_addr(&look->l[0])};
    g[1] = {0xDC08030Au, gfx_addr(&look->l[1])};
    g[2] = {0xE7000000u, 0};
    // Masking keeps negative offsets within 12 bits: x = -4 gives 0xFFC, and its far edge 56 gives
    // 0x038.
    g[3] = {0xF2000000u | ((u32)(x & 0xFFF) << 12) | (u32)(y & 0xFFF),
            0x01000000u | ((u32)((x + 60) & 0xFFF) << 12) | (u32)((y + 60) & 0xFFF)};
    *cursor = g + 4;
    *out = hilite;
}

static Hilite* hilite_into(THA_GA* buffer, const xyz_t* object, const xyz_t* eye, const xyz_t* light, Graph* graph) {
    Hilite* hilite = nullptr;
    if (THA_getFreeBytes(&buffer->tha) < (s32)(4 * sizeof(Gfx)) + 64) {
        gfx_buf_crash(buffer);
        return nullptr;
    }
    Gfx* cursor = THA_GA_getHeadPtr(buffer);
    HiliteReflect_new(object, eye, light, graph, &cursor, &hilite);
    if (hilite == nullptr) return nullptr;
    // Checked again because the allocations above shrink this buffer when it is the opaque one.
    if (THA_getFreeBytes(&buffer->tha) < (s32)(4 * sizeof(Gfx))) {
        gfx_buf_crash(buffer);
        return nullptr;
    }
    // Only this makes the four commands part of the buffer; the earlier returns leave the head
    // where it was.
    THA_GA_setHeadPtr(buffer, cursor);
    return hilite;
}

Hilite* HiliteReflect_init(const xyz_t* object, const xyz_t* eye, const xyz_t* light, Graph* graph) {
    return hilite_into(gfx_buf_opaque(graph), object, eye, light, graph);
}

Hilite* HiliteReflect_xlu_init(const xyz_t* object, const xyz_t* eye, const xyz_t* light, Graph* graph) {
    return hilite_into(gfx_buf_translucent(graph), object, eye, light, graph);
}

// Converts the signed bytes as they are, without normalising the length.
static xyz_t sun_direction(Game_play* play) {
    const s8* d = play->kankyo.sun_direction;
    return {(f32)d[0], (f32)d[1], (f32)d[2]};
}

Hilite* Setpos_HiliteReflect_init(const xyz_t* object, Game_play* play) {
    xyz_t light = sun_direction(play);
    return HiliteReflect_init(object, &play->view.eye, &light, play->game.graph);
}

Hilite* Setpos_HiliteReflect_xlu_init(const xyz_t* object, Game_play* play) {
    xyz_t light = sun_direction(play);
    return HiliteReflect_xlu_init(object, &play->view.eye, &light, play->game.graph);
}
