// The town's public buildings. The tailor's shop and the post office share
// a door worked by a door demo; the police box and the museum share the
// walk-in door.
#include "ac_facility.h"
#include "ac_structure_data.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "pc_data_objects.h"

#include <initializer_list>

// The door-demo buildings' skeletons, door animations (opening, and coming
// out) and windows; the walk-in buildings' lists and windows; the shadows'
// vertices and lists. All come with the game data.
#define aFAC_DOOR_MODELS(season, name)                            \
    aSTR_DISC_SKELETON(cKF_bs_r_obj_##season##_##name);          \
    aSTR_DISC_ANIME(cKF_ba_r_obj_##season##_##name);             \
    aSTR_DISC_ANIME(cKF_ba_r_obj_##season##_##name##_out);       \
    aSTR_DISC_MODEL(obj_##season##_##name##_window_model);
// Runs four public buildings as structure actors in two groups, with aFAC_family holding the data
// that tells them apart. For the tailor and the post office, door_move runs a small state machine:
// waiting, waiting for the player to take the door, playing the door, then idling once the scene
// change is asked for. The police box and the museum have no states: walk_in_move sends a player
// who stands right through the door and changes scene when the door label names the building. Both
// groups find their data through the actor's profile id, and s->request decides which door
// animation plays and what follows it.
aFAC_DOOR_MODELS(s, needlework)
aFAC_DOOR_MODELS(w, needlework)
aFAC_DOOR_MODELS(s, post_office)
aFAC_DOOR_MODELS(w, post_office)
#undef aFAC_DOOR_MODELS
#define aFAC_WALK_IN_MODELS(season)                          \
    aSTR_DISC_MODEL(obj_##season##_police_box_model);        \
    aSTR_DISC_MODEL(obj_##season##_police_box_window_model); \
    aSTR_DISC_MODEL(obj_##season##_museum_light_model);      \
    aSTR_DISC_MODEL(obj_##season##_museum_part1_model);      \
    aSTR_DISC_MODEL(obj_##season##_museum_part2_model);      \
    aSTR_DISC_MODEL(obj_##season##_museum_part3_model);      \
    aSTR_DISC_MODEL(obj_##season##_museum_window_model);
aFAC_WALK_IN_MODELS(s)
aFAC_WALK_IN_MODELS(w)
#undef aFAC_WALK_IN_MODELS
alignas(16) Vtx obj_needlework_shadow_v[6];
// The 14 here is also the count in kShadow and the length of kShadowPost; the three have to change
// together, and the same holds for the other buildings' shadows.
alignas(16) Vtx obj_post_office_shadow_v[14];
alignas(16) Vtx obj_police_box_shadow_v[24];
alignas(16) Vtx obj_museum_shadow_v[8];
PC_DATA_OBJECT(obj_needlework_shadow_v);
PC_DATA_OBJECT(obj_post_office_shadow_v);
PC_DATA_OBJECT(obj_police_box_shadow_v);
PC_DATA_OBJECT(obj_museum_shadow_v);
aSTR_DISC_MODEL(obj_needlework_shadowT_model);
aSTR_DISC_MODEL(obj_post_office_shadowT_model);
aSTR_DISC_MODEL(obj_police_box_shadowT_model);
aSTR_DISC_MODEL(obj_museum_shadowT_model);

// The first index is 0 for the tailor and 1 for the post office, the second comes from winter().
cKF_Animation_R* aFAC_open_anime[2][2] = {{&cKF_ba_r_obj_s_needlework, &cKF_ba_r_obj_w_needlework},
                                          {&cKF_ba_r_obj_s_post_office, &cKF_ba_r_obj_w_post_office}};
cKF_Animation_R* aFAC_out_anime[2][2] = {{&cKF_ba_r_obj_s_needlework_out, &cKF_ba_r_obj_w_needlework_out},
                                         {&cKF_ba_r_obj_s_post_office_out, &cKF_ba_r_obj_w_post_office_out}};
Gfx* aFAC_police_model[2] = {obj_s_police_box_model, obj_w_police_box_model};
// walk_in_draw calls the lists of a row from left to right, so the light list comes before the
// three parts.
Gfx* aFAC_museum_model[2][aFAC_MUSEUM_LISTS] = {
    {obj_s_museum_light_model, obj_s_museum_part1_model, obj_s_museum_part2_model, obj_s_museum_part3_model},
    {obj_w_museum_light_model, obj_w_museum_part1_model, obj_w_museum_part2_model, obj_w_museum_part3_model}};
Gfx* aFAC_window[2][2] = {{obj_s_police_box_window_model, obj_w_police_box_window_model},
                          {obj_s_museum_window_model, obj_w_museum_window_model}};

// Rows stand in the order of the aFAC kinds, because families_ready links row k to family k.
Door_data aFAC_entry_door[aFAC_NUM] = {
    {46, 4, 0, 0, {160, 0, 300}, 0, 1},
    {14, 4, 0, 0, {160, 0, 300}, 0, 1},
    {17, 4, 0, 0, {200, 0, 380}, 0, 1},
    {35, 4, 0, 0, {240, 0, 440}, 0, 1},
};

// Filled by families_ready during static initialisation, so static initialisers in other source
// files can't count on its contents.
Structure_family aFAC_family[aFAC_NUM];

namespace {

constexpr f32 OPEN_SPEED = 0.5f;
constexpr f32 DOOR_END = 51.0f;
// The start frame for a player who comes out through a door that is already open: 26 frames are
// left to DOOR_END instead of the 50 from frame 1.
constexpr f32 OUT_FROM_DOOR = 25.0f;

Player_actor* player_of(Game_play* play) { return Player_actor_get(play); }

// Seasons 0 to 2 share the first model set and season 3 takes the second. It reads the season
// stored by the constructor, so a building keeps one set for its whole life.
s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }

void play_se(Structure_actor* s, u16 se) {
    if (aSTR_sound_trg != nullptr) aSTR_sound_trg(se, &s->actor.world.position);
}

// ---- raised ground ------------------------------------------------------------------------------

#define FLAT(h) {100, {h, h, h, h, h}, 0}
// Used for the entries in which one of the last four heights is 0; it differs from RAISED only in
// the final field.
#define SLOPE(c, a, b, d, e) {100, {c, a, b, d, e}, 1}
#define RAISED(c, a, b, d, e) {100, {c, a, b, d, e}, 0}

// Entry i gives the x and z offset of the unit whose ground is entry i of kDoorGround, so both
// tables must keep the same order and the count of 12 set in families_ready.
const s16 kDoorUnits[12][2] = {
    {-40, 80}, {0, 80}, {-80, 40}, {-40, 40}, {0, 40}, {40, 40},
    {-80, 0},  {-40, 0}, {0, 0},   {40, 0},   {-40, -40}, {0, -40},
};
const struct mCoBG_unit_offset kDoorGround[12] = {
    SLOPE(13, 13, 0, 13, 13),  SLOPE(13, 13, 13, 0, 13),  SLOPE(13, 13, 0, 13, 13), RAISED(13, 13, 13, 13, 14),
    RAISED(13, 14, 13, 13, 13), SLOPE(13, 13, 13, 0, 13), SLOPE(13, 0, 13, 13, 13), RAISED(13, 13, 13, 14, 13),
    RAISED(13, 13, 14, 13, 13), SLOPE(13, 13, 13, 13, 0), SLOPE(13, 0, 13, 13, 13), SLOPE(13, 13, 13, 13, 0),
};
const s16 kPoliceUnits[9][2] = {{-40, 40}, {0, 40}, {40, 40}, {-40, 0}, {0, 0}, {40, 0}, {-40, -40}, {0, -40}, {40, -40}};
const struct mCoBG_unit_offset kPoliceGround[9] = {
    SLOPE(10, 10, 0, 10, 10), FLAT(10), SLOPE(10, 10, 10, 0, 10), FLAT(10), FLAT(10), FLAT(10),
    SLOPE(10, 0, 10, 10, 10), FLAT(10), SLOPE(10, 10, 10, 10, 0),
};
// 35 entries for the 7 columns by 5 rows set in families_ready. The museum describes its ground by
// a grid and a corner, not by a list of units as the other buildings do.
const struct mCoBG_unit_offset kMuseumGround[35] = {
    FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10),
    FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10),
    FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10),
    FLAT(10), FLAT(10), FLAT(10), FLAT(10), FLAT(10),
};

#undef FLAT
#undef SLOPE
#undef RAISED

const u8 kShadowTailor[6] = {1, 0, 1, 0, 1, 0};
const u8 kShadowPost[14] = {1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1};
const u8 kShadowPolice[24] = {1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
const u8 kShadowMuseum[8] = {1, 0, 0, 1, 0, 1, 1, 0};
// Rows follow the aFAC kinds. The first number has to match the length of the flag array and of
// the vertex array beside it.
const Structure_shadow_data kShadow[aFAC_NUM] = {
    {6, kShadowTailor, 60.0f, obj_needlework_shadow_v, obj_needlework_shadowT_model},
    {14, kShadowPost, 60.0f, obj_post_office_shadow_v, obj_post_office_shadowT_model},
    {24, kShadowPolice, 60.0f, obj_police_box_shadow_v, obj_police_box_shadowT_model},
    {8, kShadowMuseum, 60.0f, obj_museum_shadow_v, obj_museum_shadowT_model},
};

// An id that is none of the four falls back to family 0, which keeps the -1 of aFAC_kind_of from
// indexing before the array.
const Structure_family* family_of(const Structure_actor* s) {
    const s32 k = aFAC_kind_of(s);
    return &aFAC_family[k < 0 ? 0 : k];
}

// Stored as ctrl_light in each family; the clock is read anew at every call, so the answer changes
// while the building stands.
s32 lit_now(Structure_actor* s, Game_play*) { return aFAC_night(aFAC_kind_of(s), common_data.time.now_sec); }

// ---- the door-demo buildings ----------------------------------------------------------------------

void setup_process(Structure_actor* s, s32 index);

// The door animation for the request: the player coming out plays the out
// animation, from its middle when the door is already open.
void setup_animation(Structure_actor* s, f32 speed) {
    const s32 k = aFAC_kind_of(s) == aFAC_POST_OFFICE ? 1 : 0;
    cKF_Animation_R* anime = aFAC_open_anime[k][winter(s)];
    f32 start = 1.0f;
    // Requests 2 and 4 take the out animation and the rest take the opening one, so s->request
    // must hold its new value before this method is called.
    if (s->request == 2) {
        anime = aFAC_out_anime[k][winter(s)];
    } else if (s->request == 4) {
        anime = aFAC_out_anime[k][winter(s)];
        start = OUT_FROM_DOOR;
    }
    // The start frame is passed twice, as the lower bound and as the current frame. The STOP mode
    // makes the animation end at DOOR_END, which open_door waits for.
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, anime, start, DOOR_END, start, speed, 0.0f,
                            cKF_FRAMECONTROL_STOP, nullptr);
}

void door_sounds(Structure_actor* s) {
    static const f32 walking_in[4] = {10.0f, 14.0f, 35.0f, 50.0f};
    static const f32 other[4] = {2.0f, 8.0f, 33.0f, 40.0f};
    // Requests 1 and 3 use the first set of frames. With request 4 the animation starts at 25, so
    // marks 2 and 8 already lie behind it and only those at 33 and 40 are ahead, with sounds 6 + 2
    // = 8 and 6 + 3 = 9.
    const f32* frames = (s->request == 1 || s->request == 3) ? walking_in : other;
    for (s32 i = 0; i < 4; i++) {
        if (cKF_FrameControl_passCheck_now(&s->keyframe.frame_ctrl, frames[i])) {
            play_se(s, (u16)(aFAC_SE_DOOR_FIRST + i));
            // At most one door sound starts in a call.
            return;
        }
    }
}

void open_door_demo_ct(Actor*) {
    mDemo_Set_house_info(5, 40);
    mDemo_Set_camera(7);
}

void wait_process(Structure_actor* s, Game_play* play) {
    const s32 kind = aFAC_kind_of(s);
    // Tested before the approach: once the door demo belongs to this building, the next step is to
    // wait for the player, not to request another demo.
    if (mDemo_Check(mDemo_TYPE_DOOR, &s->actor)) {
        // Request 4 rewinds the out animation to its later start frame before the state changes.
        if (s->request == 4) setup_animation(s, OPEN_SPEED);
        setup_process(s, aFAC_OPEN_DOOR_WAIT);
        return;
    }
    // While the closed tailor's message is running, a press of A must not request a demo again.
    if (kind == aFAC_TAILOR && mDemo_Check(mDemo_TYPE_SPEAK, &s->actor)) return;
    const s32 answer = aFAC_check_open(s, play);
    if (answer == 2) {
        // Only the tailor keeps hours; the post office opens its door at any time.
        if (kind != aFAC_TAILOR || aNW_check_opend(common_data.time.now_sec)) {
            mDemo_Request(mDemo_TYPE_DOOR, &s->actor, open_door_demo_ct);
        } else {
            mDemo_Request(mDemo_TYPE_SPEAK, &s->actor, aNW_talk_door_demo_ct);
        }
    } else if (answer == 3) {
        // The player is coming out, so the door plays at once without a demo. The request is 4 by
        // now, and open_door returns to the waiting state instead of changing scene.
        setup_animation(s, OPEN_SPEED);
        setup_process(s, aFAC_OPEN_DOOR);
    }
}

void open_door_wait(Structure_actor* s, Game_play* play) {
    // Stays in this state until the player's door label is this very structure.
    if (aSTR_player_door_label(play) != static_cast<void*>(s)) return;
    // Set before setup_animation, which would pick the out animation if request 4 were still in
    // place. The 3 also tells open_door to change scene at the end.
    s->request = 3;
    setup_animation(s, OPEN_SPEED);
    setup_process(s, aFAC_OPEN_DOOR);
    mBGMPsComp_make_ps_wipe(aFAC_DOOR_MUSIC_WIPE);
}

void open_door(Structure_actor* s, Game_play* play) {
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    // A result of 1 marks the end of the animation; until then the state only plays on.
    if (s->keyframe_result != 1) return;
    if (s->request == 3) {
        const Structure_family* f = family_of(s);
        // The way back is recorded before the scene change is asked for.
        aSTR_rewrite_out_data(s, play, f);
        goto_other_scene(play, f->entry_door, 0);
        // The idle state keeps later frames from asking for the scene change a second time.
        setup_process(s, aFAC_NOTHING);
        mDemo_End(&s->actor);
    } else {
        setup_process(s, aFAC_WAIT);
    }
    // Cleared on both paths. If a 4 stayed, aFAC_check_open would answer 3 in the waiting state
    // and the door would play over and over.
    s->request = 0;
}

void nothing(Structure_actor*, Game_play*) {}

void setup_process(Structure_actor* s, s32 index) {
    // The order must match the enum aFAC_WAIT to aFAC_NOTHING, since the state number is the
    // index.
    static const aSTR_PROCESS_PROC table[4] = {wait_process, open_door_wait, open_door, nothing};
    s->process = table[index];
    s->action = index;
}

void door_ct(Actor* a, Game_play* play) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    const Structure_family* f = family_of(s);
    // The season is stored first because winter() picks the skeleton, and later the animation,
    // from it.
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = f->skeleton[winter(s)];
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    // Called before the shift below, so the ground is laid from the position the actor was created
    // at.
    aSTR_set_bgOffset(s, f, 1);
    s->actor.world.position.x += f->offset_x;
    s->actor.world.position.z += f->offset_z;
    s->actor.cull_width = f->cull_width;
    s->actor.cull_radius = f->cull_radius;
    s->request = 0;
    // Speed 0 with request 0 holds the opening animation at frame 1, which is the closed door. The
    // single play below sets up that pose before the first drawing.
    setup_animation(s, 0.0f);
    setup_process(s, aFAC_WAIT);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = 1;
    aSTR_ctrl_light(s, play, f, 1);
}

void door_dt(Actor* a, Game_play*) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    const Structure_family* f = family_of(s);
    // Undoes the shift of door_ct, so both must use the same family offsets.
    s->actor.world.position.x -= f->offset_x;
    s->actor.world.position.z -= f->offset_z;
    cKF_SkeletonInfo_R_dt(&s->keyframe);
}

void door_move(Actor* a, Game_play* play) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    // The sound check comes before the process, so it looks at the frame reached by the previous
    // call's play.
    door_sounds(s);
    if (s->process != nullptr) s->process(s, play);
    aSTR_ctrl_light(s, play, family_of(s), 0);
}

void door_init(Actor* a, Game_play* play) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    // The profiles name door_init; door_move comes in only through this argument.
    aSTR_base_init(s, play, family_of(s), door_move);
}

// The post office's edge alpha, set before its drawing and put back after.
void post_office_edge_alpha(Graph* graph, u32 alpha) {
    // Commands act in the order they are appended, so the value holds for what follows in these
    // two buffers until the next one. The translucent buffer is left alone.
    for (THA_GA* buf : {gfx_buf_opaque(graph), gfx_buf_shadow(graph)}) gfx_buf_append(buf, 0xCE000000u, alpha);
}

void door_draw(Actor* a, Game_play* play) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    const bool post_office = aFAC_kind_of(s) == aFAC_POST_OFFICE;
    // 32 holds for the building's own drawing; without the 144 afterwards, later drawings in the
    // same buffers would inherit it.
    if (post_office) post_office_edge_alpha(play->game.graph, 32);
    aSTR_base_draw(s, play, family_of(s));
    if (post_office) post_office_edge_alpha(play->game.graph, 144);
}

// ---- the walk-in buildings ---------------------------------------------------------------------------

struct WalkIn {
    // The check offsets give the centre of the spot where the player must stand, the walk offsets
    // the point he is sent to; both count from the structure's position.
    f32 check_x, check_z;
    u16 facing_min, facing_max;  // exclusive bounds of the facing window
    f32 walk_x, walk_z;
    s16 angle;
};
// Row 0 is the police box and row 1 the museum, not the aFAC kinds. The police box takes facings
// between 0x8000 and 0xC000, whose middle is its walking angle 0xA000.
const WalkIn kWalkIn[2] = {
    {24.0f, 40.0f, 0x8000, 0xC000, 50.0f, 50.0f, (s16)0xA000},
    {0.0f, 100.0f, 0x6000, 0xA000, 0.0f, 100.0f, (s16)0x8001},
};

s32 walk_in_check(Structure_actor* s, Game_play* play) {
    Player_actor* player = player_of(play);
    if (player == nullptr) return 0;
    const WalkIn& w = kWalkIn[aFAC_kind_of(s) == aFAC_MUSEUM ? 1 : 0];
    const u16 facing = (u16)player->actor.shape_info.rot.y;
    // 1 means a wrong facing and 0 no player or one too far off; the caller acts only on 2.
    if (!(facing > w.facing_min && facing < w.facing_max)) return 1;
    const f32 dx = player->actor.world.position.x - (s->actor.world.position.x + w.check_x);
    const f32 dz = player->actor.world.position.z - (s->actor.world.position.z + w.check_z);
    // The squared limit of 1100 is a radius of about 33: offsets of 20 and 20 give 800 and pass,
    // 30 and 20 give 1300 and fail. Height plays no part.
    return dx * dx + dz * dz < 1100.0f ? 2 : 0;
}

void walk_in_ct(Actor* a, Game_play* play) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    const Structure_family* f = family_of(s);
    s->season = common_data.time.season;
    // The police box's ground is its table 0; the others use table 1.
    aSTR_set_bgOffset(s, f, aFAC_kind_of(s) == aFAC_POLICE_BOX ? 0 : 1);
    if (aFAC_kind_of(s) == aFAC_MUSEUM) {
        s->actor.cull_width = f->cull_width;
        s->actor.cull_radius = f->cull_radius;
    }
    aSTR_ctrl_light(s, play, f, 1);
}

void walk_in_move(Actor* a, Game_play* play) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    const Structure_family* f = family_of(s);
    aSTR_ctrl_light(s, play, f, 0);
    // Tested before the approach, so a player who already has this door gets the scene change and
    // not a second walk request.
    if (aSTR_player_door_label(play) == static_cast<void*>(s)) {
        aSTR_rewrite_out_data(s, play, f);
        goto_other_scene(play, f->entry_door, 0);
        return;
    }
    if (walk_in_check(s, play) != 2) return;
    // Needs no null test, because walk_in_check answers 2 only when there is a player.
    Player_actor* player = player_of(play);
    const WalkIn& w = kWalkIn[aFAC_kind_of(s) == aFAC_MUSEUM ? 1 : 0];
    const xyz_t target = {s->actor.world.position.x + w.walk_x, player->actor.world.position.y,
                          s->actor.world.position.z + w.walk_z};
    // The target keeps the player's own height. The last argument is the structure itself, the
    // same pointer the door label is compared with above.
    mPlib_request_main_door_type1(play, &target, w.angle, 1, s);
}

void walk_in_init(Actor* a, Game_play* play) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    aSTR_base_init(s, play, family_of(s), walk_in_move);
}

// Nothing is masked, so each part must be within 0 to 255; a larger one would spill into its
// neighbour.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

void call(THA_GA* buf, Gfx* list) {
    // A list that fails the test is left out and the rest of the building is still drawn.
    if (disc_list_fits(list)) gfx_buf_append(buf, 0xDE000000u, gfx_addr(list));
}

// The police box and the museum are fixed display lists: the building with
// its frame colour, then the window in the translucent buffer.
void walk_in_draw(Actor* a, Game_play* play) {
    auto* s = reinterpret_cast<Structure_actor*>(a);
    const Structure_family* f = family_of(s);
    const bool museum = aFAC_kind_of(s) == aFAC_MUSEUM;
    const s32 w = winter(s);
    Graph* graph = play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Without a matrix the whole building is skipped for this frame, its shadow included.
    if (m == nullptr) return;
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = (clip != nullptr && clip->get_pal_segment != nullptr) ? clip->get_pal_segment(f->pal_no) : nullptr;
    const f32 level = aSTR_light_level(s, f);
    // The museum rounds to the nearest value and the police box cuts off: at level 0.5, 127.5
    // becomes 128 for the museum and 127 for the police box.
    const f32 round = museum ? 0.5f : 0.0f;
    const u32 rg = (u32)(255.0f * level + round);
    const u32 blue = (u32)(150.0f * level + round);
    THA_GA* opa = gfx_buf_opaque(graph);
    THA_GA* xlu = gfx_buf_translucent(graph);
    THA_GA* shadow = gfx_buf_shadow(graph);
    if (museum) {
        _texture_z_light_fog_prim_xlu(graph);
        _texture_z_light_fog_prim_npc(graph);
        _texture_z_light_fog_prim_shadow(graph);
        // The museum prepares all three buffers here; the police box sets up its translucent and
        // shadow buffers only when it reaches them, hence the two tests for it further down.
        for (THA_GA* buf : {opa, xlu, shadow}) {
            gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
            gfx_buf_append(buf, 0xDB060020u, gfx_addr(palette));
        }
        gfx_buf_append(opa, 0xE7000000u, 0);
        gfx_buf_append(opa, 0xFA000000u, rgba(rg, rg, blue, 255));
        for (Gfx* list : aFAC_museum_model[w]) call(opa, list);
        gfx_buf_append(xlu, 0xE7000000u, 0);
    } else {
        _texture_z_light_fog_prim_npc(graph);
        gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
        gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
        gfx_buf_append(opa, 0xE7000000u, 0);
        gfx_buf_append(opa, 0xFB000000u, rgba(rg, rg, blue, 0));
        call(opa, aFAC_police_model[w]);
        _texture_z_light_fog_prim_xlu(graph);
    }
    const bool lit = level > 0.0f;
    // The window's strength follows the light: level 0.5 gives 60 out of 120. At level 0 both
    // words carry zeros, so the rounding adds nothing to a dark window.
    gfx_buf_append(xlu, 0xFA000000u | (lit ? (u32)(120.0f * level + round) : 0u), lit ? rgba(255, 255, 150, 0) : 0u);
    if (!museum) gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    call(xlu, aFAC_window[museum ? 1 : 0][w]);
    if (!museum) _texture_z_light_fog_prim_shadow(graph);
    if (f->shadow != nullptr) aSTR_draw_shadow(play, *f->shadow, f->shadow_flag);
}

// Serves as the walk-in buildings' destructor: walk_in_ct neither shifts the position nor sets up
// a skeleton, so there is nothing to undo.
void nothing_actor(Actor*, Game_play*) {}

// The bool exists so that the lambda runs once during static initialisation. The first loop resets
// each family and sets the shared fields, so a field not named later for a building stays at its
// default.
const bool families_ready = [] {
    for (s32 k = 0; k < aFAC_NUM; k++) {
        Structure_family& f = aFAC_family[k];
        f = Structure_family{};
        f.ctrl_light = lit_now;
        f.entry_door = &aFAC_entry_door[k];
        f.shadow = &kShadow[k];
        f.frame_alpha = 255;
        f.light_rgb[0] = 255;
        f.light_rgb[1] = 255;
        f.light_rgb[2] = 150;
    }
    for (s32 k : {aFAC_TAILOR, aFAC_POST_OFFICE}) {
        Structure_family& f = aFAC_family[k];
        // Both tables point to the same ground, so the table number given to aSTR_set_bgOffset
        // makes no difference to the heights.
        f.ground.table[0] = kDoorGround;
        f.ground.table[1] = kDoorGround;
        f.ground.list = kDoorUnits;
        f.ground.count = 12;
        f.offset_x = -20.0f;
        f.offset_z = 20.0f;
        f.door_item = 0xF112;
        // The exit point is given from the moved position.
        f.exit_x = -20.0f - 64.0f;
        // The sums come to -84 for x and 84 for z; a change to offset_x or offset_z has to be
        // carried into them by hand.
        f.exit_z = 20.0f + 64.0f;
        f.exit_direction = 7;
        f.exit_arg = 2;
        // open_door plays the keyframe itself, in the process.
        f.play_in_process = 1;
        f.window_xlu = 0;
    }
    Structure_family& nw = aFAC_family[aFAC_TAILOR];
    nw.skeleton[0] = &cKF_bs_r_obj_s_needlework;
    nw.skeleton[1] = &cKF_bs_r_obj_w_needlework;
    nw.window_model[0] = obj_s_needlework_window_model;
    nw.window_model[1] = obj_w_needlework_window_model;
    nw.shadow_lift = 60.0f;
    nw.ground.file = "src/actor/ac_needlework_shop_move";
    nw.cull_width = 450.0f;
    nw.cull_radius = 400.0f;
    nw.float_light = 1;
    nw.pal_no = 93;
    nw.preset = _texture_z_light_fog_prim;
    nw.frame_joint = 5;
    nw.round_light = 1;
    nw.window_joint = 6;
    nw.window_preset = _texture_z_light_fog_prim_shadow;
    Structure_family& po = aFAC_family[aFAC_POST_OFFICE];
    po.skeleton[0] = &cKF_bs_r_obj_s_post_office;
    po.skeleton[1] = &cKF_bs_r_obj_w_post_office;
    po.window_model[0] = obj_s_post_office_window_model;
    po.window_model[1] = obj_w_post_office_window_model;
    po.ground.file = "src/actor/ac_post_office_move";
    po.cull_width = 500.0f;
    po.cull_radius = 500.0f;
    po.pal_no = 41;
    po.preset = _texture_z_light_fog_prim;
    po.frame_joint = 1;
    po.window_joint = 7;
    po.window_preset = _texture_z_light_fog_prim_shadow;
    Structure_family& pb = aFAC_family[aFAC_POLICE_BOX];
    pb.ground.table[0] = kPoliceGround;
    pb.ground.table[1] = kPoliceGround;
    pb.ground.list = kPoliceUnits;
    pb.ground.count = 9;
    pb.ground.file = "src/actor/ac_police_box_move";
    pb.door_item = 0xF114;
    pb.exit_x = 60.0f;
    pb.exit_z = 60.0f;
    pb.exit_direction = 1;
    pb.exit_arg = 3;
    // Set for the two walk-in buildings only; the door buildings make their music request in
    // open_door_wait, as the door starts to open.
    pb.exit_music_wipe = 1;
    pb.pal_no = 59;
    Structure_family& ms = aFAC_family[aFAC_MUSEUM];
    ms.ground.table[0] = kMuseumGround;
    ms.ground.table[1] = kMuseumGround;
    // 7 columns starting at -120 and 5 rows starting at -80 reach 120 and 80 at the 40 spacing of
    // the other tables, so the grid is centred on the structure.
    ms.ground.columns = 7;
    ms.ground.rows = 5;
    ms.ground.x0 = -120;
    ms.ground.z0 = -80;
    ms.ground.file = "src/actor/ac_museum";
    ms.cull_width = 1000.0f;
    ms.cull_radius = 1600.0f;
    ms.float_light = 1;
    ms.door_item = 0xF133;
    ms.exit_x = 0.0f;
    ms.exit_z = 120.0f;
    ms.exit_direction = 0;
    ms.exit_arg = 3;
    ms.exit_music_wipe = 1;
    ms.pal_no = 91;
    ms.shadow_flag = 1;
    return true;
}();

}  // namespace

// The tailor and the post office share their four methods, as do the police box and the museum;
// only the id in the first field tells them apart at run time.
Actor_profile actor_profile_143 = {aNW_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x584D, 3, {}, sizeof(Structure_actor),
                                   door_ct, door_dt, door_init, door_draw, nullptr};
Actor_profile actor_profile_56 = {aPOFF_PROFILE, ACTOR_PART_ITEM, 0, 0, 0x5808, 3, {}, sizeof(Structure_actor),
                                  door_ct, door_dt, door_init, door_draw, nullptr};
Actor_profile actor_profile_77 = {aPBOX_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x580C, 3, {}, sizeof(Structure_actor),
                                  walk_in_ct, nothing_actor, walk_in_init, walk_in_draw, nullptr};
Actor_profile actor_profile_182 = {aMsm_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x584A, 3, {}, sizeof(Structure_actor),
                                   walk_in_ct, nothing_actor, walk_in_init, walk_in_draw, nullptr};
// The alias gives the same object a second name, not a copy. The attribute needs its target
// defined in this same source file.
extern Actor_profile Needlework_Shop_Profile __attribute__((alias("actor_profile_143")));
extern Actor_profile Post_Office_Profile __attribute__((alias("actor_profile_56")));
extern Actor_profile Police_Box_Profile __attribute__((alias("actor_profile_77")));
extern Actor_profile Museum_Profile __attribute__((alias("actor_profile_182")));

s32 aFAC_kind_of(const Structure_actor* s) {
    switch (s->actor.id) {
        case aNW_PROFILE:
            return aFAC_TAILOR;
        case aPOFF_PROFILE:
            return aFAC_POST_OFFICE;
        case aPBOX_PROFILE:
            return aFAC_POLICE_BOX;
        case aMsm_PROFILE:
            return aFAC_MUSEUM;
        default:
            return -1;
    }
}

// The hours run past midnight, so the two tests are joined by "or": 3600 (1:00) is open, 10800
// (3:00) is closed and 25200 (7:00) opens again.
s32 aNW_check_opend(s32 t) { return (t >= 25200 || t <= 7199) ? 1 : 0; }

s32 aFAC_night(s32 kind, s32 t) {
    switch (kind) {
        case aFAC_TAILOR:
            // Both must hold, so the tailor's windows are dark from 2:00 to 6:59:59 even if it
            // counts as night.
            return aSTR_is_night(t) && aNW_check_opend(t);
        case aFAC_POST_OFFICE:
            return aSTR_is_night_house(t);
        case aFAC_POLICE_BOX:
            return aSTR_is_night(t);
        case aFAC_MUSEUM:
            // Lit from 18:00 (64800) to 5:59:59 (21599), again across midnight.
            return (t > 64799 || t <= 21599) ? 1 : 0;
        default:
            return 0;
    }
}

s32 aFAC_check_open(Structure_actor* s, Game_play* play) {
    // A pending request answers without looking at the player; only request 0 goes on to the
    // approach test below.
    switch (s->request) {
        case 0:
            break;
        case 1:
        case 2:
            return 1;
        case 3:
            return 2;
        case 5:
            // Coming out by the other exit kind is served as coming out;
            // the request clears when the door has opened.
            s->request = 4;
            return 3;
        case 4:
            return 3;
        default:
            return 0;
    }
    Player_actor* player = player_of(play);
    if (player == nullptr) return 0;
    const u16 facing = (u16)player->actor.shape_info.rot.y;
    // The position already holds the shift of door_ct, so the spot lies at x -20 - 40 = -60 and z
    // 20 + 50 = 70 from where the actor was created.
    const f32 dx = player->actor.world.position.x - (s->actor.world.position.x - 40.0f);
    const f32 dz = player->actor.world.position.z - (s->actor.world.position.z + 50.0f);
    // 360 is a squared distance, a radius of about 19. Both facing bounds are exclusive, and
    // without a press of A, standing there does nothing.
    if (facing > 0x4000 && facing < 0x8000 && dx * dx + dz * dz < 360.0f && chkTrigger(BUTTON_A)) return 2;
    return 0;
}

void aNW_talk_door_demo_ct(Actor*) {
    // Static, so the array still exists after this method has returned.
    static const u8 colour[4] = {145, 60, 40, 255};
    mDemo_Set_msg_num(aNW_SHUT_MESSAGE);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(colour);
}
