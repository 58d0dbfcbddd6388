// The lighthouse on the structure pattern: raised ground, the two units in
// front of the door kept clear, a lamp cycle of four states and the beam's
// colour eased frame by frame.
#include "ac_toudai.h"
#include "ac_structure_data.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_lighthouse.h"
#include "services/m_lib.h"
#include "pc_data_objects.h"

// The lighthouse's summer and winter skeletons, lamp animations and beams,
// and its shadow, come with the game data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_s_toudai);
aSTR_DISC_SKELETON(cKF_bs_r_obj_w_toudai);
aSTR_DISC_ANIME(cKF_ba_r_obj_s_toudai);
aSTR_DISC_ANIME(cKF_ba_r_obj_w_toudai);
aSTR_DISC_MODEL(obj_s_toudai_light_model);
aSTR_DISC_MODEL(obj_w_toudai_light_model);
aSTR_DISC_SHADOW(aTOU_shadow_data, 100.0f);
cKF_Skeleton_R* aTOU_skeleton[2] = {&cKF_bs_r_obj_s_toudai, &cKF_bs_r_obj_w_toudai};
cKF_Animation_R* aTOU_anime[2] = {&cKF_ba_r_obj_s_toudai, &cKF_ba_r_obj_w_toudai};
Gfx* aTOU_light_model[2] = {obj_s_toudai_light_model, obj_w_toudai_light_model};
Door_data aTOU_door_data = {50, 0, 0, 0, {120, 0, 100}, 0, 1};
s32 (*aTOU_switch_check)(void) = mSC_LightHouse_Switch_Check;
s32 (*aTOU_in_check)(void) = mSC_LightHouse_In_Check;

namespace {

constexpr f32 kFadeFast = 0.16333997f;
constexpr f32 kFadeLevel = 0.051316738f;

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
// Index into the skeleton, animation and light model pairs. Season 3 gives 1, the others 0; the
// season is stored once in toudai_ct, so the three stay matched for the actor's life.
s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }
// True from 18:00:00 (64800) through midnight to 4:59:59 (17999).
bool night(s32 sec) { return sec > 64799 || sec <= 17999; }
bool lit(const Structure_actor* s) { return s->pvalue0 != nullptr; }
// The pointer field serves as a plain flag: 1 or null, not an address to follow.
void set_lit(Structure_actor* s, bool on) { s->pvalue0 = on ? reinterpret_cast<void*>(1) : nullptr; }

#define R {100, {16, 16, 16, 16, 16}, 0}
const struct mCoBG_unit_offset kGround[4] = {R, R, R, R};
#undef R

// The units in front of the door, which is on the north side.
xyz_t front(const Structure_actor* s, s32 i) {
    // Counted from the home position, since the constructor shifts the world position by 20. The
    // destructor therefore finds the same two units: x - 40 and x, both at z - 80.
    const xyz_t& h = s->actor.home.position;
    return {h.x - 40.0f + 40.0f * i, h.y, h.z - 80.0f};
}

void set_speed(Structure_actor* s, f32 speed) { s->keyframe.frame_ctrl.speed = speed; }

void st_init(Structure_actor* s, Game_play*);
void st_wait(Structure_actor* s, Game_play*);
void st_lighting(Structure_actor* s, Game_play*);
void st_lightout(Structure_actor* s, Game_play*);
// Indexed by the aTOU_ state numbers 0 to 3, so the order must follow that enum.
const aSTR_PROCESS_PROC kStates[4] = {st_init, st_wait, st_lighting, st_lightout};

void setup_action(Structure_actor* s, s32 index) {
    if (index == aTOU_INIT) {
        // Only the initial state restarts the animation: frames 1 to 100, repeating, held at rest
        // frame 51 with speed 0. The other states leave the frame alone, so the lamp carries on
        // from where it stands.
        cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, aTOU_anime[winter(s)], 1.0f, 100.0f,
                                (f32)aTOU_REST_FRAME, 0.0f, 0.0f, cKF_FRAMECONTROL_REPEAT, nullptr);
    }
    s->process = kStates[index];
    s->action = index;
}

// An unset hook counts as the light being off.
s32 switch_on() { return aTOU_switch_check != nullptr && aTOU_switch_check() != 0; }

void st_init(Structure_actor* s, Game_play*) { setup_action(s, aTOU_WAIT); }
void st_wait(Structure_actor* s, Game_play*) {
    if (switch_on() && night(common_data.time.now_sec)) {
        // At half a frame per move, a full turn of the lamp takes about 200 moves.
        set_speed(s, 0.5f);
        set_lit(s, true);
        setup_action(s, aTOU_LIGHTING);
    }
}
void st_lighting(Structure_actor* s, Game_play*) {
    // Speed and lit flag stay as they are here, so the lamp keeps turning and shining until
    // st_lightout sees the rest frame.
    if (!switch_on() || !night(common_data.time.now_sec)) setup_action(s, aTOU_LIGHTOUT);
}
void st_lightout(Structure_actor* s, Game_play*) {
    // The frame is cut to a whole number, so 51.0 and 51.5 both match and half-frame steps cannot
    // jump over the test. If the switch comes back on meanwhile, the lamp still stops first and
    // st_wait lights it again.
    if (s->keyframe_frame == aTOU_REST_FRAME) {
        set_speed(s, 0.0f);
        set_lit(s, false);
        setup_action(s, aTOU_WAIT);
    }
}

void rewrite_door(Structure_actor* s, Game_play* play) {
    const xyz_t& w = s->actor.world.position;
    aEVS_rewrite_out_data(s, play, w.x, w.z - 70.0f, 4, nullptr);
}

void toudai_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // The animation advances first, so that the state code and the colour control below both work
    // with this move's frame.
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    // While the player's door label is this actor, the lamp's state and the door request are left
    // out, but the beam's colour is still updated below.
    if (aSTR_player_door_label(play) == static_cast<void*>(s)) {
        rewrite_door(s, play);
        goto_other_scene(play, &aTOU_door_data, 0);
    } else {
        if (s->process != nullptr) s->process(s, play);
        Player_actor* player = Player_actor_get(play);
        // The player is tested for null before its actor is used, and an unset entry hook keeps
        // the door shut.
        if (player != nullptr && aTOU_in_check != nullptr && aTOU_in_check() != 0 &&
            aTOU_check_door_pos(a, &player->actor)) {
            const xyz_t& w = a->world.position;
            const xyz_t target = {w.x, w.y, w.z - 60.0f};
            // Angle 0 faces +z, into the building from its north side, and agrees with the facing
            // range in aTOU_check_door_pos.
            mPlib_request_main_door_type1(play, &target, 0, 1, s);
        }
    }
    aTOU_color_ctrl(&s->fvalue0, &s->fvalue1, &s->fvalue2, s->keyframe_frame, lit(s) ? 1 : 0);
}

// Built on the first call and shared from then on, so the constructor and toudai_init work with
// the same object.
const Structure_family& family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.ground.table[0] = kGround;
        r.ground.table[1] = kGround;
        r.ground.columns = 2;
        r.ground.rows = 2;
        r.ground.x0 = -40;
        r.ground.z0 = -40;
        r.ground.file = "src/actor/ac_toudai_move";
        r.door_item = aTOU_DOOR_ITEM;
        return r;
    }();
    return f;
}

void toudai_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = aTOU_skeleton[winter(s)];
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    // No animation is given yet; setup_action with aTOU_INIT supplies it and must come before the
    // first play below.
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    aSTR_set_bgOffset(s, &family(), 1);
    for (s32 i = 0; i < 2; i++) aEVS_take_front_unit(front(s, i));
    // The lamp starts dark even when made at night; st_wait lights it on a later move.
    set_lit(s, false);
    s->fvalue0 = s->fvalue1 = s->fvalue2 = 0.0f;
    setup_action(s, aTOU_INIT);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    // The shift comes after the ground is set, and toudai_dt takes it back. Door distances
    // elsewhere are measured from the shifted place.
    a->world.position.x -= 20.0f;
    a->world.position.z -= 20.0f;
}

void toudai_dt(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    for (s32 i = 0; i < 2; i++) aEVS_free_front_unit(front(s, i));
    cKF_SkeletonInfo_R_dt(&s->keyframe);
    a->world.position.x += 20.0f;
    a->world.position.z += 20.0f;
}

void toudai_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), toudai_move); }

struct DrawContext {
    Structure_actor* s;
    Game_play* play;
    u16* palette;
};

int before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** dl, u8*, void*, s_xyz*, xyz_t*) {
    // The beam is taken out of the ordinary drawing here; after() draws the season's light model
    // into the light list in its place.
    if (joint == aTOU_BEAM_JOINT) *dl = nullptr;
    return 1;
}

void after(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    Structure_actor* s = c->s;
    // An alpha below 1 is cut to 0, and then nothing is added to the light list.
    if (joint != aTOU_BEAM_JOINT || (s32)s->fvalue1 == 0) return;
    Graph* graph = c->play->game.graph;
    THA_GA* light = gfx_buf_light(graph);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (light == nullptr || m == nullptr) return;
    _texture_z_light_fog_prim_light(graph);
    gfx_buf_append(light, 0xDB060020u, gfx_addr(c->palette));
    gfx_buf_append(light, 0xE7000000u, 0);
    const u32 level = (u8)(s32)s->fvalue2;
    const u32 blue = (u8)(s32)s->fvalue0;
    // Red and green stay full, blue and alpha vary, and the level goes into the low byte of the
    // first word. Blue 220, alpha 240 and level 255 pack to 0xFFFFDCF0.
    gfx_buf_append(light, 0xFA000000u | level, (u64)(0xFFFF0000u | (blue << 8) | aTOU_beam_alpha(s->fvalue1, s->fvalue2)));
    gfx_buf_append(light, 0xDA380003u, gfx_addr(m));
    aSTR_call_model(light, aTOU_light_model[winter(s)]);
}

void toudai_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    THA_GA* xlu = gfx_buf_translucent(graph);
    // Room for at least one matrix is asked for, so a skeleton without drawn joints does not
    // request zero bytes.
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* pal = clip != nullptr && clip->get_pal_segment != nullptr ? clip->get_pal_segment(aTOU_PAL) : nullptr;
    _texture_z_light_fog_prim_npc(graph);
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(pal));
    if (xlu != nullptr) gfx_buf_append(xlu, 0xDB060020u, gfx_addr(pal));
    // Both lists' highlight is taken from the lighthouse's place.
    Setpos_HiliteReflect_init(&a->world.position, play);
    Setpos_HiliteReflect_xlu_init(&a->world.position, play);
    DrawContext context = {s, play, pal};
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, before, after, &context);
    aSTR_draw_shadow(play, aTOU_shadow_data, 1);
}

}  // namespace

void aTOU_color_ctrl(f32* blue, f32* alpha, f32* level, s32 frame, s32 is_lit) {
    // The distance from the rest frame picks the step and its side the sign: rising before frame
    // 51, falling after it. With two moves a frame, frames 12 to 50 add 80 + 50 + 81 = 211 to blue
    // and 10 + 90 + 126 = 226 to alpha. The rest frame then sets both peaks outright, so errors do
    // not build up from turn to turn.
    const s32 d = frame - aTOU_REST_FRAME;
    const f32 e = d < 0 ? 1.0f : -1.0f;
    const s32 ad = d < 0 ? -d : d;
    if (!is_lit || ad >= 40) {
        add_calc(blue, 0.0f, kFadeFast, 50.0f, 0.5f);
        add_calc(alpha, 0.0f, kFadeFast, 50.0f, 0.5f);
    } else if (ad == 0) {
        *blue = 220.0f;
        *alpha = 240.0f;
    } else if (ad <= 9) {
        *blue += 4.5f * e;
        *alpha += 7.0f * e;
    } else if (ad <= 29) {
        *blue += 1.25f * e;
        *alpha += 2.25f * e;
    } else {
        *blue += 4.0f * e;
        *alpha += 0.5f * e;
    }
    // The level follows the lit flag and not the frame. A lamp lit at rest gets blue 220 and alpha
    // 240 at once, and this slower climb is what makes the beam fade in.
    add_calc(level, is_lit ? 255.0f : 0.0f, kFadeLevel, 50.0f, 0.5f);
}

u8 aTOU_beam_alpha(f32 alpha, f32 level) {
    // The smaller value wins: alpha 240 with level 100 gives 100. Both must lie within 0 to 255 to
    // fit the byte.
    const u8 a = (u8)(s32)alpha, l = (u8)(s32)level;
    return l < a ? l : a;
}

s32 aTOU_check_door_pos(const Actor* lighthouse, const Actor* player) {
    // The player must be less than 20 to either side and less than 65 to the north, edges
    // excluded. The facing may be up to about 45 degrees off +z, as 8192 is an eighth of a turn.
    const f32 dx = player->world.position.x - lighthouse->world.position.x;
    const f32 dz = player->world.position.z - lighthouse->world.position.z;
    const s16 facing = player->shape_info.rot.y;
    return (dx > -20.0f && dx < 20.0f && dz > -65.0f && dz < 0.0f && facing >= -8191 && facing <= 8191) ? 1 : 0;
}

Actor_profile actor_profile_175 = {aTOU_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aTOU_ITEM, 3, {}, sizeof(Structure_actor),
                                   toudai_ct, toudai_dt, toudai_init, toudai_draw, nullptr};
extern Actor_profile Toudai_Profile __attribute__((alias("actor_profile_175")));
