// The scolding character's office room (see ac_resetcenter_indoor.h).
#include "actor/structures/ac_resetcenter_indoor.h"

#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cstdint>
#include <initializer_list>
#include "player_records/m_private_types.h"

// The room's models and the lamp's skeleton come with the game data; until
// they are in, the lists only end and the skeleton has no joints.
#define aRI_MODEL(name) alignas(16) Gfx name[1] = {{(u64)0xDF000000, 0}}; PC_DATA_OBJECT(name)
// Draws and runs an office room and a sliding chair as two actors that share the room's state
// through one clip slot. The room's constructor puts itself in that slot, and the request
// functions further down reach it from there, doing nothing or giving a default while the slot is
// empty. Requests mostly set a target or a flag; the room's move function then eases the door, the
// room colour and the lights towards it, and the draw function reads the results. The lecture
// progress sits in one byte of the player's record, which two functions turn into a mode number
// and step forward.
aRI_MODEL(rom_futoumei_model);
aRI_MODEL(rom_futoumeiT_model);
aRI_MODEL(rom_boots_cmo_model);
aRI_MODEL(rom_boots_cmb_model);
aRI_MODEL(rom_door_model);
aRI_MODEL(rom_lightbase_model);
aRI_MODEL(rom_tvlight_model);
aRI_MODEL(obj_item_movechair_model);
cKF_Skeleton_R cKF_bs_r_int_rul_molcenter_light01;
cKF_Animation_R cKF_ba_r_int_rul_molcenter_light01;
PC_DATA_OBJECT(cKF_bs_r_int_rul_molcenter_light01);
PC_DATA_OBJECT(cKF_ba_r_int_rul_molcenter_light01);

// These can be swapped for other functions or set to null, and their callers test for null first.
// The television's sound in tv_move does not pass through them.
void (*aRI_sound_trg)(u16 se, const xyz_t* pos) = sAdo_OngenTrgStart;
void (*aRI_sys_lev_start)(u8 num) = sAdo_SysLevStart;
void (*aRI_sys_lev_stop)(u8 num) = sAdo_SysLevStop;

namespace {

// Indexed by the progress counter, so a length here has to agree with the limit in
// aRI_reset_mode_of: the counter may reach 2 for this table and 5 for the next.
const s32 mode_table_0[3] = {2, 4, 6};
const s32 mode_table_1[6] = {2, 3, 4, 5, 6, 7};
const xyz_t kTvPos = {100.0f, 60.0f, 220.0f};
const xyz_t kDoorPos = {140.0f, 40.0f, 80.0f};
// The point light sits 40 above the lamp model at kLampPos and 20 nearer the origin in x and z.
const xyz_t kLampLightPos = {140.0f, 200.0f, 140.0f};
const xyz_t kLampPos = {160.0f, 160.0f, 160.0f};
const u8 kRed[3] = {210, 60, 60};

// Null before the room's constructor and after its destructor, so each user has to test it.
Resetcenter_indoor_actor* room() { return static_cast<Resetcenter_indoor_actor*>(CLIP(CLIP_RESETCENTER)); }

Private_info* me() { return common_data.now_private; }

void base_colour(Game_play* play, u8 out[3]) { mEnv_GetRoomPrimColor(&out[0], &out[1], &out[2], play); }

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }
// A model of the disc, called only when its list ends in its room.
void call(THA_GA* buf, const Gfx* model, const char* what) {
    if (disc_model_fits(model, what)) put(buf, 0xDE000000u, model);
}
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

// The room's colour over the background, opaque and light lists, each with
// the room's own matrix first.
void aRI_set_bg_disp_prim_color(Resetcenter_indoor_actor* r, Graph* g) {
    const u32 colour = rgba((u8)r->room_r, (u8)r->room_g, (u8)r->room_b, 255);
    for (THA_GA* b : {gfx_buf_bg(g), gfx_buf_opaque(g), gfx_buf_light(g)}) {
        TarnMtx* m = _Matrix_to_Mtx_new(g);
        if (m != nullptr) put(b, 0xDA380003u, m);
        gfx_buf_append(b, 0xE7000000u, 0);
        gfx_buf_append(b, 0xFA000000u, colour);
    }
}

void room_matrix(Graph* g, THA_GA* buf) {
    Matrix_scale(0.0625f, 0.0625f, 0.0625f, 0);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m != nullptr) put(buf, 0xDA380003u, m);
}

// The sine runs from -1 to 1, so k runs from 0.3 to 0.8 and the blue part of the light from about
// 54 to 144. The cast lets the phase wrap: 32000 + 2000 becomes -31536.
void tv_move(Resetcenter_indoor_actor* r) {
    const f32 k = 0.3f + (sin_s(r->tv_phase) + 1.0f) * 0.25f;
    if (r->tv_light >= 0) {
        mEnv_OperateReservedPointLight_Color(r->tv_light, (u8)(120.0f * k), (u8)(150.0f * k), (u8)(180.0f * k));
    }
    sAdo_OngenPos((s32)(intptr_t)r, aRI_TV_SE, &r->tv_pos);
    const s16 before = r->tv_phase;
    r->tv_phase = (s16)(r->tv_phase + aRI_tv_step(r->tv_count));
    // The phase climbs from negative to zero or above once per full turn, so the dim level and the
    // flicker count change once per turn and not each frame.
    if (before < 0 && r->tv_phase >= 0) {
        r->tv_dim = 15.0f * fqrand();
        r->tv_count++;
    }
}

// The fade uses a factor of 0.3 when the door appears and 0.25 when it goes. Requests only change
// door_target, so a fade can be reversed halfway without a jump.
void door_move(Resetcenter_indoor_actor* r) {
    add_calc(&r->door_alpha, r->door_target, r->door_target == 1.0f ? 0.3f : 0.25f, 1.0f, 0.005f);
}

// Joint 0 is the root and stays still; the other joints get the angle that aRI_light_move
// advances. Returning 1 lets the joint be drawn.
int lamp_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    if (joint != 0) rotation->x = (s16)(rotation->x + static_cast<Resetcenter_indoor_actor*>(arg)->lamp_angle);
    return 1;
}

void Resetcenter_Indoor_Actor_ct(Actor* actor, Game_play* play) {
    Resetcenter_indoor_actor* r = reinterpret_cast<Resetcenter_indoor_actor*>(actor);
    // This has to come before the mode calls at the end of the constructor: aRI_get_reset_mode and
    // aRI_next_mode look the room up through this slot and would do nothing without it.
    CLIP(CLIP_RESETCENTER) = r;
    r->tv_pos = kTvPos;
    r->tv_bright = 30.0f;
    r->tv_dim = 15.0f;
    r->tv_phase = 0;
    r->tv_count = 0;
    r->tv_light = mEnv_ReservePointLight(play, &r->tv_pos, 120, 150, 180, 114);
    r->door_target = 1.0f;
    // The door starts invisible with a target of 1, so it fades in over the first frames.
    r->door_alpha = 0.0f;
    u8 base[3];
    base_colour(play, base);
    // Starting at the room's own colour avoids a visible fade on entry.
    r->room_r = base[0];
    r->room_g = base[1];
    r->room_b = base[2];
    r->lamp_on = 0;
    r->lamp_count = 0;
    r->lamp_angle = 0;
    // Reserved black; aRI_light_move gives it its colour each frame.
    r->lamp_light = mEnv_ReservePointLight(play, &kLampLightPos, 0, 0, 0, 1000);
    // The lamp's skeleton and animation are built only when they fit the
    // lamp's own work tables; its matrices are taken for its drawn joints.
    constexpr u32 work = sizeof r->lamp_work / sizeof(s_xyz);
    const bool fits = disc_keyframe_fits(&cKF_bs_r_int_rul_molcenter_light01, &cKF_ba_r_int_rul_molcenter_light01,
                                         work, aRI_LAMP_JOINT_NUM, "reset centre's lamp");
    // A null skeleton is the sign for the draw function to leave the lamp out, while the rest of
    // the room works as usual.
    cKF_Skeleton_R* skeleton = fits ? &cKF_bs_r_int_rul_molcenter_light01 : nullptr;
    cKF_SkeletonInfo_R_ct(&r->lamp, skeleton, fits ? &cKF_ba_r_int_rul_molcenter_light01 : nullptr, &r->lamp_work[0].x,
                          &r->lamp_morph[0].x);
    cKF_SkeletonInfo_R_init(&r->lamp, skeleton, fits ? &cKF_ba_r_int_rul_molcenter_light01 : nullptr, 1.0f,
                            (f32)cKF_ba_r_int_rul_molcenter_light01.frames, 1.0f, 0.0f, 0.0f,
                            cKF_FRAMECONTROL_REPEAT, nullptr);
    // The animation is played this once to get a pose. The move function does not advance it, so
    // the turning comes from lamp_angle alone.
    if (skeleton != nullptr) cKF_SkeletonInfo_R_play(&r->lamp);
    r->lamp_mtx[0] = r->lamp_mtx[1] = nullptr;
    r->boots_gone = r->boots2_gone = 0;
    common_data.reset_talk_word = 0;
    // Coming in through the door moves the lectures on once.
    if (common_data.door_data.door_actor != 0xFFFF && me() != nullptr) {
        // Mode 4 moves on even without the advance bit. The bit must be cleared here because
        // aRI_next_mode keeps the upper bits. With a reset count of 3, 0x61 becomes 0x41 and then
        // 0x42, which is mode 6.
        if (aRI_get_reset_mode() == 4 || (me()->reset_mode & aRI_BIT_ADVANCE)) {
            me()->reset_mode &= (u8)~aRI_BIT_ADVANCE;
            aRI_next_mode();
        }
    }
}

void Resetcenter_Indoor_Actor_dt(Actor* actor, Game_play* play) {
    Resetcenter_indoor_actor* r = reinterpret_cast<Resetcenter_indoor_actor*>(actor);
    // The alarm is a continuous sound that would go on after the room is gone.
    if (r->lamp_on && aRI_sys_lev_stop != nullptr) aRI_sys_lev_stop(aRI_ALARM_SE);
    r->tv_light = mEnv_CancelReservedPointLight(r->tv_light, play);
    r->lamp_light = mEnv_CancelReservedPointLight(r->lamp_light, play);
    cKF_SkeletonInfo_R_dt(&r->lamp);
    // Cleared only if the slot still holds this room, so another room that has taken it stays
    // registered.
    if (CLIP(CLIP_RESETCENTER) == r) CLIP(CLIP_RESETCENTER) = nullptr;
}

void Resetcenter_Indoor_Actor_move(Actor* actor, Game_play* play) {
    Resetcenter_indoor_actor* r = reinterpret_cast<Resetcenter_indoor_actor*>(actor);
    tv_move(r);
    door_move(r);
    u8 base[3];
    // Read anew each frame so that the blinking returns to the room's present colour, not the one
    // it had on entry.
    base_colour(play, base);
    aRI_light_move(r, base);
}

void Resetcenter_Indoor_Actor_draw(Actor* actor, Game_play* play) {
    Resetcenter_indoor_actor* r = reinterpret_cast<Resetcenter_indoor_actor*>(actor);
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    THA_GA* light = gfx_buf_light(g);
    _texture_z_light_fog_prim(g);
    _texture_z_light_fog_prim_xlu(g);
    _texture_z_light_fog_prim_bg(g);
    aRI_set_bg_disp_prim_color(r, g);
    // The room.
    room_matrix(g, opa);
    call(opa, rom_futoumei_model, "reset centre: rom_futoumei_model");
    call(opa, rom_futoumeiT_model, "reset centre: rom_futoumeiT_model");
    if (!r->boots_gone) call(opa, rom_boots_cmo_model, "reset centre: rom_boots_cmo_model");
    if (!r->boots2_gone) call(opa, rom_boots_cmb_model, "reset centre: rom_boots_cmb_model");
    // The door.
    room_matrix(g, xlu);
    gfx_buf_append(xlu, 0xE7000000u, 0);
    // The door needs its own colour here, since the shared colour is not written to the
    // translucent list and this one carries the fade in its alpha.
    gfx_buf_append(xlu, 0xFA000000u,
                   rgba((u8)r->room_r, (u8)r->room_g, (u8)r->room_b, (u8)(255.0f * r->door_alpha)));
    call(xlu, rom_door_model, "reset centre: rom_door_model");
    // The lamp.
    room_matrix(g, light);
    call(light, rom_lightbase_model, "reset centre: rom_lightbase_model");
    cKF_Skeleton_R* skeleton = r->lamp.skeleton;
    if (skeleton != nullptr && skeleton->num_joints > 0) {
        Matrix_translate(kLampPos.x, kLampPos.y, kLampPos.z, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        Setpos_HiliteReflect_init(&kLampPos, play);
        Setpos_HiliteReflect_xlu_init(&kLampPos, play);
        // Two slots take turns by frame parity, so last frame's matrix pointer is kept while this
        // frame's is replaced. At least one matrix is asked for, and the lamp is skipped when none
        // can be had.
        TarnMtx*& mtx = r->lamp_mtx[play->game.frame_counter & 1];
        mtx = static_cast<TarnMtx*>(
            THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
        if (mtx != nullptr) cKF_Si3_draw_R_SV(&play->game, &r->lamp, mtx, lamp_before, nullptr, r);
    }
    // The television's glow.
    room_matrix(g, xlu);
    gfx_buf_append(xlu, 0xE7000000u, 0);
    // Swings between tv_dim and tv_bright: with 15 and 30, a phase of 0 gives 22.5, cut to 22.
    const f32 alpha = (r->tv_bright - r->tv_dim) * (sin_s(r->tv_phase) + 1.0f) / 2.0f + r->tv_dim;
    gfx_buf_append(xlu, 0xFA000000u, rgba(0x5A, 0x5A, 0x5A, (u8)alpha));
    call(xlu, rom_tvlight_model, "reset centre: rom_tvlight_model");
}

// ---- the chair -----------------------------------------------------------------------

void chair_place(Reset_chair_actor* c) { c->actor.world.position.z = c->actor.home.position.z + c->chair_offset; }

// Slides the chair from its home to -130 in steps of 2, which takes 65 moving frames, and then
// requests the hide action. That action has no case in the move function, so the chair rests
// there.
void aRC_sailing(Reset_chair_actor* c) {
    switch (c->chair_step) {
        case 0:
            c->chair_offset = 0.0f;
            c->chair_step = 1;
            chair_place(c);
            break;
        case 1:
            c->chair_offset -= 2.0f;
            if (c->chair_offset <= aRC_HIDDEN_OFFSET) c->chair_step = 2;
            chair_place(c);
            break;
        default:
            c->chair_request = aRC_ACT_HIDE;
            break;
    }
}

// The reverse of aRC_sailing: it starts from -130 wherever the chair was, and stops at exactly 0
// so that the chair ends on its home position.
void aRC_return(Reset_chair_actor* c) {
    switch (c->chair_step) {
        case 0:
            c->chair_offset = aRC_HIDDEN_OFFSET;
            c->chair_step = 1;
            chair_place(c);
            break;
        case 1:
            c->chair_offset += 2.0f;
            if (c->chair_offset >= 0.0f) {
                c->chair_offset = 0.0f;
                c->chair_step = 2;
            }
            chair_place(c);
            break;
        default:
            c->chair_request = aRC_ACT_WAIT;
            break;
    }
}

void Reset_Chair_Actor_ct(Actor* actor, Game_play*) {
    Reset_chair_actor* c = reinterpret_cast<Reset_chair_actor*>(actor);
    c->chair_mode = (s8)aRI_get_reset_mode_E();
    // Modes 11 and 14 are 3 and 6 with the 8 that aRI_get_reset_mode_E adds for the advance bit.
    // The mode reads as 0 if the room is not there yet, so the room must be built first for the
    // chair to start hidden.
    c->chair_offset = c->chair_mode == 11 || c->chair_mode == 14 ? aRC_HIDDEN_OFFSET : 0.0f;
    chair_place(c);
    c->chair_action = c->chair_request = aRC_ACT_WAIT;
    c->chair_step = 0;
}

void Reset_Chair_Actor_dt(Actor*, Game_play*) {}

void Reset_Chair_Actor_move(Actor* actor, Game_play*) {
    Reset_chair_actor* c = reinterpret_cast<Reset_chair_actor*>(actor);
    // Only a change of request restarts the steps, so asking again for the running action does not
    // throw the chair back to its start.
    if (c->chair_request != c->chair_action) {
        c->chair_action = c->chair_request;
        c->chair_step = 0;
    }
    switch (c->chair_action) {
        case aRC_ACT_SAIL:
            aRC_sailing(c);
            break;
        case aRC_ACT_RETURN:
            aRC_return(c);
            break;
        default:
            break;
    }
}

void Reset_Chair_Actor_draw(Actor* actor, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    Matrix_translate(actor->world.position.x, actor->world.position.y, actor->world.position.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    put(opa, 0xDA380003u, m);
    aRI_set_resetcenter_prim_color(g);
    call(opa, obj_item_movechair_model, "reset centre: obj_item_movechair_model");
}

}  // namespace

// The pattern repeats every 64 flickers: count 66 gives 2 and so 6200. A full turn of the phase
// takes about 11 frames at 6200 and about 33 at 2000. The u16 count wraps at a multiple of 64, so
// the pattern runs on unbroken.
s16 aRI_tv_step(u16 count) {
    const s32 n = count % 64;
    if (n >= 1 && n <= 3) return 6200;
    if (n >= 10 && n <= 13) return 3700;
    if (n >= 20 && n <= 23) return 5800;
    if (n >= 27 && n <= 30) return 4000;
    if (n >= 35 && n <= 38) return 5000;
    if (n >= 42 && n <= 44) return 4000;
    if (n >= 47 && n <= 50) return 5500;
    if (n >= 57 && n <= 60) return 3700;
    return 2000;
}

void aRI_light_move(Resetcenter_indoor_actor* r, const u8 base[3]) {
    const u8* target = base;
    if (r->lamp_on == 1) {
        r->lamp_angle = (s16)(r->lamp_angle + 384);
        // An odd count heads for red and an even one for the room's colour. The u8 wrap from 255
        // to 0 keeps that alternation.
        target = (r->lamp_count & 1) ? kRed : base;
        // The eased values are cut to whole numbers before comparing, so 60.05 already counts as
        // 60. The new target takes effect on the next frame.
        if ((u8)r->room_r == target[0] && (u8)r->room_g == target[1] && (u8)r->room_b == target[2]) {
            r->lamp_count++;
        }
    }
    add_calc(&r->room_r, target[0], 0.25f, 10.0f, 0.1f);
    add_calc(&r->room_g, target[1], 0.25f, 10.0f, 0.1f);
    add_calc(&r->room_b, target[2], 0.25f, 10.0f, 0.1f);
    // The base red at 210 would leave nothing to scale by: the lamp stays dark.
    const f32 span = 210.0f - (f32)base[0];
    // How far the room has gone towards red. With a base red of 60 and a room red of 135 this is
    // 75 / 150 = 0.5, and the light becomes 105, 30, 30.
    const f32 f = span != 0.0f ? (r->room_r - (f32)base[0]) / span : 0.0f;
    if (r->lamp_light >= 0) {
        // Held to 0 to 1 so that the products below fit a u8.
        const f32 c = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
        mEnv_OperateReservedPointLight_Color(r->lamp_light, (u8)(210.0f * c), (u8)(60.0f * c), (u8)(60.0f * c));
    }
}

// Reading the mode can also write the byte, as the counter is brought back into range here and not
// when it is advanced. With a reset count of 3, 0x43 becomes 0x40 and gives mode 2; with a count
// of 5, 0xC3 gives mode 5.
s32 aRI_reset_mode_of(u8* p, u8 reset_count) {
    if (!(*p & aRI_BIT_FIRST_DONE)) {
        *p &= (u8)~aRI_COUNTER_MASK;
        return 0;
    }
    if (reset_count > 4) {
        if (!(*p & aRI_BIT_SECOND_STAGE)) {
            *p &= (u8)~aRI_COUNTER_MASK;
            return 1;
        }
        if ((*p & aRI_COUNTER_MASK) > 5) *p &= (u8)~aRI_COUNTER_MASK;
        return mode_table_1[*p & aRI_COUNTER_MASK];
    }
    if ((*p & aRI_COUNTER_MASK) > 2) *p &= (u8)~aRI_COUNTER_MASK;
    return mode_table_0[*p & aRI_COUNTER_MASK];
}

void aRI_next_mode_of(u8* p, u8 reset_count) {
    // This call also puts the counter in range before it is stepped. Modes 0 and 1 set their bit
    // and leave the counter at 0; later modes add one, so 0x42 becomes 0x43.
    const s32 mode = aRI_reset_mode_of(p, reset_count);
    if (mode == 0) {
        *p |= aRI_BIT_FIRST_DONE;
    } else if (mode == 1) {
        *p |= aRI_BIT_SECOND_STAGE;
    } else {
        *p = (u8)((*p & ~aRI_COUNTER_MASK) | (((*p & aRI_COUNTER_MASK) + 1) & aRI_COUNTER_MASK));
    }
}

s32 aRI_request_appear_door(void) {
    if (room() == nullptr) return 0;
    room()->door_target = 1.0f;
    if (aRI_sound_trg != nullptr) aRI_sound_trg(aRI_DOOR_SE, &kDoorPos);
    return 1;
}

s32 aRI_request_disappear_door(void) {
    if (room() == nullptr) return 0;
    room()->door_target = 0.0f;
    return 1;
}

// A fraction from 0 to 1, not a number out of 100. Without a room the door counts as fully
// visible.
f32 aRI_get_door_alpha_percent(void) { return room() != nullptr ? room()->door_alpha : 1.0f; }

s32 aRI_request_light_on(void) {
    if (room() == nullptr) return 0;
    room()->lamp_on = 1;
    if (aRI_sys_lev_start != nullptr) aRI_sys_lev_start(aRI_ALARM_SE);
    return 1;
}

// The room colour eases back to its base afterwards, and the lamp stops at the angle it had
// reached.
s32 aRI_request_light_off(void) {
    if (room() == nullptr) return 0;
    room()->lamp_on = 0;
    if (aRI_sys_lev_stop != nullptr) aRI_sys_lev_stop(aRI_ALARM_SE);
    return 1;
}

// Stays set until the room is constructed again.
s32 aRI_delete_boots_of_Reset(void) {
    if (room() == nullptr) return 0;
    room()->boots_gone = 1;
    return 1;
}

s32 mRI_delete_boots_of_Racket(void) {
    if (room() == nullptr) return 0;
    room()->boots2_gone = 1;
    return 1;
}

s32 aRI_get_reset_mode(void) {
    if (room() == nullptr || me() == nullptr) return 0;
    return aRI_reset_mode_of(&me()->reset_mode, me()->reset_count);
}

// Adds 8 while the advance bit is set, so mode 3 is reported as 11.
s32 aRI_get_reset_mode_E(void) {
    if (room() == nullptr || me() == nullptr) return 0;
    return aRI_get_reset_mode() + ((me()->reset_mode & aRI_BIT_ADVANCE) ? 8 : 0);
}

void aRI_next_mode(void) {
    if (room() == nullptr || me() == nullptr) return;
    aRI_next_mode_of(&me()->reset_mode, me()->reset_count);
}

// Lets other models in the room, such as the chair, blink with it. Unlike
// aRI_set_bg_disp_prim_color it writes no matrix, so a matrix the caller has already set stays in
// force.
void aRI_set_resetcenter_prim_color(Graph* g) {
    const Resetcenter_indoor_actor* r = room();
    if (r == nullptr) return;
    const u32 colour = rgba((u8)r->room_r, (u8)r->room_g, (u8)r->room_b, 255);
    for (THA_GA* b : {gfx_buf_bg(g), gfx_buf_opaque(g), gfx_buf_light(g)}) {
        gfx_buf_append(b, 0xE7000000u, 0);
        gfx_buf_append(b, 0xFA000000u, colour);
    }
}

Actor_profile actor_profile_255 = {
    aRI_PROFILE_ID, ACTOR_PART_FG, 0, 0x30, 0, 3, {}, sizeof(Resetcenter_indoor_actor),
    Resetcenter_Indoor_Actor_ct, Resetcenter_Indoor_Actor_dt, Resetcenter_Indoor_Actor_move,
    Resetcenter_Indoor_Actor_draw, nullptr,
};
extern Actor_profile Resetcenter_Indoor_Profile __attribute__((alias("actor_profile_255")));

Actor_profile actor_profile_256 = {
    aRC_PROFILE_ID, ACTOR_PART_ITEM, 0, 0x30, 0, 3, {}, sizeof(Reset_chair_actor),
    Reset_Chair_Actor_ct, Reset_Chair_Actor_dt, Reset_Chair_Actor_move, Reset_Chair_Actor_draw, nullptr,
};
extern Actor_profile Reset_Chair_Profile __attribute__((alias("actor_profile_256")));
