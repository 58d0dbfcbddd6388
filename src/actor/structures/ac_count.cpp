// The celebration board of New Year's Eve: it publishes the countdown clip,
// plays its two-second opening once the clock board starts it, then cycles
// the colours of its lights.
#include "ac_count.h"
#include "ac_structure_data.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "pc_main.h"

// The board's skeleton, its opening and its shadow come with the game data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_e_count01);
aSTR_DISC_ANIME(cKF_ba_r_obj_e_count01);
aSTR_DISC_SHADOW(aCOU_shadow_data, 80.0f);
cKF_Skeleton_R* aCOU_celebration_skeleton = &cKF_bs_r_obj_e_count01;
cKF_Animation_R* aCOU_celebration_anime = &cKF_ba_r_obj_e_count01;

namespace {

aCOU_Clip g_clip;

// The clock board calls this through the clip's function pointer. It only raises the flag, which
// cel_wait picks up in a later update. The log line appears just once because further calls find
// the flag already set.
void anime_play() {
    if (g_clip.flag == 0) pc_log("[PC] countdown: celebration\n");
    g_clip.flag = 1;
}

// A slot that is already taken is left alone, and g_clip then keeps its old flag. That is why
// cel_wait and cel_dt compare the slot with &g_clip before they act on it.
void init_clip_area() {
    if (CLIP(CLIP_COUNTDOWN) != nullptr) return;
    g_clip.anime_play = anime_play;
    g_clip.flag = 0;
    CLIP(CLIP_COUNTDOWN) = &g_clip;
}
void free_clip_area() {
    if (CLIP(CLIP_COUNTDOWN) != nullptr) CLIP(CLIP_COUNTDOWN) = nullptr;
}

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
u64 scroll(const Structure_actor* s) { return (u64)(uintptr_t)s->pvalue0; }

#define R(a, b, c, d, e, sl) {100, {a, b, c, d, e}, sl}
const struct mCoBG_unit_offset kGround[6] = {
    R(9, 0, 9, 9, 9, 1), R(9, 9, 9, 9, 9, 0), R(9, 9, 9, 9, 0, 1),
    R(9, 9, 9, 9, 9, 0), R(9, 9, 9, 9, 9, 0), R(9, 9, 9, 9, 9, 0),
};
#undef R

// Light colours by index: 1-3 the top lights' celebration steps, 4 the
// side lights at rest, 5 unused, 6-8 the side lights' celebration steps.
const u8 kPrim[9][4] = {
    {0, 0, 0, 255},     {100, 70, 200, 255}, {80, 200, 0, 255}, {255, 255, 0, 255}, {0, 0, 0, 255},
    {0, 0, 0, 255},     {0, 0, 70, 255},     {0, 40, 0, 255},   {50, 10, 0, 255},
};
const u8 kEnvTop[4][4] = {{0, 0, 0, 255}, {10, 10, 80, 255}, {0, 80, 0, 255}, {180, 0, 0, 255}};
const u8 kEnvSide[4] = {0, 0, 60, 255};

void cel_wait(Structure_actor* s, Game_play*);
void cel_move(Structure_actor* s, Game_play*);
void cel_happy(Structure_actor* s, Game_play*);
const aSTR_PROCESS_PROC kProcess[3] = {cel_wait, cel_move, cel_happy};

// Each action is a stretch of the same animation ending at frame 61: waiting stands on frame 1 at
// speed 0, moving runs from 1 at half a frame per play, so its 60 frames take 120 plays, and the
// last stands on 61. The action number goes into ivalue2; s->action is the light counter here and
// restarts at 0.
void setup_action(Structure_actor* s, s32 action) {
    static const f32 frame[3] = {1.0f, 1.0f, 61.0f};
    static const f32 speed[3] = {0.0f, 0.5f, 0.0f};
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, aCOU_celebration_anime, frame[action], 61.0f,
                            frame[action], speed[action], 0.0f, cKF_FRAMECONTROL_STOP, nullptr);
    s->ivalue2 = action;
    s->process = kProcess[action];
    s->action = 0;
}

// Within the last minute of the year the opening is played. Otherwise, for example when the clock
// board already reads 0 in January, the board goes straight to its final pose and cycling lights.
void cel_wait(Structure_actor* s, Game_play*) {
    if (g_clip.flag == 0 || CLIP(CLIP_COUNTDOWN) != &g_clip) return;
    const lbRTC_time& t = common_data.time.now_time;
    const bool last_minute = t.month == 12 && t.day == 31 && t.hour == 23 && t.min == 59;
    setup_action(s, last_minute ? aCOU_ACT_MOVE : aCOU_ACT_HAPPY);
}
void cel_move(Structure_actor* s, Game_play*) {
    // keyframe_frame is the current frame cut to a whole number, so 60.5 still counts as 60 and
    // the change waits until the animation has come to rest on 61.
    if (s->keyframe_frame == 61) setup_action(s, aCOU_ACT_HAPPY);
}
void cel_happy(Structure_actor* s, Game_play*) { s->action = s->action >= 59 ? 0 : s->action + 1; }

void cel_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = aCOU_celebration_skeleton;
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, aCOU_celebration_anime, &s->work[0].x, &s->morph[0].x);
    Structure_family f{};
    f.ground.table[0] = kGround;
    f.ground.table[1] = kGround;
    f.ground.columns = 3;
    f.ground.rows = 2;
    f.ground.x0 = -40;
    f.ground.z0 = -40;
    f.ground.file = "src/actor/ac_count_move";
    aSTR_set_bgOffset(s, &f, 1);
    // Needs the keyframe constructed above, since setup_action reads the skeleton back out of it.
    // The single play that follows sets up the waiting pose before the first update.
    setup_action(s, aCOU_ACT_WAIT);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->pvalue0 = nullptr;
    s->ivalue3 = 0;
    init_clip_area();
}

void cel_dt(Actor* a, Game_play*) {
    cKF_SkeletonInfo_R_dt(&as(a)->keyframe);
    if (CLIP(CLIP_COUNTDOWN) == &g_clip) free_clip_area();
}

void cel_move_actor(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (!aEVS_stays(s, play)) {
        Actor_delete(a);
        return;
    }
    // The animation advances first and its frame is copied next, so the process called after them
    // tests this update's frame and not the previous one.
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    if (s->process != nullptr) s->process(s, play);
    s->ivalue3++;
    // pvalue0 holds a plain counter, not an address. It drops by one on odd updates, and from 0 it
    // wraps so that its low 32 bits read as -1, the scroll cel_draw passes on.
    if (s->ivalue3 & 1) s->pvalue0 = reinterpret_cast<void*>((uintptr_t)(scroll(s) - 1));
}

const Structure_family& family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aCOU_CELEBRATION_DOOR_ITEM;
        return r;
    }();
    return f;
}

void cel_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), cel_move_actor); }

struct DrawContext {
    Structure_actor* s;
    Graph* graph;
};

int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint < 4 || joint > 6) return 1;
    auto* c = static_cast<DrawContext*>(arg);
    THA_GA* opa = gfx_buf_opaque(c->graph);
    const s32 index = aCOU_light_index(joint, c->s->ivalue2, c->s->action);
    const u8* env = joint == 4 ? kEnvTop[index] : kEnvSide;
    const u8* prim = kPrim[index];
    static const u32 lod[3] = {128, 40, 20};
    // A pipe sync, then the environment and primitive colours with red in the top byte: kEnvSide
    // {0, 0, 60, 255} packs to 0x00003CFF. The low byte of the primitive command is the LOD
    // fraction, chosen by joint.
    gfx_buf_append(opa, 0xE7000000u, 0);
    gfx_buf_append(opa, 0xFB000000u, ((u64)env[0] << 24) | ((u64)env[1] << 16) | ((u64)env[2] << 8) | env[3]);
    gfx_buf_append(opa, 0xFA000000u | lod[joint - 4],
                   ((u64)prim[0] << 24) | ((u64)prim[1] << 16) | ((u64)prim[2] << 8) | prim[3]);
    return 1;
}

void cel_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    THA_GA* xlu = gfx_buf_translucent(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    Gfx* tex = two_tex_scroll(graph, 0, 16, 0, 16, 16, 1, 72, (s32)(s64)scroll(s), 16, 16);
    if (tex == nullptr) return;
    u16* pal = aSTR_clip_pal_segment(aCOU_CELEBRATION_PAL);
    _texture_z_light_fog_prim(graph);
    gfx_buf_append(opa, 0xDB060024u, gfx_addr(pal));
    _texture_z_light_fog_prim_xlu(graph);
    if (xlu != nullptr) gfx_buf_append(xlu, 0xDB060020u, gfx_addr(tex));
    DrawContext context = {s, graph};
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, draw_before, nullptr, &context);
    aSTR_draw_shadow(play, aCOU_shadow_data, 0);
}

}  // namespace

// While celebrating, counts 0-19, 20-39 and 40-59 give 1, 2 and 3 for joint 4, and 6, 7 and 8 for
// the sides. A count of 60 would give 4 and 9, past the ends of kEnvTop and kPrim, so cel_happy
// wraps after 59. Waiting and moving both use the resting colours.
s32 aCOU_light_index(s32 joint, s32 action, s32 counter) {
    const bool celebrating = action == aCOU_ACT_HAPPY;
    if (joint == 4) return celebrating ? counter / 20 + 1 : 1;
    return celebrating ? counter / 20 + 6 : 4;
}

Actor_profile actor_profile_148 = {aCOU_CELEBRATION_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aCOU_CELEBRATION_ITEM, 3, {},
                                   sizeof(Structure_actor), cel_ct, cel_dt, cel_init, cel_draw, nullptr};
extern Actor_profile Count_Profile __attribute__((alias("actor_profile_148")));
