// The insect room's firefly: it glows on its leaf from evening to early
// morning and sends up to six companion lights wandering over the pond,
// each with a slow cross-fading glow. A glowing record the player comes
// near lights the room with one of the scene's four point lights.
#include "ac_museum_insect.h"

#include "frame/m_kankyo.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>

// Runs one firefly and a pool of companion lights that share the same record type and glow code.
// minsect_genji_mv updates the firefly first, then walks the pool in the control actor, where the
// firefly's timer paces which light appears or starts to leave. Each record steps through a
// cross-fade of neighbouring display lists, while its frame value serves as overall opacity. A
// point light is reserved when the player is near, and must be released before its record is
// dropped or the slot stays taken. Drawing covers the companions, then the body, then the
// firefly's own glow.
MINSECT_MODEL(act_m_mu_genji_modelT);
MINSECT_MODEL(act_m_mu_genji_light1T_model);
MINSECT_MODEL(act_m_mu_genji_light2T_model);
MINSECT_MODEL(act_m_mu_genji_light3T_model);
MINSECT_MODEL(act_m_mu_genji_light4T_model);
MINSECT_DISP_TBL(m_genji_disp_tbl, act_m_mu_genji_light1T_model, act_m_mu_genji_light2T_model,
                 act_m_mu_genji_light3T_model, act_m_mu_genji_light4T_model);

void genji_light_ct(Museum_insect* r, Game_play* play, s32 number);
void genji_light_make(Museum_insect* r, Game_play* play, s32 number);
void genji_light_move(Museum_insect* r, Game_play* play);
void genji_light_draw(Museum_insect* r, Game_play* play);
void genji_light_anime(Museum_insect* r);
void mi_genji_check_player(Museum_insect* r, Game_play* play);
void minsect_genji_ct(Museum_insect* r, Game_play* play);
void minsect_genji_mv(Museum_insect* r, Game_play* play);
void minsect_genji_dw(Museum_insect* r, Game_play* play);

namespace {

constexpr f32 kDeg = 182.04445f;
// The power a reserved light climbs to. At 3 a call, genji_light_anime needs 50 calls to get there
// from zero.
constexpr s16 kPowerOn = 150;
constexpr f32 kReach = 160.0f;

// The two angles kept in the place of fwork[1]: the bob phase (lights) and
// the target heading or roll.
s16 pair_get(const Museum_insect* r, s32 i) {
    // Two s16 values fill the four bytes of one f32. The bytes are copied instead of casting the
    // pointer, which would break the aliasing rules, and fwork[1] must not be used as a float in
    // these records.
    s16 v[2];
    std::memcpy(v, &r->fwork[1], sizeof(v));
    return v[i];
}
void pair_set(Museum_insect* r, s32 i, s16 value) {
    s16 v[2];
    // Both halves are read first so that writing one leaves the other as it was.
    std::memcpy(v, &r->fwork[1], sizeof(v));
    v[i] = value;
    std::memcpy(&r->fwork[1], v, sizeof(v));
}

s16 deg(f32 d) { return static_cast<s16>(static_cast<s32>(d * kDeg)); }

void release_light(Museum_insect* r, Game_play* play) {
    // A negative value means no slot is held. Resetting to -1 makes a second call harmless, which
    // matters because several paths end here.
    if (r->light >= 0) mEnv_CancelReservedPointLight(r->light, play);
    r->light = -1;
}

bool leaving(const Museum_insect* r) { return (r->flags & MINSECT_FLAG_FADING) != 0; }

void common_ct(Museum_insect* r, s32 number) {
    r->flags |= MINSECT_FLAG_PRESENT;
    r->type = 27;
    // Here frame_step is no animation speed: genji_light_move uses it as the height, 100 to 150,
    // that the light climbs towards.
    r->frame_step = 100.0f + 50.0f * fqrand();
}

void common_rest(Museum_insect* r, s32 number) {
    // A random start in the 180-step glow cycle keeps the lights from pulsing together.
    r->swork[0] = static_cast<s16>(static_cast<s32>(180.0f * fqrand()));
    pair_set(r, 0, static_cast<s16>(qrand()));
    r->angle.y = static_cast<s16>(qrand());
}

void common_end(Museum_insect* r, s32 number) {
    r->velocity = {0.0f, 0.0f, 0.0f};
    r->accel = {0.0f, 0.0f, 0.0f};
    r->speed = 0.75f;
    r->timer = static_cast<s16>(static_cast<s32>(120.0f * fqrand()) + 60);
    // Number 0 marks the firefly itself and shifts its glow in genji_light_draw; the companions
    // get 1 and up.
    r->swork[4] = static_cast<s16>(number);
}

void start_leaving(Museum_insect* light, Museum_insect* firefly, Game_play* play) {
    release_light(light, play);
    // The record stays present while it fades; genji_light_move clears it at the end. The new
    // firefly timer, 0 to 1499, sets the wait before the next change.
    light->flags |= MINSECT_FLAG_FADING;
    firefly->timer = static_cast<s16>(static_cast<s32>(1500.0f * fqrand()));
}

u32 env(u32 a) { return (0u << 24) | (255u << 16) | (155u << 8) | (a & 0xFF); }

}  // namespace

void genji_light_ct(Museum_insect* r, Game_play*, s32 number) {
    common_ct(r, number);
    r->position = {306.0f, 25.0f, 202.0f};
    r->fwork[0] = 25.0f;
    // Starts fully visible, unlike genji_light_make, whose lights begin at 0 and fade in over
    // about 80 calls.
    r->frame = 1.0f;
    common_rest(r, number);
    pair_set(r, 1, number != 0 ? static_cast<s16>(qrand()) : 3640);
    common_end(r, number);
    r->light = -1;
}

void genji_light_make(Museum_insect* r, Game_play*, s32 number) {
    common_ct(r, number);
    const f32 x = 306.0f + 50.0f * fqrand2();
    const f32 z = 202.0f + 36.0f * fqrand2();
    r->position = {x, 30.0f, z};
    r->fwork[0] = 30.0f;
    r->frame = 0.0f;
    common_rest(r, number);
    pair_set(r, 1, static_cast<s16>(qrand()));
    common_end(r, number);
    r->light = -1;
}

void mi_genji_check_player(Museum_insect* r, Game_play* play) {
    Actor* p = minsect_player(play);
    // With no player the distance becomes 161, just out of reach, so a held light dims and is
    // released as if the player had walked off.
    const f32 d = p != nullptr ? search_position_distance(&r->position, &p->world.position) : kReach + 1.0f;
    if (d > kReach) {
        // Leaving takes two stages: the target power drops to 0 first, and the slot is given back
        // only when the real power has followed, so the light doesn't snap off.
        if (r->light >= 0 && r->swork[5] == 0) {
            r->swork[6] = 0;
            release_light(r, play);
        } else if (r->light >= 0 && r->swork[6] != 0) {
            r->swork[6] = 0;
        }
        return;
    }
    r->swork[6] = kPowerOn;
    // A failed reservation leaves the value negative and is tried again on the next call. The
    // current power is passed in, so a new light starts at the level already reached.
    if (r->light < 0) {
        const xyz_t at = {r->position.x, r->position.y, r->position.z + 10.0f};
        r->light = mEnv_ReservePointLight(play, &at, 120, 255, 180, r->swork[5]);
    }
}

void genji_light_anime(Museum_insect* r) {
    const s32 t = r->swork[0];
    if (t < 180) {
        static const struct {
            s16 a, b;
            bool rising;
        } rows[6] = {{0, 1, false}, {1, 2, false}, {2, 3, false}, {2, 3, true}, {1, 2, true}, {0, 1, true}};
        const s32 row = t / 30;
        // Example: t = 45 gives row 1 and part 127.5, so lists 1 and 2 are shown with weights 127
        // and 128. The first three rows step from list 0 to 3, the last three go back.
        const f32 part = static_cast<f32>(t - 30 * row) / 30.0f * 255.0f;
        r->swork[1] = rows[row].a;
        r->swork[2] = rows[row].b;
        r->swork[3] = static_cast<s16>(rows[row].rising ? part : 255.0f - part);
    } else {
        // This call only restarts the count and keeps the last weights; with steps 1 to 179 it
        // makes a cycle of 180 calls.
        r->swork[0] = 0;
    }
    r->swork[0]++;
    if (r->swork[6] > r->swork[5]) {
        r->swork[5] = static_cast<s16>(r->swork[5] + 3 > r->swork[6] ? r->swork[6] : r->swork[5] + 3);
    } else if (r->swork[6] == 0) {
        r->swork[5] = static_cast<s16>(r->swork[5] - 3 < 0 ? 0 : r->swork[5] - 3);
    }
    if (r->light >= 0) mEnv_OperateReservedPointLight_Power(r->light, r->swork[5]);
}

void genji_light_move(Museum_insect* r, Game_play* play) {
    if (r->light >= 0) mEnv_OperateReservedPointLight_Position(r->light, &r->position);
    r->timer--;
    if (leaving(r)) {
        r->frame -= 0.0125f;
        if (r->frame < 0.0125f) {
            // Gone: a light taken again on the way out is given back too.
            release_light(r, play);
            // Clearing the flags frees the pool entry, which minsect_genji_mv may then fill with a
            // new light.
            r->flags = 0;
            return;
        }
    } else {
        r->frame = r->frame + 0.0125f > 1.0f ? 1.0f : r->frame + 0.0125f;
    }
    mID_insect_moveF(r);
    s16 heading = r->angle.y;
    add_calc_short_angle2(&heading, pair_get(r, 1), 0.02599627f, 91, 45);
    r->angle.y = heading;
    bool drawn = true;
    // A new heading is drawn when the timer runs out or an edge was met. The edge cases centre on
    // 0 degrees for low z, 180 for high z, 90 for low x and -90 for high x, each pointing back
    // inside.
    if (r->timer < 0) {
        pair_set(r, 1, static_cast<s16>(qrand()));
    } else if (r->flags & MINSECT_FLAG_Z_MIN) {
        pair_set(r, 1, deg(60.0f * fqrand2()));
    } else if (r->flags & MINSECT_FLAG_Z_MAX) {
        pair_set(r, 1, static_cast<s16>(static_cast<s32>(kDeg * (60.0f * fqrand2() - 180.0f))));
    } else if (r->flags & MINSECT_FLAG_X_MIN) {
        pair_set(r, 1, static_cast<s16>(static_cast<s32>(kDeg * (90.0f * fqrand2() + 90.0f))));
    } else if (r->flags & MINSECT_FLAG_X_MAX) {
        pair_set(r, 1, static_cast<s16>(static_cast<s32>(kDeg * (90.0f * fqrand2() - 90.0f))));
    } else {
        drawn = false;
    }
    if (drawn) r->timer = static_cast<s16>(static_cast<s32>(120.0f * fqrand()) + 60);
    pair_set(r, 0, static_cast<s16>(pair_get(r, 0) + static_cast<s32>(kDeg * (5.0f * fqrand() + 1.5f))));
    add_calc(&r->fwork[0], r->frame_step, 0.16333997f, 0.75f, 0.25f);
    // Height is rebuilt from the eased base in fwork[0] plus a bob of up to 10 units, so whatever
    // the move above did to y is replaced.
    r->position.y = r->fwork[0] + 10.0f * sin_s(pair_get(r, 0));
    minsect_tree_ObjCheck(r);
    minsect_fly_BGCheck(r, 360.0f, 40.0f);
    genji_light_anime(r);
}

void minsect_genji_ct(Museum_insect* r, Game_play* play) {
    genji_light_ct(r, play, 0);
    // The shared setup placed the record at the pond, so the leaf position has to come after it.
    // The roll, 60985 as s16, is -4551, about -25 degrees.
    r->position = {321.0f, 62.0f, 233.5f};
    r->angle.z = static_cast<s16>(60985);
    r->swork[9] = static_cast<s16>(static_cast<s32>(60.0f * fqrand()) + 600);
}

void minsect_genji_mv(Museum_insect* r, Game_play* play) {
    mi_genji_check_player(r, play);
    if (r->light >= 0) mEnv_OperateReservedPointLight_Position(r->light, &r->position);
    r->mind_flag = static_cast<u16>(get_now_mind_flag(r));
    genji_light_anime(r);
    if (!r->mind_flag) {
        r->frame -= 0.04f;
        if (r->frame < 0.04f) {
            r->frame = 0.0f;
            // The point light goes with the glow, even while the player is still near.
            release_light(r, play);
        }
    } else {
        r->frame = r->frame + 0.04f > 1.0f ? 1.0f : r->frame + 0.04f;
    }
    if (--r->swork[9] < 0) {
        // As s16 this is -1274, about -7 degrees. Once swork[7] gets there the target returns to 0
        // below, so the body dips and comes back.
        r->swork[8] = static_cast<s16>(0xFB06);
        r->swork[9] = static_cast<s16>(static_cast<s32>(60.0f * fqrand()) + 600);
        pair_set(r, 1, fqrand() > 0.5f ? deg(40.0f * fqrand2()) : 3640);
    }
    if (r->swork[7] == r->swork[8]) r->swork[8] = 0;
    add_calc_short_angle2(&r->angle.z, pair_get(r, 1), 0.11988825f, static_cast<s16>(deg(5.0f) >> 2), 45);
    add_calc_short_angle2(&r->swork[7], r->swork[8], 0.11988825f, 136, 45);
    Museum_insect_actor* room = MI_Control_Actor;
    if (room == nullptr) return;
    bool mark = false;
    for (s32 i = 0; i < MINSECT_GENJI_LIGHT_NUM; i++) {
        Museum_insect* light = &room->genji_light[i];
        if (light->flags & MINSECT_FLAG_PRESENT) {
            // A nonzero register sends off every light at once. Otherwise a light needs an expired
            // firefly timer and a one in ten roll.
            const bool chance = minsect_reg(2895) != 0 || (fqrand() > 0.9f && r->timer < 0);
            if (chance && !leaving(light)) {
                start_leaving(light, r, play);
                mark = true;
            } else if (!r->mind_flag) {
                mark = true;
                // start_leaving sets the timer to zero or more, so without the register at most
                // one light starts to leave per call.
                if (r->timer < 0 && !leaving(light)) start_leaving(light, r, play);
            }
            mi_genji_check_player(light, play);
            genji_light_move(light, play);
            light->scale = r->scale;
        } else if (r->mind_flag) {
            mark = true;
            if (r->timer < 0) {
                genji_light_make(light, play, i + 1);
                // The fresh timer stops the remaining empty entries from being filled in the same
                // pass.
                r->timer = static_cast<s16>(static_cast<s32>(300.0f * fqrand()));
            }
        }
    }
    // With all entries present at night and none picked to leave, mark stays false and the timer
    // stands still.
    if (mark) r->timer--;
}

void genji_light_draw(Museum_insect* r, Game_play* play) {
    if (std::fabs(r->frame) < 0.008f) return;
    xyz_t p = r->position;
    if (r->swork[4] == 0) {
        // Moves the glow 3 units down the rolled body and about 7 units forward in z, so it
        // follows the insect's tilt.
        const s16 roll = static_cast<s16>(-r->angle.z);
        p.x -= 3.0f * sin_s(roll);
        p.y -= 3.0f * cos_s(roll);
        p.z += 6.0f + cos_s(r->swork[7]);
    }
    THA_GA* xlu = gfx_buf_translucent(play->game.graph);
    Matrix_translate(p.x, p.y, p.z, 0);
    Matrix_mult(&play->billboard_mtxf, 1);
    Matrix_scale(r->scale, r->scale, r->scale, 1);
    if (!minsect_load_matrix(play, xlu)) return;
    const s32 c = r->swork[3] & 0xFF;
    const s32 c2 = 255 - c;
    const f32 gone = 1.0f - r->frame;
    // Example: c = 127 and frame = 0.5 give 64 for the first list, and c2 = 128 gives 64 for the
    // second, so the cross-fade keeps its balance while the whole glow fades.
    gfx_buf_append(xlu, 0xFB000000u, env(static_cast<u32>(c - static_cast<s32>(gone * c))));
    minsect_call(xlu, minsect_model(r, r->swork[1]));
    gfx_buf_append(xlu, 0xFB000000u, env(static_cast<u32>(c2 - static_cast<s32>(gone * c2))));
    minsect_call(xlu, minsect_model(r, r->swork[2]));
    minsect_draw_shadow(r, play);
}

void minsect_genji_dw(Museum_insect* r, Game_play* play) {
    if (Museum_insect_actor* room = MI_Control_Actor) {
        for (Museum_insect& light : room->genji_light) {
            if (light.flags & MINSECT_FLAG_PRESENT) genji_light_draw(&light, play);
        }
    }
    THA_GA* opa = gfx_buf_opaque(play->game.graph);
    Matrix_translate(r->position.x + minsect_reg(2896) * 0.01f, r->position.y + minsect_reg(2897) * 0.01f,
                     r->position.z + minsect_reg(2898) * 0.01f, 0);
    Matrix_rotateXYZ(0, 0, r->angle.z, 1);
    Matrix_rotateXYZ(r->swork[7], 0, 0, 1);
    Matrix_rotateXYZ(20024, 0, static_cast<s16>(0x8000), 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    if (minsect_load_matrix(play, opa)) minsect_call(opa, act_m_mu_genji_modelT);
    // This builds its own matrix from the position, so the body's rotations don't carry over. The
    // body ignores frame; only the glow fades by day.
    genji_light_draw(r, play);
}
