// The insect room's mosquito and pond insects: the mosquito flies loose
// over the room, homes in on the player and stings once; the pond skater
// and the diving beetle glide in kicks on the two small ponds, the diving
// beetle also diving and surfacing.
#include "ac_museum_insect.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

MINSECT_MODEL(act_m_mu_ka_model);
MINSECT_MODEL(act_m_mu_ka_hane1T_model);
MINSECT_MODEL(act_m_mu_ka_hane2T_model);
MINSECT_MODEL(act_m_mu_amenbo_model);
MINSECT_MODEL(act_m_mu_gengoro_model);
MINSECT_MODEL(act_m_mu_gengoro_surface_model);
MINSECT_MODEL(act_m_mu_gengoro_dive_model);
MINSECT_DISP_TBL(m_ka_disp_tbl, act_m_mu_ka_model, act_m_mu_ka_hane1T_model, act_m_mu_ka_hane2T_model);
MINSECT_DISP_TBL(m_amenbo_disp_tbl, act_m_mu_amenbo_model);
MINSECT_DISP_TBL(m_gengoro_disp_tbl, act_m_mu_gengoro_model, act_m_mu_gengoro_surface_model,
                 act_m_mu_gengoro_dive_model);

// A const object at namespace scope has internal linkage in C++; this earlier extern declaration
// gives the table external linkage.
extern const xyz_t amenbo_center_pos[2];
const xyz_t amenbo_center_pos[2] = {{289.5f, 25.0f, 202.0f}, {351.5f, 25.0f, 198.0f}};
// Both sizes are half extents, and the height is measured along z. The first pond therefore spans
// x 273 to 306 and z 177 to 227.
const f32 museum_insect_ike_width = 16.5f;
const f32 museum_insect_ike_height = 25.0f;
// Goal angles for swork[4], picked by swork[3]: the cosine is 1 on the surface and 0 when dived.
const s16 angl_table[2] = {0, 0x4000};

void minsect_ka_ct(Museum_insect* r, Game_play* play);
void minsect_ka_mv(Museum_insect* r, Game_play* play);
void minsect_ka_dw(Museum_insect* r, Game_play* play);
void minsect_amenbo_ct(Museum_insect* r, Game_play* play);
void minsect_amenbo_mv(Museum_insect* r, Game_play* play);
void minsect_amenbo_dw(Museum_insect* r, Game_play* play);
void minsect_amenbo_anime_proc(Museum_insect* r, Game_play* play);

namespace {

constexpr f32 kDeg = 182.04445f;
enum { KA_ROAM, KA_CHASE, KA_DONE };

// Gives 600 up to just under 1800 frames.
s16 new_roam_time() { return static_cast<s16>(static_cast<s32>(1200.0f * fqrand()) + 600); }

void ripple(Museum_insect* r, Game_play* play) {
    auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip != nullptr && clip->effect_make_proc != nullptr) {
        clip->effect_make_proc(69, r->position, 1, r->angle.y, &play->game, 0, 1, 0);
    }
}

// Tells the two pond insects apart; it picks the pond, the dive cycle, the kick sound and the way
// of drawing.
bool diver(const Museum_insect* r) { return r->type == 42; }

}  // namespace

// ---- the mosquito ----------------------------------------------------------------------------------

void minsect_ka_ct(Museum_insect* r, Game_play*) {
    // swork[1] is the phase of the up-and-down bob, swork[0] the heading steered towards and
    // swork[2] the state.
    r->swork[1] = static_cast<s16>(qrand());
    r->fwork[0] = 80.0f;
    const f32 x = 280.0f + 280.0f * fqrand2();
    const f32 z = 320.0f + 240.0f * fqrand2();
    r->position = {x, 80.0f + 10.0f * sin_s(r->swork[1]), z};
    r->velocity = {0.0f, 0.0f, 0.0f};
    r->accel = {0.0f, 0.0f, 0.0f};
    r->speed = 0.7f;
    // Model 0 is the body, so the wing cycle starts at 1.
    r->frame = 1.0f;
    r->frame_step = 0.5f;
    r->swork[0] = static_cast<s16>(qrand());
    r->angle.y = r->swork[0];
    r->swork[2] = KA_ROAM;
    r->timer = new_roam_time();
}

void minsect_ka_mv(Museum_insect* r, Game_play* play) {
    Actor* p = minsect_player(play);
    // Without a player the distance is set far beyond the ranges tested below and the aim falls
    // back on the present target, so neither a chase nor a turn can come from a missing actor.
    const f32 d = p != nullptr ? search_position_distanceXZ(&r->position, &p->world.position) : 100000.0f;
    const s16 at_player = p != nullptr ? search_position_angleY(&r->position, &p->world.position) : r->swork[0];
    r->timer--;
    // The turn uses the target left by the previous frame; a heading chosen below shows from the
    // next call.
    add_calc_short_angle2(&r->angle.y, r->swork[0], 0.0542584f, 91, 45);
    const xyz_t& q = r->position;
    // Near the room's borders the player serves as a point to steer back to. The state code that
    // follows may still replace this heading.
    if (q.z > 540.0f || q.z < 60.0f || q.x > 380.0f || q.x < 20.0f) r->swork[0] = at_player;
    switch (r->swork[2]) {
    case KA_ROAM:
        // The player's nearness is tested only when the timer runs out, so passing close by
        // between two draws does not start a chase.
        if (r->timer < 0) {
            if (d >= 60.0f) {
                r->swork[0] = static_cast<s16>(qrand());
            } else {
                r->swork[0] = at_player;
                r->swork[2] = KA_CHASE;
            }
            r->timer = new_roam_time();
        }
        break;
    case KA_CHASE:
        r->swork[0] = at_player;
        if (d < 20.0f) {
            Actor* room = MI_Control_Actor != nullptr ? &MI_Control_Actor->actor : nullptr;
            // The state changes only once the sting is reported as having happened. Until then the
            // request is repeated on each frame spent within 20 units, unless mDemo_Check(8, room)
            // holds; without a control actor nothing is asked for.
            if (room != nullptr && mPlib_Check_stung_mosquito(room)) {
                r->swork[2] = KA_DONE;
            } else if (room != nullptr && !mDemo_Check(8, room)) {
                sAdo_OngenTrgStart(106, &r->position);
                mPlib_request_main_stung_mosquito_type1(room);
            }
        } else if (r->timer < 0) {
            if (d <= 60.0f) {
                r->swork[0] = static_cast<s16>(qrand());
                r->swork[2] = KA_ROAM;
            }
            r->timer = new_roam_time();
        }
        // The close-range branch does not renew the timer. Renewing it here keeps it from counting
        // on downwards while the mosquito hovers by the player.
        if (r->swork[2] == KA_CHASE && r->timer < 0) r->timer = new_roam_time();
        break;
    default:
        // After the sting it just draws random headings; no path here leads back to the chase, so
        // it stings once.
        if (r->timer < 0) {
            r->swork[0] = static_cast<s16>(qrand());
            r->timer = new_roam_time();
        }
        break;
    }
    if (d < 300.0f) sAdo_OngenPos(static_cast<u32>(reinterpret_cast<uintptr_t>(r)), 207, &r->position);
    mID_insect_moveF(r);
    r->frame += r->frame_step;
    // The step of 0.5 shows a wing model for two frames at a time. When the index has no model the
    // cycle returns to 1, skipping the body at 0.
    if (minsect_model(r, static_cast<s32>(r->frame)) == nullptr) r->frame = 1.0f;
    // A step of 455 is about 2.5 degrees, so one bob takes about 144 frames. Height is written
    // after the move and replaces whatever the move did to y, keeping it between 70 and 90.
    r->swork[1] = static_cast<s16>(r->swork[1] + 455);
    r->position.y = 80.0f + 10.0f * sin_s(r->swork[1]);
    minsect_tree_ObjCheck(r);
    minsect_fly_BGCheck(r, 600.0f, 40.0f);
    // The flags are read after the checks have run on the final position. At the far side only z
    // is held; at the near side a new heading spread around 0 is chosen.
    if (r->flags & MINSECT_FLAG_Z_MAX) {
        r->position.z = 600.0f;
    } else if (r->flags & MINSECT_FLAG_Z_MIN) {
        r->swork[0] = static_cast<s16>(static_cast<s32>(90.0f * fqrand2() * kDeg));
    }
}

void minsect_ka_dw(Museum_insect* r, Game_play* play) {
    Graph* g = play->game.graph;
    Matrix_translate(r->position.x, r->position.y, r->position.z, 0);
    Matrix_scale(r->scale, r->scale, r->scale, 1);
    Matrix_rotateXYZ(r->angle.x, r->angle.y, r->angle.z, 1);
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    // The body goes to the opaque list and the wings to the translucent one, so the matrix is
    // loaded into both.
    if (minsect_load_matrix(play, opa)) minsect_call(opa, minsect_model(r, 0));
    if (minsect_load_matrix(play, xlu)) minsect_call(xlu, minsect_model(r, static_cast<s32>(r->frame)));
    minsect_draw_shadow(r, play);
}

// ---- the pond insects ------------------------------------------------------------------------------

void minsect_amenbo_ct(Museum_insect* r, Game_play*) {
    r->velocity = {0.0f, 0.0f, 0.0f};
    r->accel = {0.0f, 0.0f, 0.0f};
    r->angle = {0, 0, 0};
    r->angle.y = static_cast<s16>(qrand());
    // Target and heading start equal, so the first kick needs no turn and comes as soon as the
    // timer has run out.
    r->swork[0] = r->angle.y;
    r->timer = static_cast<s16>(static_cast<s32>(60.0f * fqrand()));
    r->speed = 0.0f;
    // Doubles as the index into amenbo_center_pos: the diving beetle has the second pond to
    // itself.
    r->swork[1] = static_cast<s16>(diver(r) ? 1 : 0);
    r->fwork[0] = 100.0f;
    r->position = amenbo_center_pos[r->swork[1]];
    r->swork[3] = 0;
    r->swork[4] = 0;
    r->swork[2] = static_cast<s16>(static_cast<s32>(120.0f * fqrand() + 720.0f));
    r->fwork[1] = 0.0f;
    r->fwork[2] = 0.0021f;
    r->fwork[3] = r->scale;
    r->fwork[4] = r->scale;
}

// Flips the diving beetle between surface (swork[3] 0, 720 to 839 frames) and under water (1, 360
// to 479 frames). The ripple and sound belong to coming up only.
void minsect_amenbo_anime_proc(Museum_insect* r, Game_play* play) {
    if (--r->swork[2] < 1) {
        if (r->swork[3] == 0) {
            r->swork[3] = 1;
            r->swork[2] = static_cast<s16>(static_cast<s32>(120.0f * fqrand() + 360.0f));
        } else {
            r->swork[3] = 0;
            r->swork[2] = static_cast<s16>(static_cast<s32>(120.0f * fqrand() + 720.0f));
            ripple(r, play);
            sAdo_OngenTrgStart(1146, &r->position);
        }
    }
    // The quarter turn at 1024 a frame takes 16 frames.
    chase_angle(&r->swork[4], angl_table[r->swork[3] & 1], 1024);
    // Depth as a whole number from 100 at the surface to 0 when dived. Halfway, at 0x2000, the
    // cosine of 0.707 gives 70.
    r->fwork[0] = static_cast<f32>(static_cast<s32>(cos_s(r->swork[4]) * 100.0f));
}

void minsect_amenbo_mv(Museum_insect* r, Game_play* play) {
    r->mind_flag = static_cast<u16>(get_now_mind_flag(r));
    // A short squash after creation: fwork[2] falls from 0.0021 by 0.00035 a frame and is summed
    // into fwork[1], which peaks near 0.00525 and then sinks back to 0, where the floor holds it.
    chase_f(&r->fwork[2], -0.0021f, 0.00035f);
    r->fwork[1] = r->fwork[1] + r->fwork[2] > 0.0f ? r->fwork[1] + r->fwork[2] : 0.0f;
    // What widens x flattens y by the same amount, around a base of 0.01: at the peak about 0.0153
    // against 0.0048.
    r->fwork[3] = 0.01f + r->fwork[1];
    r->fwork[4] = 0.01f - r->fwork[1];
    if (diver(r)) minsect_amenbo_anime_proc(r, play);
    r->timer--;
    if (r->speed <= 0.0f) {
        // The order of the test matters: the turn is not even begun until the rest is over, and
        // the kick waits for the easing to report nothing left. Its speed lies between 0.575 and
        // 1.17.
        if (r->timer < 0 && add_calc_short_angle2(&r->angle.y, r->swork[0], 0.29289322f, 910, 91) == 0) {
            r->speed = (1.19f * fqrand() + 1.15f) * 0.5f;
            ripple(r, play);
            if (diver(r)) sAdo_OngenTrgStart(1147, &r->position);
        }
    } else {
        add_calc(&r->speed, 0.0f, 0.051316738f, 0.05f, 0.005f);
        // The glide has just died out, so the next heading and rest are chosen here once. With
        // mind_flag at 0 the rest is ten times as long.
        if (r->speed <= 0.0f) {
            r->swork[0] = static_cast<s16>(r->swork[0] + static_cast<s32>(120.0f * fqrand2() * kDeg));
            const s32 t = static_cast<s32>(60.0f * fqrand());
            r->timer = static_cast<s16>(r->mind_flag ? t : 10 * t);
        }
        mID_insect_moveF(r);
    }
    const xyz_t& c = amenbo_center_pos[r->swork[1] & 1];
    xyz_t& p = r->position;
    // At a side the insect is put exactly on the edge, which the strict comparison no longer
    // counts as outside. Negating the heading mirrors its x part: 0x2000 becomes -0x2000. Timer 0
    // and speed 0 make it turn from the next frame on.
    if (p.x > c.x + museum_insect_ike_width || p.x < c.x - museum_insect_ike_width) {
        p.x = p.x > c.x ? c.x + museum_insect_ike_width : c.x - museum_insect_ike_width;
        r->swork[0] = static_cast<s16>(-r->angle.y);
        r->timer = 0;
        r->speed = 0.0f;
    }
    // Taking the heading from 0x8000 mirrors the z part instead: 0x2000 becomes 0x6000. In a
    // corner this assignment comes last and wins.
    if (p.z > c.z + museum_insect_ike_height || p.z < c.z - museum_insect_ike_height) {
        p.z = p.z > c.z ? c.z + museum_insect_ike_height : c.z - museum_insect_ike_height;
        r->swork[0] = static_cast<s16>(0x8000 - r->angle.y);
        r->timer = 0;
        r->speed = 0.0f;
    }
}

void minsect_amenbo_dw(Museum_insect* r, Game_play* play) {
    Graph* g = play->game.graph;
    Matrix_translate(r->position.x, r->position.y, r->position.z, 0);
    // Scaling stands before the rotation, so the squash stays along the world's axes whichever way
    // the insect faces.
    Matrix_scale(r->fwork[3], r->fwork[4], r->scale, 1);
    Matrix_rotateXYZ(r->angle.x, r->angle.y, r->angle.z, 1);
    THA_GA* opa = gfx_buf_opaque(g);
    if (!diver(r)) {
        if (!minsect_load_matrix(play, opa)) return;
        gfx_buf_append(opa, 0xFB000000u, 0x00FF9BFFu);
        minsect_call(opa, minsect_model(r, 0));
        return;
    }
    // Depth is a whole number, so this holds only at a full 100. In that case one opaque model is
    // enough and no blending is needed.
    if (r->fwork[0] > 99.0f) {
        if (!minsect_load_matrix(play, opa)) return;
        gfx_buf_append(opa, 0xFB000000u, 0xFFFFFFFFu);
        minsect_call(opa, minsect_model(r, 1));
        return;
    }
    THA_GA* xlu = gfx_buf_translucent(g);
    if (!minsect_load_matrix(play, xlu)) return;
    const f32 v = r->fwork[0];
    // While going down, the dive model fades in as model 0 fades out. At depth 70 the alphas in
    // the low byte are about 73 and 171. On the way up only model 0 is drawn, fading in.
    if (r->swork[3] == 1 && minsect_reg(2910) == 0) {
        gfx_buf_append(xlu, 0xFB000000u, 0xFFFFFF00u | (static_cast<u32>(static_cast<s32>(245.0f * (1.0f - v * 0.01f))) & 0xFF));
        minsect_call(xlu, minsect_model(r, 2));
    }
    if (minsect_reg(2911) == 0) {
        gfx_buf_append(xlu, 0xFB000000u, 0xFFFFFF00u | (static_cast<u32>(static_cast<s32>(v * 245.0f * 0.01f)) & 0xFF));
        minsect_call(xlu, minsect_model(r, 0));
    }
}
