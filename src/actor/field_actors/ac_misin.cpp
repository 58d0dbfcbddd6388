// The sewing machine and its dust cloth (see ac_misin.h).
#include "actor/field_actors/ac_misin.h"

#include "actors/m_clip.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "player/m_player_lib.h"
#include "player_records/m_shop.h"
#include "sound/s_audio.h"
#include "submenu/m_needlework.h"

// Runs a sewing machine and the cloth that slides and turns beneath its needle. The constructor
// gives the cloth a random pattern, sets up the machine's skeleton and publishes a clip, through
// which other code can stop and restart the cloth and the machine separately. Each move advances
// the cloth first and the machine second, because the needle pauses whenever the cloth reports
// itself still. The machine's speed rises and falls gradually and drives the skeleton, the needle
// and the belt alike. Drawing places the cloth first, then the machine, with the needle drawn
// apart from the skeleton.
Actor_profile actor_profile_209 = {aMSN_PROFILE_ID,
                                   ACTOR_PART_BG,
                                   0,
                                   0x20000030,
                                   0,
                                   3,
                                   {},
                                   sizeof(Misin_actor),
                                   Misin_Actor_ct,
                                   Misin_Actor_dt,
                                   Misin_Actor_move,
                                   Misin_Actor_draw,
                                   nullptr};
extern Actor_profile Misin_Profile __attribute__((alias("actor_profile_209")));

// The machine's skeleton, animation and models come with the game data;
// until they are in, the skeleton has no joints and the lists only end.
cKF_Skeleton_R cKF_bs_r_obj_misin;
cKF_Animation_R cKF_ba_r_obj_misin;
alignas(16) Gfx obj_misin_cloth_model[128] = {{(u64)0xDF000000, 0}};
alignas(16) Gfx obj_misin_hari_model[128] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(cKF_bs_r_obj_misin);
PC_DATA_OBJECT(cKF_ba_r_obj_misin);
PC_DATA_OBJECT(obj_misin_cloth_model);
PC_DATA_OBJECT(obj_misin_hari_model);

// The cloth's four corner offsets, in the order they are sewn. Side s slides from entry s - 1 to
// entry s, with the entry before 0 being 3.
const xyz_t aMSN_dustcloth_target_table[4] = {{-4, 0, 4}, {-4, 0, -4}, {4, 0, -4}, {4, 0, 4}};
// One quarter turn per side, 16384 units each; the half turn appears as -32768 because the angle
// is an s16.
const s16 aMSN_dustcloth_angle_table[4] = {0, 16384, -32768, -16384};

namespace {

// The drawing code takes the pixels from 32 bytes in, which leaves 512 of the 544 bytes for them.
constexpr s32 kDesignSize = 544;
const xyz_t kClothCentre = {91.0f, 0.0f, 136.0f};
const xyz_t kSewSoundAt = {91.0f, 40.0f, 136.0f};
constexpr s32 kNeedleJoint = 3;

// Gives null while no machine has published its clip, and the four request functions then do
// nothing.
Misin_actor* owner() {
    Misin_clip* c = static_cast<Misin_clip*>(CLIP(CLIP_MISIN));
    return c != nullptr ? c->owner : nullptr;
}

void aMSN_DustclothCT(Misin_actor* a, Game_play* play) {
    aMSN_dustcloth& c = a->cloth;
    c.moving = 1;
    c.counter = 0;
    c.palette = nullptr;
    c.texture = static_cast<u8*>(brevik_malloc_align(kDesignSize, 32));
    if (c.texture != nullptr) {
        // The random number scaled by 3 gives 0, 1 or 2, so about one cloth in three shows a town
        // design. Its palette stays null, which tells the drawing code to look the palette up from
        // the design itself.
        if (static_cast<s32>(fqrand() * 3.0f) == 1) {
            // The values 0 to 999 masked with 7 pick one of eight designs, each equally often.
            const s32 n = static_cast<s32>(fqrand() * 1000.0f) & 7;
            mNW_CopyOriginalTextureClass(reinterpret_cast<Original_data*>(c.texture), &mNW_town_designs()[n]);
        } else {
            c.palette = static_cast<u8*>(brevik_malloc_align(32, 32));
            if (c.palette != nullptr) {
                u16 cloth = 0;
                mSP_SelectRandomItem_New(play != nullptr ? &play->game : nullptr, &cloth, 1, nullptr, 0,
                                         mSP_KIND_CLOTH, mSP_SELECT_RANDOM_RANK, 0);
                mPlib_Load_PlayerTexAndPallet(c.texture + 32, c.palette, cloth & 0xFF);
            }
        }
    }
    // Side 1 starts from corner 0, so the offset set below already matches the first frame of the
    // slide.
    c.side = 1;
    c.position = kClothCentre;
    c.offset = aMSN_dustcloth_target_table[0];
    c.angle = 0;
    c.still = 0;
}

void aMSN_MisinCT(Misin_actor* a) {
    aMSN_machine& m = a->machine;
    m.status = 1;
    // A skeleton or animation that does not fit the machine's own tables is
    // refused: the machine then stands unseen.
    constexpr u32 work = sizeof m.joint / sizeof(s_xyz);
    // The size of one of the two matrix sets, since a single draw uses only one of them.
    constexpr u32 matrices = sizeof m.joint_mtx[0] / sizeof(TarnMtx);
    const bool fits = disc_keyframe_fits(&cKF_bs_r_obj_misin, &cKF_ba_r_obj_misin, work, matrices, "sewing machine");
    cKF_Animation_R* animation = fits ? &cKF_ba_r_obj_misin : nullptr;
    cKF_SkeletonInfo_R_ct(&m.skeleton, fits ? &cKF_bs_r_obj_misin : nullptr, animation, &m.joint[0].x, &m.morph[0].x);
    cKF_SkeletonInfo_R_init_standard_repeat(&m.skeleton, animation, nullptr);
    cKF_SkeletonInfo_R_play(&m.skeleton);
    m.speed = 1.0f;
    m.skeleton.frame_ctrl.speed = 1.0f;
    m.position = {0.0f, 0.0f, 0.0f};
    m.needle_phase = 0.0f;
    m.needle_offset = {0.0f, 0.0f, 0.0f};
    m.belt_scroll = 0;
}

void aMSN_SetClipInfo(Misin_actor* a) {
    a->clip = {a, aMSN_RequestMisinStop, aMSN_ReqeustMisinMove, aMSN_RequestDustclothStop, aMSN_RequestDustclothMove};
    // The first machine keeps the clip; a second would still run but would not receive the
    // requests.
    if (CLIP(CLIP_MISIN) == nullptr) CLIP(CLIP_MISIN) = &a->clip;
}

// One stitch takes 19 units of phase. Up to 10 the needle sinks from 0 to -3, up to 17 it rises
// again, and the rest is a pause at the top. Phases 5 and 13.5 both give -1.5, one on the way down
// and one on the way up.
void aMSN_SetNeedleOffsetPosition(Misin_actor* a) {
    aMSN_machine& m = a->machine;
    const f32 f = m.needle_phase;
    const s32 n = static_cast<s32>(f);
    if (n <= 9)
        m.needle_offset.y = f / 10.0f * -3.0f;
    else if (n <= 16)
        m.needle_offset.y = (f - 10.0f) / 7.0f * 3.0f - 3.0f;
    else
        m.needle_offset = {0.0f, 0.0f, 0.0f};
    // While the cloth is still the phase is held, so the needle waits at its present height.
    // Otherwise it advances by the machine's speed, and stitches grow slower as the machine does.
    if (!a->cloth.still) {
        m.needle_phase += m.speed;
        if (m.needle_phase > 19.0f) m.needle_phase -= 19.0f;
    }
}

void put(THA_GA* buf, u32 w0, const void* p) { gfx_buf_append(buf, w0, gfx_addr(p)); }

void aMSN_DrawDustcloth(Misin_actor* a, Game_play* play) {
    const aMSN_dustcloth& c = a->cloth;
    if (c.texture == nullptr) return;
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    _texture_z_light_fog_prim(g);
    put(opa, 0xDB060020, c.texture + 32);
    put(opa, 0xDB060024,
        c.palette != nullptr ? static_cast<const void*>(c.palette)
                             : static_cast<const void*>(mNW_PaletteIdx2Palette(c.texture[10])));
    Matrix_translate(c.position.x, c.position.y, c.position.z, 0);
    Matrix_RotateY(c.angle, 1);
    // The offset is taken away after the rotation, in the cloth's own axes, so the cloth turns
    // about the point being sewn and that point stays at the centre.
    Matrix_translate(-c.offset.x, -c.offset.y, -c.offset.z, 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    put(opa, 0xDA380003, m);
    if (disc_model_fits(obj_misin_cloth_model, "sewing machine's cloth")) put(opa, 0xDE000000, obj_misin_cloth_model);
}

int aMSN_DrawMisinBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    if (joint == kNeedleJoint) *model = nullptr;
    return 1;
}

void aMSN_DrawMisinAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint != kNeedleJoint) return;
    const Misin_actor* a = static_cast<const Misin_actor*>(arg);
    Graph* g = game->graph;
    Matrix_push();
    // The needle stands at a fixed place in the room and only its height changes; the joint's own
    // matrix is not used.
    Matrix_translate(87.0f, 62.0f + a->machine.needle_offset.y, 141.0f, 0);
    Matrix_RotateY(0, 1);
    Matrix_RotateZ(static_cast<s16>(0xC000), 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    // The skeleton's matrix comes back before any return, so the joints that follow are not
    // disturbed.
    Matrix_pull();
    if (m == nullptr || !disc_model_fits(obj_misin_hari_model, "sewing machine's needle")) return;
    THA_GA* opa = gfx_buf_opaque(g);
    put(opa, 0xDA380003, m);
    put(opa, 0xDE000000, obj_misin_hari_model);
}

void aMSN_DrawMisin(Misin_actor* a, Game_play* play) {
    Graph* g = play->game.graph;
    Gfx* belt = tex_scroll2(g, 0, a->machine.belt_scroll, 8, 32);
    // Without the belt's scroll list the whole machine is skipped, since its models are drawn with
    // that list in place.
    if (belt == nullptr) return;
    _texture_z_light_fog_prim(g);
    const xyz_t& p = a->machine.position;
    Matrix_translate(p.x, p.y, p.z, 0);
    Matrix_RotateY(0, 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(g);
    put(opa, 0xDA380003, m);
    put(opa, 0xDB060024, belt);
    // The matrix set changes with each frame's parity, which keeps the previous frame's joints
    // intact.
    cKF_Si3_draw_R_SV(&play->game, &a->machine.skeleton, a->machine.joint_mtx[play->game.frame_counter & 1],
                      aMSN_DrawMisinBefore, aMSN_DrawMisinAfter, a);
}

}  // namespace

void aMSN_RequestMisinStop(void) {
    if (Misin_actor* a = owner()) a->machine.status = 0;
}
void aMSN_ReqeustMisinMove(void) {
    if (Misin_actor* a = owner()) a->machine.status = 1;
}
void aMSN_RequestDustclothStop(void) {
    if (Misin_actor* a = owner()) a->cloth.moving = 0;
}
void aMSN_RequestDustclothMove(void) {
    if (Misin_actor* a = owner()) a->cloth.moving = 1;
}

void aMSN_MoveDustcloth(Misin_actor* a) {
    aMSN_dustcloth& c = a->cloth;
    c.still = 0;
    // A stopped cloth keeps its counter and resumes where it was. Since still has just been
    // cleared, the needle goes on until the machine itself is stopped.
    if (!c.moving) return;
    const s32 s = c.side & 3;
    // The mask wraps below zero as well: side 0 gives -1 & 3 = 3.
    const s32 p = (s - 1) & 3;
    const s32 n = c.counter;
    const xyz_t& to = aMSN_dustcloth_target_table[s];
    const xyz_t& from = aMSN_dustcloth_target_table[p];
    if (n == aMSN_SIDE_FRAMES - 1) {
        c.offset = to;
        const s16 a_s = aMSN_dustcloth_angle_table[s];
        c.angle = a_s != 0 ? a_s : static_cast<s16>(0xFFFF);
    }
    if (n > aMSN_SLIDE_END) {
        if (n >= aMSN_TURN_START)
            c.angle = static_cast<s16>(aMSN_dustcloth_angle_table[p] + 16384 * (n - aMSN_TURN_START) / 18);
    } else {
        // A straight slide between two corners: halfway along side 1, z has gone from 4 to 0 while
        // x stays at -4.
        c.offset.x = from.x + (to.x - from.x) * static_cast<f32>(n) / static_cast<f32>(aMSN_SLIDE_END);
        c.offset.z = from.z + (to.z - from.z) * static_cast<f32>(n) / static_cast<f32>(aMSN_SLIDE_END);
        c.angle = aMSN_dustcloth_angle_table[p];
        // The sewing sound is asked for only during the slide and from frame 22 on; the actor's
        // address serves as its key.
        if (n > 21) sAdo_OngenPos(static_cast<s32>(reinterpret_cast<uintptr_t>(a)), aMSN_SEW_SE, &kSewSoundAt);
    }
    // The first five frames of a side and those after 117 count as still, which holds the needle
    // while the cloth is being turned or settled.
    c.still = (n < 5 || n > 117) ? 1 : 0;
    if (++c.counter >= aMSN_SIDE_FRAMES) {
        c.side = (c.side + 1) & 3;
        c.counter = 0;
    }
}

void aMSN_MoveMisin(Misin_actor* a) {
    aMSN_machine& m = a->machine;
    const f32 target = m.status == 1 ? 1.0f : 0.0f;
    aMSN_SetNeedleOffsetPosition(a);
    // The scroll step is cut to a whole number: -6 at full speed, and 0 once the speed is below
    // one sixth, so the belt stops before the machine does.
    m.belt_scroll = static_cast<s16>(m.belt_scroll + static_cast<s32>(-6.0f * m.speed));
    cKF_SkeletonInfo_R_play(&m.skeleton);
    // Changes by 0.01 a frame, so a full start or stop takes about 100 frames. There is no case
    // for having arrived: at full speed the value moves between about 0.99 and 1, and at rest the
    // clamp returns it to 0.
    if (m.speed < target)
        m.speed += 0.01f;
    else
        m.speed -= 0.01f;
    if (m.speed < 0.0f) m.speed = 0.0f;
    if (m.speed > 1.0f) m.speed = 1.0f;
    m.skeleton.frame_ctrl.speed = m.speed;
}

void Misin_Actor_ct(Actor* actor, Game_play* play) {
    Misin_actor* a = reinterpret_cast<Misin_actor*>(actor);
    aMSN_DustclothCT(a, play);
    aMSN_MisinCT(a);
    aMSN_SetClipInfo(a);
}

void Misin_Actor_dt(Actor* actor, Game_play*) {
    Misin_actor* a = reinterpret_cast<Misin_actor*>(actor);
    if (a->cloth.texture != nullptr) brevik_free(a->cloth.texture);
    if (a->cloth.palette != nullptr) brevik_free(a->cloth.palette);
    a->cloth.texture = a->cloth.palette = nullptr;
    // Clears the clip only if it is this machine's own, so removing another one does not cut off
    // the machine that published it.
    if (CLIP(CLIP_MISIN) == &a->clip) CLIP(CLIP_MISIN) = nullptr;
}

void Misin_Actor_move(Actor* actor, Game_play*) {
    Misin_actor* a = reinterpret_cast<Misin_actor*>(actor);
    // The cloth must go first: it sets still for this frame, and the needle reads it in
    // aMSN_MoveMisin.
    aMSN_MoveDustcloth(a);
    aMSN_MoveMisin(a);
}

void Misin_Actor_draw(Actor* actor, Game_play* play) {
    Misin_actor* a = reinterpret_cast<Misin_actor*>(actor);
    aMSN_DrawDustcloth(a, play);
    aMSN_DrawMisin(a, play);
}
