// The monuments: one profile, fifteen kinds. Skeleton kinds turn their
// joints in the draw; model kinds draw one list, some on the ground.
#include "ac_monument.h"

#include "ac_structure_base.h"
#include "ac_structure_data.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"

#include <cmath>
#include <cstring>

// The monuments' skeletons and animations (the clock, windmill, flower
// clock and wind turbine, summer and winter), the model kinds' lists (one
// for every season for the three laid with the ground), the fountain's
// moving water and each kind's shadow come with the game data.
#define aMNM_SKELETON_KIND(season, name)                 \
    aSTR_DISC_SKELETON(cKF_bs_r_obj_##season##_mnm_##name); \
    aSTR_DISC_ANIME(cKF_ba_r_obj_##season##_mnm_##name);
// Expands X once for summer and once for winter, so one line below declares both objects of a
// kind.
#define aMNM_SEASONS(X, name) X(s, name) X(w, name)
aMNM_SEASONS(aMNM_SKELETON_KIND, clock)
aMNM_SEASONS(aMNM_SKELETON_KIND, windmill)
aMNM_SEASONS(aMNM_SKELETON_KIND, flowerclock)
aMNM_SEASONS(aMNM_SKELETON_KIND, turbine)
#define aMNM_MODEL_KIND(season, name) aSTR_DISC_MODEL(obj_##season##_mnm_##name##_model);
aMNM_SEASONS(aMNM_MODEL_KIND, gaslight)
aMNM_SEASONS(aMNM_MODEL_KIND, pipes)
aMNM_SEASONS(aMNM_MODEL_KIND, stones)
aMNM_SEASONS(aMNM_MODEL_KIND, egg)
aMNM_SEASONS(aMNM_MODEL_KIND, mushroom)
aMNM_SEASONS(aMNM_MODEL_KIND, sign)
aMNM_SEASONS(aMNM_MODEL_KIND, well)
aMNM_SEASONS(aMNM_MODEL_KIND, fountain)
aSTR_DISC_MODEL(obj_mnm_heliport_model);
aSTR_DISC_MODEL(obj_mnm_footprints_model);
aSTR_DISC_MODEL(obj_mnm_ground_drawing_model);
aSTR_DISC_EVW(obj_s_mnm_fountain_evw_anime);
aSTR_DISC_EVW(obj_w_mnm_fountain_evw_anime);
#undef aMNM_MODEL_KIND
#undef aMNM_SEASONS
#undef aMNM_SKELETON_KIND
aSTR_DISC_SHADOW(aMNM_shadow_data_clock, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_gaslight, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_windmill, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_flowerclock, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_turbine, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_pipes, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_stones, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_egg, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_mushroom, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_sign, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_well, 60.0f);
aSTR_DISC_SHADOW(aMNM_shadow_data_fountain, 60.0f);

// The row is winter(s) and the column comes from kModelIndex, not from the kind itself: the
// turbine is kind 5 but column 3. aMNM_anime must keep the same order, since one index picks from
// both.
cKF_Skeleton_R* aMNM_skeleton[2][4] = {
    {&cKF_bs_r_obj_s_mnm_clock, &cKF_bs_r_obj_s_mnm_windmill, &cKF_bs_r_obj_s_mnm_flowerclock,
     &cKF_bs_r_obj_s_mnm_turbine},
    {&cKF_bs_r_obj_w_mnm_clock, &cKF_bs_r_obj_w_mnm_windmill, &cKF_bs_r_obj_w_mnm_flowerclock,
     &cKF_bs_r_obj_w_mnm_turbine}};
cKF_Animation_R* aMNM_anime[2][4] = {
    {&cKF_ba_r_obj_s_mnm_clock, &cKF_ba_r_obj_s_mnm_windmill, &cKF_ba_r_obj_s_mnm_flowerclock,
     &cKF_ba_r_obj_s_mnm_turbine},
    {&cKF_ba_r_obj_w_mnm_clock, &cKF_ba_r_obj_w_mnm_windmill, &cKF_ba_r_obj_w_mnm_flowerclock,
     &cKF_ba_r_obj_w_mnm_turbine}};
// Rows by winter(s), columns by kModelIndex. The heliport, the footprints and the ground drawing
// have the same list in both rows, which lets the draw use row 0 for them in every season.
Gfx* aMNM_model[2][11] = {
    {obj_s_mnm_gaslight_model, obj_mnm_heliport_model, obj_s_mnm_pipes_model, obj_s_mnm_stones_model,
     obj_s_mnm_egg_model, obj_mnm_footprints_model, obj_mnm_ground_drawing_model, obj_s_mnm_mushroom_model,
     obj_s_mnm_sign_model, obj_s_mnm_well_model, obj_s_mnm_fountain_model},
    {obj_w_mnm_gaslight_model, obj_mnm_heliport_model, obj_w_mnm_pipes_model, obj_w_mnm_stones_model,
     obj_w_mnm_egg_model, obj_mnm_footprints_model, obj_mnm_ground_drawing_model, obj_w_mnm_mushroom_model,
     obj_w_mnm_sign_model, obj_w_mnm_well_model, obj_w_mnm_fountain_model}};
const Evw_Anime* aMNM_fountain_anime[2] = {obj_s_mnm_fountain_evw_anime, obj_w_mnm_fountain_evw_anime};
// Indexed by the kind itself. The three null entries are the kinds that kGroundList marks as drawn
// on the ground.
Structure_shadow_data* const aMNM_shadow[aMNM_KINDS] = {
    &aMNM_shadow_data_clock,    &aMNM_shadow_data_gaslight, &aMNM_shadow_data_windmill, &aMNM_shadow_data_flowerclock,
    nullptr,                    &aMNM_shadow_data_turbine,  &aMNM_shadow_data_pipes,    &aMNM_shadow_data_stones,
    &aMNM_shadow_data_egg,      nullptr,                    nullptr,                    &aMNM_shadow_data_mushroom,
    &aMNM_shadow_data_sign,     &aMNM_shadow_data_well,     &aMNM_shadow_data_fountain,
};

namespace {

// The gas light's point light and its entry in the play scene's list, kept
// in the record's family bytes (which are only 4-byte aligned: the entry is
// copied in and out).
constexpr size_t kNodeAt = (sizeof(Light_data) + 3) & ~(size_t)3;
// The entry sits after the light at the next multiple of four: a light of 14 bytes, for example,
// would put it at 16. A larger Light_data stops the build here instead of running past the family
// bytes.
static_assert(kNodeAt + sizeof(Light_list*) <= sizeof(Structure_actor::family_data),
              "the gas light fits the family bytes");
static_assert(alignof(Light_data) <= 4, "the light fits the family bytes' alignment");

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
// Season 3 alone picks the winter row; the other seasons share row 0.
s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }
Light_data* gas_light(Structure_actor* s) { return reinterpret_cast<Light_data*>(s->family_data); }
// Null means that no light of this actor is in the scene's list. setup_light and monument_dt both
// decide by it, so it must be cleared before either runs.
Light_list* gas_node(const Structure_actor* s) {
    Light_list* node;
    std::memcpy(&node, s->family_data + kNodeAt, sizeof(node));
    return node;
}
void set_gas_node(Structure_actor* s, Light_list* node) { std::memcpy(s->family_data + kNodeAt, &node, sizeof(node)); }

// Model index by kind: the skeleton's for skeleton kinds, else the list's.
const s8 kModelIndex[aMNM_KINDS] = {0, 0, 1, 2, 1, 3, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// Kinds 4, 9 and 10 are laid on the ground. The same three have neither a shadow nor a raised
// ground table, so a new kind of this sort needs all three tables changed together.
const bool kGroundList[aMNM_KINDS] = {false, false, false, false, true, false, false, false,
                                      false, true, true, false, false, false, false};

// The last field becomes 1 when some height is not zero and at least one of the four after the
// first is zero. H(6, 0, 6, 6, 6) gives 1; H(6, 6, 6, 6, 6) gives 0 for want of a zero, and Z
// gives 0 because nothing is raised.
#define H(c, a, b, d, e) {100, {c, a, b, d, e}, (u8)(((c) | (a) | (b) | (d) | (e)) != 0 && ((a) == 0 || (b) == 0 || (d) == 0 || (e) == 0) ? 1 : 0)}
#define Z H(0, 0, 0, 0, 0)
// Raises just the middle unit of the three by three, level at height h.
#define C(h) {Z, Z, Z, Z, H(h, h, h, h, h), Z, Z, Z, Z}
const struct mCoBG_unit_offset kClock[9] = C(12);
const struct mCoBG_unit_offset kSign[9] = C(6);
const struct mCoBG_unit_offset kWindmill[9] = C(16);
const struct mCoBG_unit_offset kTurbine[9] = C(14);
// Two opposite corners, the third and the seventh entry, stay flat.
const struct mCoBG_unit_offset kPipes[9] = {H(6, 0, 6, 6, 6), H(6, 6, 6, 6, 0), Z,
                                            H(6, 6, 0, 6, 6), H(6, 6, 6, 6, 6), H(6, 6, 6, 6, 0),
                                            Z,                H(6, 6, 0, 6, 6), H(6, 6, 6, 0, 6)};
const struct mCoBG_unit_offset kFlowerClock[9] = {H(3, 0, 3, 3, 3), H(4, 3, 4, 4, 3), H(3, 3, 3, 3, 0),
                                                  H(4, 3, 3, 4, 4), H(5, 4, 4, 4, 4), H(4, 4, 4, 3, 3),
                                                  H(3, 3, 0, 3, 3), H(4, 4, 3, 3, 4), H(3, 3, 3, 0, 3)};
const struct mCoBG_unit_offset kFountain[9] = {H(1, 0, 1, 1, 1), H(2, 1, 2, 2, 1), H(1, 1, 1, 1, 0),
                                               H(2, 1, 1, 2, 2), H(5, 5, 5, 5, 5), H(2, 2, 2, 1, 1),
                                               H(1, 1, 0, 1, 1), H(2, 2, 1, 1, 2), H(1, 1, 1, 0, 1)};
const struct mCoBG_unit_offset kEgg[9] = {H(6, 0, 6, 6, 6), H(7, 6, 8, 8, 6), H(6, 6, 6, 6, 0),
                                          H(8, 7, 7, 8, 8), H(8, 8, 8, 8, 8), H(8, 8, 8, 7, 7),
                                          H(6, 6, 0, 6, 6), H(7, 8, 6, 6, 8), H(6, 6, 6, 0, 6)};
// Just the last two units of the last two rows are raised, a two by two block. None of their
// heights is zero, so H gives them all a last field of 0.
const struct mCoBG_unit_offset kWell[9] = {Z, Z, Z, Z, H(4, 3, 4, 5, 4), H(4, 4, 5, 4, 3),
                                           Z, H(4, 4, 3, 4, 5), H(4, 5, 4, 3, 4)};
const struct mCoBG_unit_offset kStones[9] = {H(7, 0, 7, 7, 7), H(8, 7, 7, 7, 7), H(6, 6, 6, 6, 0),
                                             H(7, 7, 6, 7, 7), H(7, 7, 7, 7, 7), H(7, 7, 7, 6, 6),
                                             H(6, 6, 0, 6, 6), H(7, 7, 6, 6, 7), H(6, 6, 6, 0, 6)};
const struct mCoBG_unit_offset kMushroom[9] = {H(9, 0, 9, 9, 9),       H(10, 9, 10, 10, 9), H(9, 9, 9, 9, 0),
                                               H(10, 9, 9, 10, 10),    H(11, 11, 11, 11, 11), H(10, 10, 10, 9, 9),
                                               H(9, 9, 0, 9, 9),       H(10, 10, 9, 9, 10), H(9, 9, 9, 0, 9)};
#undef C
#undef Z
#undef H
// Indexed by kind; the gas light borrows the clock's table. A null entry makes the constructor
// leave the ground as it is.
const struct mCoBG_unit_offset* const kGround[aMNM_KINDS] = {
    kClock, kClock, kWindmill, kFlowerClock, nullptr, kTurbine, kPipes, kStones,
    kEgg,   nullptr, nullptr,  kMushroom,    kSign,   kWell,    kFountain,
};

// Reads back the kind the constructor stored in action. Anything out of range becomes kind 0, so
// the result can index every table of aMNM_KINDS entries without a further check.
s32 kind_of(const Structure_actor* s) {
    const s32 k = s->action;
    return k >= 0 && k < aMNM_KINDS ? k : 0;
}

void shadow(Game_play* play, s32 kind) {
    if (aMNM_shadow[kind] != nullptr) aSTR_draw_shadow(play, *aMNM_shadow[kind], 0);
}

// A chance of one in 64 that a helicopter is heard over the heliport.
void heliport_cue(Structure_actor* s) {
    if ((s32)(fqrand() * 64.0f) != 0) return;
    // A request still pending keeps its position; this heliport doesn't replace it.
    if (common_data.heli_se_flags & aSTR_HELI_REQUEST) return;
    if (common_data.weather == 1 || common_data.weather == 2) return;
    const s32 t = common_data.time.now_sec;
    // Counted as seconds of the day, this lets through 9:00:00 to 15:59:59, both ends included.
    if (t < 32400 || t > 57599) return;
    const s32 event = mEv_check_calendar_event(&common_data.time.now_time, 0);
    // An event found in the calendar blocks the cue only if it also runs today.
    if (event != mEv_TYPE_NONE && mEv_check_run_today(event)) return;
    const xyz_t& w = s->actor.world.position;
    const xyz_t at = {w.x + 20.0f, w.y, w.z + 20.0f};
    xyz_t& stored = common_data.heli_se_pos;
    if (at.x == stored.x || at.z == stored.z) return;
    stored = at;
    common_data.heli_se_flags |= aSTR_HELI_REQUEST;
}

// Runs on every move of the gas light. The light's data is rewritten while it is lit, but it is
// entered in the list only when no entry is held, so it is never listed twice. When the lit hours
// end the entry is removed and cleared, which makes a later call in the daytime do nothing.
void setup_light(Structure_actor* s, Game_play* play) {
    if (aMNM_gaslight_on(common_data.time.now_sec)) {
        const xyz_t& w = s->actor.world.position;
        Light_point_ct(gas_light(s), (s16)w.x, (s16)(w.y + 40.0f), (s16)w.z, 255, 200, 0, 80);
        // The list entry is made for data inside this actor, so it must be gone before the actor's
        // memory is; monument_dt sees to that.
        if (gas_node(s) == nullptr) set_gas_node(s, Global_light_list_new(play, &play->global_light, gas_light(s)));
    } else if (gas_node(s) != nullptr) {
        Global_light_list_delete(&play->global_light, gas_node(s));
        set_gas_node(s, nullptr);
    }
}

// The speed is set before the play call so that this very step already uses it.
void play_at(Structure_actor* s, f32 speed) {
    s->keyframe.frame_ctrl.speed = speed;
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
}

// Kinds without a case need nothing per frame. The two clocks are among them: their hands are
// turned in the draw from the current time.
void monument_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    switch (kind_of(s)) {
    case aMNM_GASLIGHT:
        setup_light(s, play);
        break;
    case aMNM_WINDMILL: {
        const f32 speed = aMNM_wind_speed(mEnv_GetWindPowerF());
        play_at(s, speed);
        // The sound gets the same limited speed as the sails. The actor's address, cut to 32 bits,
        // serves as its identifier.
        sAdo_FuushaOngenPos((s32)(uintptr_t)a, &a->world.position, speed);
        break;
    }
    case aMNM_TURBINE: {
        // The cast to s16 wraps the difference into one signed turn, where 32768 is half a circle.
        // Wind at 0x6000 gives angle 0 and cosine 1, wind at 0xE000 gives cosine -1, and wind
        // across gives about 0.
        const s16 angle = (s16)(mEnv_GetWindAngleS() - 0x6000);
        const f32 v = std::cos((f32)angle * (3.14159265f / 32768.0f)) * mEnv_GetWindPowerF();
        // The value can be negative, and aMNM_wind_speed hands it on unchanged, so the animation
        // gets a negative speed. At power 0.8 the two extremes are 1.4 and -0.8.
        play_at(s, aMNM_wind_speed(v));
        break;
    }
    case aMNM_FOUNTAIN:
        sAdo_OngenPos((s32)(uintptr_t)a, 101, &a->world.position);
        break;
    default:
        break;
    }
}

u16 door_item_of(Structure_actor* s) { return (u16)(aMNM_DOOR_ITEM + kind_of(s)); }

// Holds the door item callback alone. The ground differs by kind, so the constructor passes it in
// a family of its own.
const Structure_family& family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item_of = door_item_of;
        return r;
    }();
    return f;
}

void monument_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), monument_move); }

// Called for the joints while the skeleton is drawn. It changes the rotation handed to it, so the
// time and the wind show at once without touching the animation. It returns 1 in every case.
int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    const Structure_actor* s = static_cast<const Structure_actor*>(arg);
    const s32 kind = kind_of(s);
    if (rotation == nullptr) return 1;
    if (kind == aMNM_WINDMILL) {
        // Joint 1 turns the windmill to the wind, half a circle from the wind's angle. The sum
        // wraps in 16 bits: a wind angle of 0x4000 adds -0x4000.
        if (joint == 1) rotation->y = (s16)(rotation->y + (s16)(mEnv_GetWindAngleS() - 0x8000));
    } else {
        // The turbine comes through here too, but aMNM_hand_rotation changes nothing for it.
        aMNM_hand_rotation(kind, joint, common_data.time.minute_angle, common_data.time.hour_angle, rotation);
    }
    return 1;
}

// The draw named in the profile, which remains in use for skeleton kinds only. A missing skeleton
// or failed allocation drops the model but still draws the shadow.
void draw_with_anime(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    Graph* graph = play->game.graph;
    if (skeleton != nullptr) {
        THA_GA* opa = gfx_buf_opaque(graph);
        // One matrix for each joint that has a display list, and at least one so that the size is
        // never zero.
        auto* matrices = static_cast<TarnMtx*>(
            THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
        if (matrices != nullptr) {
            _texture_z_light_fog_prim_npc(graph);
            cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, draw_before, nullptr, s);
        }
    }
    shadow(play, kind_of(s));
}

// Put in place of the profile's draw by the constructor for kinds without a skeleton. When no
// matrix can be had, the model is left out and the shadow is still drawn.
void draw_only_model(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    const s32 kind = kind_of(s);
    Graph* graph = play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m != nullptr) {
        if (kind == aMNM_GASLIGHT) {
            // Seen from above the lamp, so that its own light does not light it.
            const xyz_t& w = a->world.position;
            const xyz_t above = {w.x, w.y + 1000.0f, w.z};
            LightsN* lights = Global_light_read(&play->global_light, graph);
            if (lights != nullptr) {
                LightsN_list_check(lights, play->global_light.list, &above);
                LightsN_disp(lights, graph);
            }
        }
        // The moving water is set up before the fountain's model is called.
        if (kind == aMNM_FOUNTAIN) aSTR_evw_set(play, aMNM_fountain_anime[winter(s)]);
        _texture_z_light_fog_prim_npc(graph);
        // Lists laid with the ground go into the background buffer. The matrix, the palette and
        // the model must all use this same buffer to work together.
        THA_GA* buf = kGroundList[kind] ? gfx_buf_bg(graph) : gfx_buf_opaque(graph);
        Gfx* model = aMNM_model[kGroundList[kind] ? 0 : winter(s)][kModelIndex[kind]];
        gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
        if (kind == aMNM_SIGN || kind == aMNM_WELL) {
            // The sign and the well take the field's tenth palette, as the
            // shrine's leaves do.
            u16** pal = mFI_GetFieldPal();
            // Has to come before the model call that uses the palette; if the table or the entry
            // is null, the model is drawn without it.
            if (pal != nullptr && pal[9] != nullptr) gfx_buf_append(buf, 0xDB060024u, gfx_addr(pal[9]));
        }
        aSTR_call_model(buf, model);
    }
    shadow(play, kind);
}

// The order matters: action picks ivalue2, and season must be set before winter(s) chooses a row
// of skeletons and animations.
void monument_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    const s32 k = aMNM_kind(a->fg_name);
    // An item outside the monuments' range is treated as kind 0.
    s->action = k < 0 ? 0 : k;
    s->ivalue2 = kModelIndex[s->action];
    // Taken once here, so a standing monument keeps its summer or winter look until it is
    // constructed again.
    s->season = common_data.time.season;
    // Done for every kind, because monument_dt tests the entry without asking for the kind.
    set_gas_node(s, nullptr);
    if (aMNM_has_skeleton(s->action)) {
        cKF_Skeleton_R* skeleton = aMNM_skeleton[winter(s)][s->ivalue2];
        cKF_Animation_R* anime = aMNM_anime[winter(s)][s->ivalue2];
        skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
        cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, anime, &s->work[0].x, &s->morph[0].x);
        // The animation repeats up to its own frame count, or 1 if there is none. The 0.5 stays
        // for the clocks, while play_at sets a new speed for the windmill and the turbine on each
        // move.
        cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, anime, 1.0f,
                                anime != nullptr ? (f32)anime->frames : 1.0f, 1.0f, 0.5f, 0.0f,
                                cKF_FRAMECONTROL_REPEAT, nullptr);
        // Gives the joints a pose before the first draw. The clocks are not played again in
        // monument_move, so this is the pose their hands are turned from.
        s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    } else {
        a->draw = draw_only_model;
    }
    // The chance is taken once for each construction, not on every frame.
    if (s->action == aMNM_HELIPORT) heliport_cue(s);
    if (const struct mCoBG_unit_offset* g = kGround[s->action]) {
        // This family lives only to the end of the block, so the call must not be changed to keep
        // the pointer.
        Structure_family f{};
        f.ground.table[0] = g;
        f.ground.table[1] = g;
        f.ground.columns = 3;
        f.ground.rows = 3;
        // With units 40 apart the columns lie at -40, 0 and 40, and the rows likewise, so the
        // middle entry of each table is the home unit.
        f.ground.x0 = -40;
        f.ground.z0 = -40;
        f.ground.file = "src/actor/ac_monument";
        aSTR_set_bgOffset(s, &f, 1);
    }
}

void monument_dt(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    // The constructor sets up the keyframe for skeleton kinds only, so the same test guards its
    // release.
    if (aMNM_has_skeleton(kind_of(s))) cKF_SkeletonInfo_R_dt(&s->keyframe);
    // Takes a lamp that is still lit out of the scene's list; the entry would otherwise outlast
    // the light data in this actor. The list is reached through play, hence the test for null.
    if (gas_node(s) != nullptr && play != nullptr) {
        Global_light_list_delete(&play->global_light, gas_node(s));
        set_gas_node(s, nullptr);
    }
}

}  // namespace

// Items run on from aMNM_ITEM, one for each kind: aMNM_ITEM + 14 gives 14, while aMNM_ITEM + 15
// gives -1.
s32 aMNM_kind(u16 item) { return item >= aMNM_ITEM && item < aMNM_ITEM + aMNM_KINDS ? item - aMNM_ITEM : -1; }

// Must name exactly the kinds that have a column in aMNM_skeleton; the constructor uses the answer
// to choose between the skeleton and the model list.
s32 aMNM_has_skeleton(s32 kind) {
    return (kind == aMNM_CLOCK || kind == aMNM_WINDMILL || kind == aMNM_FLOWERCLOCK || kind == aMNM_TURBINE) ? 1 : 0;
}

// Null means either a kind out of range or one that leaves the ground flat.
const struct mCoBG_unit_offset* aMNM_ground(s32 kind) {
    return kind >= 0 && kind < aMNM_KINDS ? kGround[kind] : nullptr;
}

// Below 0.5 the wind is passed on as it is, negative values included. From there the speed climbs
// three times as fast, without a jump at 0.5, and stops at 2: 0.75 gives 1.25, and 1.0 or more
// gives 2.0.
f32 aMNM_wind_speed(f32 w) {
    if (w < 0.5f) return w;
    const f32 v = 0.5f + 3.0f * (w - 0.5f);
    return v > 2.0f ? 2.0f : v;
}

// The lit hours cross midnight, so the two tests are joined by "or". In seconds of the day they
// run from just after 19:00:00 to 4:59:59.
s32 aMNM_gaslight_on(s32 now_sec) { return (now_sec > 68400 || now_sec <= 17999) ? 1 : 0; }

// Joint 2 takes the minute angle and joint 4 the hour angle; other joints and kinds keep their
// rotation. The clock subtracts about z and the flower clock adds about x. The cast wraps at a
// full turn, so from 0 a minute angle of 0x4000 leaves -0x4000 on the clock and 0x4000 on the
// flower clock.
void aMNM_hand_rotation(s32 kind, s32 joint, s16 minute_angle, s16 hour_angle, s_xyz* r) {
    const s16 angle = joint == 2 ? minute_angle : joint == 4 ? hour_angle : 0;
    if (joint != 2 && joint != 4) return;
    if (kind == aMNM_CLOCK) r->z = (s16)(r->z - angle);
    else if (kind == aMNM_FLOWERCLOCK) r->x = (s16)(r->x + angle);
}

// Starts every kind with draw_with_anime; the constructor changes it where there is no skeleton.
Actor_profile actor_profile_258 = {aMNM_PROFILE, ACTOR_PART_ITEM, 0, 0, aMNM_ITEM, 3, {}, sizeof(Structure_actor),
                                   monument_ct, monument_dt, monument_init, draw_with_anime, nullptr};
extern Actor_profile Monument_Profile __attribute__((alias("actor_profile_258")));
