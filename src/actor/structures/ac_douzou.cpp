// The player statues. Which statues stand follows the house records every
// frame; their ground and the items at their places are dealt with when the
// structure is made.
#include "ac_douzou.h"
#include "ac_structure_data.h"

#include "ac_structure_base.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item_neighbours.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "villagers/m_post_office.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The statue's summer and winter skeletons, its pose, its shadow and each
// look's eyes and mouth in both sets come with the game data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_s_douzou);
aSTR_DISC_SKELETON(cKF_bs_r_obj_w_douzou);
aSTR_DISC_ANIME(cKF_ba_r_obj_douzou);
aSTR_DISC_SHADOW(aDOU_shadow_data, 40.0f);
// The season letter and the look number are pasted into the names, so season s and look 0 declare
// obj_s_douzou_eye0_tex and obj_s_douzou_mouth0_tex.
#define aDOU_LOOK_TEXTURES(season, n)                          \
    aSTR_DISC_TEXTURE(obj_##season##_douzou_eye##n##_tex);   \
    aSTR_DISC_TEXTURE(obj_##season##_douzou_mouth##n##_tex);
// Applies a one-argument macro to the looks 0 to 15. The list must match aDOU_LOOKS, as it also
// fills the tables below.
#define aDOU_EACH_LOOK(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15)
// Fixes the season, because aDOU_EACH_LOOK hands over nothing but the look number.
#define aDOU_SUMMER(n) aDOU_LOOK_TEXTURES(s, n)
#define aDOU_WINTER(n) aDOU_LOOK_TEXTURES(w, n)
aDOU_EACH_LOOK(aDOU_SUMMER)
aDOU_EACH_LOOK(aDOU_WINTER)
#define aDOU_EYE_S(n) obj_s_douzou_eye##n##_tex,
#define aDOU_EYE_W(n) obj_w_douzou_eye##n##_tex,
#define aDOU_MOUTH_S(n) obj_s_douzou_mouth##n##_tex,
#define aDOU_MOUTH_W(n) obj_w_douzou_mouth##n##_tex,
cKF_Skeleton_R* aDOU_skeleton[2] = {&cKF_bs_r_obj_s_douzou, &cKF_bs_r_obj_w_douzou};
cKF_Animation_R* aDOU_anime = &cKF_ba_r_obj_douzou;
// The first index is the season as winter() gives it, 0 for summer and 1 for winter; the second is
// the look from aDOU_get_douzou_type.
u8* aDOU_eye_tex[2][aDOU_LOOKS] = {{aDOU_EACH_LOOK(aDOU_EYE_S)}, {aDOU_EACH_LOOK(aDOU_EYE_W)}};
u8* aDOU_mouth_tex[2][aDOU_LOOKS] = {{aDOU_EACH_LOOK(aDOU_MOUTH_S)}, {aDOU_EACH_LOOK(aDOU_MOUTH_W)}};
#undef aDOU_EYE_S
#undef aDOU_EYE_W
#undef aDOU_MOUTH_S
#undef aDOU_MOUTH_W
#undef aDOU_SUMMER
#undef aDOU_WINTER
#undef aDOU_EACH_LOOK
#undef aDOU_LOOK_TEXTURES
// Offsets from the structure's position, indexed by house number. They are in world units, so
// douzou_draw has to convert them.
const xyz_t aDOU_place[4] = {{0.0f, 0.0f, 200.0f}, {200.0f, 0.0f, 200.0f}, {-40.0f, 0.0f, 280.0f},
                             {160.0f, 0.0f, 280.0f}};

namespace {

// What sets one statue material apart. The colour number from aDOU_get_color, 0 to 3, is the
// index.
struct Material {
    f32 scale;
    u8 prim[3], env[3];
    // The pause between two sparkles, counted in moves: the base plus a random share of the range.
    s32 wait_base, wait_range;
    // The middle of the area where sparkles appear, measured from the statue's place.
    xyz_t point;
    // Full widths of that area, so a sparkle lies at most half of each away from the middle.
    f32 spread_x, spread_y;
};
// From entry 0 to 3 the statues shrink from full size to 0.55 and sparkle less often. The sparkle
// area is written out for each size and not derived from scale, so a new scale needs new points
// and spreads.
const Material kMaterial[4] = {
    {1.0f, {255, 255, 0}, {100, 30, 0}, 5, 10, {1.0f, 68.0f, 14.0f}, 26.0f, 42.0f},
    {0.85f, {200, 200, 255}, {80, 80, 100}, 15, 30, {1.0f, 62.0f, 12.0f}, 23.0f, 38.0f},
    {0.7f, {255, 100, 50}, {40, 20, 0}, 20, 40, {1.0f, 56.0f, 10.0f}, 20.0f, 34.0f},
    {0.55f, {0, 255, 40}, {0, 30, 30}, 30, 60, {1.0f, 50.0f, 8.0f}, 17.0f, 30.0f},
};

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
// Season 3 alone counts as winter; the other seasons use the summer set.
s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }
// Treats fvalue0 to fvalue3 as an array, so those four fields must stay next to each other and in
// order in Structure_actor, and n must be 0 to 3.
f32* countdown(Structure_actor* s, s32 n) { return &(&s->fvalue0)[n]; }

// The height comes from the origin and the table's y is not used, so all four places share one
// height.
xyz_t place_of(const xyz_t& origin, s32 n) {
    return {origin.x + aDOU_place[n].x, origin.y, origin.z + aDOU_place[n].z};
}

// Clears the spot under each standing statue by handing whatever item lies there to mPB_keep_item.
// Places without a statue keep their items.
void keep_items(Structure_actor* s) {
    for (s32 n = 0; n < 4; n++) {
        if (!aDOU_set_check(n)) continue;
        const xyz_t at = place_of(s->actor.home.position, n);
        u16* unit = mFI_GetUnitFG(at);
        if (unit == nullptr || *unit == 0) continue;
        mFI_Wpos2DepositOFF(at);
        // The item is read through a pointer to the field's unit, so it has to be passed on before
        // the next line writes 0 to that place.
        mPB_keep_item(*unit);
        mFI_SetFG_common(0, at, 0);
    }
}

void set_bg_offset(Structure_actor* s) {
    for (s32 n = 0; n < 4; n++) {
        if (aDOU_set_check(n)) mCoBG_SetPlussOffset(place_of(s->actor.home.position, n), 9, 100);
    }
}

void sparkle(Structure_actor* s, Game_play* play, s32 n, s32 material) {
    auto* effects = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    const Material& m = kMaterial[material];
    const xyz_t p = place_of(s->actor.world.position, n);
    // The random part runs from -0.5 to just under 0.5. For material 0 that puts x between -12 and
    // 14 and y between 47 and 89, while z stays at 14.
    const xyz_t local = {m.point.x + m.spread_x * (fqrand() - 0.5f), m.point.y + m.spread_y * (fqrand() - 0.5f),
                         m.point.z};
    // The matrix is borrowed to turn the local point into a world position; push and pull give the
    // caller its own matrix back.
    Matrix_push();
    Matrix_translate(p.x, p.y, p.z, 0);
    xyz_t at;
    Matrix_Position(&local, &at);
    Matrix_pull();
    if (effects != nullptr && effects->effect_make_proc != nullptr)
        effects->effect_make_proc(aDOU_SPARKLE_EFFECT, at, 1, 0, &play->game, aDOU_ITEM, (s16)material, 0);
}

// Each place has its own countdown, and one without a standing statue neither counts nor sparkles.
// A wait of 7 is counted down over seven moves and the sparkle comes on the eighth.
void sparkles(Structure_actor* s, Game_play* play) {
    for (s32 n = 0; n < 4; n++) {
        if (!aDOU_set_check(n)) continue;
        f32* c = countdown(s, n);
        if (*c > 0.0f) {
            *c -= 1.0f;
            continue;
        }
        // Looked up anew for each sparkle, so a statue whose house record changes gets the
        // matching effect and pause.
        const s32 material = aDOU_get_color(n);
        *c = (f32)aDOU_sparkle_wait(material, fqrand());
        sparkle(s, play, n, material);
    }
}

// Runs as the callback of the talk request and receives just the actor, so the house number
// reaches it through ivalue3.
void set_talk_info(Actor* a) {
    const s32 n = as(a)->ivalue3;
    const s32 pl = n >= 0 && n < 4 ? mHS_get_pl_no(n) : -1;
    // The name is put into the message when the house has a resident of this town; otherwise the
    // talk is still set up, without setting that string.
    if (pl >= 0 && pl < PLAYER_NUM && !mLd_PlayerManKindCheckNo((u8)pl)) {
        u8 name[PLAYER_NAME_LEN];
        std::memset(name, ' ', sizeof(name));
        mPr_GetPlayerName(name, pl);
        mMsg_Set_free_str(mMsg_Get_base_window_p(), 0, name, PLAYER_NAME_LEN);
    }
    mDemo_Set_talk_turn(0);
    static const u8 window[4] = {185, 60, 40, 255};
    mDemo_Set_msg_num(aDOU_MSG);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(window);
    pc_log("[PC] structure 0x%04X: talk %d\n", (unsigned)a->fg_name, (int)aDOU_MSG);
}

// While this structure is being talked to, it turns the player toward the statue; at other times
// it waits for the A button and looks for a statue within reach.
void douzou_wait(Structure_actor* s, Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    if (mDemo_Check(mDemo_TYPE_SPEAK, &s->actor)) {
        // Falls back to the first place if no valid house number is stored, since n indexes
        // aDOU_place.
        const s32 n = s->ivalue3 >= 0 && s->ivalue3 < 4 ? s->ivalue3 : 0;
        const xyz_t p = place_of(s->actor.world.position, n);
        const xyz_t& w = player->actor.world.position;
        s16 angle = player->actor.shape_info.rot.y;
        // Works on a copy of the player's facing, moved part of the way toward the statue on each
        // move, so the player turns gradually instead of snapping round.
        add_calc_short_angle2(&angle, search_position_angleY(&w, &p), 0.3f, 4096, 0);
        const s_xyz rot = {0, angle, 0};
        Player_actor_Set_force_position_angle(player, nullptr, &rot, 0x20);
        return;
    }
    // A press is ignored while any actor is already in a talk.
    if (!chkTrigger(BUTTON_A) || mDemo_Get_talk_actor() != nullptr) return;
    const s32 n = aDOU_talk_target(&s->actor, &player->actor);
    if (n < 0) return;
    // With this flag at 1 the press records a reason and opens no talk.
    if (common_data.reset_scold_flag == 1) {
        common_data.reset_scold_reason = 4;
        return;
    }
    // Must be stored before the request, because set_talk_info and the turning above both read it.
    s->ivalue3 = n;
    mDemo_Request(mDemo_TYPE_SPEAK, &s->actor, set_talk_info);
}

void douzou_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    // Set first because winter(s) depends on it for the skeleton here and the textures later. It
    // is not read again, so the statues keep their season's look until the structure is made anew.
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = aDOU_skeleton[winter(s)];
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, aDOU_anime, &s->work[0].x, &s->morph[0].x);
    set_bg_offset(s);
    // The ground height at house 0's place becomes the height of all four statues, since place_of
    // passes the origin's y through.
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(place_of(a->world.position, 0), 0.0f);
    // The bounds belong to the structure as a whole and have to cover all four places, not one
    // statue.
    a->cull_width = 850.0f;
    a->cull_radius = 850.0f;
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, aDOU_anime, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f,
                            cKF_FRAMECONTROL_REPEAT, nullptr);
    s->process = douzou_wait;
    s->action = 0;
    // No statue has been spoken to yet; 0 would already mean the first house.
    s->ivalue3 = -1;
    // Countdowns of zero make every standing statue sparkle on the first move.
    s->fvalue0 = s->fvalue1 = s->fvalue2 = s->fvalue3 = 0.0f;
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    keep_items(s);
}

void douzou_dt(Actor* a, Game_play*) { cKF_SkeletonInfo_R_dt(&as(a)->keyframe); }

void douzou_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    if (s->process != nullptr) s->process(s, play);
    sparkles(s, play);
}

const Structure_family& family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aDOU_DOOR_ITEM;
        return r;
    }();
    return f;
}

void douzou_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), douzou_move); }

// Handed to draw_before through the untyped argument. The statue being drawn is described by
// ivalue2 and pvalue0 of the structure, which douzou_draw rewrites before each skeleton.
struct DrawContext {
    Structure_actor* s;
    Graph* graph;
};

int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** dl, u8*, void* arg, s_xyz*, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    const s32 look = c->s->ivalue2;
    // pvalue0 carries a small number rather than an address here; the mask keeps it inside
    // kMaterial.
    const s32 material = (s32)(intptr_t)c->s->pvalue0 & 3;
    if (joint == 2) Matrix_scale(kMaterial[material].scale, kMaterial[material].scale, kMaterial[material].scale, 1);
    const bool boy = look < 8;
    // The skeleton holds both bodies: joints 2 to 4 for looks 0 to 7 and joints 5 to 7 for looks 8
    // to 15. Look 9 therefore loses 2 to 4, while joint 8 is kept for both.
    if ((joint >= 2 && joint <= 4 && !boy) || (joint >= 5 && joint <= 7 && boy)) *dl = nullptr;
    // The material's colours are set just for the joints that will really draw, after the hiding
    // above has been settled.
    if ((joint >= 2 && joint <= 8) && *dl != nullptr) {
        THA_GA* opa = gfx_buf_opaque(c->graph);
        const Material& m = kMaterial[material];
        gfx_buf_append(opa, 0xE7000000u, 0);
        // Packs red, green, blue and a full alpha into one word; material 0 gives 0xFFFF00FF.
        gfx_buf_append(opa, 0xFA000000u, ((u64)m.prim[0] << 24) | ((u64)m.prim[1] << 16) | ((u64)m.prim[2] << 8) | 255u);
        gfx_buf_append(opa, 0xFB000000u, ((u64)m.env[0] << 24) | ((u64)m.env[1] << 16) | ((u64)m.env[2] << 8) | 255u);
    }
    return 1;
}

void douzou_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    u16* pal = aSTR_clip_pal_segment(aDOU_PAL);
    _texture_z_light_fog_prim(graph);
    for (s32 n = 0; n < 4; n++) {
        if (!aDOU_set_check(n)) continue;
        // All statues share one pose but stand in different places, so each needs its own
        // matrices: the display list refers to them until it is carried out, and reuse would
        // overwrite the earlier statue's.
        auto* matrices = static_cast<TarnMtx*>(
            THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
        if (matrices == nullptr) break;
        // These two fields are scratch space for draw_before and hold the last statue drawn once
        // the loop ends.
        s->ivalue2 = aDOU_get_douzou_type(n);
        s->pvalue0 = reinterpret_cast<void*>((intptr_t)aDOU_get_color(n));
        const xyz_t p = place_of(a->world.position, n);
        Matrix_push();
        gfx_buf_append(opa, 0xE7000000u, 0);
        gfx_buf_append(opa, 0xDB060028u, gfx_addr(pal));
        gfx_buf_append(opa, 0xDB060020u, gfx_addr(aDOU_eye_tex[winter(s)][s->ivalue2]));
        gfx_buf_append(opa, 0xDB060024u, gfx_addr(aDOU_mouth_tex[winter(s)][s->ivalue2]));
        // The offset is applied within the structure's current matrix, whose units are a hundred
        // to one world unit: 200 in the table becomes 20000 here. place_of uses the table unscaled
        // for the same spot.
        Matrix_translate(aDOU_place[n].x * 100.0f, 0.0f, aDOU_place[n].z * 100.0f, 1);
        Setpos_HiliteReflect_init(&p, play);
        DrawContext context = {s, graph};
        cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, draw_before, nullptr, &context);
        aSTR_draw_shadow(play, aDOU_shadow_data, 0);
        // Undoes the shift, so the next statue is again placed from the structure's own position
        // and not from this one's.
        Matrix_pull();
    }
}

}  // namespace

// Decides whether a house's statue stands: the house needs a resident of this town with a valid
// record, an owner in its own record, and the value 5 in bits 3 to 5 of size_info. Drawing,
// sparkling and talking all ask here, so a changed record takes effect at once.
s32 aDOU_set_check(s32 house) {
    if (house < 0 || house > 3) return 0;
    const s32 demo = mEv_CheckTitleDemo();
    // During a title demo the statues are hidden, except for the values -1 and -9.
    if (demo != 0 && demo != -1 && demo != -9) return 0;
    const s32 pl = mHS_get_pl_no(house);
    if (pl < 0 || pl >= PLAYER_NUM || mLd_PlayerManKindCheckNo((u8)pl)) return 0;
    if (!mPr_CheckPrivate(&Save_Get(private_info)[pl].personal_id)) return 0;
    const Home_info& h = Save_Get(homes)[house];
    if (mPr_NullCheckPersonalID(&h.personal_id)) return 0;
    return ((h.size_info >> 3) & 7) == 5 ? 1 : 0;
}

s32 aDOU_get_color(s32 house) {
    if (house < 0 || house > 3) return 0;
    // The colour sits in the two bits above the ones aDOU_set_check tests. A size_info of 0xA8
    // gives 5 there, so the statue stands, and 2 here.
    return (Save_Get(homes)[house].size_info >> 6) & 3;
}

s32 aDOU_get_douzou_type(s32 house) {
    const s32 pl = house >= 0 && house <= 3 ? mHS_get_pl_no(house) : -1;
    if (pl < 0 || pl >= PLAYER_NUM || mLd_PlayerManKindCheckNo((u8)pl)) return 0;
    const Private_info& pr = Save_Get(private_info)[pl];
    // Both bytes come from the save: a look outside the sixteen reads as 0.
    const s32 look = pr.sex * 8 + pr.face;
    return (pr.sex < 0 || pr.sex > 1 || pr.face < 0 || pr.face > 7 || look > 15) ? 0 : look;
}

s32 aDOU_sparkle_wait(s32 material, f32 random) {
    const Material& m = kMaterial[material & 3];
    // The fraction is dropped. With random from 0 to just under 1, material 0 waits 5 to 14 moves
    // and material 3 waits 30 to 89.
    return (s32)(random * (f32)m.wait_range + (f32)m.wait_base);
}

// Finds the statue the player can speak to, or -1. The first match in house order wins.
s32 aDOU_talk_target(const Actor* structure, const Actor* player) {
    const s16 facing = player->shape_info.rot.y;
    // A full turn is 0x10000, so this turns away a player not facing within 45 degrees of 0x8000,
    // the direction opposite to angle 0.
    if (facing > -0x6000 && facing < 0x6000) return -1;
    for (s32 n = 0; n < 4; n++) {
        if (!aDOU_set_check(n)) continue;
        const xyz_t p = place_of(structure->world.position, n);
        const f32 dx = player->world.position.x - p.x, dz = player->world.position.z - p.z;
        // Compares squares to spare a root: the player must be less than 50 units away on the
        // ground, height ignored.
        if (dx * dx + dz * dz >= 2500.0f) continue;
        const s16 dir = search_position_angleY(&p, &player->world.position);
        // The direction runs from the statue to the player and must lie within about 34 degrees of
        // angle 0, so the player has to stand in front of the statue.
        if (dir > -6144 && dir < 6144) return n;
    }
    return -1;
}

Actor_profile actor_profile_173 = {aDOU_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aDOU_ITEM, 3, {}, sizeof(Structure_actor),
                                   douzou_ct, douzou_dt, douzou_init, douzou_draw, nullptr};
extern Actor_profile Douzou_Profile __attribute__((alias("actor_profile_173")));
