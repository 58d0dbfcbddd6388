// The insect room's sunshine: its patches also draw the room's background
// (the garden and the upper room). The two actors share a status byte so
// that the background is drawn once a frame: by the lit patch, or, when
// neither is lit, by whichever of the two draws second.
#include "ef_room_sunshine.h"
#include "frame/m_common_data.h"

#include "ef_kind_common.h"
#include "frame/m_kankyo.h"

// Each draw sets up the render state of three lists, adds the actor's own bit to the shared status
// and then asks eRS_lit whether its patch shows. A lit actor queues the garden, its patch and the
// upper room in that order; an unlit one queues the room if both actors' bits are in and the
// background's is not. The move functions take the x scale from the game clock, and the draws work
// with what they leave. Between frames the status is reset in BG_draw_Minsect, not at a frame's
// start.
EF_MODEL(obj_museum4_pp_shine_l_model);
EF_MODEL(obj_museum4_pp_shine_r_model);
EF_MODEL(obj_museum4_pp_shine_l_modelT);
EF_MODEL(obj_museum4_pp_shine_r_modelT);
EF_MODEL(rom_museum4_pp_model);
EF_MODEL(rom_museum4_pp_ue_model);

u8 eRS_draw_status = 0;

namespace {
constexpr u8 kAlphaA = 0x4B;
void sunshine_dt(Actor*, Game_play*) {}

// Scales by 1/16, so 16 model units make one world unit. The model is called right after its
// matrix in the same list; when no matrix can be had both are left out, so the room is not drawn
// with a matrix left by something else.
void room_matrix_load(Game_play* play, THA_GA* list, const Gfx* model) {
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 0);
    Global_kankyo_set_room_prim(play);
    TarnMtx* m = _Matrix_to_Mtx_new(play->game.graph);
    if (m == nullptr) return;
    gfx_buf_append(list, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(list, 0xDE000000u, gfx_addr(model));
}

void minsect_draw(Actor* actor, Game_play* play, u8 own_bit, const Gfx* shine, const Gfx* shine_t) {
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim(graph);
    _texture_z_light_fog_prim_shadow(graph);
    _texture_z_light_fog_prim_xlu(graph);
    // The bit goes in before the lit test, so the second actor of an unlit pair already finds 0x03
    // below and takes on the room.
    eRS_draw_status |= own_bit;
    if (eRS_lit(actor)) {
        BG_draw_Minsect_niwa(actor, play);
        setup_mode_Ef_Room_Sunshine_Minsect(actor, play);
        gfx_buf_append(gfx_buf_translucent(graph), 0xDE000000u, gfx_addr(shine));
        setup_mode_Ef_Room_Sunshine_Minsect_decal(actor, play);
        // The shadow list already holds this patch's matrix and colour, because
        // setup_mode_Ef_Room_Sunshine_Minsect passes that list to eRS_setup as well.
        if (eEC_reg(3456) == 0) gfx_buf_append(gfx_buf_shadow(graph), 0xDE000000u, gfx_addr(shine_t));
        BG_draw_Minsect(actor, play);
    } else {
        const u8 both = eRS_DRAWN_LEFT | eRS_DRAWN_RIGHT;
        if ((eRS_draw_status & both) == both && !(eRS_draw_status & eRS_DRAWN_BG)) {
            BG_draw_Minsect_niwa(actor, play);
            BG_draw_Minsect(actor, play);
        }
    }
}
}  // namespace

f32 calc_scale_Ef_Room_Sunshine_Minsect(s32 flag, s32 sec) { return eRS_scale_curve(flag, sec, 0.01f); }
s32 calc_alpha_Ef_Room_Sunshine_Minsect(void) { return eRS_alpha(120); }

void setup_mode_Ef_Room_Sunshine_Minsect(Actor* actor, Game_play* play) {
    eRS_setup(actor, play, {0.0f, 0.0f, 0.0f}, calc_alpha_Ef_Room_Sunshine_Minsect(), false, kAlphaA,
              gfx_buf_shadow(play->game.graph));
}

// The same set-up for the patch's decal in the opaque list.
void setup_mode_Ef_Room_Sunshine_Minsect_decal(Actor* actor, Game_play* play) {
    Graph* graph = play->game.graph;
    const xyz_t& p = actor->world.position;
    Matrix_translate(p.x, p.y, p.z, 0);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    const s32 t = common_data.time.now_sec;
    const mEnv_base_light& light = play->kankyo.base_light;
    // From 04:00 (14400) up to, but not including, 20:00 (72000) the first colour applies,
    // otherwise the second.
    const u8* c = (t >= 14400 && t < 72000) ? light.sunshine_color1 : light.sunshine_color2;
    const u8 level =
        static_cast<u8>(static_cast<s32>(calc_alpha_Ef_Room_Sunshine_Minsect() * mKK_windowlight_alpha_get()));
    THA_GA* opa = gfx_buf_opaque(graph);
    gfx_buf_append(opa, 0xE7000000u, 0);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xFA000000u | level,
                   (static_cast<u64>(c[0]) << 24) | (static_cast<u64>(c[1]) << 16) | (static_cast<u64>(c[2]) << 8) |
                       kAlphaA);
}

void BG_draw_Minsect_niwa(Actor*, Game_play* play) {
    room_matrix_load(play, gfx_buf_bg(play->game.graph), rom_museum4_pp_model);
}

void BG_draw_Minsect(Actor*, Game_play* play) {
    eRS_draw_status |= eRS_DRAWN_BG;
    const u8 both = eRS_DRAWN_LEFT | eRS_DRAWN_RIGHT;
    // For an unlit pair the first actor leaves 0x01, the second makes it 0x03, the line above
    // 0x07, and here it drops to 0 for the next round. While the other actor's bit is missing the
    // status is kept, so that actor finds the background bit set and does not draw the room again.
    if ((eRS_draw_status & both) == both) eRS_draw_status = 0;
    room_matrix_load(play, gfx_buf_opaque(play->game.graph), rom_museum4_pp_ue_model);
}

void Ef_Room_Sunshine_Minsect_actor_ct(Actor* actor, Game_play*) {
    reinterpret_cast<Room_Sunshine_actor*>(actor)->work = 0;
    eRS_draw_status = 0;
    xyz_t& p = actor->world.position;
    const s16 arg = actor->arg;
    if (arg == 0) {
        actor->move = Ef_Room_Sunshine_MinsectL_actor_move;
        actor->draw = Ef_Room_Sunshine_MinsectL_actor_draw;
    } else {
        p.x -= 1.0f;
    }
    // The ground is sampled at this x, before the shifts below. These leave argument 0 one unit
    // lower in x (5 - 6) and bring argument 1 back to its placed x (-1 - 5 + 6).
    p.y = mCoBG_GetBgY_OnlyCenter_FromWpos(p, 0.0f);
    actor->scale = {0.01f, 0.01f, 0.01f};
    // The radius has to be generous because the draw also carries the room: an actor skipped by
    // culling would not set its bit, and an unlit pair would then leave the background out.
    actor->cull_radius = 10000.0f;
    if (arg == 0) {
        p.x += 5.0f;
        p.x -= 6.0f;
    } else if (arg == 1) {
        p.x -= 5.0f;
        p.x += 6.0f;
    }
}

namespace {
// Rebuilds the height from the placed position on each move, replacing the ground height found at
// construction. A register value of 100 raises the patch by one unit.
void lift(Actor* actor) { actor->world.position.y = actor->home.position.y + 0.01f * eEC_reg(3520); }
}  // namespace

void Ef_Room_Sunshine_MinsectR_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = -eRS_right_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine_Minsect);
    lift(actor);
}
void Ef_Room_Sunshine_MinsectL_actor_move(Actor* actor, Game_play*) {
    actor->scale.x = eRS_left_scale(common_data.time.now_sec, calc_scale_Ef_Room_Sunshine_Minsect);
    lift(actor);
}
void Ef_Room_Sunshine_MinsectL_actor_draw(Actor* actor, Game_play* play) {
    minsect_draw(actor, play, eRS_DRAWN_LEFT, obj_museum4_pp_shine_l_model, obj_museum4_pp_shine_l_modelT);
}
void Ef_Room_Sunshine_MinsectR_actor_draw(Actor* actor, Game_play* play) {
    minsect_draw(actor, play, eRS_DRAWN_RIGHT, obj_museum4_pp_shine_r_model, obj_museum4_pp_shine_r_modelT);
}

Actor_profile actor_profile_191 = {
    191, ACTOR_PART_ITEM, 0, 0x30, 0, 410, {}, sizeof(Room_Sunshine_actor),
    Ef_Room_Sunshine_Minsect_actor_ct, sunshine_dt, Ef_Room_Sunshine_MinsectR_actor_move,
    Ef_Room_Sunshine_MinsectR_actor_draw, nullptr,
};
